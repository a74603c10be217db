/*
 * Runs the join-by-handle dialog as two coroutines: a lookup that fills the result and a join that
 * uses it. Both report through changed() and look at an alive token once their request has ended,
 * because the dialog may be gone by then.
 */
#include "features/servers/JoinServerDialogModel.h"

#include "core/api/ApiError.h"
#include "core/api/ServerApi.h"
#include "core/diagnostics/GuardedTask.h"
#include "core/servers/ServerState.h"
#include "core/state/Clock.h"
#include "core/ui/ErrorText.h"

#include <memory>

namespace ch {

JoinServerDialogModel::JoinServerDialogModel(QObject* parent) : ServerViewModel(parent) {}

JoinServerDialogModel::~JoinServerDialogModel() = default;

void JoinServerDialogModel::lookUp(const QString& text)
{
    const QString handle = text.trimmed();
    if (handle.isEmpty())
        return;
    startGuarded(runLookup(handle));
}

QCoro::Task<void> JoinServerDialogModel::runLookup(QString handle)
{
    const AliveToken alive = this->alive();
    lookingUp_ = true;
    errorText_.clear();
    result_.reset();
    alreadyJoined_ = false;
    emit changed();

    // The limit ends only the wait; the request runs on and its late answer is dropped.
    const auto timedOut = std::make_shared<bool>(false);
    // Shared ownership lets the coroutine write this flag before its alive check, even when the
    // model is already destroyed.
    const auto answered = std::make_shared<bool>(false);
    Clock::instance().singleShot(kLookupLimit, this, [this, timedOut, answered] {
        if (*answered)
            return;
        *timedOut = true;
        errorText_ = tr("Server not found or timed out (10s).");
        lookingUp_ = false;
        emit changed();
    });

    // A thrown error leaves this empty, so a failed request reads the same as an unknown handle.
    std::optional<ServerLookupResult> found;
    try {
        found = co_await api()->servers()->lookupServer(handle);
    } catch (...) {
    }
    *answered = true;
    if (!alive || *timedOut)
        co_return;
    lookingUp_ = false;
    if (!found) {
        errorText_ = tr("Server not found");
        emit changed();
        co_return;
    }
    result_ = found;
    alreadyJoined_ = container().read(serverProvider).find(found->id()) != nullptr;
    if (alreadyJoined_)
        errorText_ = tr("Already joined");
    emit changed();
}

void JoinServerDialogModel::join()
{
    if (!result_ || joining_ || alreadyJoined_)
        return;
    startGuarded(runJoin());
}

QCoro::Task<void> JoinServerDialogModel::runJoin()
{
    const AliveToken alive = this->alive();
    // Copied before the wait, because another lookUp() during the join resets result_.
    const QString serverId = result_->id();
    joining_ = true;
    errorText_.clear();
    emit changed();
    const std::exception_ptr refused = (co_await joinAndReload(serverId, std::nullopt)).refusal;
    if (!alive)
        co_return;
    if (refused) {
        errorText_ = errorTextFor(refused, tr("Error joining server"));
        joining_ = false;
        emit changed();
        co_return;
    }
    // joining_ stays true after a successful join, so join() keeps refusing further presses while
    // the dialog closes.
    emit closeRequested();
    enterServer(serverId);
}

} // namespace ch
