/*
 * Wraps one TextStyleData as a value that QML can read property by property. The wrapper holds its
 * own copy of the data and has no setters; colour and font are converted from it on each read.
 */
#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "core/theme/AppTheme.h"

namespace ch {

// A type style for QML: `Text { font: Theme.bodyMedium.font; color: Theme.bodyMedium.color;
// lineHeight: Theme.bodyMedium.lineHeight }` (line heights are proportional).
class TextStyle {
    Q_GADGET
    QML_VALUE_TYPE(textStyle)
    Q_PROPERTY(qreal size READ size CONSTANT)
    Q_PROPERTY(int weight READ weight CONSTANT)
    Q_PROPERTY(qreal letterSpacing READ letterSpacing CONSTANT)
    Q_PROPERTY(qreal lineHeight READ lineHeight CONSTANT)
    Q_PROPERTY(QColor color READ color CONSTANT)
    Q_PROPERTY(QFont font READ font CONSTANT)
public:
    // A QML value type has to be default-constructible; a style made without data is ordinary body
    // text.
    TextStyle() : m_data(AppTheme::bodyMedium) {}
    explicit TextStyle(const TextStyleData& data) : m_data(data) {}

    qreal size() const { return m_data.size; }
    int weight() const { return m_data.weight; }
    qreal letterSpacing() const { return m_data.letterSpacing; }
    qreal lineHeight() const { return m_data.lineHeight; }
    QColor color() const { return QColor::fromRgba(m_data.color); }
    // The font carries family, size, weight and letter spacing, but QFont has no line height or
    // colour, so a view sets those two separately.
    QFont font() const { return AppTheme::font(m_data); }

    friend bool operator==(const TextStyle& a, const TextStyle& b)
    {
        return a.m_data.size == b.m_data.size && a.m_data.weight == b.m_data.weight
            && a.m_data.letterSpacing == b.m_data.letterSpacing
            && a.m_data.lineHeight == b.m_data.lineHeight && a.m_data.color == b.m_data.color;
    }

private:
    TextStyleData m_data;
};

} // namespace ch
