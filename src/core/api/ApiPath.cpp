/*
 * Builds request paths piece by piece, encoding the variable parts so that none can add or climb a
 * path level.
 */
#include "core/api/ApiPath.h"

#include <QUrl>

namespace ch {

InvalidPathSegment::InvalidPathSegment(const QString& segment)
    : std::invalid_argument(QStringLiteral("Invalid path segment \"%1\"").arg(segment).toStdString())
{
}

ApiPath::ApiPath(QString prefix) : path_(std::move(prefix))
{
    // Segments bring their own leading slash, so /api/ becomes /api here; otherwise the next join
    // would give two.
    while (path_.endsWith(u'/'))
        path_.chop(1);
}

QString ApiPath::encodeSegment(const QString& value)
{
    // Percent-encoding leaves dots alone, so dot segments have to be refused rather than encoded.
    if (value.isEmpty() || value == QLatin1String(".") || value == QLatin1String(".."))
        throw InvalidPathSegment(value);
    // Only the unreserved characters stay as they are: letters, digits, "-", ".", "_" and "~".
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

ApiPath& ApiPath::segment(const QString& value)
{
    path_ += u'/' + encodeSegment(value);
    return *this;
}

ApiPath& ApiPath::fixed(const QString& literal)
{
    if (!literal.startsWith(u'/'))
        path_ += u'/';
    path_ += literal;
    return *this;
}

} // namespace ch
