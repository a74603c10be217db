// The server list on its own: merging server updates, selection and removal with the selected
// community-server URL they point at.
#include "core/api/SelectedCsUrl.h"
#include "core/auth/AuthNotifier.h"
#include "core/servers/ServerState.h"
#include "core/websocket/GatewayEvent.h"

#include <QJsonDocument>
#include <QTest>

using namespace ch;

namespace {

Server server(const QString& id, const QString& csUrl)
{
    return Server::fromJson(QJsonObject{{"server_id", id}, {"name", id}, {"cs_url", csUrl}, {"icon_url", "http://i/" + id},
                                        {"icon_thumb_url", "http://t/" + id}, {"description", "about " + id},
                                        {"max_upload_bytes", 10}});
}

} // namespace

// All tests work through one container, which init() builds anew before each test, so a selection
// or a changed list does not leak into the next.
class ServerStateTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ProviderContainer> container;
    // Looked up on each call instead of being stored, since a stored reference would outlive the
    // container it came from.
    ServerNotifier& notifier() { return container->read(serverProvider.notifier()); }
    std::optional<QString> url() { return container->read(selectedCsUrlProvider); }

private slots:
    void init()
    {
        // Nobody signed in: nothing is loaded, the test sets the list.
        container = std::make_unique<ProviderContainer>(
            std::vector<Override>{overrideWithValue(currentUserIdProvider, std::optional<QString>())});
        // The order matters: a later test finds "b" at index 1.
        notifier().setServers({server("a", "http://a"), server("b", "http://b")});
    }
    void cleanup() { container.reset(); }

    void mergeUpdate_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("name");
        // An empty optional means that the field is expected to be cleared. Rows must stream the
        // exact optional type, which is why the plain 10 is wrapped.
        QTest::addColumn<std::optional<QString>>("icon");
        QTest::addColumn<std::optional<qint64>>("upload");
        QTest::addColumn<std::optional<QString>>("description");
        const std::optional<QString> icon = QStringLiteral("http://i/a");
        const std::optional<QString> about = QStringLiteral("about a");
        // A field the update does not mention keeps its old value.
        QTest::newRow("name only") << R"({"name":"Renamed"})" << "Renamed" << icon << std::optional<qint64>(10) << about;
        // A limit written with a decimal point is still accepted as a number of bytes.
        QTest::newRow("float limit truncated") << R"({"max_upload_bytes":1048576.0})" << "a" << icon
                                               << std::optional<qint64>(1048576) << about;
        // A removed icon or description is removed here too; a null name is no name.
        QTest::newRow("nulls clear what may be empty") << R"({"icon_url":null,"description":null,"name":null})" << "a"
                                                       << std::optional<QString>() << std::optional<qint64>(10)
                                                       << std::optional<QString>();
        // A value of the wrong kind is treated like a missing one, unlike null, which clears the
        // icon and the description.
        QTest::newRow("wrong kinds ignored") << R"({"name":5,"max_upload_bytes":"big"})" << "a" << icon
                                             << std::optional<qint64>(10) << about;
    }
    void mergeUpdate()
    {
        QFETCH(QString, data);
        const Server merged = mergeServerUpdate(server("a", "http://a"), QJsonDocument::fromJson(data.toUtf8()).object());
        QTEST(merged.name(), "name");
        QTEST(merged.iconUrl(), "icon");
        QTEST(merged.maxUploadBytes(), "upload");
        QTEST(merged.description(), "description");
        QCOMPARE(merged.csUrl(), QStringLiteral("http://a"));
        if (!merged.iconUrl())
            QCOMPARE(merged.iconThumbUrl(), std::nullopt);
    }

    void updatesOnlyTheListedServer()
    {
        ServerUpdateEvent event;
        event.serverId = "zz";
        event.data = QJsonObject{{"name", "x"}};
        // A copy taken before the update. An unknown id must leave the list equal to it, neither
        // changing an entry nor adding one.
        const QList<Server> before = container->read(serverProvider).servers;
        notifier().applyServerUpdate(event);
        QCOMPARE(container->read(serverProvider).servers, before);
        event.serverId = "b";
        notifier().applyServerUpdate(event);
        QCOMPARE(container->read(serverProvider).servers[1].name(), QStringLiteral("x"));
    }

    void selectionPointsAtTheServersBackend()
    {
        notifier().selectServer("b");
        QCOMPARE(url(), std::optional<QString>("http://b"));
        QCOMPARE(container->read(selectedServerProvider)->serverId(), QStringLiteral("b"));
        // An id the list does not hold leaves no backend, never the previous one.
        notifier().selectServer("later");
        QCOMPARE(url(), std::nullopt);
        QCOMPARE(container->read(selectedServerProvider), std::nullopt);
        // Once the list holds it, its backend is used.
        notifier().setServers({server("a", "http://a"), server("later", "http://later")});
        QCOMPARE(url(), std::optional<QString>("http://later"));
        notifier().clearSelection();
        QCOMPARE(url(), std::nullopt);
        QCOMPARE(container->read(serverProvider).selectedServerId, std::nullopt);
    }

    void deleteClearsOnlyItsOwnSelection()
    {
        notifier().selectServer("a");
        ServerDeleteEvent other;
        other.serverId = "b";
        // Removing "b" shortens the list but must not touch the selection, which belongs to "a".
        notifier().applyServerDelete(other);
        QCOMPARE(container->read(serverProvider).servers.size(), 1);
        QCOMPARE(url(), std::optional<QString>("http://a"));
        ServerDeleteEvent selected;
        selected.serverId = "a";
        // Removing the selected server has to clear the id as well as the URL; otherwise the id
        // would point at a server that is no longer listed.
        notifier().applyServerDelete(selected);
        QVERIFY(container->read(serverProvider).servers.isEmpty());
        QCOMPARE(container->read(serverProvider).selectedServerId, std::nullopt);
        QCOMPARE(url(), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(ServerStateTest)
#include "ServerStateTest.moc"
