#pragma once

#include <QQuickFramebufferObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace ch {

struct MpvLibrary;
struct MpvHandle;

// A video drawn by libmpv into the scene (its render API on OpenGL). Setting `source` (http or
// https only) loads the library on a worker thread if nobody has yet, then opens the video paused
// at its start; the user starts it. Without OpenGL in the scene graph, or without a usable
// library, `available` is false and nothing is opened.
class MpvVideoItem : public QQuickFramebufferObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    // Starts playing as soon as it opens (the inline YouTube player); set before `source`.
    Q_PROPERTY(bool autoPlay MEMBER autoPlay_ NOTIFY stateChanged)
    // `source` is the absolute path of an existing local file instead (the overlay's soundboard
    // clips, from the client's own cache); set before `source`.
    Q_PROPERTY(bool localFile MEMBER localFile_ NOTIFY stateChanged)
    Q_PROPERTY(bool available READ available NOTIFY stateChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY stateChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY stateChanged)
    Q_PROPERTY(qint64 positionMs READ positionMs NOTIFY positionChanged)
    Q_PROPERTY(qint64 durationMs READ durationMs NOTIFY positionChanged)
public:
    explicit MpvVideoItem(QQuickItem* parent = nullptr);
    ~MpvVideoItem() override;

    QString source() const { return source_; }
    void setSource(const QString& source);
    bool available() const;
    bool ready() const { return ready_; }
    bool failed() const { return failed_; }
    bool playing() const { return playing_; }
    qint64 positionMs() const { return positionMs_; }
    qint64 durationMs() const { return durationMs_; }

    Q_INVOKABLE void play();
    Q_INVOKABLE void pause();
    Q_INVOKABLE void seek(qint64 ms);

    Renderer* createRenderer() const override;
    std::shared_ptr<MpvHandle> handle() const { return handle_; }
    // Loads the source once the renderer has made libmpv's video output.
    void loadSource();

signals:
    void sourceChanged();
    void stateChanged();
    void positionChanged();

private:
    void open(const MpvLibrary& mpv);
    void drainEvents();
    void fail();

    QString source_;
    std::shared_ptr<MpvHandle> handle_;
    bool ready_ = false;
    bool failed_ = false;
    bool loadRequested_ = false;
    bool playing_ = false;
    bool autoPlay_ = false;
    bool localFile_ = false;
    qint64 positionMs_ = 0;
    qint64 durationMs_ = 0;
};

} // namespace ch
