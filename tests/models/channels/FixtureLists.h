#pragma once

#include "../RecordTestSupport.h"

namespace testing {

// The JSON value (a list or an object) under <key> of a fixture object, as bytes of its own.
inline QByteArray valueAt(const QByteArray& json, const char* key) {
    return dump(ch::OrderedJson::parse(json.toStdString()).at(key));
}

// The minimal object with the keys of <extra> (a JSON object) set over it.
inline QByteArray merged(const char* base, const QByteArray& extra) {
    auto j = ch::OrderedJson::parse(base);
    j.update(ch::OrderedJson::parse(extra.toStdString()));
    return dump(j);
}

} // namespace testing
