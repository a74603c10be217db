// The user's soundboard settings against the local service: what loads (own ready sounds, the join
// sounds of every server from that server's own backend, the selected server's triggers and
// shortcuts), the join-sound saves with their error line, and the local trigger and shortcut
// changes that a live voice bar picks up through the stamp.

#include "core/storage/PreferenceStore.h"
#include "devservice/World.h"
#include "devservice/world/SoundboardData.h"
#include "features/soundboard/SoundboardShortcuts.h"
#include "features/soundboard/widgets/UserSoundboardSettingsModel.h"
#include "support/SignedInClients.h"

#include <QTest>

using namespace ch;
using namespace ch::test;

namespace {

// Finds the role's number by its name and subtracts Qt::UserRole to get the place of the value in
// the row, so the roles must be numbered from there in the order of the values. A missing row or
// an unknown name gives an invalid QVariant, which reads as an empty text or false, so a misspelt
// name does not stand out.
QVariant role(KeyedListModel* model, int row, const char* name)
{
    return model->rows().value(row).values.value(model->roleNames().keys(name).value(0) - Qt::UserRole);
}

// Gives -1 for a missing key. Passed on to role(), that reads as an empty value and does not
// crash.
int rowOf(KeyedListModel* model, const QString& key)
{
    for (int i = 0; i < model->rows().size(); ++i)
        if (model->rows()[i].key == key)
            return i;
    return -1;
}

} // namespace

// Every test gets a fresh service and client, and loaded() supplies a model that has finished
// loading. Join sounds are saved through requests, so their tests wait and then compare the model
// with the service's own record from board(). Triggers and shortcuts live in the client's
// preferences and are checked right after the call.
class UserSoundboardSettingsTest : public QObject {
    Q_OBJECT

    static constexpr int waitMs = SignedInClients::waitMs;
    std::unique_ptr<SignedInClients> signedIn;
    ClientHarness* client = nullptr;
    QString commons;
    QString userId;

    // Gives the running service's own data, so changes made through it show in the next request.
    // The reference is valid only as long as signedIn lives.
    devservice::SoundboardData& board() { return signedIn->service().world().part<devservice::SoundboardData>(); }

    // Starts a load and waits for it to end. Null means that the time ran out; a load that failed
    // still returns the model, so callers look at loadError() themselves.
    std::unique_ptr<UserSoundboardSettingsModel> loaded(const QString& serverId)
    {
        auto model = std::make_unique<UserSoundboardSettingsModel>(client->c());
        model->setServerId(serverId);
        model->load();
        if (!QTest::qWaitFor([&] { return !model->loading(); }, waitMs))
            return nullptr;
        return model;
    }

    // The first ready sound of the signed-in user, or an empty id. Without the status check it
    // could return the processing sound that one test adds.
    QString ownSound()
    {
        for (const auto& s : board().sounds())
            if (s.ownerType == QLatin1String("user") && s.ownerId == userId && s.status == QLatin1String("ready"))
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
        commons = signedIn->service().serverNamed(QStringLiteral("Corvid Commons")).serverId;
        userId = signedIn->service().world().userByEmail(QStringLiteral("demo@corvidhall.test"))->userId;
        // The tests use ownSound() without checking it, so the setup stops here if the account has
        // no ready sound.
        QVERIFY(!ownSound().isEmpty());
    }
    void cleanup()
    {
        client = nullptr;
        signedIn.reset();
    }

    // A processing own sound shows nowhere; every server's join sound is read from its own
    // backend, and a server whose join sound cannot be read shows "Default".
    void loadsFromTheRightBackends()
    {
        // A copy of an existing record, so the fields not set below hold plausible values.
        devservice::SoundRecord pending = board().sounds().constFirst();
        pending.soundId = QStringLiteral("pending-own");
        pending.ownerType = QStringLiteral("user");
        pending.ownerId = userId;
        pending.status = QStringLiteral("processing");
        board().sounds().append(pending);
        const QString rookery = signedIn->service().serverNamed(QStringLiteral("Rookery Workshop")).serverId;
        // Written straight into the service's data, so this server has a join sound of its own
        // before the model first loads.
        board().entrance(userId, rookery) = {ownSound(), true, true};
        devservice::Fault broken;
        broken.method = "GET";
        broken.path = QStringLiteral("/api/v1/servers/") + commons + QStringLiteral("/soundboard/entrance");
        // Bound to this server's listener, so the same kind of read still works for the other
        // servers.
        broken.listener = commons;
        broken.reply = devservice::Reply::error(500, QStringLiteral("boom"), QStringLiteral("boom"));
        signedIn->service().control().injectFault(broken);
        signedIn->service().control().clearJournal();

        const auto model = loaded(commons);
        QVERIFY(model);
        // One server's unreadable join sound is no failure of the whole load.
        QVERIFY(model->loadError().isEmpty());
        // The user now has two own sounds, and the processing one is left out.
        QCOMPARE(model->mySounds()->rows().size(), 1);
        QCOMPARE(model->triggers()->rows().size(), 8);
        QVERIFY(rowOf(model->triggers(), QStringLiteral("specificUserJoins")) < 0);
        QCOMPARE(rowOf(model->hotkeys(), QStringLiteral("pending-own")), -1);
        // Own sounds come after the server's in the shortcut list; the check also fails if the
        // list is empty.
        QCOMPARE(model->hotkeys()->rows().constLast().key, ownSound());

        int entranceReads = 0;
        for (const auto& e : signedIn->service().control().journal())
            if (e.path.startsWith(QLatin1String("/api/v1/servers/")) && e.path.endsWith(QLatin1String("/soundboard/entrance"))) {
                ++entranceReads;
                // Split at the slashes, "/api/v1/servers/<id>/soundboard/entrance" gives an empty
                // part 0, then api, v1, servers, and the server's id as part 4.
                const QString server = e.path.section(u'/', 4, 4);
                QCOMPARE(e.listener, signedIn->service().world().listenerIdOf(server));
            }
        // Without this the loop would also pass if no join sound had been read at all.
        QVERIFY(entranceReads >= 2);
        // The expected text goes through the same translation context as the panel, so the check
        // does not depend on the language.
        QCOMPARE(role(model->servers(), rowOf(model->servers(), commons), "valueText").toString(),
                 QCoreApplication::translate("UserSoundboardSettingsPanel", "Default"));
        const int rookeryRow = rowOf(model->servers(), rookery);
        QVERIFY(role(model->servers(), rookeryRow, "custom").toBool());
        // The text of a chosen sound contains two blanks in a row, which "Default" does not, so
        // this tells a real sound from the fallback.
        QVERIFY(role(model->servers(), rookeryRow, "valueText").toString().contains(QStringLiteral("  ")));
    }

    // A server's join sound is saved on that server's backend while another server is selected.
    void joinSoundsAreSavedWhereTheyLive()
    {
        const QString rookery = signedIn->service().serverNamed(QStringLiteral("Rookery Workshop")).serverId;
        const auto model = loaded(commons);
        QVERIFY(model);
        model->setServerSound(rookery, ownSound());
        // Once the row shows the change, the service has answered, so its record can be read below
        // without another wait.
        QVERIFY(QTest::qWaitFor([&] { return role(model->servers(), rowOf(model->servers(), rookery), "custom").toBool(); },
                                waitMs));
        QVERIFY(board().entrance(userId, rookery).enabled);
        QCOMPARE(board().entrance(userId, rookery).soundId, std::optional(ownSound()));
        // This flag is true in a server's record and false in the account-wide one checked further
        // down.
        QVERIFY(board().entrance(userId, rookery).global);
        // The selected server's record must stay untouched by a save meant for another server.
        QVERIFY(!board().entrance(userId, commons).enabled);
        model->resetServerSound(rookery);
        QVERIFY(QTest::qWaitFor([&] { return !board().entrance(userId, rookery).enabled; }, waitMs));

        model->setGlobalSound(ownSound());
        QVERIFY(QTest::qWaitFor([&] { return model->globalSoundId() == ownSound(); }, waitMs));
        // Choosing a sound keeps the switch as it was (off for a new account).
        QVERIFY(!model->globalEnabled());
        model->setGlobalEnabled(true);
        // The record under an empty server id is the account-wide one. Turning the switch on must
        // keep the sound chosen before.
        QVERIFY(QTest::qWaitFor([&] { return board().entrance(userId, QString()).enabled; }, waitMs));
        QCOMPARE(board().entrance(userId, QString()).soundId, std::optional(ownSound()));
        QVERIFY(!board().entrance(userId, QString()).global);
        QVERIFY(!model->globalSoundText().isEmpty());
    }

    // A failed save shows a red line that a trigger change keeps and a saved join sound clears.
    void theSaveErrorStaysUntilAJoinSoundIsSaved()
    {
        const auto model = loaded(commons);
        QVERIFY(model);
        devservice::Fault refused;
        refused.method = "PUT";
        refused.path = QStringLiteral("/api/v1/users/me/soundboard/entrance");
        refused.listener = QStringLiteral("global");
        refused.reply = devservice::Reply::error(503, QString(), QStringLiteral("down"));
        signedIn->service().control().injectFault(refused);
        model->setGlobalEnabled(true);
        QVERIFY(QTest::qWaitFor([&] { return !model->saveError().isEmpty(); }, waitMs));
        // Trigger changes go to the local preferences and send no join sound, so they must not
        // clear the error line.
        model->setTriggerEnabled(QStringLiteral("selfMute"), true);
        QVERIFY(!model->saveError().isEmpty());
        // The same call now has to succeed, so the test counts on the injected fault answering one
        // request only.
        model->setGlobalEnabled(true);
        QVERIFY(QTest::qWaitFor([&] { return model->saveError().isEmpty(); }, waitMs));
    }

    void withoutAServerOnlyTheAccountPartsShow()
    {
        const auto model = loaded(QString());
        QVERIFY(model);
        QVERIFY(model->loadError().isEmpty());
        // Triggers and shortcuts belong to a server, so both lists are empty without one, while
        // the user's own sounds still load.
        QCOMPARE(model->triggers()->rows().size(), 0);
        QCOMPARE(model->hotkeys()->rows().size(), 0);
        QCOMPARE(model->mySounds()->rows().size(), 1);
        model->setTriggerSound(QStringLiteral("selfMute"), ownSound());
        // The key is the bare prefix with no server id behind it; a change made without a server
        // must not leave such an entry.
        QVERIFY(!client->preferences->contains(QStringLiteral("soundboard_triggers_")));
    }

    void triggersKeepTheirSwitchAndSound()
    {
        const auto model = loaded(commons);
        QVERIFY(model);
        model->setTriggerEnabled(QStringLiteral("selfMute"), true);   // on without a sound
        model->setTriggerSound(QStringLiteral("selfMute"), ownSound());
        model->setTriggerEnabled(QStringLiteral("selfMute"), false);
        // Giving a sound to a trigger that has no entry yet also switches it on, which is why the
        // second stored entry ends up enabled.
        model->setTriggerSound(QStringLiteral("selfUnmute"), ownSound());
        model->setTriggerSound(QStringLiteral("selfUnmute"), QString());  // "None" keeps the switch
        // A new store reads the preferences again, so this checks what was saved and not what the
        // model remembers. Five changes leave two entries, because each trigger's entry is updated
        // in place.
        const auto stored = SoundboardTriggerStore(*client->preferences).load(commons);
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored[0], (SoundboardTriggerAssignment{SoundboardTrigger::selfMute, ownSound(), {}, false, {}}));
        QCOMPARE(stored[1], (SoundboardTriggerAssignment{SoundboardTrigger::selfUnmute, {}, {}, true, {}}));
        const int mute = rowOf(model->triggers(), QStringLiteral("selfMute"));
        QVERIFY(role(model->triggers(), mute, "soundText").toString().contains(QStringLiteral("  ")));
        QCOMPARE(role(model->triggers(), rowOf(model->triggers(), QStringLiteral("selfUnmute")), "soundText").toString(),
                 QStringLiteral("None"));
        QCOMPARE(role(model->triggers(), mute, "enabled").toBool(), false);
        // The trigger still has its sound, but it is switched off, so there is nothing to play.
        QVERIFY(!checkTrigger(*client->preferences, commons, SoundboardTrigger::selfMute, std::nullopt));
    }

    // Giving a sound a combination another sound holds moves it; every change bumps the stamp.
    void assigningATakenCombinationMovesIt()
    {
        const auto model = loaded(commons);
        QVERIFY(model);
        // The combination moves from one row to another, so two sounds are needed.
        QVERIFY(model->hotkeys()->rows().size() >= 2);
        const QString first = model->hotkeys()->rows()[0].key;
        const QString second = model->hotkeys()->rows()[1].key;
        // assignHotkey() takes the binding as a map, the same form that the store writes as JSON.
        const QVariantMap ctrlShift1 = HotkeyBinding{'1', true, true}.toJson().toVariantMap();
        const qint64 stampBefore = client->c().read(soundboardHotkeyStampProvider);
        model->assignHotkey(first, ctrlShift1);
        QCOMPARE(role(model->hotkeys(), 0, "label").toString(), QStringLiteral("Ctrl+Shift+1"));
        model->assignHotkey(second, ctrlShift1);
        // The first sound loses the combination without a call of its own, as one combination can
        // belong to one sound only.
        QCOMPARE(role(model->hotkeys(), 0, "label").toString(), QString());
        QCOMPARE(role(model->hotkeys(), 1, "label").toString(), QStringLiteral("Ctrl+Shift+1"));
        model->clearHotkey(second);
        QCOMPARE(role(model->hotkeys(), 1, "label").toString(), QString());
        // Two assignments and one clearing make three steps. Moving the combination touches two
        // sounds but counts as a single change.
        QCOMPARE(client->c().read(soundboardHotkeyStampProvider), stampBefore + 3);
        // Clearing removes the entry and does not keep one with an empty binding, so nothing is
        // left after the move and the clearing.
        QVERIFY(SoundboardHotkeyStore(*client->preferences).load(commons).isEmpty());
    }

    // A stored list that does not read is no lock: the panel loads and the next change repairs it.
    void aDamagedStoredListStillLoads()
    {
        // Damaged in two ways: the array is never closed, and the binding is a number where an
        // object belongs.
        client->preferences->setString(SoundboardHotkeyStore::key(commons), QStringLiteral("[{\"binding\":5}"));
        const auto model = loaded(commons);
        QVERIFY(model);
        QVERIFY(model->loadError().isEmpty());
        model->assignHotkey(model->hotkeys()->rows()[0].key, HotkeyBinding{'2', true}.toJson().toVariantMap());
        // The unreadable text counts as an empty list, so the new shortcut is the only entry after
        // the save.
        QCOMPARE(SoundboardHotkeyStore(*client->preferences).load(commons).size(), 1);
    }

    void aFailedLoadShowsItsError()
    {
        devservice::Fault broken;
        broken.method = "GET";
        broken.path = QStringLiteral("/api/v1/users/me/soundboard");
        broken.listener = QStringLiteral("global");
        broken.reply = devservice::Reply::error(500, QStringLiteral("Storage is down"), QStringLiteral("down"));
        signedIn->service().control().injectFault(broken);
        const auto model = loaded(commons);
        // The load ended, though with an error, so loaded() returns the model and not null.
        QVERIFY(model);
        // The message reaches the user as the server worded it; the short "down" from the same
        // reply is not what is shown.
        QCOMPARE(model->loadError(), QStringLiteral("Storage is down"));
    }
};

QTEST_MAIN(UserSoundboardSettingsTest)
#include "UserSoundboardSettingsTest.moc"
