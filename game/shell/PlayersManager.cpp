/*
 * Runs a match's roster by player id: one id selects an entry, a body and, shifted by one, a bot
 * controller. Awake gathers these from the children and numbers them, and PreparePlayers must then
 * fill the entries before a match begins. Scoring events change only the entries; the labels
 * follow when UpdateScores runs. The human is id 0, and its events also reach the profile's
 * statistics and the skin carousel.
 */
#include "game/shell/PlayersManager.h"

#include <string>

#include "game/arena/EnemyControl.h"
#include "game/arena/King.h"
#include "game/arena/PlayerMove.h"
#include "game/menus/SkinSelection.h"
#include "game/presentation/CameraManager.h"
#include "game/presentation/SkinManager.h"
#include "game/shell/GameData.h"
#include "game/shell/PlayerData.h"
#include "game/shell/StaticValues.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SaturatingAdd.h"
#include "platform/ui/Text.h"

namespace arena {
namespace {

constexpr int kRankSprites = 19;
constexpr float kFollowRotation = 30.0f;
constexpr int kPickupShake = 1;  // the camera shake of a gem or magnet picked up by the human
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Bounds-checked lookup that yields null outside the list, so callers can pass an unchecked id or
// use a label list shorter than the roster.
template <class T>
T* At(const std::vector<T*>& list, int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(list.size())) {
        return nullptr;
    }
    return list[static_cast<size_t>(index)];
}

}  // namespace

void PlayersManager::Awake() {
    PublishInstance(this);
    // Take hands back an emptied table, so entries from an earlier owner are not mixed in.
    std::vector<PlayerData*>& entries = Entries::Take(this);
    playerMoves.clear();
    enemyControls.clear();
    Owner()->GetComponentsInChildren(entries, true);
    Owner()->GetComponentsInChildren(playerMoves, true);
    Owner()->GetComponentsInChildren(enemyControls, true);
    kingPlayer = Owner()->GetComponentInChildren<King>(true);
    // A wrong count is logged but does not stop the setup; the numbering below skips the places
    // that are missing.
    if (entries.size() != kPlayers || playerMoves.size() != kPlayers ||
        enemyControls.size() != kBots) {
        Log::Line("ROSTER expects 7 entries, 7 bodies and 6 bots; found " +
                  std::to_string(entries.size()) + ", " + std::to_string(playerMoves.size()) +
                  ", " + std::to_string(enemyControls.size()));
    }
    for (int32_t i = 0; i < kPlayers; ++i) {
        if (PlayerData* entry = At(entries, i)) {
            entry->id = i;
        }
        if (PlayerMove* body = At(playerMoves, i)) {
            body->playerID = i;
        }
    }
}

void PlayersManager::OnDestroy() {
    // The entries die with this object; a later roster gathers its own.
    Entries::Release(this);
}

// An id counts as valid only when it has both an entry and a body, so the scoring methods may
// index the entries directly after this check.
bool PlayersManager::ValidId(int32_t id) const {
    return id >= 0 && id < static_cast<int32_t>(playerDatas().size()) &&
           id < static_cast<int32_t>(playerMoves.size());
}

PlayerMove* PlayersManager::Body(int32_t id) const {
    return At(playerMoves, id);
}

// Bot lists start at player 1: id 1 reads index 0 and id 6 reads index 5. The human's id 0 gives
// index -1 and so null, which makes the Enemy methods do nothing for the human.
EnemyControl* PlayersManager::Bot(int32_t id) const {
    return At(enemyControls, id - 1);
}

glm::vec4 PlayersManager::MainColor(int32_t skin) {
    const SkinManager* skins = SkinManager::Instance();
    return skins != nullptr ? skins->ColorsOf(skin).color : kWhite;
}

// The single place where seats are drawn, shared by the preview and the real preparation, so both
// use the random sequence in the same order.
std::vector<PlayersManager::Seat> PlayersManager::DrawSeats() const {
    const int32_t humanRank = GameData::data() != nullptr ? GameData::data()->stat_rankId : 0;
    const std::vector<PlayerData*>& entries = playerDatas();
    std::vector<Seat> seats(entries.size());
    for (int32_t i = 0; i < static_cast<int32_t>(entries.size()); ++i) {
        Seat& seat = seats[static_cast<size_t>(i)];
        seat.choice = entries[static_cast<size_t>(i)]->Choose();
        // A seat without a label draws no medal, so the number of labels affects the later draws.
        // With seven labels, each of the six bots takes three draws (name, skin, medal) and the
        // human none.
        if (At(text_names, i) != nullptr) {
            seat.medal = i == 0 ? humanRank : Random::Range(0, kRankSprites);
        }
    }
    return seats;
}

std::vector<int32_t> PlayersManager::UpcomingSkins() const {
    // The generator's place is saved and put back around a trial draw. Without the return, the
    // next PreparePlayers would continue further along the sequence and dress the bodies in other
    // skins.
    const Xoshiro128 place = Random::Place();
    const std::vector<Seat> seats = DrawSeats();
    Random::Return(place);
    std::vector<int32_t> skins;
    for (const Seat& seat : seats) {
        skins.push_back(seat.choice.skin);
    }
    return skins;
}

void PlayersManager::PreparePlayers() {
    const std::vector<PlayerData*>& entries = playerDatas();
    // Seats are drawn in full before any body is prepared, so nothing that Prepare does can shift
    // these draws away from the ones UpcomingSkins foresaw.
    const std::vector<Seat> seats = DrawSeats();
    for (int32_t i = 0; i < static_cast<int32_t>(entries.size()); ++i) {
        PlayerData* entry = entries[static_cast<size_t>(i)];
        const Seat& seat = seats[static_cast<size_t>(i)];
        entry->Take(seat.choice);
        Text* label = At(text_names, i);
        // Only the label work is skipped; the entry has already taken its choice.
        if (label == nullptr) {
            continue;
        }
        // The name comes from the player (or the bot table): escaped so that it shows as typed.
        label->SetText("<sprite=" + std::to_string(seat.medal) + ">" + Text::EscapeMarkup(entry->name));
        label->color = MainColor(entry->skin);
    }
    // Bodies come after the entries, which by now hold the new names, skins and zero scores.
    // UpdateScores then blanks the score labels left from the previous match.
    for (PlayerMove* body : playerMoves) {
        body->Prepare();
    }
    UpdateScores();
}

void PlayersManager::BeginPlayer() {
    for (int32_t i = 0; i < kPlayers; ++i) {
        if (PlayerMove* body = Body(i)) {
            body->Begin();
        }
        // Index i is a place in the bot list here, not a player id: the pass that starts body 0
        // also starts the bot steering player 1, whose body starts in the next pass.
        if (i < kBots) {
            if (EnemyControl* bot = At(enemyControls, i)) {
                bot->Begin();
            }
        }
    }
    // The first pick has no delay, then a new one follows every 30 seconds. FinishPlayer cancels
    // the timer by this same name, so the two strings must stay equal.
    InvokeRepeating("RandomPlayerFollow", 0.0f, kFollowRotation,
                    &PlayersManager::RandomPlayerFollow);
    // Drawn once per start; unlike the chaser, this pick is not put on a timer.
    RandomEnemyFollow();
}

void PlayersManager::FinishPlayer() {
    for (int32_t i = 0; i < kPlayers; ++i) {
        if (PlayerMove* body = Body(i)) {
            body->Finish();
        }
        if (i < kBots) {
            if (EnemyControl* bot = At(enemyControls, i)) {
                bot->Stop();
            }
        }
    }
    CancelInvoke("RandomPlayerFollow");
}

void PlayersManager::Reset() {
    for (int32_t i = 0; i < kPlayers; ++i) {
        if (PlayerMove* body = Body(i)) {
            body->Reset();
        }
        if (i < kBots) {
            if (EnemyControl* bot = At(enemyControls, i)) {
                bot->Stop();
            }
        }
    }
    if (kingPlayer != nullptr) {
        kingPlayer->StopFollow();
    }
}

void PlayersManager::AddScore(int32_t id) {
    // Unknown ids are reported and dropped before the entries are indexed.
    if (!ValidId(id)) {
        Log::Line("ROSTER score for unknown player " + std::to_string(id));
        return;
    }
    playerDatas()[static_cast<size_t>(id)]->score += StaticValues::Score;
    if (id == 0) {
        RefreshScoreTasks();
    }
}

void PlayersManager::AddScore(int32_t id, int32_t score) {
    // The validity check comes first because isPlayerFall answers false for an id without a body.
    if (!ValidId(id) || isPlayerFall(id)) {
        return;
    }
    playerDatas()[static_cast<size_t>(id)]->score += score;
}

void PlayersManager::DeductScore(int32_t id) {
    if (!ValidId(id)) {
        return;
    }
    // No lower limit is applied here: a score of 0 becomes -1, and its label would then show "-1".
    playerDatas()[static_cast<size_t>(id)]->score -= 1;
    if (id == 0) {
        RefreshScoreTasks();
    }
}

void PlayersManager::RefreshScoreTasks() {
    if (SkinSelection* skins = SkinSelection::Instance()) {
        // Reads entry 0 unchecked, so callers must have passed ValidId for the human first.
        skins->RefreshScores(playerDatas()[0]->score);
    }
}

void PlayersManager::LootCollect(int32_t id) {
    if (id == 0) {
        ShakeCamera();
        if (GameData::data() != nullptr) {
            // The addition saturates, so a count at its maximum stays there instead of
            // overflowing. It is raised before the carousel is told to refresh.
            GameData::data()->stat_gems = SaturatingAdd(GameData::data()->stat_gems, 1);
        }
        if (SkinSelection* skins = SkinSelection::Instance()) {
            skins->RefreshGems();
        }
    }
    AddScore(id);
}

void PlayersManager::MagnetCollect(int32_t id) {
    if (id == 0) {
        ShakeCamera();
        if (GameData::data() != nullptr) {
            GameData::data()->stat_magnets = SaturatingAdd(GameData::data()->stat_magnets, 1);
        }
        if (SkinSelection* skins = SkinSelection::Instance()) {
            skins->RefreshMagnet();
        }
    }
    // The magnet effect applies to bots as well as the human; an id without a body skips it, and
    // AddScore then logs that id.
    if (PlayerMove* body = Body(id)) {
        body->Magnet();
    }
    AddScore(id);
}

void PlayersManager::ShakeCamera() {
    if (CameraManager* camera = CameraManager::Instance()) {
        camera->Impulse(kPickupShake);
    }
}

void PlayersManager::FallPlayer(int32_t id) {
    if (PlayerMove* body = Body(id)) {
        body->FallDown();
    } else {
        Log::Line("ROSTER fall of unknown player " + std::to_string(id));
    }
}

void PlayersManager::UpdateKingPlayer(int32_t id) {
    if (kingPlayer != nullptr && Body(id) != nullptr) {
        kingPlayer->UpdateTarget(PlayerTransform(id));
    }
    // Each call with id 0 adds one, so the statistic measures seconds only as long as the caller
    // reports the leader once a second.
    if (id == 0 && GameData::data() != nullptr) {
        GameData::data()->stat_king = SaturatingAdd(GameData::data()->stat_king, 1);
        if (SkinSelection* skins = SkinSelection::Instance()) {
            skins->RefreshKing();
        }
    }
}

void PlayersManager::UpdateScores() {
    const std::vector<PlayerData*>& entries = playerDatas();
    if (entries.empty()) {
        return;
    }
    // Read once, so that every label in this pass is compared with the same human score.
    const int32_t humanScore = entries[0]->score;
    for (int32_t i = 0; i < static_cast<int32_t>(entries.size()); ++i) {
        SetScoreLabel(i, humanScore);
    }
}

// The id must index an existing entry, which the loop in UpdateScores ensures; only the label may
// be absent.
void PlayersManager::SetScoreLabel(int32_t id, int32_t humanScore) {
    Text* label = At(text_scores, id);
    if (label == nullptr) {
        return;
    }
    const int32_t score = playerDatas()[static_cast<size_t>(id)]->score;
    if (score == 0) {
        if (!label->GetText().empty()) {
            label->SetText("");
        }
        return;
    }
    // Short numbers stay in the string's own buffer: no allocation per update.
    const std::string shown = std::to_string(score);
    // The text is set only when it differs, so an unchanged score costs no label update.
    if (label->GetText() != shown) {
        label->SetText(shown);
    }
    // With the human at 5, a bot at 8 turns red while a bot at 5 stays white. The human's own
    // label is compared with itself and so is white.
    label->color = score > humanScore ? kRed : kWhite;
}

void PlayersManager::VerifySizes() {
    for (PlayerMove* body : playerMoves) {
        body->SizeUpVerify();
    }
}

void PlayersManager::PlaySizeUP() {
    if (anim_sizeUp == nullptr) {
        return;
    }
    anim_sizeUp->SetEnabled(true);
    anim_sizeUp->Play("1", 0, 0.0f);
}

glm::vec3 PlayersManager::PlayerPos(int32_t id) const {
    GameObject* node = PlayerTransform(id);
    // An unknown id yields the origin, which a caller cannot tell from a body really standing
    // there.
    return node != nullptr ? node->Position() : glm::vec3(0.0f);
}

GameObject* PlayersManager::PlayerTransform(int32_t id) const {
    PlayerMove* body = Body(id);
    return body != nullptr ? body->ThisTransform() : nullptr;
}

void PlayersManager::EnemyRestore(int32_t id) {
    if (EnemyControl* bot = Bot(id)) {
        bot->Restore();
    }
}

void PlayersManager::EnemyJumpTrack(int32_t id) {
    if (EnemyControl* bot = Bot(id)) {
        bot->JumpTrack();
    }
}

void PlayersManager::EnemyJump(int32_t id) {
    if (EnemyControl* bot = Bot(id)) {
        bot->Jump();
    }
}

void PlayersManager::JumpPlayer(int32_t id) {
    if (PlayerMove* body = Body(id)) {
        body->Jump();
    }
}

// Flags are cleared on every bot before one is picked, so at most one holds the habit. The same
// bot may be drawn again, and it may also be the one chasing the human, since the two flags are
// independent.
void PlayersManager::RandomEnemyFollow() {
    for (EnemyControl* bot : enemyControls) {
        bot->FollowRandom = false;
    }
    if (EnemyControl* bot = At(enemyControls, Random::Range(0, kBots))) {
        bot->FollowRandom = true;
    }
}

void PlayersManager::RandomPlayerFollow() {
    for (EnemyControl* bot : enemyControls) {
        bot->FollowPlayer = false;
    }
    if (EnemyControl* bot = At(enemyControls, Random::Range(0, kBots))) {
        bot->FollowPlayer = true;
    }
}

bool PlayersManager::isPlayerFall(int32_t id) const {
    PlayerMove* body = Body(id);
    // An id without a body counts as not falling.
    return body != nullptr && body->isFall;
}

}  // namespace arena
