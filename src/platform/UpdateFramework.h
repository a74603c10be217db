#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace ch::platform {

// The desktop update framework the updater drives: a release feed, the download, staging, the
// swap with a restart, and the lifecycle hooks it starts the program with. Every operation that
// fails throws std::runtime_error with a text fit for the update log.
class UpdateFramework {
public:
    virtual ~UpdateFramework() = default;

    // Prepares the framework for the feed.
    virtual void initialize(const QUrl& feedUrl) = 0;
    // The installed version.
    virtual QString currentVersion() const = 0;
    // The lifecycle-hook arguments, in the order: after install, after an update, obsolete
    // version, before uninstall.
    virtual QStringList lifecycleHookArguments() const = 0;
    // Whether the feed offers a newer, correctly signed release.
    virtual QCoro::Task<bool> isUpdateAvailable() = 0;
    // Downloads the release, verifies it and stages it; `progress` hears fractions from 0 to 1.
    virtual QCoro::Task<> checkAndDownload(std::function<void(double)> progress) = 0;
    // Puts the staged release in place and arranges the restart once this process has ended.
    virtual QCoro::Task<> applyAndRestart() = 0;
    // The program that finishes the update after this process has ended.
    virtual QString updaterProgramName() const = 0;
};

} // namespace ch::platform
