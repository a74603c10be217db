#pragma once

#include "features/admin/AdminNotifier.h"

#include "core/state/ProviderContainer.h"

#include <QObject>
#include <QQmlParserStatus>

namespace ch {

// The base of the panels that read the console's shared state: it holds a subscription to
// adminProvider while the panel lives, calls stateUpdated() on every change, and runs the
// panel's first load as a microtask once QML has built it.
class AdminStateView : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
public:
    explicit AdminStateView(QObject* parent = nullptr);
    ~AdminStateView() override;

    // For tests that build the view outside QML.
    void setContainer(ProviderContainer* container) { container_ = container; }
    void attach();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void stateChanged();

protected:
    ProviderContainer* container();
    const AdminState& state();
    AdminNotifier& notifier();
    virtual void stateUpdated() {}
    virtual void firstLoad() {}

private:
    ProviderContainer* container_ = nullptr;
    Subscription subscription_;
};

} // namespace ch
