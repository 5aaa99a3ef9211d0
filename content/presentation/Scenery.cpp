/*
 * Builds simple meshes in code and places them by a data file. Build reads the groups, Piece turns
 * a group's piece name into a prefab by way of MeshOf, and AddMarkers hangs one object per good
 * marker row under the group's holder. The holder's ObjectInstance then receives the prefab as its
 * template. Bad groups and bad rows are dropped one by one, so the rest still appears, and Build
 * returns a root even when the file can't be read.
 */
#include "content/presentation/Scenery.h"

#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Log.h"
#include "platform/storage/DataFile.h"
#include "game/presentation/ObjectInstance.h"
#include "game/presentation/StaticCombine.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace arena {

namespace {

const glm::vec4 kRock(0.55f, 0.43f, 0.36f, 1.0f);
const glm::vec4 kGrass(0.48f, 0.79f, 0.44f, 1.0f);
const glm::vec4 kTrunk(0.48f, 0.32f, 0.19f, 1.0f);
const glm::vec4 kLeaves(0.25f, 0.64f, 0.30f, 1.0f);
const glm::vec4 kCrystalA(0.62f, 0.9f, 1.0f, 1.0f);
const glm::vec4 kCrystalB(0.78f, 0.72f, 1.0f, 1.0f);
const glm::vec4 kCloud(1.0f, 1.0f, 1.0f, 1.0f);

// The matrix scales first, then tilts, then moves, so a part is squashed along its own axes and
// turns about its own origin, not about the model's.
glm::mat4 At(const glm::vec3& p, const glm::vec3& scale = glm::vec3(1.0f), float tiltDegrees = 0.0f,
             const glm::vec3& tiltAxis = glm::vec3(0.0f, 0.0f, 1.0f)) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), p);
    m = glm::rotate(m, glm::radians(tiltDegrees), tiltAxis);
    return glm::scale(m, scale);
}

MeshPtr IslandMesh() {
    auto mesh = std::make_shared<Mesh>();
    // An upside-down rock cone under a grass cap, with two round trees.
    mesh->Append(*MeshBuilder::Cone(1.0f, 1.6f, 9), At({0.0f, -0.8f, 0.0f}, glm::vec3(1.0f), 180.0f, {1, 0, 0}), kRock);
    mesh->Append(*MeshBuilder::Cylinder(1.05f, 0.22f, 9), At({0.0f, 0.1f, 0.0f}), kGrass);
    // The y of a tree is measured from the island's origin; the 0.2 added below lifts the trunk's
    // foot to just under the top of the grass cap at 0.1 + 0.11 = 0.21, so no gap shows.
    const glm::vec3 trees[] = {{0.35f, 0.0f, 0.2f}, {-0.4f, 0.0f, -0.25f}};
    float height = 0.55f;
    for (const glm::vec3& t : trees) {
        mesh->Append(*MeshBuilder::Cylinder(0.06f, height, 6), At(t + glm::vec3(0.0f, 0.2f + height * 0.5f, 0.0f)), kTrunk);
        mesh->Append(*MeshBuilder::Icosphere(0.28f, 1), At(t + glm::vec3(0.0f, 0.3f + height, 0.0f)), kLeaves);
        // The second tree is shorter. With 0.55 the first trunk is centred at 0.475 and its crown
        // at 0.85; with 0.4 these become 0.4 and 0.7, so the crown follows the trunk's top.
        height = 0.4f;
    }
    mesh->MakeFlat();
    mesh->Changed();
    return mesh;
}

MeshPtr CrystalsMesh() {
    auto mesh = std::make_shared<Mesh>();
    const struct {
        glm::vec3 at;
        float height;
        float tilt;
        bool blue;
    } kSpikes[] = {{{0.0f, 0.0f, 0.0f}, 2.0f, 0.0f, true},   {{0.5f, 0.0f, 0.2f}, 1.3f, -20.0f, false},
                   {{-0.45f, 0.0f, 0.1f}, 1.5f, 18.0f, true}, {{0.1f, 0.0f, -0.5f}, 1.0f, 25.0f, false},
                   {{-0.1f, 0.0f, 0.5f}, 0.9f, -25.0f, true}};
    for (const auto& s : kSpikes) {
        // Spikes set off mainly along z tilt about x, the others about z, so each leans in the
        // plane of its main offset. The one at z = 0.2 stays below the 0.3 limit and tilts about
        // z.
        const glm::vec3 axis = s.at.z > 0.3f || s.at.z < -0.3f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
        mesh->Append(*MeshBuilder::Cone(0.22f, s.height, 5), At(s.at + glm::vec3(0.0f, s.height * 0.5f, 0.0f),
                                                                glm::vec3(1.0f), s.tilt, axis),
                     s.blue ? kCrystalA : kCrystalB);
    }
    mesh->Append(*MeshBuilder::Icosphere(0.7f, 0), At({0.0f, -0.2f, 0.0f}, {1.2f, 0.5f, 1.2f}), kRock);
    mesh->MakeFlat();
    mesh->Changed();
    return mesh;
}

MeshPtr CloudMesh() {
    auto mesh = std::make_shared<Mesh>();
    // The first three numbers are the puff's centre and the fourth its radius. The flattening to
    // 0.6 acts on the puff alone, so a radius of 0.75 gives a half height of 0.45 while the
    // centres stay as listed.
    const glm::vec4 kPuffs[] = {{0.0f, 0.0f, 0.0f, 1.0f}, {0.9f, -0.15f, 0.2f, 0.75f}, {-0.85f, -0.2f, -0.1f, 0.7f},
                                {0.3f, 0.25f, -0.4f, 0.6f}, {-0.3f, -0.1f, 0.6f, 0.65f}};
    for (const glm::vec4& p : kPuffs) {
        mesh->Append(*MeshBuilder::Icosphere(p.w, 1), At(glm::vec3(p), {1.0f, 0.6f, 1.0f}), kCloud);
    }
    mesh->Changed();
    return mesh;
}

// Builds a new mesh on each call, so callers that want to share one must keep the result. Names
// are matched exactly, and null stands for an unknown one.
MeshPtr MeshOf(const std::string& name) {
    if (name == "island") {
        return IslandMesh();
    }
    if (name == "crystals") {
        return CrystalsMesh();
    }
    if (name == "cloud") {
        return CloudMesh();
    }
    return nullptr;
}

void AddMarkers(DataFile& file, const nlohmann::json& markers, const std::string& field, GameObject* group) {
    for (size_t i = 0; i < markers.size(); ++i) {
        const nlohmann::json& m = markers[i];
        bool good = m.is_array() && m.size() == 5;
        // The loop stops at the first bad value, and it is not entered at all unless the row is an
        // array of five, because indexing another kind of JSON value would throw.
        for (size_t k = 0; good && k < 5; ++k) {
            good = m[k].is_number() && std::isfinite(m[k].get<double>());
        }
        if (!good) {
            file.Problem(field + "[" + std::to_string(i) + "]", "must be [x, y, z, scale, turn]; marker skipped");
            continue;
        }
        // The name keeps the row's index in the file, so skipping row 1 leaves Marker0 and
        // Marker2.
        GameObject* marker = GameObject::Create("Marker" + std::to_string(i), group);
        marker->SetLocalPosition({m[0].get<float>(), m[1].get<float>(), m[2].get<float>()});
        marker->SetLocalScale(glm::vec3(m[3].get<float>()));
        marker->SetLocalRotation(glm::angleAxis(glm::radians(m[4].get<float>()), glm::vec3(0.0f, 1.0f, 0.0f)));
    }
}

}  // namespace

Prefab Scenery::Piece(const std::string& name, const MaterialPtr& material) {
    MeshPtr mesh = MeshOf(name);
    if (mesh == nullptr) {
        return Prefab();
    }
    // The lambda holds the mesh and material by shared pointer, so all copies made from this
    // prefab use the same mesh, and both outlive this call.
    return Prefab(name, [name, mesh, material](GameObject* parent) {
        GameObject* piece = GameObject::Create(name, parent);
        piece->AddComponent<MeshRenderer>(mesh, material);
        return piece;
    });
}

GameObject* Scenery::Build(GameObject* parent, const char* relative) {
    GameObject* root = GameObject::Create("Scenery", parent);
    MaterialPtr material = Material::Create(ShaderKind::VerticalGradient, glm::vec4(1.0f), "Scenery");
    material->SetColor("_UpColor", glm::vec4(1.0f));
    material->SetFloat("_Lighting", 1.0f);
    DataFile file(relative);
    const nlohmann::json* groups = file.Ok() ? file.Array(file.Root(), "groups") : nullptr;
    for (size_t g = 0; groups != nullptr && g < groups->size(); ++g) {
        const nlohmann::json& group = (*groups)[g];
        const std::string field = "groups[" + std::to_string(g) + "]";
        // Both stay unset when the group is not an object or a field can't be read; the check
        // after Piece then catches all of these cases together.
        std::string pieceName;
        const nlohmann::json* markers = nullptr;
        if (group.is_object()) {
            file.Text(group, "piece", pieceName);
            markers = file.Array(group, "markers");
        }
        Prefab piece = Piece(pieceName, material);
        if (!piece.IsSet() || markers == nullptr) {
            // If reading a field has already raised a more exact problem, that one came first and
            // is the one reported for the file.
            file.Problem(field, "needs a known piece (island, crystals, cloud) and markers; group skipped");
            continue;
        }
        GameObject* holder = GameObject::Create("Group " + pieceName, root);
        AddMarkers(file, *markers, field + ".markers", holder);
        auto* copies = holder->AddComponent<ObjectInstance>();
        copies->sceneryTemplate = piece;
    }
    if (!file.Clean()) {
        Log::Line(file.Report("what it gets wrong is left out of the scenery"));
    }
    // Added even when no group was usable, so the caller gets the same kind of root either way.
    root->AddComponent<StaticCombine>();
    return root;
}

}  // namespace arena
