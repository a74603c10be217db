#pragma once

#include "core/api/AttachmentApi.h"
#include "core/state/AliveToken.h"
#include "core/media/VoiceRecorder.h"
#include "models/MessageAttachment.h"

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace ch {

// The pending attachments of one conversation and their uploads: the count and size checks, the
// slot, the direct upload with progress, the confirmation and the wait for the malware scan. The
// server ids of the finished entries go with the next message. Entries upload side by side;
// every update finds its entry by local id, so interleaved updates do not lose each other.
// Picked files are looked at on a worker thread and streamed from disk: their bytes are never
// held in memory.
class AttachmentUploadPipeline final : public QObject {
    Q_OBJECT
public:
    static constexpr int maxEntries = 10;
    static constexpr qint64 dmDefaultLimit = 26'214'400;
    static constexpr qint64 channelDefaultLimit = 104'857'600;
    static constexpr std::chrono::milliseconds scanInterval{3000};
    static constexpr std::chrono::milliseconds scanWait{300'000};
    static constexpr std::chrono::milliseconds voiceWait{30'000};
    static constexpr std::chrono::milliseconds voiceCheck{150};

    AttachmentUploadPipeline(std::shared_ptr<AttachmentApi> api, bool isDm, QString conversationId,
                             std::optional<qint64> sizeLimit = std::nullopt, QObject* parent = nullptr);
    ~AttachmentUploadPipeline() override;

    const QList<PendingAttachment>& items() const { return items_; }
    // Whether one more file may be picked (the list holds fewer than maxEntries).
    bool hasRoom() const { return items_.size() < maxEntries; }
    qint64 effectiveLimit() const;

    // Adds the files (paths on disk) that still fit and starts their uploads; a file that cannot
    // be read (a folder, one that vanished) is left out and named in listNotice(). Returns once
    // every accepted file has its entry.
    QCoro::Task<void> addFiles(QStringList paths);
    // Adds the recording and waits (at most 30 s) until it has a server id and is scanning or
    // available, or failed, or was removed. The entry belongs to the recording's own message:
    // its id is returned once it can be sent, and attachmentIdsForSend() never offers it (when
    // no id comes in time, the entry is left to the next message like any other).
    QCoro::Task<std::optional<QString>> addVoiceRecording(VoiceRecording recording);
    // Uploads a failed entry again (not one refused for its size).
    void retry(const QString& localId);
    // The server ids of the entries that are scanning or available, in list order, except those
    // held for their own message.
    QStringList attachmentIdsForSend() const;
    // The picked file behind an image entry, from which its preview is drawn; none otherwise.
    std::optional<QString> imagePath(const QString& localId) const;
    // Drops the entry; its upload stops at its next step and is never confirmed.
    void removeItem(const QString& localId);
    // Drops the entries that went with a message; the others stay.
    void removeSent(const QStringList& attachmentIds);
    void clearAll();

    // The friendly text of an upload failure.
    static QString friendlyError(std::exception_ptr error);
    static QString mimeFromName(const QString& name);

signals:
    void itemsChanged();
    // A message about the list as a whole ("Maximum 10 attachments per message", …).
    void listNotice(const QString& text);

private:
    struct Source {
        QString path;          // a picked file, streamed for every upload and retry
        QByteArray bytes;      // a recording
        QString kind = QStringLiteral("file");
        std::optional<qint64> durationMs;
    };

    QCoro::Task<void> upload(QString localId);
    void pollVerdict(const QString& localId, QString attachmentId, qint64 deadlineMs);
    QCoro::Task<void> checkVerdict(QString localId, QString attachmentId, qint64 deadlineMs);
    const PendingAttachment* find(const QString& localId) const;
    void update(const QString& localId, const std::function<PendingAttachment(const PendingAttachment&)>& change);
    void append(PendingAttachment item);
    void publish(QList<PendingAttachment> next);
    QString tooLargeText(qint64 size) const;

    std::shared_ptr<AttachmentApi> api_;
    bool isDm_;
    QString conversationId_;
    std::optional<qint64> sizeLimit_;
    QList<PendingAttachment> items_;
    QHash<QString, Source> sources_;
    QSet<QString> ownSends_;  // local ids of entries that go with their own message
    AliveFlag alive_;
};

} // namespace ch
