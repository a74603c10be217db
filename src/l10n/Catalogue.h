#pragma once

#include <QString>
#include <QStringView>

namespace ch::l10n {

// Resource directory of the compiled text catalogues (":/i18n").
QString catalogueDirectory();

// The compiled catalogue of one language, "corvidhall_<language>.qm" in catalogueDirectory().
// Only "de" exists: English is the language of the source texts.
QString catalogueFile(QStringView language);

} // namespace ch::l10n
