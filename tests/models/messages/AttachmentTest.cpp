/*
 * Checks the records for message attachments and link embeds, and the local state of an attachment
 * that is still being sent. Attachments and embeds are read from JSON in two ways that must agree,
 * then written with toJson and read back to an equal value; wrong input must fail under the key
 * that caused it. A PendingAttachment is built directly instead, and its copies show how status
 * and id together decide whether it is busy, failed or sendable. In copyWith, a field that is not
 * given keeps its value, while std::nullopt clears an optional one.
 */
#include "models/RecordTestSupport.h"

#include "models/MessageAttachment.h"

#include <QJsonDocument>
#include <QTest>

using namespace ch;

namespace {
// Holds the six required keys and nothing else. The optional ones, kind, thumbnail_key,
// duration_ms and waveform_peaks, are added by the tests that need them.
constexpr const char* kAttachment = R"({"attachment_id": "a1", "filename": "notes.txt", "content_type": "text/plain",
    "size_bytes": 120, "status": "available", "created_at": "2024-05-01T12:30:00.000123Z"})";
// The two keys given here are enough to read an embed.
constexpr const char* kEmbed = R"({"embed_id": "e1", "url": "https://example.org/a"})";

using testing::keysOf;
} // namespace

class AttachmentTest : public QObject {
    Q_OBJECT
private slots:
    void attachmentDefaults();
    void attachmentReads_data();
    void attachmentReads();
    void attachmentFailures_data();
    void attachmentFailures();
    void attachmentRoundTripAndText();
    void attachmentEqualityAndCopy();
    void embedReadsAndFails_data();
    void embedReadsAndFails();
    void embedRoundTripAndText();
    void pendingStates_data();
    void pendingStates();
    void pendingEqualityCopyAndText();
};

// Shows what the absent keys turn into: kind becomes file, the other three have no value. The date
// keeps its microseconds, so .000123 must not be cut to milliseconds.
void AttachmentTest::attachmentDefaults() {
    CH_READ_BOTH(MessageAttachment, QByteArray(kAttachment), a);
    QCOMPARE(a.attachmentId(), QStringLiteral("a1"));
    QCOMPARE(a.sizeBytes(), qint64(120));
    QCOMPARE(a.kind(), QStringLiteral("file"));
    QVERIFY(!a.thumbnailKey());
    QVERIFY(!a.durationMs());
    QVERIFY(!a.waveformPeaks());
    QCOMPARE(a.createdAt().toIsoString(), QStringLiteral("2024-05-01T12:30:00.000123Z"));
}

void AttachmentTest::attachmentReads_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("expected"); // text form of the field after reading
    QTest::newRow("kind null is file") << QByteArray("kind") << QByteArray("null") << "file";
    // A number written with a fraction is accepted for a whole-number field and cut towards zero:
    // 10.0 and 10.9 both give 10.
    QTest::newRow("size fraction") << QByteArray("size_bytes") << QByteArray("10.0") << "10";
    QTest::newRow("size truncated") << QByteArray("size_bytes") << QByteArray("10.9") << "10";
    QTest::newRow("duration truncated") << QByteArray("duration_ms") << QByteArray("15.9") << "15";
    // The cut applies to each entry of the list, so 2.5 becomes 2 and the neighbours stay as they
    // are.
    QTest::newRow("peaks truncated") << QByteArray("waveform_peaks") << QByteArray("[1, 2.5, 3]") << "[1, 2, 3]";
    // An empty list and null must stay apart: the first is a list with no peaks, the second is no
    // value. Their texts, [] and null, show the difference.
    QTest::newRow("peaks empty is a list") << QByteArray("waveform_peaks") << QByteArray("[]") << "[]";
    QTest::newRow("peaks null is no value") << QByteArray("waveform_peaks") << QByteArray("null") << "null";
    QTest::newRow("thumbnail") << QByteArray("thumbnail_key") << QByteArray(R"("th/1")") << "th/1";
}

void AttachmentTest::attachmentReads() {
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QFETCH(QString, expected);
    CH_READ_BOTH(MessageAttachment, testing::withKey(kAttachment, key, value), a);
    QString text;
    // Picks the field that belongs to the row's key. The optional fields go through
    // detail::appendText, which writes null where there is no value. The last branch takes
    // whatever key is left, so a row for a further key needs a branch of its own, or it would be
    // compared with the thumbnail key.
    if (key == "kind")
        text = a.kind();
    else if (key == "size_bytes")
        text = QString::number(a.sizeBytes());
    else if (key == "duration_ms")
        detail::appendText(text, a.durationMs());
    else if (key == "waveform_peaks")
        detail::appendText(text, a.waveformPeaks());
    else
        detail::appendText(text, a.thumbnailKey());
    QCOMPARE(text, expected);
    // What was cut or defaulted on reading must be stable: writing the record and reading it again
    // gives an equal one.
    QCOMPARE(parseRecord<MessageAttachment>(testing::dump(a.toJson())), a);
}

void AttachmentTest::attachmentFailures_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    // Makes two rows for each of the six required keys, twelve in all, as null is no better than
    // an absent key here.
    for (const char* key : {"attachment_id", "filename", "content_type", "status", "size_bytes", "created_at"}) {
        QTest::addRow("%s missing", key) << QByteArray(key) << QByteArray();
        QTest::addRow("%s null", key) << QByteArray(key) << QByteArray("null");
    }
    // Digits inside a text are not converted, so "120" fails where 120 reads.
    QTest::newRow("size a text") << QByteArray("size_bytes") << QByteArray(R"("120")");
    QTest::newRow("status a number") << QByteArray("status") << QByteArray("3");
    QTest::newRow("bad date") << QByteArray("created_at") << QByteArray(R"("yesterday")");
    // Dates must be texts; a bare number is refused.
    QTest::newRow("date a number") << QByteArray("created_at") << QByteArray("1714566600");
    QTest::newRow("duration a text") << QByteArray("duration_ms") << QByteArray(R"("15")");
    QTest::newRow("peaks an object") << QByteArray("waveform_peaks") << QByteArray(R"({"0": 1})");
    QTest::newRow("thumbnail a number") << QByteArray("thumbnail_key") << QByteArray("7");
    // Null would read as file, but a value of another type fails. The default doesn't cover up bad
    // data.
    QTest::newRow("kind a bool") << QByteArray("kind") << QByteArray("true");
}

void AttachmentTest::attachmentFailures() {
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    // The changed key is also the one the error has to name, so the rows need no third column.
    CH_FAILS_BOTH(MessageAttachment, testing::withKey(kAttachment, key, value), QString::fromLatin1(key));
}

void AttachmentTest::attachmentRoundTripAndText() {
    // Adds the three keys one inside the other, from the innermost call outwards, which gives a
    // voice attachment with a duration and peaks.
    const QByteArray voice = testing::withKey(
        testing::withKey(testing::withKey(kAttachment, "kind", R"("voice")"), "duration_ms", "15000"), "waveform_peaks",
        "[0, 40, 255]");
    const MessageAttachment a = parseRecord<MessageAttachment>(voice);
    QCOMPARE(parseRecord<MessageAttachment>(testing::dump(a.toJson())), a);
    // The keys come out in the record's own order, and thumbnail_key is among them although the
    // input has none.
    QCOMPARE(keysOf(a.toJson()), QStringList({"attachment_id", "filename", "content_type", "size_bytes", "status",
                                              "thumbnail_key", "created_at", "kind", "duration_ms", "waveform_peaks"}));
    QVERIFY(a.toJson()["thumbnail_key"].is_null());
    QCOMPARE(a.toString(), QStringLiteral("MessageAttachment(attachmentId: a1, filename: notes.txt, contentType: text/plain, "
                                          "sizeBytes: 120, status: available, thumbnailKey: null, "
                                          "createdAt: 2024-05-01 12:30:00.000123Z, kind: voice, "
                                          "durationMs: 15000, waveformPeaks: [0, 40, 255])"));
    // An empty list of peaks is written back as an empty array, not as null.
    const MessageAttachment empty = parseRecord<MessageAttachment>(testing::withKey(kAttachment, "waveform_peaks", "[]"));
    QVERIFY(empty.toJson()["waveform_peaks"].is_array());
    // Compares with an optional that holds an empty list. A plain check for emptiness could not
    // tell this from having no value.
    QCOMPARE(parseRecord<MessageAttachment>(testing::dump(empty.toJson())).waveformPeaks(),
             std::optional<QList<qint64>>(QList<qint64>()));
}

void AttachmentTest::attachmentEqualityAndCopy() {
    const MessageAttachment a = parseRecord<MessageAttachment>(testing::withKey(kAttachment, "waveform_peaks", "[1, 2]"));
    const MessageAttachment b = parseRecord<MessageAttachment>(testing::withKey(kAttachment, "waveform_peaks", "[1, 2]"));
    QCOMPARE(a, b);
    // Equal records must give equal hashes, also when they were parsed separately and share no
    // data.
    QCOMPARE(qHash(a), qHash(b));
    // The order of the peaks counts: the same two numbers swapped make a different attachment.
    QVERIFY(a != parseRecord<MessageAttachment>(testing::withKey(kAttachment, "waveform_peaks", "[2, 1]")));
    QVERIFY(a != parseRecord<MessageAttachment>(kAttachment)); // no peaks is not an empty list of peaks
    QVERIFY(parseRecord<MessageAttachment>(kAttachment)
            != parseRecord<MessageAttachment>(testing::withKey(kAttachment, "waveform_peaks", "[]")));

    // An update of the scan: the status changes, the peaks go, everything else stays.
    const MessageAttachment scanned = a.copyWith({.status = QStringLiteral("rejected_malware"), .thumbnailKey = QStringLiteral("t"),
                                                  .waveformPeaks = std::nullopt});
    QCOMPARE(scanned.status(), QStringLiteral("rejected_malware"));
    QCOMPARE(scanned.thumbnailKey(), std::optional<QString>(QStringLiteral("t")));
    // The copy was given std::nullopt for the peaks, which clears the list [1, 2]. The file name
    // and date were not given and therefore stay.
    QVERIFY(!scanned.waveformPeaks());
    QCOMPARE(scanned.filename(), a.filename());
    QCOMPARE(scanned.createdAt(), a.createdAt());
    QCOMPARE(a.copyWith({.thumbnailKey = {}}), a); // not given keeps
    // Clears the thumbnail key t that the copy above had set.
    QCOMPARE(scanned.copyWith({.thumbnailKey = std::nullopt}).thumbnailKey(), std::optional<QString>());
}

void AttachmentTest::embedReadsAndFails_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("failingKey"); // empty: reads
    // An empty failingKey marks a row that has to read. Such rows must leave the optional fields
    // unset and the status at pending, as embedReadsAndFails checks just that.
    QTest::newRow("minimal") << QByteArray("title") << QByteArray("null") << QString();
    // Null and an absent status both end as pending, though a number fails in the last row.
    QTest::newRow("status null is pending") << QByteArray("status") << QByteArray("null") << QString();
    QTest::newRow("embed_id missing") << QByteArray("embed_id") << QByteArray() << "embed_id";
    QTest::newRow("url a number") << QByteArray("url") << QByteArray("1") << "url";
    QTest::newRow("title a number") << QByteArray("title") << QByteArray("1") << "title";
    QTest::newRow("description an array") << QByteArray("description") << QByteArray("[]") << "description";
    QTest::newRow("image_key a bool") << QByteArray("image_key") << QByteArray("false") << "image_key";
    QTest::newRow("site_name an object") << QByteArray("site_name") << QByteArray("{}") << "site_name";
    QTest::newRow("status a number") << QByteArray("status") << QByteArray("2") << "status";
}

void AttachmentTest::embedReadsAndFails() {
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QFETCH(QString, failingKey);
    const QByteArray json = testing::withKey(kEmbed, key, value);
    // Rows that must fail stop here, since there is no embed to look at afterwards.
    if (!failingKey.isEmpty()) {
        CH_FAILS_BOTH(MessageEmbed, json, failingKey);
        return;
    }
    CH_READ_BOTH(MessageEmbed, json, e);
    QCOMPARE(e.status(), QStringLiteral("pending"));
    QVERIFY(!e.title() && !e.description() && !e.imageKey() && !e.siteName());
}

void AttachmentTest::embedRoundTripAndText() {
    // The description is null and the other optional keys are set, so one text covers both cases
    // in the round trip.
    const QByteArray full = R"({"embed_id": "e1", "url": "https://example.org/a", "title": "A page",
        "description": null, "image_key": "img/1", "site_name": "Example", "status": "available"})";
    CH_READ_BOTH(MessageEmbed, full, e);
    QCOMPARE(parseRecord<MessageEmbed>(testing::dump(e.toJson())), e);
    QCOMPARE(keysOf(e.toJson()), QStringList({"embed_id", "url", "title", "description", "image_key", "site_name", "status"}));
    QCOMPARE(e.toString(), QStringLiteral("MessageEmbed(embedId: e1, url: https://example.org/a, title: A page, "
                                          "description: null, imageKey: img/1, siteName: Example, status: available)"));
    QCOMPARE(qHash(e), qHash(parseRecord<MessageEmbed>(full)));
    // Both embeds have the same id and url, so equality has to look at the remaining fields too.
    QVERIFY(e != parseRecord<MessageEmbed>(kEmbed));
}

// Each row pairs a status with the presence of a server id and lists the three answers expected.
// The status travels as an int and is cast back in pendingStates.
void AttachmentTest::pendingStates_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("hasId");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<bool>("sendable");
    using S = PendingStatus;
    QTest::newRow("picking") << int(S::picking) << false << false << true << false;
    QTest::newRow("uploading") << int(S::uploading) << false << false << true << false;
    // While uploading, an id changes nothing: the attachment stays busy and can't be sent.
    QTest::newRow("uploading with id") << int(S::uploading) << true << false << true << false;
    // During scanning the id decides. Without one the attachment is still busy; with one, as in
    // the next row, it is no longer busy and may be sent before the scan ends.
    QTest::newRow("scanning without id") << int(S::scanning) << false << false << true << false;
    QTest::newRow("scanning with id") << int(S::scanning) << true << false << false << true;
    QTest::newRow("available with id") << int(S::available) << true << false << false << true;
    // Without an id even an available attachment can't be sent, and it is neither busy nor failed,
    // so all three answers can be false together.
    QTest::newRow("available without id") << int(S::available) << false << false << false << false;
    // Having an id doesn't help a rejected attachment: it counts as failed and is not sendable.
    QTest::newRow("rejected") << int(S::rejected) << true << true << false << false;
    QTest::newRow("blocked") << int(S::blocked) << false << true << false << false;
}

void AttachmentTest::pendingStates() {
    QFETCH(int, status);
    QFETCH(bool, hasId);
    QFETCH(bool, failed);
    QFETCH(bool, busy);
    QFETCH(bool, sendable);
    const PendingAttachment base(QStringLiteral("l1"), QStringLiteral("a.bin"), QStringLiteral("application/octet-stream"), 9);
    // The default Patch means not given, so the copy keeps the base's missing id. Both arms of the
    // conditional are spelled as Patch<QString> to give it one type.
    const PendingAttachment p = base.copyWith(
        {.attachmentId = hasId ? Patch<QString>(QStringLiteral("att")) : Patch<QString>(), .status = PendingStatus(status)});
    QCOMPARE(p.isFailed(), failed);
    QCOMPARE(p.isBusy(), busy);
    QCOMPARE(p.isSendable(), sendable);
}

void AttachmentTest::pendingEqualityCopyAndText() {
    // The length is given explicitly. The hex escape ends before P, which is no hex digit, so
    // these are four bytes.
    const QByteArray bytes("\x89PNG", 4);
    const PendingAttachment p(QStringLiteral("l1"), QStringLiteral("a.png"), QStringLiteral("image/png"), 4, bytes);
    QCOMPARE(p.status(), PendingStatus::uploading);
    QCOMPARE(p.uploadProgress(), 0.0);
    QVERIFY(!p.attachmentId() && !p.errorMessage());

    QByteArray other = bytes;
    // Writing through the non-const operator gives other its own buffer first, so bytes keeps its
    // G and the two really differ.
    other[3] = 'H';
    const PendingAttachment q(QStringLiteral("l1"), QStringLiteral("a.png"), QStringLiteral("image/png"), 4, other);
    QVERIFY(p != q); // one byte apart
    QCOMPARE(p, PendingAttachment(QStringLiteral("l1"), QStringLiteral("a.png"), QStringLiteral("image/png"), 4, bytes));
    // The hash must agree for attachments built separately from the same values.
    QCOMPARE(qHash(p), qHash(PendingAttachment(QStringLiteral("l1"), QStringLiteral("a.png"), QStringLiteral("image/png"), 4, bytes)));

    const PendingAttachment moved = p.copyWith({.uploadProgress = 0.5});
    QCOMPARE(moved.uploadProgress(), 0.5);
    QVERIFY(moved.localBytes()->isSharedWith(*p.localBytes())); // copies share the bytes
    // Built from moved, so the progress of 0.5 is carried along into the rejected state.
    const PendingAttachment failed = moved.copyWith({.status = PendingStatus::rejected, .errorMessage = QStringLiteral("Too large")});
    QCOMPARE(failed.copyWith({.errorMessage = std::nullopt}).errorMessage(), std::optional<QString>());
    // Progress is a plain number that can't be empty, so std::nullopt keeps 0.5 here. For the
    // error message in the line above, the same std::nullopt clears the text.
    QCOMPARE(failed.copyWith({.uploadProgress = std::nullopt}).uploadProgress(), 0.5);
    // The bytes are written as unsigned numbers: the first one, hex 89, shows as 137 and not as a
    // negative value. P, N and G follow as 80, 78 and 71.
    QCOMPARE(failed.toString(),
             QStringLiteral("PendingAttachment(localId: l1, attachmentId: null, filename: a.png, contentType: image/png, "
                            "sizeBytes: 4, localBytes: [137, 80, 78, 71], status: PendingStatus.rejected, "
                            "uploadProgress: 0.5, errorMessage: Too large)"));
}

QTEST_GUILESS_MAIN(AttachmentTest)
#include "AttachmentTest.moc"
