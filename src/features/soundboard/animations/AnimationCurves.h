#pragma once

#include <QEasingCurve>
#include <QPointF>

#include <algorithm>
#include <cmath>

namespace ch::anim {

inline double clamp01(double v)
{
    return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
}

// A cubic Bézier easing from (0,0) to (1,1) through the two control points.
inline QEasingCurve bezierCurve(double x1, double y1, double x2, double y2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1.0, 1.0));
    return curve;
}

// The standard ease-out (0.25, 0.1, 0.25, 1.0).
inline double easeOut(double t)
{
    static const QEasingCurve curve = bezierCurve(0.25, 0.1, 0.25, 1.0);
    return curve.valueForProgress(clamp01(t));
}

inline double easeOutCubic(double t)
{
    static const QEasingCurve curve = bezierCurve(0.215, 0.61, 0.355, 1.0);
    return curve.valueForProgress(clamp01(t));
}

// Overshoots above 1 on the way (about 1.1 near t = 0.6).
inline double easeOutBack(double t)
{
    static const QEasingCurve curve = bezierCurve(0.175, 0.885, 0.32, 1.275);
    return curve.valueForProgress(clamp01(t));
}

// Elastic ease-out with period 0.4: overshoots, then settles at 1.
inline double elasticOut(double t)
{
    constexpr double pi = 3.14159265358979323846;
    return std::pow(2.0, -10.0 * t) * std::sin((t - 0.1) * 2.0 * pi / 0.4) + 1.0;
}

// Rises over [0, inEnd], holds 1, falls over [outStart, 1].
inline double envelope(double t, double inEnd = 0.15, double outStart = 0.82)
{
    double v = 1.0;
    if (t < inEnd)
        v = t / inEnd;
    else if (t > outStart)
        v = 1.0 - (t - outStart) / (1.0 - outStart);
    return clamp01(v);
}

} // namespace ch::anim
