/*
 * Builds the resource path of a language's catalogue: "de" gives ":/i18n/corvidhall_de.qm",
 * whether or not it exists.
 */
#include "l10n/Catalogue.h"

namespace ch::l10n {

QString catalogueDirectory()
{
    return QStringLiteral(":/i18n");
}

QString catalogueFile(QStringView language)
{
    return catalogueDirectory() + QStringLiteral("/corvidhall_") + language.toString() + QStringLiteral(".qm");
}

} // namespace ch::l10n
