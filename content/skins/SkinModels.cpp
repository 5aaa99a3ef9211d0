#include "content/skins/SkinModels.h"

#include <array>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/MeshBuilder.h"

namespace arena {

namespace {

const glm::vec4 kWhite(1.0f);
const glm::vec4 kPupil(0.07f, 0.07f, 0.09f, 1.0f);
const glm::vec4 kIvory(1.0f, 0.95f, 0.84f, 1.0f);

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

    MeshPtr Sphere(float radius) const {
        return MeshBuilder::Sphere(radius, fine_ ? 32 : 16, fine_ ? 20 : 10);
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

    void Add(const MeshPtr& part, const glm::mat4& placement, const glm::vec4& color) {
        mesh_->Append(*part, placement, color);
    }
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

    MeshPtr Finish(bool faceted = false) {
        if (faceted) {
            mesh_->MakeFlat();
        }
        mesh_->Changed();
        return mesh_;
    }

    const SkinLook& look;

private:
    bool fine_;
    MeshPtr mesh_;
};

void Ball(Kit& k) {
    k.Add(k.Sphere(0.55f), glm::vec3(0.0f), k.look.body);
    k.Add(k.Sphere(0.1f), Place({-0.33f, 0.02f, -0.4f}, {}, {1.0f, 0.6f, 0.5f}), k.look.accent);
    k.Add(k.Sphere(0.1f), Place({0.33f, 0.02f, -0.4f}, {}, {1.0f, 0.6f, 0.5f}), k.look.accent);
    k.Eyes(0.17f, 0.2f, -0.44f, 0.13f, k.look.detail);
}

void Cube(Kit& k) {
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
            k.Add(Kit::Box({0.34f, 0.02f, 0.02f}), Place({side * 0.34f, -0.04f + tilt * 0.004f, -0.47f}, {0.0f, 0.0f, side * tilt}),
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
        k.Add(k.Sphere(1.0f), Place({side * 0.5f, -0.05f, 0.05f}, {0.0f, 0.0f, side * 30.0f}, {0.08f, 0.25f, 0.2f}),
              k.look.accent);
    }
    k.Eyes(0.18f, 0.2f, -0.43f, 0.09f, k.look.detail);
}

void Devil(Kit& k) {
    k.Add(k.Sphere(0.52f), glm::vec3(0.0f), k.look.body);
    for (float side : {-1.0f, 1.0f}) {
        k.Add(k.Cone(0.11f, 0.36f), Place({side * 0.27f, 0.52f, -0.05f}, {0.0f, 0.0f, -side * 28.0f}), k.look.accent);
        k.Add(Kit::Box({0.2f, 0.04f, 0.04f}), Place({side * 0.18f, 0.36f, -0.4f}, {0.0f, 0.0f, side * 20.0f}),
              k.look.accent);
    }
    k.Add(k.Cylinder(0.03f, 0.4f), Place({0.0f, -0.2f, 0.62f}, {70.0f, 0.0f, 0.0f}), k.look.accent);
    k.Add(k.Cone(0.08f, 0.16f), Place({0.0f, -0.1f, 0.82f}, {70.0f, 0.0f, 0.0f}), k.look.accent);
    k.Eyes(0.17f, 0.2f, -0.44f, 0.1f, k.look.detail);
}

void Robot(Kit& k) {
    k.Add(k.RoundedBox({0.95f, 0.85f, 0.9f}, 0.14f), glm::vec3(0.0f), k.look.body);
    k.Add(k.RoundedBox({0.72f, 0.24f, 0.08f}, 0.04f), glm::vec3(0.0f, 0.12f, -0.45f), k.look.detail);
    for (float side : {-1.0f, 1.0f}) {
        k.Add(k.Sphere(0.07f), glm::vec3(side * 0.16f, 0.12f, -0.5f), k.look.accent);
        k.Add(k.Cylinder(0.1f, 0.1f), Place({side * 0.5f, 0.05f, 0.0f}, {0.0f, 0.0f, 90.0f}), k.look.detail);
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
        k.Add(k.Sphere(1.0f), Place({side * 0.48f, -0.05f, 0.0f}, {0.0f, 0.0f, side * 20.0f}, {0.07f, 0.3f, 0.18f}),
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
        k.Add(MeshBuilder::Cone(0.13f, 0.4f, 5),
              Place({std::sin(a) * 0.45f, -0.3f, std::cos(a) * 0.45f}, {std::cos(a) * 35.0f, 0.0f, -std::sin(a) * 35.0f}),
              k.look.accent);
    }
    k.Add(MeshBuilder::Icosphere(0.08f, 0), glm::vec3(-0.16f, 0.18f, -0.5f), kWhite);
    k.Add(MeshBuilder::Icosphere(0.08f, 0), glm::vec3(0.16f, 0.18f, -0.5f), kWhite);
    k.Add(MeshBuilder::Icosphere(0.045f, 0), glm::vec3(-0.16f, 0.19f, -0.57f), k.look.detail);
    k.Add(MeshBuilder::Icosphere(0.045f, 0), glm::vec3(0.16f, 0.19f, -0.57f), k.look.detail);
}

void Donut(Kit& k) {
    // Stood up with its hole towards the camera, so the icing shows on the front face.
    k.Add(k.Torus(0.36f, 0.21f), Place({0.0f, 0.0f, 0.0f}, {90.0f, 0.0f, 0.0f}), k.look.body);
    k.Add(k.Torus(0.36f, 0.19f), Place({0.0f, 0.0f, -0.07f}, {90.0f, 0.0f, 0.0f}, {1.02f, 0.6f, 1.02f}), k.look.accent);
    static const std::array<glm::vec3, 10> kSprinkles = {{{0.42f, 0.2f, 0}, {-0.4f, 0.26f, 20}, {0.1f, 0.52f, 70},
                                                           {-0.2f, -0.47f, 120}, {0.36f, -0.33f, 45}, {-0.5f, -0.1f, 95},
                                                           {0.52f, -0.05f, 150}, {-0.12f, 0.5f, 10}, {0.2f, -0.5f, 60},
                                                           {-0.42f, 0.3f, 135}}};
    for (const glm::vec3& s : kSprinkles) {
        k.Add(Kit::Box({0.09f, 0.025f, 0.025f}), Place({s.x, s.y, -0.3f}, {0.0f, 0.0f, s.z}), k.look.detail);
    }
}

void Planet(Kit& k) {
    k.Add(k.Sphere(0.48f), glm::vec3(0.0f), k.look.body);
    k.Add(k.Torus(0.74f, 0.05f), Place({0.0f, 0.0f, 0.0f}, {-18.0f, 0.0f, 12.0f}, {1.0f, 0.25f, 1.0f}), k.look.accent);
    k.Add(k.Sphere(1.0f), Place({0.0f, -0.18f, 0.0f}, {}, {0.485f, 0.05f, 0.485f}), k.look.detail);
    k.Add(k.Sphere(0.09f), glm::vec3(0.62f, 0.45f, 0.1f), k.look.accent);
    k.Eyes(0.16f, 0.15f, -0.41f, 0.1f);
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
    k.Add(k.Torus(0.52f, 0.04f), Place({0.0f, -0.05f, 0.0f}, {}, {1.0f, 1.0f, 1.0f}), k.look.accent);
    k.Add(k.RoundedBox({0.56f, 0.09f, 0.12f}, 0.03f), glm::vec3(0.0f, 0.14f, -0.47f), kPupil);
    k.Add(Kit::Box({0.05f, 0.4f, 0.05f}), glm::vec3(0.0f, 0.1f, -0.52f), k.look.accent);
    k.Add(k.Cone(0.12f, 0.5f), Place({0.0f, 0.68f, 0.12f}, {-25.0f, 0.0f, 0.0f}), k.look.detail);
    k.Add(k.Sphere(0.1f), glm::vec3(0.0f, 0.48f, 0.02f), k.look.accent);
}

void Ninja(Kit& k) {
    k.Add(k.Sphere(0.52f), glm::vec3(0.0f), k.look.body);
    k.Add(k.RoundedBox({0.56f, 0.2f, 0.2f}, 0.08f), glm::vec3(0.0f, 0.14f, -0.43f), k.look.detail);
    k.Add(k.Torus(0.43f, 0.06f), Place({0.0f, 0.3f, 0.0f}, {-8.0f, 0.0f, 0.0f}), k.look.accent);
    for (float side : {-1.0f, 1.0f}) {
        k.Add(k.Sphere(0.055f), glm::vec3(side * 0.13f, 0.15f, -0.54f), kPupil);
        k.Add(Kit::Box({0.07f, 0.3f, 0.03f}), Place({side * 0.08f, 0.2f, 0.5f}, {30.0f, 0.0f, side * 25.0f}), k.look.accent);
    }
}

void Bee(Kit& k) {
    k.Add(k.Sphere(1.0f), Place({0.0f, 0.0f, 0.0f}, {}, {0.5f, 0.48f, 0.58f}), k.look.body);
    for (float z : {0.08f, 0.3f}) {
        k.Add(k.Torus(1.0f, 0.06f), Place({0.0f, 0.0f, z}, {90.0f, 0.0f, 0.0f}, {0.5f * (1.0f - z * z * 2.0f), 1.0f, 0.48f * (1.0f - z * z * 2.0f)}),
              k.look.accent);
    }
    for (float side : {-1.0f, 1.0f}) {
        k.Add(k.Sphere(1.0f), Place({side * 0.3f, 0.5f, 0.12f}, {0.0f, 0.0f, side * 35.0f}, {0.26f, 0.04f, 0.16f}),
              k.look.detail);
        k.Add(k.Cylinder(0.02f, 0.26f), Place({side * 0.12f, 0.56f, -0.22f}, {-25.0f, 0.0f, -side * 20.0f}), k.look.accent);
        k.Add(k.Sphere(0.05f), glm::vec3(side * 0.17f, 0.68f, -0.28f), k.look.accent);
    }
    k.Add(k.Cone(0.08f, 0.2f), Place({0.0f, 0.0f, 0.66f}, {90.0f, 0.0f, 0.0f}), k.look.accent);
    k.Eyes(0.17f, 0.14f, -0.5f, 0.1f);
}

void Octopus(Kit& k) {
    k.Add(k.Sphere(1.0f), Place({0.0f, 0.12f, 0.0f}, {}, {0.48f, 0.46f, 0.48f}), k.look.body);
    for (int i = 0; i < 8; ++i) {
        const float a = 360.0f * (static_cast<float>(i) + 0.5f) / 8.0f;
        const float r = glm::radians(a);
        k.Add(k.Cone(0.1f, 0.42f), Place({std::sin(r) * 0.36f, -0.32f, std::cos(r) * 0.36f}, {std::cos(r) * 110.0f, 0.0f, -std::sin(r) * 110.0f}),
              k.look.body);
    }
    k.Add(k.Sphere(0.07f), glm::vec3(0.2f, 0.48f, -0.2f), k.look.accent);
    k.Add(k.Sphere(0.05f), glm::vec3(-0.26f, 0.4f, -0.1f), k.look.accent);
    k.Add(k.Sphere(0.06f), glm::vec3(0.0f, 0.55f, 0.15f), k.look.accent);
    k.Eyes(0.17f, 0.16f, -0.4f, 0.11f, k.look.detail);
}

void Snowman(Kit& k) {
    k.Add(k.Sphere(0.45f), glm::vec3(0.0f, -0.18f, 0.0f), k.look.body);
    k.Add(k.Sphere(0.32f), glm::vec3(0.0f, 0.38f, 0.0f), k.look.body);
    k.Add(k.Cone(0.05f, 0.24f), Place({0.0f, 0.36f, -0.4f}, {-90.0f, 0.0f, 0.0f}), k.look.accent);
    k.Add(k.Cylinder(0.3f, 0.04f), glm::vec3(0.0f, 0.64f, 0.0f), k.look.detail);
    k.Add(k.Cylinder(0.2f, 0.26f), glm::vec3(0.0f, 0.78f, 0.0f), k.look.detail);
    for (float y : {-0.05f, -0.25f}) {
        k.Add(k.Sphere(0.045f), glm::vec3(0.0f, y, -0.43f), k.look.detail);
    }
    k.Eyes(0.11f, 0.46f, -0.26f, 0.06f);
}

void Ufo(Kit& k) {
    k.Add(k.Sphere(1.0f), Place({0.0f, -0.1f, 0.0f}, {}, {0.72f, 0.22f, 0.72f}), k.look.body);
    k.Add(k.Sphere(0.34f), glm::vec3(0.0f, 0.08f, 0.0f), k.look.accent);
    for (int i = 0; i < 10; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / 10.0f;
        k.Add(k.Sphere(0.06f), glm::vec3(std::sin(a) * 0.62f, -0.1f, std::cos(a) * 0.62f), k.look.detail);
    }
    k.Add(k.Cylinder(0.2f, 0.1f), glm::vec3(0.0f, -0.3f, 0.0f), k.look.detail);
    k.Eyes(0.1f, 0.2f, -0.26f, 0.07f);
}

void Dice(Kit& k) {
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
        k.Add(k.Cone(0.1f, 0.36f), glm::translate(glm::mat4(1.0f), d * 0.56f) * UpTo(d), k.look.accent);
    }
    k.Eyes(0.15f, 0.14f, -0.38f, 0.1f);
}

void Viking(Kit& k) {
    k.Add(k.Sphere(0.48f), glm::vec3(0.0f), k.look.body);
    // A low helmet leaves the face free below its rim.
    k.Add(k.Sphere(1.0f), Place({0.0f, 0.24f, 0.02f}, {}, {0.5f, 0.3f, 0.5f}), k.look.accent);
    k.Add(k.Torus(0.44f, 0.045f), glm::vec3(0.0f, 0.14f, 0.0f), k.look.accent);
    for (float side : {-1.0f, 1.0f}) {
        k.Add(k.Cone(0.1f, 0.36f), Place({side * 0.5f, 0.36f, 0.0f}, {0.0f, 0.0f, -side * 55.0f}), kIvory);
    }
    k.Add(k.Cone(0.3f, 0.42f), Place({0.0f, -0.34f, -0.24f}, {200.0f, 0.0f, 0.0f}), k.look.detail);
    k.Add(k.Sphere(0.07f), glm::vec3(0.0f, -0.08f, -0.48f), k.look.detail);
    k.Eyes(0.15f, 0.02f, -0.42f, 0.08f);
}

void Rocket(Kit& k) {
    k.Add(k.Cylinder(0.32f, 0.56f), glm::vec3(0.0f, -0.05f, 0.0f), k.look.body);
    k.Add(k.Sphere(0.32f), glm::vec3(0.0f, -0.33f, 0.0f), k.look.body);
    k.Add(k.Cone(0.33f, 0.42f), glm::vec3(0.0f, 0.44f, 0.0f), k.look.accent);
    for (int i = 0; i < 3; ++i) {
        const float a = 120.0f * static_cast<float>(i) + 60.0f;
        const float r = glm::radians(a);
        k.Add(k.RoundedBox({0.05f, 0.34f, 0.26f}, 0.02f), Place({std::sin(r) * 0.36f, -0.34f, std::cos(r) * 0.36f}, {0.0f, a, 0.0f}),
              k.look.accent);
    }
    k.Add(k.Torus(0.13f, 0.035f), Place({0.0f, 0.06f, -0.31f}, {90.0f, 0.0f, 0.0f}), k.look.detail);
    k.Add(k.Sphere(1.0f), Place({0.0f, 0.06f, -0.3f}, {}, {0.12f, 0.12f, 0.05f}), glm::vec4(0.75f, 0.93f, 1.0f, 1.0f));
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
