#pragma once

#include "core/auth/AuthNotifier.h"
#include "core/state/Notifier.h"
#include "core/state/Providers.h"

#include <QStringList>

#include <memory>
#include <optional>

namespace ch {

class PreferenceStore;

// The users whose soundboard plays this user neither hears nor sees, in the order they were
// added. Kept per user under "<user id>:soundboard_ignored_users" (the bare key while nobody is
// signed in); empty until the stored list has been read (a microtask after creation); a change of
// the signed-in user builds the notifier anew.
class SoundboardIgnoreNotifier final : public Notifier<QStringList> {
    Q_OBJECT
public:
    static inline const QString kKey = QStringLiteral("soundboard_ignored_users");

    SoundboardIgnoreNotifier(Ref& ref, std::optional<QString> userId);

    bool isIgnored(const QString& userId) const { return state().contains(userId); }
    // Adds the id at the end or removes it; the state at once, then the stored list.
    void toggle(const QString& userId);

    static QString scopedKey(const std::optional<QString>& userId);

private:
    Ref& ref_;
    std::shared_ptr<PreferenceStore> store_;
};

inline const NotifierProvider<SoundboardIgnoreNotifier> soundboardIgnoredUsersProvider{
    "soundboardIgnoredUsersProvider", [](Ref& ref) {
        return std::make_unique<SoundboardIgnoreNotifier>(ref, ref.watch(currentUserIdProvider));
    }};

} // namespace ch
