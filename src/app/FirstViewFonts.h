#pragma once

namespace ch {

// Loads the font engines the signed-in first view lays its texts out in (the theme's family at the
// sizes and weights of the shell's labels, the plain texts' family in avatars and badges, the icon
// font at the shell's icon sizes, the build badge's monospace), so that making the window finds
// them in the font cache. Each engine costs a font-configuration match and a face; start-up calls
// this on the main thread, whose font cache the window's texts use, while it waits for the token
// store. Needs a QGuiApplication.
void loadFirstViewFonts();

} // namespace ch
