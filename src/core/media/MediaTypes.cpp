/*
 * Turns a connection quality into its lowercase name.
 */
#include "core/media/MediaTypes.h"

namespace ch::media {

QString connectionQualityName(ConnectionQuality quality)
{
    switch (quality) {
    case ConnectionQuality::Excellent: return QStringLiteral("excellent");
    case ConnectionQuality::Good: return QStringLiteral("good");
    case ConnectionQuality::Poor: return QStringLiteral("poor");
    case ConnectionQuality::Lost: return QStringLiteral("lost");
    // Leaves the switch for the final return, which also serves values outside the enumerators.
    case ConnectionQuality::Unknown: break;
    }
    return QStringLiteral("unknown");
}

} // namespace ch::media
