#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace ch {

// Encodes 44.1 kHz stereo PCM as AAC-LC at 128 kbit/s into an MPEG-4 audio file (".m4a"),
// through FFmpeg's libraries, which are loaded on first use (never at start-up). Blocking work:
// meant for a worker thread. Throws VoiceRecorderError when the libraries, the encoder or the
// file cannot be opened or written.
class AacFileWriter {
public:
    static constexpr int sampleRate = 44100;
    static constexpr int channels = 2;
    static constexpr int bitRate = 128000;

    explicit AacFileWriter(const QString& path);
    // Without finish() the file is left incomplete; the caller deletes it.
    ~AacFileWriter();
    AacFileWriter(const AacFileWriter&) = delete;
    AacFileWriter& operator=(const AacFileWriter&) = delete;

    // Interleaved samples (left, right, left, …) in -1..1; `frames` is the count per channel.
    void write(const float* interleaved, qsizetype frames);
    // Encodes what is left, writes the file's index and closes it.
    void finish();

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace ch
