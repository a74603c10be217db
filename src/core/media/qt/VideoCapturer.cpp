/*
 * Produces pictures from a camera or the screen and reports them, or the end of the capture,
 * through signals. The camera path lets Qt fill a video sink and forwards its frames while
 * running; the screen path grabs a pixmap on each timer tick. A process-wide factory, if set,
 * takes the place of the screen grabber for capturers made afterwards.
 */
#include "core/media/qt/VideoCapturer.h"

#include "core/media/MediaLog.h"

#include <QCamera>
#include <QCameraDevice>
#include <QGuiApplication>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QVideoSink>

namespace ch::media {

namespace {

ScreenCapturerFactory& screenFactory()
{
    static ScreenCapturerFactory factory;
    return factory;
}

QCameraDevice cameraById(const std::optional<QString>& id)
{
    if (id)
        for (const QCameraDevice& d : QMediaDevices::videoInputs())
            if (QString::fromUtf8(d.id()) == *id)
                return d;
    return QMediaDevices::defaultVideoInput();
}

} // namespace

CameraCapturer::CameraCapturer(const VideoCaptureOptions& options, QObject* parent)
    : VideoCapturer(parent), options_(options), session_(std::make_unique<QMediaCaptureSession>()), sink_(new QVideoSink(this))
{
    session_->setVideoSink(sink_);
    connect(sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& f) {
        // The sink may be filled by something other than the camera, so running_ decides whether
        // frames pass.
        if (running_ && f.isValid())
            emit frame(f);
    });
}

CameraCapturer::~CameraCapturer()
{
    stop();
}

void CameraCapturer::open(const std::optional<QString>& deviceId)
{
    const QCameraDevice device = cameraById(deviceId);
    if (device.isNull()) {
        camera_.reset();
        return; // no camera here: pictures come only from whoever fills the sink
    }
    auto camera = std::make_unique<QCamera>(device);
    // The format nearest the asked size and rate.
    QCameraFormat best;
    int bestScore = std::numeric_limits<int>::max();
    for (const QCameraFormat& f : device.videoFormats()) {
        // Width and height differences count per pixel, each frame per second as 10. Asked for
        // 1280x720 at 30, a 1920x1080 format at 30 scores 640 + 360 = 1000, while 1280x720 at 15
        // scores 150 and wins; on a tie the first one listed stays.
        const int score = std::abs(f.resolution().width() - options_.width) + std::abs(f.resolution().height() - options_.height) +
                          10 * int(std::abs(f.maxFrameRate() - float(options_.fps)));
        if (score < bestScore) {
            bestScore = score;
            best = f;
        }
    }
    if (!best.isNull())
        camera->setCameraFormat(best);
    connect(camera.get(), &QCamera::errorOccurred, this, [this](QCamera::Error error, const QString& text) {
        if (error == QCamera::NoError)
            return;
        qCWarning(lcVoiceRoom).noquote() << "[VoiceRoom] camera failed — " + text;
        emit ended(text);
    });
    session_->setCamera(camera.get());
    camera_ = std::move(camera);
    // A camera opened while stopped is only prepared; start() runs it later.
    if (running_)
        camera_->start();
}

void CameraCapturer::start()
{
    // Set first, because open() starts the new camera only when running_ is true.
    running_ = true;
    if (!camera_)
        open(options_.deviceId);
    else
        camera_->start();
}

void CameraCapturer::stop()
{
    running_ = false;
    if (camera_)
        camera_->stop();
}

bool CameraCapturer::switchDevice(const QString& deviceId)
{
    options_.deviceId = deviceId;
    if (camera_)
        camera_->stop();
    session_->setCamera(nullptr);
    camera_.reset();
    open(deviceId);
    return true;
}

ScreenGrabCapturer::ScreenGrabCapturer(const VideoCaptureOptions& options, QObject* parent)
    : VideoCapturer(parent), options_(options), timer_(new QTimer(this))
{
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, &ScreenGrabCapturer::grab);
}

void ScreenGrabCapturer::start()
{
    // 30 fps gives an interval of 33 ms; 0 or less counts as 1 fps.
    timer_->start(1000 / std::max(1, options_.fps));
    // The first picture at once, once whoever started the capture listens.
    QTimer::singleShot(0, this, &ScreenGrabCapturer::grab);
}

void ScreenGrabCapturer::stop()
{
    timer_->stop();
}

void ScreenGrabCapturer::grab()
{
    // The single shot from start() may fire after stop() and must not emit a picture then.
    if (!timer_->isActive())
        return;
    QScreen* screen = QGuiApplication::primaryScreen();
    WId window = 0;
    if (options_.sourceId) {
        bool isWindow = false;
        // A sourceId that parses as a number is a window id; anything else is compared with the
        // screen names, and the primary screen stays chosen if none matches. Window 0 means the
        // whole screen.
        window = WId(options_.sourceId->toULongLong(&isWindow));
        if (!isWindow) {
            window = 0;
            for (QScreen* s : QGuiApplication::screens())
                if (s->name() == *options_.sourceId)
                    screen = s;
        }
    }
    const QPixmap shot = screen ? screen->grabWindow(window) : QPixmap();
    if (shot.isNull()) {
        // Stopped before the signal, so the end is reported once and not again on each tick.
        stop();
        emit ended(window ? QStringLiteral("the shared window is gone") : QStringLiteral("the screen cannot be captured"));
        return;
    }
    emit image(shot.toImage());
}

void setScreenCapturerFactory(ScreenCapturerFactory factory)
{
    screenFactory() = std::move(factory);
}

std::unique_ptr<VideoCapturer> makeScreenCapturer(const VideoCaptureOptions& options)
{
    if (screenFactory())
        return screenFactory()(options);
    return std::make_unique<ScreenGrabCapturer>(options);
}

bool screenCaptureAvailable()
{
    // Screens exist only under a QGuiApplication, so a core-only process gets false unless a
    // factory is set.
    return screenFactory() || (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && QGuiApplication::primaryScreen());
}

} // namespace ch::media
