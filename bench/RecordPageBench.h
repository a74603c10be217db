#pragma once

// The parts the record benchmarks share: the two bare parses of a page of records, reading the
// records through QJsonDocument, and the goal: records from bytes in at most twice the time of a
// bare simdjson parse of the same bytes (the parser the records are read with), each side freeing
// what it made.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QList>

#include <benchmark/benchmark.h>
#include "SideBySide.h"

#include "models/Record.h"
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

// Side by side: a bare simdjson parse of the page (the floor), a bare QJsonDocument parse (for
// scale) and the records read from its bytes, each freed inside the timed part. Returns the exit
// code (1 when the goal is missed).
template <class R>
int recordsGoal(const char* what, const QByteArray& page, int rounds = 21) {
    SideBySide sides(std::string(what) + ": a page of " + std::to_string(page.size() / 1000) + " kB");
    // One parser kept across rounds, as the record reader keeps one per thread.
    simdjson::dom::parser parser;
    const Side& floor = sides.add("bare simdjson parse (floor)", [&] {
        simdjson::dom::element doc;
        benchmark::DoNotOptimize(parser.parse(page.constData(), size_t(page.size())).get(doc));
    });
    const Side& qt = sides.add("bare QJsonDocument::fromJson", [&page] { (void)QJsonDocument::fromJson(page); });
    const Side& records = sides.add("records from bytes (simdjson)", [&page] { (void)ch::parseRecordList<R>(page); });
    sides.run(rounds);
    std::printf("  records / QJsonDocument parse: %.2f\n", records.median() / qt.median());
    Goals goals;
    goals.atMost(std::string(what) + ": records / bare simdjson parse", records.median() / floor.median(), 2.0);
    return goals.exitCode();
}

} // namespace chbench
