/*
 * Keeps one user's status string in step with the shared presence store: a new id drops the old
 * subscription, reads the current value, then listens for changes.
 */
#include "features/users/PresenceWatch.h"

#include "features/common/PresenceContract.h"

namespace ch {

PresenceWatch::PresenceWatch(QObject* parent) : QObject(parent) {}

void PresenceWatch::setUserId(const QString& userId)
{
    if (userId == m_userId)
        return;
    m_userId = userId;
    // Cancelled before the early return below, so a late change for the previous user cannot
    // overwrite the offline status.
    m_subscription.cancel();
    emit userIdChanged();
    if (!ProviderContainer::hasApp() || userId.isEmpty()) {
        setStatus(QStringLiteral("offline"));
        return;
    }
    ProviderContainer& c = ProviderContainer::app();
    const auto selection = sharedPresenceProvider.select([userId](const PresenceState& s) { return s.getPresence(userId); });
    setStatus(enumNameString(c.read(selection)));
    m_subscription = c.listen(selection, [this](const UserStatus*, const UserStatus& next) {
        setStatus(enumNameString(next));
    });
}

void PresenceWatch::setStatus(const QString& status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged();
}

} // namespace ch
