/*
 * Takes each event from the app event bus through handle(), which treats call dismissals and
 * incoming calls apart and sends the rest to present(). There the filter, the title, body and
 * payload helpers and the foreground state decide what the user sees and hears. The payload string
 * links the two halves of the service: payloadFor() writes it, and routePayload() reads it back
 * when a notification or snack bar is tapped. Work that runs later checks an alive token before it
 * uses the service again.
 */
#include "core/notifications/NotificationService.h"

#include "core/api/real/RealApiClient.h"
#include "core/diagnostics/GuardedTask.h"
#include "core/locale/LocaleNotifier.h"
#include "core/locale/Texts.h"
#include "core/notifications/AppEventBus.h"
#include "core/notifications/MutePreferences.h"
#include "core/notifications/NotificationHooks.h"
#include "core/notifications/NotificationSettingsNotifier.h"
#include "core/notifications/NotificationsLog.h"
#include "core/notifications/PlatformNotifier.h"
#include "core/notifications/SoundService.h"
#include "core/router/RouterProvider.h"
#include "core/router/Routes.h"
#include "core/services/AppLifecycle.h"
#include "core/state/Clock.h"
#include "core/state/Microtask.h"
#include "core/ui/ViewRoutines.h"
#include "core/utils/Overloaded.h"

#include <QCoreApplication>

namespace ch {
namespace {

// Measured in code points, not in the UTF-16 units that QString::size() counts.
constexpr qsizetype kBodyLength = 80;

// The lookup happens at run time, so callers wrap their literals in QT_TRANSLATE_NOOP to have them
// extracted. The context named there must be the same as the one here, or the translation is not
// found.
QString text(const char* source)
{
    return QCoreApplication::translate("NotificationService", source);
}

bool isMinimal(const NotificationSettings& settings)
{
    return settings.notificationContent() == NotificationContent::minimal;
}

// Decides by kind whether an event may be presented at all. Kinds without a lambda of their own
// are refused, so a new event type stays silent until it is added here. Incoming calls do not pass
// through here; handleIncomingCall() makes its own checks.
bool passesFilter(const AppNotificationEvent& event, const NotificationSettings& settings, const MutePreferences& mutes)
{
    return std::visit(
        Overloaded{
            [&](const FriendRequestNotification&) { return settings.categoryFriends(); },
            [&](const FriendAcceptedNotification&) { return settings.categoryFriends(); },
            [&](const MentionNotification& e) { return settings.categoryMentions() && !mutes.isChannelMuted(e.channelId); },
            [&](const NewMessageNotification& e) {
                // A server-channel message arrives only when neither its channel nor its server
                // is muted (the channel notifier asks); no category switch covers it.
                return (!e.isDm || settings.categoryDms()) && !mutes.isChannelMuted(e.channelId);
            },
            [&](const CallStartedNotification& e) { return settings.categoryDms() && !mutes.isChannelMuted(e.channelId); },
            [](const auto&) { return false; },
        },
        event);
}

// In minimal mode the titles of calls, mentions and messages give way to a general word, because
// they can name a person or channel. The same happens to mentions and messages that carry no
// title, while an untitled call reads "Call started".
QString titleFor(const AppNotificationEvent& event, bool minimal)
{
    return std::visit(
        Overloaded{
            [](const FriendAcceptedNotification&) { return text(QT_TRANSLATE_NOOP("NotificationService", "Friend Request Accepted")); },
            [](const FriendRequestNotification&) { return text(QT_TRANSLATE_NOOP("NotificationService", "Friend Request")); },
            [&](const CallStartedNotification& e) {
                if (minimal)
                    return text(QT_TRANSLATE_NOOP("NotificationService", "Call"));
                return e.title.value_or(text(QT_TRANSLATE_NOOP("NotificationService", "Call started")));
            },
            [&](const MentionNotification& e) {
                return minimal || !e.title ? text(QT_TRANSLATE_NOOP("NotificationService", "Mention")) : *e.title;
            },
            [&](const NewMessageNotification& e) {
                return minimal || !e.title ? text(QT_TRANSLATE_NOOP("NotificationService", "Message")) : *e.title;
            },
            [](const auto&) { return QString(); },
        },
        event);
}

// An empty body is a valid result: in the foreground present() then shows the title alone, without
// a colon.
QString bodyFor(const AppNotificationEvent& event, bool minimal)
{
    return std::visit(
        Overloaded{
            [](const FriendAcceptedNotification& e) {
                return text(QT_TRANSLATE_NOOP("NotificationService", "%1 accepted your friend request")).arg(e.displayName);
            },
            [](const FriendRequestNotification& e) {
                return text(QT_TRANSLATE_NOOP("NotificationService", "%1 sent you a friend request")).arg(e.displayName);
            },
            [&](const CallStartedNotification&) {
                return minimal ? QString() : text(QT_TRANSLATE_NOOP("NotificationService", "Tap to join"));
            },
            [&](const MentionNotification& e) { return minimal ? QString() : NotificationService::shortenedBody(e.body); },
            [&](const NewMessageNotification& e) { return minimal ? QString() : NotificationService::shortenedBody(e.body); },
            [](const auto&) { return QString(); },
        },
        event);
}

// Builds what routePayload() takes apart, so the prefixes must match in both places. A direct
// message in channel 42 gives "dm:42", a server message there "ch:42".
std::optional<QString> payloadFor(const AppNotificationEvent& event)
{
    return std::visit(Overloaded{
                          [](const FriendAcceptedNotification&) -> std::optional<QString> { return QStringLiteral("friends"); },
                          [](const FriendRequestNotification&) -> std::optional<QString> { return QStringLiteral("friends"); },
                          [](const CallStartedNotification& e) -> std::optional<QString> { return QStringLiteral("call:") + e.channelId; },
                          [](const NewMessageNotification& e) -> std::optional<QString> {
                              return (e.isDm ? QStringLiteral("dm:") : QStringLiteral("ch:")) + e.channelId;
                          },
                          [](const MentionNotification& e) -> std::optional<QString> { return QStringLiteral("ch:") + e.channelId; },
                          [](const auto&) -> std::optional<QString> { return std::nullopt; },
                      },
                      event);
}

// Declines the call on the global service; every failure is ignored.
QCoro::Task<void> declineQuietly(std::shared_ptr<ApiClient> api, QString dmChannelId)
{
    // The caller does not await this task, so no one would be there to handle an exception.
    try {
        co_await api->declineCall(dmChannelId);
    } catch (...) {
    }
}

// The channel a message or mention is about; none for the other kinds.
std::optional<QString> viewedChannelOf(const AppNotificationEvent& event)
{
    if (const auto* message = std::get_if<NewMessageNotification>(&event))
        return message->channelId;
    if (const auto* mention = std::get_if<MentionNotification>(&event))
        return mention->channelId;
    return std::nullopt;
}

} // namespace

NotificationService::NotificationService(Ref& ref) : m_ref(ref)
{
    m_subscription = AppEventBus::instance().stream().listen([this](const AppNotificationEvent& event) { handle(event); });
    // The handler is not removed in dispose(), so it can be called late; it tests the token before
    // it touches the service.
    setNotificationTapHandler([this, alive = ref.aliveToken()](const QString& payload) {
        if (alive)
            routePayload(payload);
    });
    // The desktop has no launch payload and asks for no permission; both are kept for platforms
    // that have them.
    startGuarded([this]() -> QCoro::Task<void> {
        const AliveToken alive = m_ref.aliveToken();
        const std::optional<QString> payload = co_await notificationLaunchPayload();
        if (payload && alive)
            routePayload(*payload);
        co_await requestNotificationPermission();
    });
}

NotificationService::~NotificationService() = default;

void NotificationService::dispose()
{
    m_subscription.cancel();
}

QString NotificationService::shortenedBody(const QString& body)
{
    // Counted in characters (code points), so that a pair of UTF-16 halves is never split.
    if (body.size() <= kBodyLength)
        return body;
    // Only texts of more than 80 UTF-16 units get here. A surrogate pair advances the end by two
    // units but counts as one character, and an unpaired half counts as one. For 90 emoji of two
    // units each the loop stops at unit 160, after 80 characters.
    qsizetype end = 0;
    for (qsizetype characters = 0; end < body.size() && characters < kBodyLength; ++characters)
        end += body.at(end).isHighSurrogate() && end + 1 < body.size() && body.at(end + 1).isLowSurrogate() ? 2 : 1;
    // The text was long in units only: 50 such emoji take 100 units but are 50 characters, so they
    // are returned whole.
    if (end >= body.size())
        return body;
    return body.left(end) + QStringLiteral("…");
}

bool NotificationService::isForeground()
{
    // Only the active state counts as foreground. A window that is visible but has lost the focus
    // is inactive, and its events become system notifications.
    return m_ref.read(appLifecycleProvider)->state() == Qt::ApplicationActive;
}

void NotificationService::handle(const AppNotificationEvent& event)
{
    qCDebug(lcNotifications).noquote() << QStringLiteral("[NotificationService] event: ") + notificationEventName(event);
    // Dismissals skip the settings and mute lists, so a call notification already shown is removed
    // even if the user has since muted the channel.
    if (const auto* dismiss = std::get_if<CallDismissNotification>(&event)) {
        m_ref.read(platformNotifierProvider)->cancelCall(dismiss->dmChannelId);
        return;
    }
    if (const auto* incoming = std::get_if<IncomingCallNotification>(&event)) {
        handleIncomingCall(*incoming);
        return;
    }
    if (const auto* mention = std::get_if<MentionNotification>(&event)) {
        const qint64 now = Clock::instance().nowMs();
        // Mentions too old to be paired are dropped whenever a new one arrives, which keeps the
        // list short.
        m_mentioned.removeIf([&](const Mentioned& m) { return now - m.atMs > mentionPairingMs; });
        m_mentioned.append({mention->channelId, mention->body, now});
    } else if (const auto* message = std::get_if<NewMessageNotification>(&event); message && !message->isDm) {
        // The mentions inbox may hear the same message a moment later (both follow the same
        // gateway event): the message waits one step, and a mention of it stands for it.
        if (takeMention(*message))
            return;
        // The event is captured by value, since the reference is valid only during this call. The
        // second takeMention() finds a mention that arrived after the message; the first one finds
        // a mention that came before it.
        scheduleMicrotask([this, alive = m_ref.aliveToken(), event] {
            if (alive && !takeMention(std::get<NewMessageNotification>(event)))
                present(event);
        });
        return;
    }
    // Reached by mentions, direct messages, friend events and started calls, which are shown
    // without delay.
    present(event);
}

bool NotificationService::takeMention(const NewMessageNotification& message)
{
    const qint64 now = Clock::instance().nowMs();
    // Pairing goes by channel, text and age. A mention recorded at 5000 ms matches the same text
    // in its channel at 5900 ms, but not at 6100 ms, which is over the limit of 1000 ms.
    const auto it = std::find_if(m_mentioned.begin(), m_mentioned.end(), [&](const Mentioned& m) {
        return m.channelId == message.channelId && m.body == message.body && now - m.atMs <= mentionPairingMs;
    });
    if (it == m_mentioned.end())
        return false;
    // Used up by one message, so a second message with the same text notifies in its own right.
    m_mentioned.erase(it);
    return true;
}

void NotificationService::present(const AppNotificationEvent& event)
{
    const NotificationSettings settings = m_ref.read(notificationSettingsProvider);
    if (!passesFilter(event, settings, m_ref.read(mutePreferencesProvider)))
        return;
    const bool minimal = isMinimal(settings);
    const QString title = titleFor(event, minimal);
    const QString body = bodyFor(event, minimal);
    const std::optional<QString> payload = payloadFor(event);
    // In the background the system notification is shown whatever conversation is open; the
    // on-screen check applies only in the foreground.
    if (!isForeground()) {
        m_ref.read(platformNotifierProvider)
            ->show({title, body, payload, currentMessageChannelId(settings.channelVersion())});
    } else {
        const std::optional<QString> channel = viewedChannelOf(event);
        const NotificationHooks& hooks = m_ref.read(notificationHooksProvider);
        // The test for a channel comes first, because two empty optionals compare equal: without
        // it, a friend request would count as being viewed while no conversation is open. An empty
        // hook must not be called, so it is tested as well.
        const bool viewing = channel && hooks.onScreenChannelId && hooks.onScreenChannelId() == channel;
        if (!viewing) {
            SnackBarOptions options;
            if (payload) {
                // The snack bar can outlast the service, so the tap carries its own token and a
                // copy of the payload. It leads to the same place as a tap on the system
                // notification.
                const AliveToken alive = m_ref.aliveToken();
                options.onTap = [this, alive, target = *payload] {
                    if (alive)
                        routePayload(target);
                };
            }
            // A title "Ana" with the body "Hi" reads "Ana: Hi"; without a body only the title is
            // shown.
            ViewRoutines::instance()->showAppSnackBar(body.isEmpty() ? title : title + QStringLiteral(": ") + body,
                                                      std::move(options));
        }
    }
    // Depends on the filter and the sound setting alone, so the sound also plays for a message in
    // the conversation on screen, where no snack bar appears.
    if (settings.soundEnabled())
        startGuarded(m_ref.read(soundServiceProvider)->playMessageSound(settings.selectedSound()));
}

void NotificationService::handleIncomingCall(const IncomingCallNotification& event)
{
    if (isForeground())
        return;  // the in-app incoming-call overlay shows it
    // These checks repeat those passesFilter() makes for a started call, since this path does not
    // go through present().
    const NotificationSettings settings = m_ref.read(notificationSettingsProvider);
    if (!settings.categoryDms() || m_ref.read(mutePreferencesProvider).isChannelMuted(event.dmChannelId))
        return;
    // These texts come from the language chosen in the app, not from the translators installed in
    // the application as in text(). With no choice, or one that is not supported, they are
    // English.
    const std::optional<QString> locale = m_ref.read(localeProvider);
    const Texts texts = locale && isSupportedLocale(*locale) ? lookupS(*locale) : Texts(Language::English);
    const auto inLanguage = [&](const char* source) { return texts.translate("NotificationService", source); };
    // The caller's name is left out in minimal mode and when it could not be found; the title then
    // stands alone.
    const QString body = isMinimal(settings) || !event.callerName
                             ? QString()
                             : inLanguage(QT_TRANSLATE_NOOP("NotificationService", "%1 is calling…")).arg(*event.callerName);
    m_ref.read(platformNotifierProvider)
        ->showCall({event.dmChannelId, inLanguage(QT_TRANSLATE_NOOP("NotificationService", "Incoming call")), body,
                    inLanguage(QT_TRANSLATE_NOOP("NotificationService", "Accept")),
                    inLanguage(QT_TRANSLATE_NOOP("NotificationService", "Decline"))});
}

void NotificationService::routePayload(const QString& payload)
{
    if (payload.isEmpty())
        return;
    // Split at the first colon only, so an id may itself contain colons: "dm:a:b" gives the kind
    // "dm" and the id "a:b". "friends" has no colon and leaves the id empty.
    const qsizetype colon = payload.indexOf(QLatin1Char(':'));
    const QString kind = colon < 0 ? payload : payload.left(colon);
    const QString id = colon < 0 ? QString() : payload.mid(colon + 1);
    const NotificationHooks hooks = m_ref.read(notificationHooksProvider);
    const auto go = [this](const QString& location) { m_ref.read(routerProvider)->go(location); };
    const auto joinCall = [&](bool isGroup) {
        if (hooks.joinCall)
            hooks.joinCall(id, isGroup);
        else
            qCDebug(lcNotifications).noquote() << "[NotificationService] no call feature to join the call";
    };
    const auto stopRinging = [&] {
        // Started without waiting, so joining or cancelling goes ahead at once.
        if (hooks.answerRinging)
            startGuarded(hooks.answerRinging());
    };
    if (kind == QLatin1String("dm")) {
        if (!id.isEmpty())
            go(Routes::dmPath(id));
    } else if (kind == QLatin1String("call")) {
        if (id.isEmpty())
            return;
        // A started call is joined as a group call. Nothing has to be silenced, since only an
        // incoming call rings.
        joinCall(true);
        go(Routes::dmPath(id));
    } else if (kind == QLatin1String("incall")) {
        if (id.isEmpty())
            return;
        // Accepting first silences the ringing, then joins one-to-one, removes the call
        // notification and opens the conversation.
        stopRinging();
        joinCall(false);
        m_ref.read(platformNotifierProvider)->cancelCall(id);
        go(Routes::dmPath(id));
    } else if (kind == QLatin1String("declinecall")) {
        if (id.isEmpty())
            return;
        // The request runs on by itself, so the ringing and the notification end without waiting
        // for the server, and also when the request fails. No page is opened.
        [[maybe_unused]] auto decline = declineQuietly(m_ref.read(apiClientProvider), id);
        stopRinging();
        m_ref.read(platformNotifierProvider)->cancelCall(id);
    } else if (kind == QLatin1String("ch")) {
        go(QStringLiteral("/mentions"));
    } else if (kind == QLatin1String("friends")) {
        go(QStringLiteral("/friends"));
    }
}

} // namespace ch
