#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "support/TempDir.h"

namespace arena::test {

// Copies every log line written while it lives into a file, so a test can read
// what was logged between other lines.
class LogCapture {
public:
    LogCapture() { Log::SetFile(dir_.File("log.txt")); }
    ~LogCapture() { Log::SetFile(""); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::ifstream in(dir_.File("log.txt"));
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }
    // The lines that contain part.
    std::vector<std::string> Matching(const std::string& part) const {
        std::vector<std::string> found;
        for (const std::string& line : Lines()) {
            if (line.find(part) != std::string::npos) {
                found.push_back(line);
            }
        }
        return found;
    }

private:
    TempDir dir_;
};

}  // namespace arena::test
