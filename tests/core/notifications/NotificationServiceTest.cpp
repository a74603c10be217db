// The notification decisions through the real app event bus, each row putting its event on the
// bus as its emitter does (the people stores' events from the local service are exercised in the
// people tests). The operating-system notifications and the players are recorded; snack bars and
// navigation are the real ones.
#include "FakeClipPlayer.h"
#include "RecordingPlatformNotifier.h"

#include "core/api/real/RealApiClient.h"
#include "core/api/AuthSession.h"
#include "core/locale/LocaleNotifier.h"
#include "core/notifications/AppEventBus.h"
#include "core/notifications/MutePreferences.h"
#include "core/notifications/NotificationHooks.h"
#include "core/notifications/NotificationService.h"
#include "core/notifications/NotificationSettingsNotifier.h"
#include "core/notifications/PlatformNotifier.h"
#include "core/notifications/SoundService.h"
#include "core/router/RouterProvider.h"
#include "core/services/AppLifecycle.h"
#include "core/state/Microtask.h"
#include "core/storage/PreferenceStore.h"
#include "core/ui/ViewRoutines.h"
#include "support/DevServiceFixture.h"
#include "support/FakeSession.h"
#include "support/RequestJournal.h"
#include "support/TaskRunner.h"

#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

using namespace ch;
using namespace ch::test;

// Test columns hold their values as meta-types, and the decisions table has the event itself as a
// column. The macro specialises a global template, so it stands outside any namespace.
Q_DECLARE_METATYPE(ch::AppNotificationEvent)

namespace {

// The letters run from a to z and start over, so the text at a cut is predictable: repeated(80)
// ends at index 79, and 79 % 26 is 1, a 'b'. A shorter result is a prefix of a longer one.
QString repeated(int n)
{
    QString out;
    for (int i = 0; i < n; ++i)
        out += QChar(u'a' + i % 26);
    return out;
}

} // namespace

// Qt Test runs init and cleanup around each data row, so a row gets its own container, session,
// preference file and recorders, and no setting or mute leaks into the next. Only the service
// fixture and demoId are kept across rows. The event bus and ViewRoutines are process-wide
// instances, which is why cleanup takes the host and the service away again. The event tests put
// events on the bus, drain the microtasks and then read the recorders.
class NotificationServiceTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServiceFixture> fixture;
    std::unique_ptr<QTemporaryDir> dir;
    std::shared_ptr<FakeSession> session;
    std::shared_ptr<RecordingPlatformNotifier> platform;
    // Shared with the player factory given to SoundService, so players made later by that service
    // still write where the tests look.
    std::shared_ptr<PlayerLog> players;
    std::shared_ptr<AppLifecycle> lifecycle;
    std::unique_ptr<ProviderContainer> container;
    std::shared_ptr<NotificationService> service;
    std::unique_ptr<QQuickItem> host;
    QString demoId;
    // Join requests in order, as "<id> group" or "<id> one", written by the join hook set in init.
    QStringList joined;
    // Counts runs of the last hook; payloadRouting expects one run for accepting a ringing call
    // and one for declining it.
    int answered = 0;

    // Background means ApplicationInactive in these tests; the hidden and suspended states are not
    // exercised.
    void setForeground(bool foreground)
    {
        lifecycle->notify(foreground ? Qt::ApplicationActive : Qt::ApplicationInactive);
    }
    NotificationSettingsNotifier& settings() { return container->read(notificationSettingsProvider.notifier()); }
    QString location() { return container->read(routerProvider)->location(); }
    // The queue is reached through the process-wide ViewRoutines, not through the container, so
    // init has to clear what an earlier row left in it.
    SnackBarQueue& snackBars() { return *ViewRoutines::instance()->snackBars(); }
    // The assets the message sound played, in order.
    QStringList sounds() const { return players->calls.filter(QStringLiteral(" open ")); }

private slots:
    // Runs once for the whole class; init then only signs in to this fixture again to get tokens
    // for its row.
    void initTestCase()
    {
        fixture = std::make_unique<DevServiceFixture>();
        demoId = fixture->demoUser()->userId;
    }

    // The order matters: the overrides take the session, the recorders and the lifecycle, so these
    // must exist before the container, and the hooks are set before the service is first read.
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        session = std::make_shared<FakeSession>();
        const devservice::TokenPair tokens = fixture->signIn(demoId);
        session->access = tokens.accessToken;
        session->refresh = tokens.refreshToken;
        platform = std::make_shared<RecordingPlatformNotifier>();
        players = std::make_shared<PlayerLog>();
        lifecycle = std::make_shared<AppLifecycle>();
        joined.clear();
        answered = 0;
        const QString globalUrl = fixture->globalUrl();
        const QString uid = demoId;
        // The sound factory captures this copy rather than the member, so its players keep writing
        // to the log of their own row even after init has replaced the member.
        auto log = players;
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideWithValue(authSessionProvider, std::shared_ptr<AuthSession>(session)),
            overrideWith(apiClientProvider,
                         [globalUrl](Ref& ref) -> std::shared_ptr<ApiClient> {
                             // The reference to ref is only good while this factory runs, but the
                             // base-URL callback is called later, so it keeps the container's
                             // address instead. The container must therefore outlive the client's
                             // requests.
                             ProviderContainer* c = &ref.container();
                             return std::make_shared<RealApiClient>(*c, [c] { return activeCsBaseUrl(*c); }, globalUrl);
                         }),
            overrideWithValue(preferenceStoreProvider,
                              std::make_shared<PreferenceStore>(dir->filePath(QStringLiteral("prefs.ini")))),
            overrideWith(mutePreferencesProvider,
                         [uid](Ref& ref) { return std::make_unique<MutePreferencesNotifier>(ref, uid); }),
            overrideWithValue(platformNotifierProvider, std::shared_ptr<PlatformNotifier>(platform)),
            overrideWithValue(soundServiceProvider, std::make_shared<SoundService>([log] {
                                  return std::make_unique<FakeClipPlayer>(log);
                              })),
            overrideWithValue(appLifecycleProvider, lifecycle),
            overrideWithValue(routerAuthViewProvider, RouterAuthView{QStringLiteral("AuthAuthenticated"), true, false}),
        });
        // The provider gets the same access token as the session, so both describe one sign-in.
        container->read(authTokenProvider.notifier()).set(session->access);
        // The static cast holds because the override above builds a RealApiClient. The session
        // receives a plain pointer, which does not keep the client alive.
        session->bare = std::static_pointer_cast<RealApiClient>(container->read(apiClientProvider))->bareGlobalClient().get();
        container->read(notificationHooksProvider.notifier())
            .set(NotificationHooks{{},
                                   [this](const QString& id, bool group) {
                                       joined.append(id + (group ? QStringLiteral(" group") : QStringLiteral(" one")));
                                   },
                                   [this]() -> QCoro::Task<void> {
                                       ++answered;
                                       co_return;
                                   }});
        container->read(routerProvider)->go(QStringLiteral("/"));
        // Read here, before any event, because an event put on the bus has to find the service
        // already there. The pointer also lets tests call routePayload and dispose directly.
        service = container->read(notificationServiceProvider);
        host = std::make_unique<QQuickItem>();
        ViewRoutines::instance()->registerHost(host.get(), host.get(), true);
        drainMicrotasks();
        // Comes last, after the drain, so that neither an earlier row nor work queued during this
        // setup leaves a text which the row would take for its own.
        snackBars().clear();
    }

    // Undoes init from the outside in. The host is unregistered while its pointer is still valid,
    // because ViewRoutines lives on after it; the service reference goes before the container that
    // made it; and the last drain runs what the teardown queued, so it cannot land in the next
    // row.
    void cleanup()
    {
        ViewRoutines::instance()->unregisterHost(host.get());
        host.reset();
        service.reset();
        container.reset();
        drainMicrotasks();
    }

    // Each row gives an event, where the app is, at most one setup word and the expected result on
    // three outlets. The pattern behind them: in the background an event becomes an
    // operating-system notification, in the foreground a snack bar, and a message or mention for
    // the channel on screen is reduced to its sound. Mutes and switched-off categories silence the
    // outlets together.
    void decisions_data()
    {
        QTest::addColumn<AppNotificationEvent>("event");
        QTest::addColumn<bool>("foreground");
        QTest::addColumn<QString>("setup");  // minimal, nosound, mute:<id>, onscreen:<id>, nomentions, nodms, nofriends
        QTest::addColumn<QString>("os");     // "title|body|payload" of the notification, or empty
        QTest::addColumn<QString>("snack");
        QTest::addColumn<bool>("sound");

        // The two lengths stand on either side of the limit: 100 characters are cut to 80 and get
        // an ellipsis, while exactly 80 pass unchanged, without one.
        const QString long100 = repeated(100), exactly80 = repeated(80);
        const auto dm = [](QString body) { return AppNotificationEvent(NewMessageNotification{"d1", "Kra", body, true}); };
        QTest::newRow("dm of 100 characters, background")
            << dm(long100) << false << "" << "Kra|" + long100.left(80) + "…|dm:d1" << "" << true;
        QTest::newRow("dm of exactly 80 characters") << dm(exactly80) << false << "" << "Kra|" + exactly80 + "|dm:d1" << "" << true;
        // The cut counts characters: an emoji (two UTF-16 halves) is kept whole or left out whole.
        const QString emoji = QString::fromUtf8("\U0001F426");
        // These are 79 letters and two emoji: 81 characters, but 83 UTF-16 units. Cut at 80
        // characters, the letters and the first emoji remain, which is 81 units. A cut at 80 units
        // would split that emoji in half.
        const QString withEmoji = repeated(79) + emoji + emoji;
        QTest::newRow("dm cut after an emoji") << dm(withEmoji) << false << "" << "Kra|" + repeated(79) + emoji + "…|dm:d1"
                                               << "" << true;
        // Minimal content hides both the sender and the text but keeps the payload, so a tap still
        // leads to the conversation. The two bars in a row are the empty body.
        QTest::newRow("dm, minimal content") << dm(long100) << false << "minimal" << "Message||dm:d1" << "" << true;
        QTest::newRow("dm without a title") << AppNotificationEvent(NewMessageNotification{"d1", std::nullopt, "hi", true})
                                            << false << "" << "Message|hi|dm:d1" << "" << true;
        QTest::newRow("dm on screen in the foreground: only the sound")
            << dm("hi") << true << "onscreen:d1" << "" << "" << true;
        // The message is for d1 while d2 is on screen, so being in the foreground alone does not
        // reduce it to a sound.
        QTest::newRow("dm of another channel on screen") << dm("hi") << true << "onscreen:d2" << "" << "Kra: hi" << true;
        QTest::newRow("dm with the sound off") << dm("hi") << true << "nosound" << "" << "Kra: hi" << false;
        QTest::newRow("dm in a muted channel") << dm("hi") << false << "mute:d1" << "" << "" << false;
        // The false in the last field makes it a server-channel message: the payload starts with
        // ch: instead of dm:, and with no title given the text falls back to "Message".
        const auto server = [](QString body) { return AppNotificationEvent(NewMessageNotification{"c1", std::nullopt, body, false}); };
        QTest::newRow("server-channel message, background") << server("hi") << false << "" << "Message|hi|ch:c1" << "" << true;
        QTest::newRow("server-channel message, foreground") << server("hi") << true << "" << "" << "Message: hi" << true;
        QTest::newRow("server-channel message on screen: only the sound")
            << server("hi") << true << "onscreen:c1" << "" << "" << true;
        QTest::newRow("server-channel message in a muted channel") << server("hi") << false << "mute:c1" << "" << "" << false;
        // The direct-message switch must not reach server channels, although both kinds arrive as
        // the same event type.
        QTest::newRow("server-channel message with dms switched off")
            << server("hi") << false << "nodms" << "Message|hi|ch:c1" << "" << true;
        QTest::newRow("mention, background")
            << AppNotificationEvent(MentionNotification{"c1", "Kra", "@demo look"}) << false << ""
            << "Kra|@demo look|ch:c1" << "" << true;
        // A mute beats a mention: being addressed by name does not break through a muted channel.
        QTest::newRow("mention in a muted channel") << AppNotificationEvent(MentionNotification{"c1", "Kra", "x"}) << false
                                                    << "mute:c1" << "" << "" << false;
        QTest::newRow("mentions switched off") << AppNotificationEvent(MentionNotification{"c1", "Kra", "x"}) << true
                                               << "nomentions" << "" << "" << false;
        // Minimal content does not apply to friend events; the name stays in the text here and in
        // the background row further down.
        QTest::newRow("friend request, minimal, foreground")
            << AppNotificationEvent(FriendRequestNotification{"Kra"}) << true << "minimal" << ""
            << "Friend Request: Kra sent you a friend request" << true;
        QTest::newRow("friend accepted, background") << AppNotificationEvent(FriendAcceptedNotification{"Kra"}) << false << ""
                                                     << "Friend Request Accepted|Kra accepted your friend request|friends"
                                                     << "" << true;
        // Unlike a message, a call that starts in the channel on screen is not visible there as
        // text, so the row expects the snack bar as well as the sound.
        QTest::newRow("call started on screen still gets its snack bar")
            << AppNotificationEvent(CallStartedNotification{"d1", "Kra"}) << true << "onscreen:d1" << ""
            << "Kra: Tap to join" << true;
        // The minimal title is "Call", not the "Call started" used when an event merely lacks a
        // title; the row for the missing title keeps the two apart.
        QTest::newRow("call started, minimal, background") << AppNotificationEvent(CallStartedNotification{"d1", "Kra"})
                                                           << false << "minimal" << "Call||call:d1" << "" << true;
        // In the foreground this service stays out of an incoming call: no snack bar, no sound and
        // no call notification. The background case has its own test, since it ends in
        // platform->calls.
        QTest::newRow("incoming call in the foreground") << AppNotificationEvent(IncomingCallNotification{"d1", "Kra"})
                                                         << true << "" << "" << "" << false;
        QTest::newRow("dms switched off") << dm("hi") << false << "nodms" << "" << "" << false;
        QTest::newRow("mention, minimal content") << AppNotificationEvent(MentionNotification{"c1", "Kra", "x"}) << false
                                                  << "minimal" << "Mention||ch:c1" << "" << true;
        QTest::newRow("mention without a title") << AppNotificationEvent(MentionNotification{"c1", std::nullopt, "x"})
                                                 << false << "" << "Mention|x|ch:c1" << "" << true;
        QTest::newRow("mention on screen in the foreground: only the sound")
            << AppNotificationEvent(MentionNotification{"c1", "Kra", "x"}) << true << "onscreen:c1" << "" << "" << true;
        QTest::newRow("friend request with friends switched off") << AppNotificationEvent(FriendRequestNotification{"Kra"})
                                                                  << true << "nofriends" << "" << "" << false;
        QTest::newRow("friend accepted, minimal, background")
            << AppNotificationEvent(FriendAcceptedNotification{"Kra"}) << false << "minimal"
            << "Friend Request Accepted|Kra accepted your friend request|friends" << "" << true;
        QTest::newRow("call started without a title") << AppNotificationEvent(CallStartedNotification{"d1", std::nullopt})
                                                      << false << "" << "Call started|Tap to join|call:d1" << "" << true;
        QTest::newRow("call started in a muted channel") << AppNotificationEvent(CallStartedNotification{"d1", "Kra"})
                                                         << true << "mute:d1" << "" << "" << false;
        // Started and incoming calls count as direct messages for the category switch, so nodms
        // silences them too.
        QTest::newRow("call started with dms switched off") << AppNotificationEvent(CallStartedNotification{"d1", "Kra"})
                                                            << false << "nodms" << "" << "" << false;
        // In the background an incoming call would otherwise ring, so the check that
        // platform->calls is empty is what gives this row and the next their meaning.
        QTest::newRow("incoming call in a muted channel") << AppNotificationEvent(IncomingCallNotification{"d1", "Kra"})
                                                          << false << "mute:d1" << "" << "" << false;
        QTest::newRow("incoming call with dms switched off") << AppNotificationEvent(IncomingCallNotification{"d1", "Kra"})
                                                             << false << "nodms" << "" << "" << false;
    }

    // Setup comes first, then the app state, then the event, because the outcome depends on the
    // settings, mutes and hooks in force at delivery.
    void decisions()
    {
        QFETCH(AppNotificationEvent, event);
        QFETCH(bool, foreground);
        QFETCH(QString, setup);
        QFETCH(QString, os);
        QFETCH(QString, snack);
        QFETCH(bool, sound);

        // Each setter is run to its end and checked before going on; otherwise the event could be
        // judged by the old settings and a row could pass or fail by timing.
        if (setup == QLatin1String("minimal"))
            QVERIFY(runToEnd(settings().setNotificationContent(NotificationContent::minimal)).ok());
        if (setup == QLatin1String("nosound"))
            QVERIFY(runToEnd(settings().setSoundEnabled(false)).ok());
        if (setup == QLatin1String("nomentions"))
            QVERIFY(runToEnd(settings().setCategoryMentions(false)).ok());
        if (setup == QLatin1String("nodms"))
            QVERIFY(runToEnd(settings().setCategoryDms(false)).ok());
        if (setup == QLatin1String("nofriends"))
            QVERIFY(runToEnd(settings().setCategoryFriends(false)).ok());
        // The first five characters are "mute:", so "mute:d1" mutes d1. The mutes start out empty
        // in each row, so one toggle is enough to switch the mute on.
        if (setup.startsWith(QLatin1String("mute:")))
            container->read(mutePreferencesProvider.notifier()).toggleChannel(setup.mid(5));
        if (setup.startsWith(QLatin1String("onscreen:"))) {
            // The hooks are copied, one field is changed and the whole is set again, which keeps
            // the join and answer hooks from init. The service already exists by now, so these
            // rows also need it to use the current hooks, not those it started with.
            NotificationHooks hooks = container->read(notificationHooksProvider);
            hooks.onScreenChannelId = [id = setup.mid(9)] { return std::optional<QString>(id); };
            container->read(notificationHooksProvider.notifier()).set(hooks);
        }
        setForeground(foreground);
        AppEventBus::instance().add(event);
        QVERIFY(platform->shown.isEmpty());  // delivered after this step, not in it
        drainMicrotasks();
        // A turn of the event loop after the microtasks, for work that was posted to the loop
        // rather than queued as a microtask.
        QTest::qWait(0);

        // Flattening each notification to "title|body|payload" lets one comparison cover the three
        // fields, and a mismatch prints readable text.
        QStringList shown;
        for (const PlatformNotification& n : platform->shown)
            shown.append(n.title + QLatin1Char('|') + n.body + QLatin1Char('|') + n.payload.value_or(QString()));
        // The whole list is compared, so a duplicate notification fails the row just as a missing
        // one does.
        QCOMPARE(shown, os.isEmpty() ? QStringList() : QStringList{os});
        QCOMPARE(snackBars().text(), snack);
        // Only whether a sound was opened counts here; how many are opened is checked in
        // aServerMessageNotifiesOnce.
        QCOMPARE(!sounds().isEmpty(), sound);
        QVERIFY(platform->calls.isEmpty());
    }

    // A server message that mentions the user is put on the bus twice in one step, by the channel
    // list and by the mentions inbox, in either order: it notifies once, as the mention. Other
    // messages and mentions are not taken for it.
    void aServerMessageNotifiesOnce_data()
    {
        QTest::addColumn<QStringList>("events");  // "message:<channel>:<body>" or "mention:<channel>:<body>", in order
        QTest::addColumn<QStringList>("os");
        // The survivor is titled "Kra", which only the mention carries; a plain server message
        // would read "Message". The title therefore tells which of the two events was kept.
        QTest::newRow("the message, then its mention")
            << QStringList{"message:c1:hey @demo", "mention:c1:hey @demo"} << QStringList{"Kra|hey @demo|ch:c1"};
        QTest::newRow("the mention, then its message")
            << QStringList{"mention:c1:hey @demo", "message:c1:hey @demo"} << QStringList{"Kra|hey @demo|ch:c1"};
        // The bodies differ, so both notify. The mention is expected first although the message
        // went on the bus before it, so the order of the result is not simply that of arrival.
        QTest::newRow("another message of the channel")
            << QStringList{"message:c1:later", "mention:c1:hey @demo"}
            << QStringList{"Kra|hey @demo|ch:c1", "Message|later|ch:c1"};
        // Equal text is not enough to pair the events; the channel must match as well.
        QTest::newRow("the same text in another channel")
            << QStringList{"mention:c2:hey", "message:c1:hey"} << QStringList{"Kra|hey|ch:c2", "Message|hey|ch:c1"};
        // A mention stands for one message only: of the two equal messages one is absorbed and the
        // other still notifies.
        QTest::newRow("two messages, one mention")
            << QStringList{"message:c1:hey", "message:c1:hey", "mention:c1:hey"}
            << QStringList{"Kra|hey|ch:c1", "Message|hey|ch:c1"};
    }

    void aServerMessageNotifiesOnce()
    {
        QFETCH(QStringList, events);
        QFETCH(QStringList, os);
        // In the background each result lands in platform->shown, where order and number can be
        // compared; the snack queue is not looked at.
        setForeground(false);
        for (const QString& e : events) {
            // Splits "mention:c1:hey" into kind, channel and body. The body is just the third
            // part, so a row's text must not contain a colon.
            const QStringList parts = e.split(QLatin1Char(':'));
            if (parts[0] == QLatin1String("mention"))
                AppEventBus::instance().add(MentionNotification{parts[1], "Kra", parts[2]});
            else
                AppEventBus::instance().add(NewMessageNotification{parts[1], std::nullopt, parts[2], false});
        }
        // Drained only after the last event is on the bus. A drain inside the loop would deliver
        // the events in separate steps, and the pairing within one step would no longer be tested.
        drainMicrotasks();
        QTest::qWait(0);
        QStringList shown;
        for (const PlatformNotification& n : platform->shown)
            shown.append(n.title + QLatin1Char('|') + n.body + QLatin1Char('|') + n.payload.value_or(QString()));
        QCOMPARE(shown, os);
        // One sound per notification shown, so an absorbed message must not be heard either.
        QCOMPARE(sounds().size(), os.size());
    }

    // The texts are in the order title, body, accept label, decline label.
    void incomingCallInTheBackground_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("minimal");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("no language chosen: English")
            << "" << false << QStringList{"Incoming call", "Kra is calling…", "Accept", "Decline"};
        QTest::newRow("German") << "de" << false
                                << QStringList{"Eingehender Anruf", "Kra ruft an…", "Annehmen", "Ablehnen"};
        // Minimal content drops the body, which holds the caller's name, but keeps the title and
        // both buttons so the call can still be answered.
        QTest::newRow("minimal: no name") << "en" << true << QStringList{"Incoming call", "", "Accept", "Decline"};
    }

    void incomingCallInTheBackground()
    {
        QFETCH(QString, locale);
        QFETCH(bool, minimal);
        QFETCH(QStringList, texts);
        // Without a chosen language the locale provider is left untouched, so the first row tests
        // the fallback and not an explicit English.
        if (!locale.isEmpty())
            container->read(localeProvider.notifier()).setLocale(locale);
        if (minimal)
            QVERIFY(runToEnd(settings().setNotificationContent(NotificationContent::minimal)).ok());
        setForeground(false);
        AppEventBus::instance().add(IncomingCallNotification{"d1", "Kra"});
        drainMicrotasks();
        QCOMPARE(platform->calls.size(), 1);
        const PlatformCallNotification& c = platform->calls.constFirst();
        // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so
        // the commas in the list would otherwise split the macro's arguments.
        QCOMPARE((QStringList{c.title, c.body, c.acceptLabel, c.declineLabel}), texts);
        QVERIFY(sounds().isEmpty());
        // The dismissal names the channel, and the same id must come back as the cancelled
        // notification.
        AppEventBus::instance().add(CallDismissNotification{"d1"});
        drainMicrotasks();
        QCOMPARE(platform->cancelled, QStringList({"d1"}));
    }

    // A payload is a kind and an id joined by a colon. Rows that lack a usable id or have an
    // unknown kind must change nothing: no navigation, no join, no cancel.
    void payloadRouting_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QString>("location");  // empty: stays
        QTest::addColumn<QStringList>("joins");
        QTest::addColumn<QStringList>("cancelled");
        const QStringList none;
        QTest::newRow("empty") << "" << "" << none << none;
        QTest::newRow("dm with an empty id") << "dm:" << "" << none << none;
        QTest::newRow("call without a colon") << "call" << "" << none << none;
        QTest::newRow("unknown kind") << "voice:v1" << "" << none << none;
        QTest::newRow("malformed text") << ":::" << "" << none << none;
        QTest::newRow("dm") << "dm:d7" << "/dms/d7" << none << none;
        // Only the first colon separates: "dm:a:b" is kind dm with id "a:b".
        QTest::newRow("an id with colons stays whole") << "dm:a:b" << "/dms/a:b" << none << none;
        // The id after ch: plays no part in the destination; server-channel notifications open the
        // mentions inbox.
        QTest::newRow("mention goes to the inbox") << "ch:anything" << "/mentions" << none << none;
        QTest::newRow("friends") << "friends" << "/friends" << none << none;
        // call: joins as a group call and cancels nothing, whereas incall: joins one to one and
        // also cancels the ringing notification for that id.
        QTest::newRow("call started") << "call:d7" << "/dms/d7" << QStringList{"d7 group"} << none;
        QTest::newRow("accepting a ringing call") << "incall:d7" << "/dms/d7" << QStringList{"d7 one"} << QStringList{"d7"};
        // Declining leaves the user on the current page and joins nothing, but the ringing
        // notification still has to go.
        QTest::newRow("declining a ringing call") << "declinecall:d7" << "" << none << QStringList{"d7"};
    }

    void payloadRouting()
    {
        QFETCH(QString, payload);
        QFETCH(QString, location);
        QFETCH(QStringList, joins);
        QFETCH(QStringList, cancelled);
        // No row leads to /settings, so staying there proves that a payload did not navigate.
        container->read(routerProvider)->go(QStringLiteral("/settings"));
        // this-> is needed because QFETCH declared a local variable named location, which hides
        // the method.
        const QString before = this->location();
        service->routePayload(payload);
        drainMicrotasks();
        QCOMPARE(this->location(), location.isEmpty() ? before : location);
        QCOMPARE(joined, joins);
        QCOMPARE(platform->cancelled, cancelled);
        // The conditional covers the whole || expression. Accepting and declining each run the
        // answer hook once; call: joins without running it.
        QCOMPARE(answered, payload.startsWith(QLatin1String("incall:")) || payload.startsWith(QLatin1String("declinecall:")) ? 1 : 0);
    }

    // The container still holds the service, so it is the explicit dispose that has to end
    // delivery, not the destructor. No app state is set here, so both the snack bar and the system
    // notifications are checked.
    void eventsWithoutTheServiceAreLostAndDisposalStopsDelivery()
    {
        service->dispose();
        AppEventBus::instance().add(FriendRequestNotification{"Kra"});
        drainMicrotasks();
        QCOMPARE(snackBars().text(), QString());
        QVERIFY(platform->shown.isEmpty());
    }
};

// Needs the GUI variant of the main function, because the tests create a QQuickItem.
QTEST_MAIN(NotificationServiceTest)
#include "NotificationServiceTest.moc"
