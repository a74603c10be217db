/*
 * Backs three QML pieces: the roster of a voice channel, the quick voice settings and the call
 * control. The roster merges presence, permissions, names, the own session and stored volumes into
 * keyed rows, and rebuilds them whenever one of those sources reports a change. The other two
 * models copy no state: their getters read the providers on each call, and a listener turns
 * provider changes into changed(). Actions go to notifiers or the channel API without touching the
 * models, so their results arrive through the listeners.
 */
#include "features/voice/widgets/VoiceWidgetModels.h"

#include "core/api/ChannelApi.h"
#include "core/api/real/RealApiClient.h"
#include "core/state/DetachedTask.h"
#include "core/auth/AuthNotifier.h"
#include "features/common/ChannelContract.h"
#include "features/common/ServerPermissions.h"
#include "features/voice/VoiceLog.h"
#include "features/voice/VoicePresence.h"
#include "features/voice/VoiceProviders.h"
#include "features/voice/VoiceTask.h"
#include "features/voice/widgets/VoiceMemberNames.h"

#include "core/router/RouterProvider.h"
#include "core/router/Routes.h"
#include "core/servers/ServerState.h"
#include "features/voice/VoiceSessionView.h"

#include "features/voice/settings/VoicePreferences.h"
#include "features/voice/settings/VoiceSettingsNotifier.h"

#include <QCoreApplication>
#include <QLocale>
#include <QVariantMap>

#include <algorithm>

namespace ch {

namespace {

// "User " and at most the first six characters of the id.
QString fallbackName(const QString& userId)
{
    // left(6) returns the whole id when it is shorter, so "abc" becomes "User abc".
    return QStringLiteral("User ") + userId.left(6);
}

} // namespace

// ---- roster ----

VoiceRosterModel::VoiceRosterModel(QObject* parent) : VoiceRosterModel(ProviderContainer::app(), parent) {}

// The role order is shared with the value list in rebuild(), and serverMute() and serverDeafen()
// read positions 7 and 8 directly. Inserting a role before those shifts what they read. Nothing is
// subscribed yet; the first id that is set does that.
VoiceRosterModel::VoiceRosterModel(ProviderContainer& container, QObject* parent)
    : QObject(parent),
      container_(&container),
      participants_({"userId", "name", "muted", "deafened", "speaking", "video", "screenshare", "serverMuted",
                     "serverDeafened", "draggable", "isSelf", "isMember", "volume", "trailing", "canMute", "canDeafen",
                     "canDisconnect"})
{
}

void VoiceRosterModel::setChannelId(const QString& id)
{
    if (id == channelId_)
        return;
    channelId_ = id;
    resubscribe();
    emit inputsChanged();
}

void VoiceRosterModel::setServerId(const QString& id)
{
    if (id == serverId_)
        return;
    serverId_ = id;
    resubscribe();
    emit inputsChanged();
}

void VoiceRosterModel::resubscribe()
{
    subs_.clear();
    // Without a channel there is nothing to listen to, but rebuild() still has to run to clear the
    // previous channel's rows and reset canMove.
    if (channelId_.isEmpty())
        return rebuild();
    const auto changed = [this](const auto*, const auto&) { rebuild(); };
    subs_.push_back(container_->listen(channelVoicePresenceProvider(channelId_), changed));
    // Permissions and names are kept per server, so they can be listened to only once the server
    // id is known. Until then, rows use fallback names and offer no moderation.
    if (!serverId_.isEmpty()) {
        subs_.push_back(container_->listen(myServerPermissionsProvider(serverId_), changed));
        subs_.push_back(container_->listen(voiceMemberNamesProvider(serverId_), changed));
    }
    subs_.push_back(container_->listen(voiceNotifierProvider, changed));
    subs_.push_back(container_->listen(participantVolumeProvider, changed));
    rebuild();
}

void VoiceRosterModel::rebuild()
{
    QList<KeyedRow> next;
    bool canMove = false;
    if (!channelId_.isEmpty()) {
        QHash<QString, QString> names;
        qint64 bits = 0;
        if (!serverId_.isEmpty()) {
            // Permissions that are not available count as 0, so moderation stays off until they
            // arrive. Names likewise start out empty.
            bits = container_->read(myServerPermissionsProvider(serverId_)).valueOr(0);
            names = container_->read(voiceMemberNamesProvider(serverId_)).valueOr({});
        }
        canMove = (bits & kMoveMembersBit) != 0;
        const std::optional<QString> viewer = container_->read(currentUserIdProvider);
        const VoiceChannelState& session = container_->read(voiceNotifierProvider);
        // The session's channel is optional; with no session it equals no id and this is false.
        const bool isCurrent = session.channelId == channelId_;
        QHash<QString, bool> liveSpeaking;
        if (isCurrent)
            for (const VoiceParticipant& p : session.participants)
                liveSpeaking.insert(p.userId(), p.speaking());
        const QMap<QString, double>& volumes = container_->read(participantVolumeProvider);
        for (const VoiceParticipant& p : container_->read(channelVoicePresenceProvider(channelId_))) {
            const bool isSelf = p.userId() == viewer;
            // Presence can still list the user here after their session has moved on or ended.
            if (isSelf && !isCurrent)
                continue;
            // The session's value is preferred, with presence as the fallback for someone the
            // session does not list. The mute flag comes from presence in both cases.
            const bool speaking = !p.muted() && liveSpeaking.value(p.userId(), p.speaking());
            // Someone without a stored volume plays at 1.0 and gets no end button; 1.25 gives
            // "louder" and 0.5 gives "quieter". The own row gets "settings" whatever its volume.
            const double volume = volumes.value(p.userId(), 1.0);
            const QString trailing = isSelf ? QStringLiteral("settings")
                                   : volume > 1.0 ? QStringLiteral("louder")
                                   : volume < 1.0 ? QStringLiteral("quieter")
                                                  : QString();
            // The position of each value must match the role list in the constructor. isMember is
            // true only if the name was found, so a row with a fallback name is not marked as a
            // member.
            next.append(KeyedRow{p.userId(),
                                 {p.userId(), names.value(p.userId(), fallbackName(p.userId())), p.muted(), p.deafened(),
                                  speaking, p.video(), p.screenshare(), p.serverMuted(), p.serverDeafened(),
                                  canMove && !isSelf, isSelf, names.contains(p.userId()), volume, trailing,
                                  !isSelf && (bits & kMuteMembersBit) != 0, !isSelf && (bits & kDeafenMembersBit) != 0,
                                  !isSelf && canMove}});
        }
    }
    participants_.apply(std::move(next));
    // canMove is compared after the rows are applied, so a handler of canMoveChanged() finds rows
    // that already match it.
    if (canMove == canMove_)
        return;
    canMove_ = canMove;
    emit canMoveChanged();
}

// The result refers to an entry of the current rows. Callers use it at once and must not keep it
// past the next rebuild(). Null means the person is not in the roster.
const KeyedRow* VoiceRosterModel::row(const QString& userId) const
{
    for (const KeyedRow& r : participants_.rows())
        if (r.key == userId)
            return &r;
    return nullptr;
}

namespace {

// Selects the API call in moderate(); the on argument has no meaning for disconnect.
enum class Moderation { mute, deafen, disconnect };

// The moderation shows through the rosters' own updates; a refusal is only logged.
QCoro::Task<void> moderate(ProviderContainer* c, Moderation what, QString serverId, QString channelId, QString userId, bool on)
{
    // The coroutine takes its strings by value because it can outlive the caller's arguments while
    // it waits. Catching here matters as the callers start it detached and await no result.
    try {
        // The API object lives in the coroutine's frame, so it remains valid until the awaited
        // request has finished.
        std::unique_ptr<ChannelApi> api = c->read(apiClientProvider)->channels();
        if (what == Moderation::mute)
            co_await api->voiceMute(serverId, channelId, on, userId);
        else if (what == Moderation::deafen)
            co_await api->voiceDeafen(serverId, channelId, on, userId);
        else
            co_await api->voiceDisconnect(serverId, channelId, userId);
    } catch (const std::exception& e) {
        qCInfo(lcVoiceSession) << "[voice] moderation refused:" << e.what();
    }
}

} // namespace

void VoiceRosterModel::setVolume(const QString& userId, double volume)
{
    // Clamping comes before both uses, so the stored volume and the one sent to the room agree:
    // 2.5 becomes 2.0 in each. Storing it also reaches the volume listener, which updates the
    // row's end button.
    const double v = std::clamp(volume, 0.0, 2.0);
    container_->read(participantVolumeProvider.notifier()).setVolume(userId, v);
    runVoiceTask(container_->read(voiceNotifierProvider.notifier()).setParticipantVolume(userId, v), "participant volume");
}

void VoiceRosterModel::serverMute(const QString& userId)
{
    const KeyedRow* r = row(userId);
    if (!r || serverId_.isEmpty())
        return;
    // Position 7 is serverMuted, the flag as last seen in the roster. The row itself is not
    // changed here, so two calls before the next update both ask for the same state.
    const bool muted = !r->values[7].toBool();
    startDetached(moderate(container_, Moderation::mute, serverId_, channelId_, userId, muted));
}

void VoiceRosterModel::serverDeafen(const QString& userId)
{
    const KeyedRow* r = row(userId);
    if (!r || serverId_.isEmpty())
        return;
    // Position 8 is serverDeafened, flipped in the same way as in serverMute().
    const bool deafened = !r->values[8].toBool();
    startDetached(moderate(container_, Moderation::deafen, serverId_, channelId_, userId, deafened));
}

void VoiceRosterModel::disconnectFromVoice(const QString& userId)
{
    // The row is needed only as proof that the person is listed; no value is read from it.
    if (serverId_.isEmpty() || !row(userId))
        return;
    startDetached(moderate(container_, Moderation::disconnect, serverId_, channelId_, userId, false));
}

QString VoiceRosterModel::percent(double factor) const
{
    // The locale's percent pattern: "100%" in English, "100 %" in German.
    const QLocale locale;
    // Rounds to a whole number first, so 0.756 gives 76.
    const QString number = locale.toString(qRound(factor * 100));
    // The no-break space keeps the number and its sign on one line.
    return locale.language() == QLocale::German ? number + QStringLiteral("\u00A0%") : number + locale.percent();
}

// ---- quick settings ----

VoiceQuickSettingsModel::VoiceQuickSettingsModel(QObject* parent) : VoiceQuickSettingsModel(ProviderContainer::app(), parent) {}

VoiceQuickSettingsModel::VoiceQuickSettingsModel(ProviderContainer& container, QObject* parent)
    : QObject(parent), container_(&container)
{
    // The setters emit nothing themselves. They write to the settings notifier, and this listener
    // announces the result, so a change made elsewhere reaches the view in the same way.
    subs_.push_back(container.listen(voiceSettingsProvider, [this](const auto*, const auto&) { emit changed(); }));
}

double VoiceQuickSettingsModel::sensitivity() const { return container_->read(voiceSettingsProvider).sensitivity; }
void VoiceQuickSettingsModel::setSensitivity(double value) { container_->read(voiceSettingsProvider.notifier()).setSensitivity(value); }
bool VoiceQuickSettingsModel::pushToTalk() const { return container_->read(voiceSettingsProvider).inputMode == VoiceInputMode::pushToTalk; }
void VoiceQuickSettingsModel::setPushToTalk(bool on)
{
    // Switching push to talk off selects voice activity, whichever mode was set before.
    container_->read(voiceSettingsProvider.notifier()).setInputMode(on ? VoiceInputMode::pushToTalk : VoiceInputMode::voiceActivity);
}
// Any filter other than off reads as on, so a filter chosen elsewhere also shows the switch as on.
bool VoiceQuickSettingsModel::noiseSuppression() const { return container_->read(voiceSettingsProvider).noiseFilter != NoiseFilter::off; }
void VoiceQuickSettingsModel::setNoiseSuppression(bool on)
{
    // The current filter is read first so that switching on does not replace one already in use.
    const NoiseFilter now = container_->read(voiceSettingsProvider).noiseFilter;
    if (!on)
        container_->read(voiceSettingsProvider.notifier()).setNoiseFilter(NoiseFilter::off);
    else if (now == NoiseFilter::off)
        container_->read(voiceSettingsProvider.notifier()).setNoiseFilter(NoiseFilter::deepfilternet);
}

// ---- call ----

VoiceCallModel::VoiceCallModel(QObject* parent) : VoiceCallModel(ProviderContainer::app(), parent) {}

VoiceCallModel::VoiceCallModel(ProviderContainer& container, QObject* parent) : QObject(parent), container_(&container)
{
    // One signal serves all properties. The session feeds most of them, the channel list the two
    // names, and the local camera track cameraOn(), so a source left out here would leave its
    // properties stale in QML.
    const auto changedFn = [this](const auto*, const auto&) { emit changed(); };
    subs_.push_back(container.listen(voiceNotifierProvider, changedFn));
    subs_.push_back(container.listen(sharedChannelsProvider, changedFn));
    subs_.push_back(container.listen(localCameraTrackProvider, changedFn));
}

static const VoiceChannelState& stateOf(ProviderContainer& c)
{
    return c.read(voiceNotifierProvider);
}

bool VoiceCallModel::active() const
{
    const VoiceChannelState& s = stateOf(*container_);
    // An error alone is enough: after a failed join, with neither connecting nor connected set,
    // the control stays up to show the message.
    return s.connecting || s.connected || s.error.has_value();
}
bool VoiceCallModel::connecting() const { return stateOf(*container_).connecting; }
bool VoiceCallModel::connected() const { return stateOf(*container_).connected; }
bool VoiceCallModel::selfMuted() const { return stateOf(*container_).selfMuted; }
bool VoiceCallModel::selfDeafened() const { return stateOf(*container_).selfDeafened; }
// The optional ids and the error are flattened for QML, so an empty string stands for no value.
QString VoiceCallModel::channelId() const { return stateOf(*container_).channelId.value_or(QString()); }
QString VoiceCallModel::serverId() const { return stateOf(*container_).serverId.value_or(QString()); }
QString VoiceCallModel::error() const { return stateOf(*container_).error.value_or(QString()); }
QString VoiceCallModel::quality() const { return stateOf(*container_).connectionQuality; }

// Falls back to the raw id when the channel list does not hold the channel, so an existing session
// has a label. listedChannelName() returns an empty string in that case.
QString VoiceCallModel::channelName() const
{
    const QString id = channelId();
    if (id.isEmpty())
        return {};
    if (const Channel* channel = container_->read(sharedChannelsProvider).findChannel(id))
        return channel->name();
    return id;
}

// Judged by whether a local track exists, not by a flag in the session state.
bool VoiceCallModel::cameraOn() const { return container_->read(localCameraTrackProvider) != nullptr; }
bool VoiceCallModel::screensharing() const { return stateOf(*container_).selfScreensharing; }
bool VoiceCallModel::micTestActive() const { return stateOf(*container_).micTestActive; }
bool VoiceCallModel::whisperActive() const { return stateOf(*container_).whisperActive; }

QString VoiceCallModel::incomingWhisper() const
{
    const VoiceChannelState& s = stateOf(*container_);
    if (!s.incomingWhisperFrom)
        return {};
    // Without a name, the first six characters of the sender's id stand in: "a1b2c3d4" gives "←
    // Whisper from a1b2c3".
    const QString sender = s.incomingWhisperName.value_or(s.incomingWhisperFrom->left(6));
    // Both values go into a single arg() call, so a channel name that itself contains "%2" is not
    // replaced by the sender.
    if (s.incomingWhisperChannel)
        return QCoreApplication::translate("VoiceCallModel", "← Whisper [%1] from %2").arg(*s.incomingWhisperChannel, sender);
    return QCoreApplication::translate("VoiceCallModel", "← Whisper from %1").arg(sender);
}

QString VoiceCallModel::listedChannelName() const
{
    const QString id = channelId();
    const Channel* channel = id.isEmpty() ? nullptr : container_->read(sharedChannelsProvider).findChannel(id);
    return channel ? channel->name() : QString();
}

void VoiceCallModel::toggleCamera()
{
    // Only starts the work; cameraOn() changes when the local camera track does.
    runVoiceTask(container_->read(voiceNotifierProvider.notifier()).toggleCamera(), "toggle camera");
}

void VoiceCallModel::toggleScreenShare()
{
    // Without a quality the room shares the default screen with its default capture.
    runVoiceTask(container_->read(voiceNotifierProvider.notifier()).toggleScreenShare(), "toggle screen share");
}

void VoiceCallModel::openChannel()
{
    const VoiceChannelState& s = stateOf(*container_);
    // Both ids are needed, since the route is built from the server and the channel.
    if (!s.serverId || !s.channelId)
        return;
    container_->read(serverProvider.notifier()).selectServer(*s.serverId);
    // Without a router the server is still selected, but no page is opened.
    if (const auto router = container_->read(routerProvider))
        router->go(Routes::channelPath(*s.serverId, *s.channelId));
}

void VoiceCallModel::join(const QString& serverId, const QString& channelId)
{
    // The ids come from the caller, unlike in VoiceStageModel::join(), which uses its own
    // properties.
    runVoiceTask(container_->read(voiceNotifierProvider.notifier()).join(serverId, channelId), "join");
}

void VoiceCallModel::leave()
{
    runVoiceTask(container_->read(voiceNotifierProvider.notifier()).leave(), "leave");
}

void VoiceCallModel::toggleMute()
{
    runVoiceTask(container_->read(voiceNotifierProvider.notifier()).toggleMute(), "toggle mute");
}

void VoiceCallModel::toggleDeafen()
{
    runVoiceTask(container_->read(voiceNotifierProvider.notifier()).toggleDeafen(), "toggle deafen");
}

void VoiceCallModel::dismissError()
{
    // A direct call with no task to run. The control updates once the session state changes, and
    // active() turns false if the error was all that held it.
    container_->read(voiceNotifierProvider.notifier()).dismissError();
}

} // namespace ch
