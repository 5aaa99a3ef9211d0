/*
 * Produces one look per skin by laying the file's entries over generated ones. Load first fills
 * the table with Fallback looks, then lets ReadLook replace them one by one. ReadLook and its
 * helper ReadGradients work on local copies and hand over their result only when everything was
 * read, so a look comes wholly from the file or wholly from the fallback.
 */
#include "content/skins/SkinLooks.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/storage/DataFile.h"

namespace arena {

namespace {

// Converts hue, saturation and value to an opaque colour; h counts turns of the wheel from 0 up,
// and 1 is red again like 0. For h = 0.618, s = 0.65, v = 1: c is 0.65, hp about 3.71 and x about
// 0.19, which picks (0, x, c); adding v - c = 0.35 gives roughly (0.35, 0.54, 1), a blue.
glm::vec4 Hue(float h, float s, float v) {
    const float c = v * s;
    const float hp = std::fmod(h * 6.0f, 6.0f);
    const float x = c * (1.0f - std::fabs(std::fmod(hp, 2.0f) - 1.0f));
    glm::vec3 rgb(0.0f);
    if (hp < 1.0f) {
        rgb = {c, x, 0.0f};
    } else if (hp < 2.0f) {
        rgb = {x, c, 0.0f};
    } else if (hp < 3.0f) {
        rgb = {0.0f, c, x};
    } else if (hp < 4.0f) {
        rgb = {0.0f, x, c};
    } else if (hp < 5.0f) {
        rgb = {x, 0.0f, c};
    } else {
        rgb = {c, 0.0f, x};
    }
    return glm::vec4(rgb + glm::vec3(v - c), 1.0f);
}

// The match is exact, including upper and lower case, and out is left alone when no name fits.
bool SpriteNamed(const std::string& name, ParticleSprite& out) {
    static const struct {
        const char* name;
        ParticleSprite sprite;
    } kSprites[] = {{"SoftDot", ParticleSprite::SoftDot}, {"Dot", ParticleSprite::Dot},
                    {"Ring", ParticleSprite::Ring},       {"Spark", ParticleSprite::Spark},
                    {"Square", ParticleSprite::Square},   {"Star", ParticleSprite::Star}};
    for (const auto& entry : kSprites) {
        if (name == entry.name) {
            out = entry.sprite;
            return true;
        }
    }
    return false;
}

// The entry must already be known to be an object. A single bad colour rejects the whole list, and
// out changes only on success.
bool ReadGradients(DataFile& file, const nlohmann::json& entry, const std::string& field,
                   std::vector<Gradient>& out) {
    const auto it = entry.find("gradients");
    if (it == entry.end() || !it->is_array() || it->size() < 2) {
        return file.Problem(field + ".gradients", "needs at least two gradients");
    }
    std::vector<Gradient> gradients;
    for (size_t g = 0; g < it->size(); ++g) {
        const nlohmann::json& stops = (*it)[g];
        const std::string stopField = field + ".gradients[" + std::to_string(g) + "]";
        if (!stops.is_array() || stops.empty() || stops.size() > static_cast<size_t>(Gradient::kMaxKeys)) {
            return file.Problem(stopField, "must list 1 to 8 colours");
        }
        std::vector<glm::vec4> colors(stops.size(), glm::vec4(1.0f));
        for (size_t k = 0; k < stops.size(); ++k) {
            if (!file.ColorValue(stops[k], stopField, colors[k])) {
                return false;
            }
        }
        gradients.push_back(SkinLook::Fade(colors));
    }
    out = std::move(gradients);
    return true;
}

bool ReadLook(DataFile& file, const nlohmann::json& entry, int skin, SkinLook& look) {
    const std::string field = "skins[" + std::to_string(skin) + "]";
    if (!entry.is_object()) {
        return file.Problem(field, "must be an object");
    }
    const auto has = [&](const char* key) { return entry.contains(key); };
    // The gradients are not checked here because ReadGradients reports them itself when they are
    // missing. The other keys must be known to exist before they are indexed, as a const JSON
    // object may not be indexed by an absent key.
    if (!has("name") || !has("color") || !has("body") || !has("accent") || !has("detail") || !has("trail")) {
        return file.Problem(field, "needs name, color, body, accent, detail, trail and gradients");
    }
    // Errors further down return early and drop this copy, leaving the caller's look as it was.
    SkinLook read = look;
    if (!entry["name"].is_string()) {
        return file.Problem(field + ".name", "must be a text");
    }
    read.name = entry["name"].get<std::string>();
    if (!file.ColorValue(entry["color"], field + ".color", read.color) ||
        !file.ColorValue(entry["body"], field + ".body", read.body) ||
        !file.ColorValue(entry["accent"], field + ".accent", read.accent) ||
        !file.ColorValue(entry["detail"], field + ".detail", read.detail)) {
        return false;
    }
    if (!entry["trail"].is_string() || !SpriteNamed(entry["trail"].get<std::string>(), read.trail)) {
        return file.Problem(field + ".trail", "must be one of SoftDot, Dot, Ring, Spark, Square, Star");
    }
    if (!ReadGradients(file, entry, field, read.gradients)) {
        return false;
    }
    look = std::move(read);
    return true;
}

}  // namespace

// Uses at most kMaxKeys colours and ignores the rest, as well as the alpha of each colour, since
// the fade has its own alpha keys.
Gradient SkinLook::Fade(const std::vector<glm::vec4>& colors) {
    Gradient::ColorKey keys[Gradient::kMaxKeys];
    const int count = static_cast<int>(colors.size() < static_cast<size_t>(Gradient::kMaxKeys) ? colors.size()
                                                                                             : Gradient::kMaxKeys);
    for (int k = 0; k < count; ++k) {
        // Three colours land at 0, 0.5 and 1. A lone colour goes to 0, which also avoids dividing
        // by count - 1 = 0.
        keys[k].time = count > 1 ? static_cast<float>(k) / static_cast<float>(count - 1) : 0.0f;
        keys[k].color = glm::vec3(colors[static_cast<size_t>(k)]);
    }
    // Full for most of the life, then gone: bursts read as a pop, trails as a ribbon that thins.
    const Gradient::AlphaKey alphas[] = {{0.0f, 1.0f}, {0.6f, 0.85f}, {1.0f, 0.0f}};
    Gradient gradient;
    gradient.SetKeys(keys, count, alphas, 3);
    return gradient;
}

SkinLook SkinLook::Fallback(int skin) {
    SkinLook look;
    look.name = "Skin" + std::to_string(skin);
    // Golden-ratio steps round the wheel keep neighbours far apart in hue.
    const float hue = std::fmod(0.61803399f * static_cast<float>(skin), 1.0f);
    look.color = Hue(hue, 0.65f, 1.0f);
    look.body = look.color;
    look.accent = Hue(hue, 0.2f, 1.0f);
    look.detail = Hue(hue, 0.7f, 0.25f);
    look.gradients = {Fade({look.accent, look.color, Hue(hue, 0.8f, 0.6f)}), Fade({glm::vec4(1.0f), look.color})};
    return look;
}

std::vector<SkinLook> SkinLook::Load(const char* relative) {
    std::vector<SkinLook> looks;
    looks.reserve(kCount);
    for (int skin = 0; skin < kCount; ++skin) {
        looks.push_back(Fallback(skin));
    }
    DataFile file(relative);
    const nlohmann::json* skins = file.Ok() ? file.Array(file.Root(), "skins") : nullptr;
    if (skins != nullptr && skins->size() != static_cast<size_t>(kCount)) {
        file.Problem("skins", "must list " + std::to_string(kCount) + " skins, found " + std::to_string(skins->size()));
    }
    // A list of the wrong length is still read as far as it goes: with 20 entries, skins 20 to 24
    // keep their fallback, and entries past kCount are ignored. The result of ReadLook can be
    // dropped because a failed read leaves the fallback in place.
    for (int skin = 0; skins != nullptr && skin < kCount && static_cast<size_t>(skin) < skins->size(); ++skin) {
        ReadLook(file, (*skins)[static_cast<size_t>(skin)], skin, looks[static_cast<size_t>(skin)]);
    }
    if (!file.Clean()) {
        Log::Line(file.Report("the built-in looks are used where it is wrong"));
    }
    return looks;
}

}  // namespace arena
