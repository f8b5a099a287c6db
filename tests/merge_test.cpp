// The merge: what lands in which result.

#include "harness/lists.hpp"
#include "harness/workspace.hpp"
#include "merge_table.hpp"

namespace viragnev_test {
namespace {

std::vector<MergeCase> merge_cases()
{
    std::vector<MergeCase> cases = {
        {"OverviewExample", flowers, firsts, "Rozsa\n", "Anna\nZsuzsa\n"},
        {"EmptyFirstNameList", flowers, "", "", ""},
        {"BothListsEmpty", "", "", "", ""},
        {"EmptyFlowerList", "", firsts, "", firsts},
        {"IdenticalLists", firsts, firsts, firsts, ""},
        {"FlowerNamesAloneAppearNowhere", "Akac\nBodza\nRozsa\nTulipan\n", "Rozsa\n", "Rozsa\n", ""},
        {"FinalLineEndAddsNoEntry", "Rozsa\n", "Anna\n", "", "Anna\n"},
        {"LastLineWithoutLineEndMatches", "Ibolya\nRozsa", "Rozsa\n", "Rozsa\n", ""},
        {"LastFirstNameWithoutLineEnd", "Rozsa\n", "Anna\nRozsa", "Rozsa\n", "Anna\n"},
        {"FirstNameTwiceFlowerOnce", "Rozsa\n", "Rozsa\nRozsa\n", "Rozsa\n", "Rozsa\n"},
        {"ThriceAgainstOnce", "Rozsa\n", "Rozsa\nRozsa\nRozsa\n", "Rozsa\n", "Rozsa\nRozsa\n"},
        {"TwiceInBothLists", "Rozsa\nRozsa\n", "Rozsa\nRozsa\n", "Rozsa\nRozsa\n", ""},
        {"CaseAndTrailingBlankDoNotMatch", "Rozsa\n", "Rozsa \nrozsa\n", "", "Rozsa \nrozsa\n"},
        {"LeadingBlankIsPartOfTheEntry", " Rozsa\n", "Rozsa\n", "", "Rozsa\n"},
        {"EmptyLinesInBothLists", "\nRozsa\n", "\nAnna\n", "\n", "Anna\n"},
        {"EmptyLineOnlyInFirstNames", "Anna\n", "\nAnna\n", "Anna\n", "\n"},
        {"FirstNamesAfterLastFlower", "Anna\n", "Anna\nBela\nCili\n", "Anna\n", "Bela\nCili\n"},
        // Signed comparison would put the accented name before "Zeta".
        {"BytesAbove127CompareUnsigned", "Zeta\n\xc1gnes\n", "Zeta\n\xc1gnes\n\xdcrs\n", "Zeta\n\xc1gnes\n",
         "\xdcrs\n"},
        // Found by the accented first name, which sorts after "Zeta".
        {"AccentedFirstNameAfterZeta", "\xc1gnes\n", "Zeta\n\xc1gnes\n", "\xc1gnes\n", "Zeta\n"},
        {"NulIsAnOrdinaryByte", std::string("a\0b\n", 4), std::string("a\na\0b\n", 6),
         std::string("a\0b\n", 4), "a\n"},
        {"PrefixSortsFirst", "Anna\n", "Ann\nAnna\nAnnabella\n", "Anna\n", "Ann\nAnnabella\n"},
        // Entries that agree in their first seven bytes: their length, and
        // then the eighth byte on, tell them apart.
        {"SevenBytesAreNotTheirEightByteExtension", "Rozsasza\n", "Rozsasz\n", "", "Rozsasz\n"},
        {"ShortEntryIsNotItsNulExtension", std::string("Ab\0\n", 4), "Ab\n", "", "Ab\n"},
        {"EighthByteDecides", "Rozsaszb\n", "Rozsasza\nRozsaszb\nRozsaszc\n", "Rozsaszb\n",
         "Rozsasza\nRozsaszc\n"},
        // A long flower name that the reader comes to while it passes over
        // the flower names before it, alone and repeated: it matches, and
        // its repetition is no disorder.
        {"LongFlowerReachedWhilePassingOver", "Akac\nBodza\nRozsaszirom\n", "Rozsaszirom\n", "Rozsaszirom\n",
         ""},
        {"LongFlowerRepeatedWhilePassingOver", "Akac\nRozsaszirom\nRozsaszirom\nViola\n", "Zsuzsa\n", "",
         "Zsuzsa\n"},
        // Windows text mode reads CR LF as one line end; so does the POSIX build.
        {"CrLfLineEnds", "Ibolya\r\nRozsa\r\nViola\r\n", "Anna\nRozsa\nZsuzsa\n", "Rozsa\n",
         "Anna\nZsuzsa\n"},
        {"CrLfFirstNames", "Rozsa\n", "Anna\r\nRozsa\r\n", "Rozsa\n", "Anna\n"},
        {"CarriageReturnInsideIsKept", "Ro\rzsa\n", "Ro\rzsa\r\nRozsa\n", "Ro\rzsa\n", "Rozsa\n"},
        // Only the one CR right before the LF is part of the line end.
        {"OnlyOneCarriageReturnIsDropped", "Rozsa\r\n", "Rozsa\r\r\n", "", "Rozsa\r\n"},
        {"CarriageReturnAtEndOfFileIsKept", "Rozsa\r\n", "Rozsa\r", "", "Rozsa\r\n"},
        // A Ctrl-Z (0x1A), which Windows text mode takes for the end of a
        // file, is a byte like any other, inside an entry and as the last byte.
        {"CtrlZInsideAnEntry", "Ro\x1azsa\n", "Anna\nRo\x1azsa\nZsuzsa\n", "Ro\x1azsa\n", "Anna\nZsuzsa\n"},
        {"CtrlZAsTheLastByte", "Rozsa\nZs\x1a", "Anna\nRozsa\nZs\x1a", "Rozsa\nZs\x1a\n", "Anna\n"},
        // Many lines: entries cross the boundaries of what is read at a time.
        {"ManyLinesAllShared", numbered(60000, 1), numbered(60000, 1), numbered(60000, 1), ""},
        {"ManyLinesEveryThirdShared", numbered(60000, 3), numbered(60000, 1), numbered(60000, 3),
         numbered_rest(60000, 3)},
    };
    // Entries that agree in all but their last byte, at every length up to
    // nine: the last byte decides, as far as the number of an entry holds
    // bytes and past it.
    static const std::vector<std::string> last_byte_names = {
        "LastByteDecidesAtLength1", "LastByteDecidesAtLength2", "LastByteDecidesAtLength3",
        "LastByteDecidesAtLength4", "LastByteDecidesAtLength5", "LastByteDecidesAtLength6",
        "LastByteDecidesAtLength7", "LastByteDecidesAtLength8", "LastByteDecidesAtLength9"};
    for (std::size_t n = 1; n <= 9; ++n) {
        const std::string same = std::string("Rozsaszin").substr(0, n - 1);
        std::string two = same;
        two.append("a\n").append(same).append("c\n");
        cases.push_back({last_byte_names[n - 1].c_str(), same + "b\n", two, "", two});
    }
    // Bytes whose low seven bits are those of a line feed (0x8A, Š in code
    // page 1250) or of a carriage return (0x8D, Ť): no line end, alone, in a
    // row across a whole word of the scan, and before a line end.
    cases.push_back({"ByteLikeALineFeedIsNoLineEnd", "", "\x8a\n", "", "\x8a\n"});
    cases.push_back({"BytesLikeALineFeedAcrossAWord", std::string(70, '\x8a') + "\n",
                     "A\n" + std::string(70, '\x8a') + "\n", std::string(70, '\x8a') + "\n", "A\n"});
    cases.push_back({"ByteLikeACarriageReturnIsNoLineEnd", "Rozsa\n", "Rozsa\x8d\n", "", "Rozsa\x8d\n"});
    cases.push_back({"ByteLikeACarriageReturnMatches", "Rozsa\x8d\r\n", "Rozsa\x8d\n", "Rozsa\x8d\n", ""});
    // First names at the edge of the room the writer has for a line with its
    // line end (4096 bytes: 4095 and LF, or 4094 and CR LF on Windows), in
    // both results.
    static const std::vector<std::string> edge_names = {"FirstNamesOf4093Bytes", "FirstNamesOf4094Bytes",
                                                        "FirstNamesOf4095Bytes", "FirstNamesOf4096Bytes",
                                                        "FirstNamesOf4097Bytes"};
    for (std::size_t i = 0; i < edge_names.size(); ++i) {
        const std::string a = std::string(4093 + i, 'a') + "\n";
        const std::string b = std::string(4093 + i, 'b') + "\n";
        cases.push_back({edge_names[i].c_str(), a, a + b, a, b});
    }
    // A single entry much longer than what is read at a time, between short ones.
    const std::string long_entry = "Hosszu" + std::string(700000, 'n');
    cases.push_back({"LongEntryBetweenShortOnes", "Anna\n" + long_entry + "\nZita\n",
                     "Anna\n" + long_entry + "\nZita\nZoe", "Anna\n" + long_entry + "\nZita\n", "Zoe\n"});
    return cases;
}

TEST_P(Merge, SortsEveryFirstNameIntoOneResult)
{
    expect_merge(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, Merge, testing::ValuesIn(merge_cases()), case_name);

TEST(Merge, ReplacesEarlierResults)
{
    Workspace ws;
    ws.put("viragok.txt", flowers);
    ws.put("nevek.txt", firsts);
    ws.put("kozosnev.txt", "regi\nregi\nregi\nregi\nregi\nregi\n");
    ws.put("kereszt.txt", "regi\nregi\nregi\nregi\nregi\nregi\n");
    const Outcome o = ws.run(answers);
    EXPECT_EQ(o.status, 0);
    EXPECT_BYTES(ws.get("kozosnev.txt"), nl("Rozsa\n"));
    EXPECT_BYTES(ws.get("kereszt.txt"), nl("Anna\nZsuzsa\n"));
}

// What a guide says of the shipped lists, its white space folded: how many
// names each holds (the number right after `flowers_said` and `firsts_said`),
// and which first names are flowers too (the list in parentheses after
// `common_said`).
struct SaidOfTheLists {
    std::size_t flowers = 0;
    std::size_t firsts = 0;
    std::vector<std::string> common;
};

SaidOfTheLists said_of_the_lists(const fs::path& guide, const std::string& flowers_said,
                                 const std::string& firsts_said, const std::string& common_said)
{
    std::string text;
    for (const char c : read_file(guide).value_or("")) {
        const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        if (!blank || (!text.empty() && text.back() != ' ')) {
            text += blank ? ' ' : c;
        }
    }
    const auto number_after = [&](const std::string& said) -> std::size_t {
        const std::size_t at = text.find(said);
        return at == std::string::npos ? 0 : std::stoul(text.substr(at + said.size()));
    };
    SaidOfTheLists said{number_after(flowers_said), number_after(firsts_said), {}};
    const std::size_t at = text.find(common_said);
    if (at != std::string::npos) {
        const std::size_t from = at + common_said.size();
        std::istringstream names(text.substr(from, text.find(')', from) - from));
        for (std::string name; std::getline(names, name, ',');) {
            said.common.push_back(name.substr(name.find_first_not_of(' ')));
        }
    }
    return said;
}

// The lists shipped for users to start from, Hungarian flower names and
// first names as Notepad saves them (UTF-8 with its signature, CR LF), are in
// the program's order and give a real result: the first names that are also
// in the flower list, found here by a plain set lookup, which are those the
// README and the guide name, as many as they say.
TEST(Merge, ShippedHungarianListsGiveTheirCommonNames)
{
    const fs::path examples = EXAMPLES_DIR;
    const std::string flower_list = read_file(examples / "viragnevek.txt").value_or("");
    const std::string first_list = read_file(examples / "keresztnevek.txt").value_or("");
    const auto entries = [](const std::string& list) {
        EXPECT_EQ(list.substr(0, 3), utf8_signature);
        std::vector<std::string> names;
        std::istringstream lines(list.substr(3));
        for (std::string line; std::getline(lines, line);) {
            EXPECT_EQ(line.back(), '\r') << line;
            names.push_back(line.substr(0, line.size() - 1));
        }
        return names;
    };
    const std::vector<std::string> flower_names = entries(flower_list);
    const std::vector<std::string> first_names = entries(first_list);
    EXPECT_TRUE(std::is_sorted(flower_names.begin(), flower_names.end()));
    EXPECT_TRUE(std::is_sorted(first_names.begin(), first_names.end()));
    std::string kozos = utf8_signature;
    std::string kereszt = utf8_signature;
    std::vector<std::string> common;
    for (const std::string& name : first_names) {
        const bool flower = std::find(flower_names.begin(), flower_names.end(), name) != flower_names.end();
        if (flower) {
            common.push_back(name);
        }
        (flower ? kozos : kereszt) += name + "\n";
    }
    const SaidOfTheLists readme =
        said_of_the_lists(examples / ".." / "README.md", "`viragnevek.txt`, ", "`keresztnevek.txt`, ",
                          " of those are flower names too (");
    const SaidOfTheLists guide =
        said_of_the_lists(examples / ".." / "windows" / "OLVASSEL.txt",
                          "viragnevek.txt: ", "keresztnevek.txt: ", " virágnév is (");
    for (const SaidOfTheLists& said : {readme, guide}) {
        EXPECT_EQ(said.flowers, flower_names.size());
        EXPECT_EQ(said.firsts, first_names.size());
        EXPECT_EQ(said.common, common);
    }

    Workspace ws;
    ws.put("viragnevek.txt", flower_list);
    ws.put("keresztnevek.txt", first_list);
    const Outcome o = ws.run("viragnevek.txt\nkeresztnevek.txt\n");
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_BYTES(ws.get("kozosnev.txt"), nl(kozos));
    EXPECT_BYTES(ws.get("kereszt.txt"), nl(kereszt));
}

// Both sides hold one entry of tens of MiB without a line end; it is matched
// and written whole.
TEST(Merge, HugeEntryOnBothSidesIsMatchedWhole)
{
    Workspace ws;
    std::string huge(24u << 20, 'h');
    for (std::size_t i = 0; i < huge.size(); i += 4099) {
        huge[i] = static_cast<char>('a' + i % 26);
    }
    ws.put("viragok.txt", "A\n" + huge);
    ws.put("nevek.txt", huge);
    const Outcome o = ws.run(answers);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_BYTES(ws.get("kozosnev.txt"), nl(huge + "\n"));
    EXPECT_BYTES(ws.get("kereszt.txt"), "");
}

} // namespace
} // namespace viragnev_test
