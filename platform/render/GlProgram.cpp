/*
 * Builds a GL program from two shader sources and caches its uniform locations. Build drops any
 * earlier program, compiles both stages through Compile and links them, leaving program_ at 0 on
 * failure, which is what Valid tests. Release empties the cache along with the program, because
 * locations belong to one linked program.
 */
#include "platform/render/GlProgram.h"

#include <vector>

#include "platform/core/Log.h"

namespace arena {

GlProgram::~GlProgram() { Release(); }

void GlProgram::Release() {
    if (program_ != 0 && gl_ != nullptr) {
        gl_->DeleteProgram(program_);
    }
    program_ = 0;
    locations_.clear();
}

GLuint GlProgram::Compile(GLenum stage, const std::string& source, const std::string& name) {
    GLuint shader = gl_->CreateShader(stage);
    const char* text = source.c_str();
    gl_->ShaderSource(shader, 1, &text, nullptr);
    gl_->CompileShader(shader);
    GLint ok = GL_FALSE;
    gl_->GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The buffer is zero-filled, so the text stays terminated even if GL writes nothing; a
        // longer log is cut off.
        std::vector<char> info(2048, '\0');
        gl_->GetShaderInfoLog(shader, static_cast<GLsizei>(info.size()), nullptr, info.data());
        Log::Line("GL: shader " + name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                  " failed to compile: " + info.data());
        gl_->DeleteShader(shader);
        return 0;
    }
    return shader;
}

bool GlProgram::Build(const GlApi& gl, const std::string& name, const std::string& defines, const char* vertex,
                      const char* fragment, const char* version) {
    // Set first, because Release and Compile both call GL through it.
    gl_ = &gl;
    Release();
    const std::string head = std::string("#version ") + version + "\n" + defines;
    // Both stages are compiled before either is checked, so one run logs the errors of both.
    GLuint vs = Compile(GL_VERTEX_SHADER, head + vertex, name);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, head + fragment, name);
    if (vs == 0 || fs == 0) {
        if (vs != 0) {
            gl.DeleteShader(vs);
        }
        if (fs != 0) {
            gl.DeleteShader(fs);
        }
        return false;
    }
    program_ = gl.CreateProgram();
    gl.AttachShader(program_, vs);
    gl.AttachShader(program_, fs);
    gl.LinkProgram(program_);
    // A shader still attached lives on with its program, kept for a relink we never do
    // (0.4 MB over the game's ten programs on the software renderer).
    gl.DetachShader(program_, vs);
    gl.DetachShader(program_, fs);
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = GL_FALSE;
    gl.GetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::vector<char> info(2048, '\0');
        gl.GetProgramInfoLog(program_, static_cast<GLsizei>(info.size()), nullptr, info.data());
        Log::Line("GL: program " + name + " failed to link: " + info.data());
        Release();
        return false;
    }
    return true;
}

GLint GlProgram::Uniform(const char* name) const {
    // GL ignores uniform uploads to location -1, so callers needn't check for it.
    if (program_ == 0) {
        return -1;
    }
    for (const auto& [known, location] : locations_) {
        if (known == name) {
            return location;
        }
    }
    const GLint location = gl_->GetUniformLocation(program_, name);
    // A missing name is cached too, as -1, and isn't asked for again.
    locations_.emplace_back(name, location);
    return location;
}

}  // namespace arena
