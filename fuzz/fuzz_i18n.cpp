// Feeds arbitrary bytes to the language-table parser: it must never crash, and
// a table it refuses must leave English current.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/Log.h"
#include "platform/i18n/Localization.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (arena::Log::SetQuiet(true), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char* language : {"en", "de"}) {
        const bool loaded = arena::Localization::LoadFromText(language, text);
        const std::string expected = loaded ? language : "en";
        if (arena::Localization::Language() != expected) {
            __builtin_trap();
        }
        arena::Localization::Get("Best");
        arena::Localization::Get(text.substr(0, 24));
    }
    return 0;
}
