/*
 * Loads, uploads and deletes a server's custom emojis and reports progress to QML. Each action
 * starts a detached coroutine that asks the API and then updates list_, deleting_ or the upload
 * state, followed by the matching signal. An upload ends either in a plain reload or in
 * pollForCutout(), which waits for the background removal and may hand over to the view through
 * cutoutReady(). The view's answer comes back through keepCutout() or discardCutout(). Since the
 * tab can close during a request, the coroutines that touch members afterwards first ask an alive
 * token.
 */
#include "features/servers/EmojisTabModel.h"

#include "features/common/ServerPermissions.h"

#include "core/api/AttachmentApi.h"
#include "core/api/SelectedCsUrl.h"
#include "core/api/ServerApi.h"
#include "core/api/real/RealApiClient.h"
#include "core/permissions/PermissionBits.h"
#include "core/permissions/PermissionChecker.h"
#include "core/state/DetachedTask.h"
#include "core/ui/ErrorText.h"
#include "core/ui/ViewRoutines.h"
#include "shared/widgets/message_text/EmojiTokens.h"

#include <QCoreApplication>
#include <QCoroTimer>

namespace ch {

namespace {

QString emojiTr(const char* text)
{
    return QCoreApplication::translate("EmojisTab", text);
}

} // namespace

EmojisTabModel::EmojisTabModel(QObject* parent) : EmojisTabModel(ProviderContainer::app(), parent) {}

EmojisTabModel::EmojisTabModel(ProviderContainer& container, QObject* parent) : QObject(parent), container_(&container) {}

void EmojisTabModel::setServerId(const QString& serverId)
{
    if (serverId == serverId_)
        return;
    serverId_ = serverId;
    // The old server's subscription has to go first, or its permission changes would go on
    // announcing changes for the new one. listChanged also covers mayManage, which is why a
    // permission change emits it.
    subs_.clear();
    if (!serverId.isEmpty())
        subs_.push_back(container_->listen(myServerPermissionsProvider(serverId),
                                           [this](const auto*, const auto&) { emit listChanged(); }));
    emit serverIdChanged();
    emit listChanged();
}

bool EmojisTabModel::mayManage() const
{
    if (serverId_.isEmpty())
        return false;
    // While no permissions are available the bits count as 0, so managing is refused. An
    // administrator may manage even without the emoji bit.
    const qint64 bits = container_->read(myServerPermissionsProvider(serverId_)).valueOr(0);
    return PermissionChecker::has(bits, PermissionBits::ManageEmoji) || PermissionChecker::isAdministrator(bits);
}

QString EmojisTabModel::imageUrl(const QString& emojiId) const
{
    return customEmojiUrl(container_->read(selectedCsUrlProvider).value_or(QString()), emojiId);
}

QVariantList EmojisTabModel::emojis() const
{
    QVariantList out;
    for (const CustomEmojiRef& e : list_)
        out.append(QVariantMap{{QStringLiteral("emojiId"), e->emojiId()},
                               {QStringLiteral("name"), e->name()},
                               {QStringLiteral("url"), imageUrl(e->emojiId())},
                               {QStringLiteral("deleting"), deleting_.contains(e->emojiId())}});
    return out;
}

void EmojisTabModel::snack(const QString& text)
{
    ViewRoutines::instance()->showAppSnackBar(text, SnackBarOptions{});
}

// Only the ending counts, in either case: "Cat.GIF" is a GIF, "cat.gif.png" is not.
bool EmojisTabModel::isGif(const QString& fileName)
{
    return fileName.toLower().endsWith(QLatin1String(".gif"));
}

// Base64 is pure ASCII, so the Latin-1 conversion loses nothing.
QString EmojisTabModel::pngDataUrl(const QByteArray& png)
{
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

void EmojisTabModel::load()
{
    if (!serverId_.isEmpty())
        startDetached(runLoad());
}

QCoro::Task<void> EmojisTabModel::runLoad()
{
    const AliveToken alive = alive_.token();
    loading_ = true;
    loadError_.clear();
    emit listChanged();
    std::unique_ptr<ServerApi> api = container_->read(apiClientProvider)->servers();
    const QString serverId = serverId_;
    try {
        // The answer goes into a local first, because list_ may no longer exist when it arrives.
        // If the request fails, list_ keeps its earlier entries next to the error text.
        QList<CustomEmojiRef> fetched = co_await api->listEmojis(serverId);
        if (!alive)
            co_return;
        list_ = std::move(fetched);
    } catch (...) {
        if (!alive)
            co_return;
        loadError_ = errorTextFor(std::current_exception(),
                                  emojiTr(QT_TRANSLATE_NOOP("EmojisTab", "Could not load the emojis — please try again")));
    }
    loading_ = false;
    emit listChanged();
}

void EmojisTabModel::upload(const QByteArray& png, const QString& name, bool removeBackground)
{
    const QString trimmed = name.trimmed();
    // uploading_ allows one upload at a time; a second call is dropped, not queued.
    if (trimmed.isEmpty() || png.isEmpty() || uploading_ || serverId_.isEmpty())
        return;
    startDetached(runUpload(png, trimmed, removeBackground));
}

// Three requests in a fixed order: the server hands out a slot, the bytes go to the slot's
// address, and createEmoji() turns the staged file into an emoji by its key. A failure in one of
// them skips the rest and ends in uploadError_.
QCoro::Task<void> EmojisTabModel::runUpload(QByteArray png, QString name, bool removeBackground)
{
    const AliveToken alive = alive_.token();
    uploading_ = true;
    uploadError_.clear();
    emit uploadChanged();
    std::unique_ptr<ServerApi> api = container_->read(apiClientProvider)->servers();
    std::unique_ptr<AttachmentApi> storage = container_->read(apiClientProvider)->attachments();
    const QString serverId = serverId_;
    try {
        // Size and type are announced here, and the PUT below sends the same bytes with the same
        // type.
        const EmojiUploadToken slot = co_await api->emojiUploadToken(serverId, QStringLiteral("image/png"), png.size());
        // A bare PUT to the slot's address (no bearer); only web addresses are opened.
        co_await storage->putPresigned(slot.uploadUrl(), png, QStringLiteral("image/png"), {});
        const EmojiFinalizeResult created =
            co_await api->createEmoji(serverId, false, name, removeBackground, slot.stagingKey());
        if (!alive)
            co_return;
        if (removeBackground) {
            // Awaited, not detached: uploading_ stays set until the poll ends, so no second upload
            // can start meanwhile. With the default interval that is up to 16 seconds of waiting
            // plus the time of the requests.
            co_await pollForCutout(created.emojiId(), png);
        } else {
            snack(emojiTr(QT_TRANSLATE_NOOP("EmojisTab", "Emoji is being processed…")));
            load();
        }
    } catch (...) {
        if (alive)
            uploadError_ = errorTextFor(std::current_exception(),
                                        emojiTr(QT_TRANSLATE_NOOP("EmojisTab", "Emoji upload failed — please try again")));
    }
    if (!alive)
        co_return;
    uploading_ = false;
    emit uploadChanged();
}

QCoro::Task<void> EmojisTabModel::pollForCutout(QString emojiId, QByteArray png)
{
    const AliveToken alive = alive_.token();
    snack(emojiTr(QT_TRANSLATE_NOOP("EmojisTab", "Processing background removal…")));
    const QString serverId = serverId_;
    QString status;
    // An empty status means there is no result yet. It stays empty while the emoji is
    // "processing", is not in the list or the request fails, and the first other status ends the
    // loop: with "preview" on the third try, the list is asked three times, about 2, 4 and 6
    // seconds in.
    for (int i = 0; i < pollTries && status.isEmpty(); ++i) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(pollIntervalMs_));
        // The tab may have closed during the pause, and the next line already needs container_.
        if (!alive)
            co_return;
        std::unique_ptr<ServerApi> api = container_->read(apiClientProvider)->servers();
        try {
            const QList<CustomEmojiRef> listed = co_await api->listEmojis(serverId);
            if (!alive)
                co_return;
            for (const CustomEmojiRef& e : listed)
                if (e->emojiId() == emojiId && e->status() != QLatin1String("processing"))
                    status = e->status();
        } catch (...) {
            if (!alive)
                co_return;  // one failed try only ends that try
        }
    }
    // A cut-out skips the reload below, as the emoji still waits for the user's choice; runKeep()
    // loads the list once it is accepted. In the other cases, running out of tries included, the
    // list is loaded so that it shows what the server has. Only "ready" adds a message.
    if (status == QLatin1String("preview")) {
        emit cutoutReady(emojiId, imageUrl(emojiId), png);
        co_return;
    }
    if (status == QLatin1String("ready"))
        snack(emojiTr(QT_TRANSLATE_NOOP("EmojisTab", "Background removal unavailable — emoji uploaded as-is.")));
    load();
}

void EmojisTabModel::keepCutout(const QString& emojiId)
{
    startDetached(runKeep(emojiId));
}

QCoro::Task<void> EmojisTabModel::runKeep(QString emojiId)
{
    const AliveToken alive = alive_.token();
    std::unique_ptr<ServerApi> api = container_->read(apiClientProvider)->servers();
    try {
        co_await api->acceptEmoji(serverId_, emojiId);
        // The reload brings the accepted emoji into the list.
        if (alive)
            load();
    } catch (...) {
        if (alive)
            snack(errorTextFor(std::current_exception(),
                               emojiTr(QT_TRANSLATE_NOOP("EmojisTab", "Could not save the emoji — please try again"))));
    }
}

void EmojisTabModel::discardCutout(const QString& emojiId)
{
    startDetached(runDiscard(emojiId));
}

// No alive token is needed, since nothing of the tab is used after the wait; the API object and
// the id live in the coroutine itself.
QCoro::Task<void> EmojisTabModel::runDiscard(QString emojiId)
{
    std::unique_ptr<ServerApi> api = container_->read(apiClientProvider)->servers();
    try {
        co_await api->deleteEmoji(serverId_, emojiId);
    } catch (...) {
        // A discarded emoji that stays behind is no worse than one that was never kept.
    }
}

void EmojisTabModel::deleteEmoji(const QString& emojiId)
{
    // One request per emoji: a second click on the same one does nothing, while different emojis
    // can be deleted side by side.
    if (deleting_.contains(emojiId))
        return;
    startDetached(runDelete(emojiId));
}

QCoro::Task<void> EmojisTabModel::runDelete(QString emojiId)
{
    const AliveToken alive = alive_.token();
    deleting_.insert(emojiId);
    emit listChanged();
    std::unique_ptr<ServerApi> api = container_->read(apiClientProvider)->servers();
    try {
        co_await api->deleteEmoji(serverId_, emojiId);
        // The entry goes only after the server has agreed, and without a reload. After a failure
        // it stays, and clearing its deleting mark below makes it usable again.
        if (alive)
            list_.removeIf([&](const CustomEmojiRef& e) { return e->emojiId() == emojiId; });
    } catch (...) {
        if (alive)
            snack(errorTextFor(std::current_exception(),
                               emojiTr(QT_TRANSLATE_NOOP("EmojisTab", "Could not delete the emoji — please try again"))));
    }
    if (!alive)
        co_return;
    deleting_.remove(emojiId);
    emit listChanged();
}

} // namespace ch
