#pragma once

#include "core/state/KeyedListModel.h"
#include "core/state/Subscription.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace ch {

// The members of one group direct message: for its sidebar split by live presence (a header
// row "MEMBERS — n", the present members, then "OFFLINE — n" and the others), or with `grouped`
// off all of them in member order (the member sheet). Rows are keyed ("h:present", "h:offline",
// "m:" + userId) with the roles kind ("header" or "member"), label, userId, displayName,
// globalHandle, isOwner, isSelf, identity; a presence change moves its member's row and renames
// the two headers, nothing else.
class DmMembersModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString dmChannelId READ dmChannelId WRITE setDmChannelId NOTIFY dmChannelIdChanged)
    Q_PROPERTY(bool grouped READ grouped WRITE setGrouped NOTIFY groupedChanged)
    Q_PROPERTY(ch::KeyedListModel* rows READ rows CONSTANT)
    // The direct message is listed; how many members it has.
    Q_PROPERTY(bool known READ known NOTIFY changed)
    Q_PROPERTY(int total READ total NOTIFY changed)
public:
    explicit DmMembersModel(QObject* parent = nullptr);
    ~DmMembersModel() override;

    QString dmChannelId() const { return dmChannelId_; }
    void setDmChannelId(const QString& id);
    bool grouped() const { return grouped_; }
    void setGrouped(bool grouped);
    KeyedListModel* rows() { return &rows_; }
    bool known() const { return known_; }
    int total() const { return total_; }

signals:
    void dmChannelIdChanged();
    void groupedChanged();
    void changed();

private:
    void refresh();

    QString dmChannelId_;
    bool grouped_ = true;
    KeyedListModel rows_;
    bool known_ = false;
    int total_ = 0;
    std::vector<Subscription> subs_;
};

} // namespace ch
