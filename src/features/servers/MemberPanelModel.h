#pragma once

#include "features/servers/MemberGrouping.h"

#include "core/state/KeyedListModel.h"
#include "core/state/ProviderContainer.h"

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
    Q_INVOKABLE QVariant memberOf(const QString& userId) const;
    // The role ranks the user menu is built from (-1: none).
    Q_INVOKABLE int rankOf(const QString& userId) const;
    Q_INVOKABLE int viewerRank() const;

signals:
    void serverIdChanged();
    void changed();

private:
    void scheduleRebuild();
    void rebuild();

    ProviderContainer* container_;
    QString serverId_;
    KeyedListModel rows_;
    bool loading_ = true;
    int memberCount_ = 0;
    bool pending_ = false;
    std::vector<Subscription> subscriptions_;
    Subscription settings_;
};

} // namespace ch
