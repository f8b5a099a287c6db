// Many random list pairs against a reference model of the merge.

#include "harness/lists.hpp"
#include "harness/workspace.hpp"
#include "merge_table.hpp"

namespace viragnev_test {
namespace {

// The merge with indices: at each step the current pair alone decides.
std::pair<std::string, std::string> reference(const std::vector<std::string>& v,
                                              const std::vector<std::string>& k)
{
    std::string kozos;
    std::string kereszt;
    std::size_t j = 0;
    for (std::size_t i = 0; i < k.size();) {
        if (j < v.size() && v[j] < k[i]) {
            ++j;
        } else if (j < v.size() && v[j] == k[i]) {
            kozos += k[i] + "\n";
            ++i;
            ++j;
        } else {
            kereszt += k[i] + "\n";
            ++i;
        }
    }
    return {kozos, kereszt};
}

// What the program reports on standard error about the order of the two
// lists, as read: the first-name list first.
std::string order_report(const std::vector<std::string>& v, const std::vector<std::string>& k)
{
    std::string report;
    if (!std::is_sorted(k.begin(), k.end())) {
        report += "rendezetlen:nevek.txt\n";
    }
    if (!std::is_sorted(v.begin(), v.end())) {
        report += "rendezetlen:viragok.txt\n";
    }
    return report;
}

// What a list's bytes are, for the encoding rule: ASCII alone, UTF-8 with a
// code point beyond ASCII, or bytes that cannot be UTF-8 (strict: shortest
// forms only, no surrogates, nothing past U+10FFFF, nothing cut short).
enum class Bytes { ascii, utf8, other };

Bytes classify(const std::string& text)
{
    Bytes found = Bytes::ascii;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t n = lead < 0x80       ? 1
                              : lead >> 5 == 6  ? 2
                              : lead >> 4 == 14 ? 3
                              : lead >> 3 == 30 ? 4
                                                : 0;
        if (n == 0 || i + n > text.size()) {
            return Bytes::other;
        }
        std::uint32_t code = n == 1 ? lead : lead & (0x7fU >> n);
        for (std::size_t j = 1; j < n; ++j) {
            const auto next = static_cast<unsigned char>(text[i + j]);
            if (next >> 6 != 2) {
                return Bytes::other;
            }
            code = code << 6 | (next & 0x3fU);
        }
        static const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[n] || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff) {
            return Bytes::other;
        }
        if (n > 1) {
            found = Bytes::utf8;
        }
        i += n;
    }
    return found;
}

// The "kodolas:" line for two lists: the one that cannot be UTF-8, when the
// other is UTF-8 with a letter beyond ASCII.
std::string encoding_report(const std::string& v, const std::string& k)
{
    const Bytes bv = classify(v);
    const Bytes bk = classify(k);
    if (bv == Bytes::utf8 && bk == Bytes::other) {
        return "kodolas:nevek.txt\n";
    }
    if (bk == Bytes::utf8 && bv == Bytes::other) {
        return "kodolas:viragok.txt\n";
    }
    return "";
}

// How a random list's lines end: some in CR LF, the rest in a LF alone (a
// CR also stands inside entries); all in a LF alone, and no CR at all; all
// in CR LF, as Notepad and Excel save them. And how it is ordered.
enum class Ends { mixed, lf_only, crlf };
enum class Order { sorted, shuffled, one_swap };

struct Shape {
    Ends ends = Ends::mixed;
    Order order = Order::sorted;
    // How many entries, from and to.
    int least = 0;
    int most = 25;
};

// Swaps two neighbouring entries that differ, if the list has such a pair:
// the list is then sorted but for one pair, which the order check must see
// wherever it falls.
void swap_one_pair(std::mt19937& rng, std::vector<std::string>& list)
{
    std::vector<std::size_t> places;
    for (std::size_t i = 1; i < list.size(); ++i) {
        if (list[i - 1] != list[i]) {
            places.push_back(i);
        }
    }
    if (!places.empty()) {
        const std::size_t i = places[rng() % places.size()];
        std::swap(list[i - 1], list[i]);
    }
}

std::string random_list(std::mt19937& rng, const Shape& shape, bool utf8)
{
    // Few symbols, so that lists share entries; with NUL, CR, Ctrl-Z, a tab,
    // a blank and bytes above 127 among them, two whose low seven bits are
    // those of a line feed and of a carriage return, and for UTF-8 lists
    // whole letters of two, three and four bytes instead of the lone bytes.
    // A list whose lines all end in a LF alone holds no CR at all: the data
    // read then takes the reader's way without a look for one.
    static const std::vector<std::string> lone_bytes = {
        "a",    "A",    "b",    " ",    "\t",   "\r",   std::string(1, '\0'),
        "\x1a", "\x7f", "\x80", "\xe1", "\xff", "\x8a", "\x8d"};
    static const std::vector<std::string> letters = {"a",
                                                     "A",
                                                     "b",
                                                     " ",
                                                     "\t",
                                                     "\r",
                                                     std::string(1, '\0'),
                                                     "\x1a",
                                                     "\x7f",
                                                     "\xc3\xa1",
                                                     "\xc5\x91",
                                                     "\xe2\x82\xac",
                                                     "\xf0\x9f\x8c\xb9"};
    std::vector<std::string> symbols = utf8 ? letters : lone_bytes;
    if (shape.ends == Ends::lf_only) {
        symbols.erase(std::find(symbols.begin(), symbols.end(), "\r"));
    }
    // Half of the lists start most entries with part of a long common
    // prefix, of any length, so that entries of every length agree in all
    // but their last bytes, and entries longer than eight bytes agree in
    // their first eight and differ only further on.
    static const std::string prefix = "Rozsaszirom";
    std::uniform_int_distribution<int> count(shape.least, shape.most);
    std::uniform_int_distribution<int> length(0, 3);
    std::uniform_int_distribution<int> long_length(0, 17);
    std::uniform_int_distribution<std::size_t> symbol(0, symbols.size() - 1);
    std::uniform_int_distribution<std::size_t> prefix_length(0, prefix.size());
    const bool long_prefixes = rng() % 2 == 0;
    std::vector<std::string> list(static_cast<std::size_t>(count(rng)));
    for (std::string& e : list) {
        if (long_prefixes && rng() % 4 != 0) {
            e = prefix.substr(0, prefix_length(rng));
        }
        for (int n = rng() % 4 == 0 ? long_length(rng) : length(rng); n > 0; --n) {
            e += symbols[symbol(rng)];
        }
    }
    if (shape.order != Order::shuffled) {
        std::sort(list.begin(), list.end());
    }
    if (shape.order == Order::one_swap) {
        swap_one_pair(rng, list);
    }
    std::string bytes;
    for (std::size_t i = 0; i < list.size(); ++i) {
        bytes += list[i];
        // Mostly LF, some CR LF (or all), and the last line sometimes without
        // a line end.
        const auto ending = rng() % 4;
        const bool cr = shape.ends == Ends::crlf || (shape.ends == Ends::mixed && ending == 0);
        if (i + 1 < list.size() || ending > 1 || (cr && ending == 0)) {
            bytes += cr ? "\r\n" : "\n";
        }
    }
    return bytes;
}

// One run of the program on the pair, against the reference model.
void expect_as_the_model(const std::string& v, const std::string& k)
{
    const auto [kozos, kereszt] = reference(entries(v), entries(k));
    expect_merge(
        {"random", v, k, kozos, kereszt, order_report(entries(v), entries(k)) + encoding_report(v, k)});
}

std::uint32_t seed()
{
    return static_cast<std::uint32_t>(std::stoul(env_or("VIRAGNEV_SEED", "20261222")));
}

int rounds(int usual)
{
    return std::stoi(env_or("VIRAGNEV_ROUNDS", std::to_string(usual)));
}

TEST(Random, AgreesWithTheReferenceModel)
{
    const int n = rounds(150);
    std::mt19937 rng(seed());
    // The lengths of the entries the rounds have tried, up to 17.
    std::vector<bool> lengths(18);
    for (int round = 0; round < n; ++round) {
        // Every fourth round shuffled, every fourth sorted but for one pair;
        // of each twelve rounds, four with mixed line ends, four all LF, four
        // all CR LF.
        Shape shape;
        shape.order = round % 4 == 3 ? Order::shuffled : round % 4 == 1 ? Order::one_swap : Order::sorted;
        shape.ends = round % 12 < 4 ? Ends::mixed : round % 12 < 8 ? Ends::lf_only : Ends::crlf;
        const std::string v = random_list(rng, shape, rng() % 2 == 0);
        const std::string k = random_list(rng, shape, rng() % 2 == 0);
        for (const auto& list : {entries(v), entries(k)}) {
            for (const std::string& e : list) {
                if (e.size() < lengths.size()) {
                    lengths[e.size()] = true;
                }
            }
        }
        SCOPED_TRACE("seed " + std::to_string(seed()) + ", round " + std::to_string(round));
        expect_as_the_model(v, k);
        if (HasFailure()) {
            return;
        }
    }
    if (n >= 150) {
        for (std::size_t len = 0; len < lengths.size(); ++len) {
            EXPECT_TRUE(lengths[len]) << "no entry of " << len << " bytes in " << n << " rounds";
        }
    }
}

// A long flower list against a few first names, as in real use: nearly all
// of it is passed over, many lines at a time, between one first name and the
// next. It is sorted, or sorted but for one pair, which may fall anywhere:
// inside a word of the scan, across one, at the end of a group of lines
// passed over together, across the end of a read (the longest lists span
// several reads of the full size). Its lines end in a LF alone, or some in
// CR LF, or all, so that every pass, with and without CRs in the data read,
// sees the order check pass and fail.
TEST(Random, LongFlowerListsAgreeWithTheReferenceModel)
{
    const int n = rounds(48);
    std::mt19937 rng(seed());
    for (int round = 0; round < n; ++round) {
        Shape flower_shape;
        flower_shape.order = round % 3 == 0 ? Order::sorted : Order::one_swap;
        flower_shape.ends = round % 3 == 0 ? Ends::lf_only : round % 3 == 1 ? Ends::mixed : Ends::crlf;
        // Mostly up to a few thousand lines, and every eighth round 40,000
        // to 80,000, two to five reads of the full size.
        flower_shape.least = round % 8 == 7 ? 40000 : 0;
        flower_shape.most = round % 8 == 7 ? 80000 : 3000;
        const bool utf8 = rng() % 2 == 0;
        const std::string v = random_list(rng, flower_shape, utf8);
        // The first names: a few of the flower names, and a few others.
        const std::vector<std::string> flower_entries = entries(v);
        std::vector<std::string> names;
        for (int i = static_cast<int>(rng() % 12); i > 0 && !flower_entries.empty(); --i) {
            names.push_back(flower_entries[rng() % flower_entries.size()]);
        }
        Shape few;
        few.ends = Ends::lf_only;
        few.most = 6;
        for (const std::string& e : entries(random_list(rng, few, utf8))) {
            names.push_back(e);
        }
        std::sort(names.begin(), names.end());
        std::string k;
        for (const std::string& e : names) {
            k += e + "\n";
        }
        SCOPED_TRACE("seed " + std::to_string(seed()) + ", round " + std::to_string(round));
        expect_as_the_model(v, k);
        if (HasFailure()) {
            return;
        }
    }
}

} // namespace
} // namespace viragnev_test
