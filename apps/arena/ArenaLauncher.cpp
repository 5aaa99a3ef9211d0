#include "apps/arena/ArenaLauncher.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "apps/arena/AutoplaySession.h"
#include "apps/arena/MenuFirstDrawn.h"
#include "content/SceneCatalog.h"
#include "content/arena/ArenaLayout.h"
#include "content/presentation/CameraRigSettings.h"
#include "apps/arena/ScreenshotTour.h"
#include "content/ShadowGround.h"
#include "content/audio/SoundBank.h"
#include "game/shell/BackButton.h"
#include "platform/app/StandardSystems.h"
#include "platform/app/HeadlessApp.h"
#include "platform/app/WindowApp.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/ProgrammerError.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/device/DeviceClock.h"
#include "platform/i18n/Localization.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedTouches.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Font.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/AdvertisingService.h"
#include "platform/services/SocialSdk.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/DataFolderLock.h"
#include "platform/storage/SafeFile.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/EventSystem.h"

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
    return AdvertisingService::HeadlessMode::Finished;
}

// --clock YYYY-MM-DDTHH:MM (checked by the option parser).
DateTime ClockOption(const std::string& text) {
    const auto part = [&text](size_t at, size_t length) { return std::atoi(text.substr(at, length).c_str()); };
    return DateTime::FromParts(part(0, 4), part(5, 2), part(8, 2), part(11, 2), part(14, 2));
}

// One game at a time saves into a data folder; a second one is refused before it reads or
// writes anything there (its log line goes to standard error only, not into the owner's log).
bool OwnDataFolder(bool headless) {
    const std::string& folder = DataDirectory::Path();
    std::string detail;
    switch (DataFolderLock::Acquire(folder, detail)) {
        case DataFolderLock::Result::InUse: {
            const std::string what = folder + " is in use by " + detail +
                                     ": only one game at a time can save there. Close that game, or "
                                     "start this one with its own folder (--data-dir DIR).";
            Log::Line("DATA FOLDER " + what);
            if (!headless) {  // started from a desktop menu, nobody reads standard error
                WindowApp::ShowAlert("Arena is already running",
                                     "The data folder\n" + folder + "\nis in use by " + detail +
                                         ".\n\nOnly one game at a time can save there.\nClose "
                                         "that game, or start this one\nwith a folder of its own "
                                         "(--data-dir DIR).");
            }
            return false;
        }
        case DataFolderLock::Result::Unlocked:
            Log::Line("DATA FOLDER " + detail + "; a second game on this folder would not be stopped");
            return true;
        case DataFolderLock::Result::Owned:
            // Ours alone now: temporaries of writes that died with an earlier run can go.
            SafeFile::RemoveStaleTemps(DataDirectory::File("data.dat"));
            SafeFile::RemoveStaleTemps(DataDirectory::File("settings.json"));
            return true;
    }
    return true;
}

// The game in a window: opened before the first scene, so the screens take the window's shape
// from the start. Escape is the phone's back button; F12 saves a picture into the data folder.
class GameWindow {
public:
    // Starts opening the window: it comes on a thread of its own while the game's systems and
    // its first scene are made (see WindowApp::BeginOpening); Finish takes it over.
    GameWindow(Runtime& runtime, const ArenaOptions& options) : app_(runtime) {
        if (options.headless) {
            return;
        }
        wanted_ = true;
        settings_.fullscreen = options.fullscreen;
        settings_.frames = options.frames;
        settings_.onBack = [] {
            if (BackButton* back = BackButton::Instance()) {
                back->Press();
            }
        };
        settings_.stop = [this] {
            if (firstMenu_ != nullptr) {
                firstMenu_->AfterFrame();
            }
            LetTheSoundIn();
            return stop_ && stop_();
        };
        settings_.screenshotDir = DataDirectory::Path();
        // The first frame only starts the arena's build, and draws nothing worth waiting for.
        settings_.firstFrameWhileOpening = true;
        // The arena's camera asks for these: the window's thread makes the buffers beside the build.
        settings_.firstFrameSamples = CameraRigSettings::Load().msaaSamples;
        app_.BeginOpening(settings_);
    }
    // Once the game's systems are made: the window is theirs from the first frame on.
    void Finish(Runtime& runtime) {
        if (!wanted_) {
            return;
        }
        open_ = app_.Open(settings_);
        if (open_) {
            ShadowGround::Attach(*app_.Renderer());
            firstMenu_ = std::make_unique<MenuFirstDrawn>(*app_.Renderer());
            // Measuring the music's levels and making its first second take more CPU than
            // everything else before the menu: they wait for the menu's picture (the music
            // starts a moment later; a sound wanted before then is made when first played).
            audio_ = runtime.GetSystem<AudioSystem>();
            if (audio_ != nullptr) {
                audio_->HoldStreams(true);
            }
            soundHeld_ = true;
        }
    }
    bool Open() const { return open_; }
    // Plays until the window closes or stop says so; then the game hears that it quits (and saves).
    // In the browser it returns at once and the page's frames play on.
    void Run(std::function<bool()> stop) {
        stop_ = std::move(stop);
        app_.Run();
    }

private:
    // After the menu's first picture, or a few frames in if something else comes first.
    void LetTheSoundIn() {
        constexpr long kMostFramesHeld = 10;
        if (!soundHeld_ || !((firstMenu_ != nullptr && firstMenu_->Said()) || ++framesHeld_ > kMostFramesHeld)) {
            return;
        }
        soundHeld_ = false;
        if (audio_ != nullptr) {
            audio_->HoldStreams(false);
        }
        SoundBank::Shared().MakeInBackground();
    }

    WindowApp app_;
    WindowApp::Settings settings_;
    bool wanted_ = false;
    AudioSystem* audio_ = nullptr;
    long framesHeld_ = 0;
    bool soundHeld_ = false;
    std::unique_ptr<MenuFirstDrawn> firstMenu_;
    std::function<bool()> stop_;
    bool open_ = false;
};

// Everything a running game holds: its runtime and systems, the window (if one opens), the
// autopilot's session and the frame loop's settings.
struct LaunchedGame {
    explicit LaunchedGame(const ArenaOptions& options) {
        ArenaLauncher::ConfigureRun(runtime, options);
        window = std::make_unique<GameWindow>(runtime, options);
        StandardSystems::Settings settings;
        settings.audio.backend = options.headless ? AudioBackend::Silent : AudioBackend::Device;
        settings.scriptedTouches = options.autoplay;
        const StandardSystems systems = StandardSystems::AddTo(runtime, settings);
        ScriptedTouches* autopilotTouches = systems.touches;
        systems.ads->SetHeadlessMode(AdsAnswer(options.ads));
        systems.social->SetLoggedInUser(options.socialUser);
        if (!options.audioOut.empty()) {
            runtime.GetSystem<AudioSystem>()->StartCapture(options.audioOut);
        }
        SceneCatalog::RegisterAll(runtime);
        window->Finish(runtime);
        runtime.LoadScene("start");

        run.frames = options.frames;
        run.frameDelta = 1.0f / static_cast<float>(options.fps);
        if (!options.headless && !window->Open()) {
            Log::Line("No window can open here (no display): running headless in real time instead; "
                      "Ctrl-C quits and saves, --headless runs at full speed");
            run.realTime = true;
        }
        // A clock set by the options runs on in game time, so the run does not depend on the wall clock.
        const bool clockRuns = !options.clock.empty() || options.daysBetweenMatches > 0;
        if (options.autoplay) {
            session = std::make_unique<AutoplaySession>(options, autopilotTouches, stdout);
        }
        stop = [this, clockRuns] {
            if (clockRuns) {
                DeviceClock::Advance(static_cast<double>(Time::UnscaledDeltaTime()));
            }
            return session != nullptr && session->AfterFrame();
        };
        run.stop = stop;
    }

    Runtime runtime;
    std::unique_ptr<GameWindow> window;
    std::unique_ptr<AutoplaySession> session;
    std::function<bool()> stop;
    HeadlessApp::Settings run;
};

}  // namespace

int ArenaLauncher::Configure(const ArenaOptions& options) {
    DataDirectory::Set(options.dataDir);
    if (!OwnDataFolder(options.headless)) {
        return kExitDataFolderInUse;
    }
    Log::SetFile(DataDirectory::File("arena.log"));
    // The baked font comes back from here on later starts instead of being baked again.
    Font::SetCacheFile(DataDirectory::File("cache/font-atlas.bin"));
    // Without a sound floor there is no arena to play on: refuse now, saying exactly what to fix.
    if (std::string error; !ArenaLayout::LoadGame(error)) {
        Log::Line("ARENA LAYOUT " + error);
        return kExitLayoutBroken;
    }
    return 0;
}

void ArenaLauncher::ConfigureRun(Runtime& runtime, const ArenaOptions& options) {
    if (Runtime::Current() != &runtime) {
        ProgrammerError("LAUNCH the runtime to configure is not the current one");
    }
    const std::string language = options.lang.empty() ? Localization::SystemLanguage() : options.lang;
    Localization::Load(Assets::Dir(), language);
    uint32_t seed = options.seed;
    if (!options.seedGiven) {
        seed = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
    Random::InitState(seed);
    SettingsStore::Open(DataDirectory::File("settings.json"));
    if (!options.clock.empty()) {
        DeviceClock::SetLocal(ClockOption(options.clock));
    }
}

SoundBank::Sounds ArenaLauncher::MakeSounds(Runtime& runtime) {
    const AudioSystem* audio = runtime.GetSystem<AudioSystem>();
    const bool heard = audio != nullptr && audio->Backend() != AudioBackend::Silent;
    const SoundBank::Sounds sounds = heard ? SoundBank::Sounds::All : SoundBank::Sounds::EffectsOnly;
    SoundBank::Shared().MakeInBackground(sounds);
    return sounds;
}

int ArenaLauncher::Run(const ArenaOptions& given) {
    if (!given.screenshots.empty()) {
        return ScreenshotTour::Run(given);
    }
    ArenaOptions options = given;  // with the seed fixed, so a report can name it
    if (!options.seedGiven) {
        options.seed = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        options.seedGiven = true;
    }
    if (const int refused = Configure(options); refused != 0) {
        return refused;
    }
    // On the heap: in the browser the game outlives this call, its frames run by the page.
    auto game = std::make_unique<LaunchedGame>(options);
    if (game->window->Open()) {
        game->window->Run(game->stop);
        if (WindowApp::kRunReturnsAtOnce) {
            game.release();  // lives as long as the page
            return 0;
        }
    } else {
        MakeSounds(game->runtime);  // a window starts them once its menu is drawn
        HeadlessApp::Run(game->runtime, game->run);
    }
    return game->session != nullptr && game->session->Stuck() ? 4 : 0;
}

}  // namespace arena
