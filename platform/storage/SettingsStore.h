#pragma once

#include <cstdint>
#include <string>

namespace arena {

// The persistent key-value store of the player's settings and small counters:
// 32-bit ints and texts under short keys, one value per key. It lives in one
// JSON file that every change rewrites atomically, so a crash never leaves a
// half-written store. A damaged file is moved aside as <file>.corrupt and the
// store starts empty. Used before Open, it opens DataDirectory::File("settings.json").
// The store belongs to the current runtime: a new run opens it afresh, and it is let go
// with its runtime (nothing is lost, every change is already on disk).
class SettingsStore {
public:
    // Loads the store kept at path (a missing file is an empty store). Returns
    // false when the file was damaged: one log line, empty store, file kept aside.
    // Something there that cannot be read (a folder, a pipe, no permission) is left
    // alone: one log line, empty store, detached, so this run saves nothing over it.
    static bool Open(const std::string& path);

    // The int under key, or defaultValue when the key is missing or holds a text.
    static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
    // Stores an int under key, replacing any value of either type, and saves.
    static void SetInt(const std::string& key, int32_t value);
    // A counter under key (a streak, a tally): 0 when missing. A stored value below 0,
    // which no counter reaches, is brought to 0 and stored so, with one log line.
    static int32_t GetCount(const std::string& key);

    // The text under key, or defaultValue when the key is missing or holds an int.
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    // Stores a text under key, replacing any value of either type, and saves.
    static void SetString(const std::string& key, const std::string& value);

    // True when key holds a value of either type.
    static bool HasKey(const std::string& key);
    // Removes key and saves; a missing key changes nothing.
    static void DeleteKey(const std::string& key);
    // Removes every key and saves.
    static void DeleteAll();

    // Replaces the content with a store read from text, detached from any file
    // (changes then stay in memory). Damaged text logs one line and gives an
    // empty store. Returns true when the text was a valid store.
    static bool LoadFromText(const std::string& text);

    // The content as the file holds it.
    static std::string ToText();

    // The file in use; empty when detached or not yet opened.
    static const std::string& Path();
};

}  // namespace arena
