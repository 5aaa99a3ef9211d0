#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"

namespace arena {

class Material;

// Material quality switches for the scene data to bind: the platform-wide
// shader level of detail and the "EDITOR_VISUALIZATION_ON" keyword of the
// listed materials. Nothing in the game's logic calls them; the graphics
// quality setting does not use them either.
class ShaderManager : public Component {
public:
    std::vector<std::shared_ptr<Material>> materials;  // scene data

    // Shader level of detail 300, 250 and 200.
    void HighQuiality();
    void MedQuiality();
    void LowQuiality();
    // The keyword on ("Material Desktop") or off ("Material Mobile") for every listed material.
    void SetDesktop();
    void SetMobile();
};

}  // namespace arena
