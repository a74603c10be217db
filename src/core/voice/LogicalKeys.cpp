#include "core/voice/LogicalKeys.h"

#include <QChar>
#include <QKeySequence>

#include <utility>

namespace ch::logicalkeys {

namespace {

constexpr qint64 kUnprintablePlane = 0x100000000;
constexpr int kQtSpecialBase = 0x01000000;

std::optional<qint64> sidedModifier(int qtKey, quint32 scanCode)
{
    switch (qtKey) {
    case Qt::Key_Control: return scanCode == 105 ? controlRight : controlLeft;
    case Qt::Key_Shift: return scanCode == 62 ? shiftRight : shiftLeft;
    case Qt::Key_Alt: return scanCode == 108 ? altRight : altLeft;
    case Qt::Key_AltGr: return altRight;
    case Qt::Key_Meta:
    case Qt::Key_Super_L: return scanCode == 134 ? metaRight : metaLeft;
    case Qt::Key_Super_R: return metaRight;
    default: return std::nullopt;
    }
}

// Shift changes the key Qt reports (Shift+1 arrives as "!", Shift+Tab as Backtab); a binding keeps
// the key itself, so the shifted symbols of the US layout map back to their keys.
int unshifted(int qtKey)
{
    static constexpr std::pair<char, char> shifted[] = {
        {'!', '1'}, {'@', '2'}, {'#', '3'}, {'$', '4'}, {'%', '5'}, {'^', '6'}, {'&', '7'}, {'*', '8'},
        {'(', '9'}, {')', '0'}, {'_', '-'}, {'+', '='}, {'{', '['}, {'}', ']'}, {'|', '\\'}, {':', ';'},
        {'"', '\''}, {'<', ','}, {'>', '.'}, {'?', '/'}, {'~', '`'}};
    if (qtKey == Qt::Key_Backtab)
        return Qt::Key_Tab;
    for (const auto& [symbol, key] : shifted)
        if (qtKey == symbol)
            return key;
    return qtKey;
}

} // namespace

bool isModifier(qint64 keyId)
{
    return keyId >= controlLeft && keyId <= metaRight;
}

std::optional<qint64> fromQtKey(int qtKey, quint32 nativeScanCode)
{
    if (qtKey == Qt::Key_unknown || qtKey == 0)
        return std::nullopt;
    if (auto modifier = sidedModifier(qtKey, nativeScanCode))
        return modifier;
    qtKey = unshifted(qtKey);
    if (qtKey < kQtSpecialBase)
        return QChar::toLower(char32_t(qtKey));
    return kUnprintablePlane + (qtKey - kQtSpecialBase);
}

QString label(qint64 keyId)
{
    static const char* const modifierNames[] = {"Control Left", "Control Right", "Shift Left", "Shift Right",
                                                "Alt Left",     "Alt Right",     "Meta Left",  "Meta Right"};
    if (isModifier(keyId))
        return QString::fromLatin1(modifierNames[keyId - controlLeft]);
    int qtKey = 0;
    if (keyId > 0 && keyId < kQtSpecialBase)
        qtKey = int(QChar::toUpper(char32_t(keyId)));
    else if (keyId >= kUnprintablePlane && keyId < kUnprintablePlane + kQtSpecialBase)
        qtKey = int(keyId - kUnprintablePlane) + kQtSpecialBase;
    if (qtKey == 0)
        return {};
    return QKeySequence(qtKey).toString(QKeySequence::PortableText);
}

} // namespace ch::logicalkeys
