#pragma once

#include "features/servers/RailRows.h"
#include "features/servers/ServerLayout.h"
#include "features/servers/ServerLayoutSync.h"

#include "core/state/AliveToken.h"
#include "core/state/KeyedListModel.h"
#include "core/state/ProviderContainer.h"
#include "models/User.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace ch {

// The server rail's state and actions (`ServerList`): the layout to show (the local layout the
// user last made here, else the stored one, reconciled with the current servers) as rows, the
// drag flag, the badges, dots and tooltips, and what the drops, the folder dialog and the menus
// change. Every layout change is shown at once and saved after a pause.
class ServerRailModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ch::KeyedListModel* rows READ rows CONSTANT)
    Q_PROPERTY(bool dragging READ dragging NOTIFY draggingChanged)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY userChanged)
    Q_PROPERTY(bool authBusy READ authBusy NOTIFY userChanged)
    Q_PROPERTY(bool isAdmin READ isAdmin NOTIFY userChanged)
    Q_PROPERTY(QVariant user READ user NOTIFY userChanged)
    Q_PROPERTY(QString userTooltip READ userTooltip NOTIFY userChanged)
    Q_PROPERTY(QString ownStatus READ ownStatus NOTIFY peopleChanged)
    Q_PROPERTY(QString homeBadge READ homeBadge NOTIFY peopleChanged)
    Q_PROPERTY(QString mentionsBadge READ mentionsBadge NOTIFY peopleChanged)
    Q_PROPERTY(QString homeStatusText READ homeStatusText NOTIFY homeGatewayChanged)
    Q_PROPERTY(bool homeStatusOk READ homeStatusOk NOTIFY homeGatewayChanged)
public:
    explicit ServerRailModel(QObject* parent = nullptr);
    explicit ServerRailModel(ProviderContainer& container, QObject* parent = nullptr);
    ~ServerRailModel() override;

    KeyedListModel* rows() { return &rows_; }
    bool dragging() const { return dragging_; }
    bool signedIn() const;
    bool authBusy() const;
    bool isAdmin() const;
    QVariant user() const;
    QString userTooltip() const;
    QString ownStatus() const;
    QString homeBadge() const;
    QString mentionsBadge() const;
    QString homeStatusText() const;
    bool homeStatusOk() const;

    // The layout as shown now.
    const ServerLayout& shownLayout() const { return shown_; }
    ServerLayoutSaver& saver() { return *saver_; }

    // --- Drags: `drag` is { serverId, folderId, fromFolderId } (missing or empty: none) ------
    Q_INVOKABLE void setDragging(bool dragging);
    // Whether a drop target accepts the drag (the rules of each target).
    Q_INVOKABLE bool acceptsOnServer(const QVariantMap& drag, const QString& targetId) const;
    Q_INVOKABLE bool acceptsOnFolder(const QVariantMap& drag) const;
    Q_INVOKABLE bool acceptsAtGap(const QVariantMap& drag) const;
    Q_INVOKABLE void dropOnServer(const QVariantMap& drag, const QString& targetId);
    Q_INVOKABLE void dropAtGap(const QVariantMap& drag, int gap);
    Q_INVOKABLE void dropOnFolder(const QVariantMap& drag, const QString& folderId);
    Q_INVOKABLE void dropAtMemberGap(const QVariantMap& drag, const QString& folderId, int gap);

    // --- Folders -----------------------------------------------------------------------------
    Q_INVOKABLE void setFolderCollapsed(const QString& folderId, bool collapsed);
    // { name, color } of a folder of the shown layout (color "" when none).
    Q_INVOKABLE QVariantMap folderInfo(const QString& folderId) const;
    // Renames and recolours (color "" = none); the name is trimmed, a blank one becomes the
    // default folder name.
    Q_INVOKABLE void editFolder(const QString& folderId, const QString& name, const QString& color);
    Q_INVOKABLE static QString defaultFolderName();

    // --- Menus -------------------------------------------------------------------------------
    // The server context menu's entries for showAppMenu.
    Q_INVOKABLE QVariantList serverMenu(const QString& serverId) const;
    Q_INVOKABLE QVariantList statusMenu() const;
    Q_INVOKABLE void toggleServerMute(const QString& serverId);
    // The link key of the invite dialog: the vanity slug, else the handle, else "".
    Q_INVOKABLE QString inviteKeyOf(const QString& serverId) const;
    Q_INVOKABLE QVariant serverOf(const QString& serverId) const;
    Q_INVOKABLE QString serverNameOf(const QString& serverId) const;
    // Leaves the server; finishes with leaveFinished(serverId, error) ("" on success).
    Q_INVOKABLE void leaveServer(const QString& serverId);
    // The own presence: sent to the global gateway, then set in the local presence map.
    Q_INVOKABLE void applyStatusSelection(const QString& status);
    Q_INVOKABLE void selectServer(const QString& serverId);

signals:
    void draggingChanged();
    void userChanged();
    void peopleChanged();
    void homeGatewayChanged();
    void leaveFinished(const QString& serverId, const QString& error);

private:
    void scheduleRebuild();
    void rebuild();
    void apply(ServerLayout layout);
    void followGateways();
    RailServerFacts factsOf(const Server& server) const;
    static RailDrag dragFrom(const QVariantMap& drag);
    QCoro::Task<void> runLeave(QString serverId);

    ProviderContainer* container_;
    KeyedListModel rows_;
    std::unique_ptr<ServerLayoutSaver> saver_;
    std::optional<ServerLayout> local_;
    ServerLayout shown_;
    QJsonArray storedLayout_;
    // Encodings of layouts this rail saved: their echo into the stored layout is no reset.
    QList<QJsonArray> ownSaves_;
    bool dragging_ = false;
    bool rebuildPending_ = false;
    std::map<QString, std::vector<Subscription>> gatewaySubs_;  // csUrl -> state and ping
    QString permissionsServerId_;
    Subscription permissions_;
    std::vector<Subscription> subscriptions_;
    AliveFlag alive_;
};

} // namespace ch
