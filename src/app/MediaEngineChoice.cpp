#include "app/MediaEngineChoice.h"

#include "core/media/MediaEngineProvider.h"
#include "core/media/MediaLog.h"
#include "core/media/fake/FakeMediaEngine.h"
#include "core/state/ProviderContainer.h"

namespace ch {

void chooseMediaEngine(ProviderContainer& container)
{
    if (qEnvironmentVariable("CORVIDHALL_MEDIA_ENGINE") != QLatin1String("fake"))
        return;
    qCWarning(lcVoice) << "[voice] media engine: the in-process fake (CORVIDHALL_MEDIA_ENGINE=fake); no audio leaves";
    container.addOverride(overrideWith(mediaEngineProvider, [](Ref&) -> std::shared_ptr<media::MediaEngine> {
        auto engine = std::make_shared<media::fake::FakeMediaEngine>();
        engine->identityFromToken = true;
        engine->connectDelay = std::chrono::milliseconds(150);
        // Cameras to pick from in the camera switch.
        engine->cameras = {{QStringLiteral("fake-cam-front"), QStringLiteral("FakeCam-Front")},
                           {QStringLiteral("fake-cam-desk"), QStringLiteral("FakeCam-Desk")},
                           {QStringLiteral("fake-cam-usb"), QStringLiteral("FakeCam-USB")}};
        return engine;
    }));
}

} // namespace ch
