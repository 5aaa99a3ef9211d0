#pragma once

#include <memory>
#include <string>

#include "content/SceneCatalog.h"
#include "platform/app/StandardSystems.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/SettingsStore.h"
#include "support/DataFolderScope.h"
#include "support/TempDir.h"

namespace arena::test {

// The real game on a fresh runtime with the program's own systems (silent sound, touches from
// a script instead of a screen), in a temporary data directory, with a fixed seed and a fixed
// frame delta. Launch() opens "start" as the program does. When it ends the data directory is
// chosen as it was before (for a test on its own: not at all).
class GameHarness {
public:
    // dataDir: an existing folder to use instead of the harness's own fresh one.
    explicit GameHarness(uint32_t seed = 1, const std::string& dataDir = "")
        : folder(dataDir.empty() ? dir.Path() : dataDir),
          systems(StandardSystems::AddTo(rt, Settings())) {
        SettingsStore::Open(DataDirectory::File("settings.json"));
        Random::InitState(seed);
        SceneCatalog::RegisterAll(rt);
    }

    void Launch() { rt.LoadScene("start"); }
    void Frames(int count, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) {
            rt.Frame(dt);
        }
    }
    void Seconds(double seconds, float dt = 1.0f / 60.0f) { Frames(static_cast<int>(seconds / dt + 0.5), dt); }

    TempDir dir;             // declared first: it must outlive the runtime's objects
    DataFolderScope folder;  // the runtime's last saves still land in the harness's folder
    Runtime rt;
    StandardSystems systems;  // touches: the scripted finger the tests steer with

private:
    static StandardSystems::Settings Settings() {
        StandardSystems::Settings settings;
        settings.scriptedTouches = true;
        return settings;
    }
};

}  // namespace arena::test
