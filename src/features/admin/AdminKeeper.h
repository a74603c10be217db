#pragma once

#include "core/state/Subscription.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace ch {

// Creates the console's shared state when the console is first shown (so the live server-health
// subscription runs from then on); the state stays after the console closes.
class AdminKeeper : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
public:
    using QObject::QObject;
    void classBegin() override {}
    void componentComplete() override;

private:
    Subscription subscription_;
};

} // namespace ch
