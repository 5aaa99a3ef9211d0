#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/shell/SingleInstance.h"
#include "platform/core/Component.h"

namespace arena {

class Text;

// The settings screen: graphics quality, vibration, battery saving, sound and
// music, each kept in the settings store under its own key, mirrored into the
// profile and applied at once; plus the entries to the privacy and credits
// screens. The stored settings are read and applied when it is created, so
// the camera rig and the sound and music managers must exist before it.
class MenuSettings : public Component, public SingleInstance<MenuSettings> {
public:
    Text* text_quality = nullptr;    // scene data
    Text* text_vibration = nullptr;  // scene data
    Text* text_battery = nullptr;    // scene data
    Text* text_data = nullptr;       // scene data
    Text* text_snd = nullptr;        // scene data
    Text* text_msc = nullptr;        // scene data
    // scene data: 0 "off" values, 1 battery "on" and medium quality, 2 other "on" values and high
    // quality
    std::vector<glm::vec4> colors;
    std::string loc_string;  // the term most recently looked up

    // Publishes the instance, loads the stored settings and applies them.
    void Awake() override;

    // Redraws every label and applies every setting.
    void UpdateSettings();
    void Show();
    void SelectQuality();
    void SelectVibration();
    void SelectBattery();
    void SelectSnd();
    void SelectMsc();
    void SelectData();
    void SelectClose();
    void SelectCredits();
    void CloseCredits();

    // True on the graphics interfaces that can run the high quality (OpenGL ES 3, Metal).
    static bool HighQualityCapable();

private:
    void LoadSettings();
    static bool LoadSwitch(const char* key, int32_t absentValue);
    // The label takes the localised term and the colour entry.
    void Label(Text* label, const char* term, size_t colorIndex);
    glm::vec4 ColorAt(size_t index) const;
    static void PlayUI(int32_t id);
};

}  // namespace arena
