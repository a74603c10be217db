#pragma once

#include "models/Record.h"

#include <QFile>
#include <QJsonDocument>
#include <QTest>

namespace ch {
// Failure messages of QCOMPARE on records show their text form.
template <detail::Record R>
char* toString(const R& r) {
    return qstrdup(r.toString().toUtf8().constData());
}
} // namespace ch

namespace testing {

inline QByteArray fixture(const char* name) {
    QFile f(QStringLiteral(CH_FIXTURES_DIR "/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("fixture %s missing", name);
    return f.readAll();
}

// The minimal object with <key> set to the raw JSON <value>, or removed when value is empty.
inline QByteArray withKey(const char* base, const QByteArray& key, const QByteArray& value) {
    auto j = ch::OrderedJson::parse(base);
    if (value.isEmpty())
        j.erase(key.toStdString());
    else
        j[key.toStdString()] = ch::OrderedJson::parse(value.toStdString());
    return QByteArray::fromStdString(j.dump());
}

inline QByteArray dump(const ch::OrderedJson& j) { return QByteArray::fromStdString(j.dump()); }

// The keys of a JSON object in their written order.
inline QStringList keysOf(const ch::OrderedJson& j) {
    QStringList keys;
    for (const auto& item : j.items())
        keys << QString::fromStdString(item.key());
    return keys;
}

struct Failure {
    bool failed = false;
    QString key;
};

template <class R>
Failure failureOf(const std::function<R()>& read) {
    try {
        (void)read();
    } catch (const ch::DataError& e) {
        return {true, e.key()};
    }
    return {};
}

} // namespace testing

// Reads <json> with both readers (simdjson and QJsonObject), which must agree, into <out>.
#define CH_READ_BOTH(R, json, out)                                                                  \
    const R out = ch::parseRecord<R>(json);                                                         \
    QCOMPARE(R::fromJson(QJsonDocument::fromJson(json).object()), out)

// Both readers must fail on <json>, naming <key>.
#define CH_FAILS_BOTH(R, json, expectedKey)                                                         \
    CH_FAILS_BOTH_WITH_(R, ch::parseRecord<R>(input_), R::fromJson(QJsonDocument::fromJson(input_).object()), \
                        json, expectedKey)

// For records with their own readers (plain records, second readers): both parsers must fail on
// <json> naming <expectedKey>, through R::<reader>.
#define CH_READER_FAILS_BOTH(R, reader, json, expectedKey)                                          \
    CH_FAILS_BOTH_WITH_(R, ch::parseWith<R>(input_, [](const auto& o) { return R::reader(o); }),    \
                        R::reader(QJsonDocument::fromJson(input_).object()), json, expectedKey)

// <simdRead> and <qtRead> read the bytes in input_.
#define CH_FAILS_BOTH_WITH_(R, simdRead, qtRead, json, expectedKey)                                 \
    do {                                                                                            \
        const QByteArray input_ = (json);                                                           \
        const auto simd_ = testing::failureOf<R>([&] { return simdRead; });                         \
        const auto qt_ = testing::failureOf<R>([&] { return qtRead; });                             \
        QVERIFY2(simd_.failed, "simdjson reader accepted the object");                              \
        QVERIFY2(qt_.failed, "QJsonObject reader accepted the object");                             \
        QCOMPARE(simd_.key, QString(expectedKey));                                                  \
        QCOMPARE(qt_.key, QString(expectedKey));                                                    \
    } while (false)
