#pragma once

// The JSON halves of CH_RECORD, for value records declared with CH_VALUE_RECORD that have only
// one of the two forms (a reader without a writer, or a writer without a reader), and small
// helpers for the lenient readers of plain records.

#include "models/Record.h"
#include "models/RecordPlus.h"

#define CH_RECORD_READER(Name)                                                                          \
    static Name fromJson(const QJsonObject& o) { return ::ch::detail::readRecord<Name, ::ch::QtIn>(o); } \
    static Name fromJson(const ::simdjson::dom::object& o) {                                            \
        return ::ch::detail::readRecord<Name, ::ch::SimdIn>(o);                                         \
    }

#define CH_RECORD_WRITER(Name) \
    ::ch::OrderedJson toJson() const { return ::ch::detail::recordToJson(*this); }

namespace ch {

// Reads JSON bytes (an object) with simdjson and hands the object to <read>: for records whose
// reader is not the usual one (plain records, a second reader).
template <class R, class Reader>
auto parseWith(QByteArrayView bytes, Reader&& read) {
    simdjson::dom::object o;
    if (detail::parseDocument(R::chTypeName, bytes).get_object().get(o) != simdjson::SUCCESS)
        detail::failDocument(R::chTypeName, "expected a JSON object");
    return read(o);
}

namespace detail {
// The text elements of a JSON array in their order; every other element is dropped.
QStringList textsOf(const QJsonArray& a);
} // namespace detail

} // namespace ch
