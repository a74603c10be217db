#pragma once

#include <QString>
#include <QStringView>

namespace ch {

// The language subtag of a locale name, in lower case: "de-DE", "de_AT", "DE" and
// "de-Latn-DE" all give "de". Empty for an empty name.
QString languageCodeOf(QStringView locale);

// The current code of a language: a deprecated code becomes its preferred value from the IANA
// language subtag registry ("iw" → "he", "in" → "id", "ji" → "yi", "jw" → "jv", "mo" → "ro", and
// the retired three-letter codes); any other code is returned unchanged (in lower case).
QString canonicalLanguageCode(QStringView languageCode);

} // namespace ch
