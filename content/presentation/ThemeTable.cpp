/*
 * Loads the colour themes into three parallel lists, where one index picks the main, edge and
 * background colour of the same theme. Entries are therefore added to all three lists together or
 * not at all. The themes are read first and the starting index last, since its range depends on
 * how many were kept.
 */
#include "content/presentation/ThemeTable.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/storage/DataFile.h"

namespace arena {

namespace {

// Used when the file offers no theme at all: a calm sky blue floor on deep blue.
void BuiltIn(ThemeTable& table) {
    table.main = {glm::vec4(0.40f, 0.84f, 0.96f, 1.0f)};
    table.edge = {glm::vec4(0.12f, 0.61f, 0.84f, 1.0f)};
    table.background = {glm::vec4(0.04f, 0.24f, 0.42f, 1.0f)};
}

}  // namespace

ThemeTable ThemeTable::Load(const char* relative) {
    ThemeTable table;
    DataFile file(relative);
    const nlohmann::json& root = file.Root();
    if (file.Ok()) {
        // These two stand apart from the themes: a bad one keeps its default and does not cost any
        // theme its place.
        file.Color(root, "touched", table.touched);
        file.Color(root, "restoring", table.restoring);
    }
    if (const nlohmann::json* themes = file.Ok() ? file.Array(root, "themes") : nullptr) {
        for (size_t i = 0; i < themes->size(); ++i) {
            const nlohmann::json& theme = (*themes)[i];
            const std::string field = "themes[" + std::to_string(i) + "]";
            glm::vec4 main(1.0f);
            glm::vec4 edge(1.0f);
            glm::vec4 background(0.0f, 0.0f, 0.0f, 1.0f);
            // A theme counts only whole: a half-read one would put odd colours side by side.
            if (!theme.is_object() || !theme.contains("main") || !theme.contains("edge") ||
                !theme.contains("background") || !file.ColorValue(theme["main"], field + ".main", main) ||
                !file.ColorValue(theme["edge"], field + ".edge", edge) ||
                !file.ColorValue(theme["background"], field + ".background", background)) {
                file.Problem(field, "needs the colours main, edge and background; theme skipped");
                continue;
            }
            table.main.push_back(main);
            table.edge.push_back(edge);
            table.background.push_back(background);
        }
    }
    if (table.main.empty()) {
        BuiltIn(table);
    }
    // The built-in theme has filled an empty table by now, so the upper limit is at least 0. The
    // index counts kept themes: with three kept, 0 to 2 are accepted. Leaving the field out is
    // fine and raises no problem.
    if (file.Ok() && root.contains("firstTheme")) {
        file.Int(root, "firstTheme", 0, static_cast<int>(table.main.size()) - 1, table.firstTheme);
    }
    if (!file.Clean()) {
        Log::Line(file.Report("the built-in colours are used where it is wrong"));
    }
    return table;
}

}  // namespace arena
