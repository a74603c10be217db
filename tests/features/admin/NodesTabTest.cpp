// The clusters and nodes panel against the local service: moving a node sends only its new
// cluster (and nothing for its own one), a pasted private key never leaves the machine, a node
// id with "/" or ".." stays one path segment, and a node whose cluster is unknown is still listed.
#include "support/RequestJournal.h"
#include "support/SignedInClients.h"

#include "features/admin/NodesModel.h"

#include "core/ui/ViewRoutines.h"
#include "devservice/World.h"
#include "devservice/world/AdminData.h"
#include "devservice/world/AdminDemo.h"

#include <QJsonDocument>
#include <QQuickItem>
#include <QTest>

using namespace ch;
using namespace ch::test;

namespace {
constexpr int waitMs = 10000;
const QString publicPem = QStringLiteral("-----BEGIN PUBLIC KEY-----\nMCowBQYDK2VwAyEAGb9ECWmEzf6FQbrBZ9w7lshQhqowtrbLDFw4rXAxZuE=\n-----END PUBLIC KEY-----");
}

class NodesTabTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SignedInClients> signedIn;
    DevServiceFixture* service = nullptr;
    ClientHarness* raven = nullptr;
    std::unique_ptr<QQuickItem> host;

    devservice::AdminData& admin() { return service->world().part<devservice::AdminData>(); }
    QList<devservice::JournalEntry> writes()
    {
        return requestsWhere(*service, [](const devservice::JournalEntry& e) { return e.method != "GET"; });
    }

private slots:
    void keyFaults_data()
    {
        QTest::addColumn<QString>("pem");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("public key") << publicPem << true;
        QTest::newRow("private key") << "-----BEGIN PRIVATE KEY-----\nMC4CAQAwBQYDK2VwBCIEI=\n-----END PRIVATE KEY-----" << false;
        QTest::newRow("public and private") << publicPem + "\n-----BEGIN PRIVATE KEY-----\nx\n-----END PRIVATE KEY-----" << false;
        QTest::newRow("two public keys") << publicPem + "\n" + publicPem << false;
        QTest::newRow("bare base64") << "MCowBQYDK2VwAyEAGb9ECWmEzf6FQbrBZ9w7lshQhqowtrbLDFw4rXAxZuE=" << false;
    }
    void keyFaults()
    {
        QFETCH(QString, pem);
        QFETCH(bool, accepted);
        QCOMPARE(NodesModel::publicKeyFault(pem).isEmpty(), accepted);
    }

    void init()
    {
        if (QTest::currentDataTag() && *QTest::currentDataTag())
            return;
        signedIn = std::make_unique<SignedInClients>(DevServiceFixture::Seed::Demo);
        service = &signedIn->service();
        devservice::seedAdminDemo(service->world());
        raven = signedIn->signIn(QStringLiteral("raven"));
        QVERIFY(raven);
        host = std::make_unique<QQuickItem>();
        ViewRoutines::instance()->registerHost(host.get(), host.get(), true);
        service->control().clearJournal();
    }
    void cleanup()
    {
        if (host)
            ViewRoutines::instance()->unregisterHost(host.get());
        ViewRoutines::instance()->snackBars()->clear();
        host.reset();
        signedIn.reset();
    }

    void movingSendsOnlyTheNewClusterAndReloads()
    {
        NodesModel nodes;
        nodes.setContainer(&raven->c());
        nodes.reload();
        QVERIFY(QTest::qWaitFor([&] { return !nodes.loading() && nodes.clusters()->rowCount() >= 2; }, waitMs));
        const devservice::NodeRecord node = admin().nodes().first();
        const QString target = admin().clusters().at(1).clusterId;
        nodes.moveNode(node.nodeId, node.clusterId, node.clusterId);
        nodes.moveNode(node.nodeId, QString(), node.clusterId);
        QTest::qWait(50);
        QVERIFY(writes().isEmpty());

        nodes.moveNode(node.nodeId, target, node.clusterId);
        QVERIFY(QTest::qWaitFor([&] { return ViewRoutines::instance()->snackBars()->text() == QLatin1String("Node moved"); }, waitMs));
        QCOMPARE(admin().node(node.nodeId)->clusterId, target);
        QCOMPARE(writes().size(), 1);
        QCOMPARE(writes().first().method, QByteArray("PATCH"));
        QCOMPARE(QJsonDocument::fromJson(writes().first().body).object(), (QJsonObject{{"cluster_id", target}}));
        QVariantList moved;
        auto listed = [&] {
            for (int i = 0; i < nodes.clusters()->rowCount(); ++i)
                if (nodes.clusters()->get(i, QStringLiteral("clusterId")).toString() == target)
                    moved = nodes.clusters()->get(i, QStringLiteral("nodes")).toList();
            return std::any_of(moved.cbegin(), moved.cend(), [&](const QVariant& v) { return v.toMap().value("nodeId") == node.nodeId; });
        };
        QVERIFY(QTest::qWaitFor(listed, waitMs));
    }

    void aPrivateKeyNeverLeavesAndOddIdsStayOneSegment()
    {
        NodesModel nodes;
        nodes.setContainer(&raven->c());
        const QString node = admin().nodes().first().nodeId;
        nodes.enrollKey(node, QStringLiteral("-----BEGIN PRIVATE KEY-----\nMC4CAQAwBQYDK2VwBCIEIJ+DYvh6SEqVTm50DFtMDoQikTmiCqirVv9mWG9qfSnF\n-----END PRIVATE KEY-----"));
        nodes.enrollKey(node, QStringLiteral("   "));
        QTest::qWait(50);
        QVERIFY(writes().isEmpty());
        QVERIFY(ViewRoutines::instance()->snackBars()->text().contains(QLatin1String("private key")));

        nodes.enrollKey(node, QStringLiteral("  ") + publicPem + QStringLiteral("\n"));
        QVERIFY(QTest::qWaitFor([&] { return !admin().node(node)->publicKeyPem.isEmpty(); }, waitMs));
        QCOMPARE(writes().first().path, QStringLiteral("/api/v1/admin/nodes/%1/keys").arg(node));
        QCOMPARE(QJsonDocument::fromJson(writes().first().body).object().value("public_key_pem").toString(), publicPem);

        service->control().clearJournal();
        nodes.enrollKey(QStringLiteral("../users/x"), publicPem);
        QVERIFY(QTest::qWaitFor([&] { return writes().size() == 1; }, waitMs));
        QCOMPARE(writes().at(0).path, QStringLiteral("/api/v1/admin/nodes/..%2Fusers%2Fx/keys"));
        // A bare ".." is no node id the service could mean: refused before sending, and said so.
        ViewRoutines::instance()->snackBars()->clear();
        nodes.enrollKey(QStringLiteral(".."), publicPem);
        QVERIFY(QTest::qWaitFor([&] { return ViewRoutines::instance()->snackBars()->text().startsWith(QLatin1String("Enroll failed: ")); }, waitMs));
        QCOMPARE(writes().size(), 1);
    }

    void aNodeOfAnUnknownClusterIsStillListed()
    {
        admin().nodes().append(devservice::NodeRecord{QStringLiteral("lost-node"), QStringLiteral("Lost"), QStringLiteral("gone-cluster"),
                                                      QString(), QDateTime::currentDateTimeUtc()});
        NodesModel nodes;
        nodes.setContainer(&raven->c());
        nodes.reload();
        QVERIFY(QTest::qWaitFor([&] { return !nodes.loading() && nodes.clusters()->rowCount() > 0; }, waitMs));
        QStringList ids;
        for (const QVariant& v : nodes.unassigned())
            ids.append(v.toMap().value("nodeId").toString());
        QVERIFY2(ids.contains(QStringLiteral("lost-node")), qPrintable(ids.join(',')));
    }
};

QTEST_MAIN(NodesTabTest)
#include "NodesTabTest.moc"
