#pragma once

#include <QVariantList>

#include "features/settings/SettingsModel.h"

namespace ch {

// The "Language & Region" panel: the language and the display time zone, both switched in
// place (the views retranslate and re-format at once).
class RegionSettingsModel : public SettingsModel {
    Q_OBJECT
    QML_ELEMENT
    // The chosen language's code when it is one of the items; empty otherwise (nothing chosen,
    // or a stored code the client has no texts for), and the view then shows the language it
    // runs in.
    Q_PROPERTY(QString language READ language NOTIFY changed)
    // [{ value: "en", text: "English" }, { value: "de", text: "Deutsch" }]
    Q_PROPERTY(QVariantList languages READ languages CONSTANT)
    // The stored zone id; empty for the device's zone.
    Q_PROPERTY(QString timezone READ timezone NOTIFY changed)
    // The zone table in its order (the view puts "Device default", the empty value, first).
    Q_PROPERTY(QVariantList timezones READ timezones CONSTANT)

public:
    explicit RegionSettingsModel(QObject* parent = nullptr);

    QString language() const;
    QVariantList languages() const;
    QString timezone() const;
    QVariantList timezones() const;

    Q_INVOKABLE void setLanguage(const QString& code);
    // The empty id chooses the device's zone (the stored one is removed).
    Q_INVOKABLE void setTimezone(const QString& id);

protected:
    void attached() override;
};

} // namespace ch
