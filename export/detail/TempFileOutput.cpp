/*
 * Collects output in a 256 KiB buffer over a file descriptor and moves the finished file into
 * place with a rename. Bytes go from the ostream through `FdStreamBuffer` to a temporary file
 * beside the destination. A write error is remembered in the buffer and surfaces at the latest in
 * `Commit`, which flushes, syncs, closes and renames in that order. `fd_` tells whether the file
 * is still open, so `Commit` and `Discard` set it to -1 and the destructor then has nothing left
 * to undo.
 */
#include "export/detail/TempFileOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <streambuf>
#include <system_error>
#include <vector>

namespace detail {

/// Output buffer over a POSIX file descriptor; seeking flushes first. Remembers the first write error.
class FdStreamBuffer final : public std::streambuf {
public:
    // The buffer is left unset: pages of it never written (most of it, for writers of large blocks) are never
    // faulted in.
    explicit FdStreamBuffer(int fd) : fd_(fd), buffer_(std::make_unique_for_overwrite<char[]>(kSize)) {
        setp(buffer_.get(), buffer_.get() + kSize);
    }

    bool failed() const { return failed_; }
    int error() const { return error_; }
    bool Flush() { return FlushBuffer(); }

protected:
    int_type overflow(int_type ch) override {
        if (!FlushBuffer()) return traits_type::eof();
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }

    // A block that does not fit first pushes out the pending bytes, to keep the order. The buffer
    // is then empty, so a block below `kSize` fits and a larger one skips the copy. Returning 0
    // makes the ostream set its bad bit.
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        if (n <= epptr() - pptr()) {
            std::memcpy(pptr(), s, static_cast<std::size_t>(n));
            pbump(static_cast<int>(n));
            return n;
        }
        if (!FlushBuffer()) return 0;
        if (n >= static_cast<std::streamsize>(kSize)) return WriteAll(s, static_cast<std::size_t>(n)) ? n : 0;
        std::memcpy(pptr(), s, static_cast<std::size_t>(n));
        pbump(static_cast<int>(n));
        return n;
    }

    int sync() override { return FlushBuffer() ? 0 : -1; }

    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override {
        // Pending bytes belong at the old offset. Flushing them also makes the descriptor's offset
        // equal the logical position, so a `tellp` is right.
        if (!FlushBuffer()) return pos_type(off_type(-1));
        const int whence = dir == std::ios_base::beg ? SEEK_SET : (dir == std::ios_base::cur ? SEEK_CUR : SEEK_END);
        const off_t at = ::lseek(fd_, static_cast<off_t>(off), whence);
        return at < 0 ? pos_type(off_type(-1)) : pos_type(static_cast<off_type>(at));
    }

    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override {
        return seekoff(off_type(pos), std::ios_base::beg, which);
    }

private:
    static constexpr std::size_t kSize = TempFileOutput::kBufferBytes;

    bool FlushBuffer() {
        const std::size_t n = static_cast<std::size_t>(pptr() - pbase());
        const bool ok = n == 0 || WriteAll(pbase(), n);
        // The buffer is emptied even after a failed write; `failed_` keeps the loss from going
        // unnoticed.
        setp(buffer_.get(), buffer_.get() + kSize);
        return ok;
    }

    bool WriteAll(const char* data, std::size_t n) {
        // After the first error nothing more is written, so `error_` keeps the original cause.
        if (failed_) return false;
        while (n > 0) {
            // `write` may take fewer bytes than asked, so the loop goes on with the rest; an
            // interrupted call is repeated.
            const ssize_t w = ::write(fd_, data, n);
            if (w < 0) {
                if (errno == EINTR) continue;
                failed_ = true;
                error_ = errno;
                return false;
            }
            data += w;
            n -= static_cast<std::size_t>(w);
        }
        return true;
    }

    int fd_;
    std::unique_ptr<char[]> buffer_;
    bool failed_ = false;
    int error_ = 0;
};

namespace {

std::string Reason(int err) { return std::error_code(err, std::generic_category()).message(); }

// The first output of process 42 for `/out/a.stl` is `/out/.a.stl.42.0.tmp`. Staying in the same
// folder keeps the later rename within one file system, and the counter separates outputs of the
// same process.
std::filesystem::path TempNameFor(const std::filesystem::path& destination) {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temp = destination;
    temp.replace_filename("." + destination.filename().string() + "." + std::to_string(::getpid()) + "." +
                          std::to_string(counter.fetch_add(1)) + ".tmp");
    return temp;
}

}  // namespace

TempFileOutput::TempFileOutput(std::filesystem::path destination) : destination_(std::move(destination)) {
    const std::filesystem::path folder = destination_.parent_path();
    std::error_code ec;
    if (!folder.empty() && !std::filesystem::exists(destination_, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (ec) throw std::runtime_error("NorvixExport: Cannot create folder " + folder.string() + ": " + ec.message());
    }
    temp_ = TempNameFor(destination_);
    // `O_EXCL` makes an existing file of that name an error instead of overwriting it.
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0) throw std::runtime_error("NorvixExport: Cannot create " + destination_.string() + ": " + Reason(errno));
    buffer_ = std::make_unique<FdStreamBuffer>(fd_);
    stream_ = std::make_unique<std::ostream>(buffer_.get());
}

TempFileOutput::~TempFileOutput() { Discard(); }

void TempFileOutput::Commit() {
    if (fd_ < 0) throw std::logic_error("NorvixExport: file already closed");
    const bool written = buffer_->Flush() && !stream_->bad();
    const int err = buffer_->failed() ? buffer_->error() : 0;
    // The data is synced before the rename, so the destination does not come to name contents
    // still waiting to reach the disk.
    if (!written || ::fsync(fd_) != 0) {
        // Read before `Discard`, whose `close` and `unlink` may change `errno`.
        const int e = err != 0 ? err : errno;
        Discard();
        throw std::runtime_error("NorvixExport: Cannot write " + destination_.string() + ": " + Reason(e));
    }
    const int closed = ::close(fd_);
    // Cleared before the checks below can throw, so the destructor does not close the descriptor
    // twice. `Discard` then does nothing, hence the separate `unlink` here.
    fd_ = -1;
    if (closed != 0 || ::rename(temp_.c_str(), destination_.c_str()) != 0) {
        const int e = errno;
        ::unlink(temp_.c_str());
        throw std::runtime_error("NorvixExport: Cannot write " + destination_.string() + ": " + Reason(e));
    }
}

void TempFileOutput::Discard() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(temp_.c_str());
}

}  // namespace detail
