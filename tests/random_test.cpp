// Many random list pairs against a reference model of the merge.

#include "harness/lists.hpp"
#include "harness/workspace.hpp"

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

std::string random_list(std::mt19937& rng, bool sorted, bool utf8)
{
    // Few symbols, so that lists share entries; with NUL, CR, Ctrl-Z, a tab,
    // a blank and bytes above 127 among them, two whose low seven bits are
    // those of a line feed and of a carriage return, and for UTF-8 lists
    // whole letters of two, three and four bytes instead of the lone bytes.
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
    const std::vector<std::string>& symbols = utf8 ? letters : lone_bytes;
    // Half of the lists start most entries with part of a long common
    // prefix, of any length, so that entries of every length agree in all
    // but their last bytes, and entries longer than eight bytes agree in
    // their first eight and differ only further on.
    static const std::string prefix = "Rozsaszirom";
    std::uniform_int_distribution<int> count(0, 25);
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
    if (sorted) {
        std::sort(list.begin(), list.end());
    }
    std::string bytes;
    for (std::size_t i = 0; i < list.size(); ++i) {
        bytes += list[i];
        // Mostly LF, some CR LF, and the last line sometimes without a line end.
        const auto ending = rng() % 4;
        if (ending == 0) {
            bytes += "\r\n";
        } else if (ending > 1 || i + 1 < list.size()) {
            bytes += "\n";
        }
    }
    return bytes;
}

TEST(Random, AgreesWithTheReferenceModel)
{
    const auto seed = static_cast<std::uint32_t>(std::stoul(env_or("VIRAGNEV_SEED", "20261222")));
    const int rounds = std::stoi(env_or("VIRAGNEV_ROUNDS", "150"));
    std::mt19937 rng(seed);
    // The lengths of the entries the rounds have tried, up to 17.
    std::vector<bool> lengths(18);
    for (int round = 0; round < rounds; ++round) {
        const bool sorted = round % 4 != 3;
        const std::string v = random_list(rng, sorted, rng() % 2 == 0);
        const std::string k = random_list(rng, sorted, rng() % 2 == 0);
        const auto [kozos, kereszt] = reference(entries(v), entries(k));
        const std::string report = order_report(entries(v), entries(k)) + encoding_report(v, k);
        for (const auto& list : {entries(v), entries(k)}) {
            for (const std::string& e : list) {
                if (e.size() < lengths.size()) {
                    lengths[e.size()] = true;
                }
            }
        }
        Workspace ws;
        ws.put("viragok.txt", v);
        ws.put("nevek.txt", k);
        const Outcome o = ws.run(answers);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(round));
        ASSERT_EQ(o.status, report.empty() ? 0 : 4);
        ASSERT_EQ(o.err, nl(report));
        ASSERT_BYTES(ws.get("kozosnev.txt"), nl(kozos));
        ASSERT_BYTES(ws.get("kereszt.txt"), nl(kereszt));
    }
    if (rounds >= 150) {
        for (std::size_t n = 0; n < lengths.size(); ++n) {
            EXPECT_TRUE(lengths[n]) << "no entry of " << n << " bytes in " << rounds << " rounds";
        }
    }
}

} // namespace
} // namespace viragnev_test
