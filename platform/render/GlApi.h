#pragma once

#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

namespace arena {

// The OpenGL ES 3.0 entry points the renderer uses, loaded through the
// context's own procedure lookup (the front end passes SDL's). Holding them in
// one table keeps the renderer free of any windowing library and of a
// generated loader; the table is valid while the context that filled it lives.
class GlApi {
public:
    using ProcLoader = void* (*)(const char* name);

    // Looks every entry point up; false (with a log line naming the first one missing) when any is absent.
    bool Load(ProcLoader loader);
    bool Loaded() const { return loaded_; }
    // From now on every call through this table is counted (what a frame costs the driver, for
    // the benchmarks). The count is the process's: one table of a process counts.
    void CountCalls();
    // The calls counted so far (0 while not counting).
    static long Calls();

#define ARENA_GL_FUNCTIONS(X)                                              \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture, glActiveTexture)               \
    X(PFNGLATTACHSHADERPROC, AttachShader, glAttachShader)                  \
    X(PFNGLBINDBUFFERPROC, BindBuffer, glBindBuffer)                        \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer, glBindFramebuffer)         \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer, glBindRenderbuffer)      \
    X(PFNGLBINDTEXTUREPROC, BindTexture, glBindTexture)                     \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray, glBindVertexArray)         \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate, glBlendFuncSeparate)   \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer, glBlitFramebuffer)         \
    X(PFNGLBUFFERDATAPROC, BufferData, glBufferData)                        \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData, glBufferSubData)               \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus, glCheckFramebufferStatus) \
    X(PFNGLCLEARPROC, Clear, glClear)                                       \
    X(PFNGLCLEARCOLORPROC, ClearColor, glClearColor)                        \
    X(PFNGLCLEARDEPTHFPROC, ClearDepthf, glClearDepthf)                     \
    X(PFNGLCOLORMASKPROC, ColorMask, glColorMask)                           \
    X(PFNGLCOMPILESHADERPROC, CompileShader, glCompileShader)               \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram, glCreateProgram)               \
    X(PFNGLCREATESHADERPROC, CreateShader, glCreateShader)                  \
    X(PFNGLCULLFACEPROC, CullFace, glCullFace)                              \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers, glDeleteBuffers)               \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers, glDeleteFramebuffers) \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram, glDeleteProgram)               \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers, glDeleteRenderbuffers) \
    X(PFNGLDELETESHADERPROC, DeleteShader, glDeleteShader)                  \
    X(PFNGLDETACHSHADERPROC, DetachShader, glDetachShader)                  \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures, glDeleteTextures)            \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays, glDeleteVertexArrays) \
    X(PFNGLDEPTHFUNCPROC, DepthFunc, glDepthFunc)                           \
    X(PFNGLDEPTHMASKPROC, DepthMask, glDepthMask)                           \
    X(PFNGLDISABLEPROC, Disable, glDisable)                                 \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray, glDisableVertexAttribArray) \
    X(PFNGLDRAWARRAYSPROC, DrawArrays, glDrawArrays)                        \
    X(PFNGLDRAWARRAYSINSTANCEDPROC, DrawArraysInstanced, glDrawArraysInstanced) \
    X(PFNGLDRAWELEMENTSPROC, DrawElements, glDrawElements)                  \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced, glDrawElementsInstanced) \
    X(PFNGLENABLEPROC, Enable, glEnable)                                    \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray, glEnableVertexAttribArray) \
    X(PFNGLFINISHPROC, Finish, glFinish)                                    \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer, glFramebufferRenderbuffer) \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D, glFramebufferTexture2D) \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap, glGenerateMipmap)            \
    X(PFNGLFRONTFACEPROC, FrontFace, glFrontFace)                           \
    X(PFNGLGENBUFFERSPROC, GenBuffers, glGenBuffers)                        \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers, glGenFramebuffers)         \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers, glGenRenderbuffers)      \
    X(PFNGLGENTEXTURESPROC, GenTextures, glGenTextures)                     \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays, glGenVertexArrays)         \
    X(PFNGLGETERRORPROC, GetError, glGetError)                              \
    X(PFNGLGETINTEGERVPROC, GetIntegerv, glGetIntegerv)                     \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog, glGetProgramInfoLog)   \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv, glGetProgramiv)                  \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog, glGetShaderInfoLog)      \
    X(PFNGLGETSHADERIVPROC, GetShaderiv, glGetShaderiv)                     \
    X(PFNGLGETSTRINGPROC, GetString, glGetString)                           \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation, glGetUniformLocation) \
    X(PFNGLINVALIDATEFRAMEBUFFERPROC, InvalidateFramebuffer, glInvalidateFramebuffer) \
    X(PFNGLLINKPROGRAMPROC, LinkProgram, glLinkProgram)                     \
    X(PFNGLPIXELSTOREIPROC, PixelStorei, glPixelStorei)                     \
    X(PFNGLREADBUFFERPROC, ReadBuffer, glReadBuffer)                        \
    X(PFNGLREADPIXELSPROC, ReadPixels, glReadPixels)                        \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage, glRenderbufferStorage) \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample, glRenderbufferStorageMultisample) \
    X(PFNGLSCISSORPROC, Scissor, glScissor)                                 \
    X(PFNGLSHADERSOURCEPROC, ShaderSource, glShaderSource)                  \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D, glTexImage2D)                        \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri, glTexParameteri)               \
    X(PFNGLTEXSTORAGE2DPROC, TexStorage2D, glTexStorage2D)                  \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D, glTexSubImage2D)               \
    X(PFNGLUNIFORM1FPROC, Uniform1f, glUniform1f)                           \
    X(PFNGLUNIFORM1IPROC, Uniform1i, glUniform1i)                           \
    X(PFNGLUNIFORM2FPROC, Uniform2f, glUniform2f)                           \
    X(PFNGLUNIFORM3FPROC, Uniform3f, glUniform3f)                           \
    X(PFNGLUNIFORM4FPROC, Uniform4f, glUniform4f)                           \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv, glUniform4fv)                        \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv, glUniformMatrix4fv)      \
    X(PFNGLUSEPROGRAMPROC, UseProgram, glUseProgram)                        \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor, glVertexAttribDivisor) \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer, glVertexAttribPointer) \
    X(PFNGLVIEWPORTPROC, Viewport, glViewport)

#define ARENA_GL_MEMBER(type, member, symbol) type member = nullptr;
    ARENA_GL_FUNCTIONS(ARENA_GL_MEMBER)
#undef ARENA_GL_MEMBER

    // OpenGL ES 3.1's multisampled textures, which a shader of ours can resolve (the driver's
    // own resolve is built anew at every start on a software renderer); null on an OpenGL ES
    // 3.0 context, a browser's among them. Loaded by LoadEs31.
    using TexStorage2DMultisampleProc = void(GL_APIENTRY*)(GLenum, GLsizei, GLenum, GLsizei, GLsizei, GLboolean);
    TexStorage2DMultisampleProc TexStorage2DMultisample = nullptr;
    static constexpr GLenum kTexture2DMultisample = 0x9100;  // GL_TEXTURE_2D_MULTISAMPLE
    // Looks up the OpenGL ES 3.1 entry points above, for a context that says it is one.
    void LoadEs31(ProcLoader loader);

private:
    bool loaded_ = false;
    bool counting_ = false;
};

}  // namespace arena
