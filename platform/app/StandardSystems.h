#pragma once

#include "platform/audio/AudioSystem.h"

namespace arena {

class AdvertisingService;
class EventSystem;
class InputSystem;
class PhysicsWorld;
class RenderSystem;
class Runtime;
class ScriptedTouches;
class SocialSdk;

// The engine systems a game runs with, added to a runtime in the one order the
// frame relies on (input first, so touches are read before the event system
// routes them; physics before drawing). The program, the screenshot tour and
// the benchmarks all build their runtime through here.
struct StandardSystems {
    struct Settings {
        AudioSystem::Settings audio{AudioBackend::Silent};
        bool scriptedTouches = false;  // touches come from a script (autopilot, tour) instead of a device
    };

    InputSystem* input = nullptr;
    ScriptedTouches* touches = nullptr;  // null unless scriptedTouches
    EventSystem* events = nullptr;
    PhysicsWorld* physics = nullptr;
    RenderSystem* render = nullptr;
    AudioSystem* audio = nullptr;
    AdvertisingService* ads = nullptr;
    SocialSdk* social = nullptr;

    static StandardSystems AddTo(Runtime& runtime, const Settings& settings);
};

}  // namespace arena
