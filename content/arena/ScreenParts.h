#pragma once

#include <cstddef>
#include <map>
#include <string>

#include <glm/glm.hpp>

#include "game/shell/UIManager.h"

namespace arena {

class Button;
class DataFile;
class GameObject;
class Image;
class Slider;
class Text;

// The building blocks of the arena's screens. A screen is a root object under
// the screen registry with its own canvas, scaler, fade group, an animator
// holding the six states "show", "hide", "show_l", "show_r", "hide_l" and
// "hide_r", and its UIAnimation; its widgets sit on a safe-area panel below.
// Every screen starts hidden. The look (timings, colours) is read from
// assets/ui/screens.json. Everything made here is owned by the scene.
class ScreenParts {
public:
    struct Look {
        float clipSeconds = 0.35f;   // length of each show or hide state
        float hiddenScale = 0.92f;   // panel scale a fading screen starts from or ends at
        float slideWidth = 1080.0f;  // canvas units the side variants travel
        std::map<std::string, glm::vec4> colors;
        // A named colour of the file, or white (one log line per missing name).
        glm::vec4 Color(const std::string& name) const;
    };
    struct Screen {
        GameObject* root = nullptr;   // carries the canvas, animator and UIAnimation
        GameObject* panel = nullptr;  // the safe-area panel the widgets go on
    };

    // The look file, read once per run; a missing or broken file logs one line and gives the
    // defaults.
    static const Look& LoadLook();
    // Reads the look's fields of a screens file (menus and results files carry them too); a
    // bad field keeps its default and is counted in the file's problems.
    static Look ReadLook(DataFile& file);

    // The screen id of the count the registry made, or null when it was not made; then one
    // line says that the builder named by who leaves its content out.
    static const Screen* At(const Screen* screens, size_t count, UIManager::id id, const char* who);
    static Screen MakeScreen(GameObject* registry, const std::string& name, int sortingOrder,
                             const Look& look);
    // A label of a fixed size at an anchor point of parent.
    static Text* MakeText(GameObject* parent, const std::string& name, glm::vec2 anchor,
                          glm::vec2 position, glm::vec2 size, float fontSize,
                          const glm::vec4& color);
    static Image* MakeImage(GameObject* parent, const std::string& name, glm::vec2 anchor,
                            glm::vec2 position, glm::vec2 size, const glm::vec4& color);
    // A display-only progress bar from 0 to maxValue with a back and a fill picture.
    static Slider* MakeBar(GameObject* parent, const std::string& name, glm::vec2 anchor,
                           glm::vec2 position, glm::vec2 size, const glm::vec4& back,
                           const glm::vec4& fill, float maxValue);

    // Turns a bar's back and fill into capsules.
    static void RoundOff(Slider* bar);

    // --- The shared look: rounded shapes that stretch without distortion ---------------------
    // The pictures of kSheet, drawn in code (white, tinted by the images) with 9-slice borders.
    static constexpr const char* kSheet = "screen";
    enum Picture {
        Rounded = 0,  // a rounded rectangle (corner radius kCorner canvas units)
        Pill = 1,     // a capsule: the ends are half circles at any width
        Shadow = 2,   // a soft blurred rounded rectangle, to lie under a card or button
        Vignette = 3, // clear in the middle, dark at the edges (stretch over the screen)
        Glow = 4,     // a soft round glow
        ArrowUp = 5,  // a bold upward arrow
        kPictureCount
    };
    static constexpr float kCorner = 36.0f;
    // Draws and registers the sheet; later calls do nothing.
    static void RegisterPictures();

    // Gives an image made elsewhere the shared rounded look (a Sliced Rounded or Pill picture).
    static void Round(Image* image, Picture shape = Rounded);
    // A rounded panel (a Sliced image of Rounded, or Pill) that lets touches through.
    static Image* MakePanel(GameObject* parent, const std::string& name, glm::vec2 anchor,
                            glm::vec2 position, glm::vec2 size, const glm::vec4& color,
                            Picture shape = Rounded);
    // A soft shadow a little larger than size, under where a card of that size will go.
    static Image* MakeShadow(GameObject* parent, const std::string& name, glm::vec2 anchor,
                             glm::vec2 position, glm::vec2 size, float alpha = 0.45f);
    // A label with a soft dark copy a few units below it, readable over any arena colour.
    static Text* MakeShadowText(GameObject* parent, const std::string& name, glm::vec2 anchor,
                                glm::vec2 position, glm::vec2 size, float fontSize,
                                const glm::vec4& color, float drop = 6.0f);
    // The look of every button that cannot be used: a flat opaque slate face with muted ink.
    static constexpr glm::vec4 kDisabledFace{0.28f, 0.30f, 0.37f, 1.0f};
    static constexpr glm::vec4 kDisabledInk{0.80f, 0.82f, 0.88f, 1.0f};

    // A game button: a pill face on a darker lip, and a label. Pressed it darkens and sinks onto
    // its lip; disabled it takes the shared disabled look. The face is the button's own object.
    static Button* MakeButton(GameObject* parent, const std::string& name, glm::vec2 anchor,
                              glm::vec2 position, glm::vec2 size, const glm::vec4& face,
                              const std::string& label, float fontSize,
                              const glm::vec4& labelColor, Picture shape = Pill);
    // The pressed and disabled looks of MakeButton, for buttons made elsewhere (face: their colour);
    // the disabled look also covers the labels and icons put on the button later.
    static void StyleButton(Button* button, const glm::vec4& face);
};

}  // namespace arena
