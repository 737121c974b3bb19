#pragma once
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

namespace detail {

class FdStreamBuffer;

/// A file written under a temporary name in its destination folder and renamed over the destination only by
/// `Commit`, so a failed or abandoned export never leaves a half-written file (and an older file stays).
/// The stream is buffered and seekable. Destroying it without `Commit` removes the temporary file.
class TempFileOutput {
public:
    /// The stream's buffer: a single write at least this large goes straight to the file, uncopied.
    static constexpr std::size_t kBufferBytes = std::size_t{1} << 18;

    /// Creates the destination's folder (with missing parents) and the temporary file. Throws
    /// std::runtime_error with a "NorvixExport: " message when either cannot be created.
    explicit TempFileOutput(std::filesystem::path destination);
    TempFileOutput(const TempFileOutput&) = delete;
    TempFileOutput& operator=(const TempFileOutput&) = delete;
    ~TempFileOutput();

    std::ostream& stream() { return *stream_; }
    const std::filesystem::path& destination() const { return destination_; }

    /// Flushes, syncs and renames the file over the destination. Throws std::runtime_error (and removes the
    /// temporary file) when any write failed.
    void Commit();
    /// Closes and removes the temporary file; the destination is not touched.
    void Discard();

private:
    std::filesystem::path destination_;
    std::filesystem::path temp_;
    int fd_ = -1;
    std::unique_ptr<FdStreamBuffer> buffer_;
    std::unique_ptr<std::ostream> stream_;
};

}  // namespace detail
