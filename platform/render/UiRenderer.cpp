/*
 * Turns canvases of texts and images into one list of clip-space triangles and draws it, blended,
 * over the picture being rendered. DrawOverlay runs the frame: it prepares the GL objects, walks
 * world canvases and then screen canvases, and ends with Flush. In between, DrawGraphic sets the
 * clip state and the drawing methods append vertices through AddQuad and AddTriangle, while Use
 * opens a new batch when the texture or clip changes. Pictures enter the atlas when SpriteRegion
 * is first asked for them, and again after the sprite library's version moves. Depth is not
 * tested, so the order of calls is the order of layering.
 */
#include "platform/render/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/RenderStats.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

namespace arena {
namespace {

constexpr float kPi = 3.14159265358979f;
// The pictures' atlas. The font has a texture of its own, a byte a texel: in a 2048 x 2048 atlas
// it took rows 0 to 960 at four bytes a texel (10 MB with mipmaps). The pictures keep the rows
// they had beside it.
constexpr int kAtlasWidth = 2048;
constexpr int kAtlasHeight = 1088;
// Glyph coordinates are moved this far along x: the shader reads them from the font's texture.
constexpr float kGlyphShift = 2.0f;
constexpr int kMargin = 8;  // atlas pixels around each picture: its mipmaps stay clear of its neighbours
constexpr int kDeepestMipmap = 3;  // the font's glyph padding covers the blocks of this level
constexpr float kItalicSlant = 0.2f;

// Rounds up to a multiple of 8, the size of one deepest-level texel: 16 stays 16 and 17 becomes
// 24.
int AlignedUp(int texels) {
    constexpr int kGrid = 1 << kDeepestMipmap;
    return (texels + kGrid - 1) / kGrid * kGrid;
}

// Positions arrive already in clip space, so quads from canvases with different matrices can share
// one buffer and one draw call.
const char* kUiVertex = R"(
layout(location = 0) in vec4 aClip;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = aClip;
}
)";

// The font texture has a single channel of coverage, which becomes the alpha of a white texel; the
// vertex colour then tints glyphs and pictures alike.
const char* kUiFragment = R"(
precision mediump float;
uniform sampler2D uTexture;
uniform sampler2D uFont;
in highp vec2 vUv;  // a 2048-texel atlas needs more than half floats to hit its texels
in vec4 vColor;
out vec4 fragColor;
void main() {
    // Only the texture a quad shows is read: a software renderer pays for every read, and each
    // fragment of a full-screen picture read the font too. A triangle's coordinates are all on
    // one side of 2.0, so every fragment of a pixel quad takes the same branch and the read
    // still has its mipmap level from the quad's own footprint.
    if (vUv.x >= 2.0) {
        fragColor = vec4(1.0, 1.0, 1.0, texture(uFont, vUv - vec2(2.0, 0.0)).r) * vColor;
    } else {
        fragColor = texture(uTexture, vUv) * vColor;
    }
}
)";

// The rectangle's corners in the order lower-left, upper-left, upper-right, lower-right, and their atlas corners.
void Corners(const glm::vec2& min, const glm::vec2& max, glm::vec2 out[4]) {
    out[0] = min;
    out[1] = glm::vec2(min.x, max.y);
    out[2] = max;
    out[3] = glm::vec2(max.x, min.y);
}

// Matches the corner order of Corners. Since v grows downwards, the lower corners take uvMax.y and
// the upper ones uvMin.y.
void UvCorners(const glm::vec2& uvMin, const glm::vec2& uvMax, glm::vec2 out[4]) {
    out[0] = glm::vec2(uvMin.x, uvMax.y);
    out[1] = uvMin;
    out[2] = glm::vec2(uvMax.x, uvMin.y);
    out[3] = uvMax;
}

// Where a ray from the centre of r at angle meets its border.
glm::vec2 BorderPoint(const Rect& r, float angle) {
    const glm::vec2 c = r.Center();
    const glm::vec2 d(std::cos(angle), std::sin(angle));
    const float hw = r.width * 0.5f;
    const float hh = r.height * 0.5f;
    // Distance along the ray to the vertical and to the horizontal sides; the nearer one is the
    // border. For a 4 x 2 rectangle at 45 degrees these are 2.83 and 1.41, which gives the point
    // (1, 1) from the centre. The huge value stands for a side the ray runs parallel to.
    const float tx = std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : 1e30f;
    const float ty = std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : 1e30f;
    return c + d * std::min(tx, ty);
}

}  // namespace

// Builds the program, the vertex layout and the atlas on first use and returns at once afterwards.
// A program that fails to build is not tried again until ReleaseGl clears the failure, so a broken
// shader does not cost a build each frame.
bool UiRenderer::Prepare(const GlApi& gl) {
    if (gl_ == &gl && program_.Valid()) {
        return true;
    }
    if (failed_) {
        return false;
    }
    gl_ = &gl;
    if (!program_.Build(gl, "ui", "", kUiVertex, kUiFragment)) {
        failed_ = true;
        return false;
    }
    gl.GenVertexArrays(1, &vao_);
    gl.GenBuffers(1, &buffer_);
    // The vertex array records the buffer and the three attribute layouts below, so Flush just
    // binds it. The offsets come from Vertex, so reordering its fields is harmless, but changing a
    // field's component count needs a change here.
    gl.BindVertexArray(vao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer_);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, clip)));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, color)));
    gl.BindVertexArray(0);
    ResetAtlas();
    return true;
}

// Creates the atlas and font textures once, then empties the packing state and packs the white
// block first. Later calls keep both textures and their storage, so old texels remain until a new
// block overwrites them; sprites_ is cleared so that no region still points at them.
void UiRenderer::ResetAtlas() {
    const GlApi& gl = *gl_;
    if (atlas_ == 0) {
        gl.GenTextures(1, &atlas_);
        gl.BindTexture(GL_TEXTURE_2D, atlas_);
        // Every level we sample is made here, all at once (level by level, the driver kept the
        // first level's storage beside the whole chain's: 16 MB more), and filled block by
        // block as pictures are packed.
        gl.TexStorage2D(GL_TEXTURE_2D, kDeepestMipmap + 1, GL_RGBA8, kAtlasWidth, kAtlasHeight);
        ClearAtlas();
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Deeper mipmaps would average neighbouring glyphs and pictures into each other's edges.
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kDeepestMipmap);
    }
    // Must come before font_ is set below, because fontScale_ is worked out while the font's
    // levels are prepared.
    if (fontTexture_ == 0) {
        UploadFont();
    }
    // These are the pictures that found no room in the atlas and got a texture each; the atlas
    // itself is not in this list.
    for (GLuint texture : ownTextures_) {
        gl.DeleteTextures(1, &texture);
    }
    ownTextures_.clear();
    sprites_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    // Glyphs batch with the atlas's pictures: the shader finds them by their shifted coordinates.
    font_ = Region{atlas_, glm::vec2(kGlyphShift, 0.0f), fontScale_};
    // A white block for plain rectangles.
    Region block;
    if (!Pack(Bitmap(4, 4, glm::u8vec4(255)), block)) {
        block = Region{Upload(Bitmap(4, 4, glm::u8vec4(255)))};
        ownTextures_.push_back(block.texture);
    }
    // Every picture coordinate of a plain rectangle samples the block's middle.
    white_ = Region{block.texture, block.offset + block.scale * 0.5f, glm::vec2(0.0f)};
    spriteVersion_ = SpriteLibrary::Version();
}

// Transparent white between the pictures, at every level. The driver fills the levels through a
// framebuffer; a cleared picture of our own would be 16 MB made and copied on the first frame.
void UiRenderer::ClearAtlas() {
    const GlApi& gl = *gl_;
    GLint previous = 0;
    gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint fbo = 0;
    gl.GenFramebuffers(1, &fbo);
    gl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
    // Scissor and colour mask also limit glClear, so leftover state from earlier drawing would
    // leave parts of the atlas uncleared.
    gl.Disable(GL_SCISSOR_TEST);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.ClearColor(1.0f, 1.0f, 1.0f, 0.0f);
    bool cleared = true;
    for (int level = 0; level <= kDeepestMipmap && cleared; ++level) {
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, atlas_, level);
        cleared = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (cleared) {
            gl.Clear(GL_COLOR_BUFFER_BIT);
        }
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    gl.DeleteFramebuffers(1, &fbo);
    if (cleared) {
        return;
    }
    // A driver that cannot draw into the atlas gets the cleared texels uploaded instead.
    const Bitmap clear(kAtlasWidth, kAtlasHeight, glm::u8vec4(255, 255, 255, 0));
    gl.BindTexture(GL_TEXTURE_2D, atlas_);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // One full-size bitmap serves the smaller levels too: its texels are all the same, so each
    // upload simply reads as many as it needs from the front.
    for (int level = 0; level <= kDeepestMipmap; ++level) {
        gl.TexSubImage2D(GL_TEXTURE_2D, level, 0, 0, kAtlasWidth >> level, kAtlasHeight >> level, GL_RGBA,
                         GL_UNSIGNED_BYTE, clear.Bytes().data());
    }
}

namespace {

// One mipmap step of a one-channel picture, as Bitmap::HalfSize makes it for four.
std::vector<uint8_t> HalfSize(const std::vector<uint8_t>& texels, int& width, int& height) {
    const int w = (width + 1) / 2;
    const int h = (height + 1) / 2;
    std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        const size_t r0 = static_cast<size_t>(2 * y) * static_cast<size_t>(width);
        const size_t r1 = static_cast<size_t>(std::min(2 * y + 1, height - 1)) * static_cast<size_t>(width);
        for (int x = 0; x < w; ++x) {
            const size_t c0 = static_cast<size_t>(2 * x);
            const size_t c1 = static_cast<size_t>(std::min(2 * x + 1, width - 1));
            const unsigned sum = texels[r0 + c0] + texels[r0 + c1] + texels[r1 + c0] + texels[r1 + c1];
            out[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = static_cast<uint8_t>((sum + 2) / 4);
        }
    }
    width = w;
    height = h;
    return out;
}

}  // namespace

// Makes the font's mipmap levels in memory without any GL call, so it can run before there is a
// context. It does nothing once the levels are waiting or the texture exists.
void UiRenderer::PrepareFont() {
    if (fontTexture_ != 0 || !fontLevels_.empty()) {
        return;
    }
    const Font& font = Font::Default();
    // Padded to the deepest mipmap's grid, so every level halves exactly (and has the size GL
    // gives it); glyph coordinates are scaled to match.
    const int fontWidth = std::max(font.AtlasWidth(), 1);
    const int fontHeight = std::max(font.AtlasHeight(), 1);
    int width = AlignedUp(fontWidth);
    int height = AlignedUp(fontHeight);
    std::vector<uint8_t> level(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    const std::vector<uint8_t>& coverage = font.Coverage();
    for (int y = 0; y < fontHeight; ++y) {
        const size_t from = static_cast<size_t>(y) * static_cast<size_t>(fontWidth);
        // A row the coverage data does not fully hold stays at zero, so a font without an atlas
        // gives a blank texture instead of a read past the end.
        if (from + static_cast<size_t>(fontWidth) <= coverage.size()) {
            std::copy_n(coverage.begin() + static_cast<std::ptrdiff_t>(from), fontWidth,
                        level.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * static_cast<size_t>(width)));
        }
    }
    // The share of the padded texture that the font really fills: a width of 1001 is padded to
    // 1008, so glyph u coordinates are multiplied by 1001 / 1008.
    fontScale_ = glm::vec2(static_cast<float>(fontWidth) / static_cast<float>(width),
                           static_cast<float>(fontHeight) / static_cast<float>(height));
    fontLevels_.push_back({width, height, std::move(level)});
    for (int l = 1; l <= kDeepestMipmap; ++l) {
        // Starts as a copy of the previous level, whose size HalfSize reads and then replaces with
        // the halved one.
        FontLevel next = fontLevels_.back();
        next.texels = HalfSize(next.texels, next.width, next.height);
        fontLevels_.push_back(std::move(next));
    }
}

void UiRenderer::UploadFont() {
    PrepareFont();
    const GlApi& gl = *gl_;
    gl.GenTextures(1, &fontTexture_);
    gl.BindTexture(GL_TEXTURE_2D, fontTexture_);
    gl.TexStorage2D(GL_TEXTURE_2D, kDeepestMipmap + 1, GL_R8, fontLevels_.front().width, fontLevels_.front().height);
    // Rows of one-byte texels are tightly packed, and the smaller levels can have widths that are
    // not multiples of four. GL's default alignment would then read each row from the wrong place.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (size_t l = 0; l < fontLevels_.size(); ++l) {
        const FontLevel& level = fontLevels_[l];
        gl.TexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(l), 0, 0, level.width, level.height, GL_RED,
                         GL_UNSIGNED_BYTE, level.texels.data());
    }
    // GL has its own copy now, so the memory is given back. The texture id being set keeps
    // PrepareFont from making the levels again.
    fontLevels_.clear();
    fontLevels_.shrink_to_fit();
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kDeepestMipmap);
}

// Reserves a place first and makes the smaller copies only if there is one, so a picture that does
// not fit costs little. On false the caller is expected to fall back to Upload.
bool UiRenderer::Pack(const Bitmap& picture, Region& out) {
    int x = 0;
    int y = 0;
    if (!Place(picture.Width(), picture.Height(), out, x, y)) {
        return false;
    }
    UploadLevels(BlockLevels(picture), x, y);
    return true;
}

// The block and its smaller copies, level by level: cheaper than having GL remake the mipmaps of
// the whole atlas, which on a software renderer also compiles shaders for it on first use. The
// margin repeats the picture's edge pixels, as clamping to its edge would.
std::vector<Bitmap> UiRenderer::BlockLevels(const Bitmap& picture) {
    std::vector<Bitmap> levels;
    levels.reserve(kDeepestMipmap + 1);
    levels.push_back(picture.EdgeExtended(kMargin, kMargin, AlignedUp(picture.Width() + 2 * kMargin),
                                          AlignedUp(picture.Height() + 2 * kMargin)));
    for (int level = 1; level <= kDeepestMipmap; ++level) {
        levels.push_back(levels.back().HalfSize());
    }
    return levels;
}

void UiRenderer::UploadLevels(const std::vector<Bitmap>& levels, int x, int y) {
    const GlApi& gl = *gl_;
    gl.BindTexture(GL_TEXTURE_2D, atlas_);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (size_t level = 0; level < levels.size(); ++level) {
        const Bitmap& block = levels[level];
        const int l = static_cast<int>(level);
        // Place returns multiples of 8, so these shifts are exact down to the deepest level and a
        // block lands on the same spot in each.
        gl.TexSubImage2D(GL_TEXTURE_2D, l, x >> l, y >> l, block.Width(), block.Height(), GL_RGBA, GL_UNSIGNED_BYTE,
                         block.Bytes().data());
    }
}

// Fills the atlas in shelves, from left to right and then upwards in y, each shelf as tall as its
// tallest block. Space is not given back one picture at a time; ResetAtlas starts over.
bool UiRenderer::Place(int width, int height, Region& out, int& x, int& y) {
    // Blocks start and end on the grid of the deepest mipmap, so each level of a block is made
    // from that block alone.
    const int w = AlignedUp(width + 2 * kMargin);
    const int h = AlignedUp(height + 2 * kMargin);
    if (shelfX_ + w > kAtlasWidth) {
        shelfX_ = 0;
        shelfY_ += shelfHeight_;
        shelfHeight_ = 0;
    }
    if (w > kAtlasWidth || shelfY_ + h > kAtlasHeight) {
        return false;
    }
    x = shelfX_;
    y = shelfY_;
    const glm::vec2 size(static_cast<float>(kAtlasWidth), static_cast<float>(kAtlasHeight));
    out.texture = atlas_;
    // The region covers the picture without its margin, as fractions of the atlas. A picture
    // coordinate from 0 to 1 becomes an atlas coordinate by offset + uv * scale.
    out.offset = glm::vec2(static_cast<float>(shelfX_ + kMargin), static_cast<float>(shelfY_ + kMargin)) / size;
    out.scale = glm::vec2(static_cast<float>(width), static_cast<float>(height)) / size;
    shelfX_ += w;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

// Gives a picture a texture of its own, for when the atlas has no room. The caller must put the id
// into ownTextures_, or it would not be deleted. Drawing from it also breaks the batch.
GLuint UiRenderer::Upload(const Bitmap& picture) {
    const GlApi& gl = *gl_;
    GLuint texture = 0;
    gl.GenTextures(1, &texture);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.Width(), picture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                  picture.Bytes().data());
    // Pictures are drawn much smaller than they are made (medals, icons): mipmaps keep them smooth.
    gl.GenerateMipmap(GL_TEXTURE_2D);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

// Finds where a picture lies, packing it on first use, and returns null when the library has none.
// The version is checked before the cache, since a cached region may belong to a replaced sheet.
// The pointer holds until ResetAtlas next empties sprites_, so use it at once and do not store it.
const UiRenderer::Region* UiRenderer::SpriteRegion(const std::string& sheet, int index) {
    if (spriteVersion_ != SpriteLibrary::Version()) {
        ResetAtlas();  // a sheet changed: its old pictures go, everything in use is packed anew
    }
    const auto key = std::make_pair(sheet, index);
    if (auto found = sprites_.find(key); found != sprites_.end()) {
        return found->second.texture != 0 ? &found->second : nullptr;
    }
    const Bitmap* picture = SpriteLibrary::Find(sheet, index);
    Region region;
    if (picture != nullptr && !Pack(*picture, region)) {
        region = Region{Upload(*picture)};
        ownTextures_.push_back(region.texture);
    }
    // A missing picture is stored too, with texture 0, so later draws skip the lookup in the
    // library until its version changes.
    const Region& stored = sprites_[key] = region;
    return stored.texture != 0 ? &stored : nullptr;
}

glm::vec4 UiRenderer::ToClip(const Placement& where, const glm::vec2& local) const {
    return where.localToClip * glm::vec4(local, 0.0f, 1.0f);
}

// Makes sure the last batch has this texture and the current clip, opening a new one if not. The
// scissor is compared only when clipping is on, because an unclipped batch ignores it. Merging
// looks at the last batch alone: joining an earlier one would change what lies on top.
void UiRenderer::Use(GLuint texture) {
    if (!batches_.empty()) {
        Batch& last = batches_.back();
        const bool sameClip = last.clipped == clipped_ && (!clipped_ || last.scissor == scissor_);
        if (last.texture == texture && sameClip) {
            return;
        }
    }
    batches_.push_back({texture, clipped_, scissor_, vertices_.size(), 0});
}

// Use has to run before the vertices are added, since a new batch takes the current vertex count
// as its first index. The coordinates in uv are relative to the region and are mapped to the
// texture here.
void UiRenderer::AddTriangle(const Placement& where, const glm::vec2 p[3], const glm::vec2 uv[3],
                             const glm::vec4& color, const Region& region) {
    Use(region.texture);
    for (int i = 0; i < 3; ++i) {
        vertices_.push_back({ToClip(where, p[i]), region.offset + uv[i] * region.scale, color});
    }
    batches_.back().count += 3;
}

void UiRenderer::AddQuad(const Placement& where, const glm::vec2 corners[4], const glm::vec2 uvs[4],
                         const glm::vec4& color, const Region& region) {
    // Splits the quad along the diagonal from corner 0 to corner 2, so the corners must go round
    // the shape in order, as Corners gives them.
    const glm::vec2 a[3] = {corners[0], corners[1], corners[2]};
    const glm::vec2 ua[3] = {uvs[0], uvs[1], uvs[2]};
    const glm::vec2 b[3] = {corners[0], corners[2], corners[3]};
    const glm::vec2 ub[3] = {uvs[0], uvs[2], uvs[3]};
    AddTriangle(where, a, ua, color, region);
    AddTriangle(where, b, ub, color, region);
}

// Draws an image as nine slices, a pie or one quad, trying them in that order. An image without a
// sprite uses the white block and so shows its plain colour.
void UiRenderer::DrawImage(const Image& image, const Placement& where) {
    Rect r = image.Rect()->LocalRect();
    const Region* region = &white_;
    if (image.sprite.IsSet()) {
        region = SpriteRegion(image.sprite.sheet, image.sprite.index);
        if (region == nullptr) {
            return;  // a sprite that does not exist shows nothing, as an unset picture would
        }
        if (image.preserveAspect) {
            const float aspect = SpriteLibrary::Aspect(image.sprite.sheet, image.sprite.index);
            const glm::vec2 c = r.Center();
            // The largest rectangle of the picture's shape that fits, centred. In 200 x 100, an
            // aspect of 1 gives 100 x 100 and an aspect of 4 gives 200 x 50.
            const float w = std::min(r.width, r.height * aspect);
            const float h = w / std::max(aspect, 1e-4f);
            r = Rect{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
        }
    }
    const glm::vec4 color = image.DrawColor();
    if (color.a <= 0.0f) {
        return;
    }
    // DrawSliced refuses a picture without a border, and the image then falls through to the plain
    // quad.
    if (image.type == Image::Type::Sliced && image.sprite.IsSet() && DrawSliced(image, r, color, *region, where)) {
        return;
    }
    const float fill = image.type == Image::Type::Filled ? image.FillAmount() : 1.0f;
    if (fill <= 0.0f) {
        return;
    }
    // Coordinates are measured against the whole rectangle, so a partly filled image shows a cut
    // picture and not a squeezed one. The flip is there because canvas y points up while v points
    // down.
    auto uvAt = [&r](const glm::vec2& p) {
        return glm::vec2((p.x - r.x) / std::max(r.width, 1e-6f), 1.0f - (p.y - r.y) / std::max(r.height, 1e-6f));
    };
    if (image.type == Image::Type::Filled && image.fillMethod == Image::FillMethod::Radial360 && fill < 1.0f) {
        // A pie from the origin side, swept clockwise (or not) by fill of a turn.
        const float start = kPi * 0.5f * static_cast<float>(3 - (image.fillOrigin % 4) + 4) + kPi;
        const float sweep = 2.0f * kPi * fill * (image.fillClockwise ? -1.0f : 1.0f);
        // A full turn would take 64 triangles, so a quarter takes 16. At least two are used, which
        // keeps very small fills from becoming a single sliver.
        const int steps = std::max(2, static_cast<int>(std::ceil(64.0f * fill)));
        const glm::vec2 c = r.Center();
        for (int i = 0; i < steps; ++i) {
            const float a0 = start + sweep * static_cast<float>(i) / static_cast<float>(steps);
            const float a1 = start + sweep * static_cast<float>(i + 1) / static_cast<float>(steps);
            const glm::vec2 p[3] = {c, BorderPoint(r, a0), BorderPoint(r, a1)};
            const glm::vec2 uv[3] = {uvAt(p[0]), uvAt(p[1]), uvAt(p[2])};
            AddTriangle(where, p, uv, color, *region);
        }
        return;
    }
    glm::vec2 min = r.Min();
    glm::vec2 max = r.Max();
    // Moves one edge inwards. Origin 1 keeps the right or top edge fixed, other values the left or
    // bottom one: a width of 200 filled to 0.25 keeps 50 units at the fixed side.
    if (image.type == Image::Type::Filled && fill < 1.0f) {
        if (image.fillMethod == Image::FillMethod::Horizontal) {
            (image.fillOrigin == 1 ? min.x : max.x) = image.fillOrigin == 1 ? max.x - r.width * fill : min.x + r.width * fill;
        } else {
            (image.fillOrigin == 1 ? min.y : max.y) = image.fillOrigin == 1 ? max.y - r.height * fill : min.y + r.height * fill;
        }
    }
    glm::vec2 corners[4];
    Corners(min, max, corners);
    glm::vec2 uvs[4];
    for (int i = 0; i < 4; ++i) {
        uvs[i] = uvAt(corners[i]);
    }
    AddQuad(where, corners, uvs, color, *region);
}

// Draws up to nine quads whose corners keep their proportions while the edges and the middle
// stretch. Returns false, with nothing drawn, when there is no picture or no border.
bool UiRenderer::DrawSliced(const Image& image, const Rect& r, const glm::vec4& color, const Region& region,
                            const Placement& where) {
    const Bitmap* picture = SpriteLibrary::Find(image.sprite.sheet, image.sprite.index);
    const glm::vec4 border = SpriteLibrary::Border(image.sprite.sheet, image.sprite.index);
    if (picture == nullptr || border == glm::vec4(0.0f)) {
        return false;
    }
    const glm::vec2 pixels(static_cast<float>(picture->Width()), static_cast<float>(picture->Height()));
    // Edges in canvas units, all shrunk alike when the rectangle cannot hold them (round corners
    // stay round: a capsule is a circle's picture with a large scale).
    glm::vec4 edge = border * std::max(image.sliceScale, 0.0f);
    // With borders of 20 at scale 1 in a 30 x 100 rectangle, fitX is 30 / 40 = 0.75 and fitY is 1,
    // so all four edges become 15 and the middle column has no width left.
    const float fitX = edge.x + edge.z > r.width ? r.width / (edge.x + edge.z) : 1.0f;
    const float fitY = edge.y + edge.w > r.height ? r.height / (edge.y + edge.w) : 1.0f;
    edge *= std::min(fitX, fitY);
    const float xs[4] = {r.x, r.x + edge.x, r.XMax() - edge.z, r.XMax()};
    const float ys[4] = {r.y, r.y + edge.y, r.YMax() - edge.w, r.YMax()};
    // Texture cuts come from the unscaled border in picture pixels, not from edge: shrinking the
    // edges on screen must still show the whole corner of the picture.
    const float us[4] = {0.0f, border.x / pixels.x, 1.0f - border.z / pixels.x, 1.0f};
    // Pictures are stored top row first: v = 0 is the top edge.
    const float vs[4] = {1.0f, 1.0f - border.y / pixels.y, border.w / pixels.y, 0.0f};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Skips cells without area, such as the middle column when the edges meet, or a side
            // whose border is zero.
            if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row]) {
                continue;
            }
            glm::vec2 corners[4];
            Corners({xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}, corners);
            const glm::vec2 uvs[4] = {{us[column], vs[row]},
                                      {us[column], vs[row + 1]},
                                      {us[column + 1], vs[row + 1]},
                                      {us[column + 1], vs[row]}};
            AddQuad(where, corners, uvs, color, region);
        }
    }
    return true;
}

void UiRenderer::DrawTextShadow(const Text& text, const std::vector<LaidGlyph>& glyphs, const Placement& where) {
    DrawGlyphCopies(glyphs, text.shadowColor, text.shadowOffset, where);
}

void UiRenderer::DrawTextOutline(const Text& text, const std::vector<LaidGlyph>& glyphs, const Placement& where) {
    // Eight copies round the glyph: enough for a solid rim at the widths labels use.
    const float w = text.outlineWidth;
    // Cosine of 45 degrees, so the diagonal copies lie as far out as the straight ones: a width of
    // 2 gives 1.41 along each axis.
    const float d = w * 0.7071f;
    const glm::vec2 offsets[8] = {{w, 0.0f}, {-w, 0.0f}, {0.0f, w}, {0.0f, -w}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
    for (const glm::vec2& offset : offsets) {
        DrawGlyphCopies(glyphs, text.outlineColor, offset, where);
    }
}

// Draws the label's characters once more, moved by offset and in one colour; shadow and outline
// are both built from it. Inline sprites are left out, so they get neither.
void UiRenderer::DrawGlyphCopies(const std::vector<LaidGlyph>& glyphs, const glm::vec4& tint, glm::vec2 offset,
                                 const Placement& where) {
    for (const LaidGlyph& g : glyphs) {
        if (g.sprite >= 0) {
            continue;
        }
        // The glyph's alpha carries the label's fade and its groups'.
        glm::vec4 color = tint;
        color.a *= g.color.a;
        glm::vec2 corners[4];
        Corners(g.min + offset, g.max + offset, corners);
        if (g.italic) {
            // Corners 1 and 2 are the upper ones, so the glyph leans right while its foot stays
            // put: a height of 40 moves the top by 8. DrawText leans its glyphs the same way, and
            // the two must agree or outlines would not line up.
            const float slant = (g.max.y - g.min.y) * kItalicSlant;
            corners[1].x += slant;
            corners[2].x += slant;
        }
        glm::vec2 uvs[4];
        UvCorners(g.uvMin, g.uvMax, uvs);
        AddQuad(where, corners, uvs, color, font_);
    }
}

// Lays the label out, or reuses its layout, and adds shadow, outline and face in that order, so
// that each covers the one before. A fully transparent label returns before any layout work.
void UiRenderer::DrawText(const Text& text, const Placement& where) {
    TextLayout::Settings settings;
    settings.fontSize = text.fontSize;
    settings.alignment = text.alignment;
    settings.wordWrap = text.wordWrap;
    settings.rect = text.Rect()->LocalRect();
    settings.color = text.DrawColor();
    settings.spriteSheet = text.spriteSheet;
    settings.ellipsis = text.ellipsis;
    settings.shrinkToFit = text.shrinkToFit;
    if (settings.color.a <= 0.0f) {
        return;
    }
    const std::vector<LaidGlyph>& glyphs = Laid(text, settings);
    if (text.shadowColor.a > 0.0f) {
        DrawTextShadow(text, glyphs, where);
    }
    if (text.outlineColor.a > 0.0f && text.outlineWidth > 0.0f) {
        DrawTextOutline(text, glyphs, where);
    }
    for (const LaidGlyph& g : glyphs) {
        glm::vec2 corners[4];
        Corners(g.min, g.max, corners);
        glm::vec2 uvs[4];
        if (g.sprite >= 0) {
            const Region* sprite = SpriteRegion(text.spriteSheet, g.sprite);
            if (sprite == nullptr) {
                continue;
            }
            // A sprite shows its whole picture, so its corners span 0 to 1 and the region does the
            // rest. It may lie in a texture of its own, which splits the label's batch.
            UvCorners(glm::vec2(0.0f), glm::vec2(1.0f), uvs);
            AddQuad(where, corners, uvs, g.color, *sprite);
            continue;
        }
        if (g.italic) {
            const float slant = (g.max.y - g.min.y) * kItalicSlant;
            corners[1].x += slant;
            corners[2].x += slant;
        }
        UvCorners(g.uvMin, g.uvMax, uvs);
        AddQuad(where, corners, uvs, g.color, font_);
    }
}

namespace {

// Compares the full set of layout settings. A field added to Settings must be added here as well,
// or labels would keep an old layout when it changes.
bool SameSettings(const TextLayout::Settings& a, const TextLayout::Settings& b) {
    return a.fontSize == b.fontSize && a.alignment == b.alignment && a.wordWrap == b.wordWrap && a.rect == b.rect &&
           a.color == b.color && a.spriteSheet == b.spriteSheet && a.ellipsis == b.ellipsis &&
           a.shrinkToFit == b.shrinkToFit;
}

}  // namespace

// Returns the label's layout from the cache, laying it out again if its runs, settings or the
// sprite version differ. The key is the label's address, so an entry can outlive its label; a new
// label at the same address is told apart by the comparison of contents.
const std::vector<LaidGlyph>& UiRenderer::Laid(const Text& text, const TextLayout::Settings& settings) {
    LaidText& laid = laid_[&text];
    laid.drawn = frame_;
    const std::vector<TextRun>& runs = text.Runs();
    // The font is the one default font for the program's life; pictures count by their version.
    if (laid.spriteVersion == SpriteLibrary::Version() && SameSettings(laid.settings, settings) && laid.runs == runs &&
        !laid.glyphs.empty()) {
        return laid.glyphs;
    }
    TextLayout::Lay(runs, Font::Default(), settings, laid.glyphs);
    laid.runs = runs;
    laid.settings = settings;
    laid.spriteVersion = SpriteLibrary::Version();
    return laid.glyphs;
}

// Trims the cache once it holds 512 labels. It runs at the start of a frame, before drawing, so it
// cannot erase a layout that DrawText still refers to.
void UiRenderer::ForgetOldLayouts() {
    constexpr size_t kMany = 512;
    constexpr long kOld = 600;  // frames: ten seconds at 60
    if (laid_.size() < kMany) {
        return;
    }
    for (auto it = laid_.begin(); it != laid_.end();) {
        // A label last drawn in frame 100 goes when the count reaches 701. Erasing returns the
        // next iterator, so the loop must not advance by itself.
        it = frame_ - it->second.drawn > kOld ? laid_.erase(it) : std::next(it);
    }
}

// Decides whether a graphic is shown, sets the clip that Use will read, and hands it to the method
// for its type. A graphic that is neither a text nor an image adds nothing.
void UiRenderer::DrawGraphic(Graphic& graphic, const glm::mat4& canvasToClip, bool screen) {
    const RectTransform* rect = graphic.Rect();
    if (rect == nullptr) {
        return;
    }
    // A mask can hide its own graphic and still clip others; without a mask, or with a disabled
    // one, the graphic is drawn as usual.
    if (const Mask* mask = graphic.Owner()->GetComponent<Mask>(); mask != nullptr && mask->Enabled() && !mask->showMaskGraphic) {
        return;
    }
    // World canvases are not scissored, since a screen-aligned box could not follow their
    // placement. This has to be set for each graphic, as clipped_ and scissor_ keep their values
    // from the one before.
    clipped_ = screen && graphic.ScreenClip(scissor_);
    if (clipped_ && (scissor_.width <= 0.0f || scissor_.height <= 0.0f)) {
        return;
    }
    const glm::mat3 local = rect->LocalToCanvas();
    // The canvas placement as a 4x4 on the plane z = 0: its x and y columns, then its offset.
    const glm::mat4 localToCanvas(glm::vec4(local[0][0], local[0][1], 0.0f, 0.0f),
                                  glm::vec4(local[1][0], local[1][1], 0.0f, 0.0f),
                                  glm::vec4(0.0f, 0.0f, 1.0f, 0.0f),
                                  glm::vec4(local[2][0], local[2][1], 0.0f, 1.0f));
    const Placement where{canvasToClip * localToCanvas};
    if (const auto* text = dynamic_cast<const Text*>(&graphic); text != nullptr) {
        DrawText(*text, where);
    } else if (const auto* image = dynamic_cast<const Image*>(&graphic); image != nullptr) {
        DrawImage(*image, where);
    }
}

// Keeps the order in which the canvas gives its graphics, so later ones cover earlier ones. The
// list is a member that is refilled for each canvas, which saves allocating it anew.
void UiRenderer::DrawCanvas(Canvas& canvas, const glm::mat4& canvasToClip) {
    graphics_.clear();
    canvas.CollectGraphics(graphics_);
    const bool screen = canvas.renderMode == Canvas::RenderMode::ScreenSpaceOverlay;
    for (Graphic* graphic : graphics_) {
        DrawGraphic(*graphic, canvasToClip, screen);
    }
}

// Uploads the frame's vertices in one go and draws the batches in the order they were made. Both
// lists end up empty for the next frame, also when there was nothing to draw.
void UiRenderer::Flush(RenderStats& stats) {
    if (vertices_.empty()) {
        batches_.clear();
        return;
    }
    const GlApi& gl = *gl_;
    gl.BindVertexArray(vao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer_);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                  GL_STREAM_DRAW);
    for (const Batch& batch : batches_) {
        if (batch.count == 0) {
            continue;
        }
        if (batch.clipped) {
            // Clip rectangles are in Screen units while GL wants pixels of the picture being
            // drawn: a Screen width of 1920 shown in 960 pixels halves x and width.
            const float sx = static_cast<float>(width_) / static_cast<float>(std::max(Screen::Width(), 1));
            const float sy = static_cast<float>(height_) / static_cast<float>(std::max(Screen::Height(), 1));
            gl.Enable(GL_SCISSOR_TEST);
            gl.Scissor(static_cast<GLint>(std::floor(batch.scissor.x * sx)),
                       static_cast<GLint>(std::floor(batch.scissor.y * sy)),
                       static_cast<GLsizei>(std::ceil(batch.scissor.width * sx)),
                       static_cast<GLsizei>(std::ceil(batch.scissor.height * sy)));
        } else {
            gl.Disable(GL_SCISSOR_TEST);
        }
        gl.BindTexture(GL_TEXTURE_2D, batch.texture);
        gl.DrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first), static_cast<GLsizei>(batch.count));
        stats.drawCalls++;
        stats.triangles += static_cast<long>(batch.count / 3);
    }
    gl.Disable(GL_SCISSOR_TEST);
    gl.BindVertexArray(0);
    vertices_.clear();
    batches_.clear();
}

// Draws the interface for one frame over the framebuffer that is bound on entry. World canvases
// come first, so screen canvases lie on top of them. GL drawing waits until the end: the walk over
// the canvases just gathers triangles and may upload textures on the way.
void UiRenderer::DrawOverlay(const GlApi& gl, int width, int height, RenderStats& stats) {
    // Drawing moves nothing: each object's layout is worked out once for all its graphics' queries.
    const RectTransform::HeldLayout held;
    frame_++;
    ForgetOldLayouts();
    Canvas::RootCanvases(canvases_, Canvas::RenderMode::WorldSpace);
    Canvas::RootCanvases(screenCanvases_, Canvas::RenderMode::ScreenSpaceOverlay);
    // No canvas, nothing to draw: the font and the atlas wait for the first frame that shows one.
    if ((canvases_.empty() && screenCanvases_.empty()) || !Prepare(gl)) {
        return;
    }
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    GLint target = 0;
    gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    gl.UseProgram(program_.Id());
    gl.ActiveTexture(GL_TEXTURE0);
    gl.Uniform1i(program_.Uniform("uTexture"), 0);
    gl.Uniform1i(program_.Uniform("uFont"), 1);
    // The font stays on unit 1 for the whole frame. Unit 0 is made active again afterwards because
    // Flush and the atlas uploads bind their textures there.
    gl.ActiveTexture(GL_TEXTURE1);
    gl.BindTexture(GL_TEXTURE_2D, fontTexture_);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.DepthMask(GL_FALSE);
    gl.Enable(GL_BLEND);
    // Alpha has its own factors so that blending does not thin out the picture: alpha 0.5 over an
    // opaque pixel gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    const Camera* camera = Camera::Main();
    // World canvases need a view, so without a main camera they are skipped and the screen
    // canvases still appear.
    if (camera != nullptr) {
        const glm::mat4 viewProj = camera->ProjectionMatrix(static_cast<float>(width_) / static_cast<float>(height_)) *
                                   camera->ViewMatrix();
        const glm::quat facing = camera->Owner()->Rotation();
        for (Canvas* canvas : canvases_) {
            glm::mat4 toWorld = canvas->CanvasToWorld();
            // Takes the camera's rotation in place of the canvas's own, keeping position and
            // scale, so the canvas always lies parallel to the view.
            if (billboards_) {
                const GameObject* o = canvas->Owner();
                toWorld = glm::translate(glm::mat4(1.0f), o->Position()) * glm::mat4_cast(facing) *
                          glm::scale(glm::mat4(1.0f), o->LossyScale());
            }
            DrawCanvas(*canvas, viewProj * toWorld);
        }
    }
    for (Canvas* canvas : screenCanvases_) {
        // Screen canvases lay out for the Screen's size; a picture of another size shows them stretched to fit.
        const float s = canvas->ScaleFactor();
        // Maps canvas units to clip space with the origin at the lower left. With a factor of 2
        // and a Screen width of 1920, x = 480 gives 480 * 4 / 1920 - 1 = 0, the middle.
        const glm::mat4 toClip = glm::translate(glm::mat4(1.0f), glm::vec3(-1.0f, -1.0f, 0.0f)) *
                                 glm::scale(glm::mat4(1.0f), glm::vec3(2.0f * s / static_cast<float>(Screen::Width()),
                                                                       2.0f * s / static_cast<float>(Screen::Height()), 1.0f));
        DrawCanvas(*canvas, toClip);
    }
    // Texture uploads above may have happened mid-way; the quads all go to the picture being drawn.
    gl.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    gl.UseProgram(program_.Id());
    Flush(stats);
    gl.Disable(GL_BLEND);
    gl.DepthMask(GL_TRUE);
}

// Deletes the GL objects and zeroes their ids, so a later Prepare builds everything again, even
// after a failed program. Cached text layouts can stay, because they hold coordinates and no
// texture ids. It needs the context of gl_ to be current still, and does no GL work if nothing was
// ever prepared.
void UiRenderer::ReleaseGl() {
    if (gl_ != nullptr) {
        for (GLuint texture : ownTextures_) {
            gl_->DeleteTextures(1, &texture);
        }
        if (atlas_ != 0) {
            gl_->DeleteTextures(1, &atlas_);
        }
        if (fontTexture_ != 0) {
            gl_->DeleteTextures(1, &fontTexture_);
        }
        if (vao_ != 0) {
            gl_->DeleteVertexArrays(1, &vao_);
            gl_->DeleteBuffers(1, &buffer_);
        }
        program_.Release();
    }
    sprites_.clear();
    ownTextures_.clear();
    white_ = font_ = Region{};
    atlas_ = fontTexture_ = vao_ = buffer_ = 0;
    gl_ = nullptr;
    failed_ = false;
}

}  // namespace arena
