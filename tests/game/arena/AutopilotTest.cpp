#include <string>

#include <gtest/gtest.h>

#include "game/arena/Autopilot.h"
#include "game/arena/BodyArena.h"

namespace arena::test {
namespace {

// From the middle of a fresh floor, in each heading, the border comes within a
// second at full speed, before the first automatic jump is free: the body goes
// off the floor unless the autopilot turns in time, and again and again after
// that, while its own trail sinks behind it. A person who sees the border and
// their own holes coming keeps the body on the floor. (Planning with turns
// quicker than a person's reaction, it ran off the floor within 2.7 s in three
// of the four.)
TEST(Autopilot, KeepsTheBodyOnAFreshFloorForFiveSecondsFromTheMiddleInEveryHeading) {
    const struct {
        const char* name;
        glm::vec2 input;
    } headings[] = {{"+X", {45.0f, 0.0f}}, {"-X", {-45.0f, 0.0f}}, {"+Z", {0.0f, 45.0f}}, {"-Z", {0.0f, -45.0f}}};
    for (const auto& h : headings) {
        SCOPED_TRACE(h.name);
        BodyArena arena;
        auto* autopilot = GameObject::Create("Autopilot")->AddComponent<Autopilot>();
        autopilot->touches = arena.touches;
        PlayerMove* human = BodyArena::Body(0);
        BodyArena::Start(0, BodyArena::OnTile(20, 20), h.input);
        const bool fell = arena.RunUntil([&] { return human->isFall; }, 5.0);
        EXPECT_FALSE(fell) << "fell after " << Time::Now() << " s at " << human->ThisTransform()->Position().x << ", "
                           << human->ThisTransform()->Position().z;
        EXPECT_GE(autopilot->Swipes(), 2);
    }
}

}  // namespace
}  // namespace arena::test
