#pragma once

// A provider container whose service never answers, for benchmarks of what the client shows
// from its cache and live events alone. The service is a loopback port that takes connections
// and never accepts them: requests wait, as they would for a server out of reach, and none
// leaves the machine (a refused connection would instead fail each request at once and log it,
// work no user sees while the service is away).

#include "app/FeatureWiring.h"
#include "core/api/real/RealApiClient.h"
#include "core/auth/AuthNotifier.h"
#include "core/database/AppDatabase.h"
#include "core/state/ProviderContainer.h"

#include <QTcpServer>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace chbench {

// The overrides that make a container offline, after the app's feature wiring, for a container
// that needs more of its own.
inline std::vector<ch::Override> offlineOverrides(const QTemporaryDir& dir)
{
    using namespace ch;
    auto silent = std::make_shared<QTcpServer>();
    if (!silent->listen(QHostAddress::LocalHost))
        qFatal("no loopback port for the silent service");
    silent->pauseAccepting();
    const QString url = QStringLiteral("http://127.0.0.1:%1").arg(silent->serverPort());
    return featureWiring({
        overrideWithValue(appDatabasePathProvider, dir.filePath(QStringLiteral("cache.sqlite"))),
        overrideWithValue(currentUserIdProvider, std::optional<QString>(QStringLiteral("me"))),
        overrideWith(apiClientProvider, [silent, url](Ref& ref) -> std::shared_ptr<ApiClient> {
            ProviderContainer* c = &ref.container();
            return std::make_shared<RealApiClient>(*c, [url] { return url; }, url);
        }),
    });
}

inline std::unique_ptr<ch::ProviderContainer> offlineContainer(const QTemporaryDir& dir)
{
    return std::make_unique<ch::ProviderContainer>(offlineOverrides(dir));
}

} // namespace chbench
