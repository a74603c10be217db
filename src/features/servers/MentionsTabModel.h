#pragma once

#include "core/state/AliveToken.h"
#include "core/state/ProviderContainer.h"
#include "models/MentionPermission.h"
#include "models/Server.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace ch {

// Who may use @everyone, @online and each role's mention: a mode per target and, for "roles",
// the roles whose members may. Edits stay here until one save replaces the server's whole set.
class MentionsTabModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString serverId READ serverId WRITE setServerId NOTIFY serverIdChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY stateChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY stateChanged)
    // [{key, label, color ("" for none), mode ("everyone"|"roles"|"admins"), actors: [roleId]}]
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    // [{roleId, name, color}] highest first, for the actor chips.
    Q_PROPERTY(QVariantList roles READ roles NOTIFY rowsChanged)
public:
    explicit MentionsTabModel(QObject* parent = nullptr);
    explicit MentionsTabModel(ProviderContainer& container, QObject* parent = nullptr);

    QString serverId() const { return serverId_; }
    void setServerId(const QString& serverId);
    bool loading() const { return loading_; }
    bool loadFailed() const { return loadFailed_; }
    bool saving() const { return saving_; }
    QVariantList rows() const;
    QVariantList roles() const;

    Q_INVOKABLE void load();
    // True when going from the key's current mode to `mode` restricts it (asks first).
    Q_INVOKABLE bool isTightening(const QString& key, const QString& mode) const;
    Q_INVOKABLE void setMode(const QString& key, const QString& mode);
    Q_INVOKABLE void setActor(const QString& key, const QString& roleId, bool selected);
    Q_INVOKABLE void save();

    // everyone < roles < admins; a key without a mode counts as admins.
    static int rank(MentionMode mode) { return int(mode); }
    // The whole set a save sends: everyone, online, then each role of `roles` in the store's
    // order. Rules of roles the store does not list are kept when the store has no roles at all
    // (not loaded), so that a save then does not wipe them.
    QList<MentionPermissionTargetRef> targetsToSave(const QList<Role>& roles) const;
    void absorb(const QList<MentionPermissionTargetRef>& targets);

signals:
    void serverIdChanged();
    void stateChanged();
    void rowsChanged();

private:
    QCoro::Task<void> runLoad();
    QCoro::Task<void> runSave();
    MentionMode modeOf(const QString& key) const;
    QList<Role> storeRoles() const;

    ProviderContainer* container_;
    QString serverId_;
    bool loading_ = true;
    bool loadFailed_ = false;
    bool saving_ = false;
    QHash<QString, MentionMode> modes_;
    QHash<QString, QStringList> actors_;
    QList<MentionPermissionTargetRef> loadedRoleTargets_;
    Subscription store_;
    AliveFlag alive_;
};

} // namespace ch
