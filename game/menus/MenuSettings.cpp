/*
 * Keeps the player's settings in the profile, mirrors them in the settings store, and pushes them
 * out to labels, sound, music, bloom and the quality level. Awake loads before it applies, because
 * UpdateSettings reads the profile and not the store, apart from the data consent. A switch button
 * follows one path: change the profile, write the store, then call UpdateSettings, which applies
 * the whole set again. Without a profile neither loading nor switching has any effect.
 */
#include "game/menus/MenuSettings.h"

#include <string>

#include "game/presentation/AudioManager.h"
#include "game/presentation/CameraManager.h"
#include "game/presentation/MusicManager.h"
#include "game/shell/GameData.h"
#include "game/shell/UIManager.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/device/QualitySettings.h"
#include "platform/i18n/Localization.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Text.h"

namespace arena {
namespace {

// UpdateSettings also uses the quality value as a colour index, which works because medium equals
// kHalf and high equals kOn. Renumbering either group means changing the other.
constexpr int32_t kMedium = 1;
constexpr int32_t kHigh = 2;
constexpr size_t kOff = 0;
constexpr size_t kHalf = 1;  // battery saving on, medium quality
constexpr size_t kOn = 2;

// The counterpart of LoadSwitch, which takes exactly 1 as on.
int32_t Stored(bool on) {
    return on ? 1 : 0;
}

void SetBloom(bool on) {
    if (CameraManager* camera = CameraManager::Instance()) {
        camera->setBloom(on);
    }
}

}  // namespace

bool MenuSettings::HighQualityCapable() {
    const GraphicsInterface api = Device::GraphicsDeviceType();
    return api == GraphicsInterface::OpenGLES3 || api == GraphicsInterface::Metal;
}

void MenuSettings::Awake() {
    PublishInstance(this);
    LoadSettings();
    UpdateSettings();
}

bool MenuSettings::LoadSwitch(const char* key, int32_t absentValue) {
    // Any stored number other than 1 reads as off, so a 2 is off. A missing key is written with
    // its default at once, so later launches find a stored value.
    if (SettingsStore::HasKey(key)) {
        return SettingsStore::GetInt(key) == 1;
    }
    SettingsStore::SetInt(key, absentValue);
    return absentValue == 1;
}

void MenuSettings::LoadSettings() {
    GameData* profile = GameData::data();
    if (profile == nullptr) {
        Log::Line("SETTINGS no profile: the stored settings are not loaded");
        return;
    }
    if (SettingsStore::HasKey("quality")) {
        profile->settings_quality = SettingsStore::GetInt("quality");
    } else {
        // The default depends on the device and is stored on first use; after that the stored
        // number wins.
        profile->settings_quality = HighQualityCapable() ? kHigh : kMedium;
        SettingsStore::SetInt("quality", profile->settings_quality);
    }
    profile->settings_vibration = LoadSwitch("vibration", 0);
    profile->settings_battery = LoadSwitch("battery", 0);
    profile->settings_snd = LoadSwitch("snd", 1);
    profile->settings_msc = LoadSwitch("msc", 1);
}

glm::vec4 MenuSettings::ColorAt(size_t index) const {
    // A colour table that is too short gives its first entry and an empty one gives white, so
    // labels stay readable without scene data: with two colours, kOn falls back to the first.
    if (index < colors.size()) {
        return colors[index];
    }
    return colors.empty() ? glm::vec4(1.0f) : colors.front();
}

void MenuSettings::Label(Text* label, const char* term, size_t colorIndex) {
    loc_string = term;
    if (label != nullptr) {
        label->SetText(Localization::Get(loc_string));
        label->color = ColorAt(colorIndex);
    }
}

void MenuSettings::UpdateSettings() {
    GameData* profile = GameData::data();
    if (profile == nullptr) {
        return;
    }
    const int32_t quality = profile->settings_quality;
    // Device ability is tested before the stored value, so a stored high quality never turns bloom
    // on where it is not supported.
    if (!HighQualityCapable()) {
        SetBloom(false);
        Label(text_quality, "Medium Only", kHalf);
    } else if (quality == kMedium) {
        SetBloom(false);
        Label(text_quality, "Medium", kHalf);
    } else if (quality == kHigh) {
        Label(text_quality, "High", kOn);
        SetBloom(true);
    } else {
        // Never written by this screen: the label and bloom stay as they are until the button is
        // pressed.
        Log::Line("SETTINGS stored quality " + std::to_string(quality) +
                  " is neither 1 nor 2; left as shown");
    }
    if (text_quality != nullptr) {
        // An unknown stored value takes the "off" colour rather than reading past the table.
        const bool known = quality >= 0 && static_cast<size_t>(quality) < colors.size();
        text_quality->color = ColorAt(known ? static_cast<size_t>(quality) : kOff);
    }

    Label(text_vibration, profile->settings_vibration ? "On" : "Off",
          profile->settings_vibration ? kOn : kOff);

    Label(text_battery, profile->settings_battery ? "ON (30fps lock)" : "Off",
          profile->settings_battery ? kHalf : kOff);
    // The battery switch alone picks this level; the quality setting above steers only bloom and
    // its label.
    QualitySettings::SetQualityLevel(profile->settings_battery ? QualitySettings::kBatterySaving
                                                               : QualitySettings::kNormal);

    // Read straight from the store, as the profile is not the source here; a missing key counts as
    // not agreed.
    const bool agreed = SettingsStore::GetInt("DataCollection", 0) == 1;
    Label(text_data, agreed ? "Agreed" : "Disabled", agreed ? kOn : kOff);

    Label(text_snd, profile->settings_snd ? "On" : "Off", profile->settings_snd ? kOn : kOff);
    // Applied on each update, even when another switch was pressed, so sound and music take their
    // loaded state at Awake too.
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->setSound(profile->settings_snd);
    }

    Label(text_msc, profile->settings_msc ? "On" : "Off", profile->settings_msc ? kOn : kOff);
    if (MusicManager* music = MusicManager::Instance()) {
        music->setMusic(profile->settings_msc);
    }
}

void MenuSettings::PlayUI(int32_t id) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayUI(id);
    }
}

// Only brings the screen up. The labels are already filled, by Awake and by UpdateSettings after
// each switch.
void MenuSettings::Show() {
    UIManager::ShowUI(UIManager::id::Settings);
}

void MenuSettings::SelectQuality() {
    PlayUI(0);
    GameData* profile = GameData::data();
    if (profile == nullptr) {
        return;
    }
    if (HighQualityCapable()) {
        // Steps 1 to 2, then 3 wraps back to 1. An unknown stored value above the range, such as
        // 7, becomes 8 and also lands on medium, which brings it back to a value this screen
        // knows.
        profile->settings_quality += 1;
        if (profile->settings_quality > kHigh) {
            profile->settings_quality = kMedium;
        }
    } else {
        profile->settings_quality = kMedium;
    }
    SettingsStore::SetInt("quality", profile->settings_quality);
    UpdateSettings();
}

void MenuSettings::SelectVibration() {
    PlayUI(0);
    GameData* profile = GameData::data();
    if (profile == nullptr) {
        return;
    }
    profile->settings_vibration = !profile->settings_vibration;
    SettingsStore::SetInt("vibration", Stored(profile->settings_vibration));
    // Tested after the flip, so switching vibration off stays still.
    if (profile->settings_vibration) {
        Device::Vibrate();  // so the player feels what was switched on
    }
    UpdateSettings();
}

void MenuSettings::SelectBattery() {
    PlayUI(0);
    GameData* profile = GameData::data();
    if (profile == nullptr) {
        return;
    }
    profile->settings_battery = !profile->settings_battery;
    SettingsStore::SetInt("battery", Stored(profile->settings_battery));
    // The quality level changes here at once, through UpdateSettings, with no restart needed.
    UpdateSettings();
}

void MenuSettings::SelectSnd() {
    PlayUI(0);
    GameData* profile = GameData::data();
    if (profile == nullptr) {
        return;
    }
    profile->settings_snd = !profile->settings_snd;
    SettingsStore::SetInt("snd", Stored(profile->settings_snd));
    UpdateSettings();
}

void MenuSettings::SelectMsc() {
    PlayUI(0);
    GameData* profile = GameData::data();
    if (profile == nullptr) {
        return;
    }
    profile->settings_msc = !profile->settings_msc;
    SettingsStore::SetInt("msc", Stored(profile->settings_msc));
    UpdateSettings();
}

void MenuSettings::SelectData() {
    PlayUI(0);
    // Consent is not changed here; the label follows the stored answer the next time
    // UpdateSettings runs.
    UIManager::ShowUI(UIManager::id::Privacy);
}

void MenuSettings::SelectClose() {
    PlayUI(1);
    UIManager::HideUI(UIManager::id::Settings);
}

void MenuSettings::SelectCredits() {
    PlayUI(0);
    // The settings screen is left open underneath, so CloseCredits needs to hide only the credits
    // to return to it.
    UIManager::ShowUI(UIManager::id::Credits);
}

void MenuSettings::CloseCredits() {
    PlayUI(1);
    UIManager::HideUI(UIManager::id::Credits);
}

}  // namespace arena
