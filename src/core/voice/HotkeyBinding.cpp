#include "core/voice/HotkeyBinding.h"

#include "core/voice/LogicalKeys.h"

#include <QJsonValue>
#include <QStringList>

#include <cmath>

namespace ch {

QString HotkeyBinding::label() const
{
    QStringList parts;
    if (ctrl)
        parts << QStringLiteral("Ctrl");
    if (shift)
        parts << QStringLiteral("Shift");
    if (alt)
        parts << QStringLiteral("Alt");
    if (meta)
        parts << QStringLiteral("Meta");
    QString key = logicalkeys::label(keyId);
    parts << (key.isEmpty() ? QStringLiteral("Key %1").arg(keyId) : key);
    return parts.join(u'+');
}

QJsonObject HotkeyBinding::toJson() const
{
    // QJsonObject sorts keys; the voice settings writer keeps the order of this list.
    return QJsonObject{{QStringLiteral("keyId"), keyId},
                       {QStringLiteral("ctrl"), ctrl},
                       {QStringLiteral("shift"), shift},
                       {QStringLiteral("alt"), alt},
                       {QStringLiteral("meta"), meta}};
}

std::optional<HotkeyBinding> HotkeyBinding::fromJson(const QJsonObject& json)
{
    const QJsonValue key = json.value(QStringLiteral("keyId"));
    if (!key.isDouble() || !std::isfinite(key.toDouble()))
        return std::nullopt;
    HotkeyBinding b;
    b.keyId = static_cast<qint64>(std::trunc(key.toDouble()));
    bool ok = true;
    auto modifier = [&](const char* name) {
        const QJsonValue v = json.value(QLatin1String(name));
        if (v.isUndefined() || v.isNull())
            return false;
        if (!v.isBool())
            ok = false;
        return v.toBool();
    };
    b.ctrl = modifier("ctrl");
    b.shift = modifier("shift");
    b.alt = modifier("alt");
    b.meta = modifier("meta");
    if (!ok)
        return std::nullopt;
    return b;
}

} // namespace ch
