#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "game/shell/OwnedTable.h"
#include "game/shell/PlayerData.h"
#include "game/shell/SingleInstance.h"
#include "platform/core/Component.h"

namespace arena {

class Animator;
class EnemyControl;
class GameObject;
class King;
class PlayerMove;
class Text;

// The roster of the seven players of a match: their entries, bodies, bot
// controllers, the crown and the labels over the bodies. Every scoring event
// of the arena comes in here, and the match driver starts, stops and resets
// all players through it. The entries, bodies, bot controllers and crown are
// gathered from this object's children in hierarchy order when it is created
// (the human first, then bots 1 to 6); the labels are set by the scene.
class PlayersManager : public Component, public SingleInstance<PlayersManager> {
public:
    // The live roster's entries, index = player id, 7 entries; empty outside a match scene.
    static const std::vector<PlayerData*>& playerDatas() { return Entries::Get(); }
    std::vector<PlayerMove*> playerMoves;      // index = player id, 7 entries
    std::vector<EnemyControl*> enemyControls;  // 6 entries; entry k steers player k + 1
    std::vector<Text*> text_names;             // name label over each body (scene data)
    std::vector<Text*> text_scores;            // score label over each body (scene data)
    King* kingPlayer = nullptr;
    Animator* anim_sizeUp = nullptr;  // the human's size-up indicator (scene data)

    void Awake() override;
    void OnDestroy() override;

    // Before each match: entries, name labels, bodies at their spawn points, score labels.
    void PreparePlayers();
    // The skins the next PreparePlayers dresses the bodies in (the human's first), found without
    // drawing from the game's sequence: the loading screen makes their models ahead. It holds
    // while nothing else draws in between.
    std::vector<int32_t> UpcomingSkins() const;
    // At "Go!": bodies and bots start, the follow habits start rotating.
    void BeginPlayer();
    // At the end of the clock: bodies and bots stop, the rotation stops.
    void FinishPlayer();
    // Main menu reset: bodies parked, bots stopped, crown parked.
    void Reset();

    // One point (a tile, a gem, a magnet); for the human also the skin tasks hear of it.
    void AddScore(int32_t id);
    // Bonus points from the leaderboard, ignored while that player is falling.
    void AddScore(int32_t id, int32_t score);
    void DeductScore(int32_t id);
    void LootCollect(int32_t id);
    void MagnetCollect(int32_t id);
    void FallPlayer(int32_t id);
    // The crown follows the body of id; a human lead counts one second in the lead.
    void UpdateKingPlayer(int32_t id);
    // Score labels: empty at 0, red for a bot ahead of the human, white otherwise.
    void UpdateScores();
    // Every body checks whether its score buys a size step, in id order.
    void VerifySizes();
    void PlaySizeUP();
    glm::vec3 PlayerPos(int32_t id) const;
    // The body's node of id (owned by the scene).
    GameObject* PlayerTransform(int32_t id) const;
    void EnemyRestore(int32_t id);
    void EnemyJumpTrack(int32_t id);
    void EnemyJump(int32_t id);
    void JumpPlayer(int32_t id);
    // One bot (drawn anew) chooses random targets.
    void RandomEnemyFollow();
    // One bot (drawn anew every 30 s) chases the human.
    void RandomPlayerFollow();

    // The main colour of a skin (name labels, leaderboard rows).
    static glm::vec4 MainColor(int32_t skin);

    static constexpr int kPlayers = 7;
    static constexpr int kBots = 6;

private:
    using Entries = OwnedTable<PlayersManager, std::vector<PlayerData*>>;
    struct Seat {
        PlayerData::Choice choice;
        int32_t medal = -1;  // the rank medal on its label; -1 without a label
    };

    // What PreparePlayers draws, in its order: each entry's choice, then its label's medal.
    std::vector<Seat> DrawSeats() const;

    bool isPlayerFall(int32_t id) const;
    // The human's match score changed: the score tasks of the skin carousel look again.
    void RefreshScoreTasks();
    bool ValidId(int32_t id) const;
    PlayerMove* Body(int32_t id) const;
    EnemyControl* Bot(int32_t id) const;
    void SetScoreLabel(int32_t id, int32_t humanScore);
    void ShakeCamera();
};

}  // namespace arena
