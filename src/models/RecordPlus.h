#pragma once

// Two more kinds of record built on the same field lists as CH_RECORD:
//   CH_VALUE_RECORD  a value record without the JSON reader and writer (equality, hash, text form,
//                    accessors), for records with no JSON form or with their own JSON rules; its text
//                    form also prints doubles and byte buffers (as the list of byte values).
//   CH_PLAIN_RECORD  a record equal only to itself: fields, accessors and the field list that the
//                    readers and writers use, but no equality, hash or text form. Plain records are
//                    held through PlainRef, which compares and hashes the object's identity.

#include "models/Record.h"

#include <QByteArray>

#include <memory>

namespace ch {

namespace detail {

template <class T>
void appendTextPlus(QString& out, const T& v) {
    if constexpr (IsOptional<T>::value) {
        if (v)
            appendTextPlus(out, *v);
        else
            out += QLatin1String("null");
    } else if constexpr (std::is_floating_point_v<T>)
        out += QString::number(v);
    else if constexpr (std::is_same_v<T, QByteArray>) {
        out += QLatin1Char('[');
        for (qsizetype i = 0; i < v.size(); ++i) {
            if (i)
                out += QLatin1String(", ");
            out += QString::number(static_cast<unsigned char>(v[i]));
        }
        out += QLatin1Char(']');
    } else
        appendText(out, v);
}

template <class R>
QString recordTextPlus(const R& r) {
    QString out = QLatin1String(R::chTypeName) + QLatin1Char('(');
    bool first = true;
    std::apply(
        [&](const auto&... f) {
            ((out += first ? QLatin1String("") : QLatin1String(", "), first = false,
              out += QLatin1String(f.name), out += QLatin1String(": "), appendTextPlus(out, r.*(f.member))),
             ...);
        },
        R::chFields());
    out += QLatin1Char(')');
    return out;
}

} // namespace detail

// A shared, immutable plain record. Two handles are equal only when they point at the same object,
// so records that hold plain records stay equal to their copies but not to a separate read of the
// same JSON. Inside records it reads, writes and prints like a nested record.
template <class P>
class PlainRef {
public:
    static constexpr const char* chTypeName = P::chTypeName;
    static const std::tuple<>& chFields() {
        static const std::tuple<> none;
        return none;
    }

    PlainRef() = default;
    explicit PlainRef(P value) : m_p(std::make_shared<const P>(std::move(value))) {}

    const P& operator*() const noexcept { return *m_p; }
    const P* operator->() const noexcept { return m_p.get(); }
    const P* get() const noexcept { return m_p.get(); }

    bool operator==(const PlainRef& other) const noexcept { return m_p == other.m_p; }
    friend size_t qHash(const PlainRef& r, size_t seed = 0) noexcept {
        return ::qHash(reinterpret_cast<quintptr>(r.m_p.get()), seed);
    }
    // For logs only: the fields of the record, like a value record's text.
    QString toString() const {
        return m_p ? detail::recordTextPlus(*m_p) : QStringLiteral("null");
    }
    OrderedJson toJson() const { return m_p ? m_p->toJson() : OrderedJson(nullptr); }

private:
    std::shared_ptr<const P> m_p;
};

// An optional nested value record kept behind a shared pointer: what std::optional<R> is to a
// record, at the size of one pointer pair. Large nested records (a message's author) would
// otherwise make every holder as large as all of them together. Equal and hashed by content.
template <class R>
class SharedOptional {
public:
    static constexpr const char* chTypeName = R::chTypeName;
    static const std::tuple<>& chFields() {
        static const std::tuple<> none;
        return none;
    }

    SharedOptional() = default;
    SharedOptional(std::nullopt_t) {}
    SharedOptional(R value) : m_p(std::make_shared<const R>(std::move(value))) {}
    SharedOptional(const std::optional<R>& value) {
        if (value)
            m_p = std::make_shared<const R>(*value);
    }

    bool has_value() const noexcept { return bool(m_p); }
    explicit operator bool() const noexcept { return bool(m_p); }
    const R& operator*() const noexcept { return *m_p; }
    const R* operator->() const noexcept { return m_p.get(); }
    std::optional<R> toOptional() const { return m_p ? std::optional<R>(*m_p) : std::nullopt; }

    bool operator==(const SharedOptional& o) const {
        return m_p == o.m_p || (m_p && o.m_p && *m_p == *o.m_p);
    }
    friend size_t qHash(const SharedOptional& v, size_t seed = 0) {
        return v.m_p ? detail::combine(seed, qHash(*v.m_p, 1)) : detail::combine(seed, 0x5bd1e995);
    }
    QString toString() const { return m_p ? m_p->toString() : QStringLiteral("null"); }
    OrderedJson toJson() const { return m_p ? m_p->toJson() : OrderedJson(nullptr); }

private:
    std::shared_ptr<const R> m_p;
};

namespace detail {
// copyWith: like a std::optional field, an explicit null clears and a missing argument keeps.
template <class R>
struct ChangeOf<SharedOptional<R>> { using type = Patch<R>; };
template <class R>
void applyChange(SharedOptional<R>& target, const Patch<R>& change) {
    std::optional<R> value = target.toOptional();
    change.applyTo(value);
    target = SharedOptional<R>(value);
}
} // namespace detail

} // namespace ch

// Reading a PlainRef<P> inside a record reads P by its own rules (P::read<In>). Use at namespace
// scope inside namespace ch, after P is complete.
#define CH_PLAIN_REF_READER(P)                                                                          \
    template <>                                                                                         \
    inline PlainRef<P> detail::readRecord<PlainRef<P>, SimdIn>(const SimdIn::Object& o) {               \
        return PlainRef<P>(P::template read<SimdIn>(o));                                                \
    }                                                                                                   \
    template <>                                                                                         \
    inline PlainRef<P> detail::readRecord<PlainRef<P>, QtIn>(const QtIn::Object& o) {                   \
        return PlainRef<P>(P::template read<QtIn>(o));                                                  \
    }

// Reading a SharedOptional<R> field: null or absent is no value (use the orEmpty policy), an object
// is read by R's reader. Use at namespace scope inside namespace ch, after R is complete.
#define CH_SHARED_OPTIONAL_READER(R)                                                                    \
    template <>                                                                                         \
    inline SharedOptional<R> detail::readRecord<SharedOptional<R>, SimdIn>(const SimdIn::Object& o) {   \
        return SharedOptional<R>(detail::readRecord<R, SimdIn>(o));                                     \
    }                                                                                                   \
    template <>                                                                                         \
    inline SharedOptional<R> detail::readRecord<SharedOptional<R>, QtIn>(const QtIn::Object& o) {       \
        return SharedOptional<R>(detail::readRecord<R, QtIn>(o));                                       \
    }

// Inside the record's class body. Leaves the access at public.
#define CH_VALUE_RECORD(Name, FIELDS)                                                                   \
public:                                                                                                 \
    using Self = Name;                                                                                  \
    static constexpr const char* chTypeName = #Name;                                                    \
    FIELDS(CH_RECORD_ACCESSOR_)                                                                         \
    bool operator==(const Name&) const = default;                                                       \
    friend size_t qHash(const Name& r, size_t seed = 0) { return ::ch::detail::recordHash(r, seed); }  \
    QString toString() const { return ::ch::detail::recordTextPlus(*this); }                           \
    static const auto& chFields() {                                                                     \
        static const auto fields = std::tuple_cat(std::tuple<>{} FIELDS(CH_RECORD_FIELD_));             \
        return fields;                                                                                  \
    }                                                                                                   \
                                                                                                        \
private:                                                                                                \
    FIELDS(CH_RECORD_MEMBER_)                                                                           \
public:

// Inside the plain record's class body. read<In> reads the fields by the table's policies.
#define CH_PLAIN_RECORD(Name, FIELDS)                                                                   \
public:                                                                                                 \
    using Self = Name;                                                                                  \
    static constexpr const char* chTypeName = #Name;                                                    \
    FIELDS(CH_RECORD_ACCESSOR_)                                                                         \
    bool operator==(const Name&) const = delete;                                                        \
    static const auto& chFields() {                                                                     \
        static const auto fields = std::tuple_cat(std::tuple<>{} FIELDS(CH_RECORD_FIELD_));             \
        return fields;                                                                                  \
    }                                                                                                   \
    template <class In>                                                                                 \
    static Name readFields(const typename In::Object& o) {                                              \
        return ::ch::detail::readRecord<Name, In>(o);                                                   \
    }                                                                                                   \
                                                                                                        \
private:                                                                                                \
    FIELDS(CH_RECORD_MEMBER_)                                                                           \
public:
