/*
 * Holds one callback for the whole process, not per run, and passes it each saved path; without
 * one, Saved does nothing.
 */
#include "platform/storage/SaveListener.h"

#include <utility>

namespace arena {
namespace {

SaveListener::Callback& Current() {
    static SaveListener::Callback callback;
    return callback;
}

}  // namespace

void SaveListener::Set(Callback callback) { Current() = std::move(callback); }

void SaveListener::Saved(const std::string& path) {
    if (Current()) {
        Current()(path);
    }
}

}  // namespace arena
