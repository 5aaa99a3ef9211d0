#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Bitmap.h"

namespace arena {

// The pictures that UI sprites name: sheets of numbered pictures ("default"
// holds the ones labels show with <sprite=N>). Content code makes the pictures
// and registers them; the UI renderer looks them up. Each runtime has a library
// of its own (the scene builders register into the one they build in); it owns
// copies of the pictures.
class SpriteLibrary {
public:
    // Sets (or replaces) a whole sheet.
    static void Register(const std::string& sheet, std::vector<Bitmap> pictures);
    // Paints rows [fromRow, toRow) of picture index into picture (already width x height).
    using Painter = std::function<void(int index, Bitmap& picture, int fromRow, int toRow)>;
    // Picture i of count (each width x height) is painted by paint when it is first looked up,
    // unless PaintAhead got to it first: a sheet of many pictures of which a screen shows a few
    // costs only those few, and a front end with idle time paints the rest a few rows at a time.
    static void RegisterPainted(const std::string& sheet, int count, int width, int height, Painter paint);
    // Makes one whole picture.
    using Maker = std::function<Bitmap()>;
    // Picture i is made by makers[i] at once in a run that draws (or has no RenderSystem to say),
    // else when it is first looked up or by MakeOnDemand, whichever comes first: a run that draws
    // nothing (headless) never makes the pictures it would show.
    static void RegisterOnDemand(const std::string& sheet, std::vector<Maker> makers);
    // Makes every on-demand picture not made yet: the RenderSystem asks in every frame it draws
    // or prepares for, so a run that starts drawing finds them made.
    static void MakeOnDemand();
    // Paints up to `rows` more rows of the first picture of a painted sheet not yet finished;
    // false when every picture is finished (nothing was painted).
    static bool PaintAhead(int rows);
    // Paints ahead a few rows at a time, at least once and then until budgetMs of the program's
    // clock have gone, so a slice ends close to its budget; past the budget it goes on until
    // atLeastRows rows are painted, unless capMs have gone. False once every picture is finished.
    static bool PaintAheadFor(double budgetMs, int atLeastRows = 0, double capMs = 0.0);
    // PaintAheadFor at most once a frame, however often the frame's ticks ask (a late frame ticks
    // several times, and each slice would add to the same frame); the same answer for the rest of it.
    static bool PaintAheadInFrame(double budgetMs, int atLeastRows = 0, double capMs = 0.0);
    // Rows of painted sheets not painted yet, so a screen with a deadline can spread them out.
    static int RowsLeftToPaint();
    // Whether a sheet of that name is registered in this run (nothing is painted to tell).
    static bool Has(const std::string& sheet);
    // Picture index of sheet, or null when there is none.
    static const Bitmap* Find(const std::string& sheet, int index);
    // Width over height of a picture (1 when unknown).
    static float Aspect(const std::string& sheet, int index);
    // The 9-slice border of a picture, in its pixels (left, bottom, right, top): sliced images keep
    // these edges unstretched. Kept when the sheet is registered again; zero when never set.
    static void SetBorder(const std::string& sheet, int index, const glm::vec4& border);
    static glm::vec4 Border(const std::string& sheet, int index);
    // Grows whenever a sheet changes (renderers refresh their textures).
    static uint32_t Version();
};

}  // namespace arena
