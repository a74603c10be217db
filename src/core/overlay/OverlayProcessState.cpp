/*
 * Applies input lines to the state that the QML view shows. applyLine parses a line and hands it
 * by its "type" to applyState, for configuration and speakers, or to applyPlayVideo, for a clip.
 * Errors in a message are thrown by these two and caught in applyLine, so they end as a log line.
 * A clip is cleared either by its timer or by the view's report that it is done, and changes of
 * the clip go through setVideoCue, which emits the signal.
 */
#include "core/overlay/OverlayProcessState.h"

#include "core/overlay/OverlayLog.h"
#include "core/state/Clock.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace ch {

namespace {

void log(const QString& text)
{
    qCDebug(lcOverlayProcess).noquote() << text;
}

const char* stateName(OverlayEntryState s)
{
    switch (s) {
    case OverlayEntryState::recent: return "recent";
    case OverlayEntryState::silent: return "silent";
    // There is no default label, so a compiler that checks switches can point out a new
    // enumerator. The return below also covers values outside the enum.
    case OverlayEntryState::speaking: break;
    }
    return "speaking";
}

} // namespace

OverlayProcessState::OverlayProcessState(QObject* parent) : QObject(parent) {}

void OverlayProcessState::applyLine(const QString& line)
{
    // Blank lines are skipped without a log line.
    if (line.trimmed().isEmpty())
        return;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(line.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        log(QStringLiteral("[overlay] malformed stdin line dropped: ") + error.errorString());
        return;
    }
    if (!doc.isObject()) {
        log(QStringLiteral("[overlay] non-object stdin line dropped: ") + line);
        return;
    }
    const QJsonObject object = doc.object();
    const QJsonValue type = object.value(QStringLiteral("type"));
    try {
        if (type == QLatin1String("state"))
            applyState(object, line);
        else if (type == QLatin1String("playVideo"))
            applyPlayVideo(object);
        else
            log(QStringLiteral("[overlay] unknown stdin envelope type dropped: ") +
                (type.isUndefined() ? QStringLiteral("null") : type.toVariant().toString()));
    } catch (const std::exception& e) {
        log(QStringLiteral("[overlay] malformed envelope dropped: ") + QString::fromUtf8(e.what()));
    }
}

void OverlayProcessState::applyState(const QJsonObject& object, const QString& line)
{
    // The configuration takes effect before the entries are looked at. If an entry is then
    // refused, the new configuration stays and only the entry list is dropped.
    if (object.value(QStringLiteral("config")).isObject()) {
        // Read from the text, where an integer and a real still differ.
        const nlohmann::json parsed = nlohmann::json::parse(line.toStdString(), nullptr, false);
        const GameOverlayConfig next = GameOverlayConfig::fromJsonText(QByteArray::fromStdString(parsed.at("config").dump()));
        if (next != config_) {
            config_ = next;
            emit configChanged();
        }
    }
    // Without an entries array the shown speakers stay as they are; an empty array clears them.
    const QJsonValue entries = object.value(QStringLiteral("entries"));
    if (!entries.isArray())
        return;
    // Collected aside, so that an exception halfway leaves entries_ untouched. An element that is
    // not an object is skipped, whereas an object that cannot be read refuses the whole list.
    QList<OverlaySpeaker> next;
    for (const QJsonValue& v : entries.toArray()) {
        if (!v.isObject())
            continue;
        std::optional<OverlaySpeaker> speaker = OverlaySpeaker::fromJson(v.toObject());
        if (!speaker)
            throw std::runtime_error("an entry without a text userId and name, or with a field of the wrong type");
        next.append(*speaker);
    }
    entries_ = next;
    emit entriesChanged();
}

void OverlayProcessState::applyPlayVideo(const QJsonObject& object)
{
    const QJsonValue userId = object.value(QStringLiteral("userId"));
    const QJsonValue path = object.value(QStringLiteral("path"));
    // Both texts must be present and not empty; videoDone later finds the clip by this pair.
    const bool named = userId.isString() && !userId.toString().isEmpty() && path.isString() && !path.toString().isEmpty();
    // Only a local file is played: the player would also take stream and protocol addresses.
    const bool localFile = named && QFileInfo(path.toString()).isAbsolute() && !path.toString().contains(QLatin1String("://"));
    if (!localFile) {
        log(QStringLiteral("[overlay] malformed playVideo envelope dropped: ") +
            QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
        return;
    }
    std::optional<OverlayVideoCue> cue = OverlayVideoCue::fromJson(object);
    // Thrown before the running timer is touched, so a refused message leaves the current clip and
    // its end time alone.
    if (!cue)
        throw std::runtime_error("a playVideo field of the wrong type");
    // The previous clip's timer must go before the new one is set, or it would stay alive beside
    // it. The QPointer is null after a deletion, and deleting null does nothing.
    if (cueTimer_)
        cueTimer_->stop();
    delete cueTimer_.data();
    const OverlayVideoCue shown = *cue;
    // Sending the same cue again emits no change, but the timer below starts afresh and extends
    // the time it is shown.
    setVideoCue(shown);
    // A negative duration counts as 0, which clears the clip as soon as the timer fires. The
    // comparison in the callback makes sure that a timer ends only the cue it was started for.
    cueTimer_ = Clock::instance().singleShot(std::chrono::milliseconds(std::max(0, shown.durationMs)), this, [this, shown] {
        cueTimer_ = nullptr;
        if (videoCue_ == shown)
            setVideoCue(std::nullopt);
    });
}

void OverlayProcessState::clearVideoCue(const OverlayVideoCue& cue)
{
    // A late report about an earlier clip must not take away the one now shown.
    if (videoCue_ != cue)
        return;
    delete cueTimer_.data();
    setVideoCue(std::nullopt);
}

void OverlayProcessState::videoDone(const QString& userId, const QString& path)
{
    // The argument refers to videoCue_ itself, so clearVideoCue may not use it after the reset.
    if (videoCue_ && videoCue_->userId == userId && videoCue_->path == path)
        clearVideoCue(*videoCue_);
}

void OverlayProcessState::setVideoCue(std::optional<OverlayVideoCue> cue)
{
    if (cue == videoCue_)
        return;
    videoCue_ = std::move(cue);
    emit videoCueChanged();
}

QVariantList OverlayProcessState::entryList() const
{
    // A speaker without an avatar gets an empty text, so the view finds the same keys in each
    // entry.
    QVariantList list;
    for (const OverlaySpeaker& s : entries_)
        list.append(QVariantMap{{QStringLiteral("userId"), s.userId},
                                {QStringLiteral("name"), s.name},
                                {QStringLiteral("avatarUrl"), s.avatarUrl.value_or(QString())},
                                {QStringLiteral("state"), QString::fromLatin1(stateName(s.state))}});
    return list;
}

QVariant OverlayProcessState::videoCueValue() const
{
    // An invalid QVariant means that no clip is shown. Unknown sizes are passed the same way,
    // under keys that are still present.
    if (!videoCue_)
        return {};
    const OverlayVideoCue& c = *videoCue_;
    return QVariantMap{{QStringLiteral("userId"), c.userId},
                       {QStringLiteral("path"), c.path},
                       {QStringLiteral("durationMs"), c.durationMs},
                       {QStringLiteral("width"), c.width ? QVariant(*c.width) : QVariant()},
                       {QStringLiteral("height"), c.height ? QVariant(*c.height) : QVariant()},
                       {QStringLiteral("displayWidth"), c.displayWidth ? QVariant(*c.displayWidth) : QVariant()}};
}

} // namespace ch
