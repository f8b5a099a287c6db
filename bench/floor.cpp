// The floor the program is measured against: the same merge over
// memory-mapped inputs, comparing entries in place, with exactly one write(2)
// per result line and nothing else. Benchmark only; never shipped. It takes
// LF line ends only, as the generated data sets have.
//
//   floor FLOWER_FILE FIRST_NAME_FILE   (writes kozosnev.txt and kereszt.txt here)

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

std::string_view map(const char* path)
{
    const int fd = open(path, O_RDONLY);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0) {
        std::perror(path);
        std::exit(1);
    }
    if (st.st_size == 0) {
        return {};
    }
    void* p = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (p == MAP_FAILED) {
        std::perror(path);
        std::exit(1);
    }
    madvise(p, static_cast<std::size_t>(st.st_size), MADV_SEQUENTIAL);
    return {static_cast<const char*>(p), static_cast<std::size_t>(st.st_size)};
}

// The line at `pos` of `text`, and where the next one starts.
std::string_view line(std::string_view text, std::size_t& pos)
{
    const std::size_t end = text.find('\n', pos);
    const std::size_t stop = end == std::string_view::npos ? text.size() : end;
    const std::string_view l = text.substr(pos, stop - pos);
    pos = end == std::string_view::npos ? text.size() : end + 1;
    return l;
}

void put(int fd, std::string_view entry, std::string_view text)
{
    // The line end follows the entry in the mapping, except after a last
    // line without one: then two pieces, still one system call.
    static char newline = '\n';
    iovec parts[2] = {{const_cast<char*>(entry.data()), entry.size()}, {&newline, 1}};
    const bool contiguous = entry.data() + entry.size() < text.data() + text.size();
    if (contiguous) {
        parts[0].iov_len += 1;
    }
    if (writev(fd, parts, contiguous ? 1 : 2) < 0) {
        std::perror("write");
        std::exit(3);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: floor FLOWER_FILE FIRST_NAME_FILE\n");
        return 2;
    }
    const std::string_view v = map(argv[1]);
    const std::string_view k = map(argv[2]);
    const int kv = open("kozosnev.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int ck = open("kereszt.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (kv < 0 || ck < 0) {
        std::perror("result");
        return 3;
    }

    std::size_t vpos = 0;
    std::size_t kpos = 0;
    std::string_view dv;
    bool has_v = vpos < v.size();
    if (has_v) {
        dv = line(v, vpos);
    }
    while (kpos < k.size()) {
        const std::string_view dk = line(k, kpos);
        int order = 1;
        while (has_v && (order = dv.compare(dk)) < 0) {
            has_v = vpos < v.size();
            if (has_v) {
                dv = line(v, vpos);
            }
        }
        if (has_v && order == 0) {
            put(kv, dk, k);
            has_v = vpos < v.size();
            if (has_v) {
                dv = line(v, vpos);
            }
        } else {
            put(ck, dk, k);
        }
    }
    return close(kv) == 0 && close(ck) == 0 ? 0 : 3;
}
