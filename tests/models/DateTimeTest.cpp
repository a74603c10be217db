/*
 * Pins down how date texts are parsed, written, compared and converted to and from QDateTime. Each
 * accepted row gives an input, the text it must be written as and whether it counts as UTC, and
 * the written text must parse back to the same value. Input with Z or an offset becomes UTC; input
 * without a zone stays local and is written without Z. The last test covers the name helpers for
 * enumerations, with UserStatus as its example.
 */
#include "models/DateTime.h"
#include "models/User.h"

#include <QTest>

using ch::DateTime;

class DateTimeTest : public QObject {
    Q_OBJECT
private slots:
    void parsesAndWrites_data();
    void parsesAndWrites();
    void rejects_data();
    void rejects();
    void equalityNeedsSameInstantAndBasis();
    void textFormUsesBlank();
    void convertsToAndFromQDateTime();
    void enumerationForms();
};

void DateTimeTest::parsesAndWrites_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("iso");
    QTest::addColumn<bool>("utc");
    // At least three fraction digits are written, and six only when the microseconds need them.
    QTest::newRow("utc") << QByteArray("2024-05-01T12:30:00Z") << "2024-05-01T12:30:00.000Z" << true;
    QTest::newRow("micros kept") << QByteArray("2024-05-01T12:30:00.123456Z") << "2024-05-01T12:30:00.123456Z" << true;
    QTest::newRow("millis only") << QByteArray("2024-05-01T12:30:00.120Z") << "2024-05-01T12:30:00.120Z" << true;
    // The seventh digit is cut, not rounded, which would have given .123457.
    QTest::newRow("beyond micros cut") << QByteArray("2024-05-01T12:30:00.1234569Z") << "2024-05-01T12:30:00.123456Z" << true;
    // Fraction digits count from the left: .5 is 500 milliseconds, not 5.
    QTest::newRow("one digit") << QByteArray("2024-05-01T12:30:00.5Z") << "2024-05-01T12:30:00.500Z" << true;
    QTest::newRow("offset") << QByteArray("2024-05-01T14:30:00+02:00") << "2024-05-01T12:30:00.000Z" << true;
    // A negative offset is added to reach UTC: 10:00 plus 2:30 is 12:30.
    QTest::newRow("negative offset, no colon") << QByteArray("2024-05-01T10:00:00-0230") << "2024-05-01T12:30:00.000Z" << true;
    // One hour back from 00:30 on 1 March lands on 29 February, as 2024 is a leap year.
    QTest::newRow("offset crosses day") << QByteArray("2024-03-01T00:30:00+01") << "2024-02-29T23:30:00.000Z" << true;
    QTest::newRow("local") << QByteArray("2024-05-01T12:30:00.000001") << "2024-05-01T12:30:00.000001" << false;
    QTest::newRow("date only is local midnight") << QByteArray("2024-05-01") << "2024-05-01T00:00:00.000" << false;
    QTest::newRow("blank, no seconds") << QByteArray("2024-05-01 12:30") << "2024-05-01T12:30:00.000" << false;
    // One microsecond before 1970, so splitting the time into days and seconds has to round down
    // and not toward zero.
    QTest::newRow("before 1970") << QByteArray("1969-12-31T23:59:59.999999Z") << "1969-12-31T23:59:59.999999Z" << true;
    // 2000 is a leap year despite ending a century, because it divides by 400.
    QTest::newRow("leap day") << QByteArray("2000-02-29T00:00:00Z") << "2000-02-29T00:00:00.000Z" << true;
}

void DateTimeTest::parsesAndWrites() {
    QFETCH(QByteArray, input);
    QFETCH(QString, iso);
    QFETCH(bool, utc);
    // This uses the std::string_view form of parseIso(); the round trip below passes the written
    // QString.
    const auto d = DateTime::parseIso(std::string_view(input.constData(), size_t(input.size())));
    QVERIFY(d.has_value());
    QCOMPARE(d->toIsoString(), iso);
    QCOMPARE(d->isUtc(), utc);
    // What was written reads back as the same value.
    QCOMPARE(DateTime::parseIso(d->toIsoString()), d);
}

void DateTimeTest::rejects_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("words") << QByteArray("yesterday");
    QTest::newRow("short fields") << QByteArray("2024-5-1");
    QTest::newRow("month 13") << QByteArray("2024-13-01T00:00:00Z");
    // 2023 is not a leap year, so the day must be checked against its month and year.
    QTest::newRow("no leap day") << QByteArray("2023-02-29T00:00:00Z");
    QTest::newRow("hour 25") << QByteArray("2024-05-01T25:00:00Z");
    QTest::newRow("trailing text") << QByteArray("2024-05-01T12:30:00Zjunk");
    QTest::newRow("empty fraction") << QByteArray("2024-05-01T12:30:00.Z");
    // Hours in an offset need two digits; "+01" without minutes is accepted above.
    QTest::newRow("one-digit offset") << QByteArray("2024-05-01T12:30:00+2");
    QTest::newRow("epoch number") << QByteArray("1714566600");
}

void DateTimeTest::rejects() {
    QFETCH(QByteArray, input);
    // Refusal shows as an empty optional, so callers must test the result before using it.
    QVERIFY(!DateTime::parseIso(std::string_view(input.constData(), size_t(input.size()))).has_value());
}

void DateTimeTest::equalityNeedsSameInstantAndBasis() {
    const auto utc = DateTime::parseIso(QStringLiteral("2024-05-01T12:30:00Z"));
    const auto sameInstant = DateTime::parseIso(QStringLiteral("2024-05-01T14:30:00+02:00"));
    const auto localSameWall = DateTime::parseIso(QStringLiteral("2024-05-01T12:30:00"));
    QCOMPARE(utc, sameInstant);
    QCOMPARE(qHash(*utc), qHash(*sameInstant));
    // Both show 12:30 on the clock, but one is UTC and the other local, and that alone makes them
    // unequal, whatever the machine's time zone.
    QVERIFY(utc != localSameWall);
    QVERIFY(DateTime::utc(1) != DateTime::utc(2)); // one microsecond apart
}

void DateTimeTest::textFormUsesBlank() {
    QCOMPARE(DateTime::parseIso(QStringLiteral("2024-05-01T12:30:00.123456Z"))->toString(),
             QStringLiteral("2024-05-01 12:30:00.123456Z"));
    QCOMPARE(DateTime::parseIso(QStringLiteral("2024-05-01T12:30:00"))->toString(), QStringLiteral("2024-05-01 12:30:00.000"));
}

void DateTimeTest::convertsToAndFromQDateTime() {
    const DateTime d = *DateTime::parseIso(QStringLiteral("2024-05-01T12:30:00.123456Z"));
    const QDateTime q = d.toQDateTime();
    // Checked separately because QDateTime's == compares instants and would accept another time
    // spec.
    QCOMPARE(q.timeSpec(), Qt::UTC);
    QCOMPARE(q, QDateTime(QDate(2024, 5, 1), QTime(12, 30, 0, 123), Qt::UTC));
    // QDateTime stops at milliseconds, so .123456 comes back as .123 and the last three digits are
    // lost.
    QCOMPARE(DateTime::fromQDateTime(q).toIsoString(), QStringLiteral("2024-05-01T12:30:00.123Z"));

    const DateTime local = *DateTime::parseIso(QStringLiteral("2024-05-01T08:15:00"));
    QCOMPARE(local.toQDateTime(), QDateTime(QDate(2024, 5, 1), QTime(8, 15), Qt::LocalTime));
    // With no microseconds to lose, the way there and back is exact, and the value stays local.
    QCOMPARE(DateTime::fromQDateTime(local.toQDateTime()), local);
}

void DateTimeTest::enumerationForms() {
    QCOMPARE(ch::enumText(ch::UserStatus::dnd), QStringLiteral("UserStatus.dnd"));
    QCOMPARE(ch::enumName(ch::UserStatus::invisible), std::string_view("invisible"));
    // Adding or removing a UserStatus value changes this count, so the number has to be updated
    // with it.
    QCOMPARE(ch::EnumMeta<ch::UserStatus>::names.size(), size_t(5));
    QCOMPARE(ch::enumFromName<ch::UserStatus>(std::string_view("online")), std::optional(ch::UserStatus::online));
    // Names match by exact case, and an unknown name gives no value instead of a default.
    QVERIFY(!ch::enumFromName<ch::UserStatus>(std::string_view("Online")));
    QVERIFY(!ch::enumFromName<ch::UserStatus>(std::string_view("away")));
}

QTEST_GUILESS_MAIN(DateTimeTest)
#include "DateTimeTest.moc"
