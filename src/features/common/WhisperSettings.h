#pragma once

#include "core/state/Notifier.h"
#include "core/state/Providers.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace ch {

// Which whisper modes a community server allows its members.
struct WhisperSwitches {
    bool usersAllowed = true;
    bool channelAllowed = true;
    bool operator==(const WhisperSwitches&) const = default;
};

// The whisper switches of one server as this client last set them: both allowed at first (the
// service has no way to read them), then the service's answer to the last change.
class WhisperSettingsNotifier : public Notifier<WhisperSwitches> {
    Q_OBJECT

public:
    WhisperSettingsNotifier(Ref& ref, QString serverId);

    // Shows the given values at once and sends them; the answer's values follow (a switch it
    // leaves out reads as allowed). A failure is logged, puts the previous values back and
    // answers false.
    QCoro::Task<bool> updateSettings(std::optional<bool> usersAllowed, std::optional<bool> channelAllowed);

private:
    Ref& ref_;
    QString serverId_;
};

namespace detail {
std::unique_ptr<WhisperSettingsNotifier> buildWhisperSettingsNotifier(Ref& ref, const QString& serverId);
}

inline const NotifierFamily<WhisperSettingsNotifier, QString> whisperSettingsProvider{
    "whisperSettingsProvider", &detail::buildWhisperSettingsNotifier};

} // namespace ch
