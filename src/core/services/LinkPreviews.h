#pragma once

#include "core/auth/AuthNotifier.h"
#include "core/state/Notifier.h"
#include "core/state/Providers.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace ch {

class PreferenceStore;

// Whether link preview cards are shown in chat and direct messages. Kept per user under
// "<user id>:link_previews_enabled"; the unscoped "link_previews_enabled" is the key while
// nobody is signed in and the fallback for a user without a value of their own. On until the
// stored value has been read (a microtask after creation); a change of the signed-in user
// builds the notifier anew.
class LinkPreviewsEnabledNotifier final : public Notifier<bool> {
    Q_OBJECT
public:
    static inline const QString kKey = QStringLiteral("link_previews_enabled");

    LinkPreviewsEnabledNotifier(Ref& ref, std::optional<QString> userId);

    // The state at once, then the preference of the user signed in now.
    QCoro::Task<void> setEnabled(bool value);

    static QString scopedKey(const std::optional<QString>& userId);

private:
    void load();

    Ref& ref_;
    std::shared_ptr<PreferenceStore> store_;
    std::optional<QString> userId_;
};

inline const NotifierProvider<LinkPreviewsEnabledNotifier> linkPreviewsEnabledProvider{
    "linkPreviewsEnabledProvider", [](Ref& ref) {
        return std::make_unique<LinkPreviewsEnabledNotifier>(ref, ref.watch(currentUserIdProvider));
    }};

} // namespace ch
