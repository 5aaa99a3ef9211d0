#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace arena {

// Streams 16-bit PCM into a RIFF/WAVE file. The header is written on Open and
// its sizes are filled in on Close (or destruction), so a file being written
// is complete after every Close. The writer owns its file handle.
class WavWriter {
public:
    WavWriter() = default;
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;
    ~WavWriter();

    // Creates or truncates path; false (with the reason in error) when it cannot be written.
    bool Open(const std::string& path, int sampleRate, int channels, std::string& error);
    // Appends frames of interleaved float samples (clamped to [-1, 1]).
    void Write(const float* interleaved, std::size_t frames);
    // Fills in the header and closes the file; returns false if any write failed.
    bool Close();

    bool IsOpen() const { return file_ != nullptr; }
    std::uint64_t FramesWritten() const { return frames_; }
    const std::string& Path() const { return path_; }

private:
    void WriteHeader(std::uint32_t dataBytes);

    std::FILE* file_ = nullptr;
    std::string path_;
    int sampleRate_ = 44100;
    int channels_ = 2;
    std::uint64_t frames_ = 0;
    bool failed_ = false;
    std::vector<std::int16_t> scratch_;
};

}  // namespace arena
