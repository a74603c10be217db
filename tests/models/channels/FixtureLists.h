#pragma once

#include "../RecordTestSupport.h"

#include "models/RecordKinds.h"

namespace testing {

// The JSON value (a list or an object) under <key> of a fixture object, as bytes of its own.
inline QByteArray valueAt(const QByteArray& json, const char* key) {
    return dump(ch::OrderedJson::parse(json.toStdString()).at(key));
}

inline QStringList keysOf(const ch::OrderedJson& j) {
    QStringList keys;
    for (const auto& item : j.items())
        keys << QString::fromStdString(item.key());
    return keys;
}

// The minimal object with the keys of <extra> (a JSON object) set over it.
inline QByteArray merged(const char* base, const QByteArray& extra) {
    auto j = ch::OrderedJson::parse(base);
    j.update(ch::OrderedJson::parse(extra.toStdString()));
    return dump(j);
}

} // namespace testing

// For records with their own readers (plain records, second readers): both parsers must fail on
// <json> naming <expectedKey>, through R::<reader>.
#define CH_READER_FAILS_BOTH(R, reader, json, expectedKey)                                          \
    do {                                                                                            \
        const QByteArray input_ = (json);                                                           \
        const auto simd_ = testing::failureOf<R>(                                                   \
            [&] { return ch::parseWith<R>(input_, [](const auto& o) { return R::reader(o); }); });  \
        const auto qt_ = testing::failureOf<R>(                                                     \
            [&] { return R::reader(QJsonDocument::fromJson(input_).object()); });                   \
        QVERIFY2(simd_.failed, "simdjson reader accepted the object");                              \
        QVERIFY2(qt_.failed, "QJsonObject reader accepted the object");                             \
        QCOMPARE(simd_.key, QString(expectedKey));                                                  \
        QCOMPARE(qt_.key, QString(expectedKey));                                                    \
    } while (false)
