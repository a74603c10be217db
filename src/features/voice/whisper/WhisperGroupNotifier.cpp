/*
 * Keeps one server's whisper groups in step with the API and the gateway. The list is loaded in a
 * microtask; after that, edits go to the API and the group it returns is put into the state,
 * except that a delete changes the state first. Member-leave events prune the members in between.
 * Changes that can affect open whisper rooms end in pokeWarmRooms(). Each request takes an alive
 * token before its await and checks it before touching the notifier again.
 */
#include "features/voice/whisper/WhisperGroupNotifier.h"

#include "core/api/Transport.h"
#include "core/api/real/RealApiClient.h"
#include "core/diagnostics/StackTrace.h"
#include "core/state/Microtask.h"
#include "core/websocket/GatewayProviders.h"
#include "features/voice/VoiceLog.h"
#include "features/voice/VoiceProviders.h"
#include "features/voice/VoiceTask.h"

#include <QCoreApplication>

#include <algorithm>

namespace ch {

namespace {

// "<operation> error: <error>\n<stack>"
void logFailure(const char* operation, std::exception_ptr error)
{
    qCWarning(lcVoiceSession).noquote() << QStringLiteral("WhisperGroupNotifier.%1 error: ").arg(QLatin1String(operation))
                                                   + describeException(error).text() + u'\n' + captureStackTrace();
}

// The server's own words for a refused create, when it gave any.
std::optional<QString> detailOf(const HttpResponse& response)
{
    if (!response.data.isObject())
        return std::nullopt;
    const QJsonValue detail = response.data.toObject().value(QLatin1String("detail"));
    // A detail that is a list, an object or only blanks counts as none, so the caller falls back
    // to its own text. The blanks are trimmed for the test only; the text itself is returned
    // unchanged.
    if (!detail.isString() || detail.toString().trimmed().isEmpty())
        return std::nullopt;
    return detail.toString();
}

} // namespace

QList<WhisperGroup> sortedByPosition(QList<WhisperGroup> groups)
{
    // The sort is stable, so groups with equal positions keep their order: A at 2, B at 1 and C at
    // 2 become B, A, C.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const WhisperGroup& a, const WhisperGroup& b) { return a.position() < b.position(); });
    return groups;
}

QString WhisperGroupNotifier::limitOrNameText()
{
    return QCoreApplication::translate(
        "WhisperGroupNotifier", "Could not create group. You may have reached the 10-group limit or the name is already taken.");
}

QString WhisperGroupNotifier::failedText()
{
    return QCoreApplication::translate("WhisperGroupNotifier", "Failed to create group. Please try again.");
}

WhisperGroupNotifier::WhisperGroupNotifier(Ref& ref, QString serverId)
    : Notifier(QList<WhisperGroup>{}), ref_(ref), serverId_(std::move(serverId))
{
    ref.listen(activeCsGatewayClientProvider,
               [this](const auto*, const std::shared_ptr<CsGatewayClient>& client) { follow(client); });
    // Picks up the client that is active already; the listener above handles later replacements.
    follow(ref.read(activeCsGatewayClientProvider));
    // Cancelling stops further events, and killing the token makes requests that are still waiting
    // return without using the notifier.
    QObject::connect(this, &NotifierBase::disposed, this, [this] {
        eventsSub_.cancel();
        alive_.kill();
    });
    scheduleMicrotask([this, alive = alive_.token()] {
        if (alive)
            runVoiceTask(loadGroups(), "load the whisper groups");
    });
}

void WhisperGroupNotifier::follow(const std::shared_ptr<CsGatewayClient>& client)
{
    // The old subscription goes first, also when the new client is null, so events of a replaced
    // client no longer reach the state.
    eventsSub_.cancel();
    if (client)
        eventsSub_ = client->events().listen([this](const GatewayEvent& e) { onEvent(e); });
}

void WhisperGroupNotifier::onEvent(const GatewayEvent& event)
{
    const auto* leave = std::get_if<MemberLeaveEvent>(&event);
    // leave is null for every other kind of event, so it is tested before its server is compared.
    // Someone leaving another server changes nothing here.
    if (!alive_.isAlive() || !leave || leave->serverId != serverId_)
        return;
    QList<WhisperGroup> next;
    for (const WhisperGroup& g : state()) {
        QList<WhisperGroupMemberRef> members = g.members();
        // The user is taken out of each group that lists them. A group that loses its last member
        // this way stays in the list, empty.
        members.removeIf([&](const WhisperGroupMemberRef& m) { return m->targetUserId() == leave->userId; });
        next.append(g.copyWith({.members = members}));
    }
    setState(next);
}

QCoro::Task<void> WhisperGroupNotifier::loadGroups()
{
    const AliveToken alive = alive_.token();
    // The coroutine owns the API object, which therefore lives until the awaited call has
    // finished.
    std::unique_ptr<WhisperApi> api = ref_.read(apiClientProvider)->whisper();
    try {
        const QString server = serverId_;
        QList<WhisperGroup> groups = co_await api->getWhisperGroups(server);
        // Everything after the await that uses the notifier needs this check first, as the
        // notifier may have been disposed meanwhile. The handler below does without it, because
        // logFailure() is a free function.
        if (!alive)
            co_return;
        setState(sortedByPosition(std::move(groups)));
    } catch (...) {
        logFailure("loadGroups", std::current_exception());
    }
}

// Gives the new group, or nothing when the notifier was disposed while waiting. A failed request
// throws WhisperCreateException with a text for the user.
QCoro::Task<std::optional<WhisperGroup>> WhisperGroupNotifier::createGroup(QString name, QString targetType,
                                                                           QStringList targetChannelIds)
{
    const AliveToken alive = alive_.token();
    std::unique_ptr<WhisperApi> api = ref_.read(apiClientProvider)->whisper();
    // The text is kept until after the alive check instead of being thrown from the handlers, so a
    // disposed notifier ends quietly even if the request failed.
    std::optional<QString> message;
    std::optional<WhisperGroup> created;
    try {
        const QString server = serverId_;
        created = co_await api->createWhisperGroup(server, name, targetType, targetChannelIds);
    } catch (const TransportFailure& failure) {
        // The server's own text wins for any status. Without one, 422 gives the text about the
        // limit or the name, and another status such as 500 gives the general one.
        if (failure.response && detailOf(*failure.response))
            message = *detailOf(*failure.response);
        else if (failure.status() == 422)
            message = limitOrNameText();
        else
            message = failedText();
    } catch (...) {
        logFailure("createGroup", std::current_exception());
        message = failedText();
    }
    if (!alive)
        co_return std::nullopt;
    if (message)
        throw WhisperCreateException(*message);
    QList<WhisperGroup> next = state();
    // created holds a group here, since each failure above sets a message and has thrown by now.
    // Appending before the stable sort places it behind existing groups with the same position.
    next.append(*created);
    setState(sortedByPosition(std::move(next)));
    pokeWarmRooms(std::nullopt);
    co_return created;
}

// Swaps in the server's version of a group under the same id. The group keeps its place in the
// list, with no new sort, and an unknown id leaves the state as it is and gives false.
bool WhisperGroupNotifier::replaceInPlace(const WhisperGroup& group)
{
    QList<WhisperGroup> next = state();
    for (WhisperGroup& g : next) {
        if (g.groupId() == group.groupId()) {
            g = group;
            setState(std::move(next));
            // Returning at once is required: next has been moved from, and the loop must not go on
            // over it.
            return true;
        }
    }
    return false;
}

QCoro::Task<bool> WhisperGroupNotifier::renameGroup(QString groupId, QString name)
{
    const AliveToken alive = alive_.token();
    std::unique_ptr<WhisperApi> api = ref_.read(apiClientProvider)->whisper();
    try {
        const QString server = serverId_;
        const WhisperGroup group = co_await api->renameWhisperGroup(server, groupId, name);
        if (!alive)
            co_return false;
        // The result is not used: the server accepted the name, so the caller gets true even if
        // the group has left the list meanwhile. Warm rooms are not told about a new name.
        replaceInPlace(group);
        co_return true;
    } catch (...) {
        logFailure("renameGroup", std::current_exception());
    }
    co_return false;
}

QCoro::Task<bool> WhisperGroupNotifier::replaceMembers(QString groupId, QStringList userIds)
{
    const AliveToken alive = alive_.token();
    std::unique_ptr<WhisperApi> api = ref_.read(apiClientProvider)->whisper();
    try {
        const QString server = serverId_;
        const WhisperGroup group = co_await api->replaceWhisperGroupMembers(server, groupId, userIds);
        if (!alive)
            co_return false;
        replaceInPlace(group);
        // Only this group's warm room is refreshed, and only after the server has accepted the new
        // members.
        pokeWarmRooms(groupId);
        co_return true;
    } catch (...) {
        logFailure("replaceMembers", std::current_exception());
    }
    co_return false;
}

// Works like replaceMembers(), with the group's target channels in place of its members. False
// means a failed request or a notifier disposed while waiting.
QCoro::Task<bool> WhisperGroupNotifier::replaceChannels(QString groupId, QStringList channelIds)
{
    const AliveToken alive = alive_.token();
    std::unique_ptr<WhisperApi> api = ref_.read(apiClientProvider)->whisper();
    try {
        const QString server = serverId_;
        const WhisperGroup group = co_await api->replaceWhisperGroupChannels(server, groupId, channelIds);
        if (!alive)
            co_return false;
        replaceInPlace(group);
        pokeWarmRooms(groupId);
        co_return true;
    } catch (...) {
        logFailure("replaceChannels", std::current_exception());
    }
    co_return false;
}

// Removes the group from the state before asking the server, so listeners see it disappear at
// once; a failed request puts the former list back.
QCoro::Task<bool> WhisperGroupNotifier::deleteGroup(QString groupId)
{
    const AliveToken alive = alive_.token();
    // Taken before the removal, as it is what a failure restores.
    const QList<WhisperGroup> before = state();
    QList<WhisperGroup> next = before;
    next.removeIf([&](const WhisperGroup& g) { return g.groupId() == groupId; });
    setState(std::move(next));
    std::unique_ptr<WhisperApi> api = ref_.read(apiClientProvider)->whisper();
    bool failed = false;
    try {
        const QString server = serverId_;
        co_await api->deleteWhisperGroup(server, groupId);
    } catch (...) {
        logFailure("deleteGroup", std::current_exception());
        failed = true;
    }
    // Checked for both outcomes, because restoring the list and poking the rooms both use the
    // notifier. A disposed notifier gives false even if the server deleted the group.
    if (!alive)
        co_return false;
    if (failed) {
        setState(before);
        co_return false;
    }
    pokeWarmRooms(std::nullopt);
    co_return true;
}

// With an id it refreshes that group's warm room, as after new members or channels. Without one it
// asks for a sync of the warm rooms, as after a group was created or deleted. The work is handed
// to runVoiceTask(), so callers give their own result without awaiting it.
void WhisperGroupNotifier::pokeWarmRooms(const std::optional<QString>& groupId)
{
    VoiceNotifier& voice = ref_.read(voiceNotifierProvider.notifier());
    if (groupId)
        runVoiceTask(voice.refreshWarmWhisper(*groupId, serverId_), "refresh a warm whisper room");
    else
        runVoiceTask(voice.requestWarmWhisperSync(), "sync the warm whisper rooms");
}

namespace detail {
std::unique_ptr<WhisperGroupNotifier> buildWhisperGroupNotifier(Ref& ref, const QString& serverId)
{
    return std::make_unique<WhisperGroupNotifier>(ref, serverId);
}
} // namespace detail

} // namespace ch
