#pragma once

#include "features/servers/ServerViewModel.h"

#include <QtQml/qqmlregistration.h>

namespace ch {

class ApiError;

// The create-server dialog: a name and an optional description go to the global service, which
// makes the server; the list is reloaded and the new server shown.
class CreateServerDialogModel : public ServerViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool creating READ creating NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)

public:
    static constexpr int kMaxNameLength = 100;
    static constexpr int kMaxDescriptionLength = 500;

    explicit CreateServerDialogModel(QObject* parent = nullptr);
    ~CreateServerDialogModel() override;

    bool creating() const { return creating_; }
    QString errorText() const { return errorText_; }

    // The text of a refused create (rate limit, else the service's message).
    static QString textFor(const ApiError& error);

    // "Create" and Enter in the name field.
    Q_INVOKABLE void create(const QString& name, const QString& description);

signals:
    void changed();
    void closeRequested();

private:
    QCoro::Task<void> runCreate(QString name, QString description);

    bool creating_ = false;
    QString errorText_;
};

} // namespace ch
