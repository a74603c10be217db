#pragma once

#include <QCoroTask>
#include <QObject>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace ch {

class ProviderContainer;

// The dashboard's service status strip: the health of each component of the global service, in
// the answer's order, and the result of a self-test. Loads once per creation.
class ServiceStatusModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    // One {name, healthy} per component; the name is in capitals.
    Q_PROPERTY(QVariantList pills READ pills NOTIFY changed)
    Q_PROPERTY(bool hasSelfTest READ hasSelfTest NOTIFY changed)
    Q_PROPERTY(bool selfTestSuccess READ selfTestSuccess NOTIFY changed)
    Q_PROPERTY(int passedCount READ passedCount NOTIFY changed)
    Q_PROPERTY(int testCount READ testCount NOTIFY changed)
public:
    explicit ServiceStatusModel(QObject* parent = nullptr);

    void setContainer(ProviderContainer* container) { container_ = container; }

    bool loading() const { return loading_; }
    bool failed() const { return failed_; }
    QVariantList pills() const { return pills_; }
    bool hasSelfTest() const { return hasSelfTest_; }
    bool selfTestSuccess() const { return selfTestSuccess_; }
    int passedCount() const { return passed_; }
    int testCount() const { return tests_; }

    Q_INVOKABLE void load();

    // A component's status: an object's "status" ("unknown" without), else the value's text.
    static QString componentStatus(const QJsonValue& value);
    static bool isHealthy(const QString& status);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void changed();

private:
    QCoro::Task<void> run();
    ProviderContainer* container();

    ProviderContainer* container_ = nullptr;
    bool loading_ = true;
    bool failed_ = false;
    QVariantList pills_;
    bool hasSelfTest_ = false;
    bool selfTestSuccess_ = false;
    int passed_ = 0;
    int tests_ = 0;
};

} // namespace ch
