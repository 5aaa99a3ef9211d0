/*
 * Creates each system, moves its ownership into the runtime and collects plain pointers through
 * which the caller can reach them.
 */
#include "platform/app/StandardSystems.h"

#include <memory>

#include "platform/core/Runtime.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedTouches.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/AdvertisingService.h"
#include "platform/services/SocialSdk.h"
#include "platform/ui/EventSystem.h"

namespace arena {

StandardSystems StandardSystems::AddTo(Runtime& runtime, const Settings& settings) {
    StandardSystems s;
    s.input = runtime.AddSystem(std::make_unique<InputSystem>());
    if (settings.scriptedTouches) {
        // The input system takes ownership of the script; the pointer kept here lets the caller
        // feed it touches.
        s.touches = s.input->SetSource(std::make_unique<ScriptedTouches>());
    }
    s.events = runtime.AddSystem(std::make_unique<EventSystem>());
    s.physics = runtime.AddSystem(std::make_unique<PhysicsWorld>());
    // WebApp::Open looks this system up to attach its GL context, and adds its own only when none
    // is found.
    s.render = runtime.AddSystem(std::make_unique<RenderSystem>());
    s.audio = runtime.AddSystem(std::make_unique<AudioSystem>(settings.audio));
    s.ads = runtime.AddSystem(std::make_unique<AdvertisingService>());
    s.social = runtime.AddSystem(std::make_unique<SocialSdk>());
    return s;
}

}  // namespace arena
