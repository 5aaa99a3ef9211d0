/*
 * Writes float samples to a 16-bit PCM WAV file. Open writes a header with a data size of zero,
 * Write converts and appends, and Close seeks back to write the header again with the real size.
 * Failures along the way are gathered in failed_, which Close reports.
 */
#include "platform/audio/WavWriter.h"

#include <algorithm>
#include <cmath>

namespace arena {
namespace {

// The lowest byte goes first whatever the machine's own order: 44100 (0xAC44) becomes 44 AC 00 00.
void PutU32(unsigned char* p, std::uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

void PutU16(unsigned char* p, std::uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

// A RIFF chunk size is 32 bits: past 4 GB the header says "as much as fits".
constexpr std::uint64_t kMaxDataBytes = 0xFFFFFFFFull - 36;

}  // namespace

WavWriter::~WavWriter() {
    Close();
}

bool WavWriter::Open(const std::string& path, int sampleRate, int channels, std::string& error) {
    Close();
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr) {
        error = "cannot write " + path;
        return false;
    }
    path_ = path;
    sampleRate_ = sampleRate;
    channels_ = channels;
    frames_ = 0;
    failed_ = false;
    WriteHeader(0);
    return !failed_;
}

// Writes at the current file position, so the file must stand at its start. For 44.1 kHz stereo, a
// frame is 4 bytes and the byte rate 176400.
void WavWriter::WriteHeader(std::uint32_t dataBytes) {
    unsigned char h[44];
    const auto blockAlign = static_cast<std::uint16_t>(channels_ * 2);
    std::copy_n("RIFF", 4, h);
    // The RIFF size leaves out its own 8 bytes of tag and size, so the 44-byte header counts as
    // 36.
    PutU32(h + 4, 36 + dataBytes);
    std::copy_n("WAVEfmt ", 8, h + 8);
    PutU32(h + 16, 16);
    PutU16(h + 20, 1);  // integer PCM
    PutU16(h + 22, static_cast<std::uint16_t>(channels_));
    PutU32(h + 24, static_cast<std::uint32_t>(sampleRate_));
    PutU32(h + 28, static_cast<std::uint32_t>(sampleRate_) * blockAlign);
    PutU16(h + 32, blockAlign);
    PutU16(h + 34, 16);
    std::copy_n("data", 4, h + 36);
    PutU32(h + 40, dataBytes);
    if (std::fwrite(h, 1, sizeof h, file_) != sizeof h) {
        failed_ = true;
    }
}

void WavWriter::Write(const float* interleaved, std::size_t frames) {
    if (file_ == nullptr || frames == 0) {
        return;
    }
    const std::size_t count = frames * static_cast<std::size_t>(channels_);
    if (scratch_.size() < count) {
        scratch_.resize(count);
    }
    for (std::size_t i = 0; i < count; ++i) {
        // Clamping first keeps the scaled value within 16 bits: 1.0 gives 32767, -1.0 gives
        // -32767, and 0.5 rounds from 16383.5 to 16384.
        const float s = std::clamp(interleaved[i], -1.0f, 1.0f);
        scratch_[i] = static_cast<std::int16_t>(std::lround(s * 32767.0f));
    }
    // WAV is little-endian, as are all the machines we ship on.
    if (std::fwrite(scratch_.data(), sizeof(std::int16_t), count, file_) != count) {
        failed_ = true;
    }
    frames_ += frames;
}

bool WavWriter::Close() {
    // Closing again is harmless and repeats the last result, so Open and the destructor call this
    // without checking.
    if (file_ == nullptr) {
        return !failed_;
    }
    // Counted in 64 bits, so a long recording is cut to the header's limit below and does not
    // wrap.
    const std::uint64_t bytes = frames_ * static_cast<std::uint64_t>(channels_) * 2;
    if (std::fseek(file_, 0, SEEK_SET) == 0) {
        WriteHeader(static_cast<std::uint32_t>(std::min(bytes, kMaxDataBytes)));
    } else {
        failed_ = true;
    }
    // Closing flushes what is still buffered, so a write error may show up only here.
    if (std::fclose(file_) != 0) {
        failed_ = true;
    }
    file_ = nullptr;
    return !failed_;
}

}  // namespace arena
