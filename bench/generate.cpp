// Writes a benchmark data set: a flower list and a first-name list of random
// capitalised words of 3 to 12 letters, each byte-sorted, a given share of
// the first names drawn from the flower list. The same seed gives the same
// files on every machine (std::mt19937_64 is fully specified; the words are
// made from its raw output, not through a distribution). With `accented`,
// one letter of every word is a Hungarian accented letter in UTF-8, as in a
// list Notepad saves: every line then has bytes for the UTF-8 check to look at.
//
//   generate SEED FIRST_NAMES FLOWER_NAMES SHARED_PERCENT FLOWER_FILE FIRST_NAME_FILE [accented]

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

std::string word(std::mt19937_64& rng, bool accented)
{
    const std::uint64_t r = rng();
    const std::size_t length = 3 + static_cast<std::size_t>(r % 10);
    std::string w(length, 'a');
    std::uint64_t letters = rng();
    for (std::size_t i = 0; i < length; ++i) {
        w[i] = static_cast<char>((i == 0 ? 'A' : 'a') + static_cast<char>(letters % 26));
        letters /= 26;
        if (letters == 0) {
            letters = rng();
        }
    }
    if (accented) {
        // á é í ó ö ő ú ü ű, in UTF-8, in place of one letter after the first.
        static const char* const accents[] = {"\xc3\xa1", "\xc3\xa9", "\xc3\xad", "\xc3\xb3", "\xc3\xb6",
                                              "\xc5\x91", "\xc3\xba", "\xc3\xbc", "\xc5\xb1"};
        const std::uint64_t a = rng();
        w.replace(1 + static_cast<std::size_t>(a % (length - 1)), 1, accents[(a >> 8) % 9]);
    }
    return w;
}

void write_sorted(std::vector<std::string>& list, const char* path)
{
    std::sort(list.begin(), list.end());
    std::ofstream out(path, std::ios::binary);
    // Written in whole pieces of 1 MiB, as bench/run writes the lists it
    // makes from these: Linux keeps a file in its cache in pages as large as
    // the pieces it was written in allow, and reading it back from there
    // takes up to half as long again from small ones.
    constexpr std::size_t piece = std::size_t{1} << 20;
    std::string block;
    for (const std::string& w : list) {
        block += w;
        block += '\n';
        if (block.size() >= piece) {
            out.write(block.data(), piece);
            block.erase(0, piece);
        }
    }
    out << block;
    if (!out.flush()) {
        std::fprintf(stderr, "generate: cannot write %s\n", path);
        std::exit(1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 7 && !(argc == 8 && std::string(argv[7]) == "accented")) {
        std::fprintf(stderr, "usage: generate SEED FIRST_NAMES FLOWER_NAMES SHARED_PERCENT FLOWER_FILE "
                             "FIRST_NAME_FILE [accented]\n");
        return 2;
    }
    const bool accented = argc == 8;
    std::mt19937_64 rng(std::strtoull(argv[1], nullptr, 10));
    const std::size_t firsts = std::strtoull(argv[2], nullptr, 10);
    const std::size_t flowers = std::strtoull(argv[3], nullptr, 10);
    const std::size_t shared = firsts * std::strtoull(argv[4], nullptr, 10) / 100;

    std::vector<std::string> flower_list(flowers);
    for (std::string& w : flower_list) {
        w = word(rng, accented);
    }
    std::vector<std::string> first_list(firsts);
    for (std::size_t i = 0; i < firsts; ++i) {
        first_list[i] = i < shared && flowers > 0 ? flower_list[rng() % flowers] : word(rng, accented);
    }
    write_sorted(flower_list, argv[5]);
    write_sorted(first_list, argv[6]);
    return 0;
}
