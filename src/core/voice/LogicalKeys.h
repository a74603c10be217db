#pragma once

#include <QString>

#include <optional>

namespace ch::logicalkeys {

// The client's stable key identifiers, the same on every platform: printable keys are
// their lower-case Unicode code point, other keys live in the plane 0x100000000 + code, and the
// sided modifiers are 0x200000100 (Control left) to 0x200000107 (Meta right).
inline constexpr qint64 controlLeft = 0x200000100;
inline constexpr qint64 controlRight = 0x200000101;
inline constexpr qint64 shiftLeft = 0x200000102;
inline constexpr qint64 shiftRight = 0x200000103;
inline constexpr qint64 altLeft = 0x200000104;
inline constexpr qint64 altRight = 0x200000105;
inline constexpr qint64 metaLeft = 0x200000106;
inline constexpr qint64 metaRight = 0x200000107;

bool isModifier(qint64 keyId);

// The identifier of a Qt key (Qt::Key), with the side of a modifier from the native scan code
// (X11: 37/105 Control, 50/62 Shift, 64/108 Alt, 133/134 Meta); nullopt for Qt::Key_unknown.
// A symbol that Shift makes of a key (US layout: "!" of "1", Backtab of Tab) is that key.
std::optional<qint64> fromQtKey(int qtKey, quint32 nativeScanCode = 0);

// The printable label of a key identifier ("F8", "A", "Space"); empty when it has none.
QString label(qint64 keyId);

} // namespace ch::logicalkeys
