#pragma once

#include "platform/core/Component.h"

namespace arena {

class GameObject;
class Image;
class PlayerData;
class Text;

// The columns of one results row beside its label: the player's skin colour as an icon, the
// name (shortened by its label when too long) and the points, and a mark on the human
// player's row. Sits on the row's object; every part is scene data and may be missing.
class ResultRow : public Component {
public:
    Image* img_skin = nullptr;       // tinted with the player's skin colour
    Text* text_name = nullptr;       // the name, shown as typed
    Text* text_points = nullptr;     // the points in decimal
    GameObject* obj_mark = nullptr;  // active on the human player's row only

    // Fills the columns for this player.
    void Show(const PlayerData& player, bool human);
};

}  // namespace arena
