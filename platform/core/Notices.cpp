#include "platform/core/Notices.h"

#include <algorithm>

#include "platform/core/Runtime.h"

namespace arena {
namespace {

struct State {
    std::vector<std::string> posted;  // every term of this run, in posting order
    std::vector<std::string> queued;  // posted and not yet taken by the banner
};

State& S() { return Runtime::CurrentState().Get<State>(); }

}  // namespace

void Notices::Post(const std::string& term) {
    State& s = S();
    if (WasPosted(term)) {
        return;
    }
    s.posted.push_back(term);
    s.queued.push_back(term);
}

void Notices::Take(std::vector<std::string>& out) {
    out.clear();
    out.swap(S().queued);
}

bool Notices::WasPosted(const std::string& term) {
    const std::vector<std::string>& posted = S().posted;
    return std::find(posted.begin(), posted.end(), term) != posted.end();
}

}  // namespace arena
