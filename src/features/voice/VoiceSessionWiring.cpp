/*
 * Connects the voice notifier to tokens, gateway, sounds, settings, volumes and hotkeys. Outgoing
 * work starts in callbacks set on the machine and the room; incoming changes arrive through
 * provider listeners and stream subscriptions. Each machine state passes through onState, which
 * publishes it first and then acts on the differences from the previous one. Most tasks are
 * started through run() and not awaited, so their order of completion is not guaranteed here.
 */
#include "features/voice/VoiceSessionWiring.h"

#include "core/api/real/RealApiClient.h"
#include "core/auth/AuthNotifier.h"
#include "features/common/ChannelContract.h"
#include "features/common/VoiceContract.h"
#include "features/voice/VoiceLog.h"
#include "features/voice/VoiceProviders.h"
#include "features/voice/VoiceTask.h"
#include "features/voice/VoiceTokenCache.h"
#include "features/voice/settings/VoicePreferences.h"
#include "features/voice/settings/VoiceSettingsNotifier.h"
#include "features/voice/whisper/WhisperGroupNotifier.h"

#include <QJsonArray>

namespace ch {

// The driver gets callbacks instead of values, so sensitivity and mute are current at each
// decision. Its clock is the shared one scaled from milliseconds to microseconds: 5 ms becomes
// 5000.
VoiceSessionWiring::VoiceSessionWiring(Ref& ref, VoiceNotifier& voice)
    : QObject(&voice),
      ref_(ref),
      voice_(voice),
      clock_(Clock::instance()),
      driver_([this](bool open) { run(voice_.room().setMicrophoneEnabled(open), "voice activity"); },
              [this] { return settings().sensitivity; }, [this] { return voice_.state().selfMuted; },
              [this] { return std::chrono::microseconds(clock_.nowMs() * 1000); })
{
    VoiceStateMachine& machine = voice_.machine();
    LiveKitVoiceRoom& room = voice_.room();

    // Clearing the stored choice keeps the settings from naming the stale device again.
    room.onStaleInputDevice = [this] { ref_.read(voiceSettingsProvider.notifier()).setInputDevice(std::nullopt); };

    channels_ = std::shared_ptr<ChannelApi>(ref.read(apiClientProvider)->channels());
    machine.fetchVoiceToken = [this](QString serverId, QString channelId) -> QCoro::Task<VoiceToken> {
        // Read for each fetch, so a token is requested and cached under the user of that moment.
        const QString userId = ref_.read(currentUserIdProvider).value_or(QString());
        return fetchVoiceTokenCached(channels_, VoiceTokenCache::instance(), clock_, userId, std::move(serverId),
                                     std::move(channelId));
    };
    machine.onAnnounce = [this](const QString& channelId, const QString& action, bool muted, bool deafened) {
        announce(channelId, action, muted, deafened);
    };
    sounds_ = ref.read(soundServiceProvider);
    machine.onVoiceSound = [this](VoiceSound sound) { playGated(sound); };
    // Unmuting opens the microphone only outside push-to-talk, where the key alone opens it.
    machine.micMayOpen = [this] { return !pushToTalk(); };

    whisperApi_ = std::shared_ptr<WhisperApi>(ref.read(apiClientProvider)->whisper());
    voice_.whisper().fetchWhisperSession = [this](QString serverId, QString groupId, bool warm) {
        return whisperApi_->startWhisper(std::move(serverId), std::move(groupId), warm);
    };

    hotkeys_ = ref.read(hotkeyServiceProvider);
    // Replaces the handler set by the notifier's constructor; onState calls publish() so that the
    // notifier still receives each state.
    machine.onStateChange = [this](const VoiceChannelState& s) { onState(s); };

    // Changes made while not connected are not lost: onState applies the whole map on connecting.
    ref.listen(participantVolumeProvider, [this](const auto*, const QMap<QString, double>& volumes) {
        if (voice_.state().connected)
            applyVolumes(volumes);
    });
    ref.listen(voiceSettingsProvider, [this](const auto*, const VoiceSettings& next) {
        if (!voice_.state().connected)
            return;
        applySettingsNow(next, config());
        pushBindings();
    });
    ref.listen(activeVoiceChannelConfigProvider, [this](const auto*, const std::optional<ChannelVoiceConfig>& next) {
        if (voice_.state().connected && next)
            applySettingsNow(settings(), *next);
    });
    ref.listen(sharedChannelsProvider, [this](const auto*, const auto&) { checkChannelStillThere(); });

    levelSub_ = room.localAudioLevel().listen([this](double level) {
        if (voice_.state().connected && settings().inputMode == VoiceInputMode::voiceActivity)
            driver_.onLevel(level);
    });
    pushBindings();
    hotkeySub_ = hotkeys_->events().listen([this](const HotkeyEvent& e) { routeHotkey(e); });

    ref.listen(voiceGatewayClientProvider,
               [this](const auto*, const std::shared_ptr<CsGatewayClient>& next) { onClientReplaced(next); });
    // The listener above handles later replacements; the client that exists now is attached here.
    attach(ref.read(voiceGatewayClientProvider));
}

VoiceSessionWiring::~VoiceSessionWiring()
{
    // Tells a coroutine still waiting in onState that this object is gone, before it can resume
    // and use it.
    alive_.kill();
    hotkeys_->stop();
}

QString VoiceSessionWiring::channelGoneText()
{
    return tr("This voice channel no longer exists");
}

VoiceSettings VoiceSessionWiring::settings() const
{
    return ref_.read(voiceSettingsProvider);
}

ChannelVoiceConfig VoiceSessionWiring::config() const
{
    return ref_.read(activeVoiceChannelConfigProvider).value_or(ChannelVoiceConfig::defaults());
}

void VoiceSessionWiring::run(QCoro::Task<void> task, const char* what)
{
    runVoiceTask(std::move(task), what);
}

// ---- state ----

void VoiceSessionWiring::onState(const VoiceChannelState& s)
{
    // Published before anything else, because the helpers and listeners below read voice_.state()
    // and must see the new state. The active session follows, since config() looks up the channel
    // through it.
    voice_.publish(s);
    ref_.read(activeVoiceSessionProvider.notifier()).set(ActiveVoiceSession{s.channelId, s.serverId});
    // True for the one state that goes from not connected to connected; a later mute or roster
    // change while connected leaves it false.
    const bool connectedNow = s.connected && !lastConnected_;
    if (connectedNow) {
        connectedAtMs_ = clock_.nowMs();
        if (const auto endDmCall = ref_.read(endDmCallForServerVoiceProvider))
            endDmCall();
    }

    QSet<QString> ids;
    for (const VoiceParticipant& p : s.participants)
        ids.insert(p.userId());
    for (VoiceSound sound : detector_.onRoster(s.channelId, s.connected, ref_.read(currentUserIdProvider), ids))
        playGated(sound);

    if (connectedNow) {
        // The coroutine lambda captures nothing and takes its values as parameters: those are
        // copied into its frame, while captures would die with the temporary lambda at the end of
        // the statement.
        const AliveToken alive = alive_.token();
        // The room published the microphone muted; the settings decide whether it opens.
        [](VoiceSessionWiring* self, AliveToken alive, QCoro::Task<void> apply) -> QCoro::Task<void> {
            try {
                co_await std::move(apply);
            } catch (const std::exception& e) {
                qCWarning(lcVoiceSession) << "[voice] applying the voice settings failed:" << e.what();
                co_return;
            }
            // The token is tested first, as self may no longer exist after the wait. The user may
            // also have left meanwhile.
            if (!alive || !self->voice_.state().connected)
                co_return;
            // Worked out again instead of reusing the value from before the wait, because mute or
            // input mode may have changed since.
            const bool open = !self->voice_.state().selfMuted && !self->pushToTalk();
            self->run(self->voice_.room().setMicrophoneEnabled(open), "enable the microphone");
        }(this, alive, voice_.room().applyAudioSettings(settings(), config(), !s.selfMuted && !pushToTalk()));
        pushBindings();
        hotkeys_->start();
        applyVolumes(ref_.read(participantVolumeProvider));
    }
    if (!s.connected && lastConnected_) {
        driver_.reset();
        hotkeys_->stop();
    }
    // Muting or unmuting makes the driver's last decision obsolete, so it starts again from the
    // next level.
    if (s.connected && s.selfMuted != lastSelfMuted_ && settings().inputMode == VoiceInputMode::voiceActivity)
        driver_.reset();
    // Stored last, because the comparisons above need the previous state's values.
    lastConnected_ = s.connected;
    lastSelfMuted_ = s.selfMuted;
}

void VoiceSessionWiring::applySettingsNow(const VoiceSettings& settings, const ChannelVoiceConfig& config)
{
    // The microphone opens unless the user is muted or the given settings use push-to-talk. The
    // mode comes from the parameter, not from settings().
    const bool selfMuted = voice_.state().selfMuted;
    run(voice_.room().applyAudioSettings(settings, config, !selfMuted && settings.inputMode != VoiceInputMode::pushToTalk),
        "apply the voice settings");
    // The re-published microphone is open; the driver must decide again from the next level.
    if (settings.inputMode == VoiceInputMode::voiceActivity)
        driver_.reset();
}

void VoiceSessionWiring::applyVolumes(const QMap<QString, double>& volumes)
{
    for (auto it = volumes.cbegin(); it != volumes.cend(); ++it)
        run(voice_.room().setParticipantVolume(it.key(), it.value()), "set a participant volume");
}

void VoiceSessionWiring::pushBindings()
{
    const VoiceSettings s = settings();
    HotkeyBindings bindings{
        {HotkeyAction::pushToTalk, s.pttKey},
        {HotkeyAction::muteMic, s.muteMicKey},
        {HotkeyAction::muteHeadset, s.muteHeadsetKey},
    };
    const HotkeyAction whisper[] = {HotkeyAction::whisperPtt1, HotkeyAction::whisperPtt2, HotkeyAction::whisperPtt3,
                                    HotkeyAction::whisperPtt4, HotkeyAction::whisperPtt5};
    // Slots count from 1 and the array from 0, so slot 3 takes whisper[2]. The array must have at
    // least kWhisperSlots entries.
    for (int slot = 1; slot <= VoiceSettings::kWhisperSlots; ++slot)
        bindings.emplace_back(whisper[slot - 1], s.whisperPttKey(slot));
    hotkeys_->setBindings(bindings);
}

// A voice channel deleted while the user is in it: the session ends and says why.
void VoiceSessionWiring::checkChannelStillThere()
{
    const VoiceChannelState& s = voice_.state();
    if (!(s.connected || s.connecting) || !s.channelId || !s.serverId)
        return;
    const ChannelState& channels = ref_.read(sharedChannelsProvider);
    // A missing channel proves something only in a finished list of the session's own server. With
    // voice on server A and the list of server B loaded, the ids differ and the session stays.
    if (channels.isLoading || channels.loadedServerId() != s.serverId || channels.findChannel(*s.channelId))
        return;
    qCInfo(lcVoiceSession) << "[voice] the voice channel is gone; leaving";
    run(voice_.leave(channelGoneText()), "leave a deleted channel");
}

// ---- sounds ----

void VoiceSessionWiring::playGated(VoiceSound sound)
{
    const VoiceSettings s = settings();
    const bool joinLeave = sound == VoiceSound::join || sound == VoiceSound::leave;
    if (!(joinLeave ? s.joinLeaveSounds : s.selfActionSounds))
        return;
    // Before any connect there is nothing to wait for, so the full hold counts as elapsed. If 200
    // ms have passed since connecting, the sound waits for kSoundHoldMs minus 200. The sound
    // settings are checked when the sound is requested, not when the delay ends.
    const qint64 sinceConnect = connectedAtMs_ ? clock_.nowMs() - *connectedAtMs_ : kSoundHoldMs;
    if (sinceConnect < kSoundHoldMs) {
        clock_.singleShot(std::chrono::milliseconds(kSoundHoldMs - sinceConnect), this,
                          [this, sound] { run(sounds_->playVoiceSound(sound), "play a voice sound"); });
        return;
    }
    run(sounds_->playVoiceSound(sound), "play a voice sound");
}

// ---- hotkeys ----

void VoiceSessionWiring::routeHotkey(const HotkeyEvent& event)
{
    const bool ptt = pushToTalk();
    switch (event.action) {
    case HotkeyAction::pushToTalk:
        if (!ptt)
            return;
        // A press opens the microphone only when the user is not muted, but a release closes it
        // even then, so muting while the key is held cannot leave it open.
        if (event.pressed && !voice_.state().selfMuted)
            run(voice_.room().setMicrophoneEnabled(true), "push to talk");
        else if (!event.pressed)
            run(voice_.room().setMicrophoneEnabled(false), "push to talk");
        return;
    case HotkeyAction::muteMic:
        // Only the press toggles; acting on the release as well would undo it.
        if (event.pressed)
            run(voice_.toggleMute(), "toggle mute");
        return;
    case HotkeyAction::muteHeadset:
        if (event.pressed)
            run(voice_.toggleDeafen(), "toggle deafen");
        return;
    default:
        routeWhisperKey(event);
        return;
    }
}

// Slot k speaks to the k-th group of the voice server by position; any whisper key's release
// ends the whisper.
void VoiceSessionWiring::routeWhisperKey(const HotkeyEvent& event)
{
    const std::optional<QString> serverId = voice_.state().serverId;
    if (!serverId)
        return;
    // Handled before the slot lookup, so a whisper can end even if its group has been removed or
    // moved while the key was held.
    if (!event.pressed) {
        run(voice_.stopWhisperPtt(*serverId), "stop a whisper");
        return;
    }
    // Relies on the whisper actions having consecutive values: whisperPtt3 gives slot 3 and so
    // groups[2]. With only two groups that key does nothing, and the lower bound rejects actions
    // that come before whisperPtt1.
    const int slot = int(event.action) - int(HotkeyAction::whisperPtt1) + 1;
    const QList<WhisperGroup> groups = sortedByPosition(ref_.read(whisperGroupProvider(*serverId)));
    if (slot < 1 || slot > groups.size())
        return;
    run(voice_.startWhisperPtt(groups[slot - 1].groupId(), *serverId), "start a whisper");
}

// ---- gateway ----

void VoiceSessionWiring::announce(const QString& channelId, const QString& action, bool muted, bool deafened)
{
    // Without a client the announcement is dropped; attaching one later announces the join again
    // if the user is connected.
    if (const auto client = ref_.read(voiceGatewayClientProvider))
        client->sendVoiceState(channelId, action, muted, deafened);
}

void VoiceSessionWiring::attach(std::shared_ptr<CsGatewayClient> client)
{
    // Both subscriptions end before the client changes, so the old one can no longer deliver
    // rosters, moves or whispers.
    voiceStatesSub_.cancel();
    sessionEventsSub_.cancel();
    client_ = std::move(client);
    if (!client_)
        return;
    voiceStatesSub_ = client_->voiceStates().listen([this](const VoiceStateUpdateEvent& e) { onVoiceStateEvent(e); });
    // A new gateway session of the same client (after a lost connection) no longer has the user
    // in voice: the join is announced again.
    sessionEventsSub_ = client_->events().listen([this](const GatewayEvent& e) {
        if (std::holds_alternative<ReadyEvent>(e) || std::holds_alternative<ResumedEvent>(e))
            announceJoinAgain();
        else if (const auto* invite = std::get_if<WhisperInviteEvent>(&e))
            run(voice_.onWhisperInvite(*invite), "join a whisper");
        else if (const auto* end = std::get_if<WhisperEndEvent>(&e))
            voice_.onWhisperEnd(*end);
    });
}

void VoiceSessionWiring::onClientReplaced(std::shared_ptr<CsGatewayClient> client)
{
    // Attaching the same client again would announce the join a second time for no reason.
    if (client == client_)
        return;
    attach(std::move(client));
    if (!client_)
        return;
    const VoiceChannelState& s = voice_.state();
    // The new client has not been asked for this channel yet, so it is subscribed before the join
    // is announced.
    if (s.connected && s.channelId)
        client_->subscribe(*s.channelId, std::nullopt);
    announceJoinAgain();
}

void VoiceSessionWiring::announceJoinAgain()
{
    const VoiceChannelState& s = voice_.state();
    // Sends the current mute and deafen flags with the join, so the server does not fall back to
    // older ones. Nothing is sent while idle or still connecting.
    if (client_ && s.connected && s.channelId)
        client_->sendVoiceState(*s.channelId, QStringLiteral("join"), s.selfMuted, s.selfDeafened);
}

void VoiceSessionWiring::onVoiceStateEvent(const VoiceStateUpdateEvent& event)
{
    // A move event is not used as a roster, whoever it names. If it names this user during a
    // session, the target channel is joined on the same server.
    if (event.moveUser) {
        const std::optional<QString> me = ref_.read(currentUserIdProvider);
        const std::optional<QString> serverId = voice_.state().serverId;
        if (me && *event.moveUser == *me && serverId && !event.channelId.isEmpty())
            run(voice_.join(*serverId, event.channelId), "move to another channel");
        return;
    }
    // An unreadable roster is logged here, so the exception does not escape into the gateway's
    // event delivery.
    try {
        voice_.applyRoster(QJsonObject{{QStringLiteral("channel_id"), event.channelId},
                                       {QStringLiteral("participants"), event.participants}});
    } catch (const std::exception& e) {
        qCWarning(lcVoiceSession) << "[voice] a roster update could not be read:" << e.what();
    }
}

} // namespace ch
