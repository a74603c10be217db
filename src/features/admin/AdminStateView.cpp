/*
 * Links a panel to the shared console state: attach() subscribes once, and each change runs
 * stateUpdated() before QML hears stateChanged().
 */
#include "features/admin/AdminStateView.h"

#include "core/state/Microtask.h"

#include <QPointer>

namespace ch {

AdminStateView::AdminStateView(QObject* parent) : QObject(parent) {}

AdminStateView::~AdminStateView() = default;

ProviderContainer* AdminStateView::container()
{
    if (!container_ && ProviderContainer::hasApp())
        container_ = &ProviderContainer::app();
    return container_;
}

const AdminState& AdminStateView::state()
{
    static const AdminState none;
    return container() ? container()->read(adminProvider) : none;
}

AdminNotifier& AdminStateView::notifier()
{
    return container()->read(adminProvider.notifier());
}

void AdminStateView::attach()
{
    if (!container() || subscription_.isActive())
        return;
    subscription_ = container()->listen(adminProvider, [this](const AdminState*, const AdminState&) {
        stateUpdated();
        emit stateChanged();
    });
    // Run by hand once so that the panel starts from the state already in the store, before its
    // own first load.
    stateUpdated();
    emit stateChanged();
    // The QPointer makes this a no-op if the panel is destroyed before the microtask runs.
    scheduleMicrotask([self = QPointer<AdminStateView>(this)] {
        if (self)
            self->firstLoad();
    });
}

void AdminStateView::componentComplete()
{
    attach();
}

} // namespace ch
