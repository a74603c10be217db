#pragma once

#include "core/state/KeyedListModel.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace ch {

class ProviderContainer;
struct BatteryStatRow;

// The battery panel: battery drain per platform and build as the service aggregates it, in the
// reply's order. Loads on creation and on refresh.
class BatteryModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(ch::KeyedListModel* rows READ rows CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
public:
    explicit BatteryModel(QObject* parent = nullptr);

    void setContainer(ProviderContainer* container) { container_ = container; }
    KeyedListModel* rows() { return &rows_; }
    bool loading() const { return loading_; }
    QString error() const { return error_; }

    Q_INVOKABLE void load();

    // "2.0%" with one decimal, "—" when the service has no figure.
    static QString drainText(std::optional<double> value);
    static QString reconnectsText(std::optional<double> value);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void changed();

private:
    QCoro::Task<void> run();
    ProviderContainer* container();

    ProviderContainer* container_ = nullptr;
    KeyedListModel rows_;
    bool loading_ = false;
    QString error_;
};

} // namespace ch
