#pragma once

#include <cstdint>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace arena {

// One data file of the game (a layout, a look, a table under assets/), read whole and parsed
// at once, with field readers that check each value's kind and range. Nothing here throws,
// exits or logs: every problem becomes a reason naming the file and the field
// ("arena/floor.json: field "rows": must be from 2 to 64, found 90"), the first one kept, and
// the caller decides what follows: a file the game cannot do without refuses the start at
// the top of the program, the others log the reason and keep their built-in values.
class DataFile {
public:
    // Reads Assets::Path(relative); reasons name the file by relative.
    explicit DataFile(const std::string& relative);
    // Reads the file at path; reasons name it by path.
    static DataFile AtPath(const std::string& path);
    // Parses text as the file name would hold it (tests and fuzzing read no file).
    static DataFile FromText(const std::string& name, const std::string& text);

    // The file was read and holds one JSON object (an empty one when not).
    bool Ok() const { return ok_; }
    // Nothing was wrong: the file was read and every field asked for held.
    bool Clean() const { return problems_ == 0; }
    // The first problem, "name: problem" or "name: field "key": problem"; empty while clean.
    const std::string& Error() const { return error_; }
    // The first problem, what the caller does instead, and how many more there were.
    std::string Report(const std::string& fallback) const;
    const nlohmann::json& Root() const { return root_; }
    // Whether parent has the member key: for fields a file may leave out.
    static bool Has(const nlohmann::json& parent, const std::string& key) {
        return parent.is_object() && parent.contains(key);
    }

    // The member key of parent when it is an object (a list), else nullptr (a problem when required).
    const nlohmann::json* Object(const nlohmann::json& parent, const std::string& key, bool required = true);
    const nlohmann::json* Array(const nlohmann::json& parent, const std::string& key, bool required = true);
    // Field readers: true when the field is there, of its kind and in range, and then out holds
    // it; else out keeps its value and the problem is counted. field names a bare value.
    bool Float(const nlohmann::json& parent, const std::string& key, float low, float high, float& out);
    bool Number(const nlohmann::json& value, const std::string& field, float low, float high, float& out);
    bool Int(const nlohmann::json& parent, const std::string& key, int32_t low, int32_t high, int32_t& out);
    bool Vec3(const nlohmann::json& parent, const std::string& key, glm::vec3& out);
    bool Text(const nlohmann::json& parent, const std::string& key, std::string& out);
    // A colour written "#RRGGBB", from a member or from a bare value.
    bool Color(const nlohmann::json& parent, const std::string& key, glm::vec4& out);
    bool ColorValue(const nlohmann::json& value, const std::string& field, glm::vec4& out);
    // A colour written [r, g, b, a], each from 0 to 255.
    bool Rgba(const nlohmann::json& value, const std::string& field, glm::vec4& out);

    // Counts a problem of field (empty: of the whole file), keeping the first; returns false.
    bool Problem(const std::string& field, const std::string& problem);

private:
    struct Unread {};
    DataFile(Unread, std::string name) : name_(std::move(name)) {}
    void Parse(const std::string& text);
    const nlohmann::json* Member(const nlohmann::json& parent, const std::string& key, bool required,
                                 nlohmann::json::value_t type, const char* wrongKind);
    void Load(const std::string& path);

    std::string name_;
    nlohmann::json root_ = nlohmann::json::object();
    std::string error_;
    int problems_ = 0;
    bool ok_ = false;
};

}  // namespace arena
