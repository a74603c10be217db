#pragma once

#include "core/overlay/GameOverlayConfig.h"
#include "core/overlay/OverlayRecords.h"

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace ch {

// The lines between the client and its overlay process. The client writes one JSON object per
// line on the process's standard input ("state" and "playVideo"); the process answers on its
// standard output with event lines: the marker directly followed by a JSON object.
inline constexpr char kOverlayEventMarker[] = "@@CHOVL@@";
// A longer line is dropped unread on both sides: no state line comes near it.
inline constexpr qsizetype kOverlayMaxLineBytes = 1024 * 1024;

// A real as the shortest text that reads back to it, with ".0" for whole numbers ("24.0").
QString overlayNumberText(double v);

// The window size the process starts with, before it has measured what it draws.
QSize overlaySizeHint(const GameOverlayConfig& config);

// "--overlay", "--pos=<left>,<top>", "--monitor=<index>", "--size=<w>,<h>", in this order.
QStringList overlayLaunchArguments(const GameOverlayConfig& config);

// {"v":1,"type":"state","config":{…},"entries":[…]}; without a line feed.
QByteArray overlayStateLine(const GameOverlayConfig& config, const QList<OverlaySpeaker>& entries);
// {"v":1,"type":"playVideo","userId",…,"path",…,"durationMs",…[,"width","height"],"displayWidth"}.
QByteArray overlayVideoLine(const QString& userId, const QString& path, int durationMs, std::optional<int> width,
                            std::optional<int> height, double displayWidth);

// One line of the process's standard output as the client reads it: an event, or what the log
// says about a line that was dropped (nothing for a line without the marker, which is the
// process's own output).
struct OverlayEventLine {
    std::optional<OverlayEvent> event;
    QString dropped;
};
OverlayEventLine parseOverlayEventLine(const QString& line);

// The event lines the process writes, with the marker and without a line feed.
QByteArray overlayReadyLine();
QByteArray overlayCapabilityLine(bool supported, const std::optional<QString>& reason, int monitorCount);

// Splits a byte stream into lines at "\n", "\r\n" or "\r". Each complete line is handed over as
// UTF-8 text; a line that is not valid UTF-8, or longer than kOverlayMaxLineBytes, is reported
// as dropped and the stream goes on with the next one.
class OverlayLineSplitter {
public:
    struct Line {
        QString text;
        bool malformed = false;
    };
    QList<Line> feed(QByteArrayView bytes);
    // What is left without a line end, when the stream ends.
    std::optional<Line> finish();

private:
    Line take();
    QByteArray pending_;
    bool overlong_ = false;
    bool afterCr_ = false;
};

} // namespace ch
