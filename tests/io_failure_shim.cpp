// Preloaded into the program by the failure tests, to make the file system
// fail the way a failing disk or a dropped network share does:
//
//   SHIM_BREAK_READS_OF=NAME    reads of the file NAME (its name now, or the
//   SHIM_BREAK_READS_AFTER=N    one it was opened by) deliver its first N
//                               bytes (default 5), then fail with EIO;
//   SHIM_BREAK_CLOSE_OF=NAME    closing the file NAME fails with EIO after
//                               the file was closed, as a delayed write
//                               error of a network file system is reported;
//   SHIM_HOLD_WRITES_TO=NAME    a write to the file NAME, once it holds N
//   SHIM_HOLD_WRITES_AFTER=N    bytes (default 0), does not return until the
//   SHIM_RELEASE=PATH           file PATH exists, or never without it, so
//   SHIM_HELD=PATH              that a case can interrupt the program while
//                               it writes, or let a second run meet it; the
//                               file SHIM_HELD names is made as the write
//                               is held, so that the case knows when;
//   SHIM_FILL_DISK_OF=NAME      the file NAME takes N bytes (default 3), a
//   SHIM_FILL_DISK_AFTER=N      short write where one would pass them, and
//                               then every write fails with ENOSPC;
//   SHIM_BREAK_TRUNCATE_OF=NAME emptying the file NAME (ftruncate) fails
//                               with EIO, and leaves it as it was;
//   SHIM_BREAK_FSYNC_OF=NAME    flushing the file NAME to the disk (fsync)
//                               fails with EIO;
//   SHIM_BREAK_CREATE_OF=NAME   an open that may make the file NAME fails
//                               with ENOSPC, as in a folder whose disk has
//                               no room for a new name; `*` names them all;
//   SHIM_BREAK_RENAME_OF=NAME   moving the file NAME to another name fails
//                               with EIO;
//   SHIM_NO_RENAME_NOREPLACE=1  a move that must not replace a file
//                               (renameat2 with RENAME_NOREPLACE) fails with
//                               EINVAL, as on a file system that cannot
//                               make it (NFS);
//   SHIM_SIGNAL_AFTER_OPEN_OF=  the signal SHIM_SIGNAL (a number) is raised
//   NAME                        the moment an open that made or opened the
//                               file NAME returns, before the program can
//                               do anything with it;
//   SHIM_TRACE=FILE             every fsync is recorded in FILE, a line each
//                               ("fsync NAME"), with the name the file has
//                               then: a file flushed before it was renamed
//                               shows its old name.
//
// NAME is a file's last path component; each variable may name several,
// separated by commas.

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The last path component of `path`.
const char* last_component(const char* path)
{
    const char* const slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

// The last path component of the file open at `fd`.
const char* name_of(int fd, char (&target)[4096])
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, target, sizeof target - 1);
    target[length > 0 ? length : 0] = '\0';
    return last_component(target);
}

// Whether `name` is one of the names, separated by commas, in the
// environment variable `variable`; `*` there matches every name.
bool matches(const char* name, const char* variable)
{
    const char* names = std::getenv(variable);
    if (names == nullptr || *names == '\0') {
        return false;
    }
    const std::size_t size = std::strlen(name);
    for (;;) {
        const char* const comma = std::strchr(names, ',');
        const std::size_t n = comma != nullptr ? static_cast<std::size_t>(comma - names) : std::strlen(names);
        if ((n == 1 && *names == '*') || (n > 0 && n == size && std::memcmp(name, names, n) == 0)) {
            return true;
        }
        if (comma == nullptr) {
            return false;
        }
        names = comma + 1;
    }
}

// Whether the descriptor `fd` is open on a file whose last path component is
// one of the names in the environment variable `variable`.
bool is_named(int fd, const char* variable)
{
    char target[4096];
    return matches(name_of(fd, target), variable);
}

// The descriptors opened by a name that SHIM_BREAK_READS_OF names, which
// keep breaking when the file is given another name.
constexpr int most_descriptors = 4096;
bool reads_break[most_descriptors];

bool breaks_reads(int fd)
{
    return (fd >= 0 && fd < most_descriptors && reads_break[fd]) || is_named(fd, "SHIM_BREAK_READS_OF");
}

template <typename Function> Function real(const char* symbol)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, symbol));
}

// Appends `what` and `name` to SHIM_TRACE's file, as one line.
void trace(const char* what, const char* name)
{
    const char* const file = std::getenv("SHIM_TRACE");
    if (file == nullptr || *file == '\0') {
        return;
    }
    char line[8192];
    const int n = std::snprintf(line, sizeof line, "%s %s\n", what, name);
    static const auto real_write = real<ssize_t (*)(int, const void*, std::size_t)>("write");
    const int fd = open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0 && n > 0) {
        [[maybe_unused]] const ssize_t written = real_write(fd, line, static_cast<std::size_t>(n));
    }
    if (fd >= 0) {
        static const auto real_close = real<int (*)(int)>("close");
        real_close(fd);
    }
}

// How many of `n` bytes a read or write at `fd`'s position may move, when
// the file gives out after the number of bytes in the environment variable
// `after` (or `fallback`); -1 when it has given out.
long long room_left(int fd, const char* after, off_t fallback, std::size_t n)
{
    const char* const value = std::getenv(after);
    const off_t end = value != nullptr ? std::atoll(value) : fallback;
    const off_t position = lseek(fd, 0, SEEK_CUR);
    if (position >= end) {
        return -1;
    }
    const auto left = static_cast<std::size_t>(end - position);
    return static_cast<long long>(n < left ? n : left);
}

} // namespace

extern "C" ssize_t read(int fd, void* buf, std::size_t nbytes)
{
    static const auto real_read = real<ssize_t (*)(int, void*, std::size_t)>("read");
    if (breaks_reads(fd)) {
        const long long room = room_left(fd, "SHIM_BREAK_READS_AFTER", 5, nbytes);
        if (room < 0) {
            errno = EIO;
            return -1;
        }
        nbytes = static_cast<std::size_t>(room);
    }
    return real_read(fd, buf, nbytes);
}

extern "C" ssize_t write(int fd, const void* buf, std::size_t n)
{
    static const auto real_write = real<ssize_t (*)(int, const void*, std::size_t)>("write");
    if (is_named(fd, "SHIM_HOLD_WRITES_TO") && room_left(fd, "SHIM_HOLD_WRITES_AFTER", 0, n) < 0) {
        const char* const release = std::getenv("SHIM_RELEASE");
        if (const char* const held = std::getenv("SHIM_HELD"); held != nullptr) {
            static const auto real_open = real<int (*)(const char*, int, ...)>("open");
            static const auto real_close = real<int (*)(int)>("close");
            real_close(real_open(held, O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
        }
        while (release == nullptr || access(release, F_OK) != 0) {
            if (release == nullptr) {
                pause();
            } else {
                usleep(1000);
            }
        }
    }
    if (is_named(fd, "SHIM_FILL_DISK_OF")) {
        const long long room = room_left(fd, "SHIM_FILL_DISK_AFTER", 3, n);
        if (room < 0) {
            errno = ENOSPC;
            return -1;
        }
        n = static_cast<std::size_t>(room);
    }
    return real_write(fd, buf, n);
}

extern "C" int ftruncate(int fd, off_t length)
{
    static const auto real_ftruncate = real<int (*)(int, off_t)>("ftruncate");
    if (is_named(fd, "SHIM_BREAK_TRUNCATE_OF")) {
        errno = EIO;
        return -1;
    }
    return real_ftruncate(fd, length);
}

extern "C" int fsync(int fd)
{
    static const auto real_fsync = real<int (*)(int)>("fsync");
    char target[4096];
    trace("fsync", name_of(fd, target));
    if (is_named(fd, "SHIM_BREAK_FSYNC_OF")) {
        errno = EIO;
        return -1;
    }
    return real_fsync(fd);
}

namespace {

// An open of `path` has returned `fd`: notes whether its reads break, and
// raises SHIM_SIGNAL when the file is the one SHIM_SIGNAL_AFTER_OPEN_OF
// names.
int after_open(const char* path, int fd)
{
    if (fd >= 0 && fd < most_descriptors) {
        reads_break[fd] = matches(last_component(path), "SHIM_BREAK_READS_OF");
    }
    const char* const signal_number = std::getenv("SHIM_SIGNAL");
    if (fd >= 0 && signal_number != nullptr && is_named(fd, "SHIM_SIGNAL_AFTER_OPEN_OF")) {
        const int saved = errno;
        raise(std::atoi(signal_number));
        errno = saved;
    }
    return fd;
}

// Whether an open with `flags` comes with a mode: when it may make a file.
bool has_mode(int flags)
{
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
}

// Opens `path` through `real_open` with the mode that comes with `flags`
// among `rest`, the open's variable arguments.
template <typename Open> int opened(Open real_open, const char* path, int flags, va_list rest)
{
    const mode_t mode = has_mode(flags) ? static_cast<mode_t>(va_arg(rest, unsigned)) : 0;
    if ((flags & O_CREAT) != 0 && matches(last_component(path), "SHIM_BREAK_CREATE_OF")) {
        errno = ENOSPC;
        return -1;
    }
    return after_open(path, real_open(path, flags, mode));
}

} // namespace

// open and open64 are the same call on a 64-bit system. The C library
// names their parameters as only it may name things.
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" int open(const char* path, int flags, ...)
{
    static const auto real_open = real<int (*)(const char*, int, ...)>("open");
    va_list rest;
    va_start(rest, flags);
    const int fd = opened(real_open, path, flags, rest);
    va_end(rest);
    return fd;
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" int open64(const char* path, int flags, ...)
{
    static const auto real_open64 = real<int (*)(const char*, int, ...)>("open64");
    va_list rest;
    va_start(rest, flags);
    const int fd = opened(real_open64, path, flags, rest);
    va_end(rest);
    return fd;
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" int rename(const char* from, const char* to)
{
    static const auto real_rename = real<int (*)(const char*, const char*)>("rename");
    if (matches(last_component(from), "SHIM_BREAK_RENAME_OF")) {
        errno = EIO;
        return -1;
    }
    return real_rename(from, to);
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" int renameat2(int from_folder, const char* from, int to_folder, const char* to, unsigned flags)
{
    static const auto real_renameat2 =
        real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    const char* const unsupported = std::getenv("SHIM_NO_RENAME_NOREPLACE");
    if ((flags & RENAME_NOREPLACE) != 0 && unsupported != nullptr && *unsupported == '1') {
        errno = EINVAL;
        return -1;
    }
    if (matches(last_component(from), "SHIM_BREAK_RENAME_OF")) {
        errno = EIO;
        return -1;
    }
    return real_renameat2(from_folder, from, to_folder, to, flags);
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
