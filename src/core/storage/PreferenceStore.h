#pragma once

#include "core/state/ProviderContainer.h"

#include <QSet>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace ch {

// The one key-value preference store: flat snake_case keys ("app_locale",
// "layout_member_width"); per-user keys are userKey(userId, key). Backed by QSettings in INI
// format, file "preferences.ini" in the application support directory.
//
// Values are kept as text: strings as they are, booleans as "true"/"false", integers and reals
// in decimal, string lists as QSettings lists. A stored value that cannot be read as the asked
// type (edited by hand, written by another version, unreadable file) is "no value": the getter
// answers std::nullopt and logs once per key, never the value itself.
//
// Writes update memory at once and reach the file from the event loop shortly after (QSettings
// batches them and saves atomically); sync() forces it. Not thread-safe: use it on the UI thread.
class PreferenceStore {
public:
    // The application's store (defaultFilePath()).
    PreferenceStore();
    // A store on the given INI file (tests).
    explicit PreferenceStore(const QString& filePath);
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    static QString defaultFilePath();
    QString filePath() const;

    std::optional<QString> getString(const QString& key) const;
    void setString(const QString& key, const QString& value);
    std::optional<bool> getBool(const QString& key) const;
    void setBool(const QString& key, bool value);
    std::optional<qint64> getInt(const QString& key) const;
    void setInt(const QString& key, qint64 value);
    std::optional<double> getDouble(const QString& key) const;
    void setDouble(const QString& key, double value);
    std::optional<QStringList> getStringList(const QString& key) const;
    void setStringList(const QString& key, const QStringList& value);

    bool contains(const QString& key) const;
    void remove(const QString& key);
    QStringList keys() const;
    // Writes pending changes to the file now.
    void sync();

    // userId + ":" + key.
    static QString userKey(const QString& userId, const QString& key);

private:
    void write(const QString& key, const QVariant& value);
    void reportMalformed(const QString& key, const char* expected) const;

    mutable QSettings settings_;
    mutable QSet<QString> reported_;
};

// The application's preference store, kept for the life of the process. Tests override it:
//   ch::ProviderContainer c({ch::overrideWithValue(ch::preferenceStoreProvider,
//                                                  std::make_shared<ch::PreferenceStore>(path))});
inline const Provider<std::shared_ptr<PreferenceStore>> preferenceStoreProvider{
    "preferenceStoreProvider", [](Ref&) { return std::make_shared<PreferenceStore>(); }};

} // namespace ch
