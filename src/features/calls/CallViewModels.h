#pragma once

#include "core/state/AliveToken.h"
#include "core/state/KeyedListModel.h"
#include "core/state/ProviderContainer.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace ch {

// The direct-message call for the header action, the bar, the controls and the stage: the
// phase, the own switches, the title, the tiles, and the actions. `phase` is "idle",
// "calling", "connecting" or "connected". The tiles (keyed by id) have the roles id, kind
// ("avatar", "camera", "screenshare"), name, identity, isSelf, speaking, micLive: one per
// participant, then one "screen:" + user id per screen share.
class DmCallModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString phase READ phase NOTIFY changed)
    Q_PROPERTY(bool active READ active NOTIFY changed)
    Q_PROPERTY(QString dmChannelId READ dmChannelId NOTIFY changed)
    Q_PROPERTY(bool isGroup READ isGroup NOTIFY changed)
    Q_PROPERTY(bool selfMuted READ selfMuted NOTIFY changed)
    Q_PROPERTY(bool selfDeafened READ selfDeafened NOTIFY changed)
    Q_PROPERTY(bool cameraOn READ cameraOn NOTIFY changed)
    Q_PROPERTY(bool screensharing READ screensharing NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(ch::KeyedListModel* tiles READ tiles CONSTANT)
    // Bumped when the ongoing calls change, so that bindings on isOngoing() re-run.
    Q_PROPERTY(int ongoingRevision READ ongoingRevision NOTIFY ongoingChanged)
    // The direct messages whose group call runs without the user.
    Q_PROPERTY(QStringList ongoingIds READ ongoingIds NOTIFY ongoingChanged)
public:
    explicit DmCallModel(QObject* parent = nullptr);
    DmCallModel(ProviderContainer& container, QObject* parent = nullptr);

    QString phase() const;
    bool active() const;
    QString dmChannelId() const;
    bool isGroup() const;
    bool selfMuted() const;
    bool selfDeafened() const;
    bool cameraOn() const;
    bool screensharing() const;
    QString title() const;
    QString statusText() const;
    QString emptyText() const;
    KeyedListModel* tiles() { return &tiles_; }
    int ongoingRevision() const { return ongoingRevision_; }
    QStringList ongoingIds() const;

    Q_INVOKABLE bool isActiveFor(const QString& dmChannelId) const;
    Q_INVOKABLE bool isOngoing(const QString& dmChannelId) const;
    // Places a call; a busy partner or a failure is shown as a snack bar.
    Q_INVOKABLE void start(const QString& dmChannelId, bool isGroup);
    Q_INVOKABLE void join(const QString& dmChannelId, bool isGroup);
    Q_INVOKABLE void leave();
    Q_INVOKABLE void toggleMute();
    Q_INVOKABLE void toggleDeafen();
    Q_INVOKABLE void toggleCamera();
    // Stops a running share; else shares the default screen at the default quality.
    Q_INVOKABLE void toggleScreenShare();
    Q_INVOKABLE void cycleCamera();

signals:
    void changed();
    void ongoingChanged();
    // "connected", "busy" or "failed", once a start has finished.
    void startFinished(const QString& outcome);

private:
    void rebuildTiles();

    ProviderContainer* container_;
    KeyedListModel tiles_;
    int ongoingRevision_ = 0;
    QMap<QString, bool> cameras_;
    QMap<QString, bool> screens_;
    std::vector<Subscription> subs_;
    AliveFlag alive_;
};

// The incoming call that rings: who calls, and the two answers.
class IncomingCallModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool ringing READ ringing NOTIFY changed)
    Q_PROPERTY(QString dmChannelId READ dmChannelId NOTIFY changed)
    Q_PROPERTY(QString callerId READ callerId NOTIFY changed)
    Q_PROPERTY(QString callerName READ callerName NOTIFY changed)
    Q_PROPERTY(QVariant callerIdentity READ callerIdentity NOTIFY changed)
public:
    explicit IncomingCallModel(QObject* parent = nullptr);
    IncomingCallModel(ProviderContainer& container, QObject* parent = nullptr);

    bool ringing() const;
    QString dmChannelId() const;
    QString callerId() const;
    QString callerName() const;
    QVariant callerIdentity() const;

    // Stops the ringing, then joins the call.
    Q_INVOKABLE void accept();
    // Tells the service (failures ignored), then stops the ringing.
    Q_INVOKABLE void decline();

signals:
    void changed();

private:
    ProviderContainer* container_;
    std::vector<Subscription> subs_;
};

} // namespace ch
