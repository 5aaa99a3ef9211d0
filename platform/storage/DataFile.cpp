/*
 * Reads JSON text into root_ and hands out its fields through checked readers. Each way of
 * building a DataFile ends in Parse, unless the read itself fails, and failures of any kind pass
 * through Problem, which counts them and keeps the first. Callers can therefore read a run of
 * fields, each with a default already in place, and look at Clean or Report once at the end.
 */
#include "platform/storage/DataFile.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/core/Assets.h"
#include "platform/core/RegularFile.h"

namespace arena {

using nlohmann::json;

namespace {

// The stream prints six significant digits, so a large value appears rounded: 1234567 reads
// 1.23457e+06.
std::string Range(double low, double high, double found) {
    std::ostringstream out;
    out << "must be from " << low << " to " << high << ", found " << found;
    return out.str();
}

}  // namespace

DataFile::DataFile(const std::string& relative) : name_(relative) {
    Load(Assets::Path(relative));
}

DataFile DataFile::AtPath(const std::string& path) {
    // The Unread tag selects the constructor that only stores the name; the public one would look
    // the path up among the assets.
    DataFile file(Unread{}, path);
    file.Load(path);
    return file;
}

DataFile DataFile::FromText(const std::string& name, const std::string& text) {
    DataFile file(Unread{}, name);
    file.Parse(text);
    return file;
}

void DataFile::Load(const std::string& path) {
    std::string text;
    const RegularFile::Result read = RegularFile::ReadText(path, text);
    if (!read.Ok()) {
        Problem("", read.reason);
        return;
    }
    Parse(text);
}

void DataFile::Parse(const std::string& text) {
    // The last argument turns exceptions off: bad text gives a discarded value instead.
    json parsed = json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        Problem("", "is not valid JSON");
        return;
    }
    if (!parsed.is_object()) {
        Problem("", "must hold one JSON object");
        return;
    }
    // Set only on success. After a failure root_ stays an empty object, so the field readers still
    // work and report each required field as missing.
    root_ = std::move(parsed);
    ok_ = true;
}

std::string DataFile::Report(const std::string& fallback) const {
    std::string line = error_ + "; " + fallback;
    // The count leaves out the problem already quoted: 2 problems give "(1 more problem)", 3 give
    // "(2 more problems)".
    if (problems_ > 1) {
        line += " (" + std::to_string(problems_ - 1) + (problems_ == 2 ? " more problem)" : " more problems)");
    }
    return line;
}

// The constant false lets a reader record the problem and fail in a single return statement.
bool DataFile::Problem(const std::string& field, const std::string& problem) {
    if (problems_++ == 0) {
        error_ = field.empty() ? name_ + ": " + problem : name_ + ": field \"" + field + "\": " + problem;
    }
    return false;
}

const json* DataFile::Object(const json& parent, const std::string& key, bool required) {
    return Member(parent, key, required, json::value_t::object, "must be an object");
}

const json* DataFile::Array(const json& parent, const std::string& key, bool required) {
    return Member(parent, key, required, json::value_t::array, "must be a list");
}

const json* DataFile::Member(const json& parent, const std::string& key, bool required, json::value_t type,
                             const char* wrongKind) {
    // On a parent that is not an object, find returns end(), so the key counts as missing. An
    // optional member of the wrong kind gives nullptr without a problem, just like an absent one.
    const auto it = parent.find(key);
    if (it != parent.end() && it->type() == type) {
        return &*it;
    }
    if (required) {
        Problem(key, it == parent.end() ? "missing" : wrongKind);
    }
    return nullptr;
}

bool DataFile::Float(const json& parent, const std::string& key, float low, float high, float& out) {
    const auto it = parent.find(key);
    if (it == parent.end()) {
        return Problem(key, "missing");
    }
    return Number(*it, key, low, high, out);
}

bool DataFile::Number(const json& value, const std::string& field, float low, float high, float& out) {
    if (!value.is_number()) {
        return Problem(field, "must be a number");
    }
    // Checked as a double, before narrowing: with a high of 1, 1.00000001 is refused, though as a
    // float it would round to 1 and pass. The isfinite test is needed because NaN fails both
    // comparisons.
    const double v = value.get<double>();
    if (!std::isfinite(v) || v < low || v > high) {
        return Problem(field, Range(low, high, v));
    }
    out = static_cast<float>(v);
    return true;
}

bool DataFile::Int(const json& parent, const std::string& key, int32_t low, int32_t high, int32_t& out) {
    const auto it = parent.find(key);
    if (it == parent.end()) {
        return Problem(key, "missing");
    }
    // Goes by how the number is written: 3 passes, 3.0 is stored as floating point and is refused.
    if (!it->is_number_integer()) {
        return Problem(key, "must be a whole number");
    }
    // Unsigned first: a count past INT64_MAX must not wrap round into the range.
    if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(high)) {
        return Problem(key, Range(low, high, static_cast<double>(it->get<uint64_t>())));
    }
    const auto v = it->get<int64_t>();
    if (v < low || v > high) {
        return Problem(key, Range(low, high, static_cast<double>(v)));
    }
    out = static_cast<int32_t>(v);
    return true;
}

bool DataFile::Vec3(const json& parent, const std::string& key, glm::vec3& out) {
    const auto it = parent.find(key);
    if (it == parent.end() || !it->is_array() || it->size() != 3) {
        return Problem(key, "must be a list of three numbers");
    }
    // Filled apart from out, so a bad third element cannot leave out half changed.
    glm::vec3 value(0.0f);
    for (int i = 0; i < 3; ++i) {
        const json& n = (*it)[static_cast<size_t>(i)];
        if (!n.is_number() || !std::isfinite(n.get<double>())) {
            return Problem(key, "must be a list of three numbers");
        }
        value[i] = static_cast<float>(n.get<double>());
    }
    out = value;
    return true;
}

bool DataFile::Text(const json& parent, const std::string& key, std::string& out) {
    const auto it = parent.find(key);
    if (it == parent.end() || !it->is_string()) {
        return Problem(key, it == parent.end() ? "missing" : "must be a text");
    }
    out = it->get<std::string>();
    return true;
}

bool DataFile::Color(const json& parent, const std::string& key, glm::vec4& out) {
    const auto it = parent.find(key);
    if (it == parent.end()) {
        return Problem(key, "missing");
    }
    return ColorValue(*it, key, out);
}

bool DataFile::ColorValue(const json& value, const std::string& field, glm::vec4& out) {
    const std::string* text = value.is_string() ? &value.get_ref<const std::string&>() : nullptr;
    // The length is tested before the first character is read. The digits are tested because
    // strtoul would accept a sign or leading spaces and stop quietly at a bad character.
    if (text == nullptr || text->size() != 7 || (*text)[0] != '#' ||
        text->find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
        return Problem(field, "must be a colour written \"#RRGGBB\"");
    }
    const unsigned long rgb = std::strtoul(text->c_str() + 1, nullptr, 16);
    // "#FF8000" splits into 255, 128 and 0, giving about (1, 0.502, 0); alpha is always 1, as the
    // text form has none.
    out = glm::vec4(static_cast<float>((rgb >> 16) & 0xffu) / 255.0f, static_cast<float>((rgb >> 8) & 0xffu) / 255.0f,
                    static_cast<float>(rgb & 0xffu) / 255.0f, 1.0f);
    return true;
}

bool DataFile::Rgba(const json& value, const std::string& field, glm::vec4& out) {
    if (!value.is_array() || value.size() != 4) {
        return Problem(field, "must be a colour written [r, g, b, a], each from 0 to 255");
    }
    glm::vec4 color(1.0f);
    for (int i = 0; i < 4; ++i) {
        const json& n = value[static_cast<size_t>(i)];
        // A non-number becomes -1, so the range test below refuses it too.
        const double v = n.is_number() ? n.get<double>() : -1.0;
        // Written as a negated "in range" so that NaN would also be refused.
        if (!(v >= 0.0 && v <= 255.0)) {
            return Problem(field, "must be a colour written [r, g, b, a], each from 0 to 255");
        }
        // Alpha is scaled like the colours: [255, 51, 0, 255] gives (1, 0.2, 0, 1).
        color[i] = static_cast<float>(v / 255.0);
    }
    out = color;
    return true;
}

}  // namespace arena
