#pragma once

#include "core/api/ApiClient.h"
#include "core/state/AliveToken.h"
#include "core/state/ProviderContainer.h"

#include <QObject>
#include <QString>

#include <exception>
#include <memory>
#include <optional>

namespace ch {

// What the models of the join, invite and creation views share: the process's provider
// container (or the one a test hands over before the first use), the REST client, navigation,
// and a lifetime token that the model's requests test after every wait, so that an answer
// arriving after the view closed changes nothing.
class ServerViewModel : public QObject {
    Q_OBJECT

public:
    explicit ServerViewModel(QObject* parent = nullptr);
    ~ServerViewModel() override;

    void setContainer(ProviderContainer* container) { container_ = container; }

protected:
    ProviderContainer& container() const;
    std::shared_ptr<ApiClient> api() const;
    AliveToken alive() const { return alive_.token(); }
    void go(const QString& location);
    // Reloads the user's server list and waits for it; a failed reload keeps the old list.
    QCoro::Task<void> reloadServers();
    void selectServer(const QString& serverId);
    // Joins the server on the global service (with the invite code when given), then reloads the
    // list. Gives the refusal of the join, or null; after the model is gone it only joins.
    struct JoinOutcome {
        std::exception_ptr refusal;
    };
    QCoro::Task<JoinOutcome> joinAndReload(QString serverId, std::optional<QString> inviteCode);
    // Selects the server and shows it; the shell then loads its channels.
    void enterServer(const QString& serverId);

private:
    ProviderContainer* container_ = nullptr;
    AliveFlag alive_;
};

} // namespace ch
