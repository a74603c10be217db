#pragma once

#include "core/media/MediaTypes.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QVideoFrame>

#include <functional>
#include <memory>

class QCamera;
class QMediaCaptureSession;
class QTimer;
class QVideoSink;

namespace ch::media {

// What makes the pictures of a local video track: a camera or a screen capture. Pictures are
// handed on as they come (a QVideoFrame from Qt Multimedia, a QImage from a screen grab).
class VideoCapturer : public QObject {
    Q_OBJECT
public:
    explicit VideoCapturer(QObject* parent = nullptr) : QObject(parent) {}
    virtual void start() = 0;
    virtual void stop() = 0;
    // Another device of the same kind (cameras); false when this capturer cannot switch.
    virtual bool switchDevice(const QString& deviceId)
    {
        Q_UNUSED(deviceId);
        return false;
    }
signals:
    void frame(const QVideoFrame& frame);
    void image(const QImage& image);
    // The capture stopped for good (the camera went away, the shared window closed).
    void ended(const QString& why);
};

// A camera through Qt Multimedia: QCamera into a capture session whose video sink hands on
// every frame. The camera is chosen by QCameraDevice::id(); none or an unknown id takes the
// system's default camera.
class CameraCapturer final : public VideoCapturer {
    Q_OBJECT
public:
    CameraCapturer(const VideoCaptureOptions& options, QObject* parent = nullptr);
    ~CameraCapturer() override;
    void start() override;
    void stop() override;
    bool switchDevice(const QString& deviceId) override;
    // The sink the camera writes to (tests put frames of their own into it).
    QVideoSink* sink() const { return sink_; }

private:
    void open(const std::optional<QString>& deviceId);
    VideoCaptureOptions options_;
    std::unique_ptr<QMediaCaptureSession> session_;
    std::unique_ptr<QCamera> camera_;
    QVideoSink* sink_ = nullptr;
    bool running_ = false;
};

// A screen or window grabbed through the windowing system at the asked frame rate. The source
// id is a window id (decimal) or a screen name; none is the primary screen. This is the plain
// capture every platform of Qt has; a faster platform capture takes its place through
// setScreenCapturerFactory.
class ScreenGrabCapturer final : public VideoCapturer {
    Q_OBJECT
public:
    ScreenGrabCapturer(const VideoCaptureOptions& options, QObject* parent = nullptr);
    void start() override;
    void stop() override;

private:
    void grab();
    VideoCaptureOptions options_;
    QTimer* timer_;
};

using ScreenCapturerFactory = std::function<std::unique_ptr<VideoCapturer>(const VideoCaptureOptions&)>;
// The capture screen shares use from now on (a platform capture); none restores the plain one.
void setScreenCapturerFactory(ScreenCapturerFactory factory);
std::unique_ptr<VideoCapturer> makeScreenCapturer(const VideoCaptureOptions& options);
// Whether screens can be captured in this process (a GUI application with a screen).
bool screenCaptureAvailable();

} // namespace ch::media
