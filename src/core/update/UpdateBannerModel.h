#pragma once

#include "core/state/Subscription.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace ch {

// The updater as the update banner sees it (`AppUpdater.ready`, `AppUpdater.apply()` in QML).
// While it exists it keeps the update notifier, and with it the periodic checks, alive.
class UpdateBannerModel : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AppUpdater)
    QML_SINGLETON
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
public:
    explicit UpdateBannerModel(QObject* parent = nullptr);

    bool ready() const { return ready_; }
    // Applies the downloaded update; the client restarts on the new version.
    Q_INVOKABLE void apply();

signals:
    void readyChanged();

private:
    Subscription subscription_;
    bool ready_ = false;
};

} // namespace ch
