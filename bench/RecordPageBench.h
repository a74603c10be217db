#pragma once

// The parts the record benchmarks share: the two bare parses of a page of records, the floor under
// reading records from it, and reading the records through QJsonDocument.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QList>

#include <benchmark/benchmark.h>
#include <simdjson.h>

namespace chbench {

inline void qJsonDocumentParse(benchmark::State& state, const QByteArray& page) {
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(page));
    state.SetBytesProcessed(state.iterations() * page.size());
}

inline void simdjsonParse(benchmark::State& state, const QByteArray& page) {
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element doc;
        benchmark::DoNotOptimize(parser.parse(page.constData(), size_t(page.size())).get(doc));
    }
    state.SetBytesProcessed(state.iterations() * page.size());
}

template <class R>
void recordsFromQJsonDocument(benchmark::State& state, const QByteArray& page) {
    for (auto _ : state) {
        const QJsonArray a = QJsonDocument::fromJson(page).array();
        QList<R> records;
        records.reserve(a.size());
        for (const QJsonValue& v : a)
            records.append(R::fromJson(v.toObject()));
        benchmark::DoNotOptimize(records);
    }
    state.SetBytesProcessed(state.iterations() * page.size());
}

} // namespace chbench
