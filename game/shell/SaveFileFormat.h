#pragma once

#include "game/shell/SaveData.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace arena {

// The bytes of the save file "data.dat": one [MS-NRBF] binary serialisation
// stream holding a single SaveData class record. Pure functions, no files.
class SaveFileFormat {
public:
    // The library name the game writes into the stream's library record.
    static constexpr const char* kLibraryName =
        "ArenaGame, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

    // Encodes data as one complete stream, ending with its message end record.
    // The ids must be positive and distinct; the defaults are the ones a common
    // writer assigns. skinUnlock is written with whatever length it has.
    static std::vector<uint8_t> Write(const SaveData& data, int32_t classId = 1,
                                      int32_t libraryId = 2, int32_t stringId = 3,
                                      int32_t arrayId = 4,
                                      const std::string& libraryName = kLibraryName);

    // Decodes one stream from the start of bytes, up to its message end record;
    // anything after that record is ignored. On success fills out and returns
    // true (a flag array of another length is fitted to 20 entries, a name that
    // is not valid UTF-8 gets U+FFFD for each bad byte; both log one line). On
    // failure returns false, leaves out untouched and puts the reason into
    // error. Never reads outside [bytes, bytes + size).
    static bool Read(const uint8_t* bytes, size_t size, SaveData& out, std::string& error);
};

}  // namespace arena
