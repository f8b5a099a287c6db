// The order check: a list out of byte order is merged as it stands, and is
// then reported, with status 4.

#include "harness/lists.hpp"
#include "harness/workspace.hpp"
#include "merge_table.hpp"

namespace viragnev_test {
namespace {

// A byte-sorted list of at least `size` bytes whose lines sort below "Z",
// then `tail`, which starts `tail_at` bytes before byte `at`.
std::string with_tail_at(std::size_t size, std::size_t at, std::ptrdiff_t tail_at, const std::string& tail)
{
    std::string list;
    for (int i = 0; list.size() < size; ++i) {
        list += numbered_line(i);
    }
    // One filler line, sorting after the others and before the tail, places
    // the tail where it is wanted.
    const auto start = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(at) - tail_at);
    const std::size_t filler = start - list.size() - 2;
    return list + "Y" + std::string(filler, 'y') + "\n" + tail;
}

std::vector<MergeCase> order_cases()
{
    std::vector<MergeCase> cases = {
        {"FirstNamesOutOfOrder", flowers, "Rozsa\nAnna\n", "Rozsa\n", "Anna\n", "rendezetlen:nevek.txt\n"},
        // The flower list's disorder makes the merge miss Rozsa.
        {"FlowersOutOfOrder", "Viola\nRozsa\n", "Rozsa\n", "", "Rozsa\n", "rendezetlen:viragok.txt\n"},
        {"BothOutOfOrderFirstNamesReportedFirst", "Viola\nRozsa\n", "Rozsa\nAnna\n", "", "Rozsa\nAnna\n",
         "rendezetlen:nevek.txt\nrendezetlen:viragok.txt\n"},
        // The flower list is read to its end although no first name needs it.
        {"FlowerDisorderAfterTheLastFirstName", "Anna\nZita\nBela\n", "Anna\n", "Anna\n", "",
         "rendezetlen:viragok.txt\n"},
        {"FirstNameDisorderAfterTheLastFlower", "Anna\n", "Anna\nZita\nBela\n", "Anna\n", "Zita\nBela\n",
         "rendezetlen:nevek.txt\n"},
        {"EqualEntriesAreInOrder", "Rozsa\nRozsa\n", "Rozsa\nRozsa\nRozsa\n", "Rozsa\nRozsa\n", "Rozsa\n",
         ""},
        {"EmptyLinesFirstAreInOrder", "\n\nRozsa\n", "\nRozsa\n", "\nRozsa\n", "", ""},
        {"EmptyLineAfterAnEntryIsOutOfOrder", "Rozsa\n\n", "Rozsa\n", "Rozsa\n", "",
         "rendezetlen:viragok.txt\n"},
        // "Rozsa\r" would sort above "Rozsa\x01"; the CR is part of the line end.
        {"CrLfIsComparedWithoutTheCr", "Rozsa\r\nRozsa\x01\n", "Rozsa\n", "Rozsa\n", "", ""},
        {"HighBytesSortAboveAscii", "Zeta\n\xc1gnes\n", "\xc1gnes\nZeta\n", "\xc1gnes\n", "Zeta\n",
         "rendezetlen:nevek.txt\n"},
        {"LongerEntryBeforeItsPrefix", "", "Annabella\nAnna\n", "", "Annabella\nAnna\n",
         "rendezetlen:nevek.txt\n"},
        {"DisorderInTheEighthByte", "", "Rozsaszb\nRozsasza\n", "", "Rozsaszb\nRozsasza\n",
         "rendezetlen:nevek.txt\n"},
        {"EightBytesBeforeTheirSevenBytePrefix", "", "Rozsasza\nRozsasz\n", "", "Rozsasza\nRozsasz\n",
         "rendezetlen:nevek.txt\n"},
        // The first eight bytes agree; only the last one tells.
        {"DisorderPastTheEighthByte", "", "Rozsaszirom2\nRozsaszirom1\n", "", "Rozsaszirom2\nRozsaszirom1\n",
         "rendezetlen:nevek.txt\n"},
        {"OrderPastTheEighthByte", "", "Rozsaszirom1\nRozsaszirom2\n", "", "Rozsaszirom1\nRozsaszirom2\n",
         ""},
        // Flower names below the first name are passed over in a run of
        // their own: the same, at the run's first entry and further on.
        {"FlowerDisorderPastTheEighthByte", "Rozsaszirom2\nRozsaszirom1\n", "Zita\n", "", "Zita\n",
         "rendezetlen:viragok.txt\n"},
        {"FlowerDisorderPastTheEighthByteLaterInARun", "Rozsaszirom1\nRozsaszirom3\nRozsaszirom2\n", "Zita\n",
         "", "Zita\n", "rendezetlen:viragok.txt\n"},
    };
    // A pair out of order right at the end of the first read-ahead, so that
    // the entry before must outlast the refill. The pair agrees in its first
    // 20 bytes, so the whole entries are compared.
    const std::string pair = "Zzzzzzzzzzzzzzzzzzzzb\nZzzzzzzzzzzzzzzzzzzza\n";
    const struct {
        const char* name;
        std::ptrdiff_t tail_at;
    } places[] = {{"PairAtTheReadAheadBoundary", 22},
                  {"PairSecondCrossesTheReadAheadBoundary", 30},
                  {"PairFirstCrossesTheReadAheadBoundary", 10}};
    for (const auto& place : places) {
        const std::string list = with_tail_at(120000, VIRAGNEV_READ_SIZE, place.tail_at, pair);
        cases.push_back({place.name, "", list, "", list, "rendezetlen:nevek.txt\n"});
    }
    // The second of the pair is longer than a read-ahead: the first must
    // outlast the moves that make room for it.
    const std::string long_pair =
        "Zzzzzzzzzzzzzzzzzzzzb\nZzzzzzzzzzzzzzzzzzzza" + std::string(300000, 'y') + "\n";
    const std::string long_list = with_tail_at(120000, VIRAGNEV_READ_SIZE, 22, long_pair);
    cases.push_back(
        {"PairSecondLongerThanTheReadAhead", "", long_list, "", long_list, "rendezetlen:nevek.txt\n"});
    const std::string flower_list = with_tail_at(120000, VIRAGNEV_READ_SIZE, 22, pair);
    cases.push_back(
        {"FlowerPairAtTheReadAheadBoundary", flower_list, "", "", "", "rendezetlen:viragok.txt\n"});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(OrderCheck, Merge, testing::ValuesIn(order_cases()), case_name);

// The line ends a list may have: a LF alone; CR LF, as Notepad and Excel
// save a list; and both in one read, every other line in CR LF. Each kind
// takes its own way through the passes.
struct LineEnds {
    const char* name;
    // Every how many lines a CR comes before the line feed; 0 for none.
    int cr_every;
};
const LineEnds line_end_kinds[] = {{"LF", 0}, {"CR LF", 1}, {"LF and CR LF", 2}};

// `lf_list`, whose lines end in a LF alone, with the line ends `ends`.
std::string with_ends(const std::string& lf_list, const LineEnds& ends)
{
    std::string out;
    int line = 0;
    for (const char c : lf_list) {
        if (c == '\n' && ends.cr_every > 0 && line++ % ends.cr_every == 0) {
            out += '\r';
        }
        out += c;
    }
    return out;
}

// A flower list sorted but for one pair of neighbours, at every place of
// its first 120 lines, passed over whole (the one first name sorts after
// it): the pair may fall inside a group of lines passed over together,
// across two groups, on the last lines of a group, or across the word
// boundaries; the first 120 lines reach into the third group. The pair
// differs in its first bytes, or only past its first seven, where the
// numbers of the two tie and the bytes decide, or past its first fifteen,
// or only in its length, where a NUL byte or a tab follows.
TEST(SwappedPair, IsFoundWhereverItFalls)
{
    const auto line = [](int i) {
        std::string number = std::to_string(1000 + i);
        return "B" + number + std::string(static_cast<std::size_t>(i % 4), 'x');
    };
    struct Pair {
        const char* name;
        std::string (*first)(const std::string&);
        std::string (*second)(const std::string&);
        // The one first name is the line right after the pair, so that the
        // run stops there, in the group of the pair or the one after it,
        // instead of passing over the whole list.
        bool stop_after_it;
    };
    const Pair pairs[] = {
        {"lines that differ in their first bytes", [](const std::string& l) { return l; },
         [](const std::string& l) { return l + "a"; }, false},
        {"lines that tie in their first seven bytes", [](const std::string& l) { return l + "xyzza"; },
         [](const std::string& l) { return l + "xyzzb"; }, false},
        {"lines that tie in their first fifteen bytes",
         [](const std::string& l) { return l + "xyzzyxyzzyxyza"; },
         [](const std::string& l) { return l + "xyzzyxyzzyxyzb"; }, false},
        {"a line and the same with a NUL byte after it", [](const std::string& l) { return l + "xyzz"; },
         [](const std::string& l) { return l + "xyzz" + std::string(1, '\0'); }, false},
        // A tab sorts below a CR: taken with its CR, the pair would seem
        // in order.
        {"a short line and the same with a tab after it", [](const std::string& l) { return l; },
         [](const std::string& l) { return l + "\t"; }, false},
        {"lines that differ in their first bytes, the run stopping after them",
         [](const std::string& l) { return l; }, [](const std::string& l) { return l + "a"; }, true},
    };
    for (const LineEnds& ends : line_end_kinds) {
        for (const Pair& pair : pairs) {
            for (int at = 0; at < 120; ++at) {
                SCOPED_TRACE(std::string(pair.name) + ", the pair at line " + std::to_string(at) + ", " +
                             ends.name);
                std::string list;
                for (int i = 0; i < 200; ++i) {
                    if (i == at) {
                        list += pair.second(line(i)) + "\n" + pair.first(line(i)) + "\n";
                    } else {
                        list += line(i) + "\n";
                    }
                }
                const std::string first_name = (pair.stop_after_it ? line(at + 1) : "Z") + "\n";
                expect_merge({pair.name, with_ends(list, ends), first_name,
                              pair.stop_after_it ? first_name : "", pair.stop_after_it ? "" : first_name,
                              "rendezetlen:viragok.txt\n"});
                if (HasFailure()) {
                    return;
                }
            }
        }
    }
}

// A step of lines passed over together that holds two lines in order that
// tie in their first seven bytes, the step's last line right after them, and
// the next step's first line swapped with it: the bytes decide the tie one
// line at a time, and the next step must start from the step's last line,
// not from the tie's second, which sorts below both of the pair. At every
// place of the first 40 lines, so that the tie and the pair fall at the end
// of a step of either pass.
TEST(SwappedPair, IsFoundRightAfterATieTheBytesDecide)
{
    const auto line = [](int i) { return "B" + std::to_string(1000 + i); };
    for (const LineEnds& ends : line_end_kinds) {
        for (int at = 1; at < 40; ++at) {
            SCOPED_TRACE("the tie before line " + std::to_string(at) + ", " + ends.name);
            std::string list;
            for (int i = 0; i < 80; ++i) {
                if (i == at - 1) {
                    list += line(i) + "xyzza\n" + line(i) + "xyzzb\n";
                } else if (i == at) {
                    list += line(at + 1) + "\n" + line(at) + "\n";
                } else if (i != at + 1) {
                    list += line(i) + "\n";
                }
            }
            expect_merge({"a swap behind a tie the bytes decide", with_ends(list, ends), "Z\n", "", "Z\n",
                          "rendezetlen:viragok.txt\n"});
            if (HasFailure()) {
                return;
            }
        }
    }
}

// Lines so short that a 64-byte word holds nothing but line ends: a run of
// empty lines after six-byte ones, out of order, so that a group that has
// found most of its lines meets a word of 64 line ends. The lines before
// them shift where that word falls in the group.
TEST(DenseLineEnds, FillAGroupsRoom)
{
    for (const LineEnds& ends : line_end_kinds) {
        for (int lead = 0; lead < 80; ++lead) {
            SCOPED_TRACE(std::to_string(lead) + " six-byte lines before the empty ones, " + ends.name);
            std::string list;
            for (int i = 0; i < lead; ++i) {
                list += "A" + std::to_string(10000 + i) + "\n";
            }
            list += std::string(200, '\n') + "B\n";
            expect_merge({"dense line ends", with_ends(list, ends), "Z\n", "", "Z\n",
                          lead > 0 ? "rendezetlen:viragok.txt\n" : ""});
            if (HasFailure()) {
                return;
            }
        }
    }
}

// A list of Windows but for one line, which ends in a LF alone, at each of
// the first 100 places behind `before`: a read with a CR before every line
// feed has its entries' ends taken one byte before the line feeds, and the
// one line must be found whole. The first name is that line, so that the
// run stops right there; lines of 8 to 11 bytes, so that the lone line feed
// falls at every place of a word.
void expect_lone_line_feeds_found(const std::string& before)
{
    const auto line = [](int i) {
        return "A" + std::to_string(10000 + i) + std::string(static_cast<std::size_t>(i % 4), 'x');
    };
    for (int lone = 0; lone < 100; ++lone) {
        SCOPED_TRACE("line " + std::to_string(lone) + " ends in a LF alone");
        std::string list = before;
        for (int i = 0; i < 120; ++i) {
            list += line(i) + (i == lone ? "\n" : "\r\n");
        }
        expect_merge({"one LF among CR LF", list, line(lone) + "\n", line(lone) + "\n", "", ""});
        if (testing::Test::HasFailure()) {
            return;
        }
    }
}

TEST(LoneLineFeed, AmongCrLfLinesEndsItsLine)
{
    expect_lone_line_feeds_found("");
}

// The same around the end of the first read of 128 KiB, behind CR LF lines
// of 128 KiB less 400 bytes: in the read after it, whose look for a line
// feed alone starts at the byte before.
TEST(LoneLineFeed, AroundTheEndOfTheFirstReadEndsItsLine)
{
    const std::size_t size = std::size_t{128} * 1024 - 400;
    std::string before;
    for (int i = 0; before.size() + 20 < size; ++i) {
        before += "0" + std::to_string(100000 + i) + "\r\n";
    }
    before += "0" + std::string(size - before.size() - 3, 'z') + "\r\n";
    expect_lone_line_feeds_found(before);
}

// Lines so long that eight of them do not fit in the 128 bytes from which
// the AVX-512 pass picks the first bytes of eight at once: lines of 14 to 41
// bytes, sorted, against a first name that is each of the first 40 of them
// (the run must stop right there), and with one pair swapped at each of the
// first 40 places, passed over whole.
TEST(WideLines, AreTakenWhole)
{
    const auto line = [](int i) {
        return "W" + std::to_string(1000 + i) + std::string(10 + static_cast<std::size_t>(i * 7 % 28), 'w') +
               "\n";
    };
    const auto list = [&](int swapped_at) {
        std::string l;
        for (int i = 0; i < 120; ++i) {
            // Line `swapped_at + 1` comes before line `swapped_at`.
            const bool swapped = swapped_at >= 0 && (i == swapped_at || i == swapped_at + 1);
            l += line(swapped ? 2 * swapped_at + 1 - i : i);
        }
        return l;
    };
    for (const LineEnds& ends : line_end_kinds) {
        for (int at = 0; at < 40; ++at) {
            SCOPED_TRACE("the first name is line " + std::to_string(at) + ", " + ends.name);
            expect_merge({"wide lines", with_ends(list(-1), ends), line(at), line(at), "", ""});
            SCOPED_TRACE("the pair at line " + std::to_string(at));
            expect_merge(
                {"wide lines", with_ends(list(at), ends), "Z\n", "", "Z\n", "rendezetlen:viragok.txt\n"});
            if (HasFailure()) {
                return;
            }
        }
    }
}

// Eight lines that would fit the 128 bytes but for a little: a line of 128
// bytes, rising, before short lines that sort after the first name's place.
// Picked from a window too narrow, the short lines' first bytes would come
// round from the long one's, rising too and sorting below the first name,
// which the run would then pass over. The lines before shift where the long
// one falls in a step.
TEST(WideLines, JustPastTheWindowAreTakenWhole)
{
    std::string long_line;
    for (int i = 0; i < 128; ++i) {
        long_line += static_cast<char>('A' + i / 3);
    }
    for (int lead = 0; lead < 16; ++lead) {
        SCOPED_TRACE(std::to_string(lead) + " lines before the long one");
        std::string list;
        for (int i = 0; i < lead; ++i) {
            list += "A" + std::to_string(10 + i) + "\n";
        }
        list += long_line + "\n";
        for (int i = 1; i < 20; ++i) {
            list += "z" + std::to_string(10000 + i) + "\n";
        }
        expect_merge({"a long line before short ones", list, "z10003\n", "z10003\n", "", ""});
        if (HasFailure()) {
            return;
        }
    }
}

// Eight lines whose last starts in the window's last eight bytes, where its
// first bytes would reach past the 128 that the window holds: seven lines of
// 17 bytes, then the first name, "zzzzzzz", 126 bytes after the first of
// them. Its bytes taken from a window too wide would come round to the first
// line's, sort below the first name, and the run would pass it over. The
// lines before shift where the long ones fall in a step.
TEST(WideLines, StartingInTheWindowsLastBytesAreTakenWhole)
{
    for (int lead = 0; lead < 24; ++lead) {
        SCOPED_TRACE(std::to_string(lead) + " lines before the long ones");
        std::string list;
        for (int i = 0; i < lead; ++i) {
            list += "A" + std::to_string(10 + i) + "\n";
        }
        for (char c = 'a'; c < 'h'; ++c) {
            list += std::string("a") + c + std::string(15, 'x') + "\n";
        }
        list += "zzzzzzz\nzzzzzzzz\nzzzzzzzzz\n";
        expect_merge({"the window's last bytes", list, "zzzzzzz\n", "zzzzzzz\n", "", ""});
        if (HasFailure()) {
            return;
        }
    }
}

// A group that takes the one-line steps, because one of its lines ties the
// first name in its first seven bytes, and a swapped pair right behind that
// line: the entry before the next lines passed over together is the last of
// those steps. Enough lines follow for those to be a whole step.
TEST(SwappedPair, IsFoundRightAfterLinesTakenOneByOne)
{
    for (int lead = 0; lead < 24; ++lead) {
        SCOPED_TRACE(std::to_string(lead) + " lines before the tie");
        std::string list;
        for (int i = 0; i < lead; ++i) {
            list += "A" + std::to_string(100 + i) + "\n";
        }
        list += "Rozsaszirom1\nE\nF\nG\nH\nI\nJ\nK\nL\nM\nN\nO\nP\nQ\nR\nRa\nRb\nRc\nRd\n";
        expect_merge({"a swap behind a tie", list, "Rozsaszirom9\n", "", "Rozsaszirom9\n",
                      "rendezetlen:viragok.txt\n"});
        if (HasFailure()) {
            return;
        }
    }
}

} // namespace
} // namespace viragnev_test
