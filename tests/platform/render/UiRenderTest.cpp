#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

#include "RenderFixture.h"
#include "platform/render/Font.h"
#include "platform/render/Screenshot.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/TextLayout.h"
#include "platform/render/UiRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "support/TestPaths.h"

namespace arena {
namespace {

const glm::vec4 kBackdrop(0.1f, 0.1f, 0.15f, 1.0f);

// A 1080 x 1920 reference canvas on a 270 x 480 screen (scale 0.25).
class UiRender : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        if (IsSkipped()) {
            return;
        }
        Screen::SetSize(270, 480);
        AddCamera(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), kBackdrop);
        canvasObject = GameObject::Create("Canvas");
        RectTransform::Ensure(canvasObject);
        canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<CanvasScaler>();
    }
    template <class T>
    T* Widget(const char* name, GameObject* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
        GameObject* o = GameObject::Create(name, parent);
        RectTransform::Ensure(o)->Place(anchor, position, size);
        return o->AddComponent<T>();
    }
    Bitmap Shot() { return Capture(270, 480); }

    GameObject* canvasObject = nullptr;
};

TEST_F(UiRender, RectanglesDrawOverTheSceneInHierarchyOrder) {
    Image* back = Widget<Image>("back", canvasObject, {0.5f, 0.5f}, {0, 0}, {400, 400});
    back->color = glm::vec4(0, 0, 1, 1);
    Image* front = Widget<Image>("front", canvasObject, {0.5f, 0.5f}, {0, 0}, {200, 200});
    front->color = glm::vec4(1, 0, 0, 1);
    const Bitmap picture = Shot();
    EXPECT_TRUE(Near(picture.Pixel(135, 240), glm::u8vec4(255, 0, 0, 255)));
    EXPECT_TRUE(Near(picture.Pixel(135 + 40, 240), glm::u8vec4(0, 0, 255, 255))) << "inside the blue, outside the red";
    EXPECT_TRUE(Near(picture.Pixel(10, 10), Bytes(kBackdrop), 1));
    EXPECT_GE(system->LastFrame().overlayDrawCalls, 1);
    EXPECT_LE(system->LastFrame().overlayDrawCalls, 1) << "solid rectangles share one draw";
}

TEST_F(UiRender, FilledImagesAndMasksCutTheirPictures) {
    Image* bar = Widget<Image>("bar", canvasObject, {0.5f, 0.5f}, {0, 400}, {800, 100});
    bar->color = glm::vec4(0, 1, 0, 1);
    bar->type = Image::Type::Filled;
    bar->SetFillAmount(0.25f);
    GameObject* clip = GameObject::Create("clip", canvasObject);
    RectTransform::Ensure(clip)->Place({0.5f, 0.5f}, {0, -400}, {200, 200});
    clip->AddComponent<RectMask>();
    Image* big = Widget<Image>("big", clip, {0.5f, 0.5f}, {0, 0}, {800, 800});
    big->color = glm::vec4(1, 1, 0, 1);
    const Bitmap picture = Shot();
    // The bar spans x 35..235 on screen; a quarter of it is 35..85. Row 240 - 100 = 140 from the top.
    EXPECT_TRUE(Near(picture.Pixel(60, 140), glm::u8vec4(0, 255, 0, 255)));
    EXPECT_TRUE(Near(picture.Pixel(120, 140), Bytes(kBackdrop), 1));
    // The mask is 50 x 50 pixels around (135, 340).
    EXPECT_TRUE(Near(picture.Pixel(135, 340), glm::u8vec4(255, 255, 0, 255)));
    EXPECT_TRUE(Near(picture.Pixel(135 + 40, 340), Bytes(kBackdrop), 1)) << "clipped by the mask";
}

// Text reaches the pixels in its colour, inside its rectangle; markup colours and inline sprites show.
TEST_F(UiRender, TextAndInlineSpritesReachThePixels) {
    SpriteLibrary::Register("default", {Bitmap(8, 8, glm::u8vec4(0, 255, 255, 255))});
    Text* label = Widget<Text>("label", canvasObject, {0.5f, 0.5f}, {0, 0}, {1000, 300});
    label->fontSize = 160.0f;
    label->color = glm::vec4(1, 1, 1, 1);
    label->SetText("<sprite=0> Go! <color=#FF0000>Red</color>");
    const Bitmap picture = Shot();
    Screenshot::WritePng(test::PictureFile("arena_render_ui_text.png"), picture);
    int white = 0, red = 0, cyan = 0, outside = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const glm::u8vec4 p = picture.Pixel(x, y);
            const bool inBox = std::abs(y - 240) < 40;
            if (p.r > 200 && p.g > 200 && p.b > 200) {
                white++;
                outside += inBox ? 0 : 1;
            }
            red += p.r > 200 && p.g < 60 && p.b < 60 ? 1 : 0;
            cyan += p.r < 60 && p.g > 200 && p.b > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(white, 100) << "the white \"Go!\"";
    EXPECT_GT(red, 50) << "the red run";
    EXPECT_GT(cyan, 100) << "the sprite";
    EXPECT_EQ(outside, 0) << "text stays on its line";
}

// Before the first drawn frame (while a context opens) the font's block can be made on the CPU;
// the text drawn from it is the text drawn from the block made in that frame.
TEST_F(UiRender, TextIsTheSameWhenTheFontWasPreparedBeforeTheContext) {
    Text* label = Widget<Text>("label", canvasObject, {0.5f, 0.5f}, {0, 0}, {1000, 300});
    label->fontSize = 120.0f;
    label->color = glm::vec4(1.0f, 0.9f, 0.5f, 1.0f);
    label->SetText("Play 0123");
    const Bitmap madeInTheFrame = Shot();

    offscreen.reset();  // the interface's GL objects go with the context
    system->Ui().PrepareFont();
    offscreen = std::make_unique<OffscreenRenderer>(*system);
    const Bitmap prepared = Shot();
    int differing = 0;
    int lit = 0;
    for (int y = 0; y < prepared.Height(); ++y) {
        for (int x = 0; x < prepared.Width(); ++x) {
            differing += prepared.Pixel(x, y) != madeInTheFrame.Pixel(x, y) ? 1 : 0;
            lit += prepared.Pixel(x, y).r > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 100) << "the text is drawn";
    EXPECT_EQ(differing, 0);
}

// Text drawn far smaller than the font is baked reads the font's deepest mipmaps, which must be
// whole; glyphs and pictures still go out in one draw.
TEST_F(UiRender, SmallTextKeepsItsInkAndSharesTheDrawWithPictures) {
    SpriteLibrary::Register("default", {Bitmap(8, 8, glm::u8vec4(0, 255, 255, 255))});
    Image* icon = Widget<Image>("icon", canvasObject, {0.5f, 0.5f}, {0, 300}, {100, 100});
    icon->sprite = Sprite{"default", 0};
    Text* label = Widget<Text>("label", canvasObject, {0.5f, 0.5f}, {0, 0}, {1000, 100});
    label->fontSize = 24.0f;  // 6 pixels on this screen
    label->color = glm::vec4(1, 1, 1, 1);
    label->SetText("+1 +1 +1 +1 +1 +1");
    const Bitmap picture = Shot();
    int ink = 0;
    for (int y = 220; y < 260; ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            ink += picture.Pixel(x, y).r > Bytes(kBackdrop).r + 40 ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 20) << "the small label shows";
    EXPECT_EQ(system->LastFrame().overlayDrawCalls, 1);
}

// A label is laid out again only when something it is laid out from changed; whatever changed,
// it shows what a label made with its new settings shows.
TEST_F(UiRender, ALabelDrawnAgainShowsWhatItIsNow) {
    struct Change {
        const char* what;
        void (*apply)(Text&);
    };
    const Change changes[] = {
        {"its text", [](Text& t) { t.SetText("Stop <color=#00FF00>here</color>"); }},
        {"its colour", [](Text& t) { t.color = glm::vec4(1, 0, 0, 1); }},
        {"its size", [](Text& t) { t.fontSize = 90.0f; }},
        {"its box, which wraps it", [](Text& t) { t.Rect()->Place({0.5f, 0.5f}, {0, 0}, {420, 900}); }},
        {"its markup read as plain text", [](Text& t) { t.SetRichText(false); }},
    };
    auto label = [&](const char* name) {
        Text* t = Widget<Text>(name, canvasObject, {0.5f, 0.5f}, {0, 0}, {1000, 900});
        t->fontSize = 140.0f;
        t->color = glm::vec4(1, 1, 1, 1);
        t->outlineColor = glm::vec4(0, 0, 1, 1);
        t->outlineWidth = 6.0f;
        t->SetText("Go <color=#00FF00>now</color>");
        return t;
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        Text* drawn = label("drawn");
        const Bitmap before = Shot();
        c.apply(*drawn);
        const Bitmap changed = Shot();
        drawn->Owner()->SetActive(false);
        Text* fresh = label("fresh");
        c.apply(*fresh);
        const Bitmap expected = Shot();
        fresh->Owner()->SetActive(false);
        EXPECT_TRUE(changed.Bytes() != before.Bytes()) << "the change shows";
        EXPECT_TRUE(changed.Bytes() == expected.Bytes()) << "the picture of a label made so";
    }
}

// A label over a body is a world canvas; it turns to face the camera whatever its own rotation.
TEST_F(UiRender, WorldLabelsFaceTheCamera) {
    GameObject* labelCanvas = GameObject::Create("label canvas");
    labelCanvas->SetPosition(glm::vec3(0.0f, 0.0f, 5.0f));
    labelCanvas->SetLocalScale(glm::vec3(0.01f));
    labelCanvas->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
    RectTransform::Ensure(labelCanvas)->sizeDelta = glm::vec2(300.0f, 100.0f);
    labelCanvas->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::WorldSpace;
    GameObject* textObject = GameObject::Create("name", labelCanvas);
    RectTransform::Ensure(textObject)->Stretch();
    Text* name = textObject->AddComponent<Text>();
    name->fontSize = 80.0f;
    name->color = glm::vec4(1.0f, 1.0f, 0.0f, 1.0f);
    name->SetText("Bot");
    auto yellowPixels = [](const Bitmap& picture) {
        int count = 0;
        for (int y = 0; y < picture.Height(); ++y) {
            for (int x = 0; x < picture.Width(); ++x) {
                const glm::u8vec4 p = picture.Pixel(x, y);
                count += p.r > 200 && p.g > 200 && p.b < 80 ? 1 : 0;
            }
        }
        return count;
    };
    EXPECT_GT(yellowPixels(Shot()), 50);
    system->Ui().SetBillboards(false);
    EXPECT_EQ(yellowPixels(Shot()), 0) << "edge-on without billboarding";
}

TEST(TextLayout, BuiltInFontStandsInWhenNoFileCanBeRead) {
    Font font;
    EXPECT_FALSE(font.LoadTrueType("/nonexistent/font.ttf", 64.0f));
    font.LoadBuiltIn();
    EXPECT_TRUE(font.BuiltIn());
    TextLayout::Settings s;
    s.rect = Rect{0, 0, 500, 100};
    std::vector<LaidGlyph> glyphs;
    TextLayout::Lay(TextMarkup::Literal("AB"), font, s, glyphs);
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_LT(glyphs[0].max.x, glyphs[1].max.x);
    int covered = 0;
    const Bitmap& atlas = font.Atlas();
    for (int y = static_cast<int>(glyphs[0].uvMin.y * 1024); y < static_cast<int>(glyphs[0].uvMax.y * 1024); ++y) {
        for (int x = static_cast<int>(glyphs[0].uvMin.x * 1024); x < static_cast<int>(glyphs[0].uvMax.x * 1024); ++x) {
            covered += atlas.Pixel(x, y).a > 0 ? 1 : 0;
        }
    }
    EXPECT_GT(covered, 100) << "the A is drawn in its atlas cell";
}

// The credits name the font from DefaultSource without baking it; it must be the one drawn with.
TEST(TextLayout, DefaultSourceNamesTheFontTheDefaultLoads) {
    EXPECT_EQ(Font::DefaultSource(), Font::Default().Source());
}

TEST(TextLayout, WrapsAlignsAndDecodes) {
    const Font& font = Font::Default();
    TextLayout::Settings s;
    s.fontSize = 40.0f;
    s.rect = Rect{0, 0, 200, 100};
    s.alignment = TextAnchor::UpperLeft;
    std::vector<LaidGlyph> glyphs;
    const glm::vec2 one = TextLayout::Lay(TextMarkup::Literal("Hi"), font, s, glyphs);
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_LE(glyphs[0].max.y, 100.5f);
    const glm::vec2 wrapped = TextLayout::Lay(TextMarkup::Literal("many words that cannot fit on one line"), font, s, glyphs);
    EXPECT_LE(wrapped.x, 200.5f);
    EXPECT_GT(wrapped.y, one.y * 2.5f) << "at least three lines";
    s.wordWrap = false;
    EXPECT_GT(TextLayout::Lay(TextMarkup::Literal("many words that cannot fit on one line"), font, s, glyphs).x, 200.0f);
    s.alignment = TextAnchor::MiddleRight;
    TextLayout::Lay(TextMarkup::Literal("x"), font, s, glyphs);
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_NEAR(glyphs[0].max.x, 200.0f, 6.0f);
    EXPECT_NEAR((glyphs[0].min.y + glyphs[0].max.y) * 0.5f, 50.0f, 14.0f);

    std::vector<uint32_t> cps;
    TextLayout::Decode("a\xC3\xA4\xE2\x82\xAC\xFF", cps);
    EXPECT_EQ(cps, (std::vector<uint32_t>{'a', 0xE4, 0x20AC, 0xFFFD}));
    TextLayout::Decode("\xE2\x82", cps);
    EXPECT_EQ(cps, (std::vector<uint32_t>{0xFFFD, 0xFFFD}));
}

// A line too wide for its label ends in an ellipsis inside the rectangle, one that fits is left
// alone, and the ellipsis takes the colour of the text it follows.
TEST(TextLayout, AnEllipsisShortensALineThatDoesNotFit) {
    const Font& font = Font::Default();
    Glyph ellipsis;
    ASSERT_TRUE(font.Find(0x2026, ellipsis));
    ASSERT_GT(ellipsis.max.x, ellipsis.min.x) << "the font has the ellipsis itself, not '?'";
    TextLayout::Settings s;
    s.fontSize = 40.0f;
    s.rect = Rect{0, 0, 300, 60};
    s.alignment = TextAnchor::MiddleLeft;
    s.wordWrap = false;
    s.ellipsis = true;
    std::vector<LaidGlyph> glyphs;
    struct Case {
        const char* text;
        bool shortened;
    };
    for (const Case c : {Case{"Mika", false}, Case{"JediAnnihilatorOfTheSeventhFloor", true},
                         Case{"Jedi Annihilator of floors", true}}) {
        SCOPED_TRACE(c.text);
        const glm::vec2 size = TextLayout::Lay(TextMarkup::Literal(c.text), font, s, glyphs);
        ASSERT_FALSE(glyphs.empty());
        EXPECT_LE(size.x, 300.5f);
        EXPECT_LE(glyphs.back().max.x, 300.5f);
        const bool endsInEllipsis = glyphs.back().uvMin == ellipsis.uvMin;
        EXPECT_EQ(endsInEllipsis, c.shortened);
    }
    s.ellipsis = false;
    EXPECT_GT(TextLayout::Lay(TextMarkup::Literal("JediAnnihilatorOfTheSeventhFloor"), font, s, glyphs).x, 300.0f);
}

// A label that shrinks to fit draws a line too wide for it smaller, all of it alike, until it
// just fits; one that fits keeps its size.
TEST(TextLayout, ShrinkToFitMakesAWideLineJustFit) {
    const Font& font = Font::Default();
    TextLayout::Settings s;
    s.fontSize = 42.0f;
    s.rect = Rect{0, 0, 320, 80};
    s.wordWrap = false;
    s.shrinkToFit = true;
    std::vector<LaidGlyph> glyphs;
    const glm::vec2 fits = TextLayout::Lay(TextMarkup::Literal("OK"), font, s, glyphs);
    s.shrinkToFit = false;
    EXPECT_EQ(TextLayout::Lay(TextMarkup::Literal("OK"), font, s, glyphs), fits);
    const float wide = TextLayout::Lay(TextMarkup::Literal("Datenschutzerklärung"), font, s, glyphs).x;
    ASSERT_GT(wide, 330.0f);
    s.shrinkToFit = true;
    const glm::vec2 shrunk = TextLayout::Lay(TextMarkup::Literal("Datenschutzerklärung"), font, s, glyphs);
    EXPECT_LE(shrunk.x, 320.5f);
    EXPECT_GT(shrunk.x, 300.0f) << "no smaller than it needs";
}

// Every character the font bakes has its own place in the atlas: none is left out for want of
// room, and no two glyphs come closer than the padding that keeps small labels clean.
TEST(TextLayout, EveryGlyphHasRoomWithClearTexelsAround) {
    const Font& font = Font::Default();
    if (font.BuiltIn()) {
        GTEST_SKIP() << "no TrueType font on this machine";
    }
    const glm::vec2 texels(static_cast<float>(font.Atlas().Width()), static_cast<float>(font.Atlas().Height()));
    std::vector<std::pair<glm::vec2, glm::vec2>> boxes;
    for (uint32_t cp : {uint32_t{'Y'}, uint32_t{'r'}, uint32_t{'g'}, uint32_t{0xE4}, uint32_t{0x2026}, uint32_t{0x20AC}}) {
        Glyph g;
        ASSERT_TRUE(font.Find(cp, g));
        Glyph question;
        font.Find('?', question);
        EXPECT_TRUE(cp == '?' || g.uvMin != question.uvMin) << "U+" << std::hex << cp << " is baked";
    }
    // Every baked glyph's box, grown by half the padding, overlaps no other.
    for (uint32_t cp = 32; cp < 0x2030; ++cp) {
        Glyph g;
        if (cp >= 0x7F && cp < 0xA0) {
            continue;
        }
        if (font.Find(cp, g) && g.max.x > g.min.x && (cp < 0x100 || cp >= 0x2010)) {
            boxes.push_back({g.uvMin * texels, g.uvMax * texels});
        }
    }
    // One box per place ('?' stands in for every character the font lacks), left to right.
    std::sort(boxes.begin(), boxes.end(), [](const auto& a, const auto& b) {
        return std::tie(a.first.x, a.first.y, a.second.x, a.second.y) < std::tie(b.first.x, b.first.y, b.second.x, b.second.y);
    });
    boxes.erase(std::unique(boxes.begin(), boxes.end()), boxes.end());
    int close = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
        for (size_t j = i + 1; j < boxes.size() && boxes[j].first.x < boxes[i].second.x + 16.0f; ++j) {
            const bool apartX = boxes[j].first.x >= boxes[i].second.x + 15.5f || boxes[i].first.x >= boxes[j].second.x + 15.5f;
            const bool apartY = boxes[j].first.y >= boxes[i].second.y + 15.5f || boxes[i].first.y >= boxes[j].second.y + 15.5f;
            close += apartX || apartY ? 0 : 1;
        }
    }
    EXPECT_EQ(close, 0);
}

}  // namespace
}  // namespace arena
