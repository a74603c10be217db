#pragma once

#include "core/state/Subscription.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace ch {

// One user's live status for a view: "online", "idle", "dnd", "offline" (also for unknown ids)
// or "invisible", from the presence store; follows that user only.
//
//   PresenceWatch { id: live; userId: member.userId }
//   PresenceIndicator { status: live.status }
class PresenceWatch : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString userId READ userId WRITE setUserId NOTIFY userIdChanged)
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
public:
    explicit PresenceWatch(QObject* parent = nullptr);

    QString userId() const { return m_userId; }
    void setUserId(const QString& userId);
    QString status() const { return m_status; }

signals:
    void userIdChanged();
    void statusChanged();

private:
    void setStatus(const QString& status);

    QString m_userId;
    QString m_status = QStringLiteral("offline");
    Subscription m_subscription;
};

} // namespace ch
