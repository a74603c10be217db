#include "core/theme/IconFont.h"

#include <QFontDatabase>
#include <QLoggingCategory>
#include <QStringList>

Q_LOGGING_CATEGORY(lcIconFont, "corvidhall.theme")

namespace ch {

QString iconFontFamily()
{
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/CorvidHall/Theme/fonts/lucide.ttf"));
        const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty()) {
            qCWarning(lcIconFont) << "[theme] the icon font could not be loaded";
            return QStringLiteral("lucide");
        }
        return families.constFirst();
    }();
    return family;
}

} // namespace ch
