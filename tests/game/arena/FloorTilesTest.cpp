#include <algorithm>

#include <gtest/gtest.h>

#include "game/arena/FloorArenaFixture.h"
#include "game/arena/ItemsManager.h"
#include "game/arena/SmoothDamp.h"
#include "game/presentation/LightingManager.h"
#include "game/shell/GameData.h"
#include "game/shell/PlayerData.h"
#include "game/shell/PlayersManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "support/Toucher.h"

namespace arena {
namespace {

using test::FloorArena;

int Score(int id) { return PlayersManager::playerDatas()[static_cast<size_t>(id)]->score; }

using test::Toucher;

// Once the lighting manager holds the shared tile materials, the renderer wears the one of the tile's state.
void ExpectLook(const Block* tile) {
    const LightingManager* lighting = LightingManager::Instance();
    if (lighting != nullptr && lighting->materials.size() == 4) {
        EXPECT_EQ(tile->Renderer()->GetMaterial(), lighting->materials[static_cast<size_t>(tile->MaterialIndex())]);
    }
}

bool CollidersOn(const Block* block) {
    return block->ContactVolume()->Enabled() && block->col_jump->Enabled();
}

TEST(FloorTiles, TouchedTileSinksAfterTheDelayAndIsUsableAgainAbout14SecondsLater) {
    struct Case {
        int column, row;
        bool edge;
    };
    for (const Case& c : {Case{10, 10, false}, Case{0, 20, true}}) {
        SCOPED_TRACE(c.edge ? "edge tile" : "inner tile");
        FloorArena arena;
        Block* tile = arena.Tile(c.column, c.row);
        ASSERT_NE(tile, nullptr);
        ASSERT_EQ(tile->isEdge, c.edge);
        const int blocksBefore = GameData::data()->stat_blocks;
        const float x = tile->Owner()->Position().x;

        tile->OnTriggerEnter(Toucher("0"));
        const double touched = Time::Now();
        EXPECT_EQ(Score(0), 1);
        EXPECT_EQ(GameData::data()->stat_blocks, blocksBefore + 1);
        EXPECT_FALSE(tile->isRestore);
        EXPECT_TRUE(tile->isActive);
        EXPECT_EQ(tile->MaterialIndex(), Block::kTouched);
        ExpectLook(tile);
        EXPECT_FALSE(tile->ContactVolume()->Enabled());
        EXPECT_FALSE(tile->col_jump->Enabled());

        const double sinking = arena.RunUntil([&] { return tile->Owner()->Position().y < 2.0f; }, 3.0);
        EXPECT_GT(sinking - touched, 1.15);
        EXPECT_LE(sinking - touched, 1.15 + 1.0 / 60.0 + 1e-6) << "the first frame after the delay";
        EXPECT_TRUE(tile->IsSinkSoundPlayed());

        const double sunk = arena.RunUntil([&] { return !tile->isActive; }, 3.0);
        EXPECT_LE(tile->Owner()->Position().y, -2.0f);
        EXPECT_FALSE(tile->Renderer()->Visible());
        EXPECT_FALSE(tile->Slab()->Enabled()) << "nothing to stand on while it is away";
        EXPECT_FALSE(tile->Enabled()) << "no frame work while it is away";
        EXPECT_TRUE(tile->IsInvoking("Restore"));

        const double rising = arena.RunUntil([&] { return tile->isRestore; }, 11.0);
        EXPECT_NEAR(rising - sunk, 10.0, 1.0 / 60.0 + 1e-6);
        EXPECT_EQ(tile->MaterialIndex(), Block::kRestoring);
        ExpectLook(tile);
        EXPECT_TRUE(tile->Renderer()->Visible());
        EXPECT_TRUE(tile->Slab()->Enabled());
        EXPECT_FALSE(CollidersOn(tile));
        // Waiting on the floor line in its restoring look, it goes back there if something moves it.
        arena.RunUntil([&] { return tile->Owner()->Position().y == 2.0f; }, 3.0);
        ASSERT_FALSE(tile->isActive);
        tile->Owner()->SetPosition(tile->Owner()->Position() + glm::vec3(0.0f, 0.5f, 0.0f));
        arena.game.Frames(1);
        EXPECT_EQ(tile->Owner()->Position().y, 2.0f);

        const double ready = arena.RunUntil([&] { return tile->isActive; }, 3.0);
        EXPECT_GT(ready - touched, 13.3);
        EXPECT_LT(ready - touched, 14.5);
        EXPECT_EQ(tile->Owner()->Position(), glm::vec3(x, 2.0f, tile->Owner()->Position().z));
        EXPECT_EQ(tile->MaterialIndex(), c.edge ? Block::kEdge : Block::kInner);
        ExpectLook(tile);
        EXPECT_TRUE(CollidersOn(tile));
        EXPECT_FALSE(tile->Enabled());
        EXPECT_FALSE(tile->IsSinkSoundPlayed());
        EXPECT_EQ(Score(0), 1);
    }
}

TEST(FloorTiles, ManagerRestoreBringsBackSunkAndSinkingTilesAndLeavesReadyOnes) {
    FloorArena arena;
    Block* sunk = arena.Tile(5, 20);
    Block* sinking = arena.Tile(6, 20);
    Block* ready = arena.Tile(7, 20);
    sunk->OnTriggerEnter(Toucher("2"));
    arena.RunUntil([&] { return !sunk->isActive; }, 3.0);
    const double sunkAt = Time::Now();
    sinking->OnTriggerEnter(Toucher("3"));
    arena.game.Seconds(1.6);  // 0.45 s into its sinking
    const float before = sinking->Offset();
    ASSERT_LT(before, 2.0f);
    ASSERT_GT(before, -2.0f);

    BlockManager::Instance()->Restore();
    EXPECT_TRUE(sunk->isRestore);
    EXPECT_FALSE(sunk->IsInvoking("Restore"));
    EXPECT_TRUE(sinking->isRestore);
    EXPECT_FALSE(ready->Enabled());
    EXPECT_EQ(ready->MaterialIndex(), Block::kInner);

    // The sinking tile turns round from where it is, braked by the downward speed it had.
    arena.game.Frames(1);
    float fromRest = 0.0f;
    const float restStart = SmoothDamp::Step(before, 2.1f, fromRest, 0.1f, 1.0f / 60.0f);
    EXPECT_GT(sinking->Offset(), before - 0.2f);
    EXPECT_LT(sinking->Offset(), restStart - 0.05f);
    arena.RunUntil([&] { return sunk->isActive && sinking->isActive; }, 3.0);
    EXPECT_TRUE(sunk->isActive);
    EXPECT_TRUE(sinking->isActive);

    // The sunk tile's own return, due 10 s after it sank, was called off.
    arena.RunUntil([] { return false; }, sunkAt + 10.5 - Time::Now());
    EXPECT_TRUE(sunk->isActive);
    EXPECT_FALSE(sunk->Enabled());
    EXPECT_EQ(sunk->MaterialIndex(), Block::kInner);
}

// Real bodies over the real floor: every tile crossed scores once for its first
// toucher; a body right behind it gets nothing, and the neighbouring lanes stay ready.
TEST(FloorTiles, BodyCrossingARowScoresEveryTileOnceAndTheNextBodyNothing) {
    FloorArena arena;
    // A lane with no gem or magnet of the visible layout on it, so every point is a tile's.
    const auto& items = arena.Layout().variants[static_cast<size_t>(ItemsManager::Instance()->CurrentVariant())].items;
    int row = 14;  // where the round floor is wide: from column 1 on, the lanes beside it are whole
    while (std::any_of(items.begin(), items.end(), [&](const ArenaLayout::Item& item) { return item.row == row; })) {
        row++;
    }
    ASSERT_LT(row, arena.Layout().rows - 3);
    const glm::vec3 start = arena.Layout().TilePosition(2, row) + glm::vec3(0.0f, 0.5f, 0.0f);
    GameObject* first = arena.Body("3", start);
    GameObject* second = nullptr;
    for (int frame = 0; frame < 30; ++frame) {  // half a second: the first crosses about ten tiles
        if (frame == 6) {
            second = arena.Body("4", start);  // 0.1 s behind, on the first one's track
        }
        first->GetComponent<Rigidbody>()->SetVelocity({45.0f, 0.0f, 0.0f});
        if (second != nullptr) {
            second->GetComponent<Rigidbody>()->SetVelocity({45.0f, 0.0f, 0.0f});
        }
        arena.game.Frames(1);
    }
    int touched = 0;
    for (int column = 0; column < arena.Layout().columns; ++column) {
        const Block* tile = arena.Tile(column, row);
        if (tile == nullptr || arena.Tile(column, row - 1) == nullptr || arena.Tile(column, row + 1) == nullptr) {
            EXPECT_LT(column, 2) << "a lane of the test has a gap";
            continue;
        }
        if (!tile->isRestore) {
            EXPECT_EQ(tile->Id(), 3) << "column " << column;
            EXPECT_GE(column, 2);
            touched++;
        }
        EXPECT_TRUE(arena.Tile(column, row - 1)->isRestore) << "column " << column;
        EXPECT_TRUE(arena.Tile(column, row + 1)->isRestore) << "column " << column;
    }
    EXPECT_GE(touched, 8);
    EXPECT_EQ(Score(3), touched);
    EXPECT_EQ(Score(4), 0);
}

// A body pressed down over a ready tile stays on it; over a tile that has sunk away
// it drops through the hole towards the kill volume.
TEST(FloorTiles, BodyStandsOnAReadyTileAndDropsThroughASunkOne) {
    FloorArena arena;
    Block* ready = arena.Tile(8, 20);
    Block* gone = arena.Tile(15, 20);
    gone->OnTriggerEnter(Toucher("6"));
    arena.RunUntil([&] { return !gone->isActive; }, 3.0);
    GameObject* standing = arena.Body("1", ready->Owner()->Position() + glm::vec3(0.0f, 0.5f, 0.0f));
    GameObject* falling = arena.Body("2", gone->Owner()->Position() + glm::vec3(0.0f, 4.5f, 0.0f));
    for (int frame = 0; frame < 18; ++frame) {
        standing->GetComponent<Rigidbody>()->SetVelocity({0.0f, -55.0f, 0.0f});
        falling->GetComponent<Rigidbody>()->SetVelocity({0.0f, -55.0f, 0.0f});
        arena.game.Frames(1);
    }
    EXPECT_NEAR(standing->Position().y, 2.5f, 0.05f);
    EXPECT_LT(falling->Position().y, -8.0f);
}

TEST(FloorTiles, TagThatIsNotAPlayerIdIsLoggedAndIgnored) {
    FloorArena arena;
    Block* tile = arena.Tile(9, 9);
    for (const char* tag : {"7", "-1", "x", "", "Untagged", "mag0", "1 "}) {
        SCOPED_TRACE(tag);
        const int lines = Log::LineCount();
        tile->OnTriggerEnter(Toucher(tag));
        EXPECT_EQ(Log::LineCount(), lines + 1);
        EXPECT_NE(Log::LastLine().find(std::string("\"") + tag + "\""), std::string::npos) << Log::LastLine();
        EXPECT_TRUE(tile->isRestore);
        EXPECT_TRUE(CollidersOn(tile));
        EXPECT_FALSE(tile->Enabled());
    }
    for (int id = 0; id < PlayersManager::kPlayers; ++id) {
        EXPECT_EQ(Score(id), 0);
    }
}

}  // namespace
}  // namespace arena
