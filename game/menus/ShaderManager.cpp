/*
 * Caps the platform-wide shader level of detail and switches one keyword across the listed
 * materials; the two act independently, and within each the last call stands.
 */
#include "game/menus/ShaderManager.h"

#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"

namespace arena {
namespace {

constexpr const char* kKeyword = "EDITOR_VISUALIZATION_ON";

}  // namespace

void ShaderManager::HighQuiality() {
    Shader::SetGlobalMaximumLOD(300);
}

void ShaderManager::MedQuiality() {
    Shader::SetGlobalMaximumLOD(250);
}

void ShaderManager::LowQuiality() {
    Shader::SetGlobalMaximumLOD(200);
}

void ShaderManager::SetDesktop() {
    Log::Line("Material Desktop");
    for (const auto& material : materials) {
        // An unfilled slot in the scene list is skipped, so the materials after it still switch.
        if (material != nullptr) {
            material->EnableKeyword(kKeyword);
        }
    }
}

void ShaderManager::SetMobile() {
    Log::Line("Material Mobile");
    for (const auto& material : materials) {
        if (material != nullptr) {
            material->DisableKeyword(kKeyword);
        }
    }
}

}  // namespace arena
