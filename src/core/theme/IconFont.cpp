#include "core/theme/IconFont.h"

#include "core/theme/ThemeLog.h"

#include <QFile>
#include <QFontDatabase>
#include <QResource>
#include <QStringList>

Q_LOGGING_CATEGORY(ch::lcTheme, "corvidhall.theme")

namespace ch {
namespace {

// The font's bytes where the executable holds them: the resource is stored uncompressed, so the
// font database and FreeType read the mapped file instead of each keeping a copy of their
// own (adding it by its path reads it into memory once for the database and once more for every
// face made from it).
QByteArray iconFontBytes()
{
    const QString path = QStringLiteral(":/CorvidHall/Theme/fonts/lucide.ttf");
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression)
        return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), qsizetype(resource.size()));
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

QString iconFontFamily()
{
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFontFromData(iconFontBytes());
        const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty()) {
            qCWarning(lcTheme) << "[theme] the icon font could not be loaded";
            return QStringLiteral("lucide");
        }
        return families.constFirst();
    }();
    return family;
}

} // namespace ch
