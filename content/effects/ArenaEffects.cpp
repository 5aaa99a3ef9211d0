/*
 * Describes each particle system as plain data, then wraps those descriptions in prefabs that
 * build a small object tree for every copy. The root carries one system itself and named children
 * carry the rest. The fall and size-up effects stay white and hand their child systems to a
 * ParticleItem for tinting, while the gem and magnet effects have their colour built in. Trail
 * differs: it returns only a description, and its seed comes from the caller.
 */
#include "content/effects/ArenaEffects.h"

#include <string>

#include "game/presentation/ParticleItem.h"
#include "platform/core/GameObject.h"
#include "platform/particles/ParticleSystem.h"

namespace arena {

namespace {

const glm::vec4 kWhite(1.0f);

// Every effect draws from its own fixed seed, so effects never take numbers from the match's random sequence.
enum Seed : uint32_t {
    // The first name of each group sets the number and the rest count up from it, so kFallRing is
    // 102 and kSizeDots is 205. Inserting a name in the middle of a group renumbers those after it
    // and so changes their random draws.
    kFallDebris = 101, kFallRing, kFallSparks,
    kSizeGlow = 201, kSizeRing, kSizeSparkle, kSizeStreaks, kSizeDots,
    kGemStars = 301, kGemFlash,
    kMagnetRings = 401, kMagnetSparks,
    kLoopRing = 501, kLoopDots,
};

// A one-shot effect: a single cycle, nothing emitted over time, waiting for the game to play it.
ParticleEffect OneShot(float duration, uint32_t seed) {
    // With looping off and no emission over time, particles come only from the bursts added
    // afterwards. A system built on this needs at least one Burst call to show anything.
    ParticleEffect e;
    e.main.duration = duration;
    e.main.looping = false;
    e.main.playOnAwake = false;
    e.main.randomSeed = seed;
    e.emission.rateOverTime = 0.0f;
    return e;
}

// Adds to the burst list and does not replace it, so several calls on one effect stack up. The
// count is for one cycle: 8 particles over 3 cycles make 24, and maxParticles has to leave room
// for those alive together.
void Burst(ParticleEffect& e, int count, float time = 0.0f, int cycles = 1, float interval = 0.01f) {
    e.emission.bursts.push_back(ParticleBurst{time, count, cycles, interval});
}

// Works on its own copy of the effect and replaces any colour gradient set before, so it belongs
// last in a builder. Passing white twice gives the system no tint of its own.
ParticleEffect Faded(ParticleEffect e, const glm::vec4& from, const glm::vec4& to) {
    e.colorOverLifetime.enabled = true;
    e.colorOverLifetime.gradient = SkinLook::Fade({from, to});
    return e;
}

// Returns the component and not the object, because the callers store it in a ParticleItem
// channel. The new object hangs under the parent and shares its place in the tree.
ParticleSystem* AddSystem(GameObject* parent, const char* name, const ParticleEffect& effect) {
    GameObject* object = GameObject::Create(name, parent);
    return object->AddComponent<ParticleSystem>(effect);
}

// ---- fall burst -----------------------------------------------------------------

ParticleEffect FallDebris() {
    ParticleEffect e = OneShot(1.0f, kFallDebris);
    Burst(e, 26);
    e.main.startLifetime = {0.6f, 0.95f};
    e.main.startSpeed = {7.0f, 13.0f};
    e.main.startSize = {0.35f, 0.65f};
    // 6.28 radians is about one full turn, so the pieces start at any angle.
    e.main.startRotation = {0.0f, 6.28f};
    e.main.gravityModifier = 1.6f;
    e.main.maxParticles = 32;
    e.shape.type = ParticleShapeType::Hemisphere;
    e.shape.radius = 0.4f;
    e.rotationOverLifetime.angularVelocity = {-8.0f, 8.0f};
    e.damping.drag = 1.2f;
    e.sizeOverLifetime.enabled = true;
    // Pieces keep most of their size and then vanish quickly. One that lives 0.8 s is still at 80
    // percent after 0.56 s and shrinks to nothing in the last 0.24 s.
    e.sizeOverLifetime.size = ParticleCurve({{0.0f, 1.0f}, {0.7f, 0.8f}, {1.0f, 0.0f}});
    e.render.sprite = ParticleSprite::Square;
    return Faded(e, kWhite, kWhite);
}

ParticleEffect FallRing() {
    ParticleEffect e = OneShot(0.6f, kFallRing);
    // A single particle is the whole ring. It has no speed, so all its movement comes from the
    // size curve.
    Burst(e, 1);
    e.main.startLifetime = {0.45f, 0.45f};
    e.main.startSpeed = {0.0f, 0.0f};
    e.main.startSize = {7.0f, 7.0f};
    e.main.maxParticles = 2;
    e.shape.enabled = false;
    e.sizeOverLifetime.enabled = true;
    // The curve multiplies the start size of 7: the ring opens at 1.05, reaches 5.6 after 0.18 s
    // and takes the remaining 0.27 s to creep to 7. The fast start is what makes it read as a
    // shock wave.
    e.sizeOverLifetime.size = ParticleCurve({{0.0f, 0.15f}, {0.4f, 0.8f}, {1.0f, 1.0f}});
    e.render.mode = ParticleRenderMode::HorizontalBillboard;
    e.render.sprite = ParticleSprite::Ring;
    e.render.blend = ParticleBlend::Additive;
    return Faded(e, kWhite, kWhite);
}

ParticleEffect FallSparks() {
    ParticleEffect e = OneShot(0.6f, kFallSparks);
    Burst(e, 30);
    e.main.startLifetime = {0.25f, 0.5f};
    // The sparks leave faster than the debris but live half a second at most, and the drag brakes
    // them hard, so they mark the first instant of the burst and are gone before the debris.
    e.main.startSpeed = {10.0f, 20.0f};
    e.main.startSize = {0.15f, 0.28f};
    e.main.gravityModifier = 0.6f;
    e.main.maxParticles = 36;
    e.shape.type = ParticleShapeType::Sphere;
    e.shape.radius = 0.3f;
    e.damping.drag = 2.0f;
    e.render.mode = ParticleRenderMode::StretchedBillboard;
    e.render.sprite = ParticleSprite::Spark;
    e.render.blend = ParticleBlend::Additive;
    e.render.lengthScale = 0.12f;
    return Faded(e, kWhite, kWhite);
}

// ---- size-up ------------------------------------------------------------------

ParticleEffect SizeGlow() {
    ParticleEffect e = OneShot(0.8f, kSizeGlow);
    // Three puffs of 8 at 0, 0.08 and 0.16 s make 24 particles, which fit under the limit of 30.
    // Spreading them out makes the glow rise as a short column and not as one clump.
    Burst(e, 8, 0.0f, 3, 0.08f);
    e.main.startLifetime = {0.45f, 0.7f};
    e.main.startSpeed = {3.0f, 5.5f};
    e.main.startSize = {0.5f, 0.8f};
    e.main.maxParticles = 30;
    e.shape.type = ParticleShapeType::Cone;
    e.shape.angle = 12.0f;
    e.shape.radius = 0.5f;
    e.sizeOverLifetime.enabled = true;
    e.sizeOverLifetime.size = ParticleCurve::Linear(1.0f, 0.2f);
    e.render.blend = ParticleBlend::Additive;
    // Only the alpha falls; the colour stays white so that a tint keeps its hue until the glow is
    // gone.
    return Faded(e, kWhite, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
}

ParticleEffect SizeRing() {
    ParticleEffect e = OneShot(0.8f, kSizeRing);
    Burst(e, 1);
    // The second ring starts while the first is still growing. Each lives 0.5 s, so both show from
    // 0.15 to 0.5 s and the last ends at 0.65 s, within the 0.8 s cycle. The limit must stay at 2
    // or more for this.
    Burst(e, 1, 0.15f);
    e.main.startLifetime = {0.5f, 0.5f};
    e.main.startSpeed = {0.0f, 0.0f};
    e.main.startSize = {4.0f, 4.0f};
    e.main.maxParticles = 3;
    e.shape.enabled = false;
    e.sizeOverLifetime.enabled = true;
    // Each ring grows from 1.2 to 4 units across its life, since the curve scales the start size
    // of 4.
    e.sizeOverLifetime.size = ParticleCurve::Linear(0.3f, 1.0f);
    e.render.mode = ParticleRenderMode::HorizontalBillboard;
    e.render.sprite = ParticleSprite::Ring;
    e.render.blend = ParticleBlend::Additive;
    return Faded(e, kWhite, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
}

ParticleEffect SizeSparkle() {
    ParticleEffect e = OneShot(0.8f, kSizeSparkle);
    Burst(e, 14);
    e.main.startLifetime = {0.5f, 0.8f};
    e.main.startSpeed = {2.0f, 4.0f};
    e.main.startSize = {0.3f, 0.5f};
    e.main.startRotation = {0.0f, 6.28f};
    e.main.maxParticles = 16;
    e.shape.type = ParticleShapeType::Sphere;
    e.shape.radius = 0.7f;
    // Strong drag on a slow start lets the stars drift out and hang near the body while they turn.
    e.damping.drag = 2.5f;
    e.rotationOverLifetime.angularVelocity = {-3.0f, 3.0f};
    e.render.sprite = ParticleSprite::Star;
    return Faded(e, kWhite, kWhite);
}

ParticleEffect SizeStreaks() {
    ParticleEffect e = OneShot(0.8f, kSizeStreaks);
    Burst(e, 10);
    e.main.startLifetime = {0.35f, 0.55f};
    e.main.startSpeed = {6.0f, 9.0f};
    e.main.startSize = {0.12f, 0.2f};
    e.main.maxParticles = 12;
    // A circle sends the streaks outwards in one plane, unlike the sphere and hemisphere used for
    // the sparkles and dots.
    e.shape.type = ParticleShapeType::Circle;
    e.shape.radius = 0.8f;
    e.render.mode = ParticleRenderMode::StretchedBillboard;
    e.render.sprite = ParticleSprite::Spark;
    e.render.lengthScale = 0.15f;
    return Faded(e, kWhite, kWhite);
}

ParticleEffect SizeDots() {
    ParticleEffect e = OneShot(0.8f, kSizeDots);
    Burst(e, 18);
    e.main.startLifetime = {0.4f, 0.7f};
    e.main.startSpeed = {2.5f, 5.0f};
    e.main.startSize = {0.12f, 0.22f};
    // Light gravity bends the dots back down, where the sparkles, which have none set here, keep
    // floating.
    e.main.gravityModifier = 0.4f;
    e.main.maxParticles = 20;
    e.shape.type = ParticleShapeType::Hemisphere;
    e.shape.radius = 0.6f;
    e.render.sprite = ParticleSprite::Dot;
    return Faded(e, kWhite, kWhite);
}

// ---- gems and magnets ------------------------------------------------------------

ParticleEffect GemStars(const glm::vec4& color) {
    ParticleEffect e = OneShot(0.7f, kGemStars);
    Burst(e, 10);
    e.main.startLifetime = {0.35f, 0.6f};
    e.main.startSpeed = {3.0f, 6.0f};
    e.main.startSize = {0.25f, 0.45f};
    e.main.startRotation = {0.0f, 6.28f};
    e.main.maxParticles = 12;
    e.shape.type = ParticleShapeType::Sphere;
    e.shape.radius = 0.3f;
    e.damping.drag = 3.0f;
    e.rotationOverLifetime.angularVelocity = {-4.0f, 4.0f};
    e.render.sprite = ParticleSprite::Star;
    // The stars begin white and settle into the gem's colour, so the first moment looks brightest
    // whatever the gem.
    return Faded(e, kWhite, color);
}

ParticleEffect GemFlash(const glm::vec4& color) {
    ParticleEffect e = OneShot(0.3f, kGemFlash);
    Burst(e, 1);
    e.main.startLifetime = {0.2f, 0.2f};
    e.main.startSpeed = {0.0f, 0.0f};
    e.main.startSize = {2.2f, 2.2f};
    e.main.maxParticles = 2;
    e.shape.enabled = false;
    e.sizeOverLifetime.enabled = true;
    // The flash swells from 1.1 to 2.64 units in its 0.2 s, as the curve runs past 1 and exceeds
    // the start size.
    e.sizeOverLifetime.size = ParticleCurve::Linear(0.5f, 1.2f);
    e.render.blend = ParticleBlend::Additive;
    // The end colour repeats the gem's own with zero alpha, so the flash thins out without
    // shifting hue.
    return Faded(e, color, glm::vec4(glm::vec3(color), 0.0f));
}

ParticleEffect MagnetRings(const glm::vec4& color) {
    ParticleEffect e = OneShot(0.6f, kMagnetRings);
    // Three rings follow one another at 0, 0.09 and 0.18 s. With lives of 0.35 s all three are
    // visible together for a while, and the last is gone at 0.53 s, before the 0.6 s cycle ends.
    Burst(e, 1, 0.0f, 3, 0.09f);
    e.main.startLifetime = {0.35f, 0.35f};
    e.main.startSpeed = {0.0f, 0.0f};
    e.main.startSize = {3.0f, 3.0f};
    e.main.maxParticles = 4;
    e.shape.enabled = false;
    e.sizeOverLifetime.enabled = true;
    e.sizeOverLifetime.size = ParticleCurve::Linear(0.2f, 1.0f);
    e.render.sprite = ParticleSprite::Ring;
    e.render.blend = ParticleBlend::Additive;
    return Faded(e, kWhite, color);
}

ParticleEffect MagnetSparks(const glm::vec4& color) {
    ParticleEffect e = OneShot(0.6f, kMagnetSparks);
    Burst(e, 14);
    e.main.startLifetime = {0.25f, 0.45f};
    e.main.startSpeed = {6.0f, 11.0f};
    e.main.startSize = {0.12f, 0.2f};
    e.main.maxParticles = 16;
    e.shape.type = ParticleShapeType::Sphere;
    e.shape.radius = 0.2f;
    e.damping.drag = 2.0f;
    e.render.mode = ParticleRenderMode::StretchedBillboard;
    e.render.sprite = ParticleSprite::Spark;
    e.render.blend = ParticleBlend::Additive;
    e.render.lengthScale = 0.1f;
    return Faded(e, kWhite, color);
}

ParticleEffect LoopRing(const glm::vec4& color, float fieldRadius) {
    // Built from scratch and not with OneShot, because this one loops and emits steadily.
    // playOnAwake is still off, so it waits to be started.
    ParticleEffect e;
    e.main.duration = 1.0f;
    e.main.looping = true;
    e.main.playOnAwake = false;
    e.main.randomSeed = kLoopRing;
    e.main.startLifetime = {0.9f, 0.9f};
    e.main.startSpeed = {0.0f, 0.0f};
    // The size is a diameter, hence twice the radius: a field of radius 4 starts its ring at 8
    // units, on the rim, and closes it to 0.8.
    e.main.startSize = {2.0f * fieldRadius, 2.0f * fieldRadius};
    e.main.maxParticles = 6;
    // One ring every 0.4 s with a life of 0.9 s keeps two or three in view, well under the limit
    // of 6.
    e.emission.rateOverTime = 2.5f;
    e.shape.enabled = false;
    e.sizeOverLifetime.enabled = true;
    e.sizeOverLifetime.size = ParticleCurve::Linear(1.0f, 0.1f);  // closing in: the field pulls
    e.render.mode = ParticleRenderMode::HorizontalBillboard;
    e.render.sprite = ParticleSprite::Ring;
    e.render.blend = ParticleBlend::Alpha;  // added light would wash the pale floors out to white
    e.colorOverLifetime.enabled = true;
    // Colour and alpha have separate keys. Alpha starts and ends at zero and peaks at 0.35 after
    // 0.27 s, so rings neither pop in at the rim nor blink out at the centre.
    e.colorOverLifetime.gradient = Gradient({{0.0f, glm::vec3(color)}, {1.0f, glm::vec3(1.0f)}},
                                            {{0.0f, 0.0f}, {0.3f, 0.35f}, {1.0f, 0.0f}});  // a hint: the floor stays readable
    return e;
}

ParticleEffect LoopDots(const glm::vec4& color, float fieldRadius) {
    ParticleEffect e;
    e.main.duration = 1.0f;
    e.main.looping = true;
    e.main.playOnAwake = false;
    e.main.randomSeed = kLoopDots;
    e.main.startLifetime = {0.5f, 0.6f};
    // Speed grows with the radius so that the dots cross any field in the same time. For radius 4
    // they start 3.6 units out and move at 6 to 7.2 units a second, covering roughly 3 to 4.3
    // units in their 0.5 to 0.6 s.
    e.main.startSpeed = {-1.8f * fieldRadius, -1.5f * fieldRadius};  // from the rim towards the body
    e.main.startSize = {0.2f, 0.35f};
    e.main.maxParticles = 24;
    e.emission.rateOverTime = 30.0f;
    e.shape.type = ParticleShapeType::Circle;
    e.shape.radius = fieldRadius * 0.9f;
    // Zero thickness keeps the starting points on the circle's edge; dots born inside it would
    // overshoot the body.
    e.shape.radiusThickness = 0.0f;
    e.render.sprite = ParticleSprite::SoftDot;
    e.render.blend = ParticleBlend::Additive;
    // The dots start transparent and brighten towards white as they close in, which hides their
    // birth at the rim.
    return Faded(e, glm::vec4(glm::vec3(color), 0.0f), kWhite);
}

}  // namespace

Prefab ArenaEffects::FallBurst() {
    // The function runs for each copy and builds its descriptions afresh, so copies share no
    // particle state through it.
    return Prefab("FallBurst", [](GameObject* parent) {
        GameObject* root = GameObject::Create("FallBurst", parent);
        root->AddComponent<ParticleSystem>(FallDebris());
        auto* item = root->AddComponent<ParticleItem>();
        // The channel decides how a child is tinted, so the children must stay in their channels.
        // This layout fills two and leaves the others alone.
        item->prt_ch1 = AddSystem(root, "Ring", FallRing());
        item->prt_ch2 = AddSystem(root, "Sparks", FallSparks());
        return root;
    });
}

Prefab ArenaEffects::SizeUp() {
    return Prefab("SizeUp", [](GameObject* parent) {
        GameObject* root = GameObject::Create("SizeUp", parent);
        root->AddComponent<ParticleSystem>(SizeGlow());
        auto* item = root->AddComponent<ParticleItem>();
        // The first channel takes the skin's colour and the other three its gradients, so swapping
        // the ring with another child would change how both are coloured.
        item->prt_ch1 = AddSystem(root, "Ring", SizeRing());
        item->prt_ch2 = AddSystem(root, "Sparkle", SizeSparkle());
        item->prt_ch3 = AddSystem(root, "Streaks", SizeStreaks());
        item->prt_ch4 = AddSystem(root, "Dots", SizeDots());
        return root;
    });
}

Prefab ArenaEffects::GemBurst(const glm::vec4& gemColor) {
    // The colour is captured by value because the function runs later, when the caller's reference
    // may no longer exist.
    return Prefab("GemBurst", [gemColor](GameObject* parent) {
        GameObject* root = GameObject::Create("GemBurst", parent);
        root->AddComponent<ParticleSystem>(GemStars(gemColor));
        // No channels are filled here: the stars and flash already carry the gem's colour.
        root->AddComponent<ParticleItem>();
        AddSystem(root, "Flash", GemFlash(gemColor));
        return root;
    });
}

Prefab ArenaEffects::MagnetBurst(const glm::vec4& magnetColor) {
    return Prefab("MagnetBurst", [magnetColor](GameObject* parent) {
        GameObject* root = GameObject::Create("MagnetBurst", parent);
        root->AddComponent<ParticleSystem>(MagnetRings(magnetColor));
        root->AddComponent<ParticleItem>();
        AddSystem(root, "Sparks", MagnetSparks(magnetColor));
        return root;
    });
}

Prefab ArenaEffects::MagnetLoop(const glm::vec4& magnetColor, float fieldRadius) {
    // The radius is fixed when the prefab is made, so a field of another size needs another
    // prefab. No ParticleItem is added, as nothing here is tinted afterwards.
    return Prefab("MagnetLoop", [magnetColor, fieldRadius](GameObject* parent) {
        GameObject* root = GameObject::Create("MagnetLoop", parent);
        root->AddComponent<ParticleSystem>(LoopRing(magnetColor, fieldRadius));
        AddSystem(root, "Pull", LoopDots(magnetColor, fieldRadius));
        return root;
    });
}

ParticleEffect ArenaEffects::Trail(const SkinLook& look, unsigned seed) {
    ParticleEffect e;
    e.main.duration = 1.0f;
    e.main.looping = true;
    e.main.playOnAwake = false;
    e.main.randomSeed = seed;
    // World space leaves each particle where it was born. In the body's own space the ribbon would
    // travel along with it.
    e.main.simulationSpace = ParticleSimulationSpace::World;
    e.main.startLifetime = {0.35f, 0.5f};
    e.main.startSpeed = {0.2f, 0.8f};
    e.main.startSize = {0.4f, 0.6f};
    e.main.startRotation = {0.0f, 6.28f};
    // Bodies cross about 45 units a second: two or three particles a unit keep the ribbon whole.
    e.main.maxParticles = 96;
    e.emission.rateOverTime = 0.0f;
    // Emission follows distance, so a body at rest leaves nothing. At 45 units a second this makes
    // about 112 particles a second, and with lives of up to 0.5 s some 56 are alive, below the
    // limit of 96.
    e.emission.rateOverDistance = 2.5f;
    e.shape.type = ParticleShapeType::Sphere;
    e.shape.radius = 0.2f;
    e.sizeOverLifetime.enabled = true;
    e.sizeOverLifetime.size = ParticleCurve::Linear(1.0f, 0.1f);
    e.rotationOverLifetime.angularVelocity = {-2.0f, 2.0f};
    e.render.sprite = look.trail;
    e.colorOverLifetime.enabled = true;
    // Only the skin's first gradient colours the trail. A skin without any gets a default
    // Gradient, since front() on an empty list is undefined.
    e.colorOverLifetime.gradient = look.gradients.empty() ? Gradient() : look.gradients.front();
    return e;
}

}  // namespace arena
