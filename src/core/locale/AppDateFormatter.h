#pragma once

#include "core/locale/Texts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace ch {

// Formats every date and time the client shows, in the display time zone the user chose and the
// language of the view. Short-lived: make one where needed from the current texts and the current
// value of timezoneProvider.
//
//   AppDateFormatter fmt(languageController.texts(), timezoneId);
//   fmt.formatMessageTime(message.createdAt);   // "14:05" today, "14:05 Jul 3" otherwise
class AppDateFormatter {
    Q_DECLARE_TR_FUNCTIONS(AppDateFormatter)

public:
    using Clock = std::function<QDateTime()>;

    // `texts` absent means no texts are loaded: the short English forms ("5m ago") and English
    // patterns. `timezoneId` absent or "__device__" (or an id not in the zone table) means the
    // device's zone. `now` gives the current instant (the system clock when empty).
    AppDateFormatter(std::optional<Texts> texts, std::optional<QString> timezoneId, Clock now = {});

    // "just now" under a minute (and for future times), then minutes, hours and up to 29 days
    // ago; older times give formatDate.
    QString formatRelative(const QDateTime& time) const;
    // English "M/d/y" ("7/15/2025"), German "d.M.y" ("15.7.2025").
    QString formatDate(const QDateTime& time) const;
    // "HH:mm" in both languages.
    QString formatTime(const QDateTime& time) const;
    // formatTime on the same calendar day as now, else formatTime, a space and the day: English
    // "MMM d" ("Jul 15"), German "d. MMM" ("15. Juli").
    QString formatMessageTime(const QDateTime& time) const;
    // "Today" / "Heute", "Yesterday" / "Gestern", otherwise formatDate. English when no texts.
    QString formatDateSeparator(const QDateTime& time) const;

    const std::optional<Texts>& texts() const { return texts_; }
    const std::optional<QString>& timezoneId() const { return timezoneId_; }

private:
    bool german() const;
    QString text(const char* sourceText) const;
    QDateTime apply(const QDateTime& time) const;
    QDateTime now() const;
    QString formatMonthDay(const QDateTime& zoned) const;

    std::optional<Texts> texts_;
    std::optional<QString> timezoneId_;
    Clock now_;
};

} // namespace ch
