#include "core/media/qt/VideoFrames.h"

namespace ch::media {

namespace lk = livekit::proto;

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
    switch (mapped.pixelFormat()) {
    case QVideoFrameFormat::Format_NV12: p.type = lk::NV12; break;
    case QVideoFrameFormat::Format_YUV420P: p.type = lk::I420; break;
    case QVideoFrameFormat::Format_BGRA8888:
    case QVideoFrameFormat::Format_BGRX8888: p.type = lk::BGRA; break;
    case QVideoFrameFormat::Format_RGBA8888:
    case QVideoFrameFormat::Format_RGBX8888: p.type = lk::RGBA; break;
    case QVideoFrameFormat::Format_ARGB8888:
    case QVideoFrameFormat::Format_XRGB8888: p.type = lk::ARGB; break;
    case QVideoFrameFormat::Format_ABGR8888:
    case QVideoFrameFormat::Format_XBGR8888: p.type = lk::ABGR; break;
    default: return std::nullopt;
    }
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
    const QImage rgba = image.convertToFormat(QImage::Format_RGBX8888);
    source.capture(*planesOfImage(rgba), timestampUs);
}

void captureFrame(engine::VideoSource& source, const QVideoFrame& frame, int64_t timestampUs)
{
    QVideoFrame mapped = frame;
    if (!mapped.isValid() || !mapped.map(QVideoFrame::ReadOnly))
        throw MediaEngineError("the camera gave a picture that cannot be read");
    const auto planes = planesOfFrame(mapped);
    if (planes) {
        try {
            source.capture(*planes, timestampUs);
        } catch (...) {
            mapped.unmap();
            throw;
        }
        mapped.unmap();
        return;
    }
    mapped.unmap();
    // YUYV, UYVY, motion JPEG and the like: Qt converts once.
    captureImage(source, frame.toImage(), timestampUs);
}

QImage wrapRgbaBuffer(engine::VideoBuffer buffer)
{
    const engine::VideoPlanes& p = buffer.planes;
    if (p.type != lk::RGBA || !p.planes[0].data || p.width <= 0 || p.height <= 0)
        return {};
    auto* handle = new engine::Handle(std::move(buffer.handle));
    return QImage(
        const_cast<uchar*>(p.planes[0].data), p.width, p.height, p.planes[0].stride, QImage::Format_RGBX8888,
        [](void* h) { delete static_cast<engine::Handle*>(h); }, handle);
}

} // namespace ch::media
