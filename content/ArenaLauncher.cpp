/*
 * Puts the process-wide state in place from the options, then assembles a runtime and plays it
 * through the headless loop. Run calls Configure first, so log, language, random state and
 * settings are ready before a system or scene is created. Configure also stands on its own for
 * callers that drive the game themselves, as the benchmarks do.
 */
#include "content/ArenaLauncher.h"

#include <chrono>
#include <memory>
#include <string>

#include "content/SceneCatalog.h"
#include "platform/app/HeadlessApp.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/i18n/Localization.h"
#include "platform/services/AdvertisingService.h"
#include "platform/services/SocialSdk.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/SettingsStore.h"

namespace arena {
namespace {

// What a rewarded video does when no window shows the sponsored clip (--ads).
AdvertisingService::HeadlessMode AdsAnswer(const std::string& ads) {
    if (ads == "skipped") {
        return AdvertisingService::HeadlessMode::Skipped;
    }
    if (ads == "failed") {
        return AdvertisingService::HeadlessMode::Failed;
    }
    if (ads == "unready") {
        return AdvertisingService::HeadlessMode::Unready;
    }
    // Unrecognised text, an empty one included, ends up here too.
    return AdvertisingService::HeadlessMode::Finished;
}

}  // namespace

void ArenaLauncher::Configure(const ArenaOptions& options) {
    // Must come first: the log and settings paths below are asked from DataDirectory.
    DataDirectory::Set(options.dataDir);
    Log::SetFile(DataDirectory::File("arena.log"));
    const std::string language = options.lang.empty() ? Localization::SystemLanguage() : options.lang;
    Localization::Load(Assets::Dir(), language);
    uint32_t seed = options.seed;
    if (!options.seedGiven) {
        // The clock's ticks are cut to 32 bits, which is enough to vary the seed between runs.
        seed = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
    Random::InitState(seed);
    SettingsStore::Open(DataDirectory::File("settings.json"));
}

int ArenaLauncher::Run(const ArenaOptions& options) {
    Configure(options);
    Runtime runtime;
    runtime.AddSystem(std::make_unique<AudioSystem>(
        AudioSystem::Settings{options.headless ? AudioBackend::Silent : AudioBackend::Device}));
    runtime.AddSystem(std::make_unique<AdvertisingService>())->SetHeadlessMode(AdsAnswer(options.ads));
    runtime.AddSystem(std::make_unique<SocialSdk>())->SetLoggedInUser(options.socialUser);
    // LoadScene finds scenes by name, so they are registered before "start" is asked for.
    SceneCatalog::RegisterAll(runtime);
    runtime.LoadScene("start");

    HeadlessApp::Settings run;
    run.frames = options.frames;
    if (!options.headless) {
        Log::Line("The game window is not built yet: running headless in real time (Ctrl-C quits and saves)");
        run.realTime = true;
    }
    HeadlessApp::Run(runtime, run);
    // The runtime is destroyed after this, so its systems' destructors run with the store already
    // closed.
    SettingsStore::Close();
    return 0;
}

}  // namespace arena
