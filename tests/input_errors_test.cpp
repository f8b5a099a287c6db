// Inputs that cannot be used: one line on standard error, the input's status,
// and no result file created or changed.

#include "harness/lists.hpp"
#include "harness/shim.hpp"
#include "harness/workspace.hpp"
#include "input_error_table.hpp"

namespace viragnev_test {
namespace {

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
        testing::Values(InputErrorCase{"MissingFirstNameFile", "viragok.txt\nnincs.txt\n",
                                       "hibas:nincs.txt\n", 1},
                        InputErrorCase{"MissingFlowerFile", "nincs.txt\nnevek.txt\n", "hibas:nincs.txt\n", 2},
                        InputErrorCase{"BothMissingReportsTheFirstNameFile", "nincs1.txt\nnincs2.txt\n",
                                       "hibas:nincs2.txt\n", 1},
                        InputErrorCase{"NoAnswerAtAll", "", "hibas:\n", 1},
                        InputErrorCase{"OnlyBlanks", "  \n\t\n", "hibas:\n", 1},
                        InputErrorCase{"InputEndsAfterTheFirstAnswer", "viragok.txt\n", "hibas:\n", 1},
                        InputErrorCase{"FolderAsFirstNameFile", "viragok.txt\nmappa\n", "hibas:mappa\n", 1},
                        InputErrorCase{"FolderAsFlowerFile", "mappa\nnevek.txt\n", "hibas:mappa\n", 2}),
        testing::Bool()),
    input_error_name);

// A list that breaks off part-way ends the run at once with its name and
// status, and the run changes no file: nothing is decided on what is left of
// it, so results that are FIFOs have had just the lines decided before the
// failure, and no fragment of a line.

// The lines of `text` that lie wholly within its first `cut` bytes.
std::string whole_lines(const std::string& text, std::size_t cut)
{
    const std::size_t last = text.rfind('\n', cut - 1);
    return last == std::string::npos ? "" : text.substr(0, last + 1);
}

// The lines of `text` whose place in numbered() is, or is not, a multiple of `step`.
std::string every(const std::string& text, int step, bool multiple)
{
    std::string out;
    std::istringstream lines(text);
    int i = 0;
    for (std::string line; std::getline(lines, line); ++i) {
        if ((i % step == 0) == multiple) {
            out += line + "\n";
        }
    }
    return out;
}

// Which lists break: the broken first-name list is "torott.txt", and so is a
// broken flower list, unless both break; then the flowers are "torott2.txt".
enum class Broken { first_names, flowers, both };

struct ReadFailureCase {
    const char* name;
    Broken broken;
    std::string flowers;
    std::string firsts;
    std::size_t cut; // the bytes the broken list delivers before its reads fail
    int status;      // 1: the first-name list is reported, 2: the flower list
    std::string kozos;
    std::string kereszt;
};

// Cases print as their names, not as raw bytes.
void PrintTo(const ReadFailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReadFailure : public testing::TestWithParam<ReadFailureCase> {};

TEST_P(ReadFailure, EndsTheRunAtTheBrokenList)
{
    if (windows_leg()) {
        GTEST_SKIP() << "the failing read is injected with LD_PRELOAD";
    }
    const ReadFailureCase& c = GetParam();
    const bool firsts_break = c.broken != Broken::flowers;
    const bool flowers_break = c.broken != Broken::first_names;
    const std::string first_file = firsts_break ? "torott.txt" : "nevek.txt";
    const std::string flower_file = !flowers_break ? "viragok.txt"
                                    : firsts_break ? "torott2.txt"
                                                   : "torott.txt";
    Workspace ws;
    ws.put(flower_file, c.flowers);
    ws.put(first_file, c.firsts);
    // The results of the same lists when nothing breaks.
    const Outcome whole = ws.run(flower_file + "\n" + first_file + "\n");
    ASSERT_TRUE(whole.status == 0 || whole.status == 4) << whole.status;
    const std::string whole_kozos = ws.get("kozosnev.txt").value_or("");
    const std::string whole_kereszt = ws.get("kereszt.txt").value_or("");

    // A run that fails changes no file; results that are FIFOs show what it
    // had decided, as a reader of them sees it.
    fs::remove(ws.file("kozosnev.txt"));
    fs::remove(ws.file("kereszt.txt"));
    FifoResults fifos(ws, {"kozosnev.txt", "kereszt.txt"});
    const std::string broken_files = c.broken == Broken::both ? "torott.txt,torott2.txt" : "torott.txt";
    const Outcome o = ws.run(flower_file + "\n" + first_file + "\n",
                             {{},
                              {},
                              shim_env({{"SHIM_BREAK_READS_OF", broken_files},
                                        {"SHIM_BREAK_READS_AFTER", std::to_string(c.cut)}})});
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.out, prompts);
    EXPECT_EQ(o.err, "hibas:" + (c.status == 1 ? first_file : flower_file) + "\n");
    const std::vector<std::string> results = fifos.collect();
    EXPECT_BYTES(results[0], c.kozos);
    EXPECT_BYTES(results[1], c.kereszt);
    // What was written is what the whole run writes first.
    EXPECT_EQ(whole_kozos.rfind(c.kozos, 0), 0U);
    EXPECT_EQ(whole_kereszt.rfind(c.kereszt, 0), 0U);
    for (const auto& [name, bytes] : listing(ws.dir())) {
        EXPECT_NE(name.rfind("viragnev-", 0), 0U) << name << " is left";
    }
}

std::vector<ReadFailureCase> read_failure_cases()
{
    const std::string long_list = numbered(60000, 1);
    const std::string thirds = numbered(60000, 3);
    std::vector<ReadFailureCase> cases = {
        // The first read delivers "Anna\n", the second fails.
        {"FirstNameList", Broken::first_names, flowers, firsts, 5, 1, "", "Anna\n"},
        // The flower list breaks before its first line is whole: nothing is
        // decided, though "Anna" was read.
        {"FlowerList", Broken::flowers, flowers, firsts, 5, 2, "", ""},
        // Both break; the flower list is the first to fail, before its first
        // line is whole.
        {"BothListsReportTheOneThatFailsFirst", Broken::both, flowers, firsts, 5, 2, "", ""},
        // The first names have run out long before the flower list breaks:
        // the flower list is still read to its end, so the failure is seen.
        {"FlowerListAfterTheFirstNamesRanOut", Broken::flowers, long_list, "Anna\n", 300000, 2, "", "Anna\n"},
        // A failure ends the run with its own status, whatever the order;
        // "Zoe" waits for a flower name after it, which never comes.
        {"FailureWinsOverTheOrderCheck", Broken::flowers, long_list, "Zoe\nAnna\n", 300000, 2, "", ""},
        // After several read-aheads: every first name up to the last whole
        // line of the broken list is decided, no later one.
        {"FlowerListAfterSeveralReadAheads", Broken::flowers, long_list, thirds, 700000, 2,
         every(whole_lines(long_list, 700000), 3, true), ""},
        {"FirstNameListAfterSeveralReadAheads", Broken::first_names, thirds, long_list, 700000, 1,
         every(whole_lines(long_list, 700000), 3, true), every(whole_lines(long_list, 700000), 3, false)},
    };
    // A cut in the middle of a line, inside a read and at the end of one
    // read-ahead: the line's first part is no entry.
    for (const std::size_t cut : {std::size_t{200000}, std::size_t{VIRAGNEV_READ_SIZE}}) {
        cases.push_back(
            {cut == 200000 ? "FirstNameListCutInsideALine" : "FirstNameListCutInsideALineAtReadAhead",
             Broken::first_names, flowers, long_list, cut, 1, "", whole_lines(long_list, cut)});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadFailure, testing::ValuesIn(read_failure_cases()), case_name);

} // namespace
} // namespace viragnev_test
