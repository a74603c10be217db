/*
 * Filters a JSON array down to its strings.
 */
#include "models/RecordKinds.h"

namespace ch::detail {

QStringList textsOf(const QJsonArray& a) {
    QStringList out;
    // Upper bound: ["a", 1, ""] reserves three but yields two.
    out.reserve(a.size());
    for (const QJsonValue& v : a)
        if (v.isString())
            out.append(v.toString());
    return out;
}

} // namespace ch::detail
