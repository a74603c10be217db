#pragma once

#include "features/admin/AdminStateView.h"

#include "core/state/KeyedListModel.h"

#include <QtQml/qqmlregistration.h>

namespace ch {

// The sessions dialog of one account: its held page from the shared state (fetched once when
// none is held), and revoking one session or all of them. The failure text is shown only for
// this dialog's own load or revoke: the state's failure field is shared by every account, and a
// failure of another account's sessions must not lock this one out.
class UserSessionsModel : public AdminStateView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString userId READ userId WRITE setUserId NOTIFY userIdChanged)
    Q_PROPERTY(ch::KeyedListModel* sessions READ sessions CONSTANT)
    // "spinner", "failed", "empty" or "table".
    Q_PROPERTY(QString phase READ phase NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
public:
    explicit UserSessionsModel(QObject* parent = nullptr);

    QString userId() const { return userId_; }
    void setUserId(const QString& userId);
    KeyedListModel* sessions() { return &sessions_; }
    QString phase();
    QString error();

    Q_INVOKABLE void retry();
    Q_INVOKABLE void revoke(const QString& sessionId);
    Q_INVOKABLE void revokeAll();

    // "city, country" of those present and not empty; "—" when neither is.
    static QString locationText(const std::optional<QString>& city, const std::optional<QString>& country);
    static QString timeText(const DateTime& at);

signals:
    void userIdChanged();

protected:
    void stateUpdated() override;

private:
    QCoro::Task<void> runLoad();
    QCoro::Task<void> runRevoke(std::optional<QString> sessionId);

    QString userId_;
    KeyedListModel sessions_;
    bool requested_ = false;
    bool failed_ = false;
};

} // namespace ch
