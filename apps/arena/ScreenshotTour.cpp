#include "apps/arena/ScreenshotTour.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>

#include <glm/glm.hpp>

#include "apps/arena/ArenaLauncher.h"
#include "content/presentation/CameraRigSettings.h"
#include "content/SceneCatalog.h"
#include "content/ShadowGround.h"
#include "game/arena/Autopilot.h"
#include "game/arena/Block.h"
#include "game/arena/BlockManager.h"
#include "game/arena/PlayerMove.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MenuSettings.h"
#include "game/menus/SkinSelection.h"
#include "game/results/GameResults.h"
#include "game/services/ServiceManager.h"
#include "game/shell/BackButton.h"
#include "game/shell/GameData.h"
#include "game/shell/IngameInfo.h"
#include "game/shell/PlayersManager.h"
#include "game/shell/UIAnimation.h"
#include "game/shell/UIManager.h"
#include "platform/app/StandardSystems.h"
#include "platform/app/OffscreenRenderer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ProgramClock.h"
#include "platform/core/Runtime.h"
#include "platform/device/Device.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedTouches.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Bitmap.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screenshot.h"
#include "platform/services/AdvertisingService.h"
#include "platform/services/SocialSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace arena {
namespace {

namespace fs = std::filesystem;
using id = UIManager::id;

constexpr float kDt = 1.0f / 60.0f;

// The pictures, in the order the tour reaches them.
const std::vector<std::string> kNames = {
    "Privacy",       "InfoPopups-rank", "MainMenu",    "SkinSelection-unlocked", "SkinSelection-locked",
    "Settings",      "Credits",         "LoadingScreen", "GameBegin",            "InfoPopups-skin",
    "IngameInfo",    "Boom",            "GameResults", "IncreaseReward",         "AdsTime",
    "GameResults-rewarded",
};

// A profile a few evenings into the game: Silver, a handful of skins, one tile
// short of the next tile skin (the match's first touch unlocks it).
void GiveProfile(GameData& profile) {
    profile.player_name = "Mika";
    profile.rank = 130;
    profile.best_score = 412;
    profile.stat_gems = 310;
    profile.stat_magnets = 42;
    profile.stat_blocks = 2999;
    profile.stat_king = 120;
    profile.stat_days = 1;
    profile.skin_selected = 2;
    profile.skinUnlock[2] = true;   // skin 7: 250 gems
    profile.skinUnlock[17] = true;  // skin 22: a day streak of 1
}

bool Shown(id screen) {
    const auto index = static_cast<size_t>(screen);
    const std::vector<UIAnimation*>& screens = UIManager::uiAnim();
    return index < screens.size() && screens[index] != nullptr && screens[index]->IsShown();
}

Button* InteractableButton(id screen) {
    const auto index = static_cast<size_t>(screen);
    const std::vector<UIAnimation*>& screens = UIManager::uiAnim();
    if (index >= screens.size() || screens[index] == nullptr) {
        return nullptr;
    }
    for (Button* button : screens[index]->Owner()->GetComponentsInChildren<Button>()) {
        if (button->IsInteractable()) {
            return button;
        }
    }
    return nullptr;
}

// The scripted session: each step brings the game to the next pictures.
class Steps {
public:

    Steps(ScreenshotTour& tour, const ScreenshotTour::Stop& stop) : tour_(tour), stop_(stop) {}

    bool OpenMenu() {
        // The question opens a moment after start: closed any earlier, it would open later.
        tour_.WaitUntil([] { return Shown(id::Privacy); }, 5.0, "the privacy screen");
        if (ServiceManager* services = ServiceManager::Instance()) {
            services->CloseDataCollection();
        }
        tour_.WaitUntil([] { return !Shown(id::Privacy); }, 5.0, "the privacy screen to close");
        tour_.Wait(0.5);
        return Shown(id::MainMenu);
    }

    static std::string MenuFrameFault() {
        std::vector<id> shown;
        UIManager::ShownScreens(shown);
        for (id screen : shown) {
            if (screen != id::MainMenu) {
                return "screen " + std::to_string(static_cast<int>(screen)) + " is shown over the menu";
            }
        }
        return Shown(id::MainMenu) ? "" : "the menu is not shown";
    }

    bool IntoMatch(double seconds) {
        OpenMenu();
        MainMenu::Instance()->SelectPlay();
        if (!tour_.WaitUntil([] { return IngameInfo::Instance()->Enabled(); }, 15.0, "\"Go!\"")) {
            return false;
        }
        StartAutopilot();
        tour_.Wait(seconds);
        WaitOnTheFloor();
        return Shown(id::IngameInfo);
    }

    // What keeps the frame from being a match in full swing on the floor; empty when it is one.
    static std::string MatchFrameFault() {
        std::vector<id> shown;
        UIManager::ShownScreens(shown);
        for (id screen : shown) {
            if (screen != id::IngameInfo) {
                return "screen " + std::to_string(static_cast<int>(screen)) + " is shown over the match";
            }
        }
        if (!Shown(id::IngameInfo)) {
            return "the in-match screen is not shown";
        }
        if (!Playing()) {
            return "the human player is out after a fall";
        }
        return "";
    }

    int Play() {
        FirstLaunch();
        Menu();
        Carousel();
        SettingsScreens();
        Match();
        Results();
        Finish();
        return missing_;
    }

private:
    // First launch: the data-collection question comes before anything else.
    void FirstLaunch() {
        tour_.Wait(1.0);
        Capture("Privacy", id::Privacy);
        if (ServiceManager* services = ServiceManager::Instance()) {
            services->CloseDataCollection();
        }
        tour_.Wait(0.6);
    }

    // The returning player's menu: the stored points lift the rank, which raises its popup once.
    void Menu() {
        if (GameData::data() != nullptr) {
            GiveProfile(*GameData::data());
        }
        MainMenu::Instance()->Show();
        tour_.Wait(1.2);
        Capture("InfoPopups-rank", id::InfoPopups);
        tour_.WaitUntil([] { return !Shown(id::InfoPopups); }, 8.0, "the new-rank popup to close");
        tour_.Wait(0.6);
        Capture("MainMenu", id::MainMenu);
    }

    void Carousel() {
        SkinSelection* skins = SkinSelection::Instance();
        if (skins == nullptr) {
            Skip("SkinSelection-unlocked", "no skin carousel in the scene");
            Skip("SkinSelection-locked", "no skin carousel in the scene");
            return;
        }
        MainMenu::Instance()->SelectSkins();
        tour_.Wait(1.2);
        Capture("SkinSelection-unlocked", id::SkinSelection);
        // Three steps right of skin 2 is skin 5, the first skin with a task, still locked here.
        for (int i = 0; i < 3; ++i) {
            tour_.Tap(skins->but_right);
            tour_.Wait(0.25);
        }
        tour_.Wait(1.0);
        Capture("SkinSelection-locked", id::SkinSelection);
        Back();  // the carousel's close: back to the menu
        tour_.Wait(0.8);
    }

    void SettingsScreens() {
        MenuSettings* settings = MenuSettings::Instance();
        if (settings == nullptr) {
            Skip("Settings", "no settings screen in the scene");
            Skip("Credits", "no settings screen in the scene");
            return;
        }
        MainMenu::Instance()->SelectSettings();
        tour_.Wait(0.8);
        Capture("Settings", id::Settings);
        settings->SelectCredits();
        tour_.Wait(0.8);
        Capture("Credits", id::Credits);
        Back();
        tour_.Wait(0.4);
        Back();
        tour_.Wait(0.6);
    }

    void Match() {
        MainMenu::Instance()->SelectPlay();
        tour_.Wait(1.5);
        Capture("LoadingScreen", id::LoadingScreen);
        if (!tour_.WaitUntil([] { return Shown(id::GameBegin); }, 10.0, "the countdown")) {
            return;
        }
        tour_.Wait(1.4);
        Capture("GameBegin", id::GameBegin);
        if (!tour_.WaitUntil([] { return IngameInfo::Instance()->Enabled(); }, 6.0, "\"Go!\"")) {
            return;
        }
        StartAutopilot();
        // The first tile the human runs over is the 3000th: the tile skin unlocks at once.
        if (tour_.WaitUntil([] { return Shown(id::InfoPopups); }, 6.0, "the new-skin popup")) {
            tour_.Wait(0.8);
            Capture("InfoPopups-skin", id::InfoPopups);
        } else {
            Skip("InfoPopups-skin", "no skin was unlocked");
        }
        tour_.Wait(30.0);
        WaitOnTheFloor();
        Capture("IngameInfo", id::IngameInfo);
        Fall();
    }

    // In full swing: the body runs on the floor among ready tiles, not out after a fall, nor
    // in a jump past the border. Three quarters of a second of level running in a row (no
    // jump, no dip over a sinking tile): the fall overlay of a recent fall has faded by then,
    // and the camera's height has settled after the last jump.
    void WaitOnTheFloor() { WaitOnTheFloor(tour_); }

public:
    static bool WaitOnTheFloor(ScreenshotTour& tour) {
        int steady = 0;
        float height = 0.0f;
        return tour.WaitUntil(
            [&steady, &height] {
                const float now = PlayersManager::Instance()->playerMoves.at(0)->Owner()->Position().y;
                steady = OverTheFloor(true) && std::abs(now - height) < 0.02f ? steady + 1 : 0;
                height = now;
                return steady >= 45;
            },
            60.0, "the human player to run on the floor");
    }

private:

    // Lets go of the body: it runs on until it leaves the floor.
    void Fall() {
        autopilot_->SetEnabled(false);
        // A fall of the autopilot's own may be under way: the picture is of a fresh one.
        tour_.WaitUntil([] { return !Shown(id::Boom); }, 4.0, "the human player to be back");
        if (tour_.WaitUntil([] { return Shown(id::Boom); }, 30.0, "the human player to fall")) {
            // The body is out for 3 s: no waiting for a popup to close first.
            tour_.Wait(0.5);
            Capture("Boom", id::Boom, false);
        } else {
            Skip("Boom", "the human player did not fall");
        }
        autopilot_->SetEnabled(true);
    }

    void Results() {
        if (!tour_.WaitUntil([] { return Shown(id::GameResults); }, 130.0, "the end of the match")) {
            Skip("GameResults", "the match did not end");
            return;
        }
        // Before the bonus offer, which comes a second after the results.
        tour_.Wait(0.7);
        Capture("GameResults", id::GameResults, false);
        if (!tour_.WaitUntil([] { return Shown(id::IncreaseReward); }, 3.0, "the bonus offer")) {
            return;
        }
        tour_.Wait(0.8);
        Capture("IncreaseReward", id::IncreaseReward);
        // The player takes the bonus: the sponsored clip plays, and its end grants the points.
        GameResults::Instance()->ShowRewardAds();
        if (tour_.WaitUntil([] { return Shown(id::AdsTime); }, 5.0, "the sponsored clip")) {
            tour_.Wait(2.0);
            Capture("AdsTime", id::AdsTime);
        } else {
            Skip("AdsTime", "no clip played");
        }
        if (!tour_.WaitUntil([] { return !Shown(id::IncreaseReward) && !Shown(id::AdsTime); }, 15.0,
                             "the bonus to be granted")) {
            Skip("GameResults-rewarded", "the bonus offer did not close");
            return;
        }
        tour_.Wait(1.2);
        Capture("GameResults-rewarded", id::GameResults);
        tour_.Tap(InteractableButton(id::GameResults));
    }

    void Finish() {
        tour_.WaitUntil([] { return Shown(id::MainMenu); }, 15.0, "the menu after the clip");
        tour_.Wait(0.5);
    }

    static bool Playing() {
        return !Shown(id::Boom) && !PlayersManager::Instance()->playerMoves.at(0)->isFall;
    }

    // The human body is over a shown tile (standing on it, when grounded is asked) with most of
    // the floor round it still there.
    static bool OverTheFloor(bool grounded) {
        const PlayerMove* human = PlayersManager::Instance()->playerMoves.at(0);
        if (!Playing() || (grounded && human->IsJumping()) || BlockManager::Instance() == nullptr) {
            return false;
        }
        const glm::vec3 body = human->Owner()->Position();
        bool under = false;
        int around = 0;
        int shown = 0;
        for (const Block* block : BlockManager::Instance()->blocks) {
            const glm::vec3 tile = block->Owner()->Position();
            const float reach = glm::length(glm::vec2(tile.x - body.x, tile.z - body.z));
            const bool visible = block->Renderer() != nullptr && block->Renderer()->Visible();
            if (reach < 1.2f) {
                under = visible && (!grounded || std::abs(body.y - tile.y) < 3.0f);
            }
            if (reach < 8.0f) {
                around++;
                shown += visible ? 1 : 0;
            }
        }
        return under && around >= 30 && shown * 3 >= around * 2;
    }

    void StartAutopilot() {
        GameObject* object = GameObject::Create("Autopilot");
        autopilot_ = object->AddComponent<Autopilot>();
        autopilot_->touches = &tour_.Touches();
    }

    void Back() {
        if (BackButton* back = BackButton::Instance()) {
            back->Press();
        }
        tour_.Wait(kDt);
    }

    void Capture(const std::string& name, id screen, bool afterPopups = true) {
        // A popup raised by the game meanwhile closes by itself: the picture waits for it.
        if (afterPopups && screen != id::InfoPopups && Shown(id::InfoPopups)) {
            tour_.WaitUntil([] { return !Shown(id::InfoPopups); }, 10.0, "a popup to close");
            tour_.Wait(0.5);
        }
        if (!Shown(screen)) {
            Skip(name, "its screen is not shown");
            return;
        }
        stop_(name, static_cast<int>(screen));
    }

    void Skip(const std::string& name, const std::string& why) {
        missing_++;
        std::fprintf(stderr, "arena: no picture of %s: %s\n", name.c_str(), why.c_str());
        Log::Line("TOUR no picture of " + name + ": " + why);
    }

    ScreenshotTour& tour_;
    const ScreenshotTour::Stop& stop_;
    Autopilot* autopilot_ = nullptr;
    int missing_ = 0;
};

// A fresh data folder for the tour's own profile, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "arena-tour-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~ScratchFolder() {
        if (!path_.empty()) {
            std::error_code ignored;
            fs::remove_all(path_, ignored);
        }
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

ScreenshotTour::ScreenshotTour(const ArenaOptions& options, int width, int height)
    : width_(width > 0 ? width : 1080), height_(height > 0 ? height : 1920), runtime_(std::make_unique<Runtime>()) {
    ArenaLauncher::ConfigureRun(*runtime_, options);
}

ScreenshotTour::~ScreenshotTour() {
    offscreen_.reset();
    runtime_.reset();
}

bool ScreenshotTour::Boot() {
    Screen::SetSize(width_, height_);
    StandardSystems::Settings settings;  // silent audio
    settings.scriptedTouches = true;
    const StandardSystems systems = StandardSystems::AddTo(*runtime_, settings);
    touches_ = systems.touches;
    render_ = systems.render;
    render_->SetAutoRender(false);
    ShadowGround::Attach(*render_);
    // The context opens while the arena is built: nothing is drawn before the first picture,
    // whose buffers (at the arena camera's samples) are made there too.
    const OffscreenRenderer::FirstPicture first{width_, height_, CameraRigSettings::Load().msaaSamples};
    offscreen_ = std::make_unique<OffscreenRenderer>(*render_, OffscreenRenderer::Opening::InBackground, first);
    // The pictures come from the same OpenGL ES 3.0 renderer a phone's window uses, so the game
    // chooses its quality as it would there (High and bloom on a fresh profile).
    Device::SetGraphicsDeviceType(GraphicsInterface::OpenGLES3);
    SceneCatalog::RegisterAll(*runtime_);
    runtime_->LoadScene("start");
    const bool built = WaitUntil([] { return MainMenu::Instance() != nullptr; }, 10.0, "the arena scene");
    if (!offscreen_->Wait()) {
        std::fprintf(stderr,
                     "arena: the pictures need an OpenGL ES 3.0 context on the offscreen video driver "
                     "(Mesa's EGL); none could be made here\n");
        return false;
    }
    return built;
}

int ScreenshotTour::Play(const Stop& stop) {
    Steps steps(*this, stop);
    return steps.Play();
}

bool ScreenshotTour::PlayInto(double seconds) {
    const Stop none = [](const std::string&, int) {};
    Steps steps(*this, none);
    return steps.IntoMatch(seconds);
}

bool ScreenshotTour::OpenMenu() {
    const Stop none = [](const std::string&, int) {};
    Steps steps(*this, none);
    return steps.OpenMenu();
}

std::string ScreenshotTour::MenuFrameFault() const {
    return Steps::MenuFrameFault();
}

bool ScreenshotTour::WaitOnTheFloor() {
    return Steps::WaitOnTheFloor(*this);
}

std::string ScreenshotTour::MatchFrameFault() const {
    return Steps::MatchFrameFault();
}

bool ScreenshotTour::Render(int width, int height, Bitmap& out) {
    return offscreen_ != nullptr && offscreen_->Capture(width, height, out);
}

void ScreenshotTour::Wait(double seconds) {
    for (double t = 0.0; t < seconds; t += kDt) {
        runtime_->Frame(kDt);
    }
}

bool ScreenshotTour::WaitUntil(const std::function<bool()>& done, double limit, const char* what) {
    for (double t = 0.0; t < limit; t += kDt) {
        if (done()) {
            return true;
        }
        runtime_->Frame(kDt);
    }
    Log::Line(std::string("TOUR waited in vain for ") + what);
    return done();
}

void ScreenshotTour::Tap(Button* button) {
    if (button == nullptr) {
        Log::Line("TOUR no button to tap");
        return;
    }
    touches_->Tap(0, RectTransform::Ensure(button->Owner())->ScreenRect().Center());
    Wait(3 * kDt);
}

const std::vector<std::string>& ScreenshotTour::PictureNames() {
    return kNames;
}

int ScreenshotTour::Run(const ArenaOptions& options) {
    // No display is needed or wanted: the pictures come from the offscreen (EGL) driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
        setenv("XDG_RUNTIME_DIR", fs::temp_directory_path().c_str(), 0);
    }
    std::error_code error;
    fs::create_directories(options.screenshots, error);
    if (error || !fs::is_directory(options.screenshots)) {
        std::fprintf(stderr, "arena: cannot make the folder %s for the pictures\n", options.screenshots.c_str());
        return 1;
    }
    ScratchFolder scratch;
    if (scratch.Path().empty()) {
        std::fprintf(stderr, "arena: no temporary folder for the tour's profile\n");
        return 1;
    }
    ArenaOptions tour = options;
    tour.dataDir = scratch.Path();
    tour.seedGiven = true;
    tour.seed = options.seedGiven ? options.seed : 7u;
    tour.lang = options.lang.empty() ? "en" : options.lang;
    if (const int refused = ArenaLauncher::Configure(tour); refused != 0) {
        return refused;  // a broken arena, or a scratch folder someone shares
    }
    int missing = 0;
    int unwritten = 0;
    {
        ScreenshotTour run(tour, options.width, options.height);
        if (!run.Boot()) {
            return 1;
        }
        bool first = true;
        missing = run.Play([&run, &options, &unwritten, &first](const std::string& name, int) {
            const std::string path = (fs::path(options.screenshots) / (name + ".png")).string();
            Bitmap picture;
            if (!run.Render(run.Width(), run.Height(), picture) || !Screenshot::WritePng(path, picture)) {
                std::fprintf(stderr, "arena: the picture %s could not be written\n", path.c_str());
                unwritten++;
                return;
            }
            if (first) {
                first = false;
                Log::Line("TOUR first picture " + name + " written " +
                          std::to_string(std::lround(ProgramClock::Milliseconds())) + " ms after start");
            }
            std::printf("%s\n", path.c_str());
        });
        run.GetRuntime().NotifyQuit();
    }
    return missing + unwritten == 0 ? 0 : 1;
}

}  // namespace arena
