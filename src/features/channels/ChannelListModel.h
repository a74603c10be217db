#pragma once

#include "core/state/AliveToken.h"
#include "core/state/KeyedListModel.h"
#include "core/state/ProviderContainer.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace ch {

// The channel sidebar's rows and actions (`ChannelList`) for the server in the sidebar: it
// follows the channel state, changes the server first and applies only the server's answer;
// a failure becomes a snack bar and leaves the state as it was.
class ChannelListModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ch::KeyedListModel* rows READ rows CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // The user's permission bits in the server (a QML number: every bit in use fits its 53 bits).
    Q_PROPERTY(double permissions READ permissionsValue WRITE setPermissionsValue NOTIFY permissionsChanged)
    Q_PROPERTY(QString serverId READ serverId WRITE setServerId NOTIFY serverIdChanged)
    Q_PROPERTY(bool canInvite READ canInvite NOTIFY permissionsChanged)
    Q_PROPERTY(bool canOpenSettings READ canOpenSettings NOTIFY permissionsChanged)
public:
    explicit ChannelListModel(QObject* parent = nullptr);
    explicit ChannelListModel(ProviderContainer& container, QObject* parent = nullptr);
    ~ChannelListModel() override;

    KeyedListModel* rows() { return &rows_; }
    bool loading() const { return loading_; }
    qint64 permissions() const { return permissions_; }
    void setPermissions(qint64 permissions);
    double permissionsValue() const { return double(permissions_); }
    void setPermissionsValue(double permissions) { setPermissions(qint64(permissions)); }
    QString serverId() const { return serverId_; }
    void setServerId(const QString& serverId);
    bool canInvite() const;
    bool canOpenSettings() const;

    Q_INVOKABLE void toggleCategory(const QString& categoryId);
    // Menu entries as of now (permissions and mute state read when the menu opens).
    Q_INVOKABLE QVariantList categoryMenu() const;
    Q_INVOKABLE QVariantList channelMenu(const QString& channelId) const;
    Q_INVOKABLE QVariant channelOf(const QString& channelId) const;
    Q_INVOKABLE QString categoryNameOf(const QString& categoryId) const;
    Q_INVOKABLE void toggleChannelMute(const QString& channelId);
    Q_INVOKABLE void copyChannelId(const QString& channelId);
    // The rename is sent trimmed (even unchanged); a blank name sends nothing.
    Q_INVOKABLE void renameCategory(const QString& categoryId, const QString& name);
    Q_INVOKABLE void deleteCategory(const QString& categoryId);
    Q_INVOKABLE void deleteChannel(const QString& channelId);
    // A dragged voice participant dropped on a voice channel row: one move request, unawaited.
    Q_INVOKABLE bool acceptsVoiceMove(const QString& sourceChannelId, const QString& targetChannelId) const;
    Q_INVOKABLE void moveVoiceParticipant(const QString& userId, const QString& sourceChannelId,
                                          const QString& targetChannelId);

signals:
    void loadingChanged();
    void permissionsChanged();
    void serverIdChanged();
    // A request finished (tests wait for it); `error` is "" on success.
    void requestFinished(const QString& action, const QString& error);

private:
    void rebuild();
    QCoro::Task<void> run(QString action, QString fallback, std::function<QCoro::Task<void>()> request);

    ProviderContainer* container_;
    KeyedListModel rows_;
    bool loading_ = false;
    qint64 permissions_ = 0;
    QString serverId_;
    std::vector<Subscription> subscriptions_;
    AliveFlag alive_;
};

} // namespace ch
