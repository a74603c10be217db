#pragma once

#include "core/media/MediaObjects.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>

#include <memory>

namespace ch::media {

using ParticipantPtr = std::shared_ptr<Participant>;
using PublicationPtr = std::shared_ptr<TrackPublication>;
using TrackPtr = std::shared_ptr<MediaTrack>;

// One room of the media server, as the engine gives it: connected and disconnected call after
// call with the options it was made with. Every signal comes on the UI thread.
class MediaRoomClient : public QObject {
    Q_OBJECT
public:
    // Completes when connected; throws the engine's failure (MediaEngineError or another
    // std::exception) otherwise.
    virtual QCoro::Task<void> connect(QString url, QString token) = 0;
    virtual QCoro::Task<void> disconnect() = 0;

    // Null while not connected.
    virtual std::shared_ptr<LocalParticipant> localParticipant() const = 0;
    virtual QList<ParticipantPtr> remoteParticipants() const = 0;
    // The MIME types of the codecs the server enables for publishing (from its join answer).
    virtual QStringList enabledPublishCodecs() const = 0;
    virtual QCoro::Task<void> setAudioOutputDevice(QString deviceId) = 0;
    // The statistics report of the publishing connection.
    virtual QCoro::Task<QList<StatsEntry>> publisherStatsReport() = 0;

signals:
    // The room was lost (any cause other than disconnect()).
    void disconnected();
    void participantConnected(const ch::media::ParticipantPtr& participant);
    void participantDisconnected(const ch::media::ParticipantPtr& participant);
    void activeSpeakersChanged(const QStringList& identities);
    void localSpeakingChanged(bool speaking);
    void connectionQualityChanged(const ch::media::ParticipantPtr& participant, ch::media::ConnectionQuality quality);
    void trackPublished(const ch::media::ParticipantPtr& participant, const ch::media::PublicationPtr& publication);
    void trackSubscribed(const ch::media::ParticipantPtr& participant, const ch::media::PublicationPtr& publication,
                         const ch::media::TrackPtr& track);
    void trackUnsubscribed(const ch::media::ParticipantPtr& participant, const ch::media::PublicationPtr& publication,
                           const ch::media::TrackPtr& track);
    void trackMuted(const ch::media::ParticipantPtr& participant, const ch::media::PublicationPtr& publication);
    void trackUnmuted(const ch::media::ParticipantPtr& participant, const ch::media::PublicationPtr& publication);
    void localTrackPublished(const ch::media::PublicationPtr& publication);
    void localTrackUnpublished(const ch::media::PublicationPtr& publication);
    void permissionsChanged(const ch::media::ParticipantPtr& participant, const ch::media::ParticipantPermissions& before,
                            const ch::media::ParticipantPermissions& now);
};

} // namespace ch::media
