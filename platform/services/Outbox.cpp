/*
 * Appends one JSON line per event to a file of the service, opening and closing that file on each
 * call so that no handle is kept between events.
 */
#include "platform/services/Outbox.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/core/RegularFile.h"
#include "platform/storage/DataDirectory.h"

namespace arena {

std::string Outbox::PathOf(const std::string& service) { return DataDirectory::File("outbox/" + service + ".jsonl"); }

void Outbox::Append(const std::string& service, const nlohmann::json& event) {
    const std::string path = PathOf(service);
    std::error_code ec;
    // The error code overload keeps this from throwing; if the folder is still absent, the open
    // below fails and is logged.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // Like the log: a pipe or folder in the file's place is refused at once, never waited on.
    std::string reason;
    const int fd = RegularFile::OpenForAppend(path, reason);
    std::FILE* file = fd >= 0 ? ::fdopen(fd, "a") : nullptr;
    if (file == nullptr) {
        // When fdopen fails, the descriptor still belongs to this function.
        if (fd >= 0) {
            ::close(fd);
        }
        Log::Line("OUTBOX cannot append to " + path + (reason.empty() ? "" : ": it " + reason));
        return;
    }
    // Without the replace handler, invalid UTF-8 in a string would make dump throw. Indent -1
    // keeps the record on one line.
    const std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
}

}  // namespace arena
