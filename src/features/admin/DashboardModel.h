#pragma once

#include "features/admin/AdminStateView.h"

#include <QtQml/qqmlregistration.h>

namespace ch {

// The dashboard's headline figures from the shared state. While figures are on screen, later
// loads and failures leave them as they are.
class DashboardModel : public AdminStateView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(bool hasMetrics READ hasMetrics NOTIFY stateChanged)
    Q_PROPERTY(QString userCount READ userCount NOTIFY stateChanged)
    Q_PROPERTY(QString serverCount READ serverCount NOTIFY stateChanged)
    Q_PROPERTY(QString activeUsers READ activeUsers NOTIFY stateChanged)
    Q_PROPERTY(QString messages READ messages NOTIFY stateChanged)
    Q_PROPERTY(QString storageText READ storageText NOTIFY stateChanged)
    // The share of 100 GiB in use, 0 to 1.
    Q_PROPERTY(double storageFraction READ storageFraction NOTIFY stateChanged)
public:
    using AdminStateView::AdminStateView;

    bool loading();
    QString error();
    bool hasMetrics() { return state().metrics.has_value(); }
    QString userCount() { return figure(&AdminMetrics::userCount); }
    QString serverCount() { return figure(&AdminMetrics::serverCount); }
    QString activeUsers() { return figure(&AdminMetrics::activeUsers24h); }
    QString messages() { return figure(&AdminMetrics::messagesSent24h); }
    QString storageText();
    double storageFraction();

    Q_INVOKABLE void reload();

protected:
    void firstLoad() override { reload(); }

private:
    QString figure(qint64 AdminMetrics::*field);
};

} // namespace ch
