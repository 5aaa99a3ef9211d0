#pragma once

namespace arena {

// The pictures of the menu screens, drawn in code as smooth white shapes (the
// images tint them): buttons, panels, the lock, arrows, the skip mark and the
// clip's decorations. Registered once as the sprite sheet kSheet.
class MenuIcons {
public:
    static constexpr const char* kSheet = "menu";
    enum Index {
        Disc = 0,   // a filled circle
        Pill = 1,   // a wide capsule for buttons (3:1)
        Panel = 2,  // a square with softly rounded corners
        Lock = 3,   // a padlock
        ArrowLeft = 4,
        ArrowRight = 5,
        Skip = 6,  // two triangles and a bar
        Star = 7,
        Check = 8,
        Cross = 9,
        Ring = 10,
        kCount
    };

    // Draws and registers the sheet; later calls do nothing.
    static void Register();
};

}  // namespace arena
