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
    void TearDown() override {
        Screen::Reset();
        SpriteLibrary::Clear();
        RenderFixture::TearDown();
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
    Screenshot::WritePng("/tmp/arena_render_ui_text.png", picture);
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

}  // namespace
}  // namespace arena
