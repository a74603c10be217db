/*
 * Watches the application object for language changes and answers a burst of them with one queued
 * rebuild.
 */
#include "core/utils/LanguageChange.h"

#include <QCoreApplication>
#include <QEvent>

namespace ch {

namespace {

class LanguageChangeFilter : public QObject {
public:
    // Being the owner's child, the filter is deleted with it, and a rebuild still queued is
    // dropped.
    LanguageChangeFilter(QObject* owner, std::function<void()> rebuild) : QObject(owner), rebuild_(std::move(rebuild))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::LanguageChange && !pending_) {
            pending_ = true;
            QMetaObject::invokeMethod(this, [this] {
                // Cleared before rebuilding, so that a change arriving during the rebuild queues
                // another.
                pending_ = false;
                rebuild_();
            }, Qt::QueuedConnection);
        }
        // The event is only observed; other receivers still get it.
        return false;
    }

private:
    std::function<void()> rebuild_;
    bool pending_ = false;
};

} // namespace

void onLanguageChange(QObject* owner, std::function<void()> rebuild)
{
    if (QCoreApplication::instance())
        new LanguageChangeFilter(owner, std::move(rebuild));
}

} // namespace ch
