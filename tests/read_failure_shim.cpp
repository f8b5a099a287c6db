// Preloaded into the program by the read-failure tests: a file named
// "torott.txt" delivers its first few bytes and then fails with EIO, the way
// a failing disk or a dropped network share does in the middle of a list.

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

bool is_broken_file(int fd)
{
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, target, sizeof target - 1);
    if (length <= 0) {
        return false;
    }
    target[length] = '\0';
    const char* const name = "/torott.txt";
    const std::size_t n = std::strlen(name);
    return static_cast<std::size_t>(length) >= n &&
           std::strcmp(target + length - static_cast<ssize_t>(n), name) == 0;
}

} // namespace

extern "C" ssize_t read(int fd, void* buf, std::size_t nbytes)
{
    using read_function = ssize_t (*)(int, void*, std::size_t);
    static const auto real_read = reinterpret_cast<read_function>(dlsym(RTLD_NEXT, "read"));
    if (is_broken_file(fd)) {
        if (lseek(fd, 0, SEEK_CUR) > 0) {
            errno = EIO;
            return -1;
        }
        nbytes = nbytes < 5 ? nbytes : 5;
    }
    return real_read(fd, buf, nbytes);
}
