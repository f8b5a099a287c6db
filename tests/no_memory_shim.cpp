// Preloaded into rendez by the cases that take its memory away once its new
// file exists, as a memory limit does that leaves room only for what it took
// before:
//
//   SHIM_NO_MEMORY_ONCE_EXISTS=NAME   once a file NAME stands in the current
//                                     folder, every allocation of more than
//                                     64 KiB fails.
//
// A library of its own, apart from the failure shim: a malloc of a shim
// would take the place of a sanitizer's own, and these cases do not run on
// a sanitizer's build.

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>

// The C library's own allocation, which a malloc of a shim cannot find by
// dlsym: dlsym itself allocates.
extern "C" void*
__libc_malloc(std::size_t size); // NOLINT(bugprone-reserved-identifier,readability-identifier-naming)

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" void* malloc(std::size_t size)
{
    static const char* const name = std::getenv("SHIM_NO_MEMORY_ONCE_EXISTS");
    if (size > (std::size_t{64} << 10) && name != nullptr && access(name, F_OK) == 0) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_malloc(size);
}
