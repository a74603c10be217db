#pragma once

#include "features/servers/MemberGrouping.h"

#include "core/state/KeyedListModel.h"
#include "core/state/ProviderContainer.h"

#include <QHash>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace ch {

// The member panel of one server (`MemberSidebarPanel`): the server's members grouped by role
// and live presence, as rows of headers and members, regrouped on every change of the members,
// the roles, the presence map or the signed-in user.
class MemberPanelModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString serverId READ serverId WRITE setServerId NOTIFY serverIdChanged)
    Q_PROPERTY(ch::KeyedListModel* rows READ rows CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(int memberCount READ memberCount NOTIFY changed)
    // The viewer's role rank in the server (-1: none), for the rows' user targets.
    Q_PROPERTY(int viewerRank READ viewerRank NOTIFY changed)
public:
    explicit MemberPanelModel(QObject* parent = nullptr);
    explicit MemberPanelModel(ProviderContainer& container, QObject* parent = nullptr);
    ~MemberPanelModel() override;

    QString serverId() const { return serverId_; }
    void setServerId(const QString& serverId);
    KeyedListModel* rows() { return &rows_; }
    bool loading() const { return loading_; }
    int memberCount() const { return memberCount_; }

    // The member record of a user (for the user menu and the hover card); none when unknown.
    // Read from the current state, so a menu opened before the rows caught up still sees it.
    Q_INVOKABLE QVariant memberOf(const QString& userId) const;
    // The role ranks the user menu is built from (-1: none).
    Q_INVOKABLE int rankOf(const QString& userId) const;
    int viewerRank() const { return viewerRank_; }

signals:
    void serverIdChanged();
    void changed();

private:
    void scheduleRebuild();
    void rebuild();
    // A user's entry in the current member list: by the position it had at the last rebuild
    // when that still holds (rows ask once each as they scroll in), else by a search.
    const Member* find(const QString& userId) const;

    ProviderContainer* container_;
    QString serverId_;
    KeyedListModel rows_;
    bool loading_ = true;
    int memberCount_ = 0;
    int viewerRank_ = -1;
    QHash<QString, qsizetype> positions_;
    bool pending_ = false;
    std::vector<Subscription> subscriptions_;
    Subscription settings_;
};

} // namespace ch
