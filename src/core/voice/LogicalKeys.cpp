#include "core/voice/LogicalKeys.h"

#include <QChar>
#include <QKeySequence>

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
