#pragma once

#include "core/avatars/AvatarProviders.h"
#include "core/state/Subscription.h"

#include <QByteArray>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace ch {

// QML's handle on avatarBytesProvider: while it lives it watches the (url, cacheKey) member of
// the family and offers its bytes. An absent (undefined or empty) url or key gives no bytes and
// fetches nothing.
//
//   AvatarSource { id: source; url: user.avatarThumbUrl; cacheKey: … }
//   ShapedImage { bytes: source.bytes }
class AvatarSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant url READ url WRITE setUrl NOTIFY requestChanged)
    Q_PROPERTY(QVariant cacheKey READ cacheKey WRITE setCacheKey NOTIFY requestChanged)
    Q_PROPERTY(QByteArray bytes READ bytes NOTIFY bytesChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY bytesChanged)
public:
    explicit AvatarSource(QObject* parent = nullptr);

    QVariant url() const { return url_; }
    void setUrl(const QVariant& url);
    QVariant cacheKey() const { return key_; }
    void setCacheKey(const QVariant& key);
    QByteArray bytes() const { return bytes_; }
    bool loading() const { return loading_; }

signals:
    void requestChanged();
    void bytesChanged();

private:
    void resubscribe();
    void take(const AsyncValue<AvatarBytes>& value);

    QVariant url_;
    QVariant key_;
    QByteArray bytes_;
    bool loading_ = false;
    bool pending_ = false;
    Subscription subscription_;
};

} // namespace ch
