#pragma once

#include <QString>

namespace ch {

// The Lucide icon font (the pinned lucide-static release), loaded once from the resources on
// first use. Views draw an icon as the glyph of its code point in this family (QML: `Icon`).
// Needs a QGuiApplication.
QString iconFontFamily();

} // namespace ch
