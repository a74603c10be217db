#pragma once

#include "core/state/AliveToken.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace ch {

// The stored image of a link card: its address is asked of the server each time a card is made
// (of the selected community server, or of the global service in a direct message).
class EmbedImageSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString embedId READ embedId WRITE setEmbedId NOTIFY requestChanged)
    Q_PROPERTY(bool isDm READ isDm WRITE setIsDm NOTIFY requestChanged)
    // True until the server answered.
    Q_PROPERTY(bool pending READ pending NOTIFY urlChanged)
    // The image's address; empty when there is none or the request failed.
    Q_PROPERTY(QString url READ url NOTIFY urlChanged)
public:
    using QObject::QObject;

    QString embedId() const { return embedId_; }
    void setEmbedId(const QString& id);
    bool isDm() const { return isDm_; }
    void setIsDm(bool isDm);
    bool pending() const { return pending_; }
    QString url() const { return url_; }

signals:
    void requestChanged();
    void urlChanged();

private:
    void ask();
    QCoro::Task<void> fetch(QString embedId, bool isDm, quint64 generation);

    QString embedId_;
    bool isDm_ = false;
    bool pending_ = true;
    QString url_;
    quint64 generation_ = 0;
    AliveFlag alive_;
};

} // namespace ch
