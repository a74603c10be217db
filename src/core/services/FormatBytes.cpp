/*
 * Renders a byte count as text by raising the scale through powers of 1024.
 */
#include "core/services/FormatBytes.h"

#include <array>

namespace ch {

QString formatBytes(qint64 bytes)
{
    static constexpr std::array<const char*, 9> units{"B", "KB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"};
    if (bytes < 1)
        return QStringLiteral("0 B");
    std::size_t exponent = 0;
    qint64 scale = 1;
    // 1024^6 is the largest power below the top of qint64.
    while (exponent < 6 && bytes / scale >= 1024) {
        scale *= 1024;
        ++exponent;
    }
    // For 1536 the loop stops at scale 1024 and exponent 1, so 1536 / 1024 gives "1.50 KB".
    const double value = double(bytes) / double(scale);
    return QString::number(value, 'f', 2) + QLatin1Char(' ') + QLatin1String(units[exponent]);
}

} // namespace ch
