/*
 * Links a test to the fake players through shared records. PlayerBench::factory() adds a
 * PlayedClip for each player it makes; the player writes its calls into that record, and the bench
 * keeps it after the player is destroyed. The test reads the records and ends a clip by its index.
 */
#pragma once

// Clip players that play nothing and remember what the soundboard asked of them; a test ends a
// clip with complete(). Failing players throw when they open.

#include "core/audio/ClipPlayer.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace ch::test {

struct PlayedClip {
    QString url;
    // Stays at -1 until setVolume() is called, which tells a missing call from a volume of 0.
    double volume = -1;
    bool playing = false;
    bool disposed = false;
    std::function<void()> onComplete;
};

struct PlayerBench {
    std::vector<std::shared_ptr<PlayedClip>> clips;  // in order of creation
    bool failOpen = false;

    // Counts players on which dispose() has not been called, whether or not they play; a stopped
    // player still counts.
    int live() const
    {
        int n = 0;
        for (const auto& c : clips)
            n += c->disposed ? 0 : 1;
        return n;
    }
    void complete(std::size_t index)
    {
        // Calls a copy, because the listener may end its own subscription, which empties
        // onComplete during the call. Without a listener nothing happens, and an index out of
        // range throws.
        if (auto done = clips.at(index)->onComplete)
            done();
    }
    std::function<std::unique_ptr<ClipPlayer>()> factory();
};

class FakeSoundboardPlayer final : public ClipPlayer {
public:
    FakeSoundboardPlayer(std::shared_ptr<PlayedClip> clip, bool failOpen) : clip_(std::move(clip)), failOpen_(failOpen) {}

    QCoro::Task<void> setUrl(QString url) override
    {
        // Recorded before the failure, so a clip that cannot be opened still shows what was asked
        // for.
        clip_->url = url;
        if (failOpen_)
            throw ClipPlayerError(QStringLiteral("cannot open"));
        co_return;
    }
    // Assets and bytes go through setUrl() too, so failOpen applies to all three sources.
    QCoro::Task<void> setAsset(QString path) override { return setUrl(path); }
    QCoro::Task<void> setBytes(QByteArray) override { return setUrl(QStringLiteral("bytes")); }
    QCoro::Task<void> play() override
    {
        clip_->playing = true;
        co_return;
    }
    QCoro::Task<void> pause() override { co_return; }
    QCoro::Task<void> stop() override
    {
        clip_->playing = false;
        co_return;
    }
    QCoro::Task<void> seek(Duration) override { co_return; }
    QCoro::Task<void> setRate(double) override { co_return; }
    QCoro::Task<void> setLoop(bool) override { co_return; }
    QCoro::Task<void> setVolume(double volume) override
    {
        clip_->volume = volume;
        co_return;
    }
    Subscription onComplete(std::function<void()> listener) override
    {
        clip_->onComplete = std::move(listener);
        // Captures the record and not the player, so the subscription may outlive the player.
        return Subscription([clip = clip_] { clip->onComplete = nullptr; });
    }
    Subscription onPlaying(std::function<void(bool)>) override { return {}; }
    Subscription onPosition(std::function<void(Duration)>) override { return {}; }
    Subscription onDuration(std::function<void(Duration)>) override { return {}; }
    QCoro::Task<void> dispose() override
    {
        clip_->playing = false;
        clip_->disposed = true;
        co_return;
    }

private:
    std::shared_ptr<PlayedClip> clip_;
    bool failOpen_;
};

// The returned function points to this bench, which must outlive it and must not move. It reads
// failOpen at each creation, so changing the flag affects later players only. Defined down here
// because it needs the complete player class.
inline std::function<std::unique_ptr<ClipPlayer>()> PlayerBench::factory()
{
    return [this] {
        clips.push_back(std::make_shared<PlayedClip>());
        return std::make_unique<FakeSoundboardPlayer>(clips.back(), failOpen);
    };
}

} // namespace ch::test
