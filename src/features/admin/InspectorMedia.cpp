/*
 * Loads reported images into memory and decides which file links may be opened outside the app.
 * Both parse addresses in strict mode, so malformed text is refused, not repaired.
 */
#include "features/admin/InspectorMedia.h"

#include "core/api/MediaFetch.h"

#include <QDesktopServices>
#include <QHostAddress>
#include <QPointer>
#include <QUrl>

namespace ch {

void InspectorImageLoader::setSource(const QString& source)
{
    if (source == source_)
        return;
    source_ = source;
    bytes_.clear();
    failed_ = false;
    // Raised for an empty or refused source too, so a reply still under way for the former one is
    // dropped.
    const int generation = ++generation_;
    const QUrl url(source, QUrl::StrictMode);
    loading_ = !source.isEmpty() && MediaFetch::isFetchableUrl(url);
    failed_ = !source.isEmpty() && !loading_;
    emit changed();
    if (!loading_)
        return;
    MediaFetch::fetchThen(url, AnswerKind::Image, this, [this, generation](MediaFetch::Result result) {
        if (generation != generation_)
            return;
        loading_ = false;
        failed_ = !result.ok() || result.bytes.isEmpty();
        bytes_ = failed_ ? QByteArray() : result.bytes;
        emit changed();
    });
}

bool InspectorLinks::isOpenable(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (url.scheme() != QLatin1String("http"))
        return false;
    const QHostAddress host(url.host());
    return url.host() == QLatin1String("localhost") || (!host.isNull() && host.isLoopback());
}

bool InspectorLinks::openDownload(const QString& url) const
{
    return isOpenable(url) && QDesktopServices::openUrl(QUrl(url, QUrl::StrictMode));
}

} // namespace ch
