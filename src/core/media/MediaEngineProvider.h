#pragma once

#include "core/media/DeferredMediaEngine.h"
#include "core/state/Providers.h"

#include <memory>

namespace ch {

// The process's media engine. Making it loads nothing: the media module and the native engine are
// loaded by the first room, device list or capture that needs them. Tests override it with the
// in-process fake.
inline const Provider<std::shared_ptr<media::MediaEngine>> mediaEngineProvider{
    "mediaEngineProvider", [](Ref&) -> std::shared_ptr<media::MediaEngine> { return std::make_shared<media::DeferredMediaEngine>(); }};

} // namespace ch
