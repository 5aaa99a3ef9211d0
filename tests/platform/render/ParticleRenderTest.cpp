/*
 * Renders a fixed burst of particles and checks how many were drawn and how many pixels carry
 * their colour. The effect emits nothing by itself, so the count in the frame's statistics comes
 * from the one Emit() call. Clearing the system and capturing again must leave the picture black.
 */
#include "RenderFixture.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Screenshot.h"
#include "support/TestPaths.h"

namespace arena {
namespace {

using ParticleRender = RenderFixture;

// Takes a plain function pointer, so the lambdas passed in cannot capture anything.
int CountWhere(const Bitmap& picture, bool (*test)(const glm::u8vec4&)) {
    int count = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            count += test(picture.Pixel(x, y)) ? 1 : 0;
        }
    }
    return count;
}

// Live particles show as blended sprites in their colour; a cleared system shows nothing.
TEST_F(ParticleRender, LiveParticlesShowInTheirColour) {
    AddCamera(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    ParticleEffect effect;
    effect.main.startSpeed = {0.0f, 0.0f};
    effect.main.startSize = {0.6f, 0.6f};
    effect.main.startColor = {{0.0f, 1.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f}};
    effect.main.playOnAwake = false;
    effect.main.randomSeed = 7;
    effect.emission.rateOverTime = 0.0f;
    effect.shape.type = ParticleShapeType::Box;
    // Flat in z, so all sprites lie at depth 5, where 2 units cover about 55 of the picture's 90
    // columns.
    effect.shape.boxSize = glm::vec3(2.0f, 2.0f, 0.0f);
    effect.render.sprite = ParticleSprite::Dot;
    GameObject* emitter = GameObject::Create("sparks");
    emitter->SetPosition(glm::vec3(0.0f, 0.0f, 5.0f));
    ParticleSystem* sparks = emitter->AddComponent<ParticleSystem>(effect);
    sparks->Emit(40);
    const Bitmap shown = Capture();
    Screenshot::WritePng(test::PictureFile("arena_render_particles.png"), shown);
    EXPECT_EQ(system->LastFrame().particles, 40);
    // Counts nearly pure green; the faint rims are left out.
    EXPECT_GT(CountWhere(shown, [](const glm::u8vec4& p) { return p.g > 200 && p.r < 30; }), 200);
    sparks->Clear();
    // A much lower limit than above, so that even a faint remnant is found.
    EXPECT_EQ(CountWhere(Capture(), [](const glm::u8vec4& p) { return p.g > 30; }), 0);
    EXPECT_EQ(system->LastFrame().particles, 0);
}

}  // namespace
}  // namespace arena
