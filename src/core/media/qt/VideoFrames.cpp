/*
 * Turns Qt pictures into plane descriptions for the engine's video source, and engine buffers back
 * into Qt images. captureFrame tries the cheapest route first: the frame's own planes, then NV12
 * with its chroma split, and last a QImage that goes on through captureImage. The descriptions
 * hold bare pointers and own no pixels, so the image, mapping or chroma buffer behind them has to
 * stay alive until the source's capture call returns.
 */
#include "core/media/qt/VideoFrames.h"

#include <vector>

namespace ch::media {

namespace lk = livekit::proto;

// The result points into the image's own pixels, so the image must outlive its use. Premultiplied
// formats go through with their colour values unchanged.
std::optional<engine::VideoPlanes> planesOfImage(const QImage& image)
{
    lk::VideoBufferType type;
    switch (image.format()) {
    // 0xAARRGGBB words: B, G, R, A in memory on this (little-endian) platform.
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        type = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? lk::BGRA : lk::ARGB;
        break;
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        type = lk::RGBA;
        break;
    default:
        return std::nullopt;
    }
    return engine::VideoPlanes::packed(type, image.constBits(), image.width(), image.height(), int(image.bytesPerLine()));
}

std::optional<engine::VideoPlanes> planesOfFrame(const QVideoFrame& mapped)
{
    engine::VideoPlanes p;
    p.width = mapped.width();
    p.height = mapped.height();
    p.planeCount = mapped.planeCount();
    // Only the layouts the engine's source takes (it aborts the process on the others, NV12
    // among them).
    switch (mapped.pixelFormat()) {
    case QVideoFrameFormat::Format_YUV420P: p.type = lk::I420; break;
    case QVideoFrameFormat::Format_BGRA8888:
    case QVideoFrameFormat::Format_BGRX8888: p.type = lk::BGRA; break;
    case QVideoFrameFormat::Format_RGBA8888:
    case QVideoFrameFormat::Format_RGBX8888: p.type = lk::RGBA; break;
    default: return std::nullopt;
    }
    // The plane count indexes the fixed-size array in the loop below, so it is checked against
    // that size first.
    if (p.planeCount < 1 || p.planeCount > int(p.planes.size()) || p.width <= 0 || p.height <= 0)
        return std::nullopt;
    for (int i = 0; i < p.planeCount; ++i)
        p.planes[size_t(i)] = {mapped.bits(i), mapped.bytesPerLine(i), int(mapped.mappedBytes(i))};
    return p;
}

void captureImage(engine::VideoSource& source, const QImage& image, int64_t timestampUs)
{
    if (image.isNull())
        throw MediaEngineError("an empty picture");
    if (auto planes = planesOfImage(image)) {
        source.capture(*planes, timestampUs);
        return;
    }
    // Format_RGBX8888 is on planesOfImage's list, which the dereference below relies on. The
    // converted image is kept in a local because the planes point into it during the capture.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBX8888);
    source.capture(*planesOfImage(rgba), timestampUs);
}

namespace {

// NV12 (most cameras) as I420: the luma plane is passed as it is, the interleaved chroma is
// split into two quarter-size planes.
std::optional<engine::VideoPlanes> nv12AsI420(const QVideoFrame& mapped, std::vector<uint8_t>& chroma)
{
    if (mapped.pixelFormat() != QVideoFrameFormat::Format_NV12 || mapped.planeCount() != 2)
        return std::nullopt;
    const int w = mapped.width();
    const int h = mapped.height();
    // Rounded up so that an odd last column or row keeps its chroma: a 5x3 picture gives 3x2
    // chroma planes, 12 bytes in all, with U at offset 0 and V at offset 6.
    const int cw = (w + 1) / 2;
    const int ch = (h + 1) / 2;
    chroma.resize(size_t(cw) * size_t(ch) * 2);
    uint8_t* u = chroma.data();
    uint8_t* v = u + size_t(cw) * size_t(ch);
    const uint8_t* uv = mapped.bits(1);
    const int uvStride = mapped.bytesPerLine(1);
    for (int y = 0; y < ch; ++y) {
        // Rows are found by the frame's stride, which may be wider than the picture; the split
        // planes are packed, with a stride of cw.
        const uint8_t* row = uv + size_t(y) * size_t(uvStride);
        for (int x = 0; x < cw; ++x) {
            u[size_t(y) * size_t(cw) + size_t(x)] = row[2 * x];
            v[size_t(y) * size_t(cw) + size_t(x)] = row[2 * x + 1];
        }
    }
    engine::VideoPlanes p;
    p.type = lk::I420;
    p.width = w;
    p.height = h;
    p.planeCount = 3;
    // Luma still points into the mapped frame while U and V point into the caller's vector, so
    // neither may change before the capture is done.
    p.planes[0] = {mapped.bits(0), mapped.bytesPerLine(0), mapped.bytesPerLine(0) * h};
    p.planes[1] = {u, cw, cw * ch};
    p.planes[2] = {v, cw, cw * ch};
    return p;
}

} // namespace

void captureFrame(engine::VideoSource& source, const QVideoFrame& frame, int64_t timestampUs)
{
    QVideoFrame mapped = frame;
    if (!mapped.isValid() || !mapped.map(QVideoFrame::ReadOnly))
        throw MediaEngineError("the camera gave a picture that cannot be read");
    // Kept per thread so its memory is reused from frame to frame and capturing threads don't
    // share it. The next NV12 frame on the same thread overwrites it.
    thread_local std::vector<uint8_t> chroma;
    auto planes = planesOfFrame(mapped);
    if (!planes)
        planes = nv12AsI420(mapped, chroma);
    if (planes) {
        try {
            source.capture(*planes, timestampUs);
        } catch (...) {
            // The mapping is released on failure too, and only after capture() has ended, since
            // the planes point into it.
            mapped.unmap();
            throw;
        }
        mapped.unmap();
        return;
    }
    mapped.unmap();
    // YUYV, UYVY, motion JPEG and the like: Qt converts once.
    const QImage image = frame.toImage();
    if (image.isNull())
        throw MediaEngineError("the camera gave a picture in a layout that cannot be converted");
    captureImage(source, image, timestampUs);
}

QImage wrapRgbaBuffer(engine::VideoBuffer buffer)
{
    const engine::VideoPlanes& p = buffer.planes;
    if (p.type != lk::RGBA || !p.planes[0].data || p.width <= 0 || p.height <= 0)
        return {};
    // The cleanup callback takes only a void pointer, so the handle moves to the heap and is
    // deleted there with the last image sharing these pixels. p stays usable, as it refers to the
    // planes in the local buffer and not to the handle.
    auto* handle = new engine::Handle(std::move(buffer.handle));
    return QImage(
        const_cast<uchar*>(p.planes[0].data), p.width, p.height, p.planes[0].stride, QImage::Format_RGBX8888,
        [](void* h) { delete static_cast<engine::Handle*>(h); }, handle);
}

} // namespace ch::media
