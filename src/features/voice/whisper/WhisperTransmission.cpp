/*
 * Runs whispers in both directions beside the normal voice room. For sending, a key press opens
 * the microphone in a group's room that is already joined (warm), or else fetches a session and
 * joins first (cold); the release mutes it and keeps the room for the next press. For receiving,
 * an invite joins a room of its own, and the owner's audio there decides when the state machine
 * shows the whisper. Keys, invites and lost connections can arrive during a wait, so the
 * coroutines check the state again when they resume.
 */
#include "features/voice/whisper/WhisperTransmission.h"

#include "features/voice/VoiceLog.h"

namespace ch {

namespace {

// Both pointers are taken by value, so the coroutine frame keeps room and engine alive until the
// leaving is done, even if the WhisperTransmission is gone by then.
QCoro::Task<void> disconnectQuietly(std::shared_ptr<media::MediaEngine> engine, std::shared_ptr<WhisperRoom> room)
{
    try {
        co_await room->disconnect();
    } catch (const std::exception& e) {
        qCDebug(lcVoiceSession) << "[voice] leaving a whisper room failed:" << e.what();
    }
    room.reset(); // before the engine it was made from
    engine.reset();
}

// No more signals from a room being left.
void silence(WhisperRoom& room)
{
    QObject::disconnect(&room, nullptr, nullptr, nullptr);
    // Cuts what the client sends to the room object: the link that raises lost, and the handlers
    // for the owner's audio, which use the room as their context. Otherwise a room being left
    // could still show or hide a whisper.
    QObject::disconnect(&room.client(), nullptr, &room, nullptr);
}

} // namespace

WhisperTransmission::WhisperTransmission(std::shared_ptr<media::MediaEngine> engine, VoiceStateMachine& machine,
                                         LiveKitVoiceRoom& voiceRoom, Clock& clock, QObject* parent)
    : QObject(parent), engine_(std::move(engine)), machine_(machine), voiceRoom_(voiceRoom), clock_(clock)
{
}

WhisperTransmission::~WhisperTransmission()
{
    dispose();
}

WhisperRoom* WhisperTransmission::warmRoom(const QString& groupId) const
{
    const auto it = warmRooms_.constFind(groupId);
    return it == warmRooms_.cend() ? nullptr : it->room.get();
}

std::shared_ptr<WhisperRoom> WhisperTransmission::newRoom(WhisperRoom::Kind kind)
{
    return std::make_shared<WhisperRoom>(*engine_, kind);
}

// Accepts null, as endReceiverSession passes on whatever the map held. The leaving is started but
// not waited for, so plain functions such as dispose can call this.
void WhisperTransmission::release(std::shared_ptr<WhisperRoom> room)
{
    if (!room)
        return;
    silence(*room);
    std::shared_ptr<media::MediaEngine> engine = engine_;
    disconnectQuietly(std::move(engine), std::move(room));
}

void WhisperTransmission::sound(VoiceSound s)
{
    if (machine_.onVoiceSound)
        machine_.onVoiceSound(s);
}

// The voice microphone as it was before the press; in push-to-talk mode it stays closed, since
// only the push-to-talk key opens it.
QCoro::Task<void> WhisperTransmission::restoreVoiceMic(bool wasMuted)
{
    // An unset micMayOpen counts as permission. With wasMuted true the microphone is switched off
    // whatever the mode.
    const bool mayOpen = !machine_.micMayOpen || machine_.micMayOpen();
    co_await voiceRoom_.setMicrophoneEnabled(!wasMuted && mayOpen);
}

// ---- sending ----

QCoro::Task<void> WhisperTransmission::startWhisperPtt(QString groupId, QString serverId)
{
    // One whisper at a time: a second key while one is held is ignored.
    if (disposed_ || pttHeld_)
        co_return;
    pttHeld_ = true;
    // Each press has its own number. If press 1 is let go and press 2 made during a wait, pttHeld_
    // is true again, and only the number tells press 1 that it is over.
    const quint64 press = ++press_;
    if (warmRooms_.contains(groupId))
        co_await warmPath(std::move(groupId), press);
    else
        co_await coldPath(std::move(groupId), std::move(serverId), press);
}

QCoro::Task<void> WhisperTransmission::warmPath(QString groupId, quint64 press)
{
    const AliveToken alive = alive_.token();
    // A copy, so that the room stays alive through the waits even when a loss or a refresh takes
    // it out of the map.
    const Warm warm = warmRooms_.value(groupId);
    const bool wasMuted = machine_.state().selfMuted;
    std::exception_ptr failure;
    try {
        co_await voiceRoom_.setMicrophoneEnabled(false);
        co_await warm.room->setMicrophone(true);
    } catch (...) {
        // Kept for later because co_await is not allowed inside a catch block, and putting the
        // microphones back needs it.
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    if (!failure && held(press)) {
        begin(groupId, warm.session, wasMuted);
        co_return;
    }
    if (failure)
        qCWarning(lcVoiceSession) << "[voice] the warm whisper could not start";
    try {
        co_await warm.room->setMicrophone(false);
        if (alive && !pttHeld_)
            co_await restoreVoiceMic(wasMuted);
    } catch (const std::exception& e) {
        qCWarning(lcVoiceSession) << "[voice] restoring the microphone after a whisper failed:" << e.what();
    }
}

QCoro::Task<void> WhisperTransmission::coldPath(QString groupId, QString serverId, quint64 press)
{
    if (!fetchWhisperSession)
        co_return;
    const AliveToken alive = alive_.token();
    const bool wasMuted = machine_.state().selfMuted;
    // QCoro tasks start at once, so the voice microphone closes while the session is being
    // fetched, which shortens the wait after the key press.
    QCoro::Task<void> micOff = voiceRoom_.setMicrophoneEnabled(false);
    bool micOffAwaited = false;
    std::exception_ptr failure;
    try {
        const QString server = serverId;
        const QString group = groupId;
        const WhisperSessionState session = co_await fetchWhisperSession(server, group, false);
        // Set before the wait: should micOff itself throw, the code after the catch must not wait
        // for it again.
        micOffAwaited = true;
        co_await micOff;
        if (!alive)
            co_return;
        std::shared_ptr<WhisperRoom> room = newRoom(WhisperRoom::Kind::sending);
        co_await room->connect(session.url(), session.token());
        if (!alive) {
            release(room);
            co_return;
        }
        // Kept even if the key is already up, so the next press for this group takes warmPath.
        keepWarm(groupId, room, session);
        if (held(press)) {
            co_await room->setMicrophone(true);
            if (!alive)
                co_return;
        }
        if (held(press)) {
            begin(groupId, session, wasMuted);
            co_return;
        }
        // Released while the session was being set up: nothing was sent; the room stays warm.
        co_await room->setMicrophone(false);
        if (alive && !pttHeld_)
            co_await restoreVoiceMic(wasMuted);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        qCWarning(lcVoiceSession) << "[voice] whisper session failed:" << e.what();
    } catch (...) {
    }
    // The fetch failed while micOff may still be running. It has to end before the microphone is
    // restored, or a late switch-off could undo the restoring.
    if (!micOffAwaited) {
        try {
            co_await micOff;
        } catch (...) {
        }
    }
    if (alive && !pttHeld_) {
        try {
            co_await restoreVoiceMic(wasMuted);
        } catch (...) {
        }
    } else if (alive && held(press)) {
        // The key is still down but nothing can be sent: the voice microphone comes back at once.
        try {
            co_await restoreVoiceMic(wasMuted);
        } catch (...) {
        }
    }
}

void WhisperTransmission::begin(const QString& groupId, const WhisperSessionState& session, bool wasMuted)
{
    mutedBeforeWhisper_ = wasMuted;
    transmittingGroupId_ = groupId;
    machine_.beginWhisper(session);
    sound(VoiceSound::whisperStart);
    emit transmittingChanged();
}

void WhisperTransmission::keepWarm(const QString& groupId, std::shared_ptr<WhisperRoom> room, const WhisperSessionState& session)
{
    if (auto previous = warmRooms_.take(groupId); previous.room && previous.room != room)
        release(previous.room);
    warmRooms_.insert(groupId, Warm{room, session});
    WhisperRoom* raw = room.get();
    // The raw pointer serves only for comparing; a shared_ptr held in the room's own connection
    // would keep the room alive. The comparison makes a late loss of an old room leave its
    // successor in the map.
    QObject::connect(raw, &WhisperRoom::lost, this, [this, groupId, raw] {
        const auto it = warmRooms_.constFind(groupId);
        if (it != warmRooms_.cend() && it->room.get() == raw)
            warmRooms_.remove(groupId);
    });
}

QCoro::Task<void> WhisperTransmission::stopWhisperPtt(QString serverId)
{
    Q_UNUSED(serverId);
    const AliveToken alive = alive_.token();
    // Seen by a warmPath or coldPath still under way, which then does not begin. If no whisper is
    // active yet, the block below is skipped and the microphones are left to that path.
    pttHeld_ = false;
    if (machine_.state().whisperActive) {
        const std::optional<QString> group = std::exchange(transmittingGroupId_, std::nullopt);
        const bool wasMuted = mutedBeforeWhisper_;
        // The state first, so that a press during the awaits below reads the restored mute.
        machine_.endWhisper(wasMuted);
        sound(VoiceSound::whisperEnd);
        emit transmittingChanged();
        std::shared_ptr<WhisperRoom> room = group ? warmRooms_.value(*group).room : nullptr;
        try {
            // Whisper off before voice on, the reverse of the start. A new press during this wait
            // keeps the voice microphone closed.
            if (room)
                co_await room->setMicrophone(false);
            if (alive && !pttHeld_)
                co_await restoreVoiceMic(wasMuted);
        } catch (const std::exception& e) {
            qCWarning(lcVoiceSession) << "[voice] ending a whisper failed:" << e.what();
        }
        if (!alive)
            co_return;
    }
    // Holds the rebuilds put off while the whisper ran. The member is emptied before the loop,
    // since refreshWarmWhisper may insert into it again if a new whisper has begun.
    const QSet<QString> pending = std::exchange(pendingRefresh_, {});
    for (const QString& group : pending)
        [](QCoro::Task<void> t) -> QCoro::Task<void> {
            try {
                co_await std::move(t);
            } catch (...) {
            }
        }(refreshWarmWhisper(group, serverId));
}

// Leaves the room and warms a new one with a fresh session. A group without a warm room needs
// nothing, as its next use fetches a session anyway. During a whisper a rebuild would cut the
// sender off, so it is put off until the release.
QCoro::Task<void> WhisperTransmission::refreshWarmWhisper(QString groupId, QString serverId)
{
    if (!warmRooms_.contains(groupId))
        co_return;
    if (transmittingGroupId_ || machine_.state().whisperActive) {
        pendingRefresh_.insert(groupId);
        co_return;
    }
    const AliveToken alive = alive_.token();
    // Out of the map before the wait, so that a press meanwhile takes coldPath rather than a room
    // being left, and ensureWarmWhisper does not take the group for warm.
    std::shared_ptr<WhisperRoom> room = warmRooms_.take(groupId).room;
    silence(*room);
    try {
        co_await room->disconnect();
    } catch (const std::exception& e) {
        qCDebug(lcVoiceSession) << "[voice] leaving a warm whisper room failed:" << e.what();
    }
    if (!alive)
        co_return;
    co_await ensureWarmWhisper(std::move(groupId), std::move(serverId));
}

QCoro::Task<void> WhisperTransmission::ensureWarmWhisper(QString groupId, QString serverId)
{
    if (disposed_ || !connected() || warmRooms_.contains(groupId) || warming_.contains(groupId) || !fetchWhisperSession)
        co_return;
    const AliveToken alive = alive_.token();
    // Keeps a second call for the same group from fetching and joining in parallel, as a room
    // enters warmRooms_ only once it is connected.
    warming_.insert(groupId);
    try {
        const QString server = serverId;
        const QString group = groupId;
        const WhisperSessionState session = co_await fetchWhisperSession(server, group, true);
        if (alive) {
            std::shared_ptr<WhisperRoom> room = newRoom(WhisperRoom::Kind::sending);
            co_await room->connect(session.url(), session.token());
            // coldPath may have stored a room for this group meanwhile; that one may be in use, so
            // the room just made gives way.
            if (alive && connected() && !warmRooms_.contains(groupId))
                keepWarm(groupId, room, session);
            else
                release(room);
        }
    } catch (const std::exception& e) {
        qCDebug(lcVoiceSession) << "[voice] warming a whisper room failed:" << e.what();
    } catch (...) {
    }
    if (alive)
        warming_.remove(groupId);
}

// ---- receiving ----

QCoro::Task<void> WhisperTransmission::onWhisperInvite(WhisperInviteEvent event)
{
    if (disposed_ || !connected())
        co_return;
    const AliveToken alive = alive_.token();
    const QString sessionId = event.sessionId;
    if (std::shared_ptr<WhisperRoom> old = receiverRooms_.take(sessionId)) {
        silence(*old);
        try {
            co_await old->disconnect();
        } catch (...) {
        }
        if (!alive)
            co_return;
    }
    std::shared_ptr<WhisperRoom> room = newRoom(WhisperRoom::Kind::receiving);
    try {
        co_await room->connect(event.url, event.token);
    } catch (const std::exception& e) {
        qCDebug(lcVoiceSession) << "[voice] joining a whisper failed:" << e.what();
        co_return;
    }
    // Voice was left (or another invite of this session came) meanwhile: this room is not needed.
    if (!alive || !connected() || receiverRooms_.contains(sessionId)) {
        if (alive)
            release(room);
        co_return;
    }
    receiverRooms_.insert(sessionId, room);
    invites_.insert(sessionId, Invite{event.channelName, event.ownerId, event.ownerName});

    const QString owner = event.ownerId;
    media::MediaRoomClient* client = &room->client();
    const auto ownerAudio = [owner](const media::ParticipantPtr& p, const media::PublicationPtr& pub) {
        return p && p->identity() == owner && pub && pub->kind() == media::TrackKind::Audio;
    };
    // A sending room publishes its microphone muted, so a whisper normally starts with this
    // signal; trackPublished covers an owner who publishes unmuted.
    QObject::connect(client, &media::MediaRoomClient::trackUnmuted, room.get(),
                     [this, sessionId, ownerAudio](const media::ParticipantPtr& p, const media::PublicationPtr& pub) {
                         if (ownerAudio(p, pub))
                             show(sessionId);
                     });
    QObject::connect(client, &media::MediaRoomClient::trackPublished, room.get(),
                     [this, sessionId, ownerAudio](const media::ParticipantPtr& p, const media::PublicationPtr& pub) {
                         if (ownerAudio(p, pub) && !pub->isMuted())
                             show(sessionId);
                     });
    QObject::connect(client, &media::MediaRoomClient::trackMuted, room.get(),
                     [this, sessionId, ownerAudio](const media::ParticipantPtr& p, const media::PublicationPtr& pub) {
                         if (ownerAudio(p, pub))
                             hide(sessionId);
                     });
    QObject::connect(client, &media::MediaRoomClient::participantDisconnected, room.get(),
                     [this, sessionId, owner](const media::ParticipantPtr& p) {
                         if (p && p->identity() == owner)
                             endReceiverSession(sessionId);
                     });
    // A lost room plays nothing more.
    QObject::connect(room.get(), &WhisperRoom::lost, this, [this, sessionId] { endReceiverSession(sessionId); });

    // A warm invite waits for the sender's microphone; a sender already speaking counts.
    if (!event.warm || room->hasLiveAudio(owner))
        show(sessionId);
}

void WhisperTransmission::show(const QString& sessionId)
{
    const auto it = invites_.constFind(sessionId);
    if (it == invites_.cend())
        return;
    shownSessionId_ = sessionId;
    machine_.applyWhisperInvite(it->channelName, it->ownerId, it->ownerName);
    armFallback(sessionId);
}

void WhisperTransmission::armFallback(const QString& sessionId)
{
    if (fallback_) {
        fallback_->stop();
        fallback_->deleteLater();
    }
    // Covers a mute signal that never came: when the time is up, an owner with live audio gets
    // another round, otherwise the display is taken down. An invite that is not warm is shown at
    // once and ends the same way if no audio follows.
    fallback_ = clock_.singleShot(kShowFallback, this, [this, sessionId] {
        if (shownSessionId_ != sessionId)
            return;
        const auto invite = invites_.constFind(sessionId);
        const std::shared_ptr<WhisperRoom> room = receiverRooms_.value(sessionId);
        if (invite != invites_.cend() && room && room->hasLiveAudio(invite->ownerId))
            armFallback(sessionId);
        else
            hide(sessionId);
    });
}

// Ignored when another session is on display: if A is shown and then B, a late mute of A leaves B
// standing.
void WhisperTransmission::hide(const QString& sessionId)
{
    if (shownSessionId_ && *shownSessionId_ != sessionId)
        return;
    shownSessionId_.reset();
    if (fallback_) {
        fallback_->stop();
        fallback_->deleteLater();
    }
    if (machine_.state().incomingWhisperFrom)
        machine_.clearIncomingWhisper();
}

// Reached when the owner leaves, the room is lost or voice ends. The display is left alone if it
// belongs to another session.
void WhisperTransmission::endReceiverSession(const QString& sessionId)
{
    release(receiverRooms_.take(sessionId));
    invites_.remove(sessionId);
    hide(sessionId);
}

// ---- lifetime ----

void WhisperTransmission::onVoiceState(const VoiceChannelState& state)
{
    const bool wasConnected = std::exchange(lastConnected_, state.connected);
    if (state.connected || !wasConnected || disposed_)
        return;
    // Out of voice: the whisper ends and no whisper room stays open (a warm room keeps capturing).
    // After the current state change has been delivered.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Voice may have been joined again before this queued call runs; the rooms then stay.
            if (machine_.state().connected)
                return;
            if (machine_.state().whisperActive || transmittingGroupId_) {
                transmittingGroupId_.reset();
                machine_.endWhisper(mutedBeforeWhisper_);
                emit transmittingChanged();
            }
            leaveAll();
        },
        Qt::QueuedConnection);
}

void WhisperTransmission::leaveAll()
{
    for (auto& warm : warmRooms_)
        release(warm.room);
    warmRooms_.clear();
    pendingRefresh_.clear();
    // A copy of the keys, because endReceiverSession removes entries from the map while the loop
    // runs.
    const QStringList sessions = receiverRooms_.keys();
    for (const QString& session : sessions)
        endReceiverSession(session);
    invites_.clear();
}

void WhisperTransmission::dispose()
{
    if (disposed_)
        return;
    disposed_ = true;
    alive_.kill();
    if (fallback_)
        fallback_->stop();
    for (auto& warm : warmRooms_)
        release(warm.room);
    warmRooms_.clear();
    // Released directly, not through endReceiverSession, whose hide would call into machine_
    // during teardown.
    for (auto& room : receiverRooms_)
        release(room);
    receiverRooms_.clear();
    invites_.clear();
}

} // namespace ch
