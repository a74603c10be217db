#pragma once

// Pictures between Qt and the engine. Frames go to the engine in the layout they come in when
// the engine takes it (camera I420, screen BGRA or RGBA), so the only conversion is the
// engine's own to its encoder's layout; NV12 has its chroma split (the luma passes as it is);
// anything else is converted once by Qt. Received frames
// stay in the engine's buffer: the image wraps it and releases it when the last copy goes.

#include "platform/media_engine/EngineObjects.h"

#include <QImage>
#include <QVideoFrame>

#include <optional>

namespace ch::media {

// The planes of an image the engine takes as it is; none for other formats.
std::optional<engine::VideoPlanes> planesOfImage(const QImage& image);
// The planes of a mapped video frame the engine takes as it is; none for other formats. Only
// layouts the engine's source takes are named: it ends the process on others.
std::optional<engine::VideoPlanes> planesOfFrame(const QVideoFrame& mapped);

// Hands one camera or screen picture to the source: as it is when the engine takes its layout,
// else after one conversion to RGBA. Throws MediaEngineError when the engine refuses it.
void captureFrame(engine::VideoSource& source, const QVideoFrame& frame, int64_t timestampUs);
void captureImage(engine::VideoSource& source, const QImage& image, int64_t timestampUs);

// An image over an RGBA buffer of the engine, without a copy; the buffer is released with the
// image's last copy (on whichever thread that is).
QImage wrapRgbaBuffer(engine::VideoBuffer buffer);

} // namespace ch::media
