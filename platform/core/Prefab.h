#pragma once

#include <functional>
#include <string>

namespace arena {

class GameObject;

// A template object: a recipe that builds a fresh copy of an object tree.
// Copies are built with Awake held back until the recipe has set every field.
class Prefab {
public:
    using Recipe = std::function<GameObject*(GameObject* parent)>;
    Prefab() = default;
    Prefab(std::string name, Recipe recipe) : name_(std::move(name)), recipe_(std::move(recipe)) {}

    const std::string& Name() const { return name_; }
    bool IsSet() const { return static_cast<bool>(recipe_); }
    // Builds a copy as a child of parent (or a root of the active scene); the caller owns nothing.
    GameObject* Instantiate(GameObject* parent = nullptr) const;

private:
    std::string name_;
    Recipe recipe_;
};

}  // namespace arena
