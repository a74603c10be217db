/*
 * Offers the language and time zone choices to QML and passes a pick on to the locale and timezone
 * providers. Nothing is cached here: getters read the providers, whose listeners emit changed().
 */
#include "features/settings/RegionSettingsModel.h"

#include <QPointer>

#include "core/locale/LocaleNotifier.h"
#include "core/locale/TimezoneNotifier.h"
#include "core/locale/Timezones.h"
#include "core/state/ProviderContainer.h"

namespace ch {

namespace {
QString languageLabel(const QString& code)
{
    if (code == u"en")
        return QStringLiteral("English");
    if (code == u"de")
        return QStringLiteral("Deutsch");
    // A code without a name of its own is shown as it is.
    return code;
}
} // namespace

RegionSettingsModel::RegionSettingsModel(QObject* parent) : SettingsModel(parent) {}

void RegionSettingsModel::attached()
{
    QPointer<RegionSettingsModel> self(this);
    const auto notify = [self](const auto*, const auto&) {
        if (self)
            emit self->changed();
    };
    keep(container().listen(localeProvider, notify));
    keep(container().listen(timezoneProvider, notify));
}

QString RegionSettingsModel::language() const
{
    if (!isAttached())
        return {};
    const std::optional<QString> locale = container().read(localeProvider);
    // Cuts region and script off at either separator: "de_DE" and "de-AT" both become "de".
    const QString code = locale ? locale->section(u'_', 0, 0).section(u'-', 0, 0).toLower() : QString();
    // A stored "fr_FR" becomes "fr", which is not among the items, so the result is empty.
    return code == u"en" || code == u"de" ? code : QString();
}

QVariantList RegionSettingsModel::languages() const
{
    QVariantList items;
    for (const QString& code : {QStringLiteral("en"), QStringLiteral("de")})
        items.append(QVariantMap{{QStringLiteral("value"), code}, {QStringLiteral("text"), languageLabel(code)}});
    return items;
}

QString RegionSettingsModel::timezone() const
{
    return isAttached() ? container().read(timezoneProvider).value_or(QString()) : QString();
}

QVariantList RegionSettingsModel::timezones() const
{
    QVariantList items;
    // The ch:: is needed: inside the class the plain name finds this member function, not the free
    // function with the table.
    for (const TimezoneEntry& zone : ch::timezones())
        items.append(QVariantMap{{QStringLiteral("value"), zone.id}, {QStringLiteral("text"), zone.label}});
    return items;
}

void RegionSettingsModel::setLanguage(const QString& code)
{
    // An empty code is ignored, so a language can be replaced here but not cleared, unlike the
    // zone below.
    if (isAttached() && !code.isEmpty())
        container().read(localeProvider.notifier()).setLocale(code);
}

void RegionSettingsModel::setTimezone(const QString& id)
{
    if (!isAttached())
        return;
    // The empty string stands for "no zone" in QML only; the provider gets nullopt, which
    // timezone() turns back into an empty string.
    container().read(timezoneProvider.notifier()).setTimezone(id.isEmpty() ? std::nullopt : std::optional<QString>(id));
}

} // namespace ch
