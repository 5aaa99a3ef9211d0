#pragma once

#include <cstddef>
#include <string>

#include "game/shell/SaveData.h"

namespace arena {

// The files that hold the player's progress: the save file itself, its backup
// generation (<save>.bak, the last save that landed and read back whole) and the
// damaged copies kept aside (<save>.corrupt, .corrupt.1, ...). The save file's
// bytes are exactly one SaveFileFormat stream; everything else lives in other
// files, so any reader of the save file keeps reading it. Logs its own lines and
// posts the notices a player should see. Synchronous, never throws.
class ProfileStore {
public:
    // No real profile comes near this (a full one is about 350 bytes); a larger file
    // is not ours and is not read into memory.
    static constexpr size_t kMaxBytes = 16 * 1024;

    // Which file a load took the profile from.
    enum class Source { Fresh, Save, Backup };

    struct LoadResult {
        Source source = Source::Fresh;
        // The save file is there but could not be read or moved aside: nothing may
        // be written over it in this run.
        bool saveBlocked = false;
    };

    // The backup generation of the save file at path.
    static std::string BackupPath(const std::string& path);

    // Loads the profile kept at path into out (untouched when the result is Fresh).
    // A damaged or oversized save file is moved aside and the backup used instead;
    // one log line says which file the profile came from.
    static LoadResult Load(const std::string& path, SaveData& out);

    // Writes data to the save file at path, reads it back and, once it reads back
    // whole, makes it the backup generation too. Returns false (one log line, the
    // notice "notice.saveFailed") when the save file did not get the new stream.
    static bool Save(const std::string& path, const SaveData& data);

private:
    enum class FileState { Missing, Good, Damaged, Unreadable };
    static FileState ReadFile(const std::string& path, SaveData& out, std::string& reason);
    static LoadResult LoadFromBackup(const std::string& path, const std::string& damage,
                                     SaveData& out);
    static void ReportSaveFailure(const std::string& path);
};

}  // namespace arena
