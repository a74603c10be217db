#pragma once

// The in-process media engine under its test names.
#include "core/media/fake/FakeMediaEngine.h"

namespace ch::test {
using namespace ch::media::fake;
} // namespace ch::test
