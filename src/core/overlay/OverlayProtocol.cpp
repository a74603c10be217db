/*
 * Builds and reads the text exchanged between the client and the overlay process. The client's
 * side makes the launch arguments and the state and video lines, and parses the event lines; the
 * process's side makes the ready and capability lines and cuts its input with OverlayLineSplitter.
 * Event lines start with a marker, which tells them from other output. The builders return a line
 * without its line end, so the sender has to add it.
 */
#include "core/overlay/OverlayProtocol.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QLocale>
#include <QStringDecoder>

#include <nlohmann/json.hpp>

#include <cmath>

namespace ch {

// Keeps a real recognizable as one: 24 becomes "24.0", while "24.5" and "1e+20" stay as they are.
// Infinite and NaN texts get no suffix.
QString overlayNumberText(double v)
{
    QString text = QString::number(v, 'g', QLocale::FloatingPointShortest);
    if (std::isfinite(v) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

// A starting size for the window, before the view has reported its content. The variant plays no
// part for avatarOnly. The sizes lie within 16 to 4096, so readLaunchArguments takes them
// unchanged.
QSize overlaySizeHint(const GameOverlayConfig& config)
{
    if (config.style == OverlayStyle::avatarOnly)
        return {400, 64};
    const bool speakersOnly = config.variant == OverlayVariant::speakersOnly;
    if (config.style == OverlayStyle::avatarAndName)
        return speakersOnly ? QSize(240, 340) : QSize(260, 420);
    return speakersOnly ? QSize(200, 300) : QSize(220, 360);
}

QStringList overlayLaunchArguments(const GameOverlayConfig& config)
{
    const QSize size = overlaySizeHint(config);
    // The prefixes and the comma between the two numbers must match what readLaunchArguments
    // splits on.
    return {QStringLiteral("--overlay"),
            QStringLiteral("--pos=%1,%2").arg(overlayNumberText(config.posLeft), overlayNumberText(config.posTop)),
            QStringLiteral("--monitor=%1").arg(config.monitor),
            QStringLiteral("--size=%1,%2").arg(size.width()).arg(size.height())};
}

QByteArray overlayStateLine(const GameOverlayConfig& config, const QList<OverlaySpeaker>& entries)
{
    // Each part is a complete JSON value of its own, so joining them keeps the key order.
    QByteArray line = R"({"v":1,"type":"state","config":)" + config.toJsonText() + R"(,"entries":[)";
    // The comma goes before each entry but the first, so an empty list closes as "entries":[].
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (i)
            line += ',';
        line += entries[i].toJsonText();
    }
    return line + "]}";
}

QByteArray overlayVideoLine(const QString& userId, const QString& path, int durationMs, std::optional<int> width,
                            std::optional<int> height, double displayWidth)
{
    nlohmann::ordered_json j;
    j["v"] = 1;
    j["type"] = "playVideo";
    j["userId"] = userId.toStdString();
    j["path"] = path.toStdString();
    j["durationMs"] = durationMs;
    // An unknown width or height leaves its key out instead of writing null; displayWidth is
    // written in either case.
    if (width)
        j["width"] = *width;
    if (height)
        j["height"] = *height;
    j["displayWidth"] = displayWidth;
    return QByteArray::fromStdString(j.dump());
}

OverlayEventLine parseOverlayEventLine(const QString& line)
{
    static const QString marker = QLatin1String(kOverlayEventMarker);
    // Other output gives an empty result, with neither an event nor a log text, so the caller can
    // tell it from a broken event line.
    if (!line.startsWith(marker))
        return {};
    const QString rest = line.mid(marker.size());
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(rest.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return {std::nullopt, QStringLiteral("[CH-OVERLAY] malformed event line dropped: ") + error.errorString()};
    if (!doc.isObject())
        return {std::nullopt, QStringLiteral("[CH-OVERLAY] non-object event line dropped: ") + rest};
    if (auto event = tryParseOverlayEvent(doc.object()))
        return {event, {}};
    return {std::nullopt, QStringLiteral("[CH-OVERLAY] unrecognized event line dropped: ") + rest};
}

QByteArray overlayReadyLine()
{
    return QByteArray(kOverlayEventMarker) + R"({"v":1,"type":"ready"})";
}

QByteArray overlayCapabilityLine(bool supported, const std::optional<QString>& reason, int monitorCount)
{
    nlohmann::ordered_json j;
    j["v"] = 1;
    j["type"] = "capability";
    j["supported"] = supported;
    // The key is written even without a reason, then with an explicit null.
    j["reason"] = reason ? nlohmann::ordered_json(reason->toStdString()) : nlohmann::ordered_json(nullptr);
    j["monitor_count"] = monitorCount;
    return QByteArray(kOverlayEventMarker) + QByteArray::fromStdString(j.dump());
}

OverlayLineSplitter::Line OverlayLineSplitter::take()
{
    // Ends the current line and resets the splitter for the next one. An overlong or undecodable
    // line comes back marked as malformed and without text.
    Line line;
    if (overlong_) {
        line.malformed = true;
    } else {
        // Stateless, because each line is decoded whole: a character cut off at the end is an
        // error, not the start of more input.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        line.text = decoder.decode(pending_);
        // Asked only after the assignment above, since decode() does its work when its result is
        // converted to a QString.
        line.malformed = decoder.hasError();
        if (line.malformed)
            line.text.clear();
    }
    pending_.clear();
    overlong_ = false;
    return line;
}

QList<OverlayLineSplitter::Line> OverlayLineSplitter::feed(QByteArrayView bytes)
{
    QList<Line> lines;
    for (const char c : bytes) {
        // afterCr_ outlives the call, so "\r" at the end of one chunk and "\n" at the start of the
        // next still count as one line end.
        if (c == '\n' && afterCr_) {
            afterCr_ = false; // the second half of "\r\n"
            continue;
        }
        afterCr_ = c == '\r';
        if (c == '\n' || c == '\r') {
            lines.append(take());
        } else if (!overlong_) {
            pending_.append(c);
            // A line of exactly kOverlayMaxLineBytes still passes. One byte more drops what was
            // gathered, and the rest is skipped up to the next line end, which keeps the buffer
            // bounded.
            if (pending_.size() > kOverlayMaxLineBytes) {
                overlong_ = true;
                pending_.clear();
            }
        }
    }
    return lines;
}

std::optional<OverlayLineSplitter::Line> OverlayLineSplitter::finish()
{
    // Input that stopped right after a line end leaves nothing to hand out; otherwise the
    // unfinished rest counts as a last line.
    if (pending_.isEmpty() && !overlong_)
        return std::nullopt;
    return take();
}

} // namespace ch
