/*
 * Defines the diagnostics category and builds timestamps digit by digit: milliseconds go through
 * Qt to become local date and clock fields, and leftover microseconds are appended separately.
 */
#include "core/diagnostics/Logging.h"

#include <QDateTime>

namespace ch {

Q_LOGGING_CATEGORY(lcDiagnostics, "corvidhall.diagnostics")

namespace {
void appendDigits(QString& out, int value, int width)
{
    // Filled from the right, so unused places become zeros: 7 at width 3 gives "007". The width
    // must not exceed these 8 bytes.
    char buffer[8];
    for (int i = width - 1; i >= 0; --i) {
        buffer[i] = char('0' + value % 10);
        value /= 10;
    }
    out.append(QLatin1StringView(buffer, width));
}
} // namespace

QString formatLogTime(std::chrono::system_clock::time_point time)
{
    using namespace std::chrono;
    const qint64 micros = duration_cast<microseconds>(time.time_since_epoch()).count();
    qint64 millis = micros / 1000;
    int extraMicros = int(micros % 1000);
    // For -1 microsecond the division gives 0 with remainder -1; this step makes that -1
    // millisecond and 999 microseconds.
    if (extraMicros < 0) {  // before 1970: floor, not truncate
        extraMicros += 1000;
        --millis;
    }
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(millis, Qt::LocalTime);
    const QDate date = local.date();
    const QTime clock = local.time();

    QString out;
    out.reserve(26);
    appendDigits(out, date.year(), 4);
    out += u'-';
    appendDigits(out, date.month(), 2);
    out += u'-';
    appendDigits(out, date.day(), 2);
    out += u'T';
    appendDigits(out, clock.hour(), 2);
    out += u':';
    appendDigits(out, clock.minute(), 2);
    out += u':';
    appendDigits(out, clock.second(), 2);
    out += u'.';
    appendDigits(out, clock.msec(), 3);
    if (extraMicros != 0)
        appendDigits(out, extraMicros, 3);
    return out;
}

QString currentLogTime()
{
    return formatLogTime(std::chrono::system_clock::now());
}

} // namespace ch
