/*
 * Builds a User from its three identifying texts and derives the voice message limit from the
 * limits object.
 */
#include "models/User.h"

namespace ch {

User::User(QString userId, QString globalHandle, QString displayName)
    : m_userId(std::move(userId)), m_globalHandle(std::move(globalHandle)), m_displayName(std::move(displayName)) {}

qint64 User::maxVoiceMs() const {
    constexpr qint64 fallback = 60'000;
    const QJsonValue v = m_limits.value(QLatin1String("max_voice_ms"));
    std::int64_t ms = 0;
    // Missing, null or refused by QtIn::integer means 60 000 ms.
    if (v.isNull() || v.isUndefined() || !QtIn::integer(v, ms))
        return fallback;
    return ms;
}

} // namespace ch
