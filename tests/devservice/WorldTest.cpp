// The in-memory world: the seeded demo world, password storage and the life of tokens.
#include "devservice/World.h"

#include <QtTest>

using namespace ch::devservice;

// Checks World on its own, without a network or a client. Apart from the id test, which needs no
// instance, each test builds a fresh World, so accounts, tokens and lifetimes set in one test do
// not reach the next. Accounts are added first, tokens are then issued for their ids, and the
// checks ask the world for the status it now gives each token.
class WorldTest : public QObject {
    Q_OBJECT

private slots:
    // As a real service's: each id sorts after every earlier one as text, even many a millisecond.
    void idsSortInTheOrderIssued()
    {
        QStringList ids;
        for (int i = 0; i < 20000; ++i)
            ids << World::newId();
        // The sorted copy is compared with the issue order, so a single id that sorts before an
        // earlier one fails the test.
        QStringList sorted = ids;
        sorted.sort();
        QCOMPARE(sorted, ids);
        // Two equal neighbours would pass the sort comparison, so the set proves that no id was
        // issued twice.
        QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
        QCOMPARE(ids.first().size(), 36);
    }

    void demoWorldHasTheDemoAccountAndTwoServers()
    {
        World world;
        world.seedDemo();
        // The address is given in capitals on purpose: the lookup must ignore case.
        const User* demo = world.userByEmail(QStringLiteral("DEMO@corvidhall.test"));
        QVERIFY(demo);
        QCOMPARE(demo->globalHandle, QStringLiteral("demo"));
        QCOMPARE(demo->displayName, QStringLiteral("Demo"));
        QVERIFY(world.checkPassword(*demo, QStringLiteral("demo-password")));
        // This compares pointers, so both lookups must lead to the same stored User and not to an
        // equal copy.
        QCOMPARE(world.userByHandle(QStringLiteral("Demo")), demo);

        QCOMPARE(world.servers().size(), size_t(2));
        QSet<QString> channelIds;
        for (const CommunityServer& server : world.servers()) {
            QVERIFY(server.memberIds.contains(demo->userId));
            QVERIFY(server.channels.size() >= 2);
            // Positions start again at 0 in each server and follow the list order without gaps:
            // three channels must carry 0, 1 and 2.
            int position = 0;
            for (const Channel& channel : server.channels) {
                QCOMPARE(channel.serverId, server.serverId);
                QCOMPARE(channel.position, position++);
                channelIds.insert(channel.channelId);
            }
        }
        // The addresses are compared: the lookup hands out the stored server itself.
        QCOMPARE(world.server(world.servers().front().serverId), &world.servers().front());
        // A QSet has no fixed order, so this takes an arbitrary channel of either server. The set
        // is not changed in between, so each cbegin() names the same id.
        QVERIFY(world.channel(*channelIds.cbegin()));
        QCOMPARE(world.channel(*channelIds.cbegin())->channelId, *channelIds.cbegin());
    }

    void passwordsAreStoredSaltedAndHashed()
    {
        World world;
        // This reference is used again after the second addUser(), so adding an account must not
        // move the users already stored.
        User& first = world.addUser(QStringLiteral("a@x.test"), QStringLiteral("same secret"), QStringLiteral("a"), QStringLiteral("A"));
        User& second = world.addUser(QStringLiteral("b@x.test"), QStringLiteral("same secret"), QStringLiteral("b"), QStringLiteral("B"));
        QVERIFY(!first.passwordHash.contains("same secret"));
        QVERIFY(!first.passwordSalt.isEmpty());
        // Both accounts have the same password, so only a salt of their own can make their hashes
        // differ.
        QVERIFY(first.passwordSalt != second.passwordSalt);
        QVERIFY(first.passwordHash != second.passwordHash);
        QVERIFY(world.checkPassword(first, QStringLiteral("same secret")));
        // The trailing space counts: a password is compared as typed, without trimming.
        QVERIFY(!world.checkPassword(first, QStringLiteral("same secret ")));
        QVERIFY(!world.checkPassword(first, QString()));

        world.setPassword(first, QStringLiteral("new secret"));
        QVERIFY(world.checkPassword(first, QStringLiteral("new secret")));
        QVERIFY(!world.checkPassword(first, QStringLiteral("same secret")));
    }

    void tokensResolveToTheirUserUntilExpiredOrRevoked()
    {
        World world;
        // Only the id is copied out, and tokens are issued and expired by that id.
        const QString alice = world.addUser(QStringLiteral("a@x.test"), QStringLiteral("pw"), QStringLiteral("a"), QStringLiteral("A")).userId;
        const QString bob = world.addUser(QStringLiteral("b@x.test"), QStringLiteral("pw"), QStringLiteral("b"), QStringLiteral("B")).userId;
        const TokenPair a = world.issueTokens(alice);
        const TokenPair b = world.issueTokens(bob);
        QVERIFY(a.accessToken.size() >= 40);
        QVERIFY(a.accessToken != a.refreshToken);
        QVERIFY(a.accessToken != b.accessToken);
        QVERIFY(a.accessExpiresAt < a.refreshExpiresAt);

        QCOMPARE(world.checkAccessToken(a.accessToken).status, TokenStatus::Valid);
        QCOMPARE(world.checkAccessToken(a.accessToken).userId, alice);
        // Access and refresh tokens are not interchangeable.
        QCOMPARE(world.checkAccessToken(a.refreshToken).status, TokenStatus::Unknown);
        QCOMPARE(world.checkRefreshToken(a.refreshToken).userId, alice);
        QCOMPARE(world.checkAccessToken(QString()).status, TokenStatus::Unknown);
        QCOMPARE(world.checkAccessToken(QStringLiteral("made-up")).status, TokenStatus::Unknown);

        // Expiring one user's access tokens leaves the other's and the refresh tokens alone.
        QCOMPARE(world.expireAccessTokens(alice), 1);
        QCOMPARE(world.checkAccessToken(a.accessToken).status, TokenStatus::Expired);
        // An expired token still names its user, while one that was never issued is merely
        // Unknown.
        QCOMPARE(world.checkAccessToken(a.accessToken).userId, alice);
        QCOMPARE(world.checkAccessToken(b.accessToken).status, TokenStatus::Valid);
        QCOMPARE(world.checkRefreshToken(a.refreshToken).status, TokenStatus::Valid);
        // The count covers tokens that this call expires, so a repeat finds none left.
        QCOMPARE(world.expireAccessTokens(alice), 0);

        // Without a user the call covers everyone: one refresh token of each of the two accounts.
        QCOMPARE(world.expireRefreshTokens(), 2);
        QCOMPARE(world.checkRefreshToken(b.refreshToken).status, TokenStatus::Expired);

        world.revokeAccessToken(b.accessToken);
        // Revoking forgets the token: it was Valid a moment ago and is now Unknown, not Expired.
        QCOMPARE(world.checkAccessToken(b.accessToken).status, TokenStatus::Unknown);
    }

    void lifetimesApplyToTokensIssuedAfterwards()
    {
        World world;
        const QString user = world.addUser(QStringLiteral("a@x.test"), QStringLiteral("pw"), QStringLiteral("a"), QStringLiteral("A")).userId;
        const TokenPair before = world.issueTokens(user);
        // The first value is the access lifetime, the second the refresh lifetime.
        world.setTokenLifetimes(std::chrono::seconds(0), std::chrono::seconds(3600));
        const TokenPair after = world.issueTokens(user);
        QCOMPARE(world.checkAccessToken(before.accessToken).status, TokenStatus::Valid);
        // With a lifetime of zero the check may fall on the very moment of expiry, so that moment
        // must already count as expired.
        QCOMPARE(world.checkAccessToken(after.accessToken).status, TokenStatus::Expired);
        QCOMPARE(world.checkRefreshToken(after.refreshToken).status, TokenStatus::Valid);
        // Time passes between issuing and checking, and secsTo() drops fractions, so 3599 is a
        // normal result and up to two seconds of difference are accepted.
        QVERIFY(qAbs(QDateTime::currentDateTimeUtc().secsTo(after.refreshExpiresAt) - 3600) <= 2);
    }
};

QTEST_GUILESS_MAIN(WorldTest)
#include "WorldTest.moc"
