/*
 * Turns the live state of the voice session into positioned tiles for a QML stage. Input setters
 * and provider listeners both lead to rebuild(), which gathers participants, video tracks and
 * names, lets the stage layout place them, and hands keyed rows to the list model. A new server or
 * channel id passes through resubscribe() first, because member names are listened to per server.
 * changed() covers the values beside the rows, such as title and overflow. Actions go to the voice
 * notifier, and their effect comes back through the same listeners.
 */
#include "features/voice/widgets/VoiceStageModel.h"

#include "core/auth/AuthNotifier.h"
#include "features/common/ChannelContract.h"
#include "features/voice/VoiceProviders.h"
#include "features/voice/VoiceSessionView.h"
#include "features/voice/VoiceTask.h"
#include "features/voice/widgets/VoiceMemberNames.h"

#include <QTimer>

namespace ch {

namespace {

// The order is a contract with rebuild(), which lists each row's values by position. A role added
// or moved here must be added or moved there too, or values land under the wrong names.
const QList<QByteArray> kRoles{"tileId", "view",           "name",    "speaking", "muted",  "deafened", "serverMuted",
                               "serverDeafened", "screenshare", "isSelf", "track", "mirror", "tileX",
                               "tileY",      "tileW",              "tileH",       "large",    "isSolo"};

QString displayName(const QHash<QString, QString>& names, const QString& userId)
{
    // Covers names that are still loading or lack this person: the id "8f3c21ab90" gives "User
    // 8f3c21", and an id shorter than six characters is used whole.
    return names.value(userId, QStringLiteral("User ") + userId.left(6));
}

} // namespace

VoiceStageModel::VoiceStageModel(QObject* parent) : VoiceStageModel(ProviderContainer::app(), parent) {}

VoiceStageModel::VoiceStageModel(ProviderContainer& container, QObject* parent)
    : QObject(parent), container_(&container), tiles_(kRoles)
{
    resubscribe();
}

// The channel id decides the title and the target of join(). It does not filter the tiles, which
// come from whatever session the voice notifier holds.
void VoiceStageModel::setChannelId(const QString& id)
{
    if (id == channelId_)
        return;
    channelId_ = id;
    resubscribe();
    emit inputsChanged();
}

void VoiceStageModel::setServerId(const QString& id)
{
    if (id == serverId_)
        return;
    serverId_ = id;
    resubscribe();
    emit inputsChanged();
}

void VoiceStageModel::setStageWidth(double w)
{
    // The comparison is relative, so rounding noise from a binding causes no new layout, while
    // going from the initial 0 to a real width still counts as a change.
    if (qFuzzyCompare(w, width_))
        return;
    width_ = w;
    rebuild();
    emit inputsChanged();
}

void VoiceStageModel::setStageHeight(double h)
{
    if (qFuzzyCompare(h, height_))
        return;
    height_ = h;
    rebuild();
    emit inputsChanged();
}

void VoiceStageModel::setSoloId(const QString& id)
{
    if (id == soloId_)
        return;
    soloId_ = id;
    // The rows are laid out before the signal, so a handler of soloIdChanged() already reads the
    // new placement.
    rebuild();
    emit soloIdChanged();
}

void VoiceStageModel::toggleSolo(const QString& tileId)
{
    setSoloId(soloId_ == tileId ? QString() : tileId);
}

void VoiceStageModel::resubscribe()
{
    // The old listeners go first; otherwise each id change would add another set, and one event
    // would run rebuild() several times.
    subs_.clear();
    const auto changed = [this](const auto*, const auto&) { rebuild(); };
    subs_.push_back(container_->listen(voiceNotifierProvider, changed));
    subs_.push_back(container_->listen(voiceCameraProvider, changed));
    subs_.push_back(container_->listen(localCameraTrackProvider, changed));
    subs_.push_back(container_->listen(voiceScreenShareProvider, changed));
    subs_.push_back(container_->listen(localScreenTrackProvider, changed));
    subs_.push_back(container_->listen(sharedChannelsProvider, changed));
    if (!serverId_.isEmpty())
        subs_.push_back(container_->listen(voiceMemberNamesProvider(serverId_), changed));
    rebuild();
}

void VoiceStageModel::rebuild()
{
    const VoiceChannelState& state = container_->read(voiceNotifierProvider);
    const std::optional<QString> self = container_->read(currentUserIdProvider);
    LiveKitVoiceRoom::TrackMap screens = container_->read(voiceScreenShareProvider);
    // The session's flag decides here, not the track: the key is inserted even if the local track
    // is null, so the own tile still gets the "screenshare" view.
    if (state.selfScreensharing && self)
        screens.insert(*self, container_->read(localScreenTrackProvider));
    LiveKitVoiceRoom::TrackMap cameras = container_->read(voiceCameraProvider);
    // The own camera, unlike the own share, counts only when there is a track.
    if (const media::TrackPtr own = container_->read(localCameraTrackProvider); own && self)
        cameras.insert(*self, own);
    const QHash<QString, QString> names =
        serverId_.isEmpty() ? QHash<QString, QString>{} : container_->read(voiceMemberNamesProvider(serverId_)).valueOr({});

    const Channel* channel = channelId_.isEmpty() ? nullptr : container_->read(sharedChannelsProvider).findChannel(channelId_);
    const QString title = channel ? channel->name() : QString();

    QList<stage::Tile> tiles;
    for (const VoiceParticipant& p : state.participants) {
        const QString& id = p.userId();
        stage::Tile t;
        t.id = id;
        // A share outranks a camera for the layout, and an announced share counts even when no
        // track for it is held here.
        t.kind = screens.contains(id) || p.screenshare() ? stage::TileKind::screenshare
                 : cameras.contains(id)                  ? stage::TileKind::camera
                                                         : stage::TileKind::avatar;
        // self is optional; without a current user it equals no id, so any video then counts as
        // remote.
        t.hasRemoteVideo = (screens.contains(id) || cameras.contains(id)) && id != self;
        t.name = displayName(names, id);
        t.speaking = p.speaking() && !p.muted();
        tiles.append(t);
    }

    // An isolated tile alone fills the stage; one that is gone is released once this change is over.
    const bool soloMatch = !soloId_.isEmpty() && std::any_of(tiles.cbegin(), tiles.cend(), [&](const stage::Tile& t) {
        return t.id == soloId_;
    });
    // setSoloId() calls rebuild(), so it must not run inside this one; the zero timer moves it to
    // the event loop. Comparing with the captured id keeps a solo chosen in the meantime, and the
    // context object drops the call if the model is destroyed first.
    if (!soloId_.isEmpty() && !soloMatch)
        QTimer::singleShot(0, this, [this, gone = soloId_] {
            if (soloId_ == gone)
                setSoloId(QString());
        });
    QList<stage::Tile> laid = tiles;
    if (soloMatch)
        laid.removeIf([&](const stage::Tile& t) { return t.id != soloId_; });
    const stage::Layout layout = stage::solve(laid, stage::Mode::automatic, std::nullopt, width_, height_);

    QList<KeyedRow> rows;
    for (const stage::Placement& place : layout.tiles) {
        // Both lookups rely on the layout returning only ids it was given: laid is drawn from
        // tiles, and tiles has one entry per participant.
        const auto p = std::find_if(state.participants.cbegin(), state.participants.cend(),
                                    [&](const VoiceParticipant& v) { return v.userId() == place.id; });
        const auto t = std::find_if(tiles.cbegin(), tiles.cend(), [&](const stage::Tile& x) { return x.id == place.id; });
        const bool isSelf = place.id == self;
        QString view = QStringLiteral("participant");
        media::TrackPtr track;
        // Tracks decide before the announced flag. Someone with a camera track and a share without
        // a track shows as "camera"; with neither track, the share shows as "preview".
        if (screens.contains(place.id)) {
            view = QStringLiteral("screenshare");
            track = screens.value(place.id);
        } else if (cameras.contains(place.id)) {
            view = QStringLiteral("camera");
            track = cameras.value(place.id);
        } else if (p->screenshare()) {
            view = QStringLiteral("preview");
        }
        // Values follow the order of kRoles. The track goes in as a bare pointer that owns
        // nothing, which is why tracks_ holds the references. Only the own camera is mirrored,
        // since a mirrored screen would be unreadable.
        rows.append(KeyedRow{place.id,
                             {place.id, view, t->name, t->speaking, p->muted(), p->deafened(), p->serverMuted(),
                              p->serverDeafened(), p->screenshare(), isSelf, QVariant::fromValue<QObject*>(track.get()),
                              isSelf && view == QLatin1String("camera"), place.rect.x(), place.rect.y(), place.rect.width(),
                              place.rect.height(), place.large, place.id == soloId_}});
    }
    tracks_ = screens.values() + cameras.values();
    tiles_.apply(std::move(rows));
    // An extent of 900 in a horizontal scroll area 600 wide gives 300; an extent of 400 gives 0,
    // not a negative value.
    const double overflow = std::max(0.0, layout.extent - (layout.horizontal ? layout.scroll.width() : layout.scroll.height()));
    // emptyChanged() counts the rows, so this test has to follow apply(). Adding 1 keeps the
    // relative comparison usable near zero, where 0 and 0.0000000000001 would otherwise count as
    // different.
    if (title == title_ && state.connected == connected_ && state.selfScreensharing == sharing_
        && qFuzzyCompare(overflow + 1, overflow_ + 1) && !emptyChanged())
        return;
    title_ = title;
    sharing_ = state.selfScreensharing;
    connected_ = state.connected;
    overflow_ = overflow;
    wasEmpty_ = empty();
    emit changed();
}

QVariant VoiceStageModel::tileValue(const QString& tileId, const QString& role) const
{
    for (int i = 0; i < tiles_.rowCountValue(); ++i)
        if (tiles_.rows()[i].key == tileId)
            return tiles_.get(i, role);
    // An unknown tile yields an invalid QVariant, which QML sees as undefined.
    return {};
}

QVariantMap VoiceStageModel::dockGeometry(double width, double height, double fraction) const
{
    const stage::Dock d = stage::dock(width, height, fraction);
    return {{QStringLiteral("horizontal"), d.horizontal},
            {QStringLiteral("stage"), d.stage},
            {QStringLiteral("divider"), d.divider},
            {QStringLiteral("chat"), d.chat}};
}

double VoiceStageModel::dragDock(double fraction, double delta, double extent) const
{
    return stage::dragDock(fraction, delta, extent);
}

void VoiceStageModel::setScreenShareVolume(const QString& userId, double volume)
{
    runVoiceTask(container_->read(voiceNotifierProvider.notifier()).setScreenShareVolume(userId, volume), "stream volume");
}

void VoiceStageModel::join()
{
    // A channel can be joined only with both ids, and QML may set them one after the other.
    if (serverId_.isEmpty() || channelId_.isEmpty())
        return;
    runVoiceTask(container_->read(voiceNotifierProvider.notifier()).join(serverId_, channelId_), "join");
}

} // namespace ch
