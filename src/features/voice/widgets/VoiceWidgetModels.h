#pragma once

#include "core/state/KeyedListModel.h"
#include "core/state/ProviderContainer.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace ch {

// The moderation bits of the roster, tested directly (no Administrator shortcut): Mute Members,
// Deafen Members, and Move Members (disconnecting someone and dragging them to another channel).
inline constexpr qint64 kMuteMembersBit = 68719476736;
inline constexpr qint64 kDeafenMembersBit = 137438953472;
inline constexpr qint64 kMoveMembersBit = 274877906944;

// The people in one voice channel of a server, for the roster under its sidebar row. The rows of
// `participants` are keyed by userId, with the roles userId, name, muted, deafened, speaking,
// video, screenshare, serverMuted, serverDeafened, draggable, isSelf, isMember, volume, trailing,
// canMute, canDeafen, canDisconnect. `draggable` marks someone the viewer may move (not the
// viewer); `trailing` is the row's end button: "settings" on the own row, "louder" or "quieter"
// for someone not at 100 %, else empty. Someone starting to speak repaints their row only, so a
// drag under way in the roster goes on. While the user's own session is in another channel, the
// user's stale entry in this one is left out; while it is in this one, the session's live
// speaking wins. A muted person never shows as speaking.
class VoiceRosterModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString channelId READ channelId WRITE setChannelId NOTIFY inputsChanged)
    Q_PROPERTY(QString serverId READ serverId WRITE setServerId NOTIFY inputsChanged)
    Q_PROPERTY(ch::KeyedListModel* participants READ participants CONSTANT)
    Q_PROPERTY(bool canMove READ canMove NOTIFY canMoveChanged)
public:
    explicit VoiceRosterModel(QObject* parent = nullptr);
    VoiceRosterModel(ProviderContainer& container, QObject* parent = nullptr);

    QString channelId() const { return channelId_; }
    void setChannelId(const QString& id);
    QString serverId() const { return serverId_; }
    void setServerId(const QString& id);
    KeyedListModel* participants() { return &participants_; }
    bool canMove() const { return canMove_; }

    // The person's playback volume, 0..2.0: stored for them and applied to the room.
    Q_INVOKABLE void setVolume(const QString& userId, double volume);
    // Moderation; each flips the person's current server flag. Refusals are only logged.
    Q_INVOKABLE void serverMute(const QString& userId);
    Q_INVOKABLE void serverDeafen(const QString& userId);
    Q_INVOKABLE void disconnectFromVoice(const QString& userId);
    // A factor as whole percent in the user's language ("100%" for 1.0 in English).
    Q_INVOKABLE QString percent(double factor) const;

signals:
    void inputsChanged();
    void canMoveChanged();

private:
    void resubscribe();
    void rebuild();
    const KeyedRow* row(const QString& userId) const;

    ProviderContainer* container_;
    QString channelId_;
    QString serverId_;
    KeyedListModel participants_;
    bool canMove_ = false;
    std::vector<Subscription> subs_;
};

// The own row's quick voice settings: input sensitivity, push to talk, noise suppression.
class VoiceQuickSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double sensitivity READ sensitivity WRITE setSensitivity NOTIFY changed)
    Q_PROPERTY(bool pushToTalk READ pushToTalk WRITE setPushToTalk NOTIFY changed)
    Q_PROPERTY(bool noiseSuppression READ noiseSuppression WRITE setNoiseSuppression NOTIFY changed)
public:
    explicit VoiceQuickSettingsModel(QObject* parent = nullptr);
    VoiceQuickSettingsModel(ProviderContainer& container, QObject* parent = nullptr);
    double sensitivity() const;
    void setSensitivity(double value);
    bool pushToTalk() const;
    void setPushToTalk(bool on);
    bool noiseSuppression() const;
    // Off turns the filter off; on picks DeepFilterNet only when it was off.
    void setNoiseSuppression(bool on);
signals:
    void changed();

private:
    ProviderContainer* container_;
    std::vector<Subscription> subs_;
};

// The own server voice session for the small call control: where, how far, the own switches, and
// the actions.
class VoiceCallModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ active NOTIFY changed)
    Q_PROPERTY(bool connecting READ connecting NOTIFY changed)
    Q_PROPERTY(bool connected READ connected NOTIFY changed)
    Q_PROPERTY(bool selfMuted READ selfMuted NOTIFY changed)
    Q_PROPERTY(bool selfDeafened READ selfDeafened NOTIFY changed)
    Q_PROPERTY(QString channelId READ channelId NOTIFY changed)
    Q_PROPERTY(QString serverId READ serverId NOTIFY changed)
    Q_PROPERTY(QString channelName READ channelName NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString quality READ quality NOTIFY changed)
    Q_PROPERTY(bool cameraOn READ cameraOn NOTIFY changed)
    Q_PROPERTY(bool screensharing READ screensharing NOTIFY changed)
    Q_PROPERTY(bool micTestActive READ micTestActive NOTIFY changed)
    Q_PROPERTY(bool whisperActive READ whisperActive NOTIFY changed)
    // "← Whisper from …" while someone whispers to the user, else empty.
    Q_PROPERTY(QString incomingWhisper READ incomingWhisper NOTIFY changed)
    // The channel's name as the list has it: empty when the list does not hold the channel.
    Q_PROPERTY(QString listedChannelName READ listedChannelName NOTIFY changed)
public:
    explicit VoiceCallModel(QObject* parent = nullptr);
    VoiceCallModel(ProviderContainer& container, QObject* parent = nullptr);

    // Connecting, connected, or showing why the last join or call ended.
    bool active() const;
    bool connecting() const;
    bool connected() const;
    bool selfMuted() const;
    bool selfDeafened() const;
    QString channelId() const;
    QString serverId() const;
    QString channelName() const;
    QString error() const;
    QString quality() const;
    bool cameraOn() const;
    bool screensharing() const;
    bool micTestActive() const;
    bool whisperActive() const;
    QString incomingWhisper() const;
    QString listedChannelName() const;

    Q_INVOKABLE void toggleCamera();
    // Stops a running share; otherwise shares the default screen.
    Q_INVOKABLE void toggleScreenShare();
    // Back to the session's channel: its server selected and its page shown.
    Q_INVOKABLE void openChannel();
    Q_INVOKABLE void join(const QString& serverId, const QString& channelId);
    Q_INVOKABLE void leave();
    Q_INVOKABLE void toggleMute();
    Q_INVOKABLE void toggleDeafen();
    Q_INVOKABLE void dismissError();

signals:
    void changed();

private:
    ProviderContainer* container_;
    std::vector<Subscription> subs_;
    QString lastChannelName_;
};

} // namespace ch
