/*
 * Reads one JSON file and hands out its values with type and range checks. The constructor parses
 * the text and sets ok_ only when the root is an object; the readers then look keys up in
 * whichever object the caller passes. A value that fails its check leaves the caller's variable
 * untouched, so callers fill in defaults first. All failures go through Problem, which logs just
 * the first one for each DataFile.
 */
#include "content/presentation/DataFile.h"

#include <cmath>
#include <cstdlib>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/RegularFile.h"

namespace arena {

using nlohmann::json;

DataFile::DataFile(const std::string& relative) : name_(relative) {
    std::string text;
    const RegularFile::Result read = RegularFile::ReadText(Assets::Path(relative), text);
    if (!read.Ok()) {
        Problem("", read.reason + "; built-in values are used");
        return;
    }
    // The last argument turns exceptions off, so malformed text yields a discarded value that the
    // next test catches.
    root_ = json::parse(text, nullptr, false);
    if (root_.is_discarded() || !root_.is_object()) {
        // An empty object keeps later lookups valid: they find no key and fall back to the
        // caller's values.
        root_ = json::object();
        Problem("", "is not one JSON object; built-in values are used");
        return;
    }
    ok_ = true;
}

bool DataFile::Problem(const std::string& field, const std::string& problem) {
    // After a file fails to load, the missing fields that follow from it stay quiet. The result is
    // false every time, so a caller can log and fail in one return.
    if (!logged_) {
        logged_ = true;
        Log::Line(field.empty() ? name_ + " " + problem : name_ + ": field \"" + field + "\": " + problem);
    }
    return false;
}

const json* DataFile::Object(const json& parent, const std::string& key, bool required) {
    const auto it = parent.find(key);
    if (it == parent.end() || !it->is_object()) {
        if (required) {
            Problem(key, "missing or not an object; built-in values are used");
        }
        return nullptr;
    }
    // The pointer leads into the parent's own storage, so it must not outlive the parsed document
    // or be kept across a change to it.
    return &*it;
}

const json* DataFile::Array(const json& parent, const std::string& key, bool required) {
    const auto it = parent.find(key);
    if (it == parent.end() || !it->is_array()) {
        if (required) {
            Problem(key, "missing or not a list; built-in values are used");
        }
        return nullptr;
    }
    return &*it;
}

void DataFile::Float(const json& parent, const std::string& key, float low, float high, float& out) {
    const auto it = parent.find(key);
    if (it == parent.end() || !it->is_number()) {
        Problem(key, "missing or not a number; kept " + std::to_string(out));
        return;
    }
    const double v = it->get<double>();
    // The range is tested on the double, before narrowing, so 1e300 is refused here and never
    // reaches the cast to float.
    if (!std::isfinite(v) || v < low || v > high) {
        Problem(key, "must be from " + std::to_string(low) + " to " + std::to_string(high) + "; kept " +
                         std::to_string(out));
        return;
    }
    out = static_cast<float>(v);
}

void DataFile::Int(const json& parent, const std::string& key, int low, int high, int& out) {
    const auto it = parent.find(key);
    // A number written as 4.0 is a floating value in JSON and is refused; 4 is accepted.
    if (it == parent.end() || !it->is_number_integer()) {
        Problem(key, "missing or not a whole number; kept " + std::to_string(out));
        return;
    }
    // Reading 64 bits first lets 4294967297 fail the range test, where a direct cast to a 32-bit
    // int could turn it into 1.
    const auto v = it->get<int64_t>();
    if (v < low || v > high) {
        Problem(key, "must be from " + std::to_string(low) + " to " + std::to_string(high) + "; kept " +
                         std::to_string(out));
        return;
    }
    out = static_cast<int>(v);
}

void DataFile::Vec3(const json& parent, const std::string& key, glm::vec3& out) {
    const auto it = parent.find(key);
    if (it == parent.end() || !it->is_array() || it->size() != 3) {
        Problem(key, "must be a list of three numbers; built-in value kept");
        return;
    }
    // The numbers gather in a temporary, so a bad third entry cannot leave the caller with a
    // half-changed vector.
    glm::vec3 value(0.0f);
    for (int i = 0; i < 3; ++i) {
        const json& n = (*it)[static_cast<size_t>(i)];
        if (!n.is_number() || !std::isfinite(n.get<double>())) {
            Problem(key, "must be a list of three numbers; built-in value kept");
            return;
        }
        value[i] = static_cast<float>(n.get<double>());
    }
    out = value;
}

void DataFile::Text(const json& parent, const std::string& key, std::string& out) {
    const auto it = parent.find(key);
    if (it == parent.end() || !it->is_string()) {
        Problem(key, "missing or not a text; kept \"" + out + "\"");
        return;
    }
    out = it->get<std::string>();
}

void DataFile::Color(const json& parent, const std::string& key, glm::vec4& out) {
    const auto it = parent.find(key);
    if (it == parent.end()) {
        Problem(key, "missing; built-in colour kept");
        return;
    }
    // The result can be ignored because ColorValue has already reported any failure and left out
    // unchanged.
    ColorValue(*it, key, out);
}

bool DataFile::ColorValue(const json& value, const std::string& field, glm::vec4& out) {
    const std::string* text = value.is_string() ? &value.get_ref<const std::string&>() : nullptr;
    // The tests run in this order because each relies on the one before: the pointer must be set
    // before its size is read, and the length known before the first character is compared.
    if (text == nullptr || text->size() != 7 || (*text)[0] != '#' ||
        text->find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
        return Problem(field, "must be a colour written \"#RRGGBB\"; built-in colour kept");
    }
    // Six checked hex digits cannot overflow or stop the conversion early. "#FF8000" becomes red
    // 1.0, green 128/255 or about 0.502, and blue 0, with alpha always 1.
    const unsigned long rgb = std::strtoul(text->c_str() + 1, nullptr, 16);
    out = glm::vec4(static_cast<float>((rgb >> 16) & 0xffu) / 255.0f, static_cast<float>((rgb >> 8) & 0xffu) / 255.0f,
                    static_cast<float>(rgb & 0xffu) / 255.0f, 1.0f);
    return true;
}

}  // namespace arena
