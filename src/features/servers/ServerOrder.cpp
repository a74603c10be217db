#include "features/servers/ServerOrder.h"

#include <QSet>

namespace ch {

QStringList applyServerOrder(const QStringList& serverIds, const QStringList& order)
{
    const QSet<QString> ids(serverIds.begin(), serverIds.end());
    QStringList out;
    QSet<QString> taken;
    for (const QString& id : order)
        if (ids.contains(id)) {
            out.append(id);  // the order list may repeat an id; each repeat is taken
            taken.insert(id);
        }
    for (const QString& id : serverIds)
        if (!taken.contains(id))
            out.append(id);
    return out;
}

} // namespace ch
