#pragma once

#include <QAbstractListModel>
#include <QCoroTask>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "models/AccountRecords.h"

namespace ch {

class ProviderContainer;

// The sessions screen: the account's signed-in sessions in the order the service sends them,
// one row per session, and revoking one other session or all others. A reload applies the new
// list as row removals, inserts and changes. Snack bars report the revokes; results that arrive
// after the screen was closed are dropped.
class SessionsModel : public QAbstractListModel, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(int count READ count NOTIFY stateChanged)
    // Sessions that are not this client's.
    Q_PROPERTY(int otherCount READ otherCount NOTIFY stateChanged)

public:
    enum Role {
        SessionIdRole = Qt::UserRole + 1,
        DeviceNameRole,
        DetailsRole,    // os · browser
        LocationRole,   // empty without city, country and address
        SignedInRole,   // relative time of the sign-in
        LastActiveRole, // relative time of the last use
        IsCurrentRole,
        DeviceRole,     // SessionText::Device as an int
    };

    explicit SessionsModel(QObject* parent = nullptr);
    ~SessionsModel() override;

    void setContainer(ProviderContainer* container) { container_ = container; }
    // The sessions as they arrived; for tests and benchmarks that fill the list directly.
    void setSessions(const QList<ActiveSession>& sessions);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool loading() const { return loading_; }
    QString error() const { return error_; }
    int count() const { return int(sessions_.size()); }
    int otherCount() const;

    Q_INVOKABLE void load();
    // After the user confirmed: ends one session, or every session but this one.
    Q_INVOKABLE void revoke(const QString& sessionId);
    Q_INVOKABLE void revokeAll();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void stateChanged();

private:
    QCoro::Task<void> runLoad();
    QCoro::Task<void> runRevoke(std::optional<QString> sessionId);
    ProviderContainer* container();

    ProviderContainer* container_ = nullptr;
    std::vector<ActiveSession> sessions_;
    QDateTime now_;
    bool loading_ = true;
    QString error_;
};

} // namespace ch
