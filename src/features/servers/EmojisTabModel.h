#pragma once

#include "core/state/AliveToken.h"
#include "core/state/ProviderContainer.h"
#include "models/CustomEmoji.h"

#include <QCoroTask>
#include <QObject>
#include <QSet>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace ch {

// A server's custom emoji: the list, deleting, and the upload of a cropped PNG through a
// one-time slot. With background removal the server works on a cut-out; the tab asks the list
// until it is there (8 tries, 2 s apart) and then offers it for keeping or discarding.
class EmojisTabModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString serverId READ serverId WRITE setServerId NOTIFY serverIdChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY listChanged)
    Q_PROPERTY(QString loadError READ loadError NOTIFY listChanged)
    // [{emojiId, name, url, deleting}] in the server's order.
    Q_PROPERTY(QVariantList emojis READ emojis NOTIFY listChanged)
    Q_PROPERTY(bool mayManage READ mayManage NOTIFY listChanged)
    Q_PROPERTY(bool uploading READ uploading NOTIFY uploadChanged)
    Q_PROPERTY(QString uploadError READ uploadError NOTIFY uploadChanged)
    // The last choice of the name dialog's switch, kept while the tab lives.
    Q_PROPERTY(bool removeBackground MEMBER removeBackground_ NOTIFY uploadChanged)
    // Between two asks for a cut-out; tests shorten it.
    Q_PROPERTY(int pollIntervalMs MEMBER pollIntervalMs_)
public:
    static constexpr int pollTries = 8;

    explicit EmojisTabModel(QObject* parent = nullptr);
    explicit EmojisTabModel(ProviderContainer& container, QObject* parent = nullptr);

    QString serverId() const { return serverId_; }
    void setServerId(const QString& serverId);
    bool loading() const { return loading_; }
    QString loadError() const { return loadError_; }
    QVariantList emojis() const;
    bool mayManage() const;
    bool uploading() const { return uploading_; }
    QString uploadError() const { return uploadError_; }

    Q_INVOKABLE void load();
    // The cropped PNG under the trimmed name (blank: nothing happens).
    Q_INVOKABLE void upload(const QByteArray& png, const QString& name, bool removeBackground);
    Q_INVOKABLE void deleteEmoji(const QString& emojiId);
    // The answer to the cut-out preview.
    Q_INVOKABLE void keepCutout(const QString& emojiId);
    Q_INVOKABLE void discardCutout(const QString& emojiId);
    // True for a picked file that is a GIF (by extension or name).
    Q_INVOKABLE static bool isGif(const QString& fileName);
    // The PNG bytes as an address an Image shows from memory.
    Q_INVOKABLE static QString pngDataUrl(const QByteArray& png);

signals:
    void serverIdChanged();
    void listChanged();
    void uploadChanged();
    // The server made a cut-out: the view asks whether to keep it.
    void cutoutReady(const QString& emojiId, const QString& url, const QByteArray& before);

private:
    QCoro::Task<void> runLoad();
    QCoro::Task<void> runUpload(QByteArray png, QString name, bool removeBackground);
    QCoro::Task<void> pollForCutout(QString emojiId, QByteArray png);
    QCoro::Task<void> runDelete(QString emojiId);
    QCoro::Task<void> runKeep(QString emojiId);
    QCoro::Task<void> runDiscard(QString emojiId);
    QString imageUrl(const QString& emojiId) const;
    void snack(const QString& text);

    ProviderContainer* container_;
    QString serverId_;
    bool loading_ = true;
    QString loadError_;
    QList<CustomEmojiRef> list_;
    QSet<QString> deleting_;
    bool uploading_ = false;
    QString uploadError_;
    bool removeBackground_ = true;
    int pollIntervalMs_ = 2000;
    std::vector<Subscription> subs_;
    AliveFlag alive_;
};

} // namespace ch
