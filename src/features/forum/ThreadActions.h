#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <optional>

namespace ch {

// One entry of a thread's actions menu: the value the handler switches on, its label in the
// user's language and its text colour (ARGB, 0 for the menu's usual colour).
struct ThreadAction {
    QString value;
    QString label;
    quint32 color = 0;
    bool operator==(const ThreadAction&) const = default;
};

// Who opens the menu on which thread: the author edits and deletes their own thread, holders of
// Manage Posts lock, pin and delete any thread and run a board's workflow, everybody but the
// author reports it.
struct ThreadActionContext {
    bool isAuthor = false;
    bool mayManage = false;
    bool isBoard = false;
    std::optional<QString> status;
    bool locked = false;
    bool pinned = false;
};

// The menu's entries, in the menu's order.
QList<ThreadAction> threadActions(const ThreadActionContext& context);

} // namespace ch
