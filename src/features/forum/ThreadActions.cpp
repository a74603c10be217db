/*
 * Builds the actions menu of a thread from the opener's role and the thread's state. Entries are
 * appended in display order, each behind its own condition, so roles add up: an author who may
 * also manage gets both sets. Nothing is carried out here; the caller gets values to act on.
 */
#include "features/forum/ThreadActions.h"

namespace ch {

namespace {

constexpr quint32 amber = 0xFFFFB74D;
constexpr quint32 red = 0xFFED4245;

// Translates at call time. The context has to match the one in the QT_TRANSLATE_NOOP marks below,
// or the lookup finds no translation and returns the source text.
QString text(const char* source)
{
    return QCoreApplication::translate("ch::ThreadActions", source);
}

} // namespace

QList<ThreadAction> threadActions(const ThreadActionContext& c)
{
    QList<ThreadAction> out;
    const auto add = [&out](const char* value, const QString& label, quint32 color = 0) {
        out.append({QString::fromLatin1(value), label, color});
    };
    // A missing status becomes an empty string, which equals none of the names below: such a board
    // thread offers close, resolve and reject, while a "closed" one offers reopen, resolve and
    // reject.
    const QString status = c.status.value_or(QString());
    if (c.isAuthor)
        add("edit", text(QT_TRANSLATE_NOOP("ch::ThreadActions", "Edit thread")));
    if (c.mayManage) {
        add("lock", c.locked ? text(QT_TRANSLATE_NOOP("ch::ThreadActions", "Unlock thread"))
                             : text(QT_TRANSLATE_NOOP("ch::ThreadActions", "Lock thread")));
        add("pin", c.pinned ? text(QT_TRANSLATE_NOOP("ch::ThreadActions", "Unpin"))
                            : text(QT_TRANSLATE_NOOP("ch::ThreadActions", "Pin")));
    }
    if (c.mayManage && c.isBoard) {
        add("assign", text(QT_TRANSLATE_NOOP("ch::ThreadActions", "Assign task")));
        if (status == QLatin1String("closed"))
            add("reopen", text(QT_TRANSLATE_NOOP("ch::ThreadActions", "Reopen")));
        else
            add("close", text(QT_TRANSLATE_NOOP("ch::ThreadActions", "Close")));
        if (status != QLatin1String("resolved"))
            add("resolve", text(QT_TRANSLATE_NOOP("ch::ThreadActions", "Mark resolved")));
        if (status != QLatin1String("wontfix"))
            add("reject", text(QT_TRANSLATE_NOOP("ch::ThreadActions", "Reject (Won't Fix)")), amber);
        add("priority", text(QT_TRANSLATE_NOOP("ch::ThreadActions", "Set Priority")));
        add("tags", text(QT_TRANSLATE_NOOP("ch::ThreadActions", "Change Labels")));
    }
    if (!c.isAuthor)
        add("report", text(QT_TRANSLATE_NOOP("ch::ThreadActions", "Report post")));
    if (c.mayManage || c.isAuthor)
        add("delete", text(QT_TRANSLATE_NOOP("ch::ThreadActions", "Delete thread")), red);
    return out;
}

} // namespace ch
