// The server's soundboard tab against the local service: every control sends a patch of its own
// one key (a slider only on release, rounded), the screen follows the server's answer, and a
// refusal shows the error while the control falls back to the saved value; deletes take the
// sound off the list only once the server agreed.

#include "core/api/real/RealApiClient.h"
#include "devservice/World.h"
#include "devservice/world/SoundboardData.h"
#include "features/soundboard/widgets/ServerSoundboardSettingsModel.h"
#include "support/SignedInClients.h"

#include <QJsonDocument>
#include <QTest>

using namespace ch;
using namespace ch::test;

// Each test gets a fresh service and a client signed in to it. The model under test talks to that
// service, and results are checked from three sides: the model's own properties, the service's
// stored data and its journal of requests. Answers arrive through the event loop, so checks that
// depend on one wait with qWaitFor, while checks made right after a call cover what the model does
// before the answer.
class ServerSoundboardSettingsTest : public QObject {
    Q_OBJECT

    static constexpr int waitMs = SignedInClients::waitMs;
    // Owns the service and the signed-in clients. client below is a plain pointer obtained from
    // it, so it is valid only between init and cleanup.
    std::unique_ptr<SignedInClients> signedIn;
    ClientHarness* client = nullptr;
    QString serverId;

    // The server sounds the demo world seeds for this server.
    int seededSounds()
    {
        // Counting the service's own data keeps the test independent of how many sounds are
        // seeded. Sounds of users and of other servers are left out.
        int n = 0;
        for (const auto& s : signedIn->service().world().part<devservice::SoundboardData>().sounds())
            n += s.ownerType == QLatin1String("server") && s.ownerId == serverId ? 1 : 0;
        return n;
    }

    QList<QByteArray> patchBodies()
    {
        // Returns the bodies in the order of the journal. Each one is parsed and written again in
        // compact form, so spacing does not affect the comparison.
        QList<QByteArray> out;
        for (const auto& e : signedIn->service().control().journal())
            if (e.method == "PATCH" && e.path.endsWith(QLatin1String("/soundboard/settings")))
                out << QJsonDocument::fromJson(e.body).toJson(QJsonDocument::Compact);
        return out;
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
        // The pointer is cleared before its owner goes, so nothing is left pointing at a destroyed
        // client.
        client = nullptr;
        signedIn.reset();
    }

    void eachChangeSendsItsOwnKey()
    {
        ServerSoundboardSettingsModel model(client->c());
        model.setServerId(serverId);
        QVERIFY(QTest::qWaitFor([&] { return !model.loading(); }, waitMs));
        QVERIFY(model.loadError().isEmpty());
        QVERIFY(model.enabled());
        QCOMPARE(model.playsText(), QStringLiteral("5"));
        QCOMPARE(model.bytesText(), QStringLiteral("2.0 MB"));
        QCOMPARE(model.sounds()->rowCountValue(), seededSounds());
        // From here the journal holds only what the controls send, which the exact count of three
        // patches below depends on.
        signedIn->service().control().clearJournal();

        model.setEnabled(false);
        // Nothing changes before the answer.
        QVERIFY(model.enabled());
        QVERIFY(QTest::qWaitFor([&] { return !model.enabled(); }, waitMs));

        // Dragging changes only the text, rounded from 7.4 to 7. No patch may leave here; one
        // would show up as an extra entry in the list at the end.
        model.dragPlays(7.4);
        QCOMPARE(model.playsText(), QStringLiteral("7"));
        model.dragPlays(12.2);
        // The release sends the rounded value, so 12.2 goes out as the integer 12.
        model.releasePlays(12.2);
        QCOMPARE(model.playsText(), QStringLiteral("12"));
        // Waits on the service's stored limit and not on the model, whose text already said 12
        // before any answer.
        QVERIFY(QTest::qWaitFor([&] { return signedIn->service().world().part<devservice::SoundboardData>()
                                                  .limits(serverId).maxPlaysPer10s == 12; }, waitMs));
        // 983040 is 960 * 1024. It lies below one megabyte, so the text changes from the MB form
        // to "960 KB".
        model.releaseBytes(983040.0);
        QVERIFY(QTest::qWaitFor([&] { return model.bytesText() == QLatin1String("960 KB") && patchBodies().size() == 3; },
                                waitMs));
        // Three changes give three bodies with one key each, in the order they were made. A body
        // that repeated the other settings could overwrite what someone else changed in the
        // meantime.
        QCOMPARE(patchBodies(), (QList<QByteArray>{R"({"enabled":false})", R"({"max_plays_per_10s":12})",
                                                   R"({"max_sound_file_bytes":983040})"}));
    }

    void aRefusalShowsTheErrorAndTheSavedValue()
    {
        ServerSoundboardSettingsModel model(client->c());
        model.setServerId(serverId);
        QVERIFY(QTest::qWaitFor([&] { return !model.loading(); }, waitMs));
        // The star stands for the server id in the path. Only PATCH is matched, so reading the
        // settings still works. The last part of this test needs the fault to be used up by the
        // one refused request, as the next patch must succeed.
        devservice::Fault refused;
        refused.method = "PATCH";
        refused.path = QStringLiteral("/api/v1/servers/*/soundboard/settings");
        refused.reply = devservice::Reply::forbidden(QStringLiteral("Missing permission: Manage Server"));
        signedIn->service().control().injectFault(refused);
        // 15 differs from the saved 5, so the checks below can tell a value that fell back from
        // one that stayed where it was released.
        model.releasePlays(15);
        QVERIFY(QTest::qWaitFor([&] { return !model.actionError().isEmpty(); }, waitMs));
        QCOMPARE(model.actionError(), QStringLiteral("Missing permission: Manage Server"));
        QCOMPARE(model.playsText(), QStringLiteral("5"));
        // The slider position is checked apart from the text, since both have to return to the
        // saved value.
        QCOMPARE(model.playsPosition(), 5.0);
        // The next success removes the error.
        model.setSuperAnimationsEnabled(false);
        QVERIFY(QTest::qWaitFor([&] { return model.actionError().isEmpty(); }, waitMs));
        // There is no wait here: once the error is gone, the new value must already be in place.
        QVERIFY(!model.superAnimationsEnabled());
    }

    void deleteRemovesTheSoundOnceTheServerAgreed()
    {
        ServerSoundboardSettingsModel model(client->c());
        model.setServerId(serverId);
        QVERIFY(QTest::qWaitFor([&] { return !model.loading(); }, waitMs));
        // The row's key is also the sound's id on the service, as the lookup at the end of this
        // test shows.
        const QString first = model.sounds()->rows().first().key;
        const int before = model.sounds()->rowCountValue();
        model.deleteSound(first);
        // The row is marked at once but stays in the list until the answer comes.
        QCOMPARE(model.sounds()->get(0, QStringLiteral("deleting")).toBool(), true);
        QVERIFY(QTest::qWaitFor([&] { return model.sounds()->rowCountValue() == before - 1; }, waitMs));
        // Checks the service as well, so a row that was merely hidden in the model would not pass.
        QVERIFY(!signedIn->service().world().part<devservice::SoundboardData>().sound(first));
        QVERIFY(model.actionError().isEmpty());
    }
};

QTEST_MAIN(ServerSoundboardSettingsTest)
#include "ServerSoundboardSettingsTest.moc"
