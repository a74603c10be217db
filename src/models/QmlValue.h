#pragma once

// How record fields look from QML: a field without a value reads as undefined, dates as JS dates
// (millisecond precision is all a view needs), enumeration values as their member names.

#include "models/DateTime.h"

#include <QDateTime>
#include <QVariant>

#include <optional>

namespace ch::qml {

inline QDateTime value(const DateTime& d) { return d.toQDateTime(); }

template <class T>
QVariant value(const std::optional<T>& v) {
    if (!v)
        return QVariant();
    if constexpr (std::is_same_v<T, DateTime>)
        return QVariant(v->toQDateTime());
    else
        return QVariant::fromValue(*v);
}

} // namespace ch::qml
