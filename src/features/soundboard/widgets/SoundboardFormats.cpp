// The unit texts of the soundboard's small formats, the same in every language.
#include "features/soundboard/widgets/SoundboardRules.h"

#include <cmath>

namespace ch::soundboardrules {

QString formatFileSize(qint64 bytes)
{
    if (bytes < 1048576)
        return QString::number(std::llround(double(bytes) / 1024.0)) + QStringLiteral(" KB");
    return QString::number(double(bytes) / 1048576.0, 'f', 1) + QStringLiteral(" MB");
}

QString loudnessLabel(double db)
{
    if (db == 0)
        db = 0.0;  // never "-0.0"
    return (db >= 0 ? QStringLiteral("+") : QString()) + QString::number(db, 'f', 1) + QStringLiteral(" dB");
}

QString volumePercent(double volume)
{
    return QString::number(std::llround(volume * 100.0)) + QLatin1Char('%');
}

} // namespace ch::soundboardrules
