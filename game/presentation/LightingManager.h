#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "game/shell/SingleInstance.h"
#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace arena {

// The arena's colour theme: one index into three parallel colour tables
// (inner tile tops, edge tile tops, background). A new theme, never the one
// just used, is drawn at scene start and at each return to the menu. It also
// holds the four shared tile materials the floor tiles switch between.
class LightingManager : public Component, public SingleInstance<LightingManager> {
public:
    // Slots of materials.
    enum MaterialSlot : int32_t { kInner = 0, kEdge = 1, kTouched = 2, kRestoring = 3 };

    std::vector<MaterialPtr> materials;         // scene data: 0 inner, 1 edge, 2 touched, 3 returning
    std::vector<glm::vec4> MainColor;           // scene data: per theme, inner tile tops
    std::vector<glm::vec4> MainEdgeColor;       // scene data: per theme, edge tile tops
    std::vector<glm::vec4> BackgroundColor;     // scene data: per theme, scene bottom and camera background
    int32_t lightType = 0;                      // the current theme; its first value is scene data
    int32_t previousLightType = 0;

    void Awake() override;

    // Draws a theme other than the current one and applies it.
    void RandomLighting();
    // Applies theme lightType: global "_BottomColor", the two ready materials, the camera background.
    void UpdateLighting();

    // The background colour of the current theme (black when the tables are empty).
    glm::vec4 CurrentBackground() const;
};

}  // namespace arena
