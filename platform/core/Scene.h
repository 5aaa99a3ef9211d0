#pragma once

#include <memory>
#include <string>
#include <vector>

namespace arena {

class GameObject;

// A loaded scene: its name, build index and the root objects it owns.
class Scene {
public:
    Scene(std::string name, int buildIndex);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }
    int RootCount() const { return static_cast<int>(roots_.size()); }
    // The root at index, from 0 to RootCount() - 1; another index is the caller's slip (null).
    GameObject* Root(int index) const {
        if (static_cast<size_t>(index) >= roots_.size()) {
            return OutOfRange(index);
        }
        return roots_[static_cast<size_t>(index)].get();
    }
    // The first root with this name, or a path "root/child/..." of names.
    GameObject* Find(const std::string& path) const;

private:
    friend class GameObject;
    friend class Runtime;
    void AddRoot(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> DetachRoot(GameObject* object);
    GameObject* OutOfRange(int index) const;

    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace arena
