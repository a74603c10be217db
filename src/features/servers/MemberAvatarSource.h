#pragma once

#include "core/state/Subscription.h"
#include "models/Server.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace ch {

// What a member avatar draws, for `MemberAvatar`: the member's record from the server's member
// list (only that entry is followed), the per-server avatar bytes while they are there, the
// global avatar's address and key otherwise (fallbacks filling missing values), the name and
// the live status.
class MemberAvatarSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString serverId READ serverId WRITE setServerId NOTIFY inputsChanged)
    Q_PROPERTY(QString userId READ userId WRITE setUserId NOTIFY inputsChanged)
    Q_PROPERTY(QString fallbackName MEMBER fallbackName_ NOTIFY inputsChanged)
    Q_PROPERTY(QString fallbackAvatarUrl MEMBER fallbackUrl_ NOTIFY inputsChanged)
    Q_PROPERTY(QString fallbackAvatarHash MEMBER fallbackHash_ NOTIFY inputsChanged)
    Q_PROPERTY(QByteArray serverAvatarBytes READ serverAvatarBytes NOTIFY changed)
    Q_PROPERTY(QString globalUrl READ globalUrl NOTIFY changed)
    Q_PROPERTY(QString globalKey READ globalKey NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString initial READ initial NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
public:
    explicit MemberAvatarSource(QObject* parent = nullptr);

    QString serverId() const { return serverId_; }
    void setServerId(const QString& id);
    QString userId() const { return userId_; }
    void setUserId(const QString& id);
    QByteArray serverAvatarBytes() const { return serverBytes_; }
    QString globalUrl() const;
    QString globalKey() const;
    QString name() const;
    QString initial() const;
    QString status() const;

    // The first character of a name, upper-cased (a whole surrogate pair, never half of one);
    // "?" for an empty name.
    static QString initialOf(const QString& name);

signals:
    void inputsChanged();
    void changed();

private:
    void resubscribe();
    void takeMember(const std::optional<Member>& member);
    void followServerAvatar();

    QString serverId_;
    QString userId_;
    QString fallbackName_;
    QString fallbackUrl_;
    QString fallbackHash_;
    std::optional<Member> member_;
    QByteArray serverBytes_;
    bool pending_ = false;
    Subscription memberSub_;
    Subscription bytesSub_;
    Subscription presenceSub_;
};

} // namespace ch
