#pragma once

#include "core/media/MediaRoomClient.h"
#include "core/state/KeyedListModel.h"
#include "core/state/ProviderContainer.h"
#include "features/voice/widgets/StageLayout.h"

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace ch {

// The stage of a voice channel: one tile per participant of the server voice session, placed by
// the stage layout inside the stage's width and height. Rows of `tiles`, keyed by tileId, with
// the roles tileId, view ("camera", "screenshare", "preview" for a share nobody here watches,
// "participant"), name, speaking, muted, deafened, serverMuted, serverDeafened, screenshare,
// isSelf, track (the video track, or null), mirror, tileX, tileY, tileW, tileH, large, isSolo. `soloId` isolates
// one tile; a solo tile that is gone is released after the current change.
class VoiceStageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString channelId READ channelId WRITE setChannelId NOTIFY inputsChanged)
    Q_PROPERTY(QString serverId READ serverId WRITE setServerId NOTIFY inputsChanged)
    Q_PROPERTY(double stageWidth READ stageWidth WRITE setStageWidth NOTIFY inputsChanged)
    Q_PROPERTY(double stageHeight READ stageHeight WRITE setStageHeight NOTIFY inputsChanged)
    Q_PROPERTY(QString soloId READ soloId WRITE setSoloId NOTIFY soloIdChanged)
    Q_PROPERTY(ch::KeyedListModel* tiles READ tiles CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool connected READ connected NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(bool selfScreensharing READ selfScreensharing NOTIFY changed)
    // How far the scrolling part (rail, strip or cluster) reaches past the stage.
    Q_PROPERTY(double overflow READ overflow NOTIFY changed)
public:
    explicit VoiceStageModel(QObject* parent = nullptr);
    VoiceStageModel(ProviderContainer& container, QObject* parent = nullptr);

    QString channelId() const { return channelId_; }
    void setChannelId(const QString& id);
    QString serverId() const { return serverId_; }
    void setServerId(const QString& id);
    double stageWidth() const { return width_; }
    void setStageWidth(double w);
    double stageHeight() const { return height_; }
    void setStageHeight(double h);
    QString soloId() const { return soloId_; }
    void setSoloId(const QString& id);
    KeyedListModel* tiles() { return &tiles_; }
    QString title() const { return title_; }
    bool connected() const { return connected_; }
    bool empty() const { return tiles_.rowCountValue() == 0; }
    bool selfScreensharing() const { return sharing_; }
    double overflow() const { return overflow_; }

    // The tile's person, for views and tests: its role value, or invalid.
    Q_INVOKABLE QVariant tileValue(const QString& tileId, const QString& role) const;
    Q_INVOKABLE void join();
    Q_INVOKABLE void setScreenShareVolume(const QString& userId, double volume);
    // The chat dock's parts (horizontal, stage, divider, chat) and the divider's drag.
    Q_INVOKABLE QVariantMap dockGeometry(double width, double height, double fraction) const;
    Q_INVOKABLE double dragDock(double fraction, double delta, double extent) const;
    Q_INVOKABLE void toggleSolo(const QString& tileId);

signals:
    void inputsChanged();
    void soloIdChanged();
    void changed();

private:
    void resubscribe();
    void rebuild();

    ProviderContainer* container_;
    QString channelId_;
    QString serverId_;
    double width_ = 0;
    double height_ = 0;
    QString soloId_;
    KeyedListModel tiles_;
    QString title_;
    bool connected_ = false;
    double overflow_ = 0;
    bool wasEmpty_ = true;
    bool sharing_ = false;
    bool emptyChanged() const { return wasEmpty_ != empty(); }
    // The tracks the rows point to, kept alive while they are shown.
    QList<media::TrackPtr> tracks_;
    std::vector<Subscription> subs_;
};

} // namespace ch
