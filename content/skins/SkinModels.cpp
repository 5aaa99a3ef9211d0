#include "content/skins/SkinModels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/MeshBuilder.h"

namespace arena {

namespace {

const glm::vec4 kWhite(1.0f);
const glm::vec4 kPupil(0.07f, 0.07f, 0.09f, 1.0f);
const glm::vec4 kIvory(1.0f, 0.95f, 0.84f, 1.0f);
const glm::vec4 kBlush(1.0f, 0.55f, 0.66f, 1.0f);
const glm::vec4 kSkin(0.98f, 0.8f, 0.64f, 1.0f);
const glm::vec4 kScarf(0.9f, 0.2f, 0.25f, 1.0f);
const glm::vec4 kGold(0.96f, 0.76f, 0.26f, 1.0f);
const glm::vec4 kNose(0.98f, 0.62f, 0.52f, 1.0f);

// Placement of a part: position, then rotation in degrees about x, y, z, then scale.
glm::mat4 Place(const glm::vec3& position, const glm::vec3& degrees = glm::vec3(0.0f),
                const glm::vec3& scale = glm::vec3(1.0f)) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m = glm::rotate(m, glm::radians(degrees.y), glm::vec3(0.0f, 1.0f, 0.0f));
    m = glm::rotate(m, glm::radians(degrees.x), glm::vec3(1.0f, 0.0f, 0.0f));
    m = glm::rotate(m, glm::radians(degrees.z), glm::vec3(0.0f, 0.0f, 1.0f));
    return glm::scale(m, scale);
}

// The turn that stands a shape's up axis along direction d (a unit vector).
glm::mat4 UpTo(const glm::vec3& d) {
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const glm::vec3 axis = glm::cross(up, d);
    const float length = glm::length(axis);
    if (length < 1e-5f) {
        return d.y > 0.0f ? glm::mat4(1.0f) : glm::rotate(glm::mat4(1.0f), glm::pi<float>(), glm::vec3(1.0f, 0.0f, 0.0f));
    }
    return glm::rotate(glm::mat4(1.0f), std::atan2(length, glm::dot(up, d)), axis / length);
}

// One model under construction: shapes at the model's tessellation, appended in their colours.
class Kit {
public:
    Kit(const SkinLook& look, SkinModels::Detail detail)
        : look(look), fine_(detail == SkinModels::Detail::Menu), mesh_(std::make_shared<Mesh>()) {}

    // Eyes, pupils and paws come in pairs of the same size: each size is made once per model.
    MeshPtr Sphere(float radius) const {
        MeshPtr& made = spheres_[radius];
        if (made == nullptr) {
            made = MeshBuilder::Sphere(radius, fine_ ? 32 : 16, fine_ ? 20 : 10);
        }
        return made;
    }
    MeshPtr Cylinder(float radius, float height) const { return MeshBuilder::Cylinder(radius, height, fine_ ? 28 : 12); }
    MeshPtr Cone(float radius, float height) const { return MeshBuilder::Cone(radius, height, fine_ ? 24 : 10); }
    MeshPtr Torus(float radius, float tube) const {
        return MeshBuilder::Torus(radius, tube, fine_ ? 40 : 20, fine_ ? 14 : 8);
    }
    MeshPtr RoundedBox(const glm::vec3& size, float radius) const {
        return MeshBuilder::RoundedBox(size, radius, fine_ ? 4 : 2);
    }
    static MeshPtr Box(const glm::vec3& size) { return MeshBuilder::Box(size); }

    // A part of the body proper: it sets the footprint.
    void Add(const MeshPtr& part, const glm::mat4& placement, const glm::vec4& color) {
        // Read through a const view: asking for the editable positions would have the mesh check
        // itself whole again at the next part.
        const std::vector<glm::vec3>& positions = std::as_const(*mesh_).Positions();
        const size_t first = positions.size();
        mesh_->Append(*part, lean_ * placement, color);
        for (size_t i = first; i < positions.size(); ++i) {
            coreMin_ = glm::min(coreMin_, positions[i]);
            coreMax_ = glm::max(coreMax_, positions[i]);
        }
    }
    // A thin part that sticks out (horns, wings, spikes, fins): it may reach a little past the
    // footprint, as it covers little of the floor.
    void Extra(const MeshPtr& part, const glm::mat4& placement, const glm::vec4& color) {
        mesh_->Append(*part, lean_ * placement, color);
    }
    void Extra(const MeshPtr& part, const glm::vec3& position, const glm::vec4& color) {
        Extra(part, Place(position), color);
    }
    // Tips every part added afterwards about x (positive: the top goes back, the front looks up).
    void Lean(float degrees) { lean_ = Place(glm::vec3(0.0f), {degrees, 0.0f, 0.0f}); }
    void Add(const MeshPtr& part, const glm::vec3& position, const glm::vec4& color) {
        Add(part, Place(position), color);
    }

    // Two round eyes on the front (-z), looking slightly up at the camera.
    void Eyes(float spread, float y, float z, float size = 0.11f, const glm::vec4& pupil = kPupil) {
        for (float side : {-1.0f, 1.0f}) {
            Add(Sphere(size), glm::vec3(side * spread, y, z), kWhite);
            Add(Sphere(size * 0.55f), glm::vec3(side * spread, y + size * 0.15f, z - size * 0.62f), pupil);
        }
    }

    // A share of the common footprint for designs that fill their square (cubes, dice).
    void Fill(float share) { share_ = share; }

    MeshPtr Finish(bool faceted = false) {
        if (faceted) {
            mesh_->MakeFlat();
        }
        mesh_->Changed();
        FitFootprint();
        mesh_->Compact();
        return mesh_;
    }

    const SkinLook& look;

private:
    // Designs are drawn by eye; this puts each into the same footprint on the floor, so no skin
    // stands bigger than another whatever its parts add up to.
    void FitFootprint() {
        const glm::vec3 core = coreMax_ - coreMin_;
        const glm::vec3 whole = mesh_->BoundsMax() - mesh_->BoundsMin();
        const float across = std::max(core.x, core.z);
        if (across <= 0.0f) {
            return;
        }
        const float scale = std::min(SkinModels::kFootprint * share_ / across,
                                     SkinModels::kFootprint * SkinModels::kExtraReach / std::max(whole.x, whole.z));
        const glm::vec3 centre = (coreMin_ + coreMax_) * 0.5f;
        const glm::vec3 anchor(centre.x, mesh_->BoundsMin().y, centre.z);
        for (glm::vec3& p : mesh_->Positions()) {
            p = (p - anchor) * scale + glm::vec3(0.0f, SkinModels::kBottom, 0.0f);
        }
        mesh_->Changed();
    }

    bool fine_;
    float share_ = 1.0f;
    glm::vec3 coreMin_{1e9f};
    glm::vec3 coreMax_{-1e9f};
    glm::mat4 lean_{1.0f};
    MeshPtr mesh_;
    mutable std::map<float, MeshPtr> spheres_;
};

void Ball(Kit& k) {
    k.Add(k.Sphere(0.55f), glm::vec3(0.0f), k.look.body);
    // A curl of hair on top gives the plain ball a silhouette of its own from the match camera.
    k.Add(k.Cone(0.09f, 0.26f), Place({0.02f, 0.6f, 0.02f}, {-20.0f, 0.0f, -18.0f}), k.look.body);
    k.Add(k.Sphere(0.07f), glm::vec3(0.06f, 0.7f, 0.0f), k.look.accent);
    // Big eyes right in the middle of the face, with a dark mouth and rosy cheeks below them:
    // pale cheeks beside the eyes read as a third eye.
    k.Eyes(0.18f, 0.12f, -0.45f, 0.15f, k.look.detail);
    k.Add(k.Sphere(1.0f), Place({0.0f, -0.13f, -0.52f}, {}, {0.1f, 0.05f, 0.04f}), k.look.detail);
    for (float side : {-1.0f, 1.0f}) {
        k.Add(k.Sphere(1.0f), Place({side * 0.33f, -0.06f, -0.42f}, {0.0f, side * -35.0f, 0.0f}, {0.09f, 0.06f, 0.04f}),
              kBlush);
    }
}

void Cube(Kit& k) {
    k.Fill(0.9f);
    k.Add(k.RoundedBox({1.0f, 1.0f, 1.0f}, 0.2f), glm::vec3(0.0f), k.look.body);
    k.Add(k.RoundedBox({1.04f, 0.16f, 1.04f}, 0.06f), glm::vec3(0.0f, -0.22f, 0.0f), k.look.accent);
    k.Add(Kit::Box({0.3f, 0.06f, 0.04f}), glm::vec3(0.0f, 0.0f, -0.51f), k.look.detail);
    k.Eyes(0.2f, 0.22f, -0.5f, 0.12f);
}

void Bunny(Kit& k) {
    k.Add(k.Sphere(0.52f), glm::vec3(0.0f), k.look.body);
    for (float side : {-1.0f, 1.0f}) {
        k.Add(k.Sphere(1.0f), Place({side * 0.2f, 0.78f, 0.05f}, {0.0f, 0.0f, -side * 12.0f}, {0.12f, 0.4f, 0.08f}),
              k.look.body);
        k.Add(k.Sphere(1.0f), Place({side * 0.2f, 0.78f, -0.03f}, {0.0f, 0.0f, -side * 12.0f}, {0.07f, 0.3f, 0.03f}),
              k.look.accent);
    }
    k.Add(k.Sphere(0.07f), glm::vec3(0.0f, 0.05f, -0.53f), k.look.accent);
    k.Add(k.Sphere(0.16f), glm::vec3(0.0f, -0.15f, 0.5f), kWhite);
    k.Eyes(0.18f, 0.2f, -0.44f, 0.1f, k.look.detail);
}

void Cat(Kit& k) {
    k.Add(k.Sphere(0.53f), glm::vec3(0.0f), k.look.body);
    for (float side : {-1.0f, 1.0f}) {
        k.Add(k.Cone(0.17f, 0.32f), Place({side * 0.28f, 0.5f, 0.0f}, {0.0f, 0.0f, -side * 22.0f}), k.look.body);
        k.Add(k.Cone(0.1f, 0.22f), Place({side * 0.27f, 0.5f, -0.07f}, {0.0f, 0.0f, -side * 22.0f}), k.look.accent);
        for (float tilt : {-8.0f, 8.0f}) {
            k.Extra(Kit::Box({0.34f, 0.02f, 0.02f}), Place({side * 0.34f, -0.04f + tilt * 0.004f, -0.47f}, {0.0f, 0.0f, side * tilt}),
                  k.look.detail);
        }
    }
    k.Add(k.Sphere(1.0f), Place({0.0f, -0.08f, -0.43f}, {}, {0.22f, 0.14f, 0.12f}), k.look.accent);
    k.Add(k.Sphere(0.05f), glm::vec3(0.0f, -0.02f, -0.55f), k.look.detail);
    k.Eyes(0.19f, 0.18f, -0.44f, 0.11f, k.look.detail);
}

void Chick(Kit& k) {
    k.Add(k.Sphere(0.52f), glm::vec3(0.0f), k.look.body);
    k.Add(k.Cone(0.11f, 0.22f), Place({0.0f, 0.04f, -0.58f}, {-90.0f, 0.0f, 0.0f}), k.look.accent);
    for (int i = -1; i <= 1; ++i) {
        k.Add(k.Cone(0.06f, 0.22f), Place({static_cast<float>(i) * 0.06f, 0.58f, 0.0f}, {0.0f, 0.0f, static_cast<float>(i) * -25.0f}),
              k.look.body);
    }
    for (float side : {-1.0f, 1.0f}) {
        k.Extra(k.Sphere(1.0f), Place({side * 0.5f, -0.05f, 0.05f}, {0.0f, 0.0f, side * 30.0f}, {0.08f, 0.25f, 0.2f}),
              k.look.accent);
    }
    k.Eyes(0.18f, 0.2f, -0.43f, 0.09f, k.look.detail);
}

void Devil(Kit& k) {
    k.Add(k.Sphere(0.52f), glm::vec3(0.0f), k.look.body);
    for (float side : {-1.0f, 1.0f}) {
        k.Extra(k.Cone(0.11f, 0.36f), Place({side * 0.27f, 0.52f, -0.05f}, {0.0f, 0.0f, -side * 28.0f}), k.look.accent);
        k.Add(Kit::Box({0.2f, 0.04f, 0.04f}), Place({side * 0.18f, 0.36f, -0.4f}, {0.0f, 0.0f, side * 20.0f}),
              k.look.accent);
    }
    // A short tail: a long one would stretch the footprint and shrink the devil to fit.
    k.Extra(k.Cylinder(0.03f, 0.22f), Place({0.0f, -0.24f, 0.52f}, {70.0f, 0.0f, 0.0f}), k.look.accent);
    k.Extra(k.Cone(0.07f, 0.14f), Place({0.0f, -0.2f, 0.64f}, {70.0f, 0.0f, 0.0f}), k.look.accent);
    k.Eyes(0.17f, 0.2f, -0.44f, 0.1f, k.look.detail);
}

void Robot(Kit& k) {
    k.Fill(0.9f);
    k.Add(k.RoundedBox({0.95f, 0.85f, 0.9f}, 0.14f), glm::vec3(0.0f), k.look.body);
    k.Add(k.RoundedBox({0.72f, 0.24f, 0.08f}, 0.04f), glm::vec3(0.0f, 0.12f, -0.45f), k.look.detail);
    for (float side : {-1.0f, 1.0f}) {
        k.Add(k.Sphere(0.07f), glm::vec3(side * 0.16f, 0.12f, -0.5f), k.look.accent);
        k.Extra(k.Cylinder(0.1f, 0.1f), Place({side * 0.5f, 0.05f, 0.0f}, {0.0f, 0.0f, 90.0f}), k.look.detail);
    }
    k.Add(k.Cylinder(0.025f, 0.3f), glm::vec3(0.0f, 0.57f, 0.0f), k.look.detail);
    k.Add(k.Sphere(0.08f), glm::vec3(0.0f, 0.74f, 0.0f), k.look.accent);
    k.Add(Kit::Box({0.34f, 0.05f, 0.03f}), glm::vec3(0.0f, -0.18f, -0.46f), k.look.detail);
}

void Alien(Kit& k) {
    k.Add(MeshBuilder::Icosphere(0.52f, 2), Place({0.0f, 0.0f, 0.0f}, {}, {1.0f, 0.92f, 1.0f}), k.look.body);
    k.Add(k.Sphere(0.15f), glm::vec3(0.0f, 0.18f, -0.42f), kWhite);
    k.Add(k.Sphere(0.08f), glm::vec3(0.0f, 0.2f, -0.55f), k.look.detail);
    for (float side : {-1.0f, 1.0f}) {
        k.Add(k.Sphere(0.08f), glm::vec3(side * 0.27f, 0.28f, -0.38f), kWhite);
        k.Add(k.Sphere(0.045f), glm::vec3(side * 0.27f, 0.29f, -0.45f), k.look.detail);
        k.Add(k.Cylinder(0.02f, 0.34f), Place({side * 0.2f, 0.6f, 0.0f}, {0.0f, 0.0f, -side * 20.0f}), k.look.detail);
        k.Add(k.Sphere(0.08f), glm::vec3(side * 0.26f, 0.78f, 0.0f), k.look.accent);
    }
}

void Penguin(Kit& k) {
    k.Add(k.Sphere(1.0f), Place({0.0f, 0.0f, 0.0f}, {}, {0.5f, 0.6f, 0.5f}), k.look.body);
    k.Add(k.Sphere(1.0f), Place({0.0f, -0.08f, -0.16f}, {}, {0.38f, 0.46f, 0.38f}), k.look.accent);
    k.Add(k.Cone(0.08f, 0.16f), Place({0.0f, 0.14f, -0.56f}, {-90.0f, 0.0f, 0.0f}), k.look.detail);
    for (float side : {-1.0f, 1.0f}) {
        k.Extra(k.Sphere(1.0f), Place({side * 0.48f, -0.05f, 0.0f}, {0.0f, 0.0f, side * 20.0f}, {0.07f, 0.3f, 0.18f}),
              k.look.body);
        k.Add(k.Sphere(1.0f), Place({side * 0.17f, -0.58f, -0.12f}, {}, {0.13f, 0.05f, 0.18f}), k.look.detail);
    }
    k.Eyes(0.15f, 0.28f, -0.4f, 0.09f);
}

void Frog(Kit& k) {
    k.Add(k.Sphere(1.0f), Place({0.0f, -0.05f, 0.0f}, {}, {0.6f, 0.42f, 0.55f}), k.look.body);
    k.Add(k.Sphere(1.0f), Place({0.0f, -0.15f, -0.2f}, {}, {0.42f, 0.26f, 0.36f}), k.look.accent);
    for (float side : {-1.0f, 1.0f}) {
        k.Add(k.Sphere(0.19f), glm::vec3(side * 0.27f, 0.32f, -0.14f), k.look.body);
        k.Add(k.Sphere(0.13f), glm::vec3(side * 0.27f, 0.36f, -0.24f), kWhite);
        k.Add(k.Sphere(0.07f), glm::vec3(side * 0.27f, 0.38f, -0.35f), kPupil);
    }
    k.Add(k.Torus(0.24f, 0.025f), Place({0.0f, 0.02f, -0.36f}, {-30.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.5f}), k.look.detail);
}

void Ghost(Kit& k) {
    k.Add(k.Sphere(0.5f), glm::vec3(0.0f, 0.1f, 0.0f), k.look.body);
    k.Add(k.Cylinder(0.5f, 0.4f), glm::vec3(0.0f, -0.1f, 0.0f), k.look.body);
    for (int i = 0; i < 8; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / 8.0f;
        k.Add(k.Sphere(0.15f), glm::vec3(std::sin(a) * 0.4f, -0.32f, std::cos(a) * 0.4f), k.look.body);
    }
    for (float side : {-1.0f, 1.0f}) {
        k.Add(k.Sphere(1.0f), Place({side * 0.17f, 0.2f, -0.46f}, {}, {0.08f, 0.13f, 0.05f}), k.look.detail);
        k.Add(k.Sphere(1.0f), Place({side * 0.3f, 0.02f, -0.41f}, {}, {0.08f, 0.05f, 0.04f}), k.look.accent);
    }
    k.Add(k.Sphere(1.0f), Place({0.0f, 0.0f, -0.48f}, {}, {0.07f, 0.08f, 0.04f}), k.look.detail);
}

void Crystal(Kit& k) {
    k.Add(MeshBuilder::Icosphere(0.6f, 0), Place({0.0f, 0.05f, 0.0f}, {0.0f, 18.0f, 0.0f}, {0.85f, 1.15f, 0.85f}),
          k.look.body);
    for (int i = 0; i < 3; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / 3.0f + 0.5f;
        k.Extra(MeshBuilder::Cone(0.13f, 0.4f, 5),
              Place({std::sin(a) * 0.45f, -0.3f, std::cos(a) * 0.45f}, {std::cos(a) * 35.0f, 0.0f, -std::sin(a) * 35.0f}),
              k.look.accent);
    }
    k.Add(MeshBuilder::Icosphere(0.08f, 0), glm::vec3(-0.16f, 0.18f, -0.5f), kWhite);
    k.Add(MeshBuilder::Icosphere(0.08f, 0), glm::vec3(0.16f, 0.18f, -0.5f), kWhite);
    k.Add(MeshBuilder::Icosphere(0.045f, 0), glm::vec3(-0.16f, 0.19f, -0.57f), k.look.detail);
    k.Add(MeshBuilder::Icosphere(0.045f, 0), glm::vec3(0.16f, 0.19f, -0.57f), k.look.detail);
}

void Donut(Kit& k) {
    // Leant back with its hole towards the camera, so the icing shows to the carousel and to the
    // match camera above alike.
    k.Lean(40.0f);
    // A plump ring with a small hole: a thin one leaves nothing to see from the match camera.
    constexpr float kRing = 0.3f;
    constexpr float kTube = 0.27f;
    constexpr float kIcingBack = -0.12f;
    constexpr float kIcingDepth = 0.16f;
    constexpr float kIcingShare = 0.8f;
    k.Add(k.Torus(kRing, kTube), Place({0.0f, 0.0f, 0.0f}, {90.0f, 0.0f, 0.0f}), k.look.body);
    // The icing leaves a rim of dough showing round the outside.
    k.Add(k.Torus(kRing, kTube * kIcingShare), Place({0.0f, 0.0f, kIcingBack}, {90.0f, 0.0f, 0.0f}, {1.0f, kIcingDepth / (kTube * kIcingShare), 1.0f}),
          k.look.accent);
    static const std::array<glm::vec3, 10> kSprinkles = {{{0.36f, 0.16f, 0}, {-0.32f, 0.2f, 20}, {0.08f, 0.42f, 70},
                                                           {-0.16f, -0.38f, 120}, {0.28f, -0.26f, 45}, {-0.4f, -0.08f, 95},
                                                           {0.42f, -0.04f, 150}, {-0.1f, 0.4f, 10}, {0.16f, -0.4f, 60},
                                                           {-0.3f, 0.24f, 135}}};
    for (const glm::vec3& s : kSprinkles) {
        // On the icing's surface, which bulges most over the middle of the tube.
        const float across = (glm::length(glm::vec2(s.x, s.y)) - kRing) / (kTube * kIcingShare);
        const float z = kIcingBack - kIcingDepth * std::sqrt(std::max(0.0f, 1.0f - across * across));
        k.Add(Kit::Box({0.09f, 0.025f, 0.025f}), Place({s.x, s.y, z}, {0.0f, 0.0f, s.z}), k.look.detail);
    }
}

void Planet(Kit& k) {
    // A snug ring: a wide one would set the footprint and leave the planet itself small.
    k.Add(k.Sphere(0.5f), glm::vec3(0.0f), k.look.body);
    k.Add(k.Torus(0.6f, 0.045f), Place({0.0f, -0.02f, 0.0f}, {-14.0f, 0.0f, 14.0f}, {1.0f, 0.3f, 1.0f}), k.look.accent);
    k.Add(k.Sphere(1.0f), Place({0.0f, -0.2f, 0.0f}, {}, {0.49f, 0.05f, 0.49f}), k.look.detail);
    k.Add(k.Sphere(1.0f), Place({0.0f, 0.3f, 0.0f}, {}, {0.42f, 0.04f, 0.42f}), k.look.detail);
    k.Eyes(0.17f, 0.1f, -0.44f, 0.11f);
}

void Pumpkin(Kit& k) {
    for (int i = 0; i < 8; ++i) {
        const float a = 360.0f * static_cast<float>(i) / 8.0f;
        const float r = glm::radians(a);
        k.Add(k.Sphere(1.0f), Place({std::sin(r) * 0.22f, 0.0f, std::cos(r) * 0.22f}, {0.0f, a, 0.0f}, {0.26f, 0.46f, 0.34f}),
              k.look.body);
    }
    k.Add(k.Cylinder(0.06f, 0.22f), Place({0.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 10.0f}), k.look.detail);
    k.Add(k.Sphere(1.0f), Place({0.13f, 0.48f, 0.0f}, {0.0f, 0.0f, -30.0f}, {0.14f, 0.03f, 0.08f}), k.look.accent);
    for (float side : {-1.0f, 1.0f}) {
        k.Add(MeshBuilder::Cone(0.09f, 0.12f, 3), Place({side * 0.17f, 0.14f, -0.5f}, {-90.0f, 0.0f, 0.0f}), k.look.detail);
    }
    k.Add(Kit::Box({0.3f, 0.06f, 0.06f}), glm::vec3(0.0f, -0.1f, -0.52f), k.look.detail);
}

void Knight(Kit& k) {
    k.Add(k.Sphere(0.52f), glm::vec3(0.0f), k.look.body);
    k.Add(k.Torus(0.5f, 0.045f), Place({0.0f, -0.12f, 0.0f}, {-6.0f, 0.0f, 0.0f}), k.look.accent);
    // The visor: a dark slit across the face with the eyes shining through it.
    k.Add(k.RoundedBox({0.66f, 0.16f, 0.2f}, 0.06f), Place({0.0f, 0.12f, -0.42f}, {-8.0f, 0.0f, 0.0f}), kPupil);
    for (float side : {-1.0f, 1.0f}) {
        k.Add(k.Sphere(0.055f), glm::vec3(side * 0.14f, 0.13f, -0.52f), kWhite);
    }
    k.Add(k.RoundedBox({0.08f, 0.34f, 0.06f}, 0.02f), glm::vec3(0.0f, -0.06f, -0.51f), k.look.accent);
    // A tall red crest from brow to nape: what tells the knight from the viking in the arena.
    const glm::vec4 crest[] = {{0.0f, 0.5f, -0.2f, 0.12f}, {0.0f, 0.6f, 0.0f, 0.14f}, {0.0f, 0.56f, 0.2f, 0.13f},
                               {0.0f, 0.42f, 0.36f, 0.11f}};
    for (const glm::vec4& c : crest) {
        k.Add(k.Sphere(1.0f), Place({c.x, c.y, c.z}, {}, {0.08f, c.w * 1.3f, c.w}), k.look.detail);
    }
}

void Ninja(Kit& k) {
    k.Add(k.Sphere(0.52f), glm::vec3(0.0f), k.look.body);
    // The open strip of the hood, high on the face where the match camera sees it: a band of
    // skin with the eyes looking out, the one bright thing on the dark hood.
    k.Add(k.Sphere(1.0f), Place({0.0f, 0.14f, -0.14f}, {-12.0f, 0.0f, 0.0f}, {0.47f, 0.17f, 0.41f}), kSkin);
    k.Eyes(0.15f, 0.15f, -0.5f, 0.09f);
    // A red headband over the brow, knotted at the side with its tails hanging out: an open
    // arc, since a closed ring round a dark hood reads as the rim of a pot from above.
    const glm::vec3 back(0.0f, 0.0f, 1.0f);
    const glm::vec3 centre(0.0f, 0.27f, 0.0f);
    const float ring = std::sqrt(0.52f * 0.52f - centre.y * centre.y) + 0.01f;
    const auto around = [&](float degrees) {
        const float a = glm::radians(degrees);
        return centre + ring * (std::sin(a) * glm::vec3(1.0f, 0.0f, 0.0f) - std::cos(a) * back);
    };
    constexpr float kStep = 20.0f;
    for (float a = -100.0f; a < 100.0f; a += kStep) {
        const glm::vec3 from = around(a);
        const glm::vec3 to = around(a + kStep);
        const glm::vec3 along = to - from;
        k.Add(k.Cylinder(0.05f, glm::length(along) * 1.15f),
              glm::translate(glm::mat4(1.0f), (from + to) * 0.5f) * UpTo(glm::normalize(along)), k.look.accent);
    }
    const glm::vec3 knot = around(100.0f);
    k.Add(k.Sphere(0.085f), knot, k.look.accent);
    for (float spread : {-1.0f, 1.0f}) {
        k.Extra(k.RoundedBox({0.11f, 0.28f, 0.035f}, 0.015f),
                Place(knot + glm::vec3(0.07f, -0.11f, 0.05f + spread * 0.07f), {spread * 25.0f, 90.0f, 35.0f}),
                k.look.accent);
    }
}

void Bee(Kit& k) {
    k.Add(k.Sphere(1.0f), Place({0.0f, 0.0f, 0.0f}, {}, {0.5f, 0.48f, 0.58f}), k.look.body);
    for (float z : {0.08f, 0.3f}) {
        k.Add(k.Torus(1.0f, 0.06f), Place({0.0f, 0.0f, z}, {90.0f, 0.0f, 0.0f}, {0.5f * (1.0f - z * z * 2.0f), 1.0f, 0.48f * (1.0f - z * z * 2.0f)}),
              k.look.accent);
    }
    for (float side : {-1.0f, 1.0f}) {
        k.Extra(k.Sphere(1.0f), Place({side * 0.3f, 0.5f, 0.12f}, {0.0f, 0.0f, side * 35.0f}, {0.26f, 0.04f, 0.16f}),
              k.look.detail);
        k.Add(k.Cylinder(0.02f, 0.26f), Place({side * 0.12f, 0.56f, -0.22f}, {-25.0f, 0.0f, -side * 20.0f}), k.look.accent);
        k.Add(k.Sphere(0.05f), glm::vec3(side * 0.17f, 0.68f, -0.28f), k.look.accent);
    }
    k.Extra(k.Cone(0.08f, 0.2f), Place({0.0f, 0.0f, 0.66f}, {90.0f, 0.0f, 0.0f}), k.look.accent);
    k.Eyes(0.17f, 0.14f, -0.5f, 0.1f);
}

void Octopus(Kit& k) {
    k.Add(k.Sphere(1.0f), Place({0.0f, 0.12f, 0.0f}, {}, {0.48f, 0.46f, 0.48f}), k.look.body);
    for (int i = 0; i < 8; ++i) {
        const float a = 360.0f * (static_cast<float>(i) + 0.5f) / 8.0f;
        const float r = glm::radians(a);
        k.Extra(k.Cone(0.1f, 0.42f), Place({std::sin(r) * 0.36f, -0.32f, std::cos(r) * 0.36f}, {std::cos(r) * 110.0f, 0.0f, -std::sin(r) * 110.0f}),
              k.look.body);
    }
    k.Add(k.Sphere(0.07f), glm::vec3(0.2f, 0.48f, -0.2f), k.look.accent);
    k.Add(k.Sphere(0.05f), glm::vec3(-0.26f, 0.4f, -0.1f), k.look.accent);
    k.Add(k.Sphere(0.06f), glm::vec3(0.0f, 0.55f, 0.15f), k.look.accent);
    k.Eyes(0.17f, 0.16f, -0.4f, 0.11f, k.look.detail);
}

void Snowman(Kit& k) {
    k.Fill(0.9f);  // tall: from the match camera above its height adds to what it covers
    k.Add(k.Sphere(0.5f), glm::vec3(0.0f, -0.16f, 0.0f), k.look.body);
    k.Add(k.Sphere(0.34f), glm::vec3(0.0f, 0.4f, 0.0f), k.look.body);
    k.Add(k.Cone(0.05f, 0.22f), Place({0.0f, 0.38f, -0.42f}, {-90.0f, 0.0f, 0.0f}), k.look.accent);
    k.Add(k.Torus(0.3f, 0.06f), glm::vec3(0.0f, 0.14f, 0.0f), kScarf);
    k.Add(k.Cylinder(0.3f, 0.04f), glm::vec3(0.0f, 0.68f, 0.0f), k.look.detail);
    k.Add(k.Cylinder(0.2f, 0.16f), glm::vec3(0.0f, 0.78f, 0.0f), k.look.detail);
    k.Add(k.Cylinder(0.205f, 0.04f), glm::vec3(0.0f, 0.72f, 0.0f), kScarf);
    for (float y : {-0.05f, -0.25f}) {
        k.Add(k.Sphere(0.045f), glm::vec3(0.0f, y, -0.48f), k.look.detail);
    }
    k.Eyes(0.12f, 0.48f, -0.27f, 0.065f);
}

void Ufo(Kit& k) {
    // A big glass dome on a saucer no wider than a ball: the pilot is what the player sees.
    k.Add(k.Sphere(1.0f), Place({0.0f, -0.12f, 0.0f}, {}, {0.55f, 0.17f, 0.55f}), k.look.body);
    k.Add(k.Torus(0.5f, 0.05f), glm::vec3(0.0f, -0.12f, 0.0f), k.look.detail);
    k.Add(k.Sphere(0.36f), glm::vec3(0.0f, 0.1f, 0.0f), k.look.accent);
    for (int i = 0; i < 8; ++i) {
        const float a = glm::two_pi<float>() * (static_cast<float>(i) + 0.5f) / 8.0f;
        k.Add(k.Sphere(0.055f), glm::vec3(std::sin(a) * 0.5f, -0.06f, std::cos(a) * 0.5f), k.look.detail);
    }
    k.Add(k.Cylinder(0.22f, 0.12f), glm::vec3(0.0f, -0.3f, 0.0f), k.look.body);
    k.Add(k.Cylinder(0.015f, 0.14f), glm::vec3(0.0f, 0.5f, 0.0f), k.look.body);
    k.Add(k.Sphere(0.05f), glm::vec3(0.0f, 0.58f, 0.0f), k.look.detail);
    k.Eyes(0.12f, 0.16f, -0.3f, 0.09f);
}

void Dice(Kit& k) {
    k.Fill(0.9f);
    k.Add(k.RoundedBox({0.98f, 0.98f, 0.98f}, 0.16f), glm::vec3(0.0f), k.look.body);
    const auto pip = [&](const glm::vec3& p, const glm::vec4& color) {
        k.Add(k.Sphere(1.0f), Place(p, {}, glm::vec3(0.075f)), color);
    };
    const float s = 0.24f;
    for (const glm::vec2 top : {glm::vec2(-s, -s), glm::vec2(s, s), glm::vec2(-s, s), glm::vec2(s, -s), glm::vec2(0.0f)}) {
        pip({top.x, 0.48f, top.y}, k.look.accent);
    }
    pip({-s, s, -0.48f}, k.look.accent);
    pip({0.0f, 0.0f, -0.48f}, k.look.accent);
    pip({s, -s, -0.48f}, k.look.accent);
    pip({0.48f, 0.0f, 0.0f}, k.look.detail);
    pip({-0.48f, s, -s}, k.look.accent);
    pip({-0.48f, -s, s}, k.look.accent);
}

void Urchin(Kit& k) {
    k.Add(k.Sphere(0.44f), glm::vec3(0.0f), k.look.body);
    const float phi = 1.6180339f;
    static const std::array<glm::vec3, 12> kTips = {{{-1, phi, 0}, {1, phi, 0}, {-1, -phi, 0}, {1, -phi, 0}, {0, -1, phi},
                                                      {0, 1, phi}, {0, -1, -phi}, {0, 1, -phi}, {phi, 0, -1}, {phi, 0, 1},
                                                      {-phi, 0, -1}, {-phi, 0, 1}}};
    for (const glm::vec3& tip : kTips) {
        const glm::vec3 d = glm::normalize(tip);
        if (d.z < -0.5f && d.y > -0.2f && d.y < 0.7f) {
            continue;  // the face stays clear of spikes
        }
        k.Extra(k.Cone(0.1f, 0.36f), glm::translate(glm::mat4(1.0f), d * 0.56f) * UpTo(d), k.look.accent);
    }
    k.Eyes(0.15f, 0.14f, -0.38f, 0.1f);
}

void Viking(Kit& k) {
    k.Add(k.Sphere(0.48f), glm::vec3(0.0f), k.look.body);
    // A low helmet leaves the face free below its rim; gold bands crossing over its top tell it
    // from a plain grey dome when seen from above.
    k.Add(k.Sphere(1.0f), Place({0.0f, 0.2f, 0.02f}, {}, {0.5f, 0.34f, 0.5f}), k.look.accent);
    k.Add(k.Torus(0.45f, 0.05f), glm::vec3(0.0f, 0.12f, 0.0f), kGold);
    for (float turn : {0.0f, 90.0f}) {
        k.Add(k.Torus(1.0f, 0.1f), Place({0.0f, 0.2f, 0.02f}, {90.0f, turn, 0.0f}, {0.51f, 0.5f, 0.35f}), kGold);
    }
    k.Add(k.Sphere(0.07f), glm::vec3(0.0f, 0.55f, 0.02f), kGold);
    for (float side : {-1.0f, 1.0f}) {
        k.Extra(k.Cone(0.11f, 0.4f), Place({side * 0.52f, 0.36f, 0.0f}, {0.0f, 0.0f, -side * 55.0f}), kIvory);
        k.Extra(k.Cone(0.06f, 0.16f), Place({side * 0.17f, -0.36f, -0.36f}, {200.0f, 0.0f, side * 12.0f}), k.look.detail);
    }
    // A big red beard and moustache under a round nose.
    k.Add(k.Cone(0.32f, 0.42f), Place({0.0f, -0.32f, -0.24f}, {200.0f, 0.0f, 0.0f}), k.look.detail);
    for (float side : {-1.0f, 1.0f}) {
        k.Add(k.Sphere(1.0f), Place({side * 0.09f, -0.12f, -0.44f}, {0.0f, 0.0f, side * 20.0f}, {0.11f, 0.05f, 0.05f}),
              k.look.detail);
    }
    k.Add(k.Sphere(0.075f), glm::vec3(0.0f, -0.06f, -0.5f), kNose);
    k.Eyes(0.15f, 0.04f, -0.43f, 0.085f);
}

void Rocket(Kit& k) {
    k.Fill(0.9f);  // tall, as the snowman
    // Leant back as if lifting off, so its window faces the camera above.
    k.Lean(18.0f);
    k.Add(k.Cylinder(0.28f, 0.4f), glm::vec3(0.0f, 0.0f, 0.0f), k.look.body);
    k.Add(k.Sphere(1.0f), Place({0.0f, -0.2f, 0.0f}, {}, {0.28f, 0.16f, 0.28f}), k.look.body);
    k.Add(k.Cone(0.285f, 0.4f), glm::vec3(0.0f, 0.4f, 0.0f), k.look.accent);
    k.Add(k.Torus(0.285f, 0.03f), glm::vec3(0.0f, 0.2f, 0.0f), k.look.detail);
    for (int i = 0; i < 3; ++i) {
        const float a = 120.0f * static_cast<float>(i);  // one fin straight back, none over the window
        const float r = glm::radians(a);
        k.Add(k.RoundedBox({0.06f, 0.3f, 0.2f}, 0.025f),
              Place({std::sin(r) * 0.32f, -0.2f, std::cos(r) * 0.32f}, {0.0f, a, 0.0f}), k.look.accent);
    }
    // The round window is the rocket's face: the pilot's eyes look out of it.
    k.Add(k.Torus(0.15f, 0.035f), Place({0.0f, 0.02f, -0.27f}, {90.0f, 0.0f, 0.0f}), k.look.detail);
    k.Add(k.Sphere(1.0f), Place({0.0f, 0.02f, -0.26f}, {}, {0.14f, 0.14f, 0.06f}), glm::vec4(0.75f, 0.93f, 1.0f, 1.0f));
    k.Eyes(0.06f, 0.03f, -0.3f, 0.05f);
}

using Design = void (*)(Kit&);
constexpr std::array<Design, SkinLook::kCount> kDesigns = {Ball,  Cube,   Bunny,   Cat,     Chick,  Devil,  Robot,
                                                           Alien, Penguin, Frog,   Ghost,   Crystal, Donut, Planet,
                                                           Pumpkin, Knight, Ninja, Bee,     Octopus, Snowman, Ufo,
                                                           Dice,  Urchin, Viking,  Rocket};

}  // namespace

MeshPtr SkinModels::Model(int skin, const SkinLook& look, Detail detail) {
    Kit kit(look, detail);
    const int index = skin >= 0 && skin < SkinLook::kCount ? skin : 0;
    kDesigns[static_cast<size_t>(index)](kit);
    return kit.Finish(index == 11);
}

}  // namespace arena
