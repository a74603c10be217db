#pragma once

#include "features/servers/OverrideMasks.h"

#include "core/state/AliveToken.h"
#include "core/state/ProviderContainer.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace ch {

// The permission overrides of one channel or category: loaded once, edited one role at a time
// with a deny / inherit / allow switch per bit, and saved for every role in one request. A
// channel save carries the channel's permissions version; the server refuses a stale one (409).
class OverrideEditorModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // "channel" or "category".
    Q_PROPERTY(QString scope MEMBER scope_ NOTIFY targetChanged)
    Q_PROPERTY(QString serverId READ serverId WRITE setServerId NOTIFY targetChanged)
    Q_PROPERTY(QString targetId MEMBER targetId_ NOTIFY targetChanged)
    // The channel's type name ("text", "voice", …); unused for a category.
    Q_PROPERTY(QString channelType MEMBER channelType_ NOTIFY targetChanged)
    Q_PROPERTY(double permissionsVersion READ permissionsVersion WRITE setPermissionsVersion NOTIFY targetChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY stateChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY stateChanged)
    // [{roleId, name}] highest position first.
    Q_PROPERTY(QVariantList roles READ roles NOTIFY rolesChanged)
    // The selected role, or the first one when the selection names no role.
    Q_PROPERTY(QString currentRoleId READ currentRoleId NOTIFY rolesChanged)
    // [{label (upper case), rows: [{bit (decimal text), label, state (-1, 0, 1), enabled}]}].
    Q_PROPERTY(QVariantList groups READ groups NOTIFY rolesChanged)
public:
    explicit OverrideEditorModel(QObject* parent = nullptr);
    explicit OverrideEditorModel(ProviderContainer& container, QObject* parent = nullptr);

    QString serverId() const { return serverId_; }
    void setServerId(const QString& serverId);
    double permissionsVersion() const { return double(permissionsVersion_); }
    void setPermissionsVersion(double version);
    bool loading() const { return loading_; }
    bool loadFailed() const { return loadFailed_; }
    bool saving() const { return saving_; }
    QVariantList roles() const;
    QString currentRoleId() const;
    QVariantList groups() const;
    const OverrideMasks& masks() const { return masks_; }

    // Fetches the target's overrides (once, when the dialog has given every property).
    Q_INVOKABLE void load();
    Q_INVOKABLE void selectRole(const QString& roleId);
    // The bit (decimal text) of the current role to -1, 0 or 1, when the viewer may change it.
    Q_INVOKABLE void setTriState(const QString& bit, int value);
    Q_INVOKABLE void save();

    // Every bit for an Administrator, else exactly the viewer's own bits.
    static bool mayChange(qint64 viewerBits, qint64 bit);

signals:
    void targetChanged();
    void stateChanged();
    void rolesChanged();
    // The outcome of a save, for the snack bar beside the panel.
    void saveFinished(bool ok, const QString& message);

private:
    QCoro::Task<void> runLoad();
    QCoro::Task<void> runSave();
    qint64 viewerBits() const;

    ProviderContainer* container_;
    QString scope_ = QStringLiteral("channel");
    QString serverId_;
    QString targetId_;
    QString channelType_;
    qint64 permissionsVersion_ = 1;
    bool loading_ = true;
    bool loadFailed_ = false;
    bool saving_ = false;
    bool started_ = false;
    QString selectedRoleId_;
    OverrideMasks masks_;
    std::vector<Subscription> subs_;
    AliveFlag alive_;
};

} // namespace ch
