// The two readers of a record (simdjson, and QJsonObject for answers already parsed by Qt) must
// agree: on any document both JSON parsers accept, both give the same record or both fail.
#include "models/DataError.h"
#include "models/Message.h"
#include "models/User.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include <simdjson.h>

namespace {

template <class R, class Read>
std::optional<R> attempt(Read&& read)
{
    try {
        return read();
    } catch (const ch::DataError&) {
        return std::nullopt;
    }
}

QString textOf(const ch::detail::Record auto& r) { return r.toString(); }
template <class R>
QString textOf(const QList<R>& list)
{
    QStringList parts;
    for (const R& r : list)
        parts << r.toString();
    return parts.join(QLatin1Char('\n'));
}

// Reactors and emoji rolls are plain records, equal only to themselves, so two separate reads of
// one document never compare equal through them. Records are compared without them, and their
// contents through the text form, which prints every field of a plain record.
ch::User withoutPlain(const ch::User& u) { return u; }
ch::Message withoutPlain(const ch::Message& m)
{
    QList<ch::MessageReaction> reactions;
    for (const ch::MessageReaction& r : m.reactions())
        reactions.append(r.copyWith({.reactors = QList<ch::ReactorRef>()}));
    return m.copyWith({.reactions = reactions, .emojiRolls = std::nullopt});
}
template <class R>
bool same(const R& a, const R& b) { return withoutPlain(a) == withoutPlain(b) && textOf(a) == textOf(b); }
template <class R>
bool same(const QList<R>& a, const QList<R>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!same(a[i], b[i]))
            return false;
    return true;
}

// Shows both readings before stopping, so that a finding says what differs.
template <class R>
void agree(const std::optional<R>& simd, const std::optional<R>& qt)
{
    if (simd.has_value() == qt.has_value() && (!simd || same(*simd, *qt)))
        return;
    std::fprintf(stderr, "simdjson: %s\nQJsonObject: %s\n", simd ? qPrintable(textOf(*simd)) : "failed",
                 qt ? qPrintable(textOf(*qt)) : "failed");
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return 0;
    simdjson::dom::parser parser;
    simdjson::dom::element element;
    if (parser.parse(bytes.constData(), std::size_t(bytes.size())).get(element) != simdjson::SUCCESS)
        return 0;  // the two parsers differ on what is JSON (depth, big numbers); not the readers' concern

    if (doc.isObject()) {
        agree(attempt<ch::User>([&] { return ch::parseRecord<ch::User>(bytes); }),
              attempt<ch::User>([&] { return ch::User::fromJson(doc.object()); }));
        agree(attempt<ch::Message>([&] { return ch::parseRecord<ch::Message>(bytes); }),
              attempt<ch::Message>([&] { return ch::Message::fromJson(doc.object()); }));
    } else if (doc.isArray()) {
        const auto simd = attempt<QList<ch::Message>>([&] { return ch::parseRecordList<ch::Message>(bytes); });
        const auto qt = attempt<QList<ch::Message>>([&] {
            QList<ch::Message> out;
            for (const QJsonValue& v : doc.array()) {
                if (!v.isObject())
                    throw ch::DataError(QStringLiteral("Message"), QString(), QStringLiteral("expected an object"));
                out.append(ch::Message::fromJson(v.toObject()));
            }
            return out;
        });
        agree(simd, qt);
    }
    return 0;
}
