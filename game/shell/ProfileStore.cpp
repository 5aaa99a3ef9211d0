#include "game/shell/ProfileStore.h"

#include <cstdint>
#include <string>
#include <vector>

#include "game/shell/SaveFileFormat.h"
#include "platform/core/Log.h"
#include "platform/core/Notices.h"
#include "platform/core/RegularFile.h"
#include "platform/storage/SafeFile.h"

namespace arena {

std::string ProfileStore::BackupPath(const std::string& path) {
    return path + ".bak";
}

ProfileStore::FileState ProfileStore::ReadFile(const std::string& path, SaveData& out,
                                               std::string& reason) {
    std::vector<uint8_t> bytes;
    const RegularFile::Result read = RegularFile::Read(path, bytes, kMaxBytes);
    reason = read.reason;
    switch (read.outcome) {
        case RegularFile::Outcome::Missing:
            return FileState::Missing;
        case RegularFile::Outcome::NotAFile:
        case RegularFile::Outcome::Failed:
            return FileState::Unreadable;
        case RegularFile::Outcome::TooLarge:
            return FileState::Damaged;
        case RegularFile::Outcome::Read:
            break;
    }
    return SaveFileFormat::Read(bytes.data(), bytes.size(), out, reason) ? FileState::Good
                                                                         : FileState::Damaged;
}

ProfileStore::LoadResult ProfileStore::Load(const std::string& path, SaveData& out) {
    std::string reason;
    switch (ReadFile(path, out, reason)) {
        case FileState::Good:
            return {Source::Save, false};
        case FileState::Missing:
            return {Source::Fresh, false};
        case FileState::Unreadable:
            // Its content may be fine (a permission, a passing I/O error): writing a
            // fresh profile over it would throw the progress away for good.
            Log::Line("SAVE DATA " + path + " " + reason +
                      "; playing on a fresh profile, and nothing is saved over the file in this run");
            Notices::Post("notice.profileUnreadable");
            return {Source::Fresh, true};
        case FileState::Damaged:
            break;
    }
    return LoadFromBackup(path, reason, out);
}

ProfileStore::LoadResult ProfileStore::LoadFromBackup(const std::string& path,
                                                      const std::string& damage, SaveData& out) {
    LoadResult result;
    std::string kept;
    std::string keptText;
    if (SafeFile::KeepAsCorrupt(path, &kept)) {
        keptText = "kept as " + kept;
    } else {
        // Left where it is, so no save may replace it.
        keptText = "left in place";
        result.saveBlocked = true;
        Notices::Post("notice.profileUnreadable");
    }
    const std::string backup = BackupPath(path);
    std::string reason;
    const FileState state = ReadFile(backup, out, reason);
    std::string outcome;
    if (state == FileState::Good) {
        result.source = Source::Backup;
        outcome = "loaded the backup " + backup;
    } else if (state == FileState::Missing) {
        outcome = "there is no backup, starting from a fresh profile";
    } else {
        outcome = "the backup " + backup + " is not usable either (" + reason +
                  "), starting from a fresh profile";
        if (state == FileState::Damaged) {
            SafeFile::KeepAsCorrupt(backup);  // the next save replaces the backup
        }
    }
    Log::Line("SAVE DATA " + path + " is damaged (" + damage + "), " + keptText + "; " + outcome);
    return result;
}

bool ProfileStore::Save(const std::string& path, const SaveData& data) {
    const std::vector<uint8_t> bytes = SaveFileFormat::Write(data);
    if (bytes.size() > kMaxBytes) {
        // The loader would refuse it: better keep the last save that it accepts.
        Log::Line("SAVE DATA the profile takes " + std::to_string(bytes.size()) +
                  " bytes, more than a save file may hold");
        ReportSaveFailure(path);
        return false;
    }
    // A new stream goes to a temporary file that replaces the save file only once
    // it is complete on disk: a crash or a full disk mid-write cannot eat the progress.
    if (!SafeFile::WriteAtomic(path, bytes)) {
        ReportSaveFailure(path);  // WriteAtomic has logged the system's reason
        return false;
    }
    // The backup is replaced only by a save known to read back whole, so a save
    // file damaged later on disk always has a good generation behind it.
    std::vector<uint8_t> back;
    const RegularFile::Result read = RegularFile::Read(path, back, kMaxBytes);
    if (!read.Ok() || back != bytes) {
        Log::Line("SAVE DATA " + path + " does not read back as written" +
                  (read.Ok() ? "" : " (it " + read.reason + ")") + "; the backup is left as it was");
        Notices::Post("notice.saveFailed");
        return false;
    }
    if (!SafeFile::WriteAtomic(BackupPath(path), bytes)) {
        Log::Line("SAVE DATA saved, but its backup " + BackupPath(path) + " could not be updated");
    }
    return true;
}

void ProfileStore::ReportSaveFailure(const std::string& path) {
    // Say only what is true: on a first launch there is no earlier file to fall back on.
    if (SafeFile::Exists(path)) {
        Log::Line("SAVE DATA FAILED, the previous save file is kept");
    } else if (SafeFile::Exists(BackupPath(path))) {
        Log::Line("SAVE DATA FAILED, the backup " + BackupPath(path) + " is kept");
    } else {
        Log::Line(
            "SAVE DATA FAILED, and there is no earlier save file: the progress is only in memory");
    }
    Notices::Post("notice.saveFailed");
}

}  // namespace arena
