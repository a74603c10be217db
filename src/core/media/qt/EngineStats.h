#pragma once

// The engine's statistics (its RtcStats records) read into the client's forms. Every field is
// taken only when the record carries it: an entry that lacks one keeps the rest, and the
// reading goes on with the next entry.

#include "core/media/MediaTypes.h"

#include <QList>

#include <vector>

namespace livekit::proto {
class RtcStats;
}

namespace ch::media {

// One record per sending video layer ("outbound-rtp" of kind video), in the engine's order, with
// its codec's MIME type and the round-trip time and jitter the receiver reported for it.
QList<SenderLayerStats> senderLayerStats(const std::vector<livekit::proto::RtcStats>& stats);

// The report as entries named by their statistics type ("candidate-pair", "media-source",
// "outbound-rtp", "codec", ...), with the values the probe reads under their usual names.
QList<StatsEntry> statsEntries(const std::vector<livekit::proto::RtcStats>& stats);

} // namespace ch::media
