/*
 * Turns a text card's style name and timeline progress into drawable values. The name lookups give
 * layout, length and fallback text; cardFrame maps progress t to opacity, scale and offset.
 * Nothing is stored between calls, so a frame depends only on its style and t.
 */
#include "features/soundboard/animations/TextCardScene.h"

#include "features/soundboard/animations/AnimationCurves.h"

namespace ch::anim {

CardStyle cardStyleOf(const QString& style)
{
    if (style == QLatin1String("wasted"))
        return CardStyle::Wasted;
    if (style == QLatin1String("fight"))
        return CardStyle::Fight;
    if (style == QLatin1String("achievement"))
        return CardStyle::Achievement;
    if (style == QLatin1String("press_f"))
        return CardStyle::PressF;
    if (style == QLatin1String("news"))
        return CardStyle::News;
    return CardStyle::Subtitle;
}

int textCardDurationMs(const QString& style)
{
    if (style == QLatin1String("fight"))
        return 1500;
    if (style == QLatin1String("achievement"))
        return 3500;
    if (style == QLatin1String("news"))
        return 4000;
    // Subtitle, wasted, press_f and unknown names share this length.
    return 3000;
}

QString defaultCardText(const QString& style)
{
    if (style == QLatin1String("subtitle"))
        return QStringLiteral("\u266A dramatic sound \u266A");
    if (style == QLatin1String("wasted"))
        return QStringLiteral("WASTED");
    if (style == QLatin1String("fight"))
        return QStringLiteral("FIGHT!");
    if (style == QLatin1String("achievement"))
        return QStringLiteral("Achievement Unlocked");
    if (style == QLatin1String("press_f"))
        return QStringLiteral("Press F to pay respects");
    if (style == QLatin1String("news"))
        return QStringLiteral("BREAKING NEWS");
    return {};
}

CardFrame cardFrame(CardStyle style, double t)
{
    CardFrame f;
    switch (style) {
    case CardStyle::Subtitle:
    case CardStyle::PressF:
        f.textOpacity = envelope(t);
        break;
    case CardStyle::Wasted:
        f.backdropOpacity = 0.78 * envelope(t, 0.3);
        f.textOpacity = envelope(t, 0.35);
        break;
    case CardStyle::Fight: {
        // The slam-in takes the first quarter, 375 ms of 1500: the flash fades from 0.4 to 0 while
        // the scale falls from 3 to 1, dipping below 1 on the way because easeOutBack overshoots.
        const double p = t / 0.25;
        f.backdropOpacity = 0.4 * clamp01(1 - p);
        f.textScale = std::clamp(3 - 2 * easeOutBack(clamp01(p)), 0.5, 3.0);
        f.textOpacity = envelope(t, 0.05, 0.7);
        break;
    }
    case CardStyle::Achievement:
        // Slides down from -120 in the first 12 % and leaves upwards in the last 15 %: t = 0.925
        // is halfway out, at -60.
        f.offsetY = -120 * (1 - easeOutCubic(clamp01(t / 0.12)));
        if (t > 0.85)
            f.offsetY -= 120 * clamp01((t - 0.85) / 0.15);
        break;
    case CardStyle::News:
        f.offsetY = 80 * (1 - easeOutCubic(clamp01(t / 0.12)));
        if (t > 0.88)
            f.offsetY += 80 * clamp01((t - 0.88) / 0.12);
        break;
    }
    return f;
}

} // namespace ch::anim
