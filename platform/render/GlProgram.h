#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/render/GlApi.h"

namespace arena {

// One linked GLSL ES 3.00 program. Owns its GL object; the context must be
// current when it is built and destroyed.
class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    // Compiles and links the two stages with the defines put after the version line; false with a log line on failure.
    // The language is GLSL ES 3.00 unless another version is named ("310 es").
    bool Build(const GlApi& gl, const std::string& name, const std::string& defines, const char* vertex,
               const char* fragment, const char* version = "300 es");
    void Release();
    bool Valid() const { return program_ != 0; }
    GLuint Id() const { return program_; }
    // The location of a uniform (-1 when the program has no such uniform). Asked of GL once per
    // name: a lookup is a call into the driver, and in the browser a round trip through WebGL.
    GLint Uniform(const char* name) const;

private:
    GLuint Compile(GLenum stage, const std::string& source, const std::string& name);

    const GlApi* gl_ = nullptr;
    GLuint program_ = 0;
    mutable std::vector<std::pair<std::string, GLint>> locations_;
};

}  // namespace arena
