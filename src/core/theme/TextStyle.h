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
    TextStyle() : m_spec(AppTheme::bodyMedium) {}
    explicit TextStyle(const TextStyleSpec& spec) : m_spec(spec) {}

    qreal size() const { return m_spec.size; }
    int weight() const { return m_spec.weight; }
    qreal letterSpacing() const { return m_spec.letterSpacing; }
    qreal lineHeight() const { return m_spec.lineHeight; }
    QColor color() const { return QColor::fromRgba(m_spec.color); }
    QFont font() const { return AppTheme::font(m_spec); }

    friend bool operator==(const TextStyle& a, const TextStyle& b)
    {
        return a.m_spec.size == b.m_spec.size && a.m_spec.weight == b.m_spec.weight
            && a.m_spec.letterSpacing == b.m_spec.letterSpacing
            && a.m_spec.lineHeight == b.m_spec.lineHeight && a.m_spec.color == b.m_spec.color;
    }

private:
    TextStyleSpec m_spec;
};

} // namespace ch
