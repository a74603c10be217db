#pragma once

// A platform notifier that shows nothing and remembers what it was asked to show and withdraw,
// for the tests of the notification decisions.

#include "core/notifications/PlatformNotifier.h"

#include <QList>
#include <QStringList>

namespace ch::test {

class RecordingPlatformNotifier final : public PlatformNotifier {
public:
    QList<PlatformNotification> shown;
    QList<PlatformCallNotification> calls;
    QStringList cancelled;
    void show(const PlatformNotification& n) override { shown.append(n); }
    void showCall(const PlatformCallNotification& n) override { calls.append(n); }
    void cancelCall(const QString& id) override { cancelled.append(id); }
    void dispose() override {}
};

} // namespace ch::test
