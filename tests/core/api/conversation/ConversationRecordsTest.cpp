// The answer records of the conversation endpoints: the readers of the two mention feeds, and
// the rules of the small result records that the endpoints do not decide themselves.

#include "models/ConversationRecords.h"
#include "models/MentionInbox.h"

#include <QJsonDocument>
#include <QTest>

using namespace ch;

namespace {

// JSON written with single quotes in place of double ones.
QByteArray jsonBytes(const char* singleQuoted)
{
    // Every single quote is replaced, so a value in these literals cannot hold an apostrophe.
    return QByteArray(singleQuoted).replace('\'', '"');
}

// Malformed text gives a null document, whose object() is empty, so a slip in a literal reads as a
// record with no keys and does not stop here.
QJsonObject parse(const char* json)
{
    return QJsonDocument::fromJson(jsonBytes(json)).object();
}

}  // namespace

class ConversationRecordsTest : public QObject {
    Q_OBJECT

private slots:
    void serverFeedKind_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("kind");
        // Kinds travel as int, a type QTest can store in a column and print when a comparison
        // fails.
        const auto k = [](MentionSourceKind kind) { return int(kind); };
        QTest::newRow("message") << jsonBytes("{'source_kind':'message'}") << k(MentionSourceKind::channelMessage);
        QTest::newRow("channel_message") << jsonBytes("{'source_kind':'channel_message'}") << k(MentionSourceKind::channelMessage);
        QTest::newRow("post") << jsonBytes("{'source_kind':'post'}") << k(MentionSourceKind::forumPost);
        QTest::newRow("forum_comment") << jsonBytes("{'source_kind':'forum_comment'}") << k(MentionSourceKind::forumComment);
        // All three ids are present, which fixes their rank when the kind is not recognised: the
        // comment id wins, then the post id, then the message id. The next two rows drop the
        // higher ids one at a time to show the rest of the ladder.
        QTest::newRow("unknown refined by comment id")
            << jsonBytes("{'source_kind':'odd','comment_id':'c','post_id':'p','message_id':'m'}") << k(MentionSourceKind::forumComment);
        QTest::newRow("absent refined by post id") << jsonBytes("{'post_id':'p','message_id':'m'}") << k(MentionSourceKind::forumPost);
        QTest::newRow("absent refined by message id") << jsonBytes("{'message_id':'m'}") << k(MentionSourceKind::channelMessage);
        // This reader does not accept 'dm' as a kind, and without an id to fall back on the result
        // stays unknown.
        QTest::newRow("nothing to go by") << jsonBytes("{'source_kind':'dm'}") << k(MentionSourceKind::unknown);
    }

    void serverFeedKind()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, kind);
        QCOMPARE(int(MentionInboxItem::fromCsJson(QJsonDocument::fromJson(json).object()).kind), kind);
    }

    void feedItemsReadTheirOwnKeys()
    {
        // The offset matters: 12:00 at +02:00 must come out as 10:00 UTC below. The null post_id
        // must read as absent, not as an empty string.
        const MentionInboxItem cs = MentionInboxItem::fromCsJson(parse("{'mention_id':'n1','author_id':'u','author_name':'Bo','preview':'hi','created_at':'2024-05-01T12:00:00+02:00','is_read':true,'server_id':'s','channel_id':'c','channel_name':'general','post_id':null}"));
        QCOMPARE(cs.mentionId, QStringLiteral("n1"));
        QCOMPARE(cs.preview, QStringLiteral("hi"));
        QVERIFY(cs.isRead);
        QCOMPARE(cs.serverId.value_or(""), QStringLiteral("s"));
        QVERIFY(!cs.postId);
        QVERIFY(cs.createdAt.isUtc());
        QCOMPARE(cs.createdAt.toIsoString(), QStringLiteral("2024-05-01T10:00:00.000Z"));

        // The key 'preview' is a decoy with the other feed's name for the text; this reader has to
        // take 'content_preview'. No kind is given either, yet the result is dm.
        const MentionInboxItem qor = MentionInboxItem::fromQorJson(parse("{'mention_id':'n2','content_preview':'psst','dm_channel_id':'d','dm_message_id':'m','channel_is_group':false,'preview':'not this one'}"));
        QCOMPARE(qor.kind, MentionSourceKind::dm);
        QCOMPARE(qor.preview, QStringLiteral("psst"));
        QCOMPARE(qor.dmChannelId.value_or(""), QStringLiteral("d"));
        QCOMPARE(qor.createdAt, DateTime());  // absent: the epoch
        QVERIFY(!qor.serverId);
    }

    void feedItemsRefuseWrongTypes_data()
    {
        QTest::addColumn<bool>("global");
        QTest::addColumn<QByteArray>("json");
        // Each row holds one key only. Other tests here read objects with missing keys without an
        // exception, so the wrong type is what must raise it.
        QTest::newRow("read flag as text") << false << jsonBytes("{'is_read':'yes'}");
        QTest::newRow("id as number") << false << jsonBytes("{'mention_id':5}");
        QTest::newRow("date as number") << true << jsonBytes("{'created_at':5}");
        QTest::newRow("group flag as text") << true << jsonBytes("{'channel_is_group':'no'}");
        QTest::newRow("message id as number") << true << jsonBytes("{'dm_message_id':1}");
    }

    void feedItemsRefuseWrongTypes()
    {
        QFETCH(bool, global);
        QFETCH(QByteArray, json);
        const QJsonObject o = QJsonDocument::fromJson(json).object();
        QVERIFY_THROWS_EXCEPTION(DataError, global ? MentionInboxItem::fromQorJson(o) : MentionInboxItem::fromCsJson(o));
    }

    void unreadableDateIsTheEpoch()
    {
        // Text that is no date falls back to the default DateTime. A value that is not text is a
        // different case and raises DataError, as the "date as number" row shows for the other
        // feed.
        QCOMPARE(MentionInboxItem::fromCsJson(parse("{'created_at':'someday'}")).createdAt, DateTime());
    }

    void itemsAreEqualByMentionId()
    {
        // a and b share the id but differ in text and feed and must be equal; a and c share the
        // text but not the id and must differ.
        const MentionInboxItem a = MentionInboxItem::fromCsJson(parse("{'mention_id':'n1','preview':'a'}"));
        const MentionInboxItem b = MentionInboxItem::fromQorJson(parse("{'mention_id':'n1','content_preview':'b'}"));
        const MentionInboxItem c = MentionInboxItem::fromCsJson(parse("{'mention_id':'n2','preview':'a'}"));
        QVERIFY(a == b);
        QVERIFY(!(a == c));
    }

    void callCredentialsKeepTheTokenOutOfTheirText()
    {
        const CallCredentials c = CallCredentials::fromJson(parse("{'room':'r1','url':'wss://m','token':'s3cr3t'}"));
        QCOMPARE(c.token, QStringLiteral("s3cr3t"));
        QVERIFY(!c.toString().contains("s3cr3t"));
        QVERIFY(c.toString().contains("r1"));
        QVERIFY_THROWS_EXCEPTION(DataError, CallCredentials::fromJson(parse("{'token':5}")));
    }

    void uploadSlotNeedsAValidExpiry_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("ok");
        QTest::newRow("complete") << jsonBytes("{'attachment_id':'a','upload_url':'https://s/a','expires_at':'2024-05-01T12:00:00Z'}") << true;
        // Unlike the date of a mention, an unreadable expiry does not become the epoch: the whole
        // record is refused.
        QTest::newRow("expiry not a date") << jsonBytes("{'attachment_id':'a','upload_url':'https://s/a','expires_at':'later'}") << false;
        QTest::newRow("no expiry") << jsonBytes("{'attachment_id':'a','upload_url':'https://s/a'}") << false;
        QTest::newRow("no address") << jsonBytes("{'attachment_id':'a','expires_at':'2024-05-01T12:00:00Z'}") << false;
        QTest::newRow("id as number") << jsonBytes("{'attachment_id':1,'upload_url':'u','expires_at':'2024-05-01T12:00:00Z'}") << false;
    }

    void uploadSlotNeedsAValidExpiry()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, ok);
        const QJsonObject o = QJsonDocument::fromJson(json).object();
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        if (ok)
            QCOMPARE(InitUploadResult::fromJson(o), (InitUploadResult{"a", "https://s/a"}));
        else
            QVERIFY_THROWS_EXCEPTION(DataError, InitUploadResult::fromJson(o));
    }

    void dmPageReadsItsMessages()
    {
        const DmMessagesPage page = DmMessagesPage::fromJson(parse("{'messages':[{'message_id':'m1','channel_id':'d','author_id':'u','created_at':'2024-05-01T12:00:00Z'}],'partner_last_read_message_id':null}"));
        QCOMPARE(page.messages.size(), 1);
        QVERIFY(!page.partnerLastReadMessageId);
        // One incomplete message fails the whole page; it is not skipped.
        QVERIFY_THROWS_EXCEPTION(DataError, DmMessagesPage::fromJson(parse("{'messages':[{'message_id':'m1'}]}")));
        QVERIFY_THROWS_EXCEPTION(DataError, DmMessagesPage::fromJson(parse("{'messages':{}}")));
    }
};

// The class sits in a .cpp file, so the moc output has to be included after it; without that line
// the Q_OBJECT members would be undefined at link time.
QTEST_GUILESS_MAIN(ConversationRecordsTest)
#include "ConversationRecordsTest.moc"
