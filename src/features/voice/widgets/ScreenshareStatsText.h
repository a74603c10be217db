#pragma once

#include "core/media/ScreenshareDebugStats.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace ch {

// The text of an encoder implementation: " (HW)" after a hardware encoder's name, " (SW)" after a
// software one's (the hardware names are tested first), the name alone otherwise, "—" for none.
QString screenshareEncoderLabel(const std::optional<QString>& name);
// The receiving side's decoder: "HW", "SW (CPU)", the name as it is, or "—".
QString screenshareDecoderLabel(const std::optional<QString>& name);
// Halves away from zero.
qint64 roundHalfAway(double value);
// Bits per second between two samples of a byte counter; 0 without a gain or elapsed time.
qint64 receivedBitrate(qint64 previousBytes, qint64 elapsedMs, qint64 bytes);

// The fourteen rows (label, value) of the own screen share's statistics panel, in the user's
// language.
QList<QPair<QString, QString>> screenshareSenderRows(const media::ScreenshareDebugStats& stats);

} // namespace ch
