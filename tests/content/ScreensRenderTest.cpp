#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "apps/arena/ScreenshotTour.h"
#include "game/arena/PlayerMove.h"
#include "game/presentation/CameraFollow.h"
#include "game/presentation/CameraManager.h"
#include "game/presentation/SkinManager.h"
#include "game/shell/IngameInfo.h"
#include "game/shell/PlayersManager.h"
#include "game/shell/StaticValues.h"
#include "game/shell/UIAnimation.h"
#include "game/shell/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/input/ScriptedTouches.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "support/TourSuite.h"
#include "tests/content/ScreenChecks.h"

namespace arena {
namespace {

struct Size {
    int width;
    int height;
};
constexpr Size kPhone{1080, 1920};
constexpr Size kTablet{1536, 2048};

// What the tour's stops found, looked at by the tests below. The real game is played once for
// the whole suite: one match at full speed, a render at each stop.
struct Findings {
    int missing = 0;
    std::vector<std::string> stops;
    std::map<std::string, std::vector<std::string>> faults;  // stop@size -> what was wrong
    test::ScreenChecks::Faults checks;                       // kind -> stop@size and what was wrong
    int clockPixelsChanged = -1;
    int hiddenScreenPixels = -1;
    bool pressedAtCentre = false;
    bool pressedAtEdge = true;
    bool menuStayedAfterCancel = false;
    float heightAtStart = 0.0f;
    float heightLater = 0.0f;
    int sizeLater = 0;
    float offsetLater = 0.0f;  // the rig's follow height then
    glm::vec2 bodyOnScreen{-1.0f};
    float fallOverlayGap = -1e9f;  // pixels from the human's labels up to the fall overlay's lines
};

glm::u8vec4 PixelUp(const Bitmap& picture, int x, int yUp) {
    return picture.Pixel(x, picture.Height() - 1 - yUp);
}

int Difference(glm::u8vec4 a, glm::u8vec4 b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// A picture that is one colour (or nearly) is blank.
bool Blank(const Bitmap& picture) {
    const glm::u8vec4 corner = picture.Pixel(0, 0);
    long differing = 0;
    for (int y = 0; y < picture.Height(); y += 4) {
        for (int x = 0; x < picture.Width(); x += 4) {
            differing += Difference(picture.Pixel(x, y), corner) > 24 ? 1 : 0;
        }
    }
    return differing < static_cast<long>(picture.Width() / 4) * (picture.Height() / 4) / 20;
}

// A label shows when its rectangle holds pixels of its colour (the glyphs) and pixels far from it
// (what they stand out against).
std::string CheckLabel(const Text& text, const Bitmap& picture) {
    const Rect r = text.Rect()->ScreenRect().Intersect(
        Rect{0.0f, 0.0f, static_cast<float>(picture.Width()), static_cast<float>(picture.Height())});
    const glm::u8vec4 ink(glm::round(glm::clamp(text.DrawColor(), 0.0f, 1.0f) * 255.0f));
    int inked = 0;
    int contrast = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.YMax()); ++y) {
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.XMax()); ++x) {
            const int d = Difference(PixelUp(picture, x, y), ink);
            inked += d <= 28 ? 1 : 0;
            contrast += d >= 70 ? 1 : 0;
        }
    }
    if (inked >= 10 && contrast >= 10) {
        return "";
    }
    return "label " + text.Owner()->Name() + " \"" + text.PlainText() + "\": " + std::to_string(inked) +
           " inked and " + std::to_string(contrast) + " contrasting pixels";
}

// The screen a graphic belongs to (its root carries the UIAnimation), or null.
const GameObject* ScreenOf(const Graphic& graphic) {
    for (const GameObject* o = graphic.Owner(); o != nullptr; o = o->Parent()) {
        if (o->GetComponent<UIAnimation>() != nullptr) {
            return o;
        }
    }
    return nullptr;
}

// Whether a screen drawn above the label's covers its middle (a popup over the results).
bool Covered(const Text& text, const GameObject* root) {
    const glm::vec2 centre = text.Rect()->ScreenRect().Center();
    const int own = root->GetComponent<Canvas>()->sortingOrder;
    std::vector<Graphic*> drawn;
    Canvas::CollectDrawOrder(drawn);
    for (const Graphic* graphic : drawn) {
        const GameObject* screen = ScreenOf(*graphic);
        if (screen != nullptr && screen != root && screen->GetComponent<Canvas>()->sortingOrder > own &&
            graphic->DrawColor().a > 0.3f && graphic->Rect()->ContainsScreenPoint(centre)) {
            return true;
        }
    }
    return false;
}

// The labels of the screen that can be read: switched on, opaque, with some text, on screen,
// not under another screen.
std::vector<const Text*> ReadableLabels(int screen) {
    std::vector<const Text*> labels;
    GameObject* root = UIManager::uiAnim().at(static_cast<size_t>(screen))->Owner();
    for (const Text* text : root->GetComponentsInChildren<Text>()) {
        if (!text->Enabled() || text->DrawColor().a < 0.97f || text->PlainText().find_first_not_of(' ') == std::string::npos) {
            continue;
        }
        const Rect r = text->Rect()->ScreenRect();
        if (r.height < 10.0f || r.XMax() < 0.0f || r.YMax() < 0.0f || r.x > Screen::Width() || r.y > Screen::Height()) {
            continue;
        }
        Rect clip;
        if ((text->ScreenClip(clip) && clip.Intersect(r).width <= 0.0f) || Covered(*text, root)) {
            continue;
        }
        labels.push_back(text);
    }
    return labels;
}

class Looker {
public:
    Looker(ScreenshotTour& tour, Findings& found) : tour_(tour), found_(found) {}

    void Stop(const std::string& name, int screen) {
        found_.stops.push_back(name);
        Look(name, screen, kPhone);
        Look(name, screen, kTablet);
        Use(kPhone);
        if (name == "MainMenu") {
            HiddenScreens();
            Touches(screen);
        } else if (name == "GameBegin") {
            found_.heightAtStart = CameraHeight();
        } else if (name == "IngameInfo") {
            Follow();
            Clock();
        } else if (name == "Boom") {
            FallOverlayGap(screen);
        }
    }

private:
    void Use(Size size) {
        Screen::SetSize(size.width, size.height);
        UIManager::SetScreen(static_cast<float>(size.height) / static_cast<float>(size.width) < 1.72f);
    }

    void Look(const std::string& name, int screen, Size size) {
        Use(size);
        Bitmap picture;
        const std::string key = name + "@" + std::to_string(size.width) + "x" + std::to_string(size.height);
        std::vector<std::string>& faults = found_.faults[key];
        if (!tour_.Render(size.width, size.height, picture)) {
            faults.push_back("no picture");
            return;
        }
        if (Blank(picture)) {
            faults.push_back("blank");
        }
        const std::vector<const Text*> labels = ReadableLabels(screen);
        if (labels.empty()) {
            faults.push_back("no readable label");
        }
        for (const Text* text : labels) {
            if (std::string fault = CheckLabel(*text, picture); !fault.empty()) {
                faults.push_back(fault);
            }
        }
        test::ScreenChecks checks(key, found_.checks);
        checks.Opaque(picture, [this, size](Bitmap& out) { return tour_.Render(size.width, size.height, out); });
        checks.Popups();
        checks.Dialogs();
        if (const SkinManager* skins = SkinManager::Instance()) {
            checks.ModelOffButtons(picture, [this, size](Bitmap& out) { return tour_.Render(size.width, size.height, out); },
                                   skins->menuModelTarget, UIManager::id::MainMenu);
        }
        // The match's live leaderboard rows take the players' own skin colours and are judged
        // with the match's look, not here.
        if (screen != static_cast<int>(UIManager::id::IngameInfo)) {
            for (const Text* text : labels) {
                checks.Contrast(*text, picture, kMinimumContrast);
            }
        }
    }

    // The contrast of text that reads without effort.
    static constexpr float kMinimumContrast = 4.5f;

    // With every hidden screen's canvas switched off the picture is the same, to the pixel.
    void HiddenScreens() {
        Bitmap before;
        tour_.Render(kPhone.width, kPhone.height, before);
        std::vector<Canvas*> switched;
        for (UIAnimation* ui : UIManager::uiAnim()) {
            Canvas* canvas = ui->Owner()->GetComponent<Canvas>();
            if (!ui->IsShown() && canvas != nullptr && canvas->Enabled()) {
                canvas->SetEnabled(false);
                switched.push_back(canvas);
            }
        }
        Bitmap after;
        tour_.Render(kPhone.width, kPhone.height, after);
        for (Canvas* canvas : switched) {
            canvas->SetEnabled(true);
        }
        int differing = 0;
        for (int y = 0; y < before.Height(); y += 2) {
            for (int x = 0; x < before.Width(); x += 2) {
                differing += Difference(before.Pixel(x, y), after.Pixel(x, y)) > 0 ? 1 : 0;
            }
        }
        found_.hiddenScreenPixels = switched.size() >= 8 ? differing : -1;
    }

    // A finger on the play button presses it; one at the screen's corner presses nothing.
    void Touches(int screen) {
        GameObject* root = UIManager::uiAnim().at(static_cast<size_t>(screen))->Owner();
        std::vector<Button*> buttons = root->GetComponentsInChildren<Button>();
        Button* play = nullptr;
        for (Button* button : buttons) {
            if (button->IsInteractable() && (play == nullptr || RectTransform::Ensure(button->Owner())->Size().x >
                                                                    RectTransform::Ensure(play->Owner())->Size().x)) {
                play = button;
            }
        }
        if (play == nullptr) {
            return;
        }
        auto anyPressed = [&buttons] {
            for (Button* button : buttons) {
                if (button->CurrentState() == Selectable::State::Pressed) {
                    return true;
                }
            }
            return false;
        };
        ScriptedTouches& touches = tour_.Touches();
        touches.Press(0, RectTransform::Ensure(play->Owner())->ScreenRect().Center()).Hold(0, 3).Cancel(0);
        tour_.Wait(3.0 / 60.0);
        found_.pressedAtCentre = play->CurrentState() == Selectable::State::Pressed;
        tour_.Wait(3.0 / 60.0);
        found_.menuStayedAfterCancel = UIManager::uiAnim().at(static_cast<size_t>(screen))->IsShown();
        touches.Press(0, glm::vec2(3.0f, 3.0f)).Hold(0, 3).Cancel(0);
        tour_.Wait(3.0 / 60.0);
        found_.pressedAtEdge = anyPressed();
        tour_.Wait(3.0 / 60.0);
    }

    static PlayerMove* Human() { return PlayersManager::Instance()->playerMoves.at(0); }
    static float CameraHeight() { return Camera::Main()->Owner()->Position().y - Human()->Owner()->Position().y; }

    void Follow() {
        found_.heightLater = CameraHeight();
        found_.sizeLater = Human()->CurrentSize();
        found_.offsetLater = CameraManager::Instance()->cam_game_body->followOffset.y;
        const glm::vec3 p = Camera::Main()->WorldToScreenPoint(Human()->Owner()->Position(), 1080.0f, 1920.0f);
        found_.bodyOnScreen = glm::vec2(p.x / 1080.0f, p.y / 1920.0f);
    }

    // The falling body's score and name, "You fell!", "Back in a moment..." and the leaderboard's
    // rows stay apart (the smallest gap of any of them to the one above it).
    void FallOverlayGap(int screen) {
        Use(kPhone);
        tour_.Wait(1.0 / 60.0);
        GameObject* root = UIManager::uiAnim().at(static_cast<size_t>(screen))->Owner();
        std::vector<Rect> lines;
        for (const Text* text : root->GetComponentsInChildren<Text>()) {
            lines.push_back(text->Rect()->ScreenRect());
        }
        for (const Image* row : IngameInfo::Instance()->img_ranks) {
            if (row->Enabled()) {
                lines.push_back(row->Rect()->ScreenRect());
            }
        }
        const PlayersManager* roster = PlayersManager::Instance();
        lines.push_back(roster->text_scores.at(0)->Rect()->ScreenRect());
        lines.push_back(roster->text_names.at(0)->Rect()->ScreenRect());
        float gap = 1e9f;
        for (const Rect& low : lines) {
            for (const Rect& high : lines) {
                const bool side = low.XMax() <= high.x || high.XMax() <= low.x;
                if (&low != &high && !side && high.Center().y > low.Center().y) {
                    gap = std::min(gap, high.y - low.YMax());
                }
            }
        }
        found_.fallOverlayGap = lines.size() >= 4 ? gap : -1e9f;
    }

    // The clock's label one tick later shows other pixels.
    void Clock() {
        const Text* timer = IngameInfo::Instance()->text_timer;
        Bitmap first;
        tour_.Render(kPhone.width, kPhone.height, first);
        // A little over a second: exactly one second can end just before the next tick.
        tour_.Wait(1.1);
        Bitmap second;
        tour_.Render(kPhone.width, kPhone.height, second);
        const Rect r = timer->Rect()->ScreenRect();
        int changed = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.YMax()); ++y) {
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.XMax()); ++x) {
                changed += Difference(PixelUp(first, x, y), PixelUp(second, x, y)) > 60 ? 1 : 0;
            }
        }
        found_.clockPixelsChanged = changed;
    }

    ScreenshotTour& tour_;
    Findings& found_;
};

class ScreensRender : public test::TourSuite<Findings> {
protected:
    static void SetUpTestSuite() {
        PlayTour(kPhone.width, kPhone.height, [](ScreenshotTour& tour, Findings& found) {
            Looker looker(tour, found);
            found.missing = tour.Play([&looker](const std::string& name, int screen) { looker.Stop(name, screen); });
        });
    }
};

TEST_F(ScreensRender, EveryScreenShowsItsLabelsOnPhonesAndTablets) {
    EXPECT_EQ(Found().missing, 0);
    EXPECT_EQ(Found().stops, ScreenshotTour::PictureNames());
    for (const auto& [stop, faults] : Found().faults) {
        for (const std::string& fault : faults) {
            ADD_FAILURE() << stop << ": " << fault;
        }
    }
}

void ExpectNoChecked(const char* kind) {
    const test::ScreenChecks::Faults& checks = ScreensRender::Found().checks;
    const auto found = checks.find(kind);
    if (found == checks.end()) {
        return;
    }
    for (const std::string& fault : found->second) {
        ADD_FAILURE() << fault;
    }
}

// Panels that hold text (the results board, the offer, the dialogs, the rank card) show nothing
// of the arena through them: the same frame with the arena out of view is the same inside them.
TEST_F(ScreensRender, PanelsThatHoldTextAreOpaque) {
    ExpectNoChecked(test::ScreenChecks::kOpaque);
}

// The new-rank and new-skin popups lie on no button a player can press, on the menu, the
// results and the offer alike, at phone and tablet shapes.
TEST_F(ScreensRender, PopupsNeverCoverAButtonThePlayerNeeds) {
    ExpectNoChecked(test::ScreenChecks::kPopups);
}

// A dialog's card hides whole every widget of the screen below that it overlaps (no name pill
// peeking over its edge).
TEST_F(ScreensRender, DialogsCoverTheWidgetsBelowWhole) {
    ExpectNoChecked(test::ScreenChecks::kDialogs);
}

// The skin model beside the main menu stands clear of Play and the other buttons at phone and
// tablet shapes.
TEST_F(ScreensRender, TheMenuModelMeetsNoButton) {
    ExpectNoChecked(test::ScreenChecks::kModel);
}

// Every readable label stands out from what is behind it in the rendered picture.
TEST_F(ScreensRender, LabelsContrastWithWhatIsBehindThem) {
    ExpectNoChecked(test::ScreenChecks::kContrast);
}

TEST_F(ScreensRender, TheFallOverlaysLinesAndTheFallingBodysLabelsStandApart) {
    EXPECT_GE(Found().fallOverlayGap, 0.0f);
}

TEST_F(ScreensRender, TheClockChangesItsPixelsEveryTick) {
    EXPECT_GT(Found().clockPixelsChanged, 50);
}

TEST_F(ScreensRender, HiddenScreensLeaveNoPixels) {
    EXPECT_EQ(Found().hiddenScreenPixels, 0);
}

TEST_F(ScreensRender, TouchesPressTheButtonUnderThemAndNothingAtTheEdge) {
    EXPECT_TRUE(Found().pressedAtCentre);
    EXPECT_TRUE(Found().menuStayedAfterCancel) << "a canceled touch clicks nothing";
    EXPECT_FALSE(Found().pressedAtEdge);
}

TEST_F(ScreensRender, TheCameraFollowsTheHumanAndRisesWithItsSize) {
    ASSERT_GT(Found().sizeLater, 0) << "the human grew during the match";
    EXPECT_FLOAT_EQ(Found().offsetLater - StaticValues::cam_view_offset,
                    static_cast<float>(Found().sizeLater) * StaticValues::cam_view_scale);
    // The picture is of the body running on the floor; the camera's height trails a jump with a
    // 0.3 s smoothing, so it is near the rig's height, not on it.
    EXPECT_NEAR(Found().heightLater - Found().heightAtStart,
                static_cast<float>(Found().sizeLater) * StaticValues::cam_view_scale, 0.5f);
    EXPECT_NEAR(Found().bodyOnScreen.x, 0.5f, 0.2f);
    EXPECT_NEAR(Found().bodyOnScreen.y, 0.5f, 0.25f);
}

}  // namespace
}  // namespace arena
