/*
 * Loads the camera rig's settings by laying a JSON file over a struct that already holds the
 * built-in values. Load creates the struct, ReadSettings passes its fields by reference to the
 * file reader with their allowed ranges, and problems are reported once at the end. The order
 * matters: the defaults must be in place before any field is read.
 */
#include "content/presentation/CameraRigSettings.h"

#include "platform/core/Log.h"
#include "platform/storage/DataFile.h"

namespace arena {

namespace {

constexpr float kMaxSmoothing = 5.0f;  // seconds; beyond this the camera would lose a body at speed

// The shake arrives holding the built-in values of its own slot, so the fall and pickup shakes
// have different fallbacks.
void ReadShake(DataFile& file, const nlohmann::json& entry, CameraRigSettings::Shake& shake) {
    file.Float(entry, "amplitude", 0.0f, 5.0f, shake.amplitude);
    file.Float(entry, "frequency", 0.1f, 60.0f, shake.frequency);
    file.Float(entry, "duration", 0.0f, 5.0f, shake.duration);
    file.Float(entry, "strength", 0.0f, 10.0f, shake.strength);
}

void ReadSettings(DataFile& file, CameraRigSettings& s) {
    if (!file.Ok()) {
        return;
    }
    const nlohmann::json& root = file.Root();
    file.Float(root, "fieldOfView", 20.0f, 100.0f, s.fieldOfView);
    file.Int(root, "msaaSamples", 1, 16, s.msaaSamples);
    // Each section is optional to this function: a null pointer skips the block and leaves all its
    // fields as they were.
    if (const nlohmann::json* follow = file.Object(root, "follow")) {
        file.Vec3(*follow, "offset", s.followOffset);
        file.Float(*follow, "xDamping", 0.0f, kMaxSmoothing, s.xDamping);
        file.Float(*follow, "yDamping", 0.0f, kMaxSmoothing, s.yDamping);
        file.Float(*follow, "zDamping", 0.0f, kMaxSmoothing, s.zDamping);
    }
    if (const nlohmann::json* aim = file.Object(root, "aim")) {
        file.Float(*aim, "horizontalDamping", 0.0f, kMaxSmoothing, s.horizontalDamping);
        file.Float(*aim, "verticalDamping", 0.0f, kMaxSmoothing, s.verticalDamping);
        file.Float(*aim, "deadZoneWidth", 0.0f, 1.0f, s.deadZoneWidth);
        file.Float(*aim, "lookaheadTime", 0.0f, 2.0f, s.lookaheadTime);
        file.Float(*aim, "lookaheadSmoothing", 0.0f, kMaxSmoothing, s.lookaheadSmoothing);
        file.Float(*aim, "pitch", 10.0f, 90.0f, s.pitch);
    }
    if (const nlohmann::json* shakes = file.Array(root, "impulses")) {
        // The fall shake and the pickup shake are both needed; a shorter list keeps the built-in rest.
        for (size_t i = 0; i < shakes->size() && i < s.shakes.size(); ++i) {
            // An entry that is not an object is passed over but still uses up its position, so the
            // second entry sets the pickup shake even when the first is unusable.
            if ((*shakes)[i].is_object()) {
                ReadShake(file, (*shakes)[i], s.shakes[i]);
            }
        }
    }
    if (const nlohmann::json* menu = file.Object(root, "menu")) {
        file.Float(*menu, "fieldOfView", 20.0f, 100.0f, s.menuFieldOfView);
        file.Float(*menu, "distance", 1.0f, 200.0f, s.menuDistance);
        file.Float(*menu, "height", -50.0f, 200.0f, s.menuHeight);
        file.Float(*menu, "lookHeight", -50.0f, 50.0f, s.menuLookHeight);
        file.Float(*menu, "swayDegrees", 0.0f, 180.0f, s.menuSwayDegrees);
        // The lower bound keeps zero out of the accepted range for the sway's time.
        file.Float(*menu, "swaySeconds", 1.0f, 600.0f, s.menuSwaySeconds);
    }
    if (const nlohmann::json* bloom = file.Object(root, "bloom")) {
        file.Float(*bloom, "threshold", 0.0f, 4.0f, s.bloomThreshold);
        file.Float(*bloom, "intensity", 0.0f, 4.0f, s.bloomIntensity);
    }
}

}  // namespace

CameraRigSettings CameraRigSettings::Load(const char* relative) {
    CameraRigSettings s;
    DataFile file(relative);
    ReadSettings(file, s);
    // Checked after all reading is done, so a single log line can cover the whole file.
    if (!file.Clean()) {
        Log::Line(file.Report("the built-in camera values are used where it is wrong"));
    }
    return s;
}

}  // namespace arena
