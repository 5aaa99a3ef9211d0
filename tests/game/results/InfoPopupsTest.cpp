#include <string>

#include <gtest/gtest.h>

#include "game/results/InfoPopups.h"
#include "game/results/PlayerTextUI.h"
#include "game/results/RankMedals.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "tests/game/results/ResultsArena.h"
#include "support/AllocationCounter.h"

namespace arena {
namespace {

using Id = UIManager::id;
using test::ResultsArena;

// The launch's own popups (a first unlock, say) are over before each case starts.
struct Popups {
    ResultsArena arena;
    InfoPopups& popups = *InfoPopups::Instance();
    Popups() { arena.Seconds(10.0); }
    bool RankShowing() const { return popups.anim_newRank->IsInState("show"); }
    bool SkinShowing() const { return popups.anim_newSkin->IsInState("show"); }
};

// Either popup arriving while the other shows waits 5 s; by then the first has closed (4 s), and
// a rank popup shows the medal of the stage at that later moment.
TEST(InfoPopups, APopupArrivingWhileTheOtherShowsIsPostponed) {
    {
        SCOPED_TRACE("rank during skin");
        Popups p;
        p.popups.NewSkin();
        p.arena.Seconds(1.0);
        ResultsArena::Profile().stat_rankId = 4;
        p.popups.NewRank();
        EXPECT_FALSE(p.RankShowing());
        EXPECT_TRUE(p.popups.IsInvoking("NewRank"));
        ResultsArena::Profile().stat_rankId = 5;
        p.arena.Seconds(3.2);  // 4.2 s: the skin popup has closed
        EXPECT_TRUE(p.popups.anim_newSkin->IsInState("hide"));
        EXPECT_FALSE(ResultsArena::Shown(Id::InfoPopups));
        p.arena.Seconds(2.0);  // 6.2 s: the retry ran at 6 s
        EXPECT_TRUE(p.RankShowing());
        EXPECT_TRUE(ResultsArena::Shown(Id::InfoPopups));
        EXPECT_EQ(p.popups.img_newRank->sprite, RankMedals::Instance()->sprites[5]);
    }
    {
        SCOPED_TRACE("skin during rank");
        Popups p;
        p.popups.NewRank();
        p.arena.Seconds(2.0);
        p.popups.NewSkin();
        EXPECT_FALSE(p.SkinShowing());
        p.arena.Seconds(5.1);
        EXPECT_TRUE(p.SkinShowing());
        EXPECT_TRUE(p.popups.anim_newRank->IsInState("hide"));
        p.arena.Seconds(4.0);
        EXPECT_TRUE(p.popups.anim_newSkin->IsInState("hide"));
        EXPECT_FALSE(ResultsArena::Shown(Id::InfoPopups));
    }
}

// Two rises within 4 s: the popup restarts with the newer medal and the first close still comes
// 4 s after the first rise.
TEST(InfoPopups, TwoRankRisesRestartTheOnePopup) {
    Popups p;
    ResultsArena::Profile().stat_rankId = 3;
    p.popups.NewRank();
    p.arena.Seconds(2.0);
    ResultsArena::Profile().stat_rankId = 4;
    p.popups.NewRank();
    EXPECT_LT(p.popups.anim_newRank->StateTime(), 0.05f) << "show restarted";
    EXPECT_EQ(p.popups.img_newRank->sprite, RankMedals::Instance()->sprites[4]);
    p.arena.Seconds(2.1);
    EXPECT_TRUE(p.popups.anim_newRank->IsInState("hide"));
    EXPECT_FALSE(ResultsArena::Shown(Id::InfoPopups));
    EXPECT_TRUE(p.popups.IsInvoking("HideRank")) << "the second close is still to come";
    p.arena.Seconds(2.0);
    EXPECT_FALSE(p.popups.IsInvoking("HideRank"));
}

// Each pool goes round: one more play than labels restarts label 0 at the newest place.
TEST(PlayerTextUI, PoolsGoRoundAndRestartTheOldestLabel) {
    ResultsArena arena;
    PlayerTextUI& texts = *PlayerTextUI::Instance();
    struct Pool {
        const char* name;
        std::vector<Animator*>& anims;
        std::vector<GameObject*>& places;
        void (PlayerTextUI::*play)(const glm::vec3&);
    };
    const Pool pools[] = {
        {"tiles", texts.anims_platform, texts.pos_platrofm, &PlayerTextUI::PlayPlatform},
        {"gems", texts.anims_energy, texts.pos_energy, &PlayerTextUI::PlayEnergy},
    };
    for (const Pool& pool : pools) {
        SCOPED_TRACE(pool.name);
        const int n = static_cast<int>(pool.anims.size());
        ASSERT_GE(n, 2);
        ASSERT_GE(pool.places.size(), pool.anims.size());
        for (int i = 0; i <= n; ++i) {
            (texts.*pool.play)(glm::vec3(2.0f * static_cast<float>(i), 0.0f, 4.0f));
            arena.game.Frames(1);
        }
        EXPECT_EQ(pool.places[0]->Position(), glm::vec3(2.0f * static_cast<float>(n), 0.0f, 4.0f));
        EXPECT_EQ(pool.places[1]->Position(), glm::vec3(2.0f, 0.0f, 4.0f));
        EXPECT_TRUE(pool.anims[0]->Enabled());
        EXPECT_TRUE(pool.anims[0]->IsInState("play"));
        EXPECT_LT(pool.anims[0]->StateTime(), pool.anims[1]->StateTime()) << "label 0 restarted";
        arena.Seconds(2.0);
        EXPECT_FALSE(pool.anims[0]->Enabled()) << "a finished label switches its controller off";
    }
    texts.PlayMagnet({6.0f, 0.0f, 6.0f});
    arena.game.Frames(10);
    texts.PlayMagnet({8.0f, 0.0f, 2.0f});
    EXPECT_EQ(texts.pos_magnet->Position(), glm::vec3(8.0f, 0.0f, 2.0f));
    EXPECT_LT(texts.anim_magnet->StateTime(), 0.01f);
}

// Tiles and pickups ask for labels many times a second in play: taking one and playing it to its
// end allocates nothing.
TEST(PlayerTextUI, PlayingLabelsAllocatesNothing) {
    ResultsArena arena;
    PlayerTextUI& texts = *PlayerTextUI::Instance();
    texts.PlayPlatform(glm::vec3(0.0f));  // anything made on first use is made now
    texts.PlayEnergy(glm::vec3(0.0f));
    texts.PlayMagnet(glm::vec3(0.0f));
    test::AllocationCounter counter;
    for (int i = 0; i < 40; ++i) {
        const glm::vec3 at(2.0f * static_cast<float>(i), 0.0f, 2.0f);
        texts.PlayPlatform(at);
        texts.PlayEnergy(at);
        texts.PlayMagnet(at);
    }
    for (int step = 0; step < 90; ++step) {
        for (Animator* anim : texts.anims_platform) {
            anim->Advance(1.0f / 60.0f);
        }
        texts.anim_magnet->Advance(1.0f / 60.0f);
    }
    EXPECT_FALSE(texts.anim_magnet->Enabled()) << "played to its end";
    EXPECT_EQ(counter.Count(), 0);
}

}  // namespace
}  // namespace arena
