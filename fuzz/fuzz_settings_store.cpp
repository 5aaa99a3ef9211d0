// Feeds arbitrary bytes to the settings-store parser: it must never crash, and
// whatever it accepts must write back to a text that reads in as the same store.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/Log.h"
#include "platform/storage/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (arena::Log::SetQuiet(true), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!arena::SettingsStore::LoadFromText(text)) {
        if (arena::SettingsStore::ToText() != "{\n\t\"ints\": {},\n\t\"texts\": {}\n}\n") {
            __builtin_trap();  // a refused text must leave an empty store
        }
        return 0;
    }
    const std::string written = arena::SettingsStore::ToText();
    if (!arena::SettingsStore::LoadFromText(written) || arena::SettingsStore::ToText() != written) {
        __builtin_trap();
    }
    arena::SettingsStore::GetInt(text.substr(0, 12), 3);
    arena::SettingsStore::GetString(text.substr(0, 12));
    return 0;
}
