#include "features/servers/ServerOrder.h"

#include <QSet>

namespace ch {

QStringList applyServerOrder(const QStringList& serverIds, const QStringList& order)
{
    const QSet<QString> ids(serverIds.begin(), serverIds.end());
    QStringList out;
    QSet<QString> taken;
    // An id the order list repeats is taken once, at its first place: each server once.
    for (const QString& id : order)
        if (ids.contains(id) && !taken.contains(id)) {
            out.append(id);
            taken.insert(id);
        }
    for (const QString& id : serverIds)
        if (!taken.contains(id))
            out.append(id);
    return out;
}

} // namespace ch
