#pragma once

// Ends a client's provider container and waits until the tasks it started have ended. A cache
// write or a request still running holds the database or the HTTP client it uses; a test that
// ends before them leaves their coroutines suspended for good (nothing resumes them once the
// event loop has stopped), which the leak checker reports as the test's leak.

#include "core/api/real/RealApiClient.h"
#include "core/database/AppDatabase.h"
#include "core/state/ProviderContainer.h"

#include <QTest>
#include <QtGlobal>

#include <memory>
#include <vector>

namespace ch::test {

// False (with a warning) when something the container made is still held after `timeoutMs`.
inline bool endContainer(std::unique_ptr<ProviderContainer>& container, int timeoutMs = 10000)
{
    if (!container)
        return true;
    std::vector<std::weak_ptr<const void>> held;
    if (container->exists(appDatabaseProvider))
        held.emplace_back(container->read(appDatabaseProvider));
    if (container->exists(apiClientProvider)) {
        if (auto api = std::dynamic_pointer_cast<RealApiClient>(container->read(apiClientProvider))) {
            held.emplace_back(api->globalClient());
            held.emplace_back(api->bareGlobalClient());
            held.emplace_back(api->csClient());
        }
    }
    container.reset();
    const auto ended = [&] {
        for (const std::weak_ptr<const void>& h : held) {
            if (!h.expired())
                return false;
        }
        return true;
    };
    if (QTest::qWaitFor(ended, timeoutMs))
        return true;
    qWarning() << "a task of the ended container is still running";
    return false;
}

} // namespace ch::test
