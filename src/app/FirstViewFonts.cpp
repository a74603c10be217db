#include "app/FirstViewFonts.h"

#include <QFontMetricsF>
#include <QGuiApplication>

#include "core/theme/AppTheme.h"
#include "core/theme/IconFont.h"

namespace ch {

namespace {

struct Face {
    QFont base;
    int pixelSize;
    int weight;
};

} // namespace

void loadFirstViewFonts()
{
    // The controls take the window's font (the theme's body text), plain texts the application's.
    const QFont themed = AppTheme::font(AppTheme::bodyMedium);
    const QFont plain = QGuiApplication::font();
    QFont icons = plain;
    icons.setFamily(iconFontFamily());
    QFont mono = plain;
    mono.setFamily(QStringLiteral("monospace"));
    const Face faces[] = {
        {themed, 14, 400}, {themed, 14, 600}, {themed, 16, 600}, {themed, 11, 400}, {themed, 9, 700},
        {plain, 10, 600},  {plain, 12, 400},  {plain, 19, 400},  {plain, 19, 600},
        {icons, 14, 400},  {icons, 18, 400},  {icons, 22, 400},  {icons, 24, 400}, {icons, 64, 400},
        {mono, 9, 400},
    };
    for (const Face& face : faces) {
        QFont font = face.base;
        font.setPixelSize(face.pixelSize);
        font.setWeight(QFont::Weight(face.weight));
        QFontMetricsF(font).height();
    }
}

} // namespace ch
