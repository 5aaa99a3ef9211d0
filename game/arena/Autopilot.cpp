#include "game/arena/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "game/arena/Block.h"
#include "game/arena/BlockManager.h"
#include "game/arena/ItemLoot.h"
#include "game/arena/ItemMagnet.h"
#include "game/arena/ItemsManager.h"
#include "game/arena/PlayerMove.h"
#include "game/arena/SmoothDamp.h"
#include "game/arena/StartPositions.h"
#include "game/shell/PlayersManager.h"
#include "game/shell/StaticValues.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/ScriptedTouches.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Screen.h"

namespace arena {

namespace {

constexpr float kLane = StaticValues::kLaneSpacing;
constexpr float kHorizon = 0.8f;         // seconds a plan looks ahead: about what the screen shows
constexpr float kPlanStep = 0.025f;      // seconds per step of a plan (under a tile at top speed)
constexpr float kSwipeLatency = 0.05f;   // a swipe reaches the body about three frames later
constexpr float kBranchTimes[] = {0.5f, 0.8f, 1.1f};  // when a plan may turn once more
constexpr float kNextThought = 0.1f;     // a person needs a moment to change their mind
constexpr float kFingerBusy = 0.1f;      // a swipe's drag and lift before the finger can swipe again
constexpr float kFallCost = 25.0f;       // a fall loses three seconds of tiles and the speed
constexpr float kCentrePull = 8.0f;      // what the border's nearness at a plan's end costs
constexpr float kGemWorth = 1.0f;
constexpr float kMagnetWorth = 2.5f;     // its point and the gems it pulls in
constexpr float kKeepBonus = 4.5f;       // a person turns for a clear gain, not for a few tiles
constexpr float kReversePenalty = 0.4f;  // nor turn about without a reason
constexpr float kSinkMargin = 0.2f;      // a touched tile still carries a body this long after it starts to sink
constexpr float kAirborneLift = 0.15f;   // above the standing height by this much, the body is in the air
constexpr int32_t kSwipeWait = 10;       // game ticks a swipe may take to reach the body
constexpr int32_t kContestCells = 10;    // how far ahead another body's lane is marked
constexpr float kSwipePixels = 64.0f;    // a drag well past the recognition distance
constexpr int kFinger = 1;
constexpr float kComebackLead = 0.25f;     // seconds before a fallen body returns that its way is chosen
constexpr double kComebackHold = 0.15;     // seconds the finger stays down past the return
constexpr float kRespawnLift = 3.0f;       // a fallen body comes back this far above the respawn point

float Worth(float t) {
    return 1.0f / (1.0f + 1.5f * t);
}

}  // namespace

void Autopilot::Start() {
    BindScene();
}

bool Autopilot::BindScene() {
    PlayersManager* roster = PlayersManager::Instance();
    if (roster == nullptr || roster->playerMoves.empty() || BlockManager::Instance() == nullptr) {
        return false;
    }
    body_ = roster->playerMoves[0];
    others_.assign(roster->playerMoves.begin() + 1, roster->playerMoves.end());
    MapFloor();
    return body_ != nullptr;
}

// The grid is read off the tiles themselves: they lie on lanes kLane apart.
void Autopilot::MapFloor() {
    const std::vector<Block*>& blocks = BlockManager::Instance()->blocks;
    if (blocks.empty()) {
        return;
    }
    glm::vec2 low(1e9f);
    glm::vec2 high(-1e9f);
    for (Block* block : blocks) {
        const glm::vec3 p = block->Owner()->Position();
        low = glm::min(low, glm::vec2(p.x, p.z));
        high = glm::max(high, glm::vec2(p.x, p.z));
    }
    spacing_ = kLane;
    origin_ = low;
    columns_ = static_cast<int32_t>(std::lround((high.x - low.x) / spacing_)) + 1;
    rows_ = static_cast<int32_t>(std::lround((high.y - low.y) / spacing_)) + 1;
    tileTop_ = StaticValues::block_initOffset;
    const size_t count = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
    cells_.assign(count, nullptr);
    cellBonus_.assign(count, 0.0f);
    cellContest_.assign(count, 1e9f);
    visited_.assign(count, 0u);
    marked_.reserve(count);
    centre_ = (low + high) * 0.5f;
    radius_ = 0.0f;
    for (Block* block : blocks) {
        const glm::vec3 p = block->Owner()->Position();
        radius_ = std::max(radius_, glm::length(glm::vec2(p.x, p.z) - centre_));
        const int32_t cell = CellAt(glm::vec2(p.x, p.z));
        if (cell >= 0) {
            cells_[static_cast<size_t>(cell)] = block;
        }
    }
    // The jump as the body flies it: 0.5 s towards 30 up, 0.5 s towards 55 down, then straight down.
    curveStep_ = Time::FixedDeltaTime();
    jumpCurve_.clear();
    float y = 0.0f;
    float speed = 25.0f;
    float velocity = 0.0f;
    for (float t = 0.0f; t < 3.0f; t += curveStep_) {
        if (t < 1.0f) {
            const float target = t < 0.5f ? 30.0f : -StaticValues::player_down;
            speed = SmoothDamp::Step(speed, target, velocity, 0.25f, curveStep_);
        } else {
            speed = -StaticValues::player_down;
        }
        y += speed * curveStep_;
        jumpCurve_.push_back(y);
    }
}

void Autopilot::MapPickups() {
    ItemsManager* items = ItemsManager::Instance();
    pickups_.clear();
    if (items == nullptr) {
        return;
    }
    pickupVariant_ = items->CurrentVariant();
    for (ItemLoot* loot : items->Loot(pickupVariant_)) {
        const glm::vec3& home = loot->HomePosition();
        pickups_.push_back({loot, CellAt(glm::vec2(home.x, home.z)), kGemWorth});
    }
    for (ItemMagnet* magnet : items->Magnets(pickupVariant_)) {
        const glm::vec3& home = magnet->HomePosition();
        pickups_.push_back({magnet, CellAt(glm::vec2(home.x, home.z)), kMagnetWorth});
    }
}

void Autopilot::Update() {
    if (body_ == nullptr && !BindScene()) {
        return;
    }
    if (cells_.empty()) {
        MapFloor();
        if (cells_.empty()) {
            return;
        }
    }
    if (ItemsManager* items = ItemsManager::Instance(); items != nullptr && items->CurrentVariant() != pickupVariant_) {
        MapPickups();
    }
    Watch();
    if (touches == nullptr) {
        return;
    }
    const double now = Time::Now();
    if (Time::FrameCount() != frameSeen_) {
        frameSeen_ = Time::FrameCount();
        frameSeconds_ = std::max(now - frameStart_, 1.0 / 240.0);
        frameStart_ = now;
    }
    MoveFinger(now);
    if (body_->isFall) {
        PrepareComeback();
        return;
    }
    if (!body_->Enabled()) {
        return;
    }
    ticksSinceSwipe_++;
    if (now < nextLook_ || !touches->Idle() || queuedSwipe_ != kNone || holdUntil_ >= 0.0) {
        return;
    }
    nextLook_ = now + lookInterval;
    Decide();
}

// Mirrors the body's own jump clock: it counts while the body is enabled and
// restarts with each jump, so a plan knows when the next automatic jump can come.
void Autopilot::Watch() {
    if (body_->isFall && !wasFalling_) {
        fallStart_ = Time::Now();
        comebackPlanned_ = false;
    }
    wasFalling_ = body_->isFall;
    const bool jumping = body_->IsJumping();
    if (jumping && !wasJumping_) {
        jumpClock_ = 0.0f;
        jumpBase_ = body_->ThisTransform()->Position().y;
        sinceJump_ = 0.0f;
    }
    wasJumping_ = jumping;
    if (body_->Enabled()) {
        sinceJump_ += Time::DeltaTime();
        jumpClock_ += Time::DeltaTime();
    }
}

// Picks the heading whose plans promise most, with a little loyalty to the
// current one, and swipes for it when it differs.
void Autopilot::Decide() {
    current_ = CurrentHeading();
    const Heading current = current_;
    MarkContested();
    float bestValue = -1e9f;
    Heading best = current;
    for (int32_t h = kPlusX; h <= kMinusZ; ++h) {
        const Heading heading = static_cast<Heading>(h);
        bool straight = true;
        float value = PlanValue(heading, straight);
        // Loyal to the way it goes while going on is fine; not when going on
        // needs a turn later anyway, else it waits for that turn too long.
        if (heading == current && straight) {
            value += kKeepBonus;
        } else if (Reverse(heading, current)) {
            value -= kReversePenalty;
        }
        if (value > bestValue) {
            bestValue = value;
            best = heading;
        }
    }
    ClearMarks();
    if (current != kNone && best != current) {
        Swipe(best);
    }
}

// A fallen body comes back at the respawn point going the way it went, unless
// a finger holds a swipe at that moment. So a moment before the return the
// person picks the way on from there and keeps the finger down until the body
// is back.
void Autopilot::PrepareComeback() {
    const double elapsed = Time::Now() - fallStart_;
    if (comebackPlanned_ || elapsed < StaticValues::falldown_time - kComebackLead || !touches->Idle()) {
        return;
    }
    const StartPositions* spawns = StartPositions::Instance();
    if (spawns == nullptr || spawns->GetRespawn() == nullptr || lastHeading_ == kNone) {
        return;
    }
    comebackPlanned_ = true;
    comeback_ = true;
    comebackFrom_ = spawns->GetRespawn()->Position() + glm::vec3(0.0f, kRespawnLift, 0.0f);
    MarkContested();
    float bestValue = -1e9f;
    Heading best = lastHeading_;
    for (int32_t h = kPlusX; h <= kMinusZ; ++h) {
        const Heading heading = static_cast<Heading>(h);
        current_ = heading;  // the way is set before the body is back: no turn to wait for
        bool straight = true;
        const float plan = PlanValue(heading, straight);
        const float value = plan + (heading == lastHeading_ && straight ? kKeepBonus : 0.0f);
        if (value > bestValue) {
            bestValue = value;
            best = heading;
        }
    }
    ClearMarks();
    comeback_ = false;
    if (best == lastHeading_) {
        return;
    }
    Press(best);
    holdUntil_ = fallStart_ + StaticValues::falldown_time + kComebackHold;
    pendingSwipe_ = best;
    ticksSinceSwipe_ = 0;
    swipes_++;
}

// The best of: this heading all the way, or this heading and one more turn
// later. A later turn is a later decision, so it comes no sooner than a person
// could make it: after the next look and a reaction, or, behind a swipe made
// now, once that finger has lifted and the person has reacted again. Plans
// that count on quicker turns put off every turn until it is too late.
float Autopilot::PlanValue(Heading first, bool& straightBest) const {
    const Heading current = current_;
    const bool turned = first != current && !comeback_;
    // A turn reaches the body only after the eye, the finger and the touch screen.
    const float latency = kSwipeLatency + perceptionDelay;
    const float earliestTurn = turned ? 2.0f * latency + kFingerBusy : latency + kNextThought;
    float best = -1e9f;
    straightBest = true;
    float lastSplit = -1.0f;
    for (int32_t branch = -1; branch < static_cast<int32_t>(std::size(kBranchTimes)); ++branch) {
        const float split = branch < 0 ? kHorizon : std::max(kBranchTimes[branch], earliestTurn);
        if (branch >= 0 && (split >= kHorizon || split == lastSplit)) {
            continue;
        }
        lastSplit = split;
        for (int32_t h = kPlusX; h <= kMinusZ; ++h) {
            const Heading second = static_cast<Heading>(h);
            // A straight plan keeps its heading; a turning one changes it.
            if ((branch < 0) != (second == first)) {
                continue;
            }
            Probe probe = Root();
            planStamp_++;
            float t = 0.0f;
            if (turned) {
                Advance(probe, current, latency, t, false);
                t += latency;
            }
            Advance(probe, first, split - t, t, turned);
            if (branch >= 0 && !probe.fell) {
                Advance(probe, second, kHorizon - split, split, true);
            }
            Finish(probe, branch < 0 ? first : second);
            if (probe.value > best) {
                best = probe.value;
                straightBest = branch < 0;
            }
        }
    }
    return best;
}

// The body as it is now, as the start of every plan.
Autopilot::Probe Autopilot::Root() const {
    Probe probe;
    const glm::vec3 p = comeback_ ? comebackFrom_ : body_->ThisTransform()->Position();
    probe.position = glm::vec2(p.x, p.z);
    probe.sinceJump = sinceJump_;
    probe.airborne = (!comeback_ && body_->IsJumping()) || p.y > StandHeight() + kAirborneLift;
    if (!comeback_ && body_->IsJumping()) {
        probe.jumpClock = jumpClock_;
        probe.jumpBase = jumpBase_;
    } else if (probe.airborne) {
        probe.jumpClock = 1.0f;  // coming straight down
        probe.jumpBase = p.y - JumpHeight(1.0f);
    }
    return probe;
}

// Plays the plan forward for seconds along heading; a turn first pulls the
// body onto the nearest lane across its new way, as the body does.
void Autopilot::Advance(Probe& probe, Heading heading, float seconds, float startTime, bool turned) const {
    if (turned) {
        if (heading == kPlusX || heading == kMinusX) {
            probe.position.y = std::round(probe.position.y / kLane) * kLane;
        } else {
            probe.position.x = std::round(probe.position.x / kLane) * kLane;
        }
    }
    for (float t = 0.0f; t < seconds && !probe.fell; t += kPlanStep) {
        Step(probe, heading, startTime + t);
    }
}

bool Autopilot::Step(Probe& probe, Heading heading, float t) const {
    const float factor = BodySpeed();
    probe.position += Direction(heading) * (StaticValues::player_move * factor * kPlanStep);
    probe.sinceJump += kPlanStep;
    if (probe.airborne) {
        probe.jumpClock += kPlanStep;
        const float y = probe.jumpBase + JumpHeight(probe.jumpClock) * factor;
        if (probe.jumpClock < 0.6f || y > StandHeight()) {
            return true;
        }
        probe.airborne = false;
        probe.lastCell = -2;
    }
    const int32_t cell = CellAt(probe.position);
    if (cell == probe.lastCell) {
        return true;
    }
    probe.lastCell = cell;
    if (!Solid(cell, t)) {
        if (probe.sinceJump > StaticValues::jumpDelay) {
            probe.airborne = true;
            probe.jumpClock = 0.0f;
            probe.jumpBase = StaticValues::jumpHeigh;
            probe.sinceJump = 0.0f;
            return true;
        }
        probe.fell = true;
        probe.value -= kFallCost * Worth(t);
        return false;
    }
    const size_t index = static_cast<size_t>(cell);
    if (visited_[index] == planStamp_) {
        return true;
    }
    visited_[index] = planStamp_;
    // A person does not count the tiles on the way, only what stands out: gems and magnets.
    const float share = cellContest_[index] < t ? 0.3f : 1.0f;
    probe.value += cellBonus_[index] * Worth(t) * share;
    return true;
}

// What lies beyond the horizon: a flight still has to land, and a body on the
// floor is better off with floor ahead of it.
void Autopilot::Finish(Probe& probe, Heading heading) const {
    float t = kHorizon;
    while (probe.airborne && !probe.fell && t < kHorizon + 2.0f) {
        Step(probe, heading, t);
        t += kPlanStep;
    }
    if (probe.fell) {
        return;
    }
    const glm::vec2 step = Direction(heading) * kLane;
    glm::vec2 at = probe.position;
    for (int32_t i = 0; i < 4; ++i) {
        at += step;
        if (!Solid(CellAt(at), t)) {
            break;
        }
        probe.value += 0.15f;
    }
    // Far out, every way on soon meets the border: a person keeps to the open middle.
    const float out = glm::length(probe.position - centre_) / std::max(radius_, 1.0f);
    probe.value -= kCentrePull * out * out;
}

// Where the other bodies are about to run: a ready tile another body reaches
// first is worth less.
void Autopilot::MarkContested() {
    for (const Pickup& pickup : pickups_) {
        if (pickup.cell >= 0 && pickup.item->IsAvailable() && !pickup.item->IsFlying()) {
            if (cellBonus_[static_cast<size_t>(pickup.cell)] == 0.0f &&
                cellContest_[static_cast<size_t>(pickup.cell)] > 1e8f) {
                marked_.push_back(pickup.cell);
            }
            cellBonus_[static_cast<size_t>(pickup.cell)] += pickup.worth;
        }
    }
    for (PlayerMove* other : others_) {
        if (other == nullptr || !other->Enabled() || other->isFall || other->Body() == nullptr) {
            continue;
        }
        const Heading heading = VelocityHeading(other);
        if (heading == kNone) {
            continue;
        }
        const glm::vec3 p = other->ThisTransform()->Position();
        const float speed = StaticValues::player_move * std::max(other->Speed(), 1.0f);
        const glm::vec2 step = Direction(heading) * kLane;
        glm::vec2 at(p.x, p.z);
        for (int32_t i = 0; i < kContestCells; ++i) {
            const int32_t cell = CellAt(at);
            if (cell >= 0) {
                const size_t index = static_cast<size_t>(cell);
                if (cellBonus_[index] == 0.0f && cellContest_[index] > 1e8f) {
                    marked_.push_back(cell);
                }
                cellContest_[index] = std::min(cellContest_[index], static_cast<float>(i) * kLane / speed);
            }
            at += step;
        }
    }
}

void Autopilot::ClearMarks() {
    for (int32_t cell : marked_) {
        cellBonus_[static_cast<size_t>(cell)] = 0.0f;
        cellContest_[static_cast<size_t>(cell)] = 1e9f;
    }
    marked_.clear();
}

// The finger moves a moment after the eye has seen the reason; the moment is
// game time, so a slow screen does not make the person slower.
void Autopilot::Swipe(Heading heading) {
    queuedSwipe_ = heading;
    pressAt_ = Time::Now() + static_cast<double>(perceptionDelay);
    pendingSwipe_ = heading;
    ticksSinceSwipe_ = 0;
    swipes_++;
}

// Presses a swipe whose reaction time is over, and lifts a finger held through a return.
void Autopilot::MoveFinger(double now) {
    constexpr double kSameMoment = 1e-6;  // a reaction time of whole frames ends on its frame
    if (queuedSwipe_ != kNone && now + kSameMoment >= pressAt_) {
        Press(queuedSwipe_);
        touches->Release(kFinger);
        queuedSwipe_ = kNone;
    }
    if (holdUntil_ >= 0.0 && now + kSameMoment >= holdUntil_) {
        touches->Release(kFinger);
        holdUntil_ = -1.0;
    }
}

// Let go of the body (the screenshot tour does): a swipe already on its way
// still lands and a held finger still lifts, in the frames they had left.
void Autopilot::OnDisable() {
    if (touches == nullptr) {
        return;
    }
    const double now = Time::Now();
    auto framesUntil = [&](double when) { return static_cast<int>(std::max(0L, std::lround((when - now) / frameSeconds_))); };
    if (queuedSwipe_ != kNone) {
        touches->Wait(kFinger, framesUntil(pressAt_));
        Press(queuedSwipe_);
        touches->Release(kFinger);
        queuedSwipe_ = kNone;
    }
    if (holdUntil_ >= 0.0) {
        touches->Hold(kFinger, framesUntil(holdUntil_)).Release(kFinger);
        holdUntil_ = -1.0;
    }
}

// A finger goes down in the lower middle of the screen and drags well past the
// recognition distance over two frames: screen up is world +Z and screen right
// world +X, whatever the camera shows.
void Autopilot::Press(Heading heading) {
    const glm::vec2 from(static_cast<float>(Screen::Width()) * 0.5f, static_cast<float>(Screen::Height()) * 0.35f);
    glm::vec2 way(0.0f);
    switch (heading) {
        case kPlusX:
            way = {1.0f, 0.0f};
            break;
        case kMinusX:
            way = {-1.0f, 0.0f};
            break;
        case kPlusZ:
            way = {0.0f, 1.0f};
            break;
        case kMinusZ:
        case kNone:
            way = {0.0f, -1.0f};
            break;
    }
    touches->Press(kFinger, from).DragTo(kFinger, from + way * kSwipePixels, 2);
}

int32_t Autopilot::CellAt(glm::vec2 position) const {
    const int32_t column = static_cast<int32_t>(std::floor((position.x - origin_.x) / spacing_ + 0.5f));
    const int32_t row = static_cast<int32_t>(std::floor((position.y - origin_.y) / spacing_ + 0.5f));
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) {
        return -1;
    }
    return row * columns_ + column;
}

// Whether a body arriving in inSeconds finds floor under it: a ready or
// rising tile, or a touched one that has not yet gone down.
bool Autopilot::Solid(int32_t cell, float inSeconds) const {
    if (cell < 0) {
        return false;
    }
    const Block* block = cells_[static_cast<size_t>(cell)];
    if (block == nullptr) {
        return false;
    }
    if (block->isRestore) {
        return true;
    }
    return block->isActive && block->Timer() + inSeconds < StaticValues::block_downDelay + kSinkMargin;
}

float Autopilot::JumpHeight(float seconds) const {
    if (jumpCurve_.empty()) {
        return 0.0f;
    }
    const size_t index = std::min(jumpCurve_.size() - 1, static_cast<size_t>(std::max(0.0f, seconds) / curveStep_));
    if (seconds > static_cast<float>(jumpCurve_.size()) * curveStep_) {
        return jumpCurve_.back() - StaticValues::player_down * (seconds - static_cast<float>(jumpCurve_.size()) * curveStep_);
    }
    return jumpCurve_[index];
}

float Autopilot::StandHeight() const {
    const std::vector<SphereCollider*>& spheres = body_->Spheres();
    const float radius = spheres.empty() ? 0.5f : spheres[0]->Radius();
    return tileTop_ + radius * body_->ThisTransform()->LocalScale().y;
}

float Autopilot::BodySpeed() const {
    return body_->Speed() > 0.0f ? body_->Speed() : 1.0f;
}

// The way the body goes, or the way it was last swiped while that swipe is on its way.
Autopilot::Heading Autopilot::CurrentHeading() {
    const Heading moving = VelocityHeading(body_);
    if (moving != kNone) {
        lastHeading_ = moving;
    }
    if (pendingSwipe_ != kNone && (moving == pendingSwipe_ || ticksSinceSwipe_ >= kSwipeWait)) {
        pendingSwipe_ = kNone;
    }
    return pendingSwipe_ != kNone ? pendingSwipe_ : lastHeading_;
}

Autopilot::Heading Autopilot::VelocityHeading(const PlayerMove* body) {
    const Rigidbody* rb = body->Body();
    if (rb == nullptr) {
        return kNone;
    }
    const glm::vec3 v = rb->Velocity();
    if (std::fabs(v.x) > std::fabs(v.z) && std::fabs(v.x) > 1.0f) {
        return v.x > 0.0f ? kPlusX : kMinusX;
    }
    if (std::fabs(v.z) > 1.0f) {
        return v.z > 0.0f ? kPlusZ : kMinusZ;
    }
    return kNone;
}

glm::vec2 Autopilot::Direction(Heading heading) {
    switch (heading) {
        case kPlusX:
            return {1.0f, 0.0f};
        case kMinusX:
            return {-1.0f, 0.0f};
        case kPlusZ:
            return {0.0f, 1.0f};
        case kMinusZ:
            return {0.0f, -1.0f};
        case kNone:
            break;
    }
    return {0.0f, 0.0f};
}

bool Autopilot::Reverse(Heading a, Heading b) {
    return (a == kPlusX && b == kMinusX) || (a == kMinusX && b == kPlusX) || (a == kPlusZ && b == kMinusZ) ||
           (a == kMinusZ && b == kPlusZ);
}

}  // namespace arena
