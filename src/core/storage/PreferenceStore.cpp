/*
 * Turns typed settings into text entries of one QSettings object and back. Setters format their
 * value and pass through write(), which refuses an empty key; getters first check that the key
 * exists, then accept the stored variant only in a type they can convert. A missing key gives
 * std::nullopt silently, while an unusable value also goes through reportMalformed(). That method
 * shares the set of reported keys with write() and remove(), which take a key out again so that a
 * later bad value is logged anew.
 */
#include "core/storage/PreferenceStore.h"

#include <QDir>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <cmath>

namespace ch {
namespace {
Q_LOGGING_CATEGORY(lcPrefs, "ch.storage.prefs")

std::optional<bool> parseBool(const QString& text)
{
    // Hand-edited spellings pass: " TRUE " and "1" both give true, while "yes" or an empty text
    // gives no value.
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1"))
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0"))
        return false;
    return std::nullopt;
}
} // namespace

PreferenceStore::PreferenceStore() : PreferenceStore(defaultFilePath()) {}

PreferenceStore::PreferenceStore(const QString& filePath) : settings_(filePath, QSettings::IniFormat)
{
    if (settings_.status() != QSettings::NoError)
        qCWarning(lcPrefs).noquote() << "[prefs] could not read" << filePath << "- starting from what was readable";
}

QString PreferenceStore::defaultFilePath()
{
    // The location includes the application's organization and name, so these must be set before
    // the default store is built.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/preferences.ini");
}

QString PreferenceStore::filePath() const
{
    return settings_.fileName();
}

QString PreferenceStore::userKey(const QString& userId, const QString& key)
{
    // For example "42" and "app_locale" give "42:app_locale"; a slash here would make QSettings
    // treat the id as a group.
    return userId + QLatin1Char(':') + key;
}

void PreferenceStore::reportMalformed(const QString& key, const char* expected) const
{
    if (reported_.contains(key))
        return;
    reported_.insert(key);
    qCWarning(lcPrefs).noquote() << "[prefs] ignoring the stored value of" << key << "- not a" << expected;
}

void PreferenceStore::write(const QString& key, const QVariant& value)
{
    if (key.isEmpty()) {
        qCWarning(lcPrefs) << "[prefs] ignoring a write with an empty key";
        return;
    }
    reported_.remove(key);
    settings_.setValue(key, value);
}

std::optional<QString> PreferenceStore::getString(const QString& key) const
{
    if (!settings_.contains(key))
        return std::nullopt;
    // A text with an unquoted comma in the file is parsed by QSettings as a list, so it fails the
    // type check below.
    const QVariant v = settings_.value(key);
    if (v.typeId() != QMetaType::QString) {
        reportMalformed(key, "text");
        return std::nullopt;
    }
    return v.toString();
}

void PreferenceStore::setString(const QString& key, const QString& value)
{
    write(key, value);
}

std::optional<bool> PreferenceStore::getBool(const QString& key) const
{
    if (!settings_.contains(key))
        return std::nullopt;
    const QVariant v = settings_.value(key);
    const std::optional<bool> out = v.typeId() == QMetaType::QString ? parseBool(v.toString()) : std::nullopt;
    if (!out)
        reportMalformed(key, "boolean");
    return out;
}

void PreferenceStore::setBool(const QString& key, bool value)
{
    // Stored as text because QSettings hands back the variant as set until the file is reloaded,
    // and getBool() accepts only strings.
    write(key, value ? QStringLiteral("true") : QStringLiteral("false"));
}

std::optional<qint64> PreferenceStore::getInt(const QString& key) const
{
    if (!settings_.contains(key))
        return std::nullopt;
    const QVariant v = settings_.value(key);
    bool ok = false;
    // Any other type leaves ok false, so the 0 is never returned; "3.5" and "9223372036854775808",
    // one above the qint64 maximum, fail too.
    const qint64 n = v.typeId() == QMetaType::QString ? v.toString().trimmed().toLongLong(&ok) : 0;
    if (!ok) {
        reportMalformed(key, "whole number");
        return std::nullopt;
    }
    return n;
}

void PreferenceStore::setInt(const QString& key, qint64 value)
{
    write(key, QString::number(value));
}

std::optional<double> PreferenceStore::getDouble(const QString& key) const
{
    if (!settings_.contains(key))
        return std::nullopt;
    const QVariant v = settings_.value(key);
    bool ok = false;
    const double d = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : 0.0;
    if (!ok || !std::isfinite(d)) {
        reportMalformed(key, "number");
        return std::nullopt;
    }
    return d;
}

void PreferenceStore::setDouble(const QString& key, double value)
{
    // Writes the fewest digits that read back as the same double: 0.1 becomes "0.1", not
    // "0.10000000000000001".
    write(key, QString::number(value, 'g', QLocale::FloatingPointShortest));
}

std::optional<QStringList> PreferenceStore::getStringList(const QString& key) const
{
    // Without this check a missing key would yield an invalid variant and pass for an empty list
    // below.
    if (!settings_.contains(key))
        return std::nullopt;
    const QVariant v = settings_.value(key);
    switch (v.typeId()) {
    case QMetaType::QStringList:
        return v.toStringList();
    case QMetaType::QString:  // INI writes a one-element list as a plain value
        return QStringList{v.toString()};
    case QMetaType::UnknownType:  // how INI writes an empty list
        return QStringList{};
    default:
        reportMalformed(key, "list of texts");
        return std::nullopt;
    }
}

void PreferenceStore::setStringList(const QString& key, const QStringList& value)
{
    write(key, value);
}

bool PreferenceStore::contains(const QString& key) const
{
    return settings_.contains(key);
}

void PreferenceStore::remove(const QString& key)
{
    if (key.isEmpty())
        return;  // QSettings would remove every key
    reported_.remove(key);
    // QSettings also removes the entries below the key, such as "a/b" for "a".
    settings_.remove(key);
}

QStringList PreferenceStore::keys() const
{
    return settings_.allKeys();
}

void PreferenceStore::sync()
{
    // Also picks up changes that other processes made to the file.
    settings_.sync();
    if (settings_.status() != QSettings::NoError)
        qCWarning(lcPrefs).noquote() << "[prefs] could not write" << settings_.fileName();
}

} // namespace ch
