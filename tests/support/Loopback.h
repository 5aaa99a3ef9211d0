#pragma once

#include <AL/alc.h>

namespace arena::test {

// Whether OpenAL can render into memory (OpenAL Soft's loopback device). The desktop's can; the
// browser's OpenAL has no such device, so the tests that listen to the mix skip there.
inline bool LoopbackAvailable() { return alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_TRUE; }

#define ARENA_SKIP_WITHOUT_LOOPBACK()                                                       \
    if (!::arena::test::LoopbackAvailable())                                                \
    GTEST_SKIP() << "no OpenAL loopback device here (the browser's OpenAL has none), so no mix to listen to"

}  // namespace arena::test
