#pragma once

#include "features/common/ChannelLayout.h"

#include "core/state/AliveToken.h"
#include "core/state/ProviderContainer.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace ch {

class ClockTimer;

// The channel tree of the server settings: what the tab draws, the drops that rearrange it, and
// the send of a new order. A drop shows its tree at once; 300 ms after the last drop the channel
// store takes the order and the server gets one positions request plus one request per
// category. The arrangement stays on screen until a channel or category is added or removed.
class ChannelsTabModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString serverId READ serverId WRITE setServerId NOTIFY serverIdChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY treeChanged)
    // [{kind: "channel", channel} | {kind: "category", category: {categoryId, name}, channels: [channel]}]
    // with channel = {channelId, name, type, permissionsVersion, inCategory}.
    Q_PROPERTY(QVariantList tree READ treeItems NOTIFY treeChanged)
public:
    static constexpr int sendDelayMs = 300;

    explicit ChannelsTabModel(QObject* parent = nullptr);
    explicit ChannelsTabModel(ProviderContainer& container, QObject* parent = nullptr);
    ~ChannelsTabModel() override;

    QString serverId() const { return serverId_; }
    void setServerId(const QString& serverId);
    bool loading() const;
    QVariantList treeItems() const;
    // The tree as drawn: the living arrangement, or the store's.
    ChannelTree tree() const;

    // A channel (with the category it is drawn in, "" at the top level) or a category dropped
    // on top gap `gap`.
    Q_INVOKABLE void dropOnGap(const QString& channelId, const QString& sourceCategoryId, const QString& categoryId,
                               int gap);
    // A channel dropped on a category header: it goes to the end of that category.
    Q_INVOKABLE void dropOnHeader(const QString& channelId, const QString& categoryId);
    // A channel dropped on inner gap `gap` of a category.
    Q_INVOKABLE void dropOnInnerGap(const QString& channelId, const QString& sourceCategoryId,
                                    const QString& categoryId, int gap);

    // A category after the others (trimmed name; blank sends nothing).
    Q_INVOKABLE void createCategory(const QString& name);
    // A separator channel with the trimmed label, "─" for none.
    Q_INVOKABLE void createSeparator(const QString& label, const QString& categoryId);

    // Position of a new category: one past the highest, 1 when none is above 0.
    static int nextCategoryPosition(const QList<ChannelCategory>& categories);

signals:
    void serverIdChanged();
    void treeChanged();

private:
    void apply(ChannelTree tree);
    void send();
    QCoro::Task<void> sendPositions(QString serverId, QList<ChannelPositionUpdate> channels);
    QCoro::Task<void> sendCategoryPosition(QString serverId, QString categoryId, int position);
    QCoro::Task<void> runCreateCategory(QString name, int position);
    QCoro::Task<void> runCreateSeparator(QString name, std::optional<QString> categoryId);
    void reconcile();
    void reloadAfterFailure(const QString& serverId);
    QCoro::Task<void> reload(QString serverId);

    ProviderContainer* container_;
    QString serverId_;
    std::optional<ChannelTree> local_;
    ClockTimer* sendTimer_ = nullptr;
    PositionUpdates pending_;
    bool reloading_ = false;
    Subscription store_;
    AliveFlag alive_;
};

} // namespace ch
