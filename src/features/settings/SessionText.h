#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

#include <optional>

namespace ch {

class ActiveSession;

// How a session tile describes its session.
namespace SessionText {

enum class Device { Desktop, Mobile, Generic };

// From the operating system's name, in any letter case: "windows" or "linux" a desktop, "mac",
// "ios" or "android" a mobile device (tested in the order windows, mac, ios, android, linux),
// anything else the generic device.
Device deviceOf(const QString& os);

// City and country joined by ", ", followed by " (address)" when there is an address; the address
// alone without either; empty when the session has none of the three.
QString location(const std::optional<QString>& city, const std::optional<QString>& country,
                 const std::optional<QString>& address);

// "Just now", "5 minutes ago", "1 hour ago", "6 days ago", then the local date as d/M/yyyy, by the
// device's clock and in English in both languages. A time in the future counts as just now.
QString relativeTime(const QDateTime& time, const QDateTime& now);

} // namespace SessionText
} // namespace ch
