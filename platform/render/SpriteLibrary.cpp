#include "platform/render/SpriteLibrary.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/core/ProgramClock.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/render/RenderSystem.h"

namespace arena {
namespace {

// A sheet painted picture by picture on first use, or row by row ahead of it.
struct PaintedSheet {
    int width = 0;
    int height = 0;
    SpriteLibrary::Painter paint;
    std::vector<int> rowsDone;  // per picture; finished at height
};

// Paints up to rows more rows of picture index; returns how many it painted.
int PaintRows(PaintedSheet& sheet, std::vector<Bitmap>& pictures, int index, int rows) {
    const auto at = static_cast<size_t>(index);
    int& done = sheet.rowsDone[at];
    const int to = std::min(sheet.height, done + rows);
    if (to <= done || !sheet.paint) {
        return 0;
    }
    if (pictures[at].Empty()) {
        pictures[at] = Bitmap(sheet.width, sheet.height);
    }
    sheet.paint(index, pictures[at], done, to);
    const int painted = to - done;
    done = to;
    return painted;
}

struct Library {
    std::map<std::string, std::vector<Bitmap>, std::less<>> sheets;
    std::map<std::string, PaintedSheet, std::less<>> painted;
    std::map<std::string, std::vector<SpriteLibrary::Maker>, std::less<>> onDemand;  // a null maker: made
    std::map<std::pair<std::string, int>, glm::vec4> borders;
    uint32_t version = 1;
    long paintedFrame = -1;    // the frame whose slice PaintAheadInFrame has painted
    bool leftToPaint = true;   // what that slice answered
};

// The run's pictures: the scene builders register them into the runtime they build in.
Library& State() { return Runtime::CurrentState().Get<Library>(); }

// Makes picture index of an on-demand sheet unless it is made already.
void MakeNow(std::vector<SpriteLibrary::Maker>& makers, std::vector<Bitmap>& pictures, size_t index) {
    if (index < makers.size() && index < pictures.size() && makers[index]) {
        pictures[index] = makers[index]();
        makers[index] = nullptr;
    }
}

}  // namespace

void SpriteLibrary::Register(const std::string& sheet, std::vector<Bitmap> pictures) {
    State().painted.erase(sheet);
    State().onDemand.erase(sheet);
    State().sheets[sheet] = std::move(pictures);
    State().version++;
}

void SpriteLibrary::RegisterPainted(const std::string& sheet, int count, int width, int height, Painter paint) {
    State().onDemand.erase(sheet);
    State().sheets[sheet] = std::vector<Bitmap>(static_cast<size_t>(std::max(count, 0)));
    State().painted[sheet] = PaintedSheet{std::max(width, 1), std::max(height, 1), std::move(paint),
                                          std::vector<int>(static_cast<size_t>(std::max(count, 0)), 0)};
    State().version++;
}

namespace {

// A run without a renderer, or whose renderer draws or is about to, makes its pictures as they
// are registered (in the frame that builds the scene, as they always were); one that records only
// (headless) leaves them to their first look-up.
bool RunDraws() {
    const Runtime* runtime = Runtime::Current();
    const RenderSystem* render = runtime != nullptr ? runtime->GetSystem<RenderSystem>() : nullptr;
    return render == nullptr || render->WillDraw();
}

}  // namespace

void SpriteLibrary::RegisterOnDemand(const std::string& sheet, std::vector<Maker> makers) {
    Library& library = State();
    library.painted.erase(sheet);
    std::vector<Bitmap>& pictures = library.sheets[sheet];
    pictures = std::vector<Bitmap>(makers.size());
    library.version++;
    if (RunDraws()) {
        for (size_t i = 0; i < makers.size(); ++i) {
            MakeNow(makers, pictures, i);
        }
        library.onDemand.erase(sheet);
        return;
    }
    library.onDemand[sheet] = std::move(makers);
}

void SpriteLibrary::MakeOnDemand() {
    Library& library = State();
    for (auto& [name, makers] : library.onDemand) {
        std::vector<Bitmap>& pictures = library.sheets[name];
        for (size_t i = 0; i < makers.size(); ++i) {
            MakeNow(makers, pictures, i);
        }
    }
    library.onDemand.clear();
}

bool SpriteLibrary::PaintAhead(int rows) {
    for (auto& [name, sheet] : State().painted) {
        std::vector<Bitmap>& pictures = State().sheets[name];
        for (size_t i = 0; i < sheet.rowsDone.size() && i < pictures.size(); ++i) {
            if (sheet.rowsDone[i] < sheet.height) {
                return PaintRows(sheet, pictures, static_cast<int>(i), std::max(rows, 1)) > 0;
            }
        }
    }
    return false;
}

bool SpriteLibrary::PaintAheadFor(double budgetMs, int atLeastRows, double capMs) {
    constexpr int kRowsPerStep = 16;  // a medal's rows in well under a millisecond
    const double from = ProgramClock::Milliseconds();
    int rows = 0;
    for (;;) {
        if (!PaintAhead(kRowsPerStep)) {
            return false;
        }
        rows += kRowsPerStep;
        const double spent = ProgramClock::Milliseconds() - from;
        if (spent >= budgetMs && (rows >= atLeastRows || spent >= capMs)) {
            return true;
        }
    }
}

bool SpriteLibrary::PaintAheadInFrame(double budgetMs, int atLeastRows, double capMs) {
    Library& library = State();
    if (library.paintedFrame != Time::FrameCount()) {
        library.paintedFrame = Time::FrameCount();
        library.leftToPaint = PaintAheadFor(budgetMs, atLeastRows, capMs);
    }
    return library.leftToPaint;
}

int SpriteLibrary::RowsLeftToPaint() {
    int rows = 0;
    for (const auto& [name, sheet] : State().painted) {
        if (!sheet.paint) {
            continue;
        }
        for (const int done : sheet.rowsDone) {
            rows += std::max(sheet.height - done, 0);
        }
    }
    return rows;
}

const Bitmap* SpriteLibrary::Find(const std::string& sheet, int index) {
    auto found = State().sheets.find(sheet);
    if (found == State().sheets.end() || index < 0 || index >= static_cast<int>(found->second.size())) {
        return nullptr;
    }
    if (const auto made = State().onDemand.find(sheet); made != State().onDemand.end()) {
        MakeNow(made->second, found->second, static_cast<size_t>(index));
    }
    const auto painted = State().painted.find(sheet);
    if (painted != State().painted.end()) {
        // Finished once, when first asked for; the sheet's version stays, as nothing shown changed.
        PaintedSheet& rows = painted->second;
        PaintRows(rows, found->second, index, rows.height);
        if (rows.rowsDone[static_cast<size_t>(index)] < rows.height) {
            return nullptr;
        }
    }
    const Bitmap& picture = found->second[static_cast<size_t>(index)];
    return picture.Empty() ? nullptr : &picture;
}

float SpriteLibrary::Aspect(const std::string& sheet, int index) {
    const auto painted = State().painted.find(sheet);
    const auto found = State().sheets.find(sheet);
    if (painted != State().painted.end() && found != State().sheets.end() && index >= 0 &&
        index < static_cast<int>(found->second.size())) {
        return static_cast<float>(painted->second.width) / static_cast<float>(painted->second.height);
    }
    const Bitmap* picture = Find(sheet, index);
    return picture != nullptr ? static_cast<float>(picture->Width()) / static_cast<float>(picture->Height()) : 1.0f;
}

void SpriteLibrary::SetBorder(const std::string& sheet, int index, const glm::vec4& border) {
    State().borders[{sheet, index}] = glm::max(border, glm::vec4(0.0f));
}

glm::vec4 SpriteLibrary::Border(const std::string& sheet, int index) {
    const auto found = State().borders.find({sheet, index});
    return found != State().borders.end() ? found->second : glm::vec4(0.0f);
}

bool SpriteLibrary::Has(const std::string& sheet) {
    const Library& library = State();
    return library.sheets.find(sheet) != library.sheets.end();
}

uint32_t SpriteLibrary::Version() { return State().version; }

}  // namespace arena
