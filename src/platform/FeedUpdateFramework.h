#pragma once

#include "platform/ReleaseFeed.h"
#include "platform/UpdateFramework.h"

#include <functional>
#include <memory>
#include <optional>

namespace ch::platform {

// The client's own update framework: it reads the release feed, compares versions, downloads the
// package while hashing it, checks its SHA-256 and the release's signature against a pinned
// public key, stages it and, on apply, swaps it in and restarts. Nothing that failed a check is
// ever staged; a staged file is always one that passed them. Both fetches go through the client's
// fetch path (MediaFetch) without following redirects: the feed names its package address itself.
class FeedUpdateFramework final : public UpdateFramework {
public:
    struct Options {
        QString currentVersion;
        QString executablePath;
        QString stagingDirectory;
        QByteArray publicKey;
        qint64 processId = 0;
        QStringList restartArguments;
        // Replaces the running executable and arranges the restart (the platform's swap by default).
        std::function<void(const QString& stagedFile, const Options&)> swap;
    };

    // The options of the installed client: its version, its executable, the staging folder
    // "updates" in the application support directory and the built-in key.
    static Options installedClient();

    explicit FeedUpdateFramework(Options options);
    ~FeedUpdateFramework() override;

    void initialize(const QUrl& feedUrl) override;
    QString currentVersion() const override { return options_.currentVersion; }
    QStringList lifecycleHookArguments() const override;
    QCoro::Task<bool> isUpdateAvailable() override;
    QCoro::Task<> checkAndDownload(std::function<void(double)> progress) override;
    QCoro::Task<> applyAndRestart() override;
    QString updaterProgramName() const override;

    // The staged package, if one is ready.
    QString stagedFile() const { return staged_; }

private:
    QCoro::Task<ReleaseEntry> fetchNewerRelease();

    Options options_;
    QUrl feedUrl_;
    std::optional<ReleaseEntry> offered_;
    QString staged_;
};

} // namespace ch::platform
