#pragma once

#include <QCoroTask>
#include <optional>

#include "features/settings/SettingsModel.h"

namespace ch {

// The "Privacy" panel: who may message the user and add them to groups, saved on the global
// service one value at a time (a dropdown shows the user record, so a pick shows once saved),
// and the consent to send diagnostic reports.
class PrivacySettingsModel : public SettingsModel {
    Q_OBJECT
    QML_ELEMENT
    // "everyone", "mutual" or "friends"; "everyone" while signed out or when the value is missing.
    Q_PROPERTY(QString dmPrivacy READ dmPrivacy NOTIFY changed)
    Q_PROPERTY(QString groupAddPrivacy READ groupAddPrivacy NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool diagnosticsConsent READ diagnosticsConsent NOTIFY changed)

public:
    explicit PrivacySettingsModel(QObject* parent = nullptr);

    QString dmPrivacy() const;
    QString groupAddPrivacy() const;
    bool saving() const { return saving_; }
    QString error() const { return error_; }
    bool diagnosticsConsent() const;

    Q_INVOKABLE void setDmPrivacy(const QString& value) { update(value, std::nullopt); }
    Q_INVOKABLE void setGroupAddPrivacy(const QString& value) { update(std::nullopt, value); }
    Q_INVOKABLE void setDiagnosticsConsent(bool value);

protected:
    void attached() override;

private:
    void update(std::optional<QString> dmPrivacy, std::optional<QString> groupAddPrivacy);
    QCoro::Task<void> runUpdate(std::optional<QString> dmPrivacy, std::optional<QString> groupAddPrivacy);

    bool saving_ = false;
    QString error_;
};

} // namespace ch
