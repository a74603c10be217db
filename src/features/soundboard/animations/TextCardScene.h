#pragma once

#include <QString>

namespace ch::anim {

enum class CardStyle { Subtitle, Wasted, Fight, Achievement, PressF, News };

// Any text but the six names is drawn as a subtitle.
CardStyle cardStyleOf(const QString& style);
int textCardDurationMs(const QString& style);
// The style's own text; empty for a style not in the table.
QString defaultCardText(const QString& style);

// Per-frame values of the layouts, from the timeline's progress t.
struct CardFrame {
    double backdropOpacity = 0;  // wasted: black cover; fight: red flash
    double textOpacity = 1;      // subtitle, wasted, fight, press F
    double textScale = 1;        // fight
    double offsetY = 0;          // achievement (negative: up), news (positive: down)
};
CardFrame cardFrame(CardStyle style, double t);

} // namespace ch::anim
