/*
 * Tests the settings menu by launching the game, pressing its Select methods and comparing the
 * places where one setting shows up. A press should change the number in SettingsStore, the copy
 * in GameData, the label's text and colour, and the device, audio or camera state behind it.
 * Values a launch should find are stored after the MenuArena is built and before Launch(), and
 * MenuSettings::Instance() is fetched after it.
 */
#include <string>

#include <gtest/gtest.h>

#include "game/menus/MenuSettings.h"
#include "game/presentation/CameraManager.h"
#include "game/presentation/MusicManager.h"
#include "game/shell/GameData.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/device/Device.h"
#include "platform/device/QualitySettings.h"
#include "platform/i18n/Localization.h"
#include "platform/render/Bloom.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Text.h"
#include "tests/game/menus/MenuArena.h"

namespace arena {
namespace {

using test::MenuArena;

// Reads the live effect and not the stored quality, so a setting that was saved but not applied
// still fails. Call it after Launch().
bool BloomOn() {
    return CameraManager::Instance()->bloomEffect->Enabled();
}

// The term is a localization key, looked up here so that the expected text follows the current
// language. In these tests colour 0 goes with off, 1 with the middle or battery state, 2 with on
// or high.
void ExpectLabel(const Text* label, const char* term, size_t colorIndex) {
    EXPECT_EQ(label->GetText(), Localization::Get(term));
    EXPECT_EQ(label->color, MenuSettings::Instance()->colors.at(colorIndex)) << term;
}

TEST(MenuSettings, FirstLaunchStoresAndAppliesTheDefaultsForEachGraphicsInterface) {
    struct Case {
        GraphicsInterface api;
        int quality;
        const char* label;
        size_t color;
        bool bloom;
    };
    const Case cases[] = {
        {GraphicsInterface::OpenGLES3, 2, "High", 2, true},
        {GraphicsInterface::Metal, 2, "High", 2, true},
        {GraphicsInterface::Other, 1, "Medium Only", 1, false},
    };
    // Each pass needs an arena with no stored quality: a 2 left from the Metal case would be read
    // back instead of the default 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MenuArena arena(c.api);
        arena.Launch();
        const MenuSettings& settings = *MenuSettings::Instance();
        // With -1 as the fallback, a key that was not stored fails the check; a fallback of 0
        // would hide that for vibration and battery below.
        EXPECT_EQ(SettingsStore::GetInt("quality", -1), c.quality);
        EXPECT_EQ(GameData::data()->settings_quality, c.quality);
        ExpectLabel(settings.text_quality, c.label, c.color);
        EXPECT_EQ(BloomOn(), c.bloom);
        // The first entry names the pair type, and the braced entries after it take their type
        // from it.
        for (const auto& [key, value] :
             {std::pair{"vibration", 0}, {"battery", 0}, {"snd", 1}, {"msc", 1}}) {
            EXPECT_EQ(SettingsStore::GetInt(key, -1), value) << key;
        }
        ExpectLabel(settings.text_vibration, "Off", 0);
        ExpectLabel(settings.text_battery, "Off", 0);
        ExpectLabel(settings.text_snd, "On", 2);
        ExpectLabel(settings.text_msc, "On", 2);
        ExpectLabel(settings.text_data, "Disabled", 0);
        EXPECT_EQ(QualitySettings::QualityLevel(), QualitySettings::kNormal);
        EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.0f);
    }
}

TEST(MenuSettings, QualityAlternatesOnCapableDevicesAndStaysMediumOnOthers) {
    {
        // The inner block destroys this arena before the next one is built, because both reach the
        // game through the same static instances.
        MenuArena arena(GraphicsInterface::OpenGLES3);
        arena.Launch();
        MenuSettings& settings = *MenuSettings::Instance();
        // The launch default here is 2, so the first press steps down to 1 and the second returns
        // to 2.
        settings.SelectQuality();
        EXPECT_EQ(SettingsStore::GetInt("quality"), 1);
        ExpectLabel(settings.text_quality, "Medium", 1);
        EXPECT_FALSE(BloomOn());
        settings.SelectQuality();
        EXPECT_EQ(SettingsStore::GetInt("quality"), 2);
        ExpectLabel(settings.text_quality, "High", 2);
        EXPECT_TRUE(BloomOn());
    }
    // A value stored on a capable device reads "Medium Only" on another interface, and stays 1 once
    // pressed.
    MenuArena arena(GraphicsInterface::Other);
    SettingsStore::SetInt("quality", 2);
    arena.Launch();
    MenuSettings& settings = *MenuSettings::Instance();
    EXPECT_EQ(GameData::data()->settings_quality, 2);
    EXPECT_EQ(settings.text_quality->GetText(), Localization::Get("Medium Only"));
    EXPECT_FALSE(BloomOn());
    // One press proves little, since alternating from 2 also gives 1. A second press would then
    // give 2, so staying at 1 shows that the value is fixed.
    for (int press = 0; press < 2; ++press) {
        settings.SelectQuality();
        EXPECT_EQ(SettingsStore::GetInt("quality"), 1);
        ExpectLabel(settings.text_quality, "Medium Only", 1);
        EXPECT_FALSE(BloomOn());
    }
}

TEST(MenuSettings, SwitchesStoreMirrorAndApplyAtOnce) {
    MenuArena arena;
    arena.Launch();
    MenuSettings& settings = *MenuSettings::Instance();
    GameData& profile = *GameData::data();

    settings.SelectVibration();
    // The count is a running total, so it must still be 1 after the second press.
    EXPECT_EQ(Device::VibrationCount(), 1) << "switching on buzzes once";
    EXPECT_EQ(SettingsStore::GetInt("vibration"), 1);
    EXPECT_TRUE(profile.settings_vibration);
    ExpectLabel(settings.text_vibration, "On", 2);
    settings.SelectVibration();
    EXPECT_EQ(Device::VibrationCount(), 1) << "switching off does not";
    EXPECT_EQ(SettingsStore::GetInt("vibration"), 0);

    settings.SelectBattery();
    EXPECT_EQ(SettingsStore::GetInt("battery"), 1);
    ExpectLabel(settings.text_battery, "ON (30fps lock)", 1);
    EXPECT_EQ(QualitySettings::QualityLevel(), QualitySettings::kBatterySaving);
    EXPECT_EQ(QualitySettings::EffectiveFrameRate(), 30);
    settings.SelectBattery();
    EXPECT_EQ(QualitySettings::QualityLevel(), QualitySettings::kNormal);

    // Sound starts on, unlike vibration and battery, so the first press switches it off.
    settings.SelectSnd();
    EXPECT_EQ(SettingsStore::GetInt("snd"), 0);
    EXPECT_FALSE(profile.settings_snd);
    ExpectLabel(settings.text_snd, "Off", 0);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.0f);

    settings.SelectMsc();
    EXPECT_EQ(SettingsStore::GetInt("msc"), 0);
    ExpectLabel(settings.text_msc, "Off", 0);
    // Music is switched on its own source. The listener is still at 0 from the sound switch above,
    // yet the source goes back to 1.
    EXPECT_FLOAT_EQ(MusicManager::Instance()->music->Volume(), 0.0f);
    settings.SelectMsc();
    EXPECT_FLOAT_EQ(MusicManager::Instance()->music->Volume(), 1.0f);
}

// Only a stored 1 reads as on; the stored values are applied from the first frame.
TEST(MenuSettings, StoredValuesOtherThanOneReadAsOff) {
    MenuArena arena;
    // Both 2 and 7 are nonzero, so a plain truth test would wrongly read them as on.
    SettingsStore::SetInt("snd", 2);
    SettingsStore::SetInt("msc", 1);
    SettingsStore::SetInt("vibration", 7);
    SettingsStore::SetInt("battery", 1);
    arena.Launch();
    const MenuSettings& settings = *MenuSettings::Instance();
    EXPECT_FALSE(GameData::data()->settings_snd);
    ExpectLabel(settings.text_snd, "Off", 0);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.0f);
    EXPECT_EQ(SettingsStore::GetInt("snd"), 2) << "read, not rewritten";
    EXPECT_TRUE(GameData::data()->settings_msc);
    EXPECT_FALSE(GameData::data()->settings_vibration);
    EXPECT_TRUE(GameData::data()->settings_battery);
    EXPECT_EQ(QualitySettings::QualityLevel(), QualitySettings::kBatterySaving);
}

}  // namespace
}  // namespace arena
