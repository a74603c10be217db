#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace ch {

// The workflow values of a board thread as they travel on the wire, with their labels in the
// user's language and their badge colours (ARGB). Matching is exact; a value the client does not
// know is shown as itself, in grey.
QStringList boardStatuses();    // open, in_progress, resolved, closed, wontfix
QStringList boardPriorities();  // low, medium, high, critical: the order of every chooser

QString boardStatusLabel(const QString& status);
quint32 boardStatusColor(const QString& status);
QString boardPriorityLabel(const QString& priority);
quint32 boardPriorityColor(const QString& priority);

} // namespace ch
