#include <gtest/gtest.h>

#include "game/arena/FloorArenaFixture.h"
#include "game/arena/TileFaces.h"
#include "platform/render/MeshRenderer.h"
#include "support/Toucher.h"

namespace arena {
namespace {

using test::FloorArena;

// Whether the tile draws its sides whole, checked on the mesh its renderer wears.
bool Open(const Block* tile) {
    EXPECT_NE(tile->faces, nullptr);
    const bool open = tile->Renderer()->GetMesh() == tile->faces->open;
    EXPECT_TRUE(open || tile->Renderer()->GetMesh() == tile->faces->flush);
    EXPECT_EQ(open, tile->faces->Open(tile->faceSlot));
    EXPECT_NE(tile->faces->distant, nullptr);
    EXPECT_EQ(tile->Renderer()->DistantMesh(), tile->faces->distant) << "far off, one plain look for both";
    return open;
}

// One touched inner tile through its whole cycle: it and the four tiles beside it show their
// sides while it is away, the tile across a corner never does, and all are flush once it is back.
TEST(TileFaces, SidesShowWhileATileOrItsNeighbourIsAway) {
    FloorArena arena;
    Block* tile = arena.Tile(10, 10);
    const Block* beside[] = {arena.Tile(11, 10), arena.Tile(9, 10), arena.Tile(10, 11),
                             arena.Tile(10, 9)};
    const Block* across = arena.Tile(11, 11);
    ASSERT_NE(tile, nullptr);
    ASSERT_NE(across, nullptr);
    // Its block of tiles draws as one patch only while all of them are plain and at rest; a tile
    // is drawn either by the patch or on its own, never both, never neither while shown.
    const auto expect = [&](bool tileOpen, bool besideOpen, const char* when, bool patched) {
        SCOPED_TRACE(when);
        EXPECT_EQ(tile->faces->Patched(tile->faceSlot), patched);
        EXPECT_EQ(tile->Renderer()->WillDraw(), !patched && tile->Renderer()->Visible());
        EXPECT_EQ(across->Renderer()->WillDraw(), !tile->faces->Patched(across->faceSlot));
        EXPECT_EQ(Open(tile), tileOpen);
        for (const Block* next : beside) {
            ASSERT_NE(next, nullptr);
            EXPECT_EQ(Open(next), besideOpen);
        }
        EXPECT_FALSE(Open(across));
    };
    expect(false, false, "at rest", true);

    tile->OnTriggerEnter(test::Toucher("0"));
    arena.RunUntil([] { return false; }, 1.0);
    expect(false, false, "touched, before it sinks", false);
    arena.RunUntil([&] { return tile->Owner()->Position().y < 2.0f; }, 3.0);
    expect(true, true, "sinking", false);
    arena.RunUntil([&] { return !tile->isActive; }, 3.0);
    ASSERT_FALSE(tile->Renderer()->Visible());
    expect(true, true, "away", false);
    arena.RunUntil([&] { return tile->isRestore; }, 11.0);
    expect(true, true, "rising", false);
    arena.RunUntil([&] { return tile->isActive; }, 3.0);
    expect(false, false, "ready again", true);
}

// Where the floor ends beside a tile its sides always show.
TEST(TileFaces, TilesAtTheFloorsEdgeShowTheirSides) {
    FloorArena arena;
    const Block* edge = arena.Tile(0, 20);
    ASSERT_NE(edge, nullptr);
    ASSERT_TRUE(edge->isEdge);
    EXPECT_TRUE(Open(edge));
    EXPECT_FALSE(Open(arena.Tile(20, 20)));
}

}  // namespace
}  // namespace arena
