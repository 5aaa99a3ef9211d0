#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/GlProgram.h"
#include "platform/render/RenderOverlay.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/TextMarkup.h"
#include "platform/ui/Rect.h"

namespace arena {

class Bitmap;
class Canvas;
class Graphic;
class Image;
class Text;

// Draws the user interface over the 3D picture: first the world-space canvases
// (labels over bodies, turned to face the camera), then the screen canvases in
// their order. Images are coloured rectangles or sprites (simple, filled
// horizontally, vertically or radially); texts are laid out with the default
// font and their inline sprites. Masks clip to their rectangles. Every picture
// in use shares one atlas texture and the font has a one-channel texture of its
// own, bound beside it (each quad reads only the one it shows), so quads of one
// clip go out in one draw call, whatever mix of labels, panels and icons they
// are. Owns its GL objects.
class UiRenderer : public RenderOverlay {
public:
    void DrawOverlay(const GlApi& gl, int width, int height, RenderStats& stats) override;
    void ReleaseGl() override;
    // World-space canvases face the camera (default on); off, they keep their own rotation.
    void SetBillboards(bool on) { billboards_ = on; }
    // Makes the font's texture levels on the CPU, so the first drawn
    // frame only uploads them: for the frame before it, while a context opens elsewhere.
    void PrepareFont();

private:
    struct Vertex {
        glm::vec4 clip;
        glm::vec2 uv;
        glm::vec4 color;
    };
    // Where a picture lies in a texture: atlas coordinates = offset + picture coordinates * scale.
    struct Region {
        GLuint texture = 0;
        glm::vec2 offset{0.0f};
        glm::vec2 scale{1.0f};
    };
    struct Batch {
        GLuint texture;
        bool clipped;
        Rect scissor;
        size_t first;
        size_t count;
    };
    // Where the current graphic's local points go (its canvas placement and the canvas's, as one).
    struct Placement {
        glm::mat4 localToClip;
    };
    // A label's glyphs as last laid out, and what they were laid out from: the same runs, settings
    // and pictures lay out the same glyphs, so a label that did not change is not laid again.
    struct LaidText {
        std::vector<TextRun> runs;
        TextLayout::Settings settings;
        uint32_t spriteVersion = 0;
        std::vector<LaidGlyph> glyphs;
        long drawn = 0;  // the last frame that drew it
    };

    bool Prepare(const GlApi& gl);
    void DrawCanvas(Canvas& canvas, const glm::mat4& canvasToClip);
    void DrawGraphic(Graphic& graphic, const glm::mat4& canvasToClip, bool screen);
    void DrawImage(const Image& image, const Placement& where);
    // A sliced image's nine parts; false when the sprite has no border (drawn simple instead).
    bool DrawSliced(const Image& image, const Rect& r, const glm::vec4& color, const Region& region,
                    const Placement& where);
    void DrawText(const Text& text, const Placement& where);
    void DrawTextShadow(const Text& text, const std::vector<LaidGlyph>& glyphs, const Placement& where);
    void DrawTextOutline(const Text& text, const std::vector<LaidGlyph>& glyphs, const Placement& where);
    // The laid glyphs once more in one colour, moved by offset (shadows and outlines).
    void DrawGlyphCopies(const std::vector<LaidGlyph>& glyphs, const glm::vec4& tint, glm::vec2 offset,
                         const Placement& where);
    // The label's glyphs for these settings, laid out again only when anything they come from changed.
    const std::vector<LaidGlyph>& Laid(const Text& text, const TextLayout::Settings& settings);
    // Forgets labels not drawn for a while (removed ones among them), once there are many.
    void ForgetOldLayouts();
    void AddQuad(const Placement& where, const glm::vec2 corners[4], const glm::vec2 uvs[4], const glm::vec4& color,
                 const Region& region);
    void AddTriangle(const Placement& where, const glm::vec2 p[3], const glm::vec2 uv[3], const glm::vec4& color,
                     const Region& region);
    void Use(GLuint texture);
    glm::vec4 ToClip(const Placement& where, const glm::vec2& local) const;
    GLuint Upload(const Bitmap& picture);
    // The picture's place in the atlas (packed on first use), or its own texture when the atlas is
    // full; null when the sprite does not exist.
    const Region* SpriteRegion(const std::string& sheet, int index);
    void ResetAtlas();
    void ClearAtlas();
    void UploadFont();
    // Packs a picture into the atlas with an edge-extended margin, uploaded with its mipmaps;
    // false when it does not fit.
    bool Pack(const Bitmap& picture, Region& out);
    // Takes the next room for a width x height picture (its block's corner in x, y); false when full.
    bool Place(int width, int height, Region& out, int& x, int& y);
    // The levels of a block (largest first) at the block's corner x, y.
    void UploadLevels(const std::vector<Bitmap>& levels, int x, int y);
    // The picture's block with its margin, and its smaller copies down to the deepest mipmap.
    static std::vector<Bitmap> BlockLevels(const Bitmap& picture);
    void Flush(RenderStats& stats);

    const GlApi* gl_ = nullptr;
    GlProgram program_;
    GLuint vao_ = 0;
    GLuint buffer_ = 0;
    GLuint atlas_ = 0;
    GLuint fontTexture_ = 0;  // the font's coverage, one channel, with its mipmaps
    glm::vec2 fontScale_{1.0f};  // the font's share of its texture, which is padded
    struct FontLevel {
        int width;
        int height;
        std::vector<uint8_t> texels;
    };
    std::vector<FontLevel> fontLevels_;  // made by PrepareFont, until uploaded
    std::vector<GLuint> ownTextures_;  // pictures that did not fit into the atlas
    Region white_;
    Region font_;
    std::map<std::pair<std::string, int>, Region> sprites_;
    int shelfX_ = 0;       // the atlas fills shelf by shelf, left to right
    int shelfY_ = 0;
    int shelfHeight_ = 0;
    uint32_t spriteVersion_ = 0;
    bool failed_ = false;
    bool billboards_ = true;
    int width_ = 0;
    int height_ = 0;

    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    bool clipped_ = false;
    Rect scissor_;
    std::vector<Graphic*> graphics_;
    std::vector<Canvas*> canvases_;        // world-space roots of this frame
    std::vector<Canvas*> screenCanvases_;  // screen roots of this frame
    // By label; an entry is only ever used when its runs and settings match, so a label made
    // where a removed one was cannot take the removed one's glyphs.
    std::unordered_map<const Text*, LaidText> laid_;
    long frame_ = 0;
};

}  // namespace arena
