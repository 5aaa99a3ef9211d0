#pragma once

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/shell/SaveData.h"
#include "game/shell/SaveFileFormat.h"
#include "game/shell/UIAnimation.h"
#include "game/shell/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/device/Device.h"
#include "platform/device/QualitySettings.h"
#include "platform/services/AdvertisingService.h"
#include "platform/services/GameAnalytics.h"
#include "platform/services/Outbox.h"
#include "platform/services/PlatformAnalytics.h"
#include "platform/services/SocialSdk.h"
#include "platform/ui/Text.h"
#include "support/GameHarness.h"

namespace arena::test {

// The real game for the menu and service tests, on a device with the given
// graphics interface; a profile can be put in place before the launch.
class MenuArena {
public:
    explicit MenuArena(GraphicsInterface api = GraphicsInterface::Other) { Device::SetGraphicsDeviceType(api); }

    // A save file the profile loads at the launch.
    void WriteProfile(const SaveData& saved) {
        const std::vector<uint8_t> bytes = SaveFileFormat::Write(saved);
        std::ofstream out(game.dir.Path() + "/data.dat", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    // Launch until the main menu of "map1" is up and every component has started.
    void Launch() {
        game.Launch();
        game.Frames(3);
    }
    void Seconds(double seconds) { game.Seconds(seconds); }

    static AdvertisingService* Ads() { return AdvertisingService::Current(); }
    static SocialSdk* Social() { return SocialSdk::Current(); }
    static UIAnimation* ScreenOf(UIManager::id id) {
        return UIManager::uiAnim().at(static_cast<size_t>(id));
    }
    // A shown screen has its labels on; 2.5 s after a hide they are off again.
    static bool LabelsOn(UIManager::id id) {
        for (const Text* t : ScreenOf(id)->childTexts) {
            if (!t->Enabled()) {
                return false;
            }
        }
        return !ScreenOf(id)->childTexts.empty();
    }
    // What a local service wrote to its outbox, one event per line.
    static std::vector<nlohmann::json> Sent(const std::string& service) {
        std::vector<nlohmann::json> out;
        std::ifstream in(Outbox::PathOf(service));
        std::string line;
        while (std::getline(in, line)) {
            out.push_back(nlohmann::json::parse(line));
        }
        return out;
    }

    GameHarness game;
};

}  // namespace arena::test
