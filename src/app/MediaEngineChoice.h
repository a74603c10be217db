#pragma once

namespace ch {

class ProviderContainer;

// The media engine of this run: the real one, or with CORVIDHALL_MEDIA_ENGINE=fake the in-process
// fake (every room connects at once, as the identity its token names), for places where no media
// server runs, such as the local service of scripts/run.
void chooseMediaEngine(ProviderContainer& container);

} // namespace ch
