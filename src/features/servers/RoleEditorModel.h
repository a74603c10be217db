#pragma once

#include "core/state/AliveToken.h"
#include "core/state/ProviderContainer.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace ch {

// One role's edits (name, colour, mentionable, permission bits), kept here until one save sends
// them; only the bits the viewer may hand out can change. Also deletes the role.
class RoleEditorModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString serverId READ serverId WRITE setServerId NOTIFY roleChanged)
    Q_PROPERTY(QString roleId READ roleId WRITE setRoleId NOTIFY roleChanged)
    Q_PROPERTY(QString name READ name NOTIFY roleChanged)
    Q_PROPERTY(bool isBase READ isBase NOTIFY roleChanged)
    Q_PROPERTY(qint64 color READ color NOTIFY editsChanged)
    Q_PROPERTY(bool customColor READ customColor NOTIFY editsChanged)
    // The colour as six upper-case hex digits, "" for none.
    Q_PROPERTY(QString hexText READ hexText NOTIFY editsChanged)
    Q_PROPERTY(bool mentionable READ mentionable WRITE setMentionable NOTIFY editsChanged)
    // [{label, entries: [{bit (as text), label, checked, editable}]}] in display order.
    Q_PROPERTY(QVariantList groups READ groups NOTIFY editsChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY busyChanged)
public:
    // The twelve preset colours (0xRRGGBB).
    static const QList<qint64>& presets();

    explicit RoleEditorModel(QObject* parent = nullptr);
    explicit RoleEditorModel(ProviderContainer& container, QObject* parent = nullptr);

    QString serverId() const { return serverId_; }
    void setServerId(const QString& serverId);
    QString roleId() const { return roleId_; }
    void setRoleId(const QString& roleId);
    QString name() const { return name_; }
    bool isBase() const { return isBase_; }
    qint64 color() const { return color_; }
    bool customColor() const { return customColor_; }
    QString hexText() const;
    bool mentionable() const { return mentionable_; }
    void setMentionable(bool value);
    QVariantList groups() const;
    bool saving() const { return saving_; }
    qint64 permissions() const { return permissions_; }

    Q_INVOKABLE QVariantList presetColors() const;
    Q_INVOKABLE void choosePreset(qint64 color);
    Q_INVOKABLE void chooseCustom();
    // Six hex digits set the colour; any other text changes nothing.
    Q_INVOKABLE void setHexText(const QString& text);
    // The bit (as decimal text, QML numbers cannot hold every 64-bit value) on or off, when editable.
    Q_INVOKABLE void togglePermission(const QString& bit, bool on);
    Q_INVOKABLE bool canEdit(qint64 bit) const;
    // Sends the trimmed name (blank: nothing), colour, bits and mentionable in one request.
    Q_INVOKABLE void save(const QString& name);
    Q_INVOKABLE void deleteRole();

    // Six hex digits and nothing else (no sign, no prefix), or none.
    static std::optional<qint64> parseHex(const QString& text);

signals:
    void roleChanged();
    void editsChanged();
    void busyChanged();
    void deleted();

private:
    void loadRole();
    QCoro::Task<void> runSave(QString name);
    QCoro::Task<void> runDelete();

    ProviderContainer* container_;
    QString serverId_;
    QString roleId_;
    QString name_;
    bool isBase_ = false;
    qint64 color_ = 0;
    bool customColor_ = false;
    bool mentionable_ = false;
    qint64 permissions_ = 0;
    bool saving_ = false;
    Subscription store_;
    AliveFlag alive_;
};

} // namespace ch
