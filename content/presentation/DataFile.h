#pragma once

#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace arena {

// A designer's data file of the presentation (camera, skins, themes,
// scenery), read forgivingly: a missing or broken file or field keeps the
// built-in value, and the first problem of each file is logged once, naming
// the file and the field. Nothing here throws.
class DataFile {
public:
    // Reads Assets::Path(relative); Ok() is false (and logged) when it is missing or not a JSON object.
    explicit DataFile(const std::string& relative);

    bool Ok() const { return ok_; }
    const nlohmann::json& Root() const { return root_; }

    // The member key of parent when it is an object of that name, else nullptr (logged when required).
    const nlohmann::json* Object(const nlohmann::json& parent, const std::string& key, bool required = true);
    const nlohmann::json* Array(const nlohmann::json& parent, const std::string& key, bool required = true);
    // Field readers: they keep out as it is (and log) when the field is missing, of the wrong kind or out of range.
    void Float(const nlohmann::json& parent, const std::string& key, float low, float high, float& out);
    void Int(const nlohmann::json& parent, const std::string& key, int low, int high, int& out);
    void Vec3(const nlohmann::json& parent, const std::string& key, glm::vec3& out);
    void Text(const nlohmann::json& parent, const std::string& key, std::string& out);
    // A colour written "#RRGGBB", from a member or from a bare value (field names the value in the log).
    void Color(const nlohmann::json& parent, const std::string& key, glm::vec4& out);
    bool ColorValue(const nlohmann::json& value, const std::string& field, glm::vec4& out);

    // Logs "file: field: problem" for the first problem of this file only; returns false.
    bool Problem(const std::string& field, const std::string& problem);

private:
    std::string name_;
    nlohmann::json root_;
    bool ok_ = false;
    bool logged_ = false;
};

}  // namespace arena
