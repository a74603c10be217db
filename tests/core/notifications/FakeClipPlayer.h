/*
 * Records operations on a clip player as text lines in a log that several players can share, so
 * the lines stand in call order. A player takes its number from the log's counter when
 * constructed, and that number opens its lines. Operations finish without suspending; with the
 * failing flag set, opening and stopping end in ClipPlayerError after their line is recorded. The
 * event subscriptions drop their callbacks, so completion or position is never reported.
 */
#pragma once

// A clip player that plays nothing and remembers what it was asked, for the services built on
// players; `failing` makes every open throw.

#include "core/audio/ClipPlayer.h"

#include <QStringList>

#include <memory>

namespace ch::test {

struct PlayerLog {
    int created = 0;
    QStringList calls;  // "<player number> <operation> [argument]"
};

class FakeClipPlayer final : public ClipPlayer {
public:
    FakeClipPlayer(std::shared_ptr<PlayerLog> log, bool failing = false)
        : m_log(std::move(log)), m_number(++m_log->created), m_failing(failing)
    {
    }

    QCoro::Task<void> setUrl(QString url) override
    {
        note(QStringLiteral("open ") + url);
        if (m_failing)
            throw ClipPlayerError(QStringLiteral("cannot open"));
        co_return;
    }
    QCoro::Task<void> setAsset(QString path) override { return setUrl(assetUrl(path)); }
    QCoro::Task<void> setBytes(QByteArray) override { return setUrl(QStringLiteral("bytes")); }
    QCoro::Task<void> play() override { return done(QStringLiteral("play")); }
    QCoro::Task<void> pause() override { return done(QStringLiteral("pause")); }
    QCoro::Task<void> stop() override
    {
        note(QStringLiteral("stop"));
        if (m_failing)
            throw ClipPlayerError(QStringLiteral("cannot stop"));
        co_return;
    }
    QCoro::Task<void> seek(Duration) override { return done(QStringLiteral("seek")); }
    QCoro::Task<void> setRate(double) override { return done(QStringLiteral("rate")); }
    QCoro::Task<void> setLoop(bool) override { return done(QStringLiteral("loop")); }
    QCoro::Task<void> setVolume(double) override { return done(QStringLiteral("volume")); }
    Subscription onComplete(std::function<void()>) override { return {}; }
    Subscription onPlaying(std::function<void(bool)>) override { return {}; }
    Subscription onPosition(std::function<void(Duration)>) override { return {}; }
    Subscription onDuration(std::function<void(Duration)>) override { return {}; }
    QCoro::Task<void> dispose() override { return done(QStringLiteral("dispose")); }

private:
    void note(const QString& what) { m_log->calls.append(QString::number(m_number) + QLatin1Char(' ') + what); }
    // Taking the text by value gives the coroutine frame its own copy, whatever the caller passed.
    QCoro::Task<void> done(QString what)
    {
        note(what);
        co_return;
    }

    // Must stay declared before m_number: members initialise in declaration order, and the number
    // comes from ++m_log->created. The increment happens first, so the first player is 1.
    std::shared_ptr<PlayerLog> m_log;
    int m_number;
    bool m_failing;
};

} // namespace ch::test
