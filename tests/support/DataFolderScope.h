#pragma once

#include <string>

#include "platform/storage/DataDirectory.h"

namespace arena::test {

// Points the data directory at a folder while it lives, then puts back the choice it found
// (none, for a test on its own): the next test never writes into a folder already deleted,
// and a harness made inside another hands the outer one its folder back.
class DataFolderScope {
public:
    explicit DataFolderScope(const std::string& folder) : previous_(DataDirectory::Chosen()) {
        DataDirectory::Set(folder);
    }
    DataFolderScope(const DataFolderScope&) = delete;
    DataFolderScope& operator=(const DataFolderScope&) = delete;
    ~DataFolderScope() {
        if (previous_.empty()) {
            DataDirectory::Reset();
        } else {
            DataDirectory::Set(previous_);
        }
    }

private:
    std::string previous_;
};

}  // namespace arena::test
