// The message cache on a real file: the row mapping both ways, the newest page, the upsert that
// keeps stored JSON, pages from the service, the last known id, pruning, and a cache that cannot
// be opened.

#include "CacheTestSupport.h"

#include "core/database/MessageCacheRepository.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace ch;
using namespace ch::test;

namespace {

// Counted in microseconds, while cache rows count milliseconds: as a row timestamp this is
// 1'700'000'000'000.
const DateTime base = DateTime::utc(1'700'000'000'000'000);  // 2023-11-14T22:13:20Z

MessageAttachment attachment(const QString& id)
{
    return MessageAttachment::fromJson(QJsonObject{
        {"attachment_id", id}, {"filename", "a.png"}, {"content_type", "image/png"}, {"size_bytes", 12},
        {"status", "available"}, {"created_at", "2024-01-01T00:00:00Z"}});
}

MentionEntity mention(const QString& id)
{
    return MentionEntity::fromJson(QJsonObject{{"type", "user"}, {"id", id}, {"name", "Ann"}});
}

// The content follows from the id, so "m1" reads "hello m1". The offset is in seconds, and a
// larger one makes a newer message.
Message message(const QString& id, const QString& channel, qint64 secondsAfterBase)
{
    return Message(id, channel, QStringLiteral("author"), DateTime::utc(base.microseconds() + secondsAfterBase * 1'000'000))
        .copyWith({.content = QStringLiteral("hello ") + id});
}

// Keeps the order of the rows, so a comparison checks the sorting as well as the contents.
QStringList idsOf(const QList<CachedMessage>& rows)
{
    QStringList out;
    for (const CachedMessage& r : rows)
        out << r.id();
    return out;
}

} // namespace

// Each test gets an empty database file in a directory of its own, so no test depends on rows
// another one left. Most tests go through the repository in cache; some reach past it to db, to
// write rows without pruning or to count what is stored.
class MessageCacheTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::shared_ptr<AppDatabase> db;
    std::shared_ptr<MessageCacheRepository> cache;

    // Puts a repository with another limit over the same database. Call it before the writes that
    // the limit is meant to govern.
    void useLimit(int limit) { cache = std::make_shared<MessageCacheRepository>(db, limit); }

private slots:
    // Qt Test calls this before each test function and, for a data-driven one, before each data
    // row, so rows of a table don't see each other's messages either.
    void init()
    {
        // Assigning the new directory destroys the one of the test before, which deletes its
        // files; cleanup has let go of the database by then.
        dir = std::make_unique<QTemporaryDir>();
        db = std::make_shared<AppDatabase>(openConnection(dir->filePath(QStringLiteral("cache.sqlite"))));
        cache = std::make_shared<MessageCacheRepository>(db);
    }

    void cleanup()
    {
        // The repository was made from the same shared pointer as db, so resetting db alone could
        // leave the database alive and its file open.
        cache.reset();
        db.reset();
    }

    // Checks the mapping in three steps: message to row in memory, row through the database file
    // unchanged, and row back to a message. A failure thus shows which step lost the value.
    void messageToRowAndBack()
    {
        const QJsonObject callMeta{{"kind", "voice"}, {"duration_secs", 61}};
        const Message full = message(QStringLiteral("m1"), QStringLiteral("c1"), 0)
                                 .copyWith({.replyToId = QStringLiteral("m0"),
                                            .attachments = QList<MessageAttachment>{attachment(QStringLiteral("a1"))},
                                            .mentions = QList<MentionEntity>{mention(QStringLiteral("u9"))},
                                            .type = QStringLiteral("call"),
                                            .callMeta = callMeta});
        const CachedMessage row = MessageCacheRepository::messageToCached(full);
        QCOMPARE(row.id(), QStringLiteral("m1"));
        QCOMPARE(row.channelId(), QStringLiteral("c1"));
        QCOMPARE(row.senderId(), QStringLiteral("author"));
        // 1'700'000'000'000'000 microseconds divided by 1000.
        QCOMPARE(row.timestamp(), 1'700'000'000'000);
        QCOMPARE(row.type(), QStringLiteral("call"));
        // Must come before the next check, which dereferences the optional; a failed QVERIFY
        // leaves the test function.
        QVERIFY(row.attachmentsJson());
        QCOMPARE(QJsonDocument::fromJson(row.attachmentsJson()->toUtf8()).array().at(0).toObject().value("attachment_id"),
                 QJsonValue("a1"));
        // Compared as text, which pins the key order type, id, name as well. A QJsonObject would
        // sort its keys and write id first. The attachment above is parsed instead, so its key
        // order stays open.
        QCOMPARE(*row.mentionsJson(), QStringLiteral("[{\"type\":\"user\",\"id\":\"u9\",\"name\":\"Ann\"}]"));
        QCOMPARE(QJsonDocument::fromJson(row.callMetaJson()->toUtf8()).object(), callMeta);

        succeed(cache->insertMessage(row));
        const QList<CachedMessage> stored = valueOf(cache->getMessages(QStringLiteral("c1")));
        QCOMPARE(stored, QList<CachedMessage>{row});
        // stored[0] exists here, because the comparison before it leaves the function unless there
        // is exactly one row.
        const Message back = MessageCacheRepository::cachedToMessage(stored[0]);
        QCOMPARE(back.messageId(), QStringLiteral("m1"));
        QCOMPARE(back.content(), QStringLiteral("hello m1"));
        QCOMPARE(back.createdAt().toQDateTime().toMSecsSinceEpoch(), 1'700'000'000'000);
        // The time comes back as local time, so the check before this one compares the instant and
        // not the displayed date.
        QVERIFY(!back.createdAt().isUtc());
        QCOMPARE(back.attachments(), full.attachments());
        QCOMPARE(back.mentions(), full.mentions());
        QCOMPARE(back.callMeta(), std::optional<QJsonObject>(callMeta));
        QCOMPARE(back.type(), QStringLiteral("call"));
        // The reduced copy: what the cache does not keep is gone.
        QCOMPARE(back.replyToId(), std::nullopt);
        // Deletion state and reactions have no place in the row, so a message read back has the
        // plain defaults.
        QVERIFY(!back.isDeleted());
        QVERIFY(back.reactions().isEmpty());
    }

    // A message without attachments, mentions or call details gives null columns, not "[]" or
    // "{}". The upsert test relies on that difference: a null there leaves the stored JSON alone.
    void aPlainMessageHasNoJsonColumns()
    {
        const CachedMessage row = MessageCacheRepository::messageToCached(message(QStringLiteral("m1"), QStringLiteral("c"), 0));
        QCOMPARE(row.attachmentsJson(), std::nullopt);
        QCOMPARE(row.mentionsJson(), std::nullopt);
        QCOMPARE(row.callMetaJson(), std::nullopt);
        const Message back = MessageCacheRepository::cachedToMessage(row);
        QVERIFY(back.attachments().isEmpty());
        QVERIFY(back.mentions().isEmpty());
        QCOMPARE(back.callMeta(), std::nullopt);
    }

    // Only the exact text "call" survives; anything else reads as "user". That includes "text",
    // the column default in the older schemas, and "CALL", since the comparison minds the case.
    void storedTypeReadsBackAsUserOrCall_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("read");
        QTest::newRow("call") << "call" << "call";
        QTest::newRow("user") << "user" << "user";
        QTest::newRow("schema default") << "text" << "user";
        QTest::newRow("unknown kind") << "system" << "user";
        QTest::newRow("upper case") << "CALL" << "user";
    }
    void storedTypeReadsBackAsUserOrCall()
    {
        QFETCH(QString, stored);
        QFETCH(QString, read);
        // Made directly from values, so a type that messageToCached might not produce can be
        // tried.
        const CachedMessage row(QStringLiteral("m"), QStringLiteral("c"), QStringLiteral("u"), QString(), 0, stored);
        QCOMPARE(MessageCacheRepository::cachedToMessage(row).type(), read);
    }

    // Rounding goes towards the past, not towards zero. For -1500 microseconds, which is -1.5
    // milliseconds, that gives -2, where plain integer division in C++ would give -1. After 1970
    // both agree: a trailing 999'999 microseconds becomes 999 milliseconds.
    void creationTimeIsStoredInWholeMilliseconds_data()
    {
        QTest::addColumn<qint64>("micros");
        QTest::addColumn<qint64>("millis");
        // 2024-01-01T12:00:00.999999Z
        QTest::newRow("rounded down") << qint64(1'704'110'400'999'999) << qint64(1'704'110'400'999);
        QTest::newRow("exact") << qint64(1'704'110'400'000'000) << qint64(1'704'110'400'000);
        QTest::newRow("before 1970") << qint64(-1'500) << qint64(-2);
    }
    void creationTimeIsStoredInWholeMilliseconds()
    {
        QFETCH(qint64, micros);
        QFETCH(qint64, millis);
        const Message m(QStringLiteral("m"), QStringLiteral("c"), QStringLiteral("u"), DateTime::utc(micros));
        QCOMPARE(MessageCacheRepository::messageToCached(m).timestamp(), millis);
    }

    // The expected value comes from the same QDateTime, so the test holds in whatever time zone it
    // runs. The 999 milliseconds show that the fraction of a second survives the conversion.
    void aLocalCreationTimeIsStoredAsItsInstant()
    {
        const QDateTime local = QDateTime(QDate(2024, 7, 1), QTime(12, 0, 0, 999), Qt::LocalTime);
        const Message m(QStringLiteral("m"), QStringLiteral("c"), QStringLiteral("u"), DateTime::fromQDateTime(local));
        QCOMPARE(MessageCacheRepository::messageToCached(m).timestamp(), local.toMSecsSinceEpoch());
    }

    // The same text goes to both list parsers, which differ in strictness. An element with only
    // attachment_id is no attachment, since required keys are missing, but it does read as one
    // mention made of defaults. That is the single row where the flag is true.
    void unreadableJsonGivesEmptyValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("readsAsMentions");  // every mention field has a default
        QTest::newRow("not JSON") << "[{" << false;
        QTest::newRow("not an array") << "{\"attachment_id\":\"a\"}" << false;
        QTest::newRow("element not an object") << "[1]" << false;
        QTest::newRow("element missing a required key") << "[{\"attachment_id\":\"a\"}]" << true;
        QTest::newRow("element with a wrong type") << "[{\"type\":\"user\",\"id\":5,\"size_bytes\":\"x\"}]" << false;
        // One unreadable element discards the whole list: {"id":"u1"} alone would read as a
        // mention, yet the expected count is 0 and not 1.
        QTest::newRow("one bad element among good ones") << "[{\"id\":\"u1\"},{\"id\":[]}]" << false;
        QTest::newRow("empty text") << "" << false;
    }
    void unreadableJsonGivesEmptyValues()
    {
        QFETCH(QString, text);
        QFETCH(bool, readsAsMentions);
        QVERIFY(MessageCacheRepository::parseAttachments(text).isEmpty());
        QCOMPARE(MessageCacheRepository::parseMentions(text).size(), readsAsMentions ? 1 : 0);
        // The text fills all three JSON columns at once, so a bad value in one can't hide behind
        // good ones in the others.
        const CachedMessage row(QStringLiteral("m"), QStringLiteral("c"), QStringLiteral("u"), QStringLiteral("x"), 0,
                                QStringLiteral("user"), text, text, text);
        const Message back = MessageCacheRepository::cachedToMessage(row);  // still a message
        QCOMPARE(back.content(), QStringLiteral("x"));
        QVERIFY(back.attachments().isEmpty());
        QCOMPARE(back.mentions().size(), readsAsMentions ? 1 : 0);
        // Call details must be a JSON object. "[]" is valid JSON of the wrong shape and "{" is not
        // JSON at all; both give no value. They are tried apart from the table because its "not an
        // array" text is itself a valid object.
        QCOMPARE(MessageCacheRepository::parseCallMeta(QStringLiteral("[]")), std::nullopt);
        QCOMPARE(MessageCacheRepository::parseCallMeta(QStringLiteral("{")), std::nullopt);
    }

    // m00 is the newest at 69 seconds and m69 the oldest at 0. The newest 50 are m00 to m49, and
    // oldest first means that the result starts with m49, at 20 seconds, and ends with m00.
    void aPageOf70GivesTheNewest50OldestFirst()
    {
        QList<Message> page;
        for (int i = 0; i < 70; ++i)
            page << message(QStringLiteral("m%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("c"), 69 - i);  // newest first
        // Newer than the whole of channel c, so it would take one of the 50 places if the query
        // did not filter by channel.
        page << message(QStringLiteral("elsewhere"), QStringLiteral("d"), 100);
        succeed(cache->syncFromApi(page));
        const QList<CachedMessage> rows = valueOf(cache->getMessages(QStringLiteral("c")));
        QCOMPARE(rows.size(), 50);
        QCOMPARE(rows.first().id(), QStringLiteral("m49"));
        QCOMPARE(rows.last().id(), QStringLiteral("m00"));
        // Strictly rising is a fair demand here because the messages lie a second apart; equal
        // timestamps would fail it.
        for (int i = 1; i < rows.size(); ++i)
            QVERIFY(rows[i - 1].timestamp() < rows[i].timestamp());
    }

    // Each row fills one JSON column and leaves the other two null, so a mix-up between columns in
    // the upsert shows up as a value in the wrong place.
    void writingAMessageTwiceKeepsTheStoredJson_data()
    {
        QTest::addColumn<int>("column");  // 0 attachments, 1 mentions, 2 call details
        QTest::newRow("attachments") << 0;
        QTest::newRow("mentions") << 1;
        QTest::newRow("call details") << 2;
    }
    void writingAMessageTwiceKeepsTheStoredJson()
    {
        QFETCH(int, column);
        Message first = message(QStringLiteral("m1"), QStringLiteral("c"), 0);
        if (column == 0)
            first = first.copyWith({.attachments = QList<MessageAttachment>{attachment(QStringLiteral("a1"))}});
        else if (column == 1)
            first = first.copyWith({.mentions = QList<MentionEntity>{mention(QStringLiteral("u1"))}});
        else
            first = first.copyWith({.callMeta = QJsonObject{{"kind", "video"}}});
        // Same id, new content, five seconds later and no JSON at all. Its null columns must not
        // wipe what the first write stored.
        const Message second = message(QStringLiteral("m1"), QStringLiteral("c"), 5).copyWith({.content = QStringLiteral("v2")});
        // The first write takes the single-row call and the second the list call, so the rule is
        // checked across both entry points.
        succeed(cache->insertMessage(MessageCacheRepository::messageToCached(first)));
        succeed(cache->insertMessages({MessageCacheRepository::messageToCached(second)}));
        const QList<CachedMessage> rows = valueOf(cache->getMessages(QStringLiteral("c")));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].content(), QStringLiteral("v2"));
        // The plain columns do follow the second write: the timestamp is now 1'700'000'005'000.
        QCOMPARE(rows[0].timestamp(), MessageCacheRepository::messageToCached(second).timestamp());
        // The expected JSON is that of the first message. In the "attachments" row this means one
        // filled column and two that stay null.
        const CachedMessage firstRow = MessageCacheRepository::messageToCached(first);
        QCOMPARE(rows[0].attachmentsJson(), firstRow.attachmentsJson());
        QCOMPARE(rows[0].mentionsJson(), firstRow.mentionsJson());
        QCOMPARE(rows[0].callMetaJson(), firstRow.callMetaJson());
    }

    // The counterpart of writingAMessageTwiceKeepsTheStoredJson. A page from the service states
    // the full message, so a missing list there means that it was removed, whereas a null column
    // given to insertMessage or insertMessages means that nothing is known. Merging the two paths
    // would break one of these tests.
    void aPageFromTheServiceReplacesRemovedAttachmentsAndMentions()
    {
        const Message original = message(QStringLiteral("m1"), QStringLiteral("c"), 0)
                                     .copyWith({.attachments = QList<MessageAttachment>{attachment(QStringLiteral("a1"))},
                                                .mentions = QList<MentionEntity>{mention(QStringLiteral("u1"))}});
        succeed(cache->syncFromApi({original}));
        // The author removed the file and the mention; the next page shows the message without them.
        succeed(cache->syncFromApi({message(QStringLiteral("m1"), QStringLiteral("c"), 0).copyWith({.content = QStringLiteral("edited")})}));
        const QList<CachedMessage> rows = valueOf(cache->getMessages(QStringLiteral("c")));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].content(), QStringLiteral("edited"));
        QCOMPARE(rows[0].attachmentsJson(), std::nullopt);
        QCOMPARE(rows[0].mentionsJson(), std::nullopt);
    }

    // Messages marked deleted lose their rows, but the last known id stays m2 although that row is
    // gone. The id is therefore not derived from the rows that are left.
    void deletedMessagesOfAPageAreRemoved()
    {
        succeed(cache->syncFromApi({message(QStringLiteral("m1"), QStringLiteral("c"), 0), message(QStringLiteral("m2"), QStringLiteral("c"), 1)}));
        QCOMPARE(valueOf(cache->getLastKnownMessageId(QStringLiteral("c"))), std::optional<QString>(QStringLiteral("m2")));
        // A page in which every message is marked deleted writes nothing.
        succeed(cache->syncFromApi({message(QStringLiteral("m1"), QStringLiteral("c"), 0).copyWith({.isDeleted = true}),
                                    message(QStringLiteral("m2"), QStringLiteral("c"), 1).copyWith({.isDeleted = true})}));
        QVERIFY(valueOf(cache->getMessages(QStringLiteral("c"))).isEmpty());
        QCOMPARE(valueOf(cache->getLastKnownMessageId(QStringLiteral("c"))), std::optional<QString>(QStringLiteral("m2")));
    }

    // The id follows the order of writing, not the timestamps, and is kept per channel. "new" at
    // 50 seconds is replaced by "old2" at 2 seconds, because the older page was written later;
    // "old2" is the last row of that page.
    void theLastKnownIdIsTheLastWritten()
    {
        QCOMPARE(valueOf(cache->getLastKnownMessageId(QStringLiteral("c"))), std::nullopt);  // never written
        succeed(cache->insertMessages({MessageCacheRepository::messageToCached(message(QStringLiteral("new"), QStringLiteral("c"), 50)),
                                       MessageCacheRepository::messageToCached(message(QStringLiteral("x"), QStringLiteral("d"), 1))}));
        QCOMPARE(valueOf(cache->getLastKnownMessageId(QStringLiteral("c"))), std::optional<QString>(QStringLiteral("new")));
        QCOMPARE(valueOf(cache->getLastKnownMessageId(QStringLiteral("d"))), std::optional<QString>(QStringLiteral("x")));
        // An older page: its last row becomes the last known one.
        succeed(cache->insertMessages({MessageCacheRepository::messageToCached(message(QStringLiteral("old1"), QStringLiteral("c"), 1)),
                                       MessageCacheRepository::messageToCached(message(QStringLiteral("old2"), QStringLiteral("c"), 2))}));
        QCOMPARE(valueOf(cache->getLastKnownMessageId(QStringLiteral("c"))), std::optional<QString>(QStringLiteral("old2")));
        // Deleting it keeps the id.
        succeed(cache->deleteMessage(QStringLiteral("old2")));
        QCOMPARE(valueOf(cache->getLastKnownMessageId(QStringLiteral("c"))), std::optional<QString>(QStringLiteral("old2")));
        // "old1" and "new" remain, sorted by time although they were written the other way round.
        QCOMPARE(idsOf(valueOf(cache->getMessages(QStringLiteral("c")))), (QStringList{"old1", "new"}));
    }

    // The 1001 rows carry the timestamps 1000 to 2000, one more than the default limit allows.
    // Pruning drops m0 at 1000. Counted from the newest with 0 as the first, position 999 is then
    // 2000 - 999 = 1001, the oldest row left.
    void aChannelIsPrunedToItsLimitAfterAWrite()
    {
        QList<CachedMessage> rows;
        for (int i = 0; i < 1001; ++i)
            rows << CachedMessage(QStringLiteral("m%1").arg(i), QStringLiteral("c"), QStringLiteral("u"), QString(), 1000 + i,
                                  QStringLiteral("user"));
        succeed(db->upsertMessages(rows));  // below the repository: no pruning yet
        QCOMPARE(valueOf(db->countMessages(QStringLiteral("c"))), 1001);
        // This row is stored already, so the write adds nothing to the count, and the drop from
        // 1001 to 1000 comes from pruning alone.
        succeed(cache->insertMessage(rows.last()));  // the next write of that channel
        QCOMPARE(valueOf(db->countMessages(QStringLiteral("c"))), 1000);
        QCOMPARE(valueOf(db->messageTimestampFromNewest(QStringLiteral("c"), 999)), std::optional<qint64>(1001));
    }

    // Pruning cuts by timestamp, not by number of rows: the fifth newest timestamp is the
    // boundary, and only older rows go. For 1, 2, 2, 2, 2, 5, 6 the five newest are 6, 5, 2, 2, 2,
    // so the boundary is 2 and only the row at 1 is dropped, leaving six. A channel can therefore
    // stay above its limit while rows are tied.
    void rowsTiedAtTheBoundaryAllStay_data()
    {
        QTest::addColumn<QList<qint64>>("timestamps");
        QTest::addColumn<int>("kept");
        QTest::newRow("distinct") << QList<qint64>{1, 2, 3, 4, 5, 6, 7} << 5;
        QTest::newRow("tie across the boundary") << QList<qint64>{1, 2, 2, 2, 2, 5, 6} << 6;
        QTest::newRow("all tied") << QList<qint64>{3, 3, 3, 3, 3, 3, 3} << 7;
        QTest::newRow("at the limit") << QList<qint64>{1, 2, 3, 4, 5} << 5;
    }
    void rowsTiedAtTheBoundaryAllStay()
    {
        QFETCH(QList<qint64>, timestamps);
        QFETCH(int, kept);
        // Five instead of the default 1000 keeps the tables small; the rule under test is the
        // same.
        useLimit(5);
        QList<CachedMessage> rows;
        for (int i = 0; i < timestamps.size(); ++i)
            rows << CachedMessage(QStringLiteral("m%1").arg(i), QStringLiteral("c"), QStringLiteral("u"), QString(),
                                  timestamps[i], QStringLiteral("user"));
        // Older than the rows of channel c, so it would be the first to go if the boundary of one
        // channel were applied to another.
        rows << CachedMessage(QStringLiteral("other"), QStringLiteral("d"), QStringLiteral("u"), QString(), 0, QStringLiteral("user"));
        succeed(cache->insertMessages(rows));
        QCOMPARE(valueOf(db->countMessages(QStringLiteral("c"))), kept);
        QCOMPARE(valueOf(db->countMessages(QStringLiteral("d"))), 1);
    }

    // A database that can't be opened must not stop the client: writes report success and store
    // nothing, and reading messages gives an empty list. Only the last known id reports the
    // failure.
    void aCacheThatCannotBeOpenedStartsEmpty()
    {
        // A plain file stands where the path needs a directory, so neither the directory nor the
        // database in it can be created.
        QFile blocker(dir->filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        auto broken = std::make_shared<MessageCacheRepository>(
            std::make_shared<AppDatabase>(openConnection(dir->filePath(QStringLiteral("blocker/cache.sqlite")))));
        const CachedMessage row = MessageCacheRepository::messageToCached(message(QStringLiteral("m1"), QStringLiteral("c"), 0));
        QVERIFY(runToEnd(broken->insertMessage(row)).ok());
        QVERIFY(runToEnd(broken->insertMessages({row})).ok());
        QVERIFY(runToEnd(broken->deleteMessage(QStringLiteral("m1"))).ok());
        QVERIFY(runToEnd(broken->syncFromApi({message(QStringLiteral("m1"), QStringLiteral("c"), 0)})).ok());
        const auto read = runToEnd(broken->getMessages(QStringLiteral("c")));
        QVERIFY(read.ok());
        QVERIFY(read.value->isEmpty());
        // An empty result would look the same as a channel that was never written, for which the
        // id is a success without a value. Here the caller can tell the two apart.
        QVERIFY(!runToEnd(broken->getLastKnownMessageId(QStringLiteral("c"))).ok());
    }

    // Invalidating the database provider must also rebuild the cache that was made from it;
    // otherwise callers would be handed a repository on a closed connection.
    void theProviderFollowsTheDatabase()
    {
        const QString path = dir->filePath(QStringLiteral("provided.sqlite"));
        ProviderContainer container({overrideWithValue(appDatabasePathProvider, path)});
        auto first = container.read(messageCacheProvider);
        QCOMPARE(first->channelLimit(), 1000);
        QCOMPARE(first->database(), container.read(appDatabaseProvider));
        container.invalidate(appDatabaseProvider);
        auto second = container.read(messageCacheProvider);
        // first is still held, so the new repository can't have been given the same address, and
        // unequal pointers do prove a new object.
        QVERIFY(second != first);
        QCOMPARE(second->database(), container.read(appDatabaseProvider));
        // first still refers to its database, so the connection was closed by the invalidation and
        // not by the last owner going away.
        QVERIFY(first->database()->connection()->isClosed());
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// after it because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(MessageCacheTest)
#include "MessageCacheTest.moc"
