#pragma once

#include <map>
#include <string>

#include <glm/glm.hpp>

namespace arena {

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
    // Reads a look from JSON text (tests); broken text logs one line and gives the defaults.
    static Look ParseLook(const std::string& json);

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
};

}  // namespace arena
