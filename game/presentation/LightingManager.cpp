/*
 * Chooses a colour theme and hands it to the floor materials, a global shader colour and the
 * camera background. The three colour tables run in parallel, with lightType as their shared
 * index, so it must be set before UpdateLighting runs.
 */
#include "game/presentation/LightingManager.h"

#include <string>

#include "game/presentation/CameraManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/Shader.h"

namespace arena {

namespace {

const glm::vec4 kBlack(0.0f, 0.0f, 0.0f, 1.0f);

// Returns a reference, so the fallback must outlive its use; kBlack and the table entries do.
const glm::vec4& Entry(const std::vector<glm::vec4>& table, int32_t index, const glm::vec4& fallback) {
    if (index < 0 || index >= static_cast<int32_t>(table.size())) {
        return fallback;
    }
    return table[static_cast<size_t>(index)];
}

}  // namespace

void LightingManager::Awake() {
    PublishInstance(this);
    const size_t themes = MainColor.size();
    if (MainEdgeColor.size() < themes || BackgroundColor.size() < themes) {
        Log::Line("LightingManager: the edge and background tables are shorter than the " + std::to_string(themes) +
                  " themes; missing entries keep the inner colour and black");
    }
    RandomLighting();
}

void LightingManager::RandomLighting() {
    const auto n = static_cast<int32_t>(MainColor.size());
    if (n == 0) {
        Log::Line("LightingManager: no colour themes; the floor keeps its colours");
        return;
    }
    previousLightType = lightType;
    lightType = Random::Range(0, n);
    // Steps on when the draw repeats the current theme: with 4 themes, 3 drawn again becomes 4 and
    // wraps to 0. A single theme wraps back to itself.
    if (lightType == previousLightType) {
        lightType++;
        if (lightType == n) {
            lightType = 0;
        }
    }
    UpdateLighting();
}

void LightingManager::UpdateLighting() {
    const int32_t t = lightType;
    const glm::vec4& main = Entry(MainColor, t, kBlack);
    Shader::SetGlobalColor("_BottomColor", CurrentBackground());
    if (!materials.empty() && materials[kInner] != nullptr) {
        materials[kInner]->SetColor("_UpColor", main);
    }
    if (materials.size() > kEdge && materials[kEdge] != nullptr) {
        // A missing edge colour falls back to the inner one, which itself falls back to black.
        materials[kEdge]->SetColor("_UpColor", Entry(MainEdgeColor, t, main));
    }
    if (CameraManager* rig = CameraManager::Instance()) {
        // The rig reads the colour back through CurrentBackground.
        rig->UpdateSolidColor();
    }
}

glm::vec4 LightingManager::CurrentBackground() const {
    return Entry(BackgroundColor, lightType, kBlack);
}

}  // namespace arena
