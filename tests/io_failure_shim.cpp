// Preloaded into the program by the failure tests, to make the file system
// fail the way a failing disk or a dropped network share does:
//
//   SHIM_BREAK_READS_OF=NAME    reads of the file NAME deliver its first
//   SHIM_BREAK_READS_AFTER=N    N bytes (default 5), then fail with EIO;
//   SHIM_BREAK_CLOSE_OF=NAME    closing the file NAME fails with EIO after
//                               the file was closed, as a delayed write
//                               error of a network file system is reported;
//   SHIM_HOLD_WRITES_TO=NAME    a write to the file NAME never returns, so
//                               that a case can interrupt the program while
//                               it writes.
//
// NAME is a file's last path component; SHIM_BREAK_READS_OF may name several,
// separated by commas.

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Whether the descriptor `fd` is open on a file whose name ends in "/name",
// for one of the names, separated by commas, in the environment variable
// `variable`.
bool is_named(int fd, const char* variable)
{
    const char* names = std::getenv(variable);
    if (names == nullptr || *names == '\0') {
        return false;
    }
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, target, sizeof target - 1);
    if (length <= 0) {
        return false;
    }
    const auto size = static_cast<std::size_t>(length);
    for (;;) {
        const char* const comma = std::strchr(names, ',');
        const std::size_t n = comma != nullptr ? static_cast<std::size_t>(comma - names) : std::strlen(names);
        if (n > 0 && size > n && target[size - n - 1] == '/' &&
            std::memcmp(target + size - n, names, n) == 0) {
            return true;
        }
        if (comma == nullptr) {
            return false;
        }
        names = comma + 1;
    }
}

template <typename Function> Function real(const char* symbol)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, symbol));
}

} // namespace

extern "C" ssize_t read(int fd, void* buf, std::size_t nbytes)
{
    static const auto real_read = real<ssize_t (*)(int, void*, std::size_t)>("read");
    if (is_named(fd, "SHIM_BREAK_READS_OF")) {
        const char* const after = std::getenv("SHIM_BREAK_READS_AFTER");
        const off_t cut = after != nullptr ? std::atoll(after) : 5;
        const off_t position = lseek(fd, 0, SEEK_CUR);
        if (position >= cut) {
            errno = EIO;
            return -1;
        }
        const auto left = static_cast<std::size_t>(cut - position);
        nbytes = nbytes < left ? nbytes : left;
    }
    return real_read(fd, buf, nbytes);
}

extern "C" ssize_t write(int fd, const void* buf, std::size_t n)
{
    static const auto real_write = real<ssize_t (*)(int, const void*, std::size_t)>("write");
    if (is_named(fd, "SHIM_HOLD_WRITES_TO")) {
        for (;;) {
            pause();
        }
    }
    return real_write(fd, buf, n);
}

extern "C" int close(int fd)
{
    static const auto real_close = real<int (*)(int)>("close");
    const bool broken = is_named(fd, "SHIM_BREAK_CLOSE_OF");
    const int result = real_close(fd);
    if (broken && result == 0) {
        errno = EIO;
        return -1;
    }
    return result;
}

// The C library closes a stream's descriptor internally, past the close above.
extern "C" int fclose(std::FILE* stream)
{
    static const auto real_fclose = real<int (*)(std::FILE*)>("fclose");
    const bool broken = is_named(fileno(stream), "SHIM_BREAK_CLOSE_OF");
    const int result = real_fclose(stream);
    if (broken && result == 0) {
        errno = EIO;
        return EOF;
    }
    return result;
}
