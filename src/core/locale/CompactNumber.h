#pragma once

#include "core/locale/Texts.h"

#include <QString>

#include <cstdint>

namespace ch {

// A whole number in the CLDR "short" compact decimal format of the language, as ICU writes it:
//   English 999 → "999", 1500 → "1.5K", 12345 → "12K", 1234567 → "1.2M", 999999 → "1M";
//   German keeps thousands unabbreviated: 1500 → "1500", 15000 → "15.000", 1234567 → "1,2 Mio.".
// Values whose compact form has a single integer digit keep one decimal (two significant digits),
// others are whole; rounding is half to even; grouping needs at least two digits in the leading
// group.
QString formatCompactNumber(std::int64_t value, Language language);

} // namespace ch
