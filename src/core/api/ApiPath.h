#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <stdexcept>

namespace ch {

// A variable path segment that would change which endpoint is hit: empty, "." or "..".
class InvalidPathSegment : public std::invalid_argument {
public:
    explicit InvalidPathSegment(const QString& segment);
};

// Builds REST paths from fixed parts and variable segments. Fixed parts are written as given
// ("/api/v1/servers"); every variable segment (ids, handles, invite codes, fingerprints) is
// percent-encoded whole, so "/", "?", "#" and "%" in it stay inside the segment.
//
//   apiPath("/api/v1/servers", serverId, "members", userId)  ->  "/api/v1/servers/<id>/members/<id>"
//
// Every argument after the first is one segment; use ApiPath::fixed for a literal that holds
// slashes.
class ApiPath {
public:
    explicit ApiPath(QString prefix);
    // Appends one variable segment; throws InvalidPathSegment for "", "." and "..".
    ApiPath& segment(const QString& value);
    // Appends fixed text as written (a literal of the caller, never outside input).
    ApiPath& fixed(const QString& literal);
    QString toString() const { return path_; }
    operator QString() const { return path_; }

    static QString encodeSegment(const QString& value);

private:
    QString path_;
};

template <class... Segments>
QString apiPath(const QString& prefix, const Segments&... segments)
{
    ApiPath path(prefix);
    (path.segment(QString(segments)), ...);
    return path.toString();
}

} // namespace ch
