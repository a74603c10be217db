/*
 * Tests the zone table, the conversion of instants to wall-clock time, and the texts built from
 * them in English, German and without any texts. Instants are given in UTC and the current time is
 * injected, so the results do not depend on the day of the run, apart from one check of the
 * present offset. The device zone is fixed by main before the application object exists, and
 * initTestCase confirms it before the other tests rely on it.
 */
#include "core/locale/AppDateFormatter.h"
#include "core/locale/Timezones.h"

#include <QTest>
#include <QTimeZone>

#include <ctime>

using ch::AppDateFormatter;
using ch::Language;
using ch::Texts;
using namespace std::chrono_literals;

namespace {

// The device zone of this test process (set in main): +05:45 all year and not in the table, so a
// result in device time cannot be mistaken for any table zone.
constexpr const char* kDeviceZone = "Asia/Kathmandu";

QDateTime utc(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

// Built during static initialisation, before main creates the application, so constructing Texts
// must not need one. The empty third value selects the wording used when no texts are available.
const std::optional<Texts> en = Texts(Language::English);
const std::optional<Texts> de = Texts(Language::German);
const std::optional<Texts> noTexts;

// The current time is captured by value, since the formatter asks for it after this function has
// returned and a reference could dangle. Zone and current time are set apart from the instant to
// be formatted, which is passed later.
AppDateFormatter formatter(std::optional<Texts> texts, std::optional<QString> zone, const QDateTime& now)
{
    return AppDateFormatter(std::move(texts), std::move(zone), [now] { return now; });
}

} // namespace

// Lets an optional string be a column type in the data functions; it has to stand at global scope,
// ahead of its first use there.
Q_DECLARE_METATYPE(std::optional<QString>)

class DateFormatterTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void zoneTableMatchesTzdata();
    void wallClockOfTheInstantShown_data();
    void wallClockOfTheInstantShown();
    void summerTimeBoundaries_data();
    void summerTimeBoundaries();
    void currentOffset();
    void summerHourFollowsTheInstantNotToday();
    void relativeAge_data();
    void relativeAge();
    void datesInBothLanguages();
    void messageTime();
    void dateSeparator_data();
    void dateSeparator();
};

// 12:00 UTC plus 5:45 is 17:45. If main's setting had no effect this fails, and QtTest then runs
// none of the test functions, which spares a row of misleading device-zone failures.
void DateFormatterTest::initTestCase()
{
    QCOMPARE(QDateTime(QDate(2025, 7, 15), QTime(12, 0), Qt::UTC).toLocalTime().time(), QTime(17, 45));
}

// Guards the hand-kept table: adding, removing or reordering entries at its ends means changing
// the expected size and ids here as well.
void DateFormatterTest::zoneTableMatchesTzdata()
{
    const auto& table = ch::timezones();
    QCOMPARE(table.size(), 25);
    QCOMPARE(table.first().id, u"UTC"_qs);
    QCOMPARE(table.last().id, u"Pacific/Honolulu"_qs);
    QSet<QString> ids;
    for (const ch::TimezoneEntry& entry : table) {
        QVERIFY2(!ids.contains(entry.id), qPrintable(entry.id));
        ids.insert(entry.id);
        // Every id is a real zone whose standard offset is the table's base offset.
        const QTimeZone zone(entry.id.toUtf8());
        QVERIFY2(zone.isValid(), qPrintable(entry.id));
        // The standard offset leaves summer time out, which matters in the southern half of the
        // world: on this January day Sydney is at +11 in total, but its standard offset is +10.
        const int standard = zone.standardTimeOffset(utc(2025, 1, 15, 12, 0));
        QCOMPARE(std::chrono::seconds(standard), std::chrono::seconds(entry.offset));
    }
    QCOMPARE(ch::findTimezone(u"Asia/Kolkata"_qs)->label, u"Mumbai (IST)"_qs);
}

void DateFormatterTest::wallClockOfTheInstantShown_data()
{
    QTest::addColumn<std::optional<QString>>("zone");
    QTest::addColumn<QDateTime>("instant");
    QTest::addColumn<QDateTime>("wallClock");
    const QDateTime july = utc(2025, 7, 15, 12, 0);
    const QDateTime january = utc(2025, 1, 15, 12, 0);
    // Makes a date and time in the device zone merely as a container. Its instant has no meaning,
    // so the test compares only the two parts; the zone has no clock changes, so no wall time is
    // missing from it.
    auto at = [](int mo, int d, int h, int mi) { return QDateTime(QDate(2025, mo, d), QTime(h, mi)); };
    QTest::newRow("Berlin July") << std::optional(u"Europe/Berlin"_qs) << july << at(7, 15, 14, 0);
    QTest::newRow("Berlin January") << std::optional(u"Europe/Berlin"_qs) << january << at(1, 15, 13, 0);
    QTest::newRow("New York July") << std::optional(u"America/New_York"_qs) << july << at(7, 15, 8, 0);
    QTest::newRow("New York January") << std::optional(u"America/New_York"_qs) << january << at(1, 15, 7, 0);
    // The seasons are reversed: 12:00 UTC is 23:00 in January at +11 and 22:00 in July at +10.
    QTest::newRow("Sydney January (summer)") << std::optional(u"Australia/Sydney"_qs) << january
                                             << at(1, 15, 23, 0);
    QTest::newRow("Sydney July") << std::optional(u"Australia/Sydney"_qs) << july << at(7, 15, 22, 0);
    QTest::newRow("Kolkata") << std::optional(u"Asia/Kolkata"_qs) << july << at(7, 15, 17, 30);
    // 05:00 UTC minus ten hours is 19:00 on the 14th, so the date has to move together with the
    // time.
    QTest::newRow("Honolulu, previous day") << std::optional(u"Pacific/Honolulu"_qs) << utc(2025, 7, 15, 5, 0)
                                            << at(7, 14, 19, 0);
    QTest::newRow("UTC") << std::optional(u"UTC"_qs) << july << at(7, 15, 12, 0);
    // No zone, the device marker and an id that is not known all end in device time, 12:00 plus
    // 5:45; a bad stored id must not fail or turn into UTC.
    QTest::newRow("device: none") << std::optional<QString>() << july << at(7, 15, 17, 45);
    QTest::newRow("device: __device__") << std::optional(u"__device__"_qs) << july << at(7, 15, 17, 45);
    QTest::newRow("unknown id: device") << std::optional(u"Mars/Olympus_Mons"_qs) << july << at(7, 15, 17, 45);
}

void DateFormatterTest::wallClockOfTheInstantShown()
{
    QFETCH(std::optional<QString>, zone);
    QFETCH(QDateTime, instant);
    QFETCH(QDateTime, wallClock);
    const QDateTime shown = ch::applyTimezone(instant, zone);
    QCOMPARE(shown.date(), wallClock.date());
    QCOMPARE(shown.time(), wallClock.time());
    QCOMPARE(shown.toUTC(), instant); // still the same instant
}

// The instants lie one minute apart around a change. In spring Berlin goes from 00:59 + 1 h =
// 01:59 to 01:00 + 2 h = 03:00 and skips an hour; in autumn it goes from 02:59 back to 02:00, so
// the same wall time occurs twice and only the instant tells which is meant.
void DateFormatterTest::summerTimeBoundaries_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QDateTime>("instant");
    QTest::addColumn<QString>("time");
    // 2025: European summer time from 30 March to 26 October, both at 01:00 UTC.
    QTest::newRow("Berlin before spring change") << u"Europe/Berlin"_qs << utc(2025, 3, 30, 0, 59) << u"01:59"_qs;
    QTest::newRow("Berlin at spring change") << u"Europe/Berlin"_qs << utc(2025, 3, 30, 1, 0) << u"03:00"_qs;
    QTest::newRow("Berlin before autumn change") << u"Europe/Berlin"_qs << utc(2025, 10, 26, 0, 59) << u"02:59"_qs;
    QTest::newRow("Berlin at autumn change") << u"Europe/Berlin"_qs << utc(2025, 10, 26, 1, 0) << u"02:00"_qs;
    QTest::newRow("London at spring change") << u"Europe/London"_qs << utc(2025, 3, 30, 1, 0) << u"02:00"_qs;
    // The United States change on other days: 9 March 2025, 02:00 local.
    QTest::newRow("New York before change") << u"America/New_York"_qs << utc(2025, 3, 9, 6, 59) << u"01:59"_qs;
    // 02:00 local is 07:00 UTC: the offset goes from -5 to -4 hours there, three weeks before the
    // change in Europe. A single rule for all zones would fail these rows.
    QTest::newRow("New York after change") << u"America/New_York"_qs << utc(2025, 3, 9, 7, 0) << u"03:00"_qs;
}

void DateFormatterTest::summerTimeBoundaries()
{
    QFETCH(QString, zone);
    QFETCH(QDateTime, instant);
    QFETCH(QString, time);
    QCOMPARE(formatter(en, zone, instant).formatTime(instant), time);
}

// Offsets are seconds east of UTC, summer time included: 7200 is +2 h, -25200 is -7 h, and 19800
// is +5:30. Where applyTimezone falls back to device time, this function returns nothing, so a
// caller has to handle the empty case.
void DateFormatterTest::currentOffset()
{
    QCOMPARE(ch::getTimezoneOffset(u"Europe/Berlin"_qs, utc(2025, 7, 15, 12, 0)), std::optional(7200s));
    QCOMPARE(ch::getTimezoneOffset(u"Europe/Berlin"_qs, utc(2025, 1, 15, 12, 0)), std::optional(3600s));
    QCOMPARE(ch::getTimezoneOffset(u"America/Los_Angeles"_qs, utc(2025, 7, 15, 12, 0)), std::optional(-25200s));
    QCOMPARE(ch::getTimezoneOffset(u"Asia/Kolkata"_qs, utc(2025, 7, 15, 12, 0)), std::optional(19800s));
    QCOMPARE(ch::getTimezoneOffset(std::nullopt), std::nullopt);
    QCOMPARE(ch::getTimezoneOffset(u"__device__"_qs), std::nullopt);
    QCOMPARE(ch::getTimezoneOffset(u"Europe/Kyiv"_qs), std::nullopt); // real, but not in the table
    // Without an instant: the offset now, one of the zone's two.
    const auto now = ch::getTimezoneOffset(u"Europe/Berlin"_qs);
    // The real clock is used here, so either season must pass; an empty result equals neither
    // value and fails.
    QVERIFY(now == 3600s || now == 7200s);
}

// Using the offset of the current day would give 13:00 in the first check, 12:00 plus the winter
// hour, instead of 14:00. The zone's offset has to be looked up for the instant being formatted.
void DateFormatterTest::summerHourFollowsTheInstantNotToday()
{
    // Shown in January, a July instant keeps its summer hour, and the other way round.
    const QDateTime january = utc(2026, 1, 15, 9, 0);
    const QDateTime july = utc(2026, 7, 15, 9, 0);
    QCOMPARE(formatter(en, u"Europe/Berlin"_qs, january).formatTime(utc(2025, 7, 15, 12, 0)), u"14:00"_qs);
    QCOMPARE(formatter(en, u"Europe/Berlin"_qs, july).formatTime(utc(2025, 1, 15, 12, 0)), u"13:00"_qs);
    QCOMPARE(formatter(en, u"America/New_York"_qs, january).formatTime(utc(2025, 7, 15, 12, 0)), u"08:00"_qs);
}

// Ages are cut down to whole units, not rounded: 90 s is 1 minute, 3599 s is 59 minutes, 86399 s
// is 23 hours. The rows sit on both sides of the limits at 60 s, one hour, one day and 30 days,
// and cover singular and plural in both languages.
void DateFormatterTest::relativeAge_data()
{
    QTest::addColumn<qint64>("secondsAgo");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("german");
    QTest::addColumn<QString>("bare");
    QTest::newRow("now") << qint64(0) << u"just now"_qs << u"gerade eben"_qs << u"just now"_qs;
    QTest::newRow("59 s") << qint64(59) << u"just now"_qs << u"gerade eben"_qs << u"just now"_qs;
    // A negative age is a time one hour ahead, as a sender's fast clock might give; it reads as
    // just now, never as a negative number.
    QTest::newRow("future") << qint64(-3600) << u"just now"_qs << u"gerade eben"_qs << u"just now"_qs;
    QTest::newRow("60 s") << qint64(60) << u"1 minute ago"_qs << u"vor 1 Minute"_qs << u"1m ago"_qs;
    QTest::newRow("90 s") << qint64(90) << u"1 minute ago"_qs << u"vor 1 Minute"_qs << u"1m ago"_qs;
    QTest::newRow("2 min") << qint64(120) << u"2 minutes ago"_qs << u"vor 2 Minuten"_qs << u"2m ago"_qs;
    QTest::newRow("59:59") << qint64(3599) << u"59 minutes ago"_qs << u"vor 59 Minuten"_qs << u"59m ago"_qs;
    QTest::newRow("60 min") << qint64(3600) << u"1 hour ago"_qs << u"vor 1 Stunde"_qs << u"1h ago"_qs;
    QTest::newRow("23:59") << qint64(86399) << u"23 hours ago"_qs << u"vor 23 Stunden"_qs << u"23h ago"_qs;
    QTest::newRow("24 h") << qint64(86400) << u"1 day ago"_qs << u"vor 1 Tag"_qs << u"1d ago"_qs;
    QTest::newRow("29 days") << qint64(29 * 86400) << u"29 days ago"_qs << u"vor 29 Tagen"_qs << u"29d ago"_qs;
    // now is 15 July 2025 12:00 UTC; 30 days earlier is 15 June.
    QTest::newRow("30 days: the date") << qint64(30 * 86400) << u"6/15/2025"_qs << u"15.6.2025"_qs
                                       << u"6/15/2025"_qs;
}

void DateFormatterTest::relativeAge()
{
    QFETCH(qint64, secondsAgo);
    QFETCH(QString, english);
    QFETCH(QString, german);
    QFETCH(QString, bare);
    const QDateTime now = utc(2025, 7, 15, 12, 0);
    const QDateTime time = now.addSecs(-secondsAgo);
    QCOMPARE(formatter(en, u"Europe/Berlin"_qs, now).formatRelative(time), english);
    QCOMPARE(formatter(de, u"Europe/Berlin"_qs, now).formatRelative(time), german);
    // The bare form runs in the device zone. The 30-day row still gives the same date there, since
    // 12:00 UTC on 15 June is 17:45 on that day.
    QCOMPARE(formatter(noTexts, std::nullopt, now).formatRelative(time), bare);
}

void DateFormatterTest::datesInBothLanguages()
{
    const QDateTime now = utc(2025, 9, 20, 12, 0);
    const QDateTime time = utc(2025, 9, 3, 7, 5);
    // Day and month carry no leading zero, while hours and minutes do (07:05). Without texts the
    // date takes the English order, month first.
    QCOMPARE(formatter(en, u"UTC"_qs, now).formatDate(time), u"9/3/2025"_qs);
    QCOMPARE(formatter(de, u"UTC"_qs, now).formatDate(time), u"3.9.2025"_qs);
    QCOMPARE(formatter(noTexts, u"UTC"_qs, now).formatDate(time), u"9/3/2025"_qs);
    QCOMPARE(formatter(de, u"UTC"_qs, now).formatTime(time), u"07:05"_qs);
    // The date is the zone's: 23:30 UTC is already the next day in Berlin.
    QCOMPARE(formatter(de, u"Europe/Berlin"_qs, now).formatDate(utc(2025, 12, 31, 23, 30)), u"1.1.2026"_qs);
    // An invalid time gives an empty text rather than a made-up date.
    QCOMPARE(formatter(en, u"UTC"_qs, now).formatDate(QDateTime()), QString());
}

// The day is added when the calendar dates differ in the chosen zone, however short the gap: here
// two hours are enough in Berlin.
void DateFormatterTest::messageTime()
{
    const QDateTime now = utc(2025, 7, 15, 23, 30); // 16 July 01:30 in Berlin
    const QDateTime lateEvening = utc(2025, 7, 15, 21, 30);
    // Same calendar day in UTC: time only. In Berlin it was yesterday: time and day.
    QCOMPARE(formatter(en, u"UTC"_qs, now).formatMessageTime(lateEvening), u"21:30"_qs);
    QCOMPARE(formatter(en, u"Europe/Berlin"_qs, now).formatMessageTime(lateEvening), u"23:30 Jul 15"_qs);
    QCOMPARE(formatter(de, u"Europe/Berlin"_qs, now).formatMessageTime(lateEvening), u"23:30 15. Juli"_qs);
    // 22:30 UTC is 00:30 on 16 July in Berlin, the same day as the current time there, so the time
    // stands alone although the UTC date is the 15th.
    QCOMPARE(formatter(en, u"Europe/Berlin"_qs, now).formatMessageTime(utc(2025, 7, 15, 22, 30)), u"00:30"_qs);
    // This lies after the current time: another day in either direction gets the date. German
    // shortens September to "Sept." but writes March in full, so the names cannot be made by
    // cutting to three letters.
    QCOMPARE(formatter(de, u"UTC"_qs, now).formatMessageTime(utc(2025, 9, 3, 8, 0)), u"08:00 3. Sept."_qs);
    QCOMPARE(formatter(de, u"UTC"_qs, now).formatMessageTime(utc(2025, 3, 3, 8, 0)), u"08:00 3. März"_qs);
    QCOMPARE(formatter(en, u"UTC"_qs, now).formatMessageTime(utc(2025, 9, 3, 8, 0)), u"08:00 Sep 3"_qs);
}

// Today and yesterday are decided by calendar dates in the zone, not by hours elapsed; older days
// get the plain date.
void DateFormatterTest::dateSeparator_data()
{
    QTest::addColumn<std::optional<QString>>("zone");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("german");
    const QDateTime now = utc(2025, 7, 15, 12, 0);
    const std::optional<QString> berlin = u"Europe/Berlin"_qs;
    QTest::newRow("today") << berlin << now << utc(2025, 7, 15, 0, 5) << u"Today"_qs << u"Heute"_qs;
    QTest::newRow("yesterday") << berlin << now << utc(2025, 7, 14, 8, 0) << u"Yesterday"_qs << u"Gestern"_qs;
    // 21:59 UTC is 23:59 in Berlin, the last minute of the 14th. One minute later would already be
    // today, even though the UTC date would still be the 14th.
    QTest::newRow("yesterday by the zone's midnight") << berlin << now << utc(2025, 7, 14, 21, 59)
                                                      << u"Yesterday"_qs << u"Gestern"_qs;
    QTest::newRow("two days ago") << berlin << now << utc(2025, 7, 13, 12, 0) << u"7/13/2025"_qs
                                  << u"13.7.2025"_qs;
    // 30 March 2025 had 23 hours in Berlin; 31 March 00:30 minus 24 hours is still 29 March.
    QTest::newRow("yesterday after the summer-time change") << berlin << utc(2025, 3, 30, 22, 30)
                                                            << utc(2025, 3, 30, 10, 0) << u"Yesterday"_qs
                                                            << u"Gestern"_qs;
    // At +5:45 the current time is 00:15 on the 16th and the other 23:45 on the 15th, so half an
    // hour apart is yesterday here, while UTC would say today.
    QTest::newRow("device zone") << std::optional<QString>() << utc(2025, 7, 15, 18, 30)
                                 << utc(2025, 7, 15, 18, 0) << u"Yesterday"_qs << u"Gestern"_qs;
}

void DateFormatterTest::dateSeparator()
{
    QFETCH(std::optional<QString>, zone);
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, time);
    QFETCH(QString, english);
    QFETCH(QString, german);
    QCOMPARE(formatter(en, zone, now).formatDateSeparator(time), english);
    QCOMPARE(formatter(de, zone, now).formatDateSeparator(time), german);
    // Without texts the separator matches the English one, so it needs no column of its own,
    // unlike the short forms of formatRelative.
    QCOMPARE(formatter(noTexts, zone, now).formatDateSeparator(time), english);
}

// Written out instead of using a QtTest macro because the zone has to be set first. tzset makes
// the C library take up the new TZ value; doing both before any date work keeps Qt from using the
// machine's zone. The number of failures becomes the exit code.
int main(int argc, char** argv)
{
    qputenv("TZ", kDeviceZone);
    tzset();
    QCoreApplication app(argc, argv);
    DateFormatterTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "DateFormatterTest.moc"
