#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace ch::devservice {

// What the analysis of an uploaded clip finds by decoding its audio with FFmpeg: the exact length
// and the peak level (0..1) of each 10 ms, merged down to at most kMaxPeaks values for long clips.
struct ClipFacts {
    qint64 durationMs = 0;
    QList<double> peaks;
};

constexpr int kMaxPeaks = 20000;

// None when the bytes hold no decodable audio; `why` then says what went wrong.
std::optional<ClipFacts> analyseClip(const QByteArray& bytes, QString* why = nullptr);

} // namespace ch::devservice
