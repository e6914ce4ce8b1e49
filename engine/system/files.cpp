#include "engine/system/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/core/lazy.h"

namespace eng::files {

namespace fs = std::filesystem;

namespace {

std::function<void(const fs::path&)>& BeforeOpen() {
    static Lazy<std::function<void(const fs::path&)>> hook;
    return hook.Get();
}

// Closes the descriptor on every way out.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

ReadResult Failed(std::string error) {
    ReadResult r;
    r.error = std::move(error);
    return r;
}

std::string ErrnoText(int error) { return std::strerror(error); }

bool Under(const fs::path& root, const fs::path& file) {
    auto r = root.begin();
    auto f = file.begin();
    for (; r != root.end(); ++r, ++f) {
        if (f == file.end() || *r != *f) return false;
    }
    return f != file.end();
}

}  // namespace

ReadResult ReadUnder(const fs::path& root, const fs::path& path) {
    if (BeforeOpen()) BeforeOpen()(path);
    Descriptor file;
    // non-blocking, so a pipe answers at once instead of waiting for a writer
    file.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (file.fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) return Failed("no such file");
        return Failed("cannot open: " + ErrnoText(error));
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) return Failed("cannot stat: " + ErrnoText(errno));
    if (S_ISDIR(info.st_mode)) return Failed("a folder, not a file");
    if (!S_ISREG(info.st_mode)) return Failed("not a regular file (a pipe, socket or device)");

    // where the opened file really is, from the kernel, not from the name looked up again
    std::error_code ec;
    const fs::path real = fs::read_symlink("/proc/self/fd/" + std::to_string(file.fd), ec);
    if (ec) return Failed("cannot tell where the opened file lies: " + ec.message());
    const fs::path realRoot = fs::canonical(root, ec);
    if (ec) return Failed("root cannot be resolved: " + ec.message());
    if (!Under(realRoot, real)) return Failed("leads out of the root");

    std::string bytes;
    if (info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::array<char, 64 * 1024> buffer{};
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer.data(), buffer.size());
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return Failed("read failed: " + ErrnoText(errno));
        }
        bytes.append(buffer.data(), static_cast<std::size_t>(n));
    }
    ReadResult r;
    r.bytes = std::move(bytes);
    return r;
}

namespace test_hooks {
void SetBeforeOpen(std::function<void(const fs::path&)> hook) { BeforeOpen() = std::move(hook); }
}  // namespace test_hooks

}  // namespace eng::files
