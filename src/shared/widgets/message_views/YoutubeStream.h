#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>



namespace ch {

// The playable stream of a YouTube video for the inline player: the stream manifest comes from
// the yt-dlp program (CORVIDHALL_YTDLP names another one), run without a shell, with the video's
// full watch address after "--" so that no id is ever read as an option. Of the muxed streams
// (sound and picture in one) the one with the highest bitrate is taken; only http and https
// addresses count. Anything else (no program, no network, no muxed stream) is a failure.
class YoutubeStream : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString videoId READ videoId WRITE setVideoId NOTIFY videoIdChanged)
    Q_PROPERTY(QString url READ url NOTIFY stateChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)
    Q_PROPERTY(bool resolving READ resolving NOTIFY stateChanged)
public:
    // The longest a lookup may take before it counts as failed.
    static constexpr int timeoutMs = 30000;

    explicit YoutubeStream(QObject* parent = nullptr);
    ~YoutubeStream() override;

    QString videoId() const { return videoId_; }
    // Starts the lookup once, for the first valid id set.
    void setVideoId(const QString& id);
    QString url() const { return url_; }
    bool failed() const { return failed_; }
    bool resolving() const { return process_ != nullptr; }

    // The address of the muxed stream with the highest bitrate in a yt-dlp manifest (-J), or none.
    static std::optional<QString> bestMuxedStream(const QByteArray& manifest);
    // Whether `id` is an 11-character video id (letters, digits, "_" and "-").
    static bool isVideoId(const QString& id);

signals:
    void videoIdChanged();
    void stateChanged();

private:
    void start();
    void finish(std::optional<QString> url);

    QString videoId_;
    QString url_;
    bool failed_ = false;
    bool started_ = false;
    QPointer<QProcess> process_;
};

} // namespace ch
