#pragma once

#include "core/state/AliveToken.h"
#include "core/state/KeyedListModel.h"
#include "core/state/Subscription.h"

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace ch {

class DmChannel;

// The direct-message side for QML, one per view that needs it (the list, the screen, the
// sheets): the rows of the list, one channel's details, and the operations of the list store
// and of group management. Follows dmListProvider and says so with changed().
//
// The rows of the list, most recent first, keyed by dmChannelId, with the roles dmChannelId,
// title, isGroup, unread, selected, partner (UserIdentity or null), others (UserIdentity list).
// A channel map: { dmChannelId, title, screenTitle, isGroup, unread, selected, name,
// manageMode, ownerId, partner, others, members ([{ userId, displayName, globalHandle, role,
// isOwner, isSelf, identity, user }]), viewerIsOwner }.
class DmsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ch::KeyedListModel* rows READ rows CONSTANT)
    Q_PROPERTY(QString selectedDmId READ selectedDmId NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(int totalUnread READ totalUnread NOTIFY changed)
    Q_PROPERTY(QString viewerId READ viewerId NOTIFY changed)
    // The accepted friends (keyed by userId; roles userId, displayName, globalHandle, identity)
    // for group creation.
    Q_PROPERTY(ch::KeyedListModel* friends READ friends CONSTANT)
    Q_PROPERTY(bool friendsLoading READ friendsLoading NOTIFY changed)
public:
    explicit DmsModel(QObject* parent = nullptr);
    ~DmsModel() override;

    // Each list is built on its first read and kept current from then on.
    KeyedListModel* rows();
    QString selectedDmId() const;
    bool isLoading() const;
    int totalUnread() const;
    QString viewerId() const;
    KeyedListModel* friends();
    bool friendsLoading() const;

    // The map of one listed direct message; an empty map when it is not listed.
    Q_INVOKABLE QVariantMap channel(const QString& dmChannelId) const;
    Q_INVOKABLE bool contains(const QString& dmChannelId) const;
    // Forward targets: the listed direct messages but this one, [{ dmChannelId, label }].
    Q_INVOKABLE QVariantList forwardTargets(const QString& dmChannelId) const;

    // A tap on a row: the conversation becomes the active one at once, then it is selected.
    Q_INVOKABLE void select(const QString& dmChannelId);
    Q_INVOKABLE void deselect();
    Q_INVOKABLE void reload(const QJSValue& done = QJSValue());
    // done(id or "") once the one-to-one direct message is found or made.
    Q_INVOKABLE void openOrCreateDm(const QString& userId, const QJSValue& done = QJSValue());
    // The screen shows this direct message (set in a microtask) / no longer does (cleared only
    // while it still names this one; a set still waiting for its microtask is dropped).
    Q_INVOKABLE void setActive(const QString& dmChannelId);
    Q_INVOKABLE void clearActive(const QString& dmChannelId);

    // Group management; done(error text, "" on success). The list is reloaded afterwards.
    Q_INVOKABLE void createGroup(const QStringList& memberIds, const QString& name, const QJSValue& done = QJSValue());
    Q_INVOKABLE void addMember(const QString& dmChannelId, const QString& userIdOrHandle, const QJSValue& done = QJSValue());
    Q_INVOKABLE void removeMember(const QString& dmChannelId, const QString& userId, const QJSValue& done = QJSValue());
    Q_INVOKABLE void rename(const QString& dmChannelId, const QString& name, const QJSValue& done = QJSValue());
    Q_INVOKABLE void setManageMode(const QString& dmChannelId, const QString& mode, const QJSValue& done = QJSValue());
    // transferTo "" and deleteGroup false: an ordinary leave.
    Q_INVOKABLE void leave(const QString& dmChannelId, const QString& transferTo, bool deleteGroup,
                           const QJSValue& done = QJSValue());
    Q_INVOKABLE void forward(const QString& dmChannelId, const QString& messageId, const QString& targetId,
                             const QJSValue& done = QJSValue());

signals:
    void changed();

private:
    QVariantMap toMap(const DmChannel& dm) const;
    void onChange();
    void refreshRows();
    void refreshFriends();
    void call(const QJSValue& fn, const QVariant& value);

    KeyedListModel rows_;
    KeyedListModel friends_;
    bool rowsShown_ = false;
    bool friendsShown_ = false;
    std::vector<Subscription> subs_;
    QString pendingActive_;  // the id whose setActive waits for its microtask
    AliveFlag alive_;
};

} // namespace ch
