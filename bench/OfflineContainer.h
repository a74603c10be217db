#pragma once

// A provider container whose service never answers (an address that takes no connection), for
// benchmarks of what the client shows from its cache and live events alone.

#include "core/api/real/RealApiClient.h"
#include "core/auth/AuthNotifier.h"
#include "core/database/AppDatabase.h"
#include "core/state/ProviderContainer.h"

#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace chbench {

inline std::unique_ptr<ch::ProviderContainer> offlineContainer(const QTemporaryDir& dir)
{
    using namespace ch;
    return std::make_unique<ProviderContainer>(std::vector<Override>{
        overrideWithValue(appDatabasePathProvider, dir.filePath(QStringLiteral("cache.sqlite"))),
        overrideWithValue(currentUserIdProvider, std::optional<QString>(QStringLiteral("me"))),
        overrideWith(apiClientProvider, [](Ref& ref) -> std::shared_ptr<ApiClient> {
            ProviderContainer* c = &ref.container();
            return std::make_shared<RealApiClient>(*c, [] { return QStringLiteral("http://10.255.255.1:9"); },
                                                   QStringLiteral("http://10.255.255.1:9"));
        }),
    });
}

} // namespace chbench
