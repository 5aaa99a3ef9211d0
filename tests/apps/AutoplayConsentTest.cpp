#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apps/arena/AutoplaySession.h"
#include "game/services/ServiceManager.h"
#include "platform/storage/SettingsStore.h"
#include "tests/game/menus/MenuArena.h"

namespace arena {
namespace {

using test::MenuArena;

// The autopilot answers the first-launch privacy screen as a person would: a refusal never
// hands the advertising service a consent, not even for a moment before the refusal.
TEST(AutoplayConsent, EachAnswerReachesTheServicesAsAPlayersWould) {
    const struct {
        const char* answer;
        std::vector<std::string> adsConsents;  // every consent record, in order
        int stored;
    } cases[] = {
        {"yes", {"true"}, 1},
        {"no", {"false"}, 0},
        {"untouched", {"false"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        MenuArena arena;
        arena.Launch();
        ArenaOptions options;
        options.consent = c.answer;
        AutoplaySession session(options, nullptr, nullptr);
        ServiceManager& services = *ServiceManager::Instance();
        for (int frame = 0; frame < 600 && services.isFirstLaunch; ++frame) {
            arena.game.Frames(1);
            session.AfterFrame();
        }
        ASSERT_FALSE(services.isFirstLaunch) << "the screen was answered and closed";
        std::vector<std::string> consents;
        for (const auto& record : MenuArena::Ads()->MetaData()) {
            consents.push_back(record.values.at("consent"));
        }
        EXPECT_EQ(consents, c.adsConsents);
        EXPECT_EQ(SettingsStore::GetInt("DataCollection", -1), c.stored);
    }
}

}  // namespace
}  // namespace arena
