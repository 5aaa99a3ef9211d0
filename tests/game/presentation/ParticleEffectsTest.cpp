/*
 * Checks the pooled particle bursts and how skins tint them, in a full arena. ParticleManager owns
 * three fixed pools, and each Play call takes the copy at that pool's current index, moves it to
 * the requested spot and steps the index on, wrapping at the end. Colours come from SkinManager by
 * skin index and are written to an effect's root and child systems when it is played, so the same
 * copy can change its look from one request to the next.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/presentation/ParticleItem.h"
#include "game/presentation/ParticleManager.h"
#include "game/presentation/SkinManager.h"
#include "platform/particles/ParticleSystem.h"
#include "game/presentation/PresentationArena.h"

namespace arena::test {
namespace {

ParticleManager* Effects() {
    return ParticleManager::Instance();
}

const plColors& Skin(int skin) {
    return SkinManager::Instance()->Colors.at(static_cast<size_t>(skin));
}

// Each index gives a different x, so a copy's position tells which request it served last.
glm::vec3 Spot(int i) {
    return glm::vec3(2.0f * static_cast<float>(i), 3.0f, 10.0f);
}

TEST(ParticleEffects, PoolsAreMadeOnceAndReusedRoundRobin) {
    PresentationArena arena;
    // The entries point at the live pools and parents, so the same table serves again after the
    // bursts to show that nothing was added.
    const struct {
        std::vector<ParticleItem*>* pool;
        size_t size;
        GameObject* parent;
    } kPools[] = {{&Effects()->prt_boomArray, 10, Effects()->targetTransform_boom},
                  {&Effects()->prt_lootArray, 10, Effects()->targetTransform_loot},
                  {&Effects()->prt_magnetArray, 5, Effects()->targetTransform_magnet}};
    for (const auto& p : kPools) {
        ASSERT_EQ(p.pool->size(), p.size);
        // A set drops duplicates, so a copy listed twice would make it smaller than the pool.
        EXPECT_EQ(std::set<ParticleItem*>(p.pool->begin(), p.pool->end()).size(), p.size) << "distinct copies";
        EXPECT_EQ(p.parent->ChildCount(), static_cast<int>(p.size));
        for (ParticleItem* item : *p.pool) {
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->Owner()->Parent(), p.parent);
            EXPECT_FALSE(item->prt->IsPlaying()) << "nothing plays before it is asked";
        }
    }

    // Each count is chosen against its pool size: 11 bursts on 10 copies wrap to index 1, 6 on 5
    // also wrap to 1, and 3 on 10 stop at 3 without wrapping.
    for (int i = 0; i < 11; ++i) {
        Effects()->PlayBoom(Spot(i), i % 25);
    }
    for (int i = 0; i < 6; ++i) {
        Effects()->PlayMagnet(Spot(i));
    }
    for (int i = 0; i < 3; ++i) {
        Effects()->PlayLoot(Spot(i));
    }
    EXPECT_EQ(Effects()->prt_boomArray[0]->Owner()->Position(), Spot(10)) << "the eleventh burst reuses copy 0";
    EXPECT_EQ(Effects()->prt_boomArray[9]->Owner()->Position(), Spot(9));
    EXPECT_EQ(Effects()->currentBoomID, 1);
    EXPECT_EQ(Effects()->prt_magnetArray[0]->Owner()->Position(), Spot(5)) << "the sixth magnet burst reuses copy 0";
    EXPECT_EQ(Effects()->currentMagnetID, 1);
    EXPECT_EQ(Effects()->currentLootID, 3);
    EXPECT_TRUE(Effects()->prt_boomArray[0]->prt->IsPlaying());
    // IsPlaying holds right after the request, but particles are counted only once frames have
    // advanced the system.
    arena.game.Frames(2);
    EXPECT_GT(Effects()->prt_boomArray[0]->prt->ParticleCount(), 0);
    for (const auto& p : kPools) {
        EXPECT_EQ(p.parent->ChildCount(), static_cast<int>(p.size)) << "requests never create effects";
    }
}

TEST(ParticleEffects, AFallBurstTakesTheGradientsOfTheFallingPlayersSkin) {
    PresentationArena arena;
    ParticleItem* copy = Effects()->prt_boomArray[0];
    ASSERT_NE(copy->prt_ch1, nullptr);
    EXPECT_EQ(copy->prt_ch3, nullptr) << "the fall burst uses the two-child layout";
    EXPECT_EQ(copy->prt_color, copy->prt);
    EXPECT_EQ(copy->prt_color1, copy->prt_ch1);
    EXPECT_EQ(copy->prt_color2, copy->prt_ch2);
    EXPECT_EQ(copy->prt_main, nullptr);

    for (int skin : {5, 2}) {
        // Sends both bursts to copy 0. Without this the second would go to copy 1, and the copy
        // under test would keep the gradients of skin 5.
        Effects()->currentBoomID = 0;
        Effects()->PlayBoom(Spot(1), skin);
        EXPECT_EQ(copy->prt->ColorOverLifetime(), Skin(skin).gradients[0]) << "skin " << skin;
        EXPECT_EQ(copy->prt_ch1->ColorOverLifetime(), Skin(skin).gradients[1]) << "skin " << skin;
        EXPECT_EQ(copy->prt_ch2->ColorOverLifetime(), Skin(skin).gradients[0]) << "skin " << skin;
        // The gradient and its switch are separate values, so a matching gradient alone does not
        // show that it is in use.
        EXPECT_TRUE(copy->prt->Effect().colorOverLifetime.enabled);
    }
    // If both skins shared this gradient, the second pass could succeed without any new tint.
    EXPECT_FALSE(Skin(5).gradients[0] == Skin(2).gradients[0]) << "the tint really changed";
}

TEST(ParticleEffects, TheSizeUpEffectTakesTheSkinColourAndGradientsOnItsFourChildren) {
    PresentationArena arena;
    ParticleItem* sizeUp = PresentationArena::Body(3)->ThisTransform()->GetComponentInChildren<ParticleItem>(true);
    ASSERT_NE(sizeUp, nullptr);
    ASSERT_NE(sizeUp->prt_ch4, nullptr);
    // In this layout the root and first child take the skin's plain start colour, while the other
    // three children take gradients: index 1 for the second child, index 0 for the third and
    // fourth.
    EXPECT_EQ(sizeUp->prt_main, sizeUp->prt);
    EXPECT_EQ(sizeUp->prt_main1, sizeUp->prt_ch1);
    sizeUp->PlaySizeUp(7);
    const plColors& colors = Skin(7);
    EXPECT_EQ(sizeUp->prt->StartColor(), colors.color);
    EXPECT_EQ(sizeUp->prt_ch1->StartColor(), colors.color);
    EXPECT_EQ(sizeUp->prt_ch2->ColorOverLifetime(), colors.gradients[1]);
    EXPECT_EQ(sizeUp->prt_ch3->ColorOverLifetime(), colors.gradients[0]);
    EXPECT_EQ(sizeUp->prt_ch4->ColorOverLifetime(), colors.gradients[0]);
    EXPECT_TRUE(sizeUp->prt->IsPlaying());
    EXPECT_TRUE(sizeUp->prt_ch4->IsPlaying()) << "playing the effect plays its children";
}

}  // namespace
}  // namespace arena::test
