// Joining servers through the views against the local service: the join-by-handle dialog with
// its time-out, the invite dialog's links, options, friends and sends, and every row of the
// landing page that an invite or server link opens.
#include <QClipboard>
#include <QDesktopServices>
#include <QQuickStyle>
#include <QtTest>

#include "QmlModules.h"
#include "ServerEntryHarness.h"
#include "core/state/Clock.h"
#include "core/theme/AppTheme.h"
#include "devservice/world/DmData.h"
#include "devservice/world/MessageData.h"
#include "features/channels/ChannelNotifier.h"
#include "features/servers/InviteLinks.h"
#include "features/servers/ServerDialogs.h"

#include <algorithm>

using namespace ch;
using namespace ch::test;
using namespace std::chrono_literals;

// Takes the addresses the landing page hands to the system's browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // In order of arrival. The test compares the whole list, so an address opened twice would show
    // as well.
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this by the name given to setUrlHandler, so it has to remain a slot
    // called open that takes one QUrl.
    void open(const QUrl& url) { opened << url; }
};

// Each test makes its own harness, signs in where it needs an account, and works the views by
// object name. Faults are queued before the action whose request they should catch, and
// h.requests() reads back what reached the service. Replies come in through the event loop, hence
// the QTRY_ macros for results that depend on one.
class JoiningDialogsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test. The style has to be chosen before any Qt Quick Controls are
    // loaded, since setStyle has no effect afterwards.
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        AppTheme::applyDark();
    }

    // --- Join by handle --------------------------------------------------------------------

    void joinsByHandleWithoutInviteCode()
    {
        ServerEntryHarness h;
        h.signInAs(QStringLiteral("jackdaw"));
        // A reference into the service's data, not a copy: after the join, memberIds read through
        // it contains jackdaw.
        devservice::CommunityServer& rookery = h.serverByHandle(QStringLiteral("rookery"));
        // The test depends on jackdaw not being a member; for a server already joined, the lookup
        // shows an error and disables the button.
        QVERIFY(!rookery.memberIds.contains(h.userId(QStringLiteral("jackdaw"))));
        showJoinServerDialog();
        h.waitForDialog(QStringLiteral("joinServerDialog"), true);
        QCOMPARE(h.textOf(QStringLiteral("joinMainButton")), QStringLiteral("Look Up"));
        // The blanks around the handle are trimmed before the lookup: the request below has the
        // bare handle in its path. Enter in the field starts it without the button.
        h.typeInto(QStringLiteral("joinHandleField"), QStringLiteral("  rookery "));
        h.enterIn(QStringLiteral("joinHandleField"));
        QTRY_VERIFY(h.visible(QStringLiteral("joinResultCard")));
        QCOMPARE(h.requests("GET", QStringLiteral("/api/v1/servers/lookup/rookery")).size(), 1);
        QCOMPARE(h.textOf(QStringLiteral("joinResultName")), QStringLiteral("Rookery Workshop"));
        QCOMPARE(h.textOf(QStringLiteral("joinResultHandle")), QStringLiteral("@rookery"));
        QVERIFY(!h.visible(QStringLiteral("joinOfflineWarning")));
        QCOMPARE(h.textOf(QStringLiteral("joinMainButton")), QStringLiteral("Join Server"));
        h.shot(QStringLiteral("join-found-en"));

        // A refused join keeps the card; pressing again retries.
        h.control().injectFault(answerWith("POST", QStringLiteral("/api/v1/servers/by-id/:id/join"),
                                           devservice::Reply::forbidden(QStringLiteral("Joining is paused"), QStringLiteral("paused"))));
        // The fault answers this one request. It is spent afterwards, so the second press reaches
        // the real route and joins.
        h.press(QStringLiteral("joinMainButton"));
        QTRY_COMPARE(h.textOf(QStringLiteral("joinErrorText")), QStringLiteral("Joining is paused"));
        h.shot(QStringLiteral("join-refused-en"));
        QVERIFY(h.visible(QStringLiteral("joinResultCard")));
        h.press(QStringLiteral("joinMainButton"));
        h.waitForDialog(QStringLiteral("joinServerDialog"), false);
        // The refused request is in the journal too, which makes two. The body is empty since
        // joining by handle carries no invite code.
        const auto joins = h.requests("POST", QStringLiteral("/api/v1/servers/by-id/") + rookery.serverId + QStringLiteral("/join"));
        QCOMPARE(joins.size(), 2);
        QVERIFY(joins.last().body.isEmpty());
        QTRY_VERIFY(h.router->path().startsWith(QStringLiteral("/servers/") + rookery.serverId));
        QCOMPARE(h.container->read(serverProvider).selectedServerId.value_or(QString()), rookery.serverId);
        QVERIFY(rookery.memberIds.contains(h.userId(QStringLiteral("jackdaw"))));
        // Takes the join back, so that the service data has jackdaw outside the server again.
        h.serverData().removeMember(rookery, h.userId(QStringLiteral("jackdaw")));
    }

    // The card and the error are independent of each other: a server already joined shows both, an
    // unknown handle only the error, an offline server only the card. Offline brings a warning but
    // leaves the button enabled.
    void tellsWhatALookupFound_data()
    {
        QTest::addColumn<QString>("handle");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("card");
        QTest::addColumn<bool>("joinEnabled");
        QTest::newRow("already joined") << "corvid-commons" << "Already joined" << true << false;
        QTest::newRow("unknown handle") << "no-such-place" << "Server not found" << false << false;
        QTest::newRow("offline server") << "offline-nest" << "" << true << true;
    }
    void tellsWhatALookupFound()
    {
        QFETCH(QString, handle);
        QFETCH(QString, error);
        QFETCH(bool, card);
        QFETCH(bool, joinEnabled);
        ServerEntryHarness h;
        h.signInAs(QStringLiteral("jackdaw"));
        // This answer is injected: the server is described as offline with an empty cs_url. It
        // must be in place before the button is pressed.
        if (handle == QLatin1String("offline-nest"))
            h.control().injectFault(answerWith("GET", QStringLiteral("/api/v1/servers/lookup/offline-nest"),
                devservice::Reply::json(QJsonObject{{"id", "s-off"}, {"name", "offline nest"}, {"handle", "offline-nest"},
                                                    {"cs_url", ""}, {"status", "offline"}, {"preview_grant", "g"}})));
        showJoinServerDialog();
        h.waitForDialog(QStringLiteral("joinServerDialog"), true);
        h.typeInto(QStringLiteral("joinHandleField"), handle);
        h.press(QStringLiteral("joinMainButton"));
        QTRY_COMPARE(h.requests("GET", QStringLiteral("/api/v1/servers/lookup/") + handle).size(), 1);
        QTRY_COMPARE(h.visible(QStringLiteral("joinResultCard")), card);
        QTRY_COMPARE(h.visible(QStringLiteral("joinError")), !error.isEmpty());
        if (!error.isEmpty())
            QCOMPARE(h.textOf(QStringLiteral("joinErrorText")), error);
        if (card) {
            QCOMPARE(h.isEnabled(QStringLiteral("joinMainButton")), joinEnabled);
            QCOMPARE(h.visible(QStringLiteral("joinOfflineWarning")), handle == QLatin1String("offline-nest"));
            if (handle == QLatin1String("offline-nest"))
                QCOMPARE(h.textOf(QStringLiteral("joinResultName")), QStringLiteral("offline nest"));
        }
    }

    void givesUpALookupAfterTenSeconds()
    {
        // Before the harness, so that no timer outlives the clock it was made on.
        FakeClock clock;
        ServerEntryHarness h;
        h.signInAs(QStringLiteral("jackdaw"));
        devservice::Fault slow;
        slow.method = "GET";
        slow.path = QStringLiteral("/api/v1/servers/lookup/rookery");
        // Real time, whereas the ten seconds of the dialog pass on the fake clock. The time-out
        // can thus be reached while this answer is still on its way.
        slow.delayMs = 1500;
        h.control().injectFault(slow);
        showJoinServerDialog();
        h.waitForDialog(QStringLiteral("joinServerDialog"), true);
        h.typeInto(QStringLiteral("joinHandleField"), QStringLiteral("rookery"));
        h.press(QStringLiteral("joinMainButton"));
        // The disabled button shows that the lookup has started. Advancing the clock earlier could
        // pass before the time-out timer exists.
        QTRY_VERIFY(!h.isEnabled(QStringLiteral("joinMainButton")));
        // 9999 ms is one short of the limit and nothing shows; the 1 ms below makes it 10000 and
        // the error appears.
        clock.advance(9999ms);
        QVERIFY(!h.visible(QStringLiteral("joinError")));
        clock.advance(1ms);
        QTRY_COMPARE(h.textOf(QStringLiteral("joinErrorText")), QStringLiteral("Server not found or timed out (10s)."));
        QVERIFY(h.isEnabled(QStringLiteral("joinMainButton")));
        // The late answer is dropped.
        QTest::qWait(2000);
        // The wait of 2000 ms is longer than the 1500 ms delay, so the answer has had time to
        // arrive and would have brought up the card.
        QVERIFY(!h.visible(QStringLiteral("joinResultCard")));
    }

    // --- Invite dialog ---------------------------------------------------------------------

    void servesTheServerLinkAndMintsCodesPerOption()
    {
        ServerEntryHarness h;
        h.signInAs(QStringLiteral("demo"));
        devservice::CommunityServer& rookery = h.serverByHandle(QStringLiteral("rookery"));
        h.openServer(rookery.serverId);
        // Drops what opening the server has requested, so the counts of POSTs below start at zero
        // and grow with each code minted.
        h.control().clearJournal();
        // With a handle the dialog starts on the server link. That link is built from the handle,
        // so no code is minted and the options for codes are hidden.
        showInviteDialog(rookery.serverId, QStringLiteral("rookery"));
        h.waitForDialog(QStringLiteral("inviteDialog"), true);
        QTRY_COMPARE(h.textOf(QStringLiteral("inviteLinkField")), QStringLiteral("https://corvidhall.app/join/rookery"));
        QVERIFY(!h.visible(QStringLiteral("inviteMaxUsesDropdown")));
        // An absent request cannot be waited for; 200 ms give a stray one time to arrive before
        // the journal is read.
        QTest::qWait(200);
        QVERIFY(h.requests("POST", QStringLiteral("/invites")).isEmpty());

        h.press(QStringLiteral("inviteLinkTypeInviteCode"));
        QTRY_COMPARE(h.requests("POST", QStringLiteral("/invites")).size(), 1);
        // Unlimited uses and no expiry are expressed by leaving both keys out, not by null or 0.
        QCOMPARE(h.requests("POST", QStringLiteral("/invites")).first().body, QByteArray("{}"));
        QTRY_VERIFY(h.textOf(QStringLiteral("inviteLinkField")).startsWith(QLatin1String("https://corvidhall.app/invite/")));
        h.shot(QStringLiteral("invite-code-en"));
        QCOMPARE(h.find(QStringLiteral("inviteMaxUsesDropdown"))->property("displayText").toString(), QStringLiteral("Unlimited"));
        QCOMPARE(h.find(QStringLiteral("inviteExpiryDropdown"))->property("displayText").toString(), QStringLiteral("Never"));

        // The options are set on the model directly, past the dropdowns. Both setters take a
        // QVariant, so Q_ARG has to name that type even for a number.
        auto* model = h.find(QStringLiteral("inviteDialog"))->property("model").value<QObject*>();
        QMetaObject::invokeMethod(model, "setExpiry", Q_ARG(QVariant, 3600));
        QTRY_COMPARE(h.requests("POST", QStringLiteral("/invites")).size(), 2);
        // Just the option that was changed is sent; the uses are still unlimited, so their key
        // stays out.
        QCOMPARE(h.bodyOf(h.requests("POST", QStringLiteral("/invites")).last()),
                 (QJsonObject{{QStringLiteral("expires_in_seconds"), 3600}}));
        // Neither call changes anything: the expiry is 3600 already and the uses are already
        // unlimited. An unchanged option mints no code, so the count stays at 2.
        QMetaObject::invokeMethod(model, "setExpiry", Q_ARG(QVariant, 3600));
        QMetaObject::invokeMethod(model, "setMaxUses", Q_ARG(QVariant, QVariant::fromValue(nullptr)));
        QTest::qWait(200);
        QCOMPARE(h.requests("POST", QStringLiteral("/invites")).size(), 2);
        QTRY_COMPARE(h.find(QStringLiteral("inviteExpiryDropdown"))->property("displayText").toString(), QStringLiteral("1 hour"));
        // The code is what follows the last slash of the link. The service's own record then
        // confirms the options: an expiry, but no limit on uses.
        const QString code = h.textOf(QStringLiteral("inviteLinkField")).section(QLatin1Char('/'), -1);
        const devservice::Invite* minted = h.serverData().invite(code);
        QVERIFY(minted && minted->expiresAt && !minted->maxUses);

        // Quick changes: only the code minted with the options shown is kept.
        devservice::Fault slow;
        slow.method = "POST";
        slow.path = QStringLiteral("/api/v1/servers/:id/invites");
        slow.delayMs = 600;
        h.control().injectFault(slow);
        // With the fault taking the first of these two requests, the code for 5 uses is answered
        // some 600 ms late, after the one for 10. If the last answer to arrive won, the field
        // would end up with the code for 5.
        QMetaObject::invokeMethod(model, "setMaxUses", Q_ARG(QVariant, 5));
        QMetaObject::invokeMethod(model, "setMaxUses", Q_ARG(QVariant, 10));
        QTRY_COMPARE(h.requests("POST", QStringLiteral("/invites")).size(), 4);
        QTRY_VERIFY(!h.textOf(QStringLiteral("inviteLinkField")).isEmpty() && h.visible(QStringLiteral("inviteLinkField")));
        // Outlasts the 600 ms delay, so the late answer has come in before the shown code is
        // looked up.
        QTest::qWait(800);
        const devservice::Invite* shown = h.serverData().invite(h.textOf(QStringLiteral("inviteLinkField")).section(QLatin1Char('/'), -1));
        QVERIFY(shown);
        QCOMPARE(shown->maxUses.value_or(0), 10);

        // Back on the server link the code stays held; copying shows the note.
        h.press(QStringLiteral("inviteLinkTypeServerLink"));
        QTRY_COMPARE(h.textOf(QStringLiteral("inviteLinkField")), QStringLiteral("https://corvidhall.app/join/rookery"));
        h.press(QStringLiteral("inviteCopyLink"));
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("https://corvidhall.app/join/rookery"));
        QCOMPARE(h.snackBarText(), QStringLiteral("Invite link copied"));
    }

    void showsAFailedFirstMintAlone()
    {
        ServerEntryHarness h;
        h.signInAs(QStringLiteral("demo"));
        devservice::CommunityServer& rookery = h.serverByHandle(QStringLiteral("rookery"));
        h.openServer(rookery.serverId);
        devservice::Fault fail = answerWith("POST", QStringLiteral("/api/v1/servers/:id/invites"),
                                            devservice::Reply::error(500, QStringLiteral("boom"), QStringLiteral("x")));
        // Leaves the listener of the fault empty, so it is not bound to a particular one of the
        // service's listeners.
        fail.listener.clear();
        h.control().injectFault(fail);
        // Without a handle there is no server link to fall back on. The dialog has to mint a code
        // at once, and when that fails there is nothing to send, so the handle field is hidden as
        // well.
        showInviteDialog(rookery.serverId, QString());
        h.waitForDialog(QStringLiteral("inviteDialog"), true);
        QTRY_VERIFY(h.visible(QStringLiteral("inviteFirstMintFailed")));
        QCOMPARE(h.textOf(QStringLiteral("inviteFirstMintFailedText")), QStringLiteral("Couldn't create an invite."));
        QVERIFY(!h.visible(QStringLiteral("inviteHandleField")));
    }

    void sendsTheLinkToFriendsAndHandles()
    {
        ServerEntryHarness h;
        h.signInAs(QStringLiteral("demo"));
        devservice::CommunityServer& rookery = h.serverByHandle(QStringLiteral("rookery"));
        h.openServer(rookery.serverId);
        showInviteDialog(rookery.serverId, QStringLiteral("rookery"));
        h.waitForDialog(QStringLiteral("inviteDialog"), true);
        // Chough is a member of the rookery already: only Jackdaw is offered.
        QTRY_VERIFY(h.visible(QStringLiteral("inviteFriend_jackdaw")));
        h.shot(QStringLiteral("invite-server-link-en"));
        // find() gives null for a row that was not made, so this checks for absence rather than
        // for a hidden item.
        QVERIFY(!h.find(QStringLiteral("inviteFriend_chough")));
        // With no friend ticked and no handle typed there is nobody to send to.
        QVERIFY(!h.isEnabled(QStringLiteral("inviteSend")));

        // Nobody ticked and a handle nobody has: nothing is sent and the handle stays.
        h.typeInto(QStringLiteral("inviteHandleField"), QStringLiteral("nobody-here"));
        QTRY_VERIFY(h.isEnabled(QStringLiteral("inviteSend")));
        h.press(QStringLiteral("inviteSend"));
        QTRY_COMPARE(h.snackBarText(), QStringLiteral("No user found with handle \"nobody-here\""));
        QVERIFY(h.requests("POST", QStringLiteral("/api/v1/dms")).isEmpty());
        QCOMPARE(h.textOf(QStringLiteral("inviteHandleField")), QStringLiteral("nobody-here"));

        // Jackdaw ticked, a missing handle: one message, the combined note, everything cleared.
        h.press(QStringLiteral("inviteFriend_jackdaw"));
        // Waits until the tick has reached the model; the send that follows goes by the friends
        // chosen there.
        QTRY_COMPARE(h.find(QStringLiteral("inviteDialog"))->property("model").value<QObject*>()->property("chosenCount").toInt(), 1);
        h.press(QStringLiteral("inviteSend"));
        QTRY_COMPARE(h.snackBarText(), QStringLiteral("Invite sent — but no user found with handle \"nobody-here\""));
        const auto posts = h.requests("POST", QStringLiteral("/messages"));
        // The journal was not cleared since the dialog opened, so the single message also confirms
        // that the first attempt posted none.
        QCOMPARE(posts.size(), 1);
        QCOMPARE(h.bodyOf(posts.first()), (QJsonObject{{QStringLiteral("content"), QStringLiteral("https://corvidhall.app/join/rookery")}}));
        // One reached friend is enough to clear the handle, though nobody has it; in the first
        // attempt, with nobody reached, it stayed.
        QTRY_COMPARE(h.textOf(QStringLiteral("inviteHandleField")), QString());

        // The handle of a ticked friend: one message to that friend, not two; a failed post keeps
        // the choice, and sending again reaches only whoever was not reached.
        h.control().clearJournal();
        h.press(QStringLiteral("inviteFriend_jackdaw"));
        h.typeInto(QStringLiteral("inviteHandleField"), QStringLiteral("jackdaw"));
        h.control().injectFault(answerWith("POST", QStringLiteral("/api/v1/dms/:id/messages"),
                                           devservice::Reply::error(503, QStringLiteral("Messages are paused"), QStringLiteral("x"))));
        // Jackdaw is ticked and typed as well, and both resolve to one recipient. The injected 503
        // makes this single post fail.
        h.press(QStringLiteral("inviteSend"));
        QTRY_COMPARE(h.snackBarText(), QStringLiteral("Messages are paused"));
        QCOMPARE(h.textOf(QStringLiteral("inviteHandleField")), QStringLiteral("jackdaw"));
        h.press(QStringLiteral("inviteSend"));
        QTRY_COMPARE(h.snackBarText(), QStringLiteral("Invite sent"));
        // One failed post and one repeat. Sending to the ticked friend and to the handle
        // separately would have given more than two.
        QCOMPARE(h.requests("POST", QStringLiteral("/messages")).size(), 2);
    }

    // --- Landing page ----------------------------------------------------------------------

    void landingShowsEveryStateOfAnInvite_data()
    {
        QTest::addColumn<QString>("who");      // "" when signed out
        QTest::addColumn<QString>("invite");   // how the invite is made
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("line");     // the message or the card's state line
        // The views follow from three things: whether somebody is signed in, whether they are a
        // member, and the state of the invite and the server.
        QTest::newRow("signed out") << "" << "open" << "signIn" << "";
        QTest::newRow("signed in") << "jackdaw" << "open" << "accept" << "";
        QTest::newRow("member") << "demo" << "open" << "member" << "You're already in Rookery Workshop";
        QTest::newRow("used up") << "jackdaw" << "usedUp" << "expired" << "This invite has expired or is no longer valid.";
        // The state of the invite comes before membership: demo belongs to the server, yet sees
        // the expired message and not the member view.
        QTest::newRow("used up, member") << "demo" << "usedUp" << "expired" << "This invite has expired or is no longer valid.";
        QTest::newRow("unknown code") << "jackdaw" << "unknown" << "invalid" << "This invite link is invalid.";
        QTest::newRow("closed server") << "jackdaw" << "closed" << "notAccepting"
                                       << "Rookery Workshop isn't accepting new members right now.";
    }
    void landingShowsEveryStateOfAnInvite()
    {
        QFETCH(QString, who);
        QFETCH(QString, invite);
        QFETCH(QString, view);
        QFETCH(QString, line);
        ServerEntryHarness h;
        if (!who.isEmpty())
            h.signInAs(who);
        devservice::CommunityServer& rookery = h.serverByHandle(QStringLiteral("rookery"));
        QString code = QStringLiteral("Unknown42");
        if (invite != QLatin1String("unknown")) {
            // A reference to the stored invite, so that raising uses to its limit of 1 below uses
            // it up without anybody having joined.
            devservice::Invite& made = h.serverData().addInvite(rookery.serverId, h.userId(QStringLiteral("demo")),
                                                                invite == QLatin1String("usedUp") ? std::optional<int>(1) : std::nullopt, std::nullopt);
            if (invite == QLatin1String("usedUp"))
                made.uses = 1;
            code = made.code;
        }
        if (invite == QLatin1String("closed"))
            rookery.joinMode = QStringLiteral("closed");
        h.go(QStringLiteral("/invite/") + code);
        QTRY_COMPARE(h.property(QStringLiteral("serverJoinLanding"), "view").toString(), view);
        h.shot(QStringLiteral("landing-") + view);
        // Put back as soon as the view has been reached, ahead of the early return below. The page
        // has its answer already, so the checks that follow still see the closed state.
        rookery.joinMode = QStringLiteral("open");
        // These two views consist of a message; the title, counts and buttons checked further down
        // belong to the card of the others.
        if (view == QLatin1String("expired") || view == QLatin1String("invalid")) {
            QCOMPARE(h.textOf(QStringLiteral("landingMessageText")), line);
            return;
        }
        QCOMPARE(h.textOf(QStringLiteral("landingTitle")), QStringLiteral("You've been invited to join Rookery Workshop"));
        // Online: the members the member list shows online, idle or busy.
        const qsizetype online = std::count_if(rookery.memberIds.begin(), rookery.memberIds.end(), [&](const QString& id) {
            return h.serverData().presence(id) != QLatin1String("offline");
        });
        QVERIFY(online > 0);
        QCOMPARE(h.textOf(QStringLiteral("landingCounts")),
                 QStringLiteral("%1 members · %2 online").arg(rookery.memberIds.size()).arg(online));
        QCOMPARE(h.shown(QStringLiteral("landingStateLine")), !line.isEmpty());
        if (!line.isEmpty())
            QCOMPARE(h.textOf(QStringLiteral("landingStateLine")), line);
        // The view notAccepting matches none of the three and leaves the text empty, which stands
        // for a hidden main button; Close is offered there instead.
        const QString action = view == QLatin1String("accept") ? QStringLiteral("Accept")
                               : view == QLatin1String("signIn") ? QStringLiteral("Log in to join")
                               : view == QLatin1String("member") ? QStringLiteral("Open server") : QString();
        QCOMPARE(h.visible(QStringLiteral("landingMainAction")), !action.isEmpty());
        if (!action.isEmpty())
            QCOMPARE(h.textOf(QStringLiteral("landingMainAction")), action);
        QCOMPARE(h.visible(QStringLiteral("landingDeny")), view == QLatin1String("accept"));
        QCOMPARE(h.visible(QStringLiteral("landingOpenInApp")), view == QLatin1String("accept") || view == QLatin1String("signIn"));
        QCOMPARE(h.visible(QStringLiteral("landingClose")), view == QLatin1String("notAccepting"));
        // No community server was asked: the global service resolved the code.
        QVERIFY(h.requests("GET", QStringLiteral("/api/v1/invites/") + code).first().listener == QLatin1String("global"));
    }

    void landingAcceptsAnInvite()
    {
        ServerEntryHarness h(QStringLiteral("/login"));
        devservice::CommunityServer& rookery = h.serverByHandle(QStringLiteral("rookery"));
        // Room for 5 uses within an hour, so one refused and one accepted attempt cannot exhaust
        // it; the uses are counted at the end.
        const QString code = h.serverData().addInvite(rookery.serverId, h.userId(QStringLiteral("demo")), 5, 3600).code;
        // Signed out: "Log in to join" leads to the sign-in page and back.
        h.go(QStringLiteral("/invite/") + code);
        QTRY_COMPARE(h.property(QStringLiteral("serverJoinLanding"), "view").toString(), QStringLiteral("signIn"));
        h.press(QStringLiteral("landingMainAction"));
        // The landing path travels in the redirect parameter, which is how signing in leads back
        // to the same invite.
        QTRY_COMPARE(h.router->location(), QStringLiteral("/login?redirect=/invite/") + code);
        h.signInAs(QStringLiteral("jackdaw"));
        QTRY_COMPARE(h.router->location(), QStringLiteral("/invite/") + code);
        QTRY_COMPARE(h.property(QStringLiteral("serverJoinLanding"), "view").toString(), QStringLiteral("accept"));

        // The title is made in C++: a switch of language makes it again, both ways.
        const QString english = h.textOf(QStringLiteral("landingTitle"));
        QCOMPARE(english, QStringLiteral("You've been invited to join ") + rookery.name);
        h.setLanguage(QStringLiteral("de"));
        QTRY_COMPARE(h.textOf(QStringLiteral("landingTitle")), QStringLiteral("Du wurdest eingeladen, %1 beizutreten").arg(rookery.name));
        h.setLanguage(QStringLiteral("en"));
        QTRY_COMPARE(h.textOf(QStringLiteral("landingTitle")), english);

        // The card grows downwards: what appears in it moves nothing above it under the pointer.
        const auto sceneY = [&](const QString& name) { return h.find(name)->mapToScene(QPointF()).y(); };
        // Measured once the card has settled after the language switch (a loaded machine lays it
        // out a few frames late).
        const auto settledY = [&](const QString& name) {
            // Reads the position every 50 ms until two readings in a row are equal, for at most 40
            // rounds or about 2 seconds; after that it returns the last reading. An exact
            // comparison of the two is enough, as an item that no longer moves keeps its value.
            qreal y = sceneY(name);
            for (int i = 0; i < 40; ++i) {
                QTest::qWait(50);
                const qreal again = sceneY(name);
                if (again == y)
                    break;
                y = again;
            }
            return y;
        };
        // Taken after the switch back to English and before the hint exists. These are the values
        // that the positions are compared with once the hint and the error text have appeared.
        const qreal titleY = settledY(QStringLiteral("landingTitle"));
        const qreal actionY = settledY(QStringLiteral("landingMainAction"));

        // "Open in app" shows the hint, whose button opens the download section.
        UrlCatcher browser;
        // From here on https addresses go to the catcher and no browser is started. The string
        // must match the name of its slot.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
        h.press(QStringLiteral("landingOpenInApp"));
        QTRY_VERIFY(h.visible(QStringLiteral("landingDownloadHint")));
        QCOMPARE(sceneY(QStringLiteral("landingTitle")), titleY);
        QCOMPARE(sceneY(QStringLiteral("landingMainAction")), actionY);
        h.shot(QStringLiteral("landing-download-hint-en"));
        h.press(QStringLiteral("landingDownload"));
        QTRY_COMPARE(browser.opened, QList<QUrl>{QUrl(QStringLiteral("https://corvidhall.app/#download"))});
        // The handler applies to the whole process and points at a local object, so it is removed
        // before that object goes out of scope.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));

        // A rate-limited join has its own text; the next press joins with the code.
        h.control().injectFault(answerWith("POST", QStringLiteral("/api/v1/servers/by-id/:id/join"),
                                           devservice::Reply::rateLimited(5, QStringLiteral("Too many"))));
        h.press(QStringLiteral("landingMainAction"));
        QTRY_COMPARE(h.textOf(QStringLiteral("landingAcceptErrorText")), QStringLiteral("Too many invite requests — try again shortly."));
        QCOMPARE(sceneY(QStringLiteral("landingTitle")), titleY);
        h.press(QStringLiteral("landingMainAction"));
        QTRY_VERIFY(h.router->path().startsWith(QStringLiteral("/servers/") + rookery.serverId));
        const auto joins = h.requests("POST", QStringLiteral("/api/v1/servers/by-id/") + rookery.serverId + QStringLiteral("/join"));
        // The last join carries the code from the link, unlike joins by handle or server link,
        // whose body is empty.
        QCOMPARE(h.bodyOf(joins.last()), (QJsonObject{{QStringLiteral("invite_code"), code}}));
        QVERIFY(rookery.memberIds.contains(h.userId(QStringLiteral("jackdaw"))));
        // One use for two presses: the refused attempt did not count.
        QCOMPARE(h.serverData().invite(code)->uses, 1);
        QTRY_COMPARE(h.container->read(serverProvider).selectedServerId.value_or(QString()), rookery.serverId);
        // The joined server opens with its channels, not a list loading for ever.
        QTRY_VERIFY(h.container->read(channelProvider).isShown(rookery.serverId));
        h.serverData().removeMember(rookery, h.userId(QStringLiteral("jackdaw")));
    }

    void landingJoinsByServerLink()
    {
        ServerEntryHarness h;
        h.signInAs(QStringLiteral("jackdaw"));
        devservice::CommunityServer& rookery = h.serverByHandle(QStringLiteral("rookery"));
        // A preview without an online count shows the members alone.
        devservice::Fault preview = answerWith("GET", QStringLiteral("/api/v1/servers/:id/preview"),
            devservice::Reply::json(QJsonObject{{"server", QJsonObject{{"id", rookery.serverId}, {"name", rookery.name}}},
                                                {"member_count", 7}, {"valid", true}, {"accepting", true}}));
        // As with the failed mint, the fault is not bound to a listener. It has to be in place
        // before the page opens and asks for the preview.
        preview.listener.clear();
        h.control().injectFault(preview);
        h.go(QStringLiteral("/join/rookery"));
        QTRY_COMPARE(h.property(QStringLiteral("serverJoinLanding"), "view").toString(), QStringLiteral("accept"));
        // The injected preview gives 7 members and no online figure, so the second half of the
        // line, with its separator, is left out rather than shown as 0.
        QCOMPARE(h.textOf(QStringLiteral("landingCounts")), QStringLiteral("7 members"));
        // The preview has no picture of the server, just id and name, so the initial stands in for
        // it.
        QVERIFY(h.visible(QStringLiteral("landingInitial")));
        h.press(QStringLiteral("landingMainAction"));
        QTRY_VERIFY(h.router->path().startsWith(QStringLiteral("/servers/") + rookery.serverId));
        const auto joins = h.requests("POST", QStringLiteral("/api/v1/servers/by-id/") + rookery.serverId + QStringLiteral("/join"));
        QCOMPARE(joins.size(), 1);
        QVERIFY(joins.first().body.isEmpty());
        h.serverData().removeMember(rookery, h.userId(QStringLiteral("jackdaw")));
    }

    // A server link opened signed out shows the server with "Log in to join": the lookup and the
    // preview by grant need no account.
    void landingByServerLinkSignedOut()
    {
        ServerEntryHarness h;
        h.go(QStringLiteral("/join/rookery"));
        QTRY_COMPARE(h.property(QStringLiteral("serverJoinLanding"), "view").toString(), QStringLiteral("signIn"));
        QCOMPARE(h.textOf(QStringLiteral("landingTitle")), QStringLiteral("You've been invited to join Rookery Workshop"));
        QCOMPARE(h.textOf(QStringLiteral("landingMainAction")), QStringLiteral("Log in to join"));
    }

    void aSecondLinkShowsItsOwnServer()
    {
        // A link opened while the landing page of another is shown (a deep link, say).
        ServerEntryHarness h;
        h.signInAs(QStringLiteral("jackdaw"));
        h.go(QStringLiteral("/join/rookery"));
        QTRY_COMPARE(h.property(QStringLiteral("serverJoinLanding"), "view").toString(), QStringLiteral("accept"));
        const QString code = h.serverData().addInvite(h.serverByHandle(QStringLiteral("corvid-commons")).serverId,
                                                      h.userId(QStringLiteral("demo")), std::nullopt, std::nullopt).code;
        h.go(QStringLiteral("/invite/") + code);
        // The title is awaited since it names the server. The first link's title would still be
        // there if the page had kept what it loaded.
        QTRY_COMPARE(h.textOf(QStringLiteral("landingTitle")), QStringLiteral("You've been invited to join Corvid Commons"));
        h.go(QStringLiteral("/invite/Unknown42"));
        QTRY_COMPARE(h.property(QStringLiteral("serverJoinLanding"), "view").toString(), QStringLiteral("invalid"));
    }

    void landingDenyGoesHome()
    {
        ServerEntryHarness h;
        h.signInAs(QStringLiteral("jackdaw"));
        h.go(QStringLiteral("/join/rookery"));
        QTRY_COMPARE(h.property(QStringLiteral("serverJoinLanding"), "view").toString(), QStringLiteral("accept"));
        // Cleared once the page has loaded, so the check at the end concerns what pressing Deny
        // sends.
        h.control().clearJournal();
        h.press(QStringLiteral("landingDeny"));
        QTRY_COMPARE(h.router->location(), QStringLiteral("/"));
        QVERIFY(h.requests("POST", QStringLiteral("/join")).isEmpty());
    }

    void speaksGerman()
    {
        ServerEntryHarness h;
        h.signInAs(QStringLiteral("jackdaw"));
        h.setLanguage(QStringLiteral("de"));
        showJoinServerDialog();
        h.waitForDialog(QStringLiteral("joinServerDialog"), true);
        QCOMPARE(h.textOf(QStringLiteral("joinMainButton")), QStringLiteral("Nachschlagen"));
        h.typeInto(QStringLiteral("joinHandleField"), QStringLiteral("corvid-commons"));
        h.press(QStringLiteral("joinMainButton"));
        QTRY_COMPARE(h.textOf(QStringLiteral("joinErrorText")), QStringLiteral("Bereits beigetreten"));
        QCOMPARE(h.textOf(QStringLiteral("joinMainButton")), QStringLiteral("Server beitreten"));
        h.shot(QStringLiteral("join-de"));
        h.press(QStringLiteral("joinCancel"));
        h.waitForDialog(QStringLiteral("joinServerDialog"), false);

        devservice::CommunityServer& commons = h.serverByHandle(QStringLiteral("corvid-commons"));
        h.openServer(commons.serverId);
        // No handle is given, so the dialog goes straight to an invite code and the dropdowns are
        // there without a change of link type.
        showInviteDialog(commons.serverId, QString());
        h.waitForDialog(QStringLiteral("inviteDialog"), true);
        QTRY_VERIFY(h.visible(QStringLiteral("inviteLinkField")));
        QCOMPARE(h.find(QStringLiteral("inviteMaxUsesDropdown"))->property("displayText").toString(), QStringLiteral("Unbegrenzt"));
        QCOMPARE(h.find(QStringLiteral("inviteExpiryDropdown"))->property("displayText").toString(), QStringLiteral("Nie"));
        QCOMPARE(h.textOf(QStringLiteral("inviteSend")), QStringLiteral("Als DM senden"));
        // Everyone jackdaw knows is in the commons already.
        QTRY_VERIFY(h.visible(QStringLiteral("inviteNoFriends")));
        h.shot(QStringLiteral("invite-de"));
        h.press(QStringLiteral("inviteClose"));
        h.waitForDialog(QStringLiteral("inviteDialog"), false);

        // jackdaw belongs to the commons but not to the rookery, so an invite to the latter is
        // needed to get the accept view.
        const QString code = h.serverData().addInvite(h.serverByHandle(QStringLiteral("rookery")).serverId,
                                                      h.userId(QStringLiteral("demo")), std::nullopt, std::nullopt).code;
        h.go(QStringLiteral("/invite/") + code);
        QTRY_COMPARE(h.textOf(QStringLiteral("landingMainAction")), QStringLiteral("Annehmen"));
        QCOMPARE(h.textOf(QStringLiteral("landingTitle")), QStringLiteral("Du wurdest eingeladen, Rookery Workshop beizutreten"));
        h.press(QStringLiteral("landingOpenInApp"));
        QTRY_VERIFY(h.visible(QStringLiteral("landingDownloadHint")));
        h.shot(QStringLiteral("landing-de"));
    }
};

// Needs a full GUI application for the windows and the clipboard, so the variant without a GUI
// would not do here.
QTEST_MAIN(JoiningDialogsTest)
#include "JoiningDialogsTest.moc"
