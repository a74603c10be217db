#pragma once

#include <QStringList>

namespace ch {

// The server ids sorted by the user's older order list "server_order": the ids it names, in its
// order, then the others in their given order.
QStringList applyServerOrder(const QStringList& serverIds, const QStringList& order);

} // namespace ch
