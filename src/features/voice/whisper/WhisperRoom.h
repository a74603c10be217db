#pragma once

#include "core/media/MediaEngine.h"

#include <QCoroTask>
#include <QObject>

#include <memory>

namespace ch {

// The media room of one whisper session. A sending room has the voice room's options and
// publishes the microphone, muted until the whisper key opens it; a receiving room uses the
// engine's defaults and publishes nothing.
class WhisperRoom final : public QObject {
    Q_OBJECT
public:
    enum class Kind { sending, receiving };

    WhisperRoom(media::MediaEngine& engine, Kind kind);
    ~WhisperRoom() override;

    // Throws the engine's failure. A sending room has its microphone published, muted.
    QCoro::Task<void> connect(QString url, QString token);
    QCoro::Task<void> disconnect();
    // The whisper microphone of a sending room; nothing while not connected.
    QCoro::Task<void> setMicrophone(bool on);

    bool isConnected() const { return client_->localParticipant() != nullptr; }
    // Whether that person is in the room with at least one unmuted audio publication.
    bool hasLiveAudio(const QString& identity) const;
    media::MediaRoomClient& client() { return *client_; }

signals:
    // The room was lost (not through disconnect()).
    void lost();

private:
    Kind kind_;
    std::unique_ptr<media::MediaRoomClient> client_;
};

} // namespace ch
