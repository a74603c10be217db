#pragma once

#include "core/media/FfiMediaEngine.h"
#include "core/state/Providers.h"

#include <memory>

namespace ch {

// The process's media engine. Making it loads nothing: the native engine is loaded by the first
// room connect or capture that needs it. Tests override it with the in-process fake.
inline const Provider<std::shared_ptr<media::MediaEngine>> mediaEngineProvider{
    "mediaEngineProvider", [](Ref&) -> std::shared_ptr<media::MediaEngine> { return std::make_shared<media::FfiMediaEngine>(); }};

} // namespace ch
