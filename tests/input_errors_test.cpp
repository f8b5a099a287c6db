// Inputs that cannot be used: one line on standard error, the input's status,
// and no result file created or changed.

#include "harness/lists.hpp"
#include "harness/shim.hpp"
#include "harness/workspace.hpp"

namespace viragnev_test {
namespace {

struct InputErrorCase {
    const char* name;
    std::string input;
    std::string err;
    int status;
};

// Cases print as their names, not as raw bytes.
void PrintTo(const InputErrorCase& c, std::ostream* os)
{
    *os << c.name;
}

class InputError : public testing::TestWithParam<std::tuple<InputErrorCase, bool>> {};

TEST_P(InputError, ReportsTheInputAndLeavesResultsAlone)
{
    const auto& [c, earlier_results] = GetParam();
    Workspace ws;
    ws.put("viragok.txt", flowers);
    ws.put("nevek.txt", firsts);
    fs::create_directory(ws.file("mappa"));
    ws.put("utf16le.txt", std::string("\xff\xfe"
                                      "A\0n\0n\0a\0\r\0\n\0",
                                      14));
    ws.put("utf16be.txt", std::string("\xfe\xff\0A\0n\0n\0a\0\r\0\n", 14));
    ws.put("fffe.txt", "\xff\xfe");
    if (earlier_results) {
        ws.put("kozosnev.txt", "regi kozos\n");
        ws.put("kereszt.txt", "regi kereszt\n");
    }
    const Outcome o = ws.run(c.input);
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.out, nl(prompts));
    EXPECT_EQ(o.err, nl(c.err));
    if (earlier_results) {
        EXPECT_BYTES(ws.get("kozosnev.txt"), "regi kozos\n");
        EXPECT_BYTES(ws.get("kereszt.txt"), "regi kereszt\n");
    } else {
        EXPECT_FALSE(fs::exists(ws.file("kozosnev.txt")));
        EXPECT_FALSE(fs::exists(ws.file("kereszt.txt")));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputError,
    testing::Combine(
        testing::Values(
            InputErrorCase{"MissingFirstNameFile", "viragok.txt\nnincs.txt\n", "hibas:nincs.txt\n", 1},
            InputErrorCase{"MissingFlowerFile", "nincs.txt\nnevek.txt\n", "hibas:nincs.txt\n", 2},
            InputErrorCase{"BothMissingReportsTheFirstNameFile", "nincs1.txt\nnincs2.txt\n",
                           "hibas:nincs2.txt\n", 1},
            InputErrorCase{"NoAnswerAtAll", "", "hibas:\n", 1},
            InputErrorCase{"OnlyBlanks", "  \n\t\n", "hibas:\n", 1},
            InputErrorCase{"InputEndsAfterTheFirstAnswer", "viragok.txt\n", "hibas:\n", 1},
            InputErrorCase{"FolderAsFirstNameFile", "viragok.txt\nmappa\n", "hibas:mappa\n", 1},
            InputErrorCase{"FolderAsFlowerFile", "mappa\nnevek.txt\n", "hibas:mappa\n", 2},
            // UTF-16 (Notepad's "Unicode", Windows PowerShell's
            // `>`) holds each letter in two bytes, which cannot
            // be compared with a list of one byte a letter.
            InputErrorCase{"FirstNamesInUtf16LittleEndian", "viragok.txt\nutf16le.txt\n",
                           "hibas:utf16le.txt\n", 1},
            InputErrorCase{"FirstNamesInUtf16BigEndian", "viragok.txt\nutf16be.txt\n", "hibas:utf16be.txt\n",
                           1},
            InputErrorCase{"FlowersInUtf16LittleEndian", "utf16le.txt\nnevek.txt\n", "hibas:utf16le.txt\n",
                           2},
            InputErrorCase{"FlowersInUtf16BigEndian", "utf16be.txt\nnevek.txt\n", "hibas:utf16be.txt\n", 2},
            InputErrorCase{"Utf16SignatureAlone", "viragok.txt\nfffe.txt\n", "hibas:fffe.txt\n", 1},
            InputErrorCase{"BothInUtf16ReportsTheFirstNames", "utf16be.txt\nutf16le.txt\n",
                           "hibas:utf16le.txt\n", 1}),
        testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<InputErrorCase, bool>>& p) {
        return std::string(std::get<0>(p.param).name) +
               (std::get<1>(p.param) ? "_EarlierResults" : "_NoEarlierResults");
    });

// A list that breaks off part-way is not taken for a complete one: its
// name and status are reported, and no fragment of a line is handed on.

// The lines of `text` that lie wholly within its first `cut` bytes.
std::string whole_lines(const std::string& text, std::size_t cut)
{
    const std::size_t last = text.rfind('\n', cut - 1);
    return last == std::string::npos ? "" : text.substr(0, last + 1);
}

struct ReadFailureCase {
    const char* name;
    bool first_names_break; // which list is "torott.txt": the first names or the flowers
    std::string flowers;
    std::string firsts;
    std::size_t cut; // the bytes the broken list delivers before its reads fail
    std::string kozos;
    std::string kereszt;
};

// Cases print as their names, not as raw bytes.
void PrintTo(const ReadFailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReadFailure : public testing::TestWithParam<ReadFailureCase> {};

TEST_P(ReadFailure, ReportsTheBrokenList)
{
    if (windows_leg()) {
        GTEST_SKIP() << "the failing read is injected with LD_PRELOAD";
    }
    const ReadFailureCase& c = GetParam();
    Workspace ws;
    ws.put("viragok.txt", c.flowers);
    ws.put("nevek.txt", c.firsts);
    ws.put("torott.txt", c.first_names_break ? c.firsts : c.flowers);
    const Outcome o = ws.run(c.first_names_break ? "viragok.txt\ntorott.txt\n" : "torott.txt\nnevek.txt\n",
                             {{},
                              {},
                              shim_env({{"SHIM_BREAK_READS_OF", "torott.txt"},
                                        {"SHIM_BREAK_READS_AFTER", std::to_string(c.cut)}})});
    EXPECT_EQ(o.status, c.first_names_break ? 1 : 2);
    EXPECT_EQ(o.out, prompts);
    EXPECT_EQ(o.err, "hibas:torott.txt\n");
    EXPECT_BYTES(ws.get("kozosnev.txt"), c.kozos);
    EXPECT_BYTES(ws.get("kereszt.txt"), c.kereszt);
}

std::vector<ReadFailureCase> read_failure_cases()
{
    const std::string long_list = numbered(60000, 1);
    std::vector<ReadFailureCase> cases = {
        // The first read delivers "Anna\n", the second fails.
        {"FirstNameList", true, flowers, firsts, 5, "", "Anna\n"},
        {"FlowerList", false, flowers, firsts, 5, "", firsts},
        // The first names have run out long before the flower list breaks:
        // the flower list is still read to its end, so the failure is seen.
        {"FlowerListAfterTheFirstNamesRanOut", false, long_list, "Anna\n", 300000, "", "Anna\n"},
        // A failure ends the run with its own status, whatever the order.
        {"FailureWinsOverTheOrderCheck", false, long_list, "Zoe\nAnna\n", 300000, "", "Zoe\nAnna\n"},
    };
    // A cut in the middle of a line, inside a read and at the end of one
    // read-ahead: the line's first part is no entry.
    for (const std::size_t cut : {std::size_t{200000}, std::size_t{131072}}) {
        cases.push_back(
            {cut == 200000 ? "FirstNameListCutInsideALine" : "FirstNameListCutInsideALineAtReadAhead", true,
             flowers, long_list, cut, "", whole_lines(long_list, cut)});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadFailure, testing::ValuesIn(read_failure_cases()), case_name);

} // namespace
} // namespace viragnev_test
