/*
 * Brings an authored effect's numbers into working limits before use. Sanitized works on a copy
 * and leaves the original as it was, passing fields one by one to a Fixes object, which corrects
 * them in place and remembers their names. Report comes last, so that one log line covers all the
 * corrections, and nothing is logged when there were none.
 */
#include "platform/particles/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"

namespace arena {
namespace {

// Collects the names of the fields that had to be fixed, for one log line.
class Fixes {
public:
    // Keeps value within [lo, hi]; NaN becomes fallback.
    void Clamp(float& value, float lo, float hi, float fallback, const char* field) {
        // NaN has to be tested first: it compares false with both limits and would pass the range
        // check below unchanged.
        if (std::isnan(value)) {
            value = fallback;
            Note(field);
        } else if (value < lo || value > hi) {
            value = std::clamp(value, lo, hi);
            Note(field);
        }
    }
    void Clamp(int& value, int lo, int hi, const char* field) {
        if (value < lo || value > hi) {
            value = std::clamp(value, lo, hi);
            Note(field);
        }
    }
    // Clamps both ends before comparing them, so a NaN is gone by then and a swap stays within the
    // limits. A startLifetime of 3 to -1 becomes 3 to 0.001, then 0.001 to 3, and is noted once.
    void Order(ParticleRange& range, float lo, float hi, float fallback, const char* field) {
        Clamp(range.min, lo, hi, fallback, field);
        Clamp(range.max, lo, hi, fallback, field);
        if (range.min > range.max) {
            std::swap(range.min, range.max);
            Note(field);
        }
    }
    void Report(const char* name) const {
        if (!text_.empty()) {
            Log::Line(std::string("PARTICLES ") + (name != nullptr ? name : "?") +
                      ": out-of-range values fixed:" + text_);
        }
    }

private:
    void Note(const char* field) {
        const std::string item = std::string(" ") + field;
        // This is a substring search, so a name that begins another must be noted first:
        // shape.radius is checked before shape.radiusThickness, or it could be taken as already
        // listed.
        if (text_.find(item) == std::string::npos) {
            text_ += item;
        }
    }
    std::string text_;
};

// A finite bound, so an infinite input is clamped to a number that can still be calculated with.
constexpr float kHuge = 1.0e6f;

}  // namespace

ParticleEffect ParticleEffect::Sanitized(const char* name) const {
    ParticleEffect e = *this;
    Fixes fix;
    fix.Clamp(e.main.duration, 0.05f, kHuge, 5.0f, "duration");
    fix.Clamp(e.main.startDelay, 0.0f, kHuge, 0.0f, "startDelay");
    fix.Order(e.main.startLifetime, 0.001f, kHuge, 5.0f, "startLifetime");
    fix.Order(e.main.startSpeed, -kHuge, kHuge, 5.0f, "startSpeed");
    fix.Order(e.main.startSize, 0.0f, kHuge, 1.0f, "startSize");
    fix.Order(e.main.startRotation, -kHuge, kHuge, 0.0f, "startRotation");
    fix.Clamp(e.main.gravityModifier, -kHuge, kHuge, 0.0f, "gravityModifier");
    fix.Clamp(e.main.maxParticles, 1, 65536, "maxParticles");
    fix.Clamp(e.emission.rateOverTime, 0.0f, kHuge, 0.0f, "rateOverTime");
    fix.Clamp(e.emission.rateOverDistance, 0.0f, kHuge, 0.0f, "rateOverDistance");
    for (ParticleBurst& b : e.emission.bursts) {
        fix.Clamp(b.time, 0.0f, kHuge, 0.0f, "burst.time");
        fix.Clamp(b.count, 0, 65536, "burst.count");
        fix.Clamp(b.cycles, 1, 65536, "burst.cycles");
        fix.Clamp(b.interval, 0.001f, kHuge, 0.01f, "burst.interval");
    }
    fix.Clamp(e.shape.radius, 0.0f, kHuge, 1.0f, "shape.radius");
    fix.Clamp(e.shape.radiusThickness, 0.0f, 1.0f, 1.0f, "shape.radiusThickness");
    fix.Clamp(e.shape.angle, 0.0f, 90.0f, 25.0f, "shape.angle");
    for (int axis = 0; axis < 3; ++axis) {
        fix.Clamp(e.shape.boxSize[axis], 0.0f, kHuge, 1.0f, "shape.boxSize");
    }
    fix.Order(e.rotationOverLifetime.angularVelocity, -kHuge, kHuge, 0.0f, "angularVelocity");
    // Negative drag would make exp(-drag * dt) greater than 1 and speed particles up, hence the
    // lower limit of 0.
    fix.Clamp(e.damping.drag, 0.0f, kHuge, 0.0f, "damping.drag");
    fix.Clamp(e.render.lengthScale, 0.0f, kHuge, 2.0f, "render.lengthScale");
    fix.Report(name);
    return e;
}

}  // namespace arena
