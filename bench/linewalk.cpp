// The least a line-at-a-time scan of a list does, as a yardstick for the
// read-bound set: reads the list as viragnev reads it (128 KiB at a time,
// straight into a buffer of its own, kept in step with the file position
// modulo 64), marks its line feeds 64 bytes at a time with SSE2, and takes
// from each line only its first eight bytes, as a number, which it adds up.
// No order check, no bound, no UTF-8 check, no CR. What this takes beyond
// `wc -l` is the cost of visiting every line at all; what viragnev takes
// beyond this is the cost of its own work on each line.
//
//   linewalk LIST      prints the number of line feeds and the sum

#include <emmintrin.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

constexpr std::size_t block = std::size_t{1} << 17;

// The line feeds of the 64 bytes at `p`, bit i for byte i.
std::uint64_t line_feeds(const char* p)
{
    const __m128i lf = _mm_set1_epi8('\n');
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        bits |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, lf)))} << (16 * i);
    }
    return bits;
}

std::uint64_t first8(const char* p)
{
    std::uint64_t x = 0;
    std::memcpy(&x, p, sizeof x);
    return __builtin_bswap64(x);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: linewalk LIST\n", stderr);
        return 2;
    }
    const int fd = open(argv[1], O_RDONLY);
    if (fd < 0) {
        std::perror(argv[1]);
        return 1;
    }
    // Two blocks: the unfinished line at the front, the next read behind
    // it; 64 zero bytes behind the data, which the scan may look at.
    const std::unique_ptr<char[]> memory(new char[2 * block + 128]);
    char* const buf = memory.get() + (64 - reinterpret_cast<std::uintptr_t>(memory.get()) % 64);
    std::size_t from = 0; // where the next line starts
    std::size_t end = 0;  // where the data read ends
    std::uint64_t lines = 0;
    std::uint64_t sum = 0;
    for (;;) {
        const ssize_t n = read(fd, buf + end, block);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            std::perror(argv[1]);
            return 1;
        }
        if (n == 0) {
            break;
        }
        end += static_cast<std::size_t>(n);
        std::memset(buf + end, 0, 64);
        const char* start = buf + from;
        for (std::size_t w = from / 64 * 64; w < end; w += 64) {
            std::uint64_t bits = line_feeds(buf + w);
            if (w < from) {
                bits &= ~std::uint64_t{0} << (from - w);
            }
            while (bits != 0) {
                const char* const lf = buf + w + static_cast<unsigned>(__builtin_ctzll(bits));
                bits &= bits - 1;
                sum += first8(start);
                start = lf + 1;
                ++lines;
            }
        }
        // The unfinished line moves to the front, by whole 64-byte words.
        from = static_cast<std::size_t>(start - buf);
        const std::size_t keep = from / 64 * 64;
        std::memmove(buf, buf + keep, end - keep);
        from -= keep;
        end -= keep;
        if (end > block) {
            std::fputs("linewalk: a line longer than 128 KiB\n", stderr);
            return 1;
        }
    }
    close(fd);
    std::printf("%llu %llu\n", static_cast<unsigned long long>(lines), static_cast<unsigned long long>(sum));
    return 0;
}
