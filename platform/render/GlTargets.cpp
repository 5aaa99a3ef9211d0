#include "platform/render/GlTargets.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"

namespace arena {

bool GlTargets::MakeTextureTarget(GlTextureTarget& target, int width, int height, bool depth) {
    const GlApi& gl = *gl_;
    FreeTextureTarget(target);
    target.width = std::max(width, 1);
    target.height = std::max(height, 1);
    gl.GenTextures(1, &target.texture);
    gl.BindTexture(GL_TEXTURE_2D, target.texture);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.width, target.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.GenFramebuffers(1, &target.fbo);
    gl.BindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.texture, 0);
    if (depth) {
        gl.GenRenderbuffers(1, &target.depth);
        gl.BindRenderbuffer(GL_RENDERBUFFER, target.depth);
        gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, target.width, target.height);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
    }
    return gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void GlTargets::FreeTextureTarget(GlTextureTarget& target) {
    if (gl_ == nullptr) {
        return;
    }
    if (target.fbo != 0) {
        gl_->DeleteFramebuffers(1, &target.fbo);
    }
    if (target.texture != 0) {
        gl_->DeleteTextures(1, &target.texture);
    }
    if (target.depth != 0) {
        gl_->DeleteRenderbuffers(1, &target.depth);
    }
    target = GlTextureTarget{};
}

bool GlTargets::MakeMsaa(int width, int height, int samples) {
    const GlApi& gl = *gl_;
    FreeMsaa();
    gl.GenRenderbuffers(1, &msaaColor_);
    gl.BindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
    gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    gl.GenRenderbuffers(1, &msaaDepth_);
    gl.BindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
    gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    gl.GenFramebuffers(1, &msaaFbo_);
    gl.BindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
    return gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void GlTargets::FreeMsaa() {
    if (gl_ == nullptr) {
        return;
    }
    if (msaaFbo_ != 0) {
        gl_->DeleteFramebuffers(1, &msaaFbo_);
    }
    if (msaaColor_ != 0) {
        gl_->DeleteRenderbuffers(1, &msaaColor_);
    }
    if (msaaDepth_ != 0) {
        gl_->DeleteRenderbuffers(1, &msaaDepth_);
    }
    msaaFbo_ = msaaColor_ = msaaDepth_ = 0;
}

bool GlTargets::Prepare(int width, int height, int samples) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    samples = std::max(samples, 1);
    if (width == width_ && height == height_ && samples == samples_) {
        return true;
    }
    FreeMsaa();
    if (samples > 1 && !MakeMsaa(width, height, samples)) {
        Log::Line("GL: a " + std::to_string(samples) + "-sample buffer is not available; drawing without MSAA");
        FreeMsaa();
        samples = 1;
    }
    // A multisampled scene has its depth in the multisampled buffer: the resolved copy needs none
    // (a frame's worth of memory: 8 MB at 1080x1920).
    bool ok = MakeTextureTarget(resolved_, width, height, samples == 1);
    for (int level = 0; level < kBloomLevels; ++level) {
        const int divisor = 4 << level;
        for (GlTextureTarget& target : bloom_[level]) {
            ok = MakeTextureTarget(target, std::max(width / divisor, 1), std::max(height / divisor, 1), false) && ok;
        }
    }
    width_ = width;
    height_ = height;
    samples_ = samples;
    if (!ok) {
        Log::Line("GL: the frame buffers for " + std::to_string(width) + "x" + std::to_string(height) +
                  " are incomplete");
        width_ = height_ = samples_ = 0;
    }
    return ok;
}

void GlTargets::Resolve() {
    if (samples_ <= 1) {
        return;
    }
    const GlApi& gl = *gl_;
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.fbo);
    gl.BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void GlTargets::Release() {
    FreeTextureTarget(resolved_);
    for (auto& level : bloom_) {
        for (GlTextureTarget& target : level) {
            FreeTextureTarget(target);
        }
    }
    FreeMsaa();
    width_ = height_ = samples_ = 0;
}

}  // namespace arena
