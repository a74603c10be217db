/*
 * Keeps a server's two whisper switches and sends changes of them. updateSettings shows the wanted
 * values first, then replaces them with the service's answer or puts the earlier ones back.
 */
#include "features/common/WhisperSettings.h"

#include "core/api/ApiClient.h"
#include "core/api/real/RealApiClient.h"

#include <QLoggingCategory>

namespace ch {

namespace {
Q_LOGGING_CATEGORY(lcWhisperSettings, "corvidhall.whisper.settings")
}

WhisperSettingsNotifier::WhisperSettingsNotifier(Ref& ref, QString serverId)
    : Notifier(WhisperSwitches{}), ref_(ref), serverId_(std::move(serverId))
{
}

QCoro::Task<bool> WhisperSettingsNotifier::updateSettings(std::optional<bool> usersAllowed, std::optional<bool> channelAllowed)
{
    // The notifier can be gone when the request returns, so state is touched after the await only
    // while this token holds.
    const AliveToken alive = aliveToken();
    const WhisperSwitches before = state();
    WhisperSwitches shown = before;
    // A switch passed as none keeps its shown value and goes to the service as none.
    if (usersAllowed)
        shown.usersAllowed = *usersAllowed;
    if (channelAllowed)
        shown.channelAllowed = *channelAllowed;
    setState(shown);
    std::unique_ptr<WhisperApi> api = ref_.container().read(apiClientProvider)->whisper();
    try {
        // The channel switch comes first here but second in this method's own parameters. Both
        // have the same type, so a mix-up would compile.
        const WhisperSettings answer = co_await api->updateWhisperSettings(serverId_, channelAllowed, usersAllowed);
        if (alive)
            setState(WhisperSwitches{answer.value(QStringLiteral("whisper_users_allowed"), true),
                                     answer.value(QStringLiteral("whisper_channel_allowed"), true)});
        // The service took the change, so the answer is true even when the notifier is gone.
        co_return true;
    } catch (const std::exception& e) {
        qCWarning(lcWhisperSettings) << "update failed:" << e.what();
    } catch (...) {
        qCWarning(lcWhisperSettings) << "update failed";
    }
    if (alive)
        setState(before);
    co_return false;
}

namespace detail {
std::unique_ptr<WhisperSettingsNotifier> buildWhisperSettingsNotifier(Ref& ref, const QString& serverId)
{
    return std::make_unique<WhisperSettingsNotifier>(ref, serverId);
}
} // namespace detail

} // namespace ch
