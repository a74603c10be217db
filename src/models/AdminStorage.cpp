/*
 * Reads the storage answers: purge results, leaked objects, leak scans and attachment previews.
 * Purge and scan replies are read leniently, with absent counts becoming 0 and absent flags false,
 * whereas a preview needs all its keys. Values that are not kept are still read, so that a wrong
 * type is noticed.
 */
#include "models/AdminStorage.h"

#include "models/FieldReader.h"

namespace ch {
namespace {

// Collects an array of strings. An absent array gives an empty list, but one wrong element fails
// the read: ["a", 3] under "excluded_prefixes" is reported as "excluded_prefixes[1]".
QStringList textsOf(const detail::FieldReader& r, const QString& key)
{
    QStringList out;
    const auto list = r.arrayOrNone(key);
    if (!list)
        return out;
    for (qsizetype i = 0; i < list->size(); ++i) {
        if (!list->at(i).isString())
            r.fail(key + QLatin1Char('[') + QString::number(i) + QLatin1Char(']'), QStringLiteral("expected a string"));
        out.append(list->at(i).toString());
    }
    return out;
}

} // namespace

OrphanPurgeResult OrphanPurgeResult::fromJson(const QJsonObject& o)
{
    const detail::FieldReader r(QStringLiteral("OrphanPurgeResult"), o);
    (void)r.wholeOrNone(QStringLiteral("remaining"));
    // Filled by position, count before bytes. Both are qint64, so swapping them would still
    // compile. A reply with only "purged_count": 12 gives {12, 0}.
    return {r.wholeOrNone(QStringLiteral("purged_count")).value_or(0), r.wholeOrNone(QStringLiteral("freed_bytes")).value_or(0)};
}

LeakPurgeResult LeakPurgeResult::fromJson(const QJsonObject& o)
{
    const detail::FieldReader r(QStringLiteral("LeakPurgeResult"), o);
    (void)r.wholeOrNone(QStringLiteral("remaining"));
    return {r.wholeOrNone(QStringLiteral("deleted_count")).value_or(0),
            r.wholeOrNone(QStringLiteral("deleted_bytes")).value_or(0)};
}

LeakedObject LeakedObject::fromJson(const QJsonObject& o)
{
    const detail::FieldReader r(QStringLiteral("LeakedObject"), o);
    // An absent key gives an empty objectKey rather than a failure, so check it before using it to
    // name an object.
    return {r.textOr(QStringLiteral("object_key"), QString()), r.wholeOrNone(QStringLiteral("size_bytes")).value_or(0),
            r.lenientDate(QStringLiteral("last_modified")), r.textOrNone(QStringLiteral("prefix"))};
}

LeakScanResult LeakScanResult::fromJson(const QJsonObject& o)
{
    const detail::FieldReader r(QStringLiteral("LeakScanResult"), o);
    LeakScanResult s;
    s.scannedObjects = r.wholeOrNone(QStringLiteral("scanned_objects")).value_or(0);
    // Taken from the reply, not computed from `leaked`, so it need not equal the length of that
    // list.
    s.leakedCount = r.wholeOrNone(QStringLiteral("leaked_count")).value_or(0);
    s.leakedBytes = r.wholeOrNone(QStringLiteral("leaked_bytes")).value_or(0);
    s.leaked = r.records<LeakedObject>(QStringLiteral("leaked"));
    s.partial = r.boolOrNone(QStringLiteral("partial")).value_or(false);
    s.truncated = r.boolOrNone(QStringLiteral("truncated")).value_or(false);
    s.unreachableClusters = textsOf(r, QStringLiteral("unreachable_clusters"));
    s.excludedPrefixes = textsOf(r, QStringLiteral("excluded_prefixes"));
    return s;
}

AttachmentPreview AttachmentPreview::fromJson(const QJsonObject& o)
{
    const detail::FieldReader r(QStringLiteral("AttachmentPreview"), o);
    // The address is read first but returned only after the expiry date and content type have been
    // checked, so a reply lacking either yields no preview.
    AttachmentPreview p{r.text(QStringLiteral("url"))};
    (void)r.date(QStringLiteral("expires_at"));
    (void)r.text(QStringLiteral("content_type"));
    return p;
}

} // namespace ch
