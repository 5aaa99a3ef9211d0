/*
 * Holds a scene's root objects and moves their ownership in and out as unique_ptrs. New roots go
 * to the back and lookup scans from the front, so the earliest live match wins.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/ProgrammerError.h"

namespace arena {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() = default;

GameObject* Scene::OutOfRange(int index) const {
    ProgrammerError("SCENE " + name_ + " has no root " + std::to_string(index) + " (it has " +
                    std::to_string(RootCount()) + ")");
    return nullptr;
}

GameObject* Scene::Find(const std::string& path) const {
    const size_t slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->Name() == head && !root->IsDestroyed()) {
            // For "a/b/c" the root named "a" is asked for "b/c"; if it finds nothing, later roots
            // also named "a" are not tried.
            return slash == std::string::npos ? root.get() : root->Find(path.substr(slash + 1));
        }
    }
    return nullptr;
}

void Scene::AddRoot(std::unique_ptr<GameObject> object) {
    object->scene_ = this;
    roots_.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::DetachRoot(GameObject* object) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == object; });
    if (it == roots_.end()) {
        return nullptr;
    }
    // Moved out before the erase, which would otherwise destroy the object. Its scene_ still
    // points here afterwards.
    std::unique_ptr<GameObject> owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

}  // namespace arena
