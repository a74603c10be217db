/*
 * Reads a data request from JSON, with extra checks on two keys that are not kept, and works out
 * from kind, status and expiry whether it is finished or can be downloaded.
 */
#include "models/DataRequest.h"

namespace ch {

DataRequest DataRequest::fromJson(const QJsonObject& o)
{
    DataRequest out = ::ch::detail::readRecord<DataRequest, ::ch::QtIn>(o);
    const QJsonValue reviewed = o.value(QStringLiteral("reviewed_at"));
    // Missing and null pass; the number 5 and the text "soon" both throw.
    if (!reviewed.isUndefined() && !reviewed.isNull()
        && (!reviewed.isString() || !DateTime::parseIso(reviewed.toString())))
        throw DataError(QStringLiteral("DataRequest"), QStringLiteral("reviewed_at"), QStringLiteral("not a date"));
    const QJsonValue error = o.value(QStringLiteral("error"));
    if (!error.isUndefined() && !error.isNull() && !error.isString())
        throw DataError(QStringLiteral("DataRequest"), QStringLiteral("error"), QStringLiteral("not a text"));
    return out;
}

bool DataRequest::isTerminal() const
{
    return m_status == QLatin1String("completed") || m_status == QLatin1String("failed")
        || m_status == QLatin1String("rejected");
}

bool DataRequest::isDownloadable(const DateTime& now) const
{
    if (!isExport() || !isCompleted())
        return false;
    // A result without an expiry stays downloadable. The comparison is strict, so at the expiry
    // instant itself the answer is already no.
    return !m_resultExpiresAt || now.toQDateTime() < m_resultExpiresAt->toQDateTime();
}

bool DataRequest::isDownloadable() const
{
    return isDownloadable(DateTime::fromQDateTime(QDateTime::currentDateTimeUtc()));
}

} // namespace ch
