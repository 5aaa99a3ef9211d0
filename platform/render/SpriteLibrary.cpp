#include "platform/render/SpriteLibrary.h"

#include <map>
#include <utility>

namespace arena {
namespace {

struct Library {
    std::map<std::string, std::vector<Bitmap>, std::less<>> sheets;
    std::map<std::pair<std::string, int>, glm::vec4> borders;
    uint32_t version = 1;
};

Library& State() {
    static Library library;
    return library;
}

}  // namespace

void SpriteLibrary::Register(const std::string& sheet, std::vector<Bitmap> pictures) {
    State().sheets[sheet] = std::move(pictures);
    State().version++;
}

const Bitmap* SpriteLibrary::Find(const std::string& sheet, int index) {
    auto found = State().sheets.find(sheet);
    if (found == State().sheets.end() || index < 0 || index >= static_cast<int>(found->second.size())) {
        return nullptr;
    }
    const Bitmap& picture = found->second[static_cast<size_t>(index)];
    return picture.Empty() ? nullptr : &picture;
}

float SpriteLibrary::Aspect(const std::string& sheet, int index) {
    const Bitmap* picture = Find(sheet, index);
    return picture != nullptr ? static_cast<float>(picture->Width()) / static_cast<float>(picture->Height()) : 1.0f;
}

void SpriteLibrary::SetBorder(const std::string& sheet, int index, const glm::vec4& border) {
    State().borders[{sheet, index}] = glm::max(border, glm::vec4(0.0f));
}

glm::vec4 SpriteLibrary::Border(const std::string& sheet, int index) {
    const auto found = State().borders.find({sheet, index});
    return found != State().borders.end() ? found->second : glm::vec4(0.0f);
}

uint32_t SpriteLibrary::Version() { return State().version; }

void SpriteLibrary::Clear() {
    State().sheets.clear();
    State().version++;
}

}  // namespace arena
