/*
 * Reduces locale names to a bare language code and replaces retired codes by their current ones.
 * The two functions are independent: canonicalLanguageCode expects a code that is already bare, so
 * a full locale name has to go through languageCodeOf first.
 */
#include "core/locale/LanguageCode.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

namespace ch {

namespace {

// Deprecated language subtags that have a Preferred-Value in the IANA language subtag registry.
// Sorted by the deprecated code for the binary search below.
constexpr std::pair<std::string_view, std::string_view> kDeprecatedLanguages[] = {
    {"aam", "aas"}, {"adp", "dz"},  {"aue", "ktz"}, {"ayx", "nun"}, {"bgm", "bcg"},
    {"bjd", "drl"}, {"ccq", "rki"}, {"cjr", "mom"}, {"cka", "cmr"}, {"cmk", "xch"},
    {"coy", "pij"}, {"cqu", "quh"}, {"drh", "khk"}, {"drw", "prs"}, {"gav", "dev"},
    {"gfx", "vaj"}, {"ggn", "gvr"}, {"gti", "nyc"}, {"guv", "duz"}, {"hrr", "jal"},
    {"ibi", "opa"}, {"ilw", "gal"}, {"in", "id"},   {"iw", "he"},   {"jeg", "oyb"},
    {"ji", "yi"},   {"jw", "jv"},   {"kgc", "tdf"}, {"kgh", "kml"}, {"koj", "kwv"},
    {"krm", "bmf"}, {"ktr", "dtp"}, {"kvs", "gdj"}, {"kwq", "yam"}, {"kxe", "tvd"},
    {"kzj", "dtp"}, {"kzt", "dtp"}, {"lii", "raq"}, {"lmm", "rmx"}, {"meg", "cir"},
    {"mo", "ro"},   {"mst", "mry"}, {"mwj", "vaj"}, {"myt", "mry"}, {"nad", "xny"},
    {"ncp", "kdz"}, {"nnx", "ngv"}, {"nts", "pij"}, {"oun", "vaj"}, {"pcr", "adx"},
    {"pmc", "huw"}, {"pmu", "phr"}, {"ppa", "bfy"}, {"ppr", "lcq"}, {"pry", "prt"},
    {"puz", "pub"}, {"sca", "hle"}, {"skk", "oyb"}, {"tdu", "dtp"}, {"thc", "tpo"},
    {"thx", "oyb"}, {"tie", "ras"}, {"tkk", "twm"}, {"tlw", "weo"}, {"tmp", "tyj"},
    {"tne", "kak"}, {"tnf", "prs"}, {"tsf", "taj"}, {"uok", "ema"}, {"xba", "cax"},
    {"xia", "acn"}, {"xkh", "waw"}, {"xsj", "suj"}, {"ybd", "rki"}, {"yma", "lrr"},
    {"ymt", "mtm"}, {"yos", "zom"}, {"yuu", "yug"},
};
// An entry added out of order fails the build here; otherwise the binary search could silently
// miss codes.
static_assert(std::is_sorted(std::begin(kDeprecatedLanguages), std::end(kDeprecatedLanguages)));

} // namespace

QString languageCodeOf(QStringView locale)
{
    qsizetype end = 0;
    // Stops at the first separator of either the BCP 47 or the POSIX form: "de_AT.UTF-8" ends at
    // index 2. Without a separator the whole name is the code.
    while (end < locale.size() && locale[end] != u'-' && locale[end] != u'_' && locale[end] != u'.'
           && locale[end] != u'@')
        ++end;
    return locale.first(end).toString().toLower();
}

QString canonicalLanguageCode(QStringView languageCode)
{
    const QString code = languageCode.toString().toLower();
    // Characters outside Latin-1 become "?", which no table key contains, so such input misses and
    // comes back from the QString. The key only views this buffer, which must therefore outlive
    // the search.
    const QByteArray latin = code.toLatin1();
    const std::string_view key(latin.constData(), size_t(latin.size()));
    const auto it = std::lower_bound(std::begin(kDeprecatedLanguages), std::end(kDeprecatedLanguages), key,
                                     [](const auto& entry, std::string_view k) { return entry.first < k; });
    // lower_bound gives the first entry not below the key, which need not be a match: "en" lands
    // on "gav" and is returned unchanged, while "iw" lands on its own entry and gives "he".
    if (it != std::end(kDeprecatedLanguages) && it->first == key)
        return QString::fromLatin1(it->second.data(), qsizetype(it->second.size()));
    return code;
}

} // namespace ch
