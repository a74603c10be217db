// A second account joins a server of the demo account through the local service's control
// routes (as `scripts/second-account` does it): by a link the demo client minted, in every form
// the client shares, by a bare code and by the server's handle. The demo client's member list
// shows the newcomer without a reload of its own; refusals come back as the join route gives them.
#include "support/SignedInClients.h"

#include "features/servers/InviteLinks.h"
#include "features/servers/ServerSettingsState.h"

#include "core/servers/ServerState.h"
#include "devservice/World.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTest>

using namespace ch;
using namespace ch::test;

namespace {
// Upper limit in milliseconds for each wait; a wait ends as soon as its condition holds.
constexpr int waitMs = 10000;
}

// QTest calls init() and cleanup() around each data row, so every row gets newly built clients and
// a join or spent invite does not carry over to the next.
class SecondAccountJoinTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SignedInClients> signedIn;
    // Both pointers are borrowed through signedIn and set again by init(); use them only between
    // init() and cleanup().
    DevServiceFixture* service = nullptr;
    ClientHarness* demo = nullptr;
    QNetworkAccessManager http;

    // Returns a reference into the service, so a test can change the server's settings directly.
    devservice::CommunityServer& commons() { return service->serverNamed(QStringLiteral("Corvid Commons")); }

    // Status and body of a control request.
    std::pair<int, QJsonObject> control(const QString& path, const QJsonObject& body)
    {
        QNetworkRequest request(QUrl(service->globalUrl() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        QNetworkReply* reply = http.post(request, QJsonDocument(body).toJson());
        // Waiting this way keeps the event loop running, which the reply needs in order to finish.
        // A timeout yields status 0, which matches no expected status.
        if (!QTest::qWaitFor([&] { return reply->isFinished(); }, waitMs))
            return {0, {}};
        // Deletion is put off until the event loop runs again, so the reply can still be read
        // below.
        reply->deleteLater();
        return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                QJsonDocument::fromJson(reply->readAll()).object()};
    }

    // Looks the user up in the service's world but searches the demo client's own state, so true
    // means the news has reached the client. The handle must belong to a known user, as the lookup
    // is dereferenced.
    bool demoSeesMember(const QString& handle)
    {
        const QString id = service->world().userByHandle(handle)->userId;
        return demo->c().read(serverSettingsProvider(commons().serverId)).findMember(id) != nullptr;
    }

private slots:
    void init()
    {
        // Requests go straight to the local service, whatever proxy the machine has set.
        http.setProxy(QNetworkProxy::NoProxy);
        signedIn = std::make_unique<SignedInClients>();
        service = &signedIn->service();
        demo = signedIn->signIn();
        QVERIFY(demo);
        QVERIFY(SignedInClients::serversLoaded(*demo));
        signedIn->select(*demo, commons().name);
        signedIn->keep(*demo, serverSettingsProvider(commons().serverId));
        // The member list has to be filled before a test body runs; on an empty list the checks
        // that treepie is absent would prove nothing.
        QTRY_VERIFY_WITH_TIMEOUT(!demo->c().read(serverSettingsProvider(commons().serverId)).members.isEmpty(), waitMs);
    }

    void cleanup() { signedIn.reset(); }

    void joinsByALinkTheDemoMintedOrByHandle_data()
    {
        QTest::addColumn<QString>("form");
        QTest::newRow("web invite link") << "invite";
        QTest::newRow("app invite link") << "app-invite";
        QTest::newRow("join link with code") << "join-code";
        QTest::newRow("bare code") << "code";
        QTest::newRow("server handle") << "handle";
    }
    void joinsByALinkTheDemoMintedOrByHandle()
    {
        QFETCH(QString, form);
        // The final 1 limits the invite to a single use, which the second join below relies on.
        const QString code = valueOf(demo->c().read(apiClientProvider)->servers()->createInvite(commons().serverId, std::nullopt, 1));
        const QString handle = commons().handle;
        // The bare code is wrapped in spaces, so surrounding blanks have to be accepted. The
        // "handle" form leaves the link empty, and that alone selects the server_handle key
        // further down.
        const QString link = form == "invite"       ? inviteLinkFor(code)
                             : form == "app-invite" ? appInviteLinkFor(code)
                             : form == "join-code"  ? joinLinkFor(handle) + QLatin1Char('/') + code
                             : form == "code"       ? QStringLiteral("  ") + code + QStringLiteral(" ")
                                                    : QString();
        QJsonObject body{{"account", "treepie"}};
        body.insert(link.isEmpty() ? "server_handle" : "link", link.isEmpty() ? handle : link);
        QVERIFY(!demoSeesMember("treepie"));
        const auto [status, answer] = control("/_control/act-as/join", body);
        QCOMPARE(status, 200);
        QCOMPARE(answer.value("server_id").toString(), commons().serverId);
        // The answer to the join and the update of the demo's list arrive separately, so the list
        // is polled.
        QTRY_VERIFY_WITH_TIMEOUT(demoSeesMember("treepie"), waitMs);
        // A join by handle spends no code. The second try uses another account, so the refusal
        // cannot come from treepie being a member already.
        if (!link.isEmpty()) {
            // One use only: spent for the next account.
            const auto [again, refusal] = control("/_control/act-as/join", QJsonObject{{"account", "starling"}, {"link", link}});
            QCOMPARE(again, 404);
            QCOMPARE(refusal.value("code").toString(), QStringLiteral("invalid_invite"));
        }
    }

    // An unknown account and a body with nothing to join both give 422, a target that does not
    // exist gives 404, and a closed server gives 403.
    void refusalsComeFromTheJoinRules_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<bool>("inviteOnly");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("unknown account") << QJsonObject{{"account", "nobody"}, {"link", "abc"}} << false << 422 << "validation_error";
        QTest::newRow("nothing to join") << QJsonObject{{"account", "treepie"}} << false << 422 << "validation_error";
        QTest::newRow("unknown code") << QJsonObject{{"account", "treepie"}, {"link", "https://corvidhall.app/invite/nope"}}
                                      << false << 404 << "invalid_invite";
        QTest::newRow("unknown server handle") << QJsonObject{{"account", "treepie"}, {"server_handle", "no-such-server"}}
                                               << false << 404 << "server_not_found";
        QTest::newRow("handle of an invite-only server") << QJsonObject{{"account", "treepie"}, {"server_handle", "@commons"}}
                                                         << true << 403 << "invite_required";
    }
    void refusalsComeFromTheJoinRules()
    {
        QFETCH(QJsonObject, body);
        QFETCH(bool, inviteOnly);
        QFETCH(int, status);
        QFETCH(QString, code);
        if (inviteOnly) {
            commons().joinMode = QStringLiteral("invite_only");
            // Replaces the handle from the table row with the server's real one, so the request
            // finds the server and is refused for its join mode, with 403 and not 404.
            body.insert("server_handle", commons().handle);
        }
        const auto [got, answer] = control("/_control/act-as/join", body);
        QCOMPARE(got, status);
        QCOMPARE(answer.value("code").toString(), code);
        // A refusal must also leave the membership as it was, not just return an error.
        QVERIFY(!demoSeesMember("treepie"));
    }
};

QTEST_MAIN(SecondAccountJoinTest)
#include "SecondAccountJoinTest.moc"
