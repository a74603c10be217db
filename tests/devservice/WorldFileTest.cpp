// The world kept in a file across runs of the standalone service: what is restored, and files that
// are refused without touching the new world.
#include "devservice/World.h"
#include "devservice/WorldFile.h"
#include "devservice/world/AccountData.h"
#include "devservice/world/DemoCommunities.h"
#include "devservice/world/MessageData.h"
#include "devservice/world/ServerData.h"
#include "devservice/world/SocialData.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace ch::devservice;

// Runs a seeded world through save and load on a real SQLite file in a temporary directory, so no
// test sees another's file. One test reloads into a second world and compares, one shows when a
// save reaches the disk, and a table-driven one damages a saved file and checks which result the
// load reports. The refusal test depends on a failed load leaving its target empty, since it seeds
// that same world afterwards.
class WorldFileTest : public QObject {
    Q_OBJECT

    static void seed(World& world)
    {
        world.seedDemo();
        seedCommunities(world);
    }

private slots:
    void restoresEveryKeptRecord()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("world.sqlite"));
        World first;
        seed(first);
        // This user is added on top of the seed, and its id ties together the tokens, message,
        // invite, relationship and profile created below, so the restored records must still agree
        // on it.
        User& added = first.addUser(QStringLiteral("new@corvidhall.test"), QStringLiteral("new-password"),
                                    QStringLiteral("newcomer"), QStringLiteral("Newcomer"));
        const TokenPair tokens = first.issueTokens(added.userId);
        // Taking front() here and on its channels needs the seed to have made at least one server
        // with a channel.
        CommunityServer& server = first.servers().front();
        first.part<MessageData>().addMessage(server.channels.front().channelId, added.userId, QStringLiteral("kept?"));
        first.part<ServerData>().addInvite(server.serverId, added.userId, 3, std::nullopt);
        first.part<SocialData>().setRelationship(added.userId, first.users().front().userId,
                                                 Relationship::Kind::Pending, added.userId);
        first.part<AccountData>().profile(added.userId).serverLayout = QJsonArray{QStringLiteral("folder")};
        WorldFile file(path);
        QVERIFY2(file.save(first), qPrintable(file.errorString()));

        World second;
        // Loading goes through a fresh WorldFile, so the result can come only from the disk and
        // not from anything the saving object remembers.
        QCOMPARE(WorldFile(path).load(second), WorldFile::Loaded::Restored);
        // Equal snapshots cover only what a snapshot contains. The lookups that follow check that
        // the restored records also work: login by password, both tokens, and message order.
        QCOMPARE(WorldFile::snapshot(second), WorldFile::snapshot(first));
        const User* restored = second.userByEmail(QStringLiteral("new@corvidhall.test"));
        QVERIFY(restored);
        QCOMPARE(restored->userId, added.userId);
        QVERIFY(second.checkPassword(*restored, QStringLiteral("new-password")));
        QCOMPARE(second.checkRefreshToken(tokens.refreshToken).status, TokenStatus::Valid);
        QCOMPARE(second.checkAccessToken(tokens.accessToken).userId, added.userId);
        const QList<StoredMessage> messages =
            second.part<MessageData>().messages(second.servers().front().channels.front().channelId);
        QVERIFY(!messages.isEmpty());
        // The message was added after seeding, so it must come back as the last one in its
        // channel; a load that lost the order could fail here.
        QCOMPARE(messages.last().content, QStringLiteral("kept?"));
    }

    // A save writes only what changed; an unchanged world leaves the file alone.
    void savesOnlyAChangedWorld()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("world.sqlite"));
        World world;
        seed(world);
        WorldFile file(path);
        QVERIFY(file.save(world));
        // Deleting the file makes a write visible: had the next save touched the disk, the file
        // would exist again. The same WorldFile object must be used throughout, as it is the one
        // that has already saved this world.
        QFile::remove(path);
        QVERIFY(file.save(world));
        QVERIFY(!QFileInfo::exists(path));
        // One new user is enough of a change for the next save to write, and it has to create the
        // file anew because the path is now empty.
        world.addUser(QStringLiteral("later@corvidhall.test"), QStringLiteral("pw-later-1"), QStringLiteral("later"),
                      QStringLiteral("Later"));
        QVERIFY(file.save(world));
        QVERIFY(QFileInfo::exists(path));
    }

    // Qt Test pairs this with the test of the same name by the _data suffix and runs that test
    // once per row. The kind picks how the file is prepared, and expected is the load result.
    void refusesAFileItCannotUse_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<WorldFile::Loaded>("expected");
        QTest::newRow("not a database") << QStringLiteral("garbage") << WorldFile::Loaded::Unreadable;
        QTest::newRow("no saved world") << QStringLiteral("empty") << WorldFile::Loaded::Unreadable;
        QTest::newRow("records of another shape") << QStringLiteral("shape") << WorldFile::Loaded::OtherVersion;
        QTest::newRow("damaged data") << QStringLiteral("data") << WorldFile::Loaded::Unreadable;
        QTest::newRow("no file") << QStringLiteral("none") << WorldFile::Loaded::NoFile;
    }

    void refusesAFileItCannotUse()
    {
        QFETCH(QString, kind);
        QFETCH(WorldFile::Loaded, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("world.sqlite"));
        // Garbage is written directly, with no valid SQLite header. The other kinds except "none"
        // start from a properly saved world, so that a single damaged part decides the result.
        if (kind == QLatin1String("garbage")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, '\x5a'));
        } else if (kind != QLatin1String("none")) {
            World seeded;
            seed(seeded);
            QVERIFY(WorldFile(path).save(seeded));
            // The damage is done over a separate named connection, opened after the temporary
            // WorldFile that saved the world has been destroyed.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("damage"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery query(db);
            // "empty" keeps the table but removes its rows, while the other two overwrite one
            // value and leave the other rows alone. A changed 'shape' row must give OtherVersion,
            // and a changed 'data' row Unreadable.
            if (kind == QLatin1String("empty"))
                QVERIFY(query.exec(QStringLiteral("DELETE FROM world")));
            else if (kind == QLatin1String("shape"))
                QVERIFY(query.exec(QStringLiteral("UPDATE world SET value = X'7B7D' WHERE key = 'shape'")));
            else
                QVERIFY(query.exec(QStringLiteral("UPDATE world SET value = X'83010203' WHERE key = 'data'")));
            // The order matters: the query is finished before the connection closes, and the
            // handle is cleared before removeDatabase, which warns if a QSqlDatabase still refers
            // to the connection. Removing it also frees the name for the next row.
            query.finish();
            db.close();
            db = {};
            QSqlDatabase::removeDatabase(QStringLiteral("damage"));
        }
        World world;
        WorldFile file(path);
        QCOMPARE(file.load(world), expected);
        // The new world is untouched, so the demo world can be seeded into it as on a first run.
        QVERIFY(world.users().empty());
        QVERIFY(world.servers().empty());
        world.seedDemo();
        QVERIFY(world.userByHandle(QStringLiteral("demo")));
        // With "none" there is no file to move. Otherwise the refused file must survive under the
        // ".old" name and leave the original path free.
        if (kind != QLatin1String("none")) {
            QVERIFY(file.setAside());
            QVERIFY(QFileInfo::exists(path + QStringLiteral(".old")));
            QVERIFY(!QFileInfo::exists(path));
        }
    }
};

// The guiless main supplies a QCoreApplication, which Qt SQL needs to load its driver, without
// requiring a display.
QTEST_GUILESS_MAIN(WorldFileTest)
#include "WorldFileTest.moc"
