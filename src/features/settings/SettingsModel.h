#pragma once

#include <QCoroTask>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "core/state/DetachedTask.h"
#include "core/state/Subscription.h"

namespace ch {

class ProviderContainer;

// What every model of the settings screens shares: the provider container it works on (the
// process's one, or the one a test hands it before the model is complete), the subscriptions it
// holds while it lives, and `changed()`, which QML bindings of derived properties follow.
// Results of requests that arrive after the model is gone are dropped by the coroutines, which
// hold a QPointer to it.
class SettingsModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ANONYMOUS

public:
    explicit SettingsModel(QObject* parent = nullptr);
    ~SettingsModel() override;

    // The container to work on instead of the process's one (tests); before attach().
    void setContainer(ProviderContainer* container) { container_ = container; }
    // Starts following the providers; done by QML when the model is complete.
    void attach();
    bool isAttached() const { return container_ != nullptr && attached_; }

    void classBegin() override {}
    void componentComplete() override { attach(); }

signals:
    void changed();

protected:
    ProviderContainer& container() const { return *container_; }
    // Once attached: subscribe here (keep the subscriptions with keep()).
    virtual void attached() = 0;
    void keep(Subscription subscription) { subscriptions_.push_back(std::move(subscription)); }

private:
    ProviderContainer* container_ = nullptr;
    bool attached_ = false;
    std::vector<Subscription> subscriptions_;
};

} // namespace ch
