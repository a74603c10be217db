// The panel's model against the local service: play mode opens on the favourites and picking
// mode offers only three sources; a favourite toggle sends the whole list renumbered and the
// panel follows the reloaded library; deleting an own sound goes to the user's library on the
// global service, not to the community server.

#include "core/api/real/RealApiClient.h"
#include "devservice/World.h"
#include "devservice/world/SoundboardData.h"
#include "features/soundboard/SoundboardProviders.h"
#include "features/soundboard/widgets/SoundboardPanelModel.h"
#include "support/SignedInClients.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace ch;
using namespace ch::test;

// Each test builds its own SoundboardPanelModel on the signed-in client. The shown tiles are read
// through names(), while idNamed() takes ids from the service's data, so the two sides are
// compared independently. Loads and changes are asynchronous: a test waits until the tiles have
// changed and only then looks at the journal.
class SoundboardPanelTest : public QObject {
    Q_OBJECT

    static constexpr int waitMs = SignedInClients::waitMs;
    std::unique_ptr<SignedInClients> signedIn;
    ClientHarness* client = nullptr;
    QString serverId;

    // Relies on the name being the second value of a tile row, so a new order of the tile values
    // would upset the tests here. The cast is there because tiles() is called on a model taken by
    // const reference; the rows are only read.
    QStringList names(const SoundboardPanelModel& model)
    {
        QStringList out;
        for (const KeyedRow& row : const_cast<SoundboardPanelModel&>(model).tiles()->rows())
            out << row.values.at(1).toString();
        return out;
    }
    // Returns the first match. Server sounds count only for the selected server, since another
    // server may use the same name, while a user's sound matches whoever owns it. An unknown name
    // gives an empty id.
    QString idNamed(const QString& name)
    {
        for (const auto& s : signedIn->service().world().part<devservice::SoundboardData>().sounds())
            if (s.name == name && (s.ownerId == serverId || s.ownerType == QLatin1String("user")))
                return s.soundId;
        return {};
    }

private slots:
    void init()
    {
        signedIn = std::make_unique<SignedInClients>();
        client = signedIn->signIn(QStringLiteral("demo"));
        QVERIFY(client && SignedInClients::serversLoaded(*client));
        signedIn->select(*client, QStringLiteral("Corvid Commons"));
        serverId = signedIn->service().serverNamed(QStringLiteral("Corvid Commons")).serverId;
    }
    void cleanup()
    {
        client = nullptr;
        signedIn.reset();
    }

    void modesOfferTheirSources()
    {
        SoundboardPanelModel play(client->c());
        QCOMPARE(play.source(), QStringLiteral("favorites"));
        QCOMPARE(play.sources().size(), 5);
        SoundboardPanelModel pick(client->c());
        // Switching to picking mode also moves the source from the favourites to the server's
        // sounds.
        pick.setPicking(true);
        QCOMPARE(pick.source(), QStringLiteral("server"));
        QStringList ids;
        for (const QVariant& s : pick.sources())
            ids << s.toMap().value("id").toString();
        // The lists are compared as a whole, so the order of the sources matters as well as their
        // number.
        QCOMPARE(ids, (QStringList{"server", "mine", "favorites"}));
        QVERIFY(!pick.canFavorite());
        QVERIFY(!pick.play(QStringLiteral("any")));
    }

    void favouriteToggleSendsTheWholeList()
    {
        SoundboardPanelModel model(client->c());
        model.setServerId(serverId);
        // A plain text that is not looked up in the service's data; this test sends no play
        // request that would need a real channel.
        model.setChannelId(QStringLiteral("lounge"));
        model.load();
        // The toggle extends the loaded favourites, so both stored ones must have arrived before
        // it is called. Toggled earlier, Ding would have no list to be added to.
        QVERIFY(QTest::qWaitFor([&] { return names(model) == QStringList{"Caw", "Tada"}; }, waitMs));
        signedIn->service().control().clearJournal();
        model.toggleFavorite(idNamed("Ding"));
        // The new favourite appears at the end, once the library has been loaded again.
        QVERIFY(QTest::qWaitFor([&] { return names(model) == QStringList{"Caw", "Tada", "Ding"}; }, waitMs));
        QByteArray body;
        // Keeps the body of the last matching request. If none was sent, the body stays empty,
        // parses to an empty array and fails the size check.
        for (const auto& e : signedIn->service().control().journal())
            if (e.method == "PUT" && e.path.endsWith(QLatin1String("/favorites")))
                body = e.body;
        const QJsonArray sent = QJsonDocument::fromJson(body).array();
        QCOMPARE(sent.size(), 3);
        QCOMPARE(sent.at(2).toObject().value("sound_id").toString(), idNamed("Ding"));
        // Positions count from 1, so the entry at index 2 carries position 3.
        QCOMPARE(sent.at(2).toObject().value("position").toInt(), 3);
        // A query narrows the shown source only.
        model.setQuery(QStringLiteral("DI"));
        // "DI" finds "Ding", so letter case does not count, and the tiles follow the query at
        // once, without a wait.
        QCOMPARE(names(model), QStringList{"Ding"});
    }

    // The preview shows a sound's animation with its own config and emoji; sounds without one
    // give nothing to show.
    void previewFindsTheSoundsAnimation()
    {
        SoundboardPanelModel model(client->c());
        model.setServerId(serverId);
        model.load();
        // Any tile at all shows that the library has arrived. Trophy is not among the favourites
        // on view, so animationOf() has to search the loaded library and not just the tiles.
        QVERIFY(QTest::qWaitFor([&] { return !names(model).isEmpty(); }, waitMs));
        const QVariantMap trophy = model.animationOf(idNamed("Trophy"));
        QCOMPARE(trophy.value("type").toString(), QStringLiteral("achievement"));
        QCOMPARE(trophy.value("config").toMap().value("text").toString(), QStringLiteral("First Caw of the Day"));
        QCOMPARE(trophy.value("emoji").toString(), QStringLiteral("\U0001F3C6"));
        QVERIFY(model.animationOf(idNamed("Caw")).isEmpty());
        // An unknown id gives an empty map, the same answer as for a sound without an animation.
        QVERIFY(model.animationOf(QStringLiteral("no-such-sound")).isEmpty());
    }

    void ownSoundsAreDeletedFromTheUsersLibrary()
    {
        SoundboardPanelModel model(client->c());
        model.setServerId(serverId);
        // Chosen before load(), so the first tiles to appear are already the user's own and not
        // the default favourites.
        model.setSource(QStringLiteral("mine"));
        model.load();
        QVERIFY(QTest::qWaitFor([&] { return names(model) == QStringList{"Kraa"}; }, waitMs));
        QVERIFY(model.canEdit());
        QCOMPARE(model.sound(idNamed("Kraa")).value("own").toBool(), true);
        signedIn->service().control().clearJournal();
        // Looked up before the deletion, because the path is checked afterwards, when the record
        // may be gone from the service's data.
        const QString kraa = idNamed("Kraa");
        model.deleteOwnSound(kraa);
        QVERIFY(QTest::qWaitFor([&] { return names(model).isEmpty(); }, waitMs));
        // One copy of the journal is kept, so both search iterators belong to the same list and
        // stay valid for the checks below.
        const auto journal = signedIn->service().control().journal();
        const auto del = std::find_if(journal.cbegin(), journal.cend(), [](const auto& e) { return e.method == "DELETE"; });
        QVERIFY(del != journal.cend());
        // The path alone would not tell which backend took the request, so the listener that
        // received it is compared too.
        QCOMPARE(del->listener, QStringLiteral("global"));
        QCOMPARE(del->path, QStringLiteral("/api/v1/users/me/soundboard/sounds/") + kraa);
    }
};

QTEST_MAIN(SoundboardPanelTest)
#include "SoundboardPanelTest.moc"
