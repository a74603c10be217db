/*
 * Holds the statuses and priorities of a board thread in two constant tables, and answers every
 * public function from them. Each function passes its table to a shared template that lists the
 * wire values or looks one up, so a new value needs only a new table row.
 */
#include "features/forum/BoardValues.h"

#include <QCoreApplication>

#include <array>

namespace ch {

namespace {

constexpr quint32 purple = 0xFF7C4DFF;
constexpr quint32 amber = 0xFFFFB74D;
constexpr quint32 green = 0xFF00E676;
constexpr quint32 grey = 0xFF72767D;
constexpr quint32 red = 0xFFED4245;

// wire is compared and listed as Latin-1, so it must stay within that character set.
struct BoardValue {
    const char* wire;
    const char* label;  // English source text of the label
    quint32 color;
};

// The count must match the rows. A larger one would leave entries with null texts, which wires()
// would list as an empty value.
constexpr std::array<BoardValue, 5> statuses{{
    {"open", QT_TRANSLATE_NOOP("ch::BoardValues", "Open"), purple},
    {"in_progress", QT_TRANSLATE_NOOP("ch::BoardValues", "In Progress"), amber},
    {"resolved", QT_TRANSLATE_NOOP("ch::BoardValues", "Resolved"), green},
    {"closed", QT_TRANSLATE_NOOP("ch::BoardValues", "Closed"), grey},
    {"wontfix", QT_TRANSLATE_NOOP("ch::BoardValues", "Won't Fix"), grey},
}};

// wires() keeps the table's order, so moving a row here also moves it in the list callers get.
constexpr std::array<BoardValue, 4> priorities{{
    {"low", QT_TRANSLATE_NOOP("ch::BoardValues", "Low"), grey},
    {"medium", QT_TRANSLATE_NOOP("ch::BoardValues", "Medium"), purple},
    {"high", QT_TRANSLATE_NOOP("ch::BoardValues", "High"), amber},
    {"critical", QT_TRANSLATE_NOOP("ch::BoardValues", "Critical"), red},
}};

// Returns a pointer into the constant table, valid for the whole run, or null for an unknown
// value. The match is case-sensitive: "Open" does not find "open".
template <std::size_t N>
const BoardValue* find(const std::array<BoardValue, N>& table, const QString& wire)
{
    for (const BoardValue& v : table)
        if (wire == QLatin1String(v.wire))
            return &v;
    return nullptr;
}

template <std::size_t N>
QStringList wires(const std::array<BoardValue, N>& table)
{
    QStringList out;
    for (const BoardValue& v : table)
        out.append(QLatin1String(v.wire));
    return out;
}

// Translated at each call, so the result follows the translator installed at that time. The
// context must equal the one in the QT_TRANSLATE_NOOP marks, or the translation is not found.
template <std::size_t N>
QString label(const std::array<BoardValue, N>& table, const QString& wire)
{
    const BoardValue* v = find(table, wire);
    return v ? QCoreApplication::translate("ch::BoardValues", v->label) : wire;
}

template <std::size_t N>
quint32 color(const std::array<BoardValue, N>& table, const QString& wire)
{
    const BoardValue* v = find(table, wire);
    return v ? v->color : grey;
}

} // namespace

QStringList boardStatuses() { return wires(statuses); }
QStringList boardPriorities() { return wires(priorities); }
QString boardStatusLabel(const QString& status) { return label(statuses, status); }
quint32 boardStatusColor(const QString& status) { return color(statuses, status); }
QString boardPriorityLabel(const QString& priority) { return label(priorities, priority); }
quint32 boardPriorityColor(const QString& priority) { return color(priorities, priority); }

} // namespace ch
