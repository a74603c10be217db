/*
 * Turns a video id into a playable address by running an external program and reading the JSON it
 * prints. setVideoId leads to start, which launches the process; its end, its failure to launch or
 * a timer that kills it then brings control to finish, which stores the address or the failure. A
 * non-null process_ marks a lookup under way, and started_ limits each object to one.
 */
#include "shared/widgets/message_views/YoutubeStream.h"

#include "shared/widgets/message_views/MessageHtml.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

namespace ch {

YoutubeStream::YoutubeStream(QObject* parent) : QObject(parent) {}

YoutubeStream::~YoutubeStream()
{
    if (process_) {
        // Disconnecting comes first because waitForFinished can emit finished, whose handler would
        // call finish on an object being destroyed.
        process_->disconnect(this);
        process_->kill();
        process_->waitForFinished(1000);
    }
}

bool YoutubeStream::isVideoId(const QString& id)
{
    // \A and \z tie the match to the whole string; unlike $, \z does not let a trailing newline
    // through.
    static const QRegularExpression re(QStringLiteral(R"(\A[A-Za-z0-9_-]{11}\z)"));
    return re.match(id).hasMatch();
}

void YoutubeStream::setVideoId(const QString& id)
{
    if (id == videoId_)
        return;
    videoId_ = id;
    emit videoIdChanged();
    if (!started_)
        start();
}

std::optional<QString> YoutubeStream::bestMuxedStream(const QByteArray& manifest)
{
    const QJsonArray formats = QJsonDocument::fromJson(manifest).object().value(QStringLiteral("formats")).toArray();
    std::optional<QString> best;
    // Starting below zero lets a format without a bitrate, read as 0, still win when nothing
    // better exists. The strict comparison keeps the first of equals: of 500, 700 and 700 the
    // second is taken. Broken JSON gives an empty list and so no address.
    double bestRate = -1;
    for (const QJsonValue& value : formats) {
        const QJsonObject f = value.toObject();
        const QString audio = f.value(QStringLiteral("acodec")).toString(QStringLiteral("none"));
        const QString video = f.value(QStringLiteral("vcodec")).toString(QStringLiteral("none"));
        const QString url = f.value(QStringLiteral("url")).toString();
        if (audio == QLatin1String("none") || video == QLatin1String("none") || !isLaunchableUrl(url))
            continue;
        const double rate = f.value(QStringLiteral("tbr")).toDouble(0);
        if (rate > bestRate) {
            bestRate = rate;
            best = url;
        }
    }
    return best;
}

void YoutubeStream::start()
{
    started_ = true;
    if (!isVideoId(videoId_))
        return finish(std::nullopt);
    const QString program = qEnvironmentVariable("CORVIDHALL_YTDLP", QStringLiteral("yt-dlp"));
    auto* process = new QProcess(this);
    process_ = process;
    process->setProcessChannelMode(QProcess::SeparateChannels);
    connect(process, &QProcess::finished, this, [this, process](int code, QProcess::ExitStatus status) {
        const QByteArray manifest = process->readAllStandardOutput();
        process->deleteLater();
        finish(status == QProcess::NormalExit && code == 0 ? bestMuxedStream(manifest) : std::nullopt);
    });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        // Other errors are left alone: a crash is also reported through finished, so handling it
        // here would finish twice. A program that never started emits no finished.
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        finish(std::nullopt);
    });
    // The process is the timer's context, so the timer lapses if the process is deleted first. A
    // kill arrives in the finished handler as an abnormal exit and counts as failure.
    QTimer::singleShot(timeoutMs, process, [process] { process->kill(); });
    process->start(program, {QStringLiteral("-J"), QStringLiteral("--no-playlist"), QStringLiteral("--no-warnings"),
                             QStringLiteral("--"), QStringLiteral("https://www.youtube.com/watch?v=") + videoId_});
    emit stateChanged();
}

void YoutubeStream::finish(std::optional<QString> url)
{
    // Cleared before the signal, so that a reader of resolving sees false together with the
    // result.
    process_ = nullptr;
    if (url)
        url_ = *url;
    else
        failed_ = true;
    emit stateChanged();
}

} // namespace ch
