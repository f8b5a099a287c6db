// Names as people give them: on Windows in double quotes (a drag into the
// console, Explorer's "Copy as path", any name with a blank), without the
// ".txt" that Explorer hides, from a file Notepad saved; a NUL in an answer.
// On POSIX a name stays a word of bytes.

#include "harness/terminal.hpp"
#include "harness/workspace.hpp"

namespace viragnev_test {
namespace {

// A run whose answers name lists on disk. The flower list holds `flowers`;
// the first-name list `firsts`, unless the case puts other lists there.
struct GivenCase {
    const char* name;
    std::string answers;                                    // what is typed, or the bytes on standard input
    std::vector<std::pair<std::string, std::string>> files; // name on disk (UTF-8) and content
    int status;
    std::string err;   // with the Windows leg's CR LF added
    std::string kozos; // the results when the run succeeds
    std::string kereszt;
};

// Cases print as their names, not as raw bytes.
void PrintTo(const GivenCase& c, std::ostream* os)
{
    *os << c.name;
}

// The sample lists under the names given.
std::vector<std::pair<std::string, std::string>> sample(const std::string& flower_file,
                                                        const std::string& first_file)
{
    return {{flower_file, flowers}, {first_file, firsts}};
}

void put_files(const Workspace& ws, const GivenCase& c)
{
    for (const auto& [name, content] : c.files) {
        fs::create_directories(ws.file(name).parent_path());
        ws.put(name, content);
    }
}

void expect_results(const Workspace& ws, const Outcome& o, const GivenCase& c, const std::string& out)
{
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.out, out);
    EXPECT_EQ(o.err, nl(c.err));
    if (c.status == 0) {
        EXPECT_BYTES(ws.get("kozosnev.txt"), nl(c.kozos));
        EXPECT_BYTES(ws.get("kereszt.txt"), nl(c.kereszt));
    } else {
        EXPECT_FALSE(ws.get("kozosnev.txt"));
        EXPECT_FALSE(ws.get("kereszt.txt"));
    }
}

// Answers from a file, on the platform each table is for.
class GivenInAFile : public testing::TestWithParam<GivenCase> {};
class GivenInAFileOnWindows : public GivenInAFile {};
class GivenInAFileOnPosix : public GivenInAFile {};

void run_given_in_a_file(const GivenCase& c)
{
    Workspace ws;
    put_files(ws, c);
    const Outcome o = ws.run(c.answers, {{}, {}, locale_env(false)});
    expect_results(ws, o, c, nl(prompts));
}

TEST_P(GivenInAFile, OpensTheFileMeant)
{
    run_given_in_a_file(GetParam());
}

TEST_P(GivenInAFileOnWindows, OpensTheFileMeant)
{
    if (!windows_leg()) {
        GTEST_SKIP() << "quotes and the hidden .txt are Windows'";
    }
    run_given_in_a_file(GetParam());
}

TEST_P(GivenInAFileOnPosix, OpensTheFileMeant)
{
    if (windows_leg()) {
        GTEST_SKIP() << "on Windows quotes group a name, and .txt may be added";
    }
    run_given_in_a_file(GetParam());
}

const std::string nul_flower_answer = std::string("viragok.txt\0x", 13);
const std::string nul_first_answer = std::string("nevek.txt\0x", 11);

// Both platforms.
INSTANTIATE_TEST_SUITE_P(
    Cases, GivenInAFile,
    testing::Values(
        // Notepad begins a file it saves as UTF-8 with its signature.
        GivenCase{"SignatureBeforeTheAnswers", utf8_signature + "viragok.txt\r\nnevek.txt\r\n",
                  sample("viragok.txt", "nevek.txt"), 0, "", "Rozsa\n", "Anna\nZsuzsa\n"},
        // Notepad's UTF-8: on Windows read as UTF-8, on POSIX the same bytes.
        GivenCase{"Utf8AccentedName", utf8_signature + "vir\xc3\xa1gok.txt\nnevek.txt\n",
                  sample("vir\xc3\xa1gok.txt", "nevek.txt"), 0, "", "Rozsa\n", "Anna\nZsuzsa\n"},
        // A NUL names no file, though the bytes before it do; reported as it came.
        GivenCase{"NulInTheFlowerAnswer", nul_flower_answer + "\nnevek.txt\n",
                  sample("viragok.txt", "nevek.txt"), 2, "hibas:" + nul_flower_answer + "\n", "", ""},
        GivenCase{"NulInTheFirstNameAnswer", "viragok.txt\n" + nul_first_answer + "\n",
                  sample("viragok.txt", "nevek.txt"), 1, "hibas:" + nul_first_answer + "\n", "", ""},
        // Part of a signature is part of the name.
        GivenCase{"TwoBytesOfASignatureBelongToTheName", "\xef\xbbviragok.txt\nnevek.txt\n",
                  sample("viragok.txt", "nevek.txt"), 2, "hibas:\xef\xbbviragok.txt\n", "", ""}),
    case_name);

// In the ANSI code page of the Windows leg (1252), Ú is 0xDA.
INSTANTIATE_TEST_SUITE_P(
    Cases, GivenInAFileOnWindows,
    testing::Values(GivenCase{"QuotedPathWithABlankAndAnAccent", "\"\xdaj mappa\\viragok.txt\"\nnevek.txt\n",
                              sample("\xc3\x9aj mappa/viragok.txt", "nevek.txt"), 0, "", "Rozsa\n",
                              "Anna\nZsuzsa\n"},
                    GivenCase{"BothQuotedOnOneLine", "\"vir\xe1gok list\xe1ja.txt\" \"nevek.txt\"\n",
                              sample("vir\xc3\xa1gok list\xc3\xa1ja.txt", "nevek.txt"), 0, "", "Rozsa\n",
                              "Anna\nZsuzsa\n"},
                    GivenCase{"QuotesAroundNamesWithoutBlanks", "\"viragok.txt\"\n\"nevek.txt\"\n",
                              sample("viragok.txt", "nevek.txt"), 0, "", "Rozsa\n", "Anna\nZsuzsa\n"},
                    GivenCase{"QuotedAndPlainOnOneLine", "\"uj viragok.txt\" nevek.txt\n",
                              sample("uj viragok.txt", "nevek.txt"), 0, "", "Rozsa\n", "Anna\nZsuzsa\n"},
                    // A quote left open runs to the end of its line, CR LF not included.
                    GivenCase{"OpenQuoteRunsToTheLineEnd", "viragok.txt\r\n\"uj nevek.txt\r\n",
                              sample("viragok.txt", "uj nevek.txt"), 0, "", "Rozsa\n", "Anna\nZsuzsa\n"},
                    GivenCase{"EmptyQuotesAreAnEmptyName", "viragok.txt\n\"\"\n",
                              sample("viragok.txt", "nevek.txt"), 1, "hibas:\n", "", ""},
                    // Explorer hides the extension; Notepad adds one to a typed one.
                    GivenCase{"HiddenExtension", "viragok\nnevek\n", sample("viragok.txt", "nevek.txt"), 0,
                              "", "Rozsa\n", "Anna\nZsuzsa\n"},
                    GivenCase{"ExtensionTwice", "viragok.txt\nnevek.txt\n",
                              sample("viragok.txt", "nevek.txt.txt"), 0, "", "Rozsa\n", "Anna\nZsuzsa\n"},
                    // A name that opens as given is never extended.
                    GivenCase{"NameThatOpensIsNotExtended",
                              "viragok.txt\nnevek\n",
                              {{"viragok.txt", flowers}, {"nevek", "Zoltan\n"}, {"nevek.txt", firsts}},
                              0,
                              "",
                              "",
                              "Zoltan\n"},
                    GivenCase{"MissingNameIsReportedAsGiven", "viragok\nnincs\n",
                              sample("viragok.txt", "nevek.txt"), 1, "hibas:nincs\n", "", ""},
                    // Excel saves lists as .csv, and Explorer hides that too.
                    GivenCase{"HiddenCsvExtension", "viragok\nnevek\n", sample("viragok.csv", "nevek.csv"), 0,
                              "", "Rozsa\n", "Anna\nZsuzsa\n"},
                    GivenCase{"TxtBeforeCsv",
                              "viragok\nnevek\n",
                              {{"viragok.txt", flowers}, {"nevek.txt", firsts}, {"nevek.csv", "Zoltan\n"}},
                              0,
                              "",
                              "Rozsa\n",
                              "Anna\nZsuzsa\n"},
                    // A folder of the name as given (here with a file in it)
                    // does not stop the search.
                    GivenCase{"FolderOfTheNameTriesTxt",
                              "viragok\nnevek\n",
                              {{"viragok.txt", flowers}, {"nevek/x.txt", ""}, {"nevek.txt", firsts}},
                              0,
                              "",
                              "Rozsa\n",
                              "Anna\nZsuzsa\n"},
                    GivenCase{"FolderOfTheNameTriesCsv",
                              "viragok\nnevek\n",
                              {{"viragok/x.txt", ""}, {"viragok.csv", flowers}, {"nevek.txt", firsts}},
                              0,
                              "",
                              "Rozsa\n",
                              "Anna\nZsuzsa\n"},
                    // Bytes cut short inside a UTF-8 letter are no UTF-8:
                    // read in the ANSI code page, 0xC3 is Ã.
                    GivenCase{"NameCutInsideAUtf8LetterIsAnsi", "vir\xc3\xa1gok\xc3\nnevek.txt\n",
                              sample("vir\xc3\x83\xc2\xa1gok\xc3\x83", "nevek.txt"), 0, "", "Rozsa\n",
                              "Anna\nZsuzsa\n"},
                    GivenCase{"FolderAloneIsReportedAsGiven",
                              "viragok\nnevek\n",
                              {{"viragok.txt", flowers}, {"nevek/x.txt", firsts}},
                              1,
                              "hibas:nevek\n",
                              "",
                              ""}),
    case_name);

INSTANTIATE_TEST_SUITE_P(
    Cases, GivenInAFileOnPosix,
    testing::Values(GivenCase{"QuotesAreBytes", "\"viragok.txt\"\nnevek.txt\n",
                              sample("viragok.txt", "nevek.txt"), 2, "hibas:\"viragok.txt\"\n", "", ""},
                    GivenCase{"NoExtensionIsAdded", "viragok\nnevek.txt\n",
                              sample("viragok.txt", "nevek.txt"), 2, "hibas:viragok\n", "", ""},
                    GivenCase{"QuotedNameWithABlankIsTwoWords", "\"uj viragok.txt\"\n",
                              sample("uj viragok.txt", "nevek.txt"), 1, "hibas:viragok.txt\"\n", "", ""}),
    case_name);

// The same, typed at the console (Windows only: on POSIX a terminal gives
// bytes, as a file does). The names reach the console in UTF-8 here.
class GivenAtTheConsole : public testing::TestWithParam<GivenCase> {};

TEST_P(GivenAtTheConsole, OpensTheFileMeant)
{
    if (!windows_leg()) {
        GTEST_SKIP() << "quotes and the hidden .txt are Windows'";
    }
    const GivenCase& c = GetParam();
    Workspace ws;
    put_files(ws, c);
    Options options;
    options.env = locale_env(false);
    Started started = ws.start(options, Input::terminal);
    // Each line of the answers is typed once its question has come; both
    // names on one line answer both questions.
    std::istringstream lines(c.answers);
    std::size_t question = 1;
    for (std::string line; std::getline(lines, line); ++question) {
        type_answer(ws, started, question, line);
    }
    press_enter_when_asked(ws, started);
    const Outcome o = ws.finish(std::move(started));
    expect_results(ws, o, c, typed_out());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GivenAtTheConsole,
    testing::Values(
        GivenCase{"QuotedPathWithABlankAndAnAccent", "\"\xc3\x9aj mappa\\vir\xc3\xa1gok.txt\"\nnevek.txt\n",
                  sample("\xc3\x9aj mappa/vir\xc3\xa1gok.txt", "nevek.txt"), 0, "", "Rozsa\n",
                  "Anna\nZsuzsa\n"},
        GivenCase{"BothQuotedOnOneLine", "\"uj viragok.txt\" \"uj nevek.txt\"\n",
                  sample("uj viragok.txt", "uj nevek.txt"), 0, "", "Rozsa\n", "Anna\nZsuzsa\n"},
        GivenCase{"OpenQuoteRunsToTheLineEnd", "viragok.txt\n\"uj nevek.txt\n",
                  sample("viragok.txt", "uj nevek.txt"), 0, "", "Rozsa\n", "Anna\nZsuzsa\n"},
        GivenCase{"EmptyQuotesAreAnEmptyName", "viragok.txt\n\"\"\n", sample("viragok.txt", "nevek.txt"), 1,
                  "hibas:\n", "", ""},
        GivenCase{"HiddenExtension", "viragok\nnevek\n", sample("viragok.txt", "nevek.txt"), 0, "", "Rozsa\n",
                  "Anna\nZsuzsa\n"},
        // Names of one letter, and a tab between two names.
        GivenCase{"OneLetterNames", "v\nk\n", sample("v", "k"), 0, "", "Rozsa\n", "Anna\nZsuzsa\n"},
        GivenCase{"TabBetweenTwoNames", "viragok.txt\tnevek.txt\n", sample("viragok.txt", "nevek.txt"), 0, "",
                  "Rozsa\n", "Anna\nZsuzsa\n"}),
    case_name);

// The Enter pressed the instant its request appears ends the wait, every
// time: what was typed before is cleared before the request is printed.
TEST(Typed, EnterTheInstantItIsAskedEndsTheWait)
{
    if (!windows_leg()) {
        GTEST_SKIP() << "only a Windows console of its own asks for Enter";
    }
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Workspace ws;
        ws.put("viragok.txt", flowers);
        ws.put("nevek.txt", firsts);
        Options options;
        options.env = locale_env(false);
        Started started = ws.start(options, Input::terminal);
        type_answer(ws, started, 1, "viragok.txt nevek.txt");
        press_enter_when_asked(ws, started);
        const Outcome o = ws.finish(std::move(started));
        expect_sample_run(ws, o, 0, "", typed_out());
        if (HasFailure()) {
            break;
        }
    }
}

// An Enter pressed after the request has appeared and before the program
// reads it ends the wait: what was typed before is cleared before the
// request, not after. A copy of the program waits at that moment until the
// Enter is in the console's input.
TEST(Typed, EnterPressedBeforeTheRequestIsReadEndsTheWait)
{
    if (!windows_leg()) {
        GTEST_SKIP() << "only a Windows console of its own asks for Enter";
    }
    Workspace ws;
    ws.put("viragok.txt", flowers);
    ws.put("nevek.txt", firsts);
    Options options;
    options.env = locale_env(false);
    options.program = VIRAGNEV_ENTER_WAIT_PATH;
    Started started = ws.start(options, Input::terminal);
    type_answer(ws, started, 1, "viragok.txt nevek.txt");
    press_enter_when_asked(ws, started);
    EXPECT_TRUE(eventually([&] { return !running(started); })) << "the Enter did not end the wait";
    const Outcome o = ws.finish(std::move(started));
    expect_sample_run(ws, o, 0, "", typed_out());
}

} // namespace
} // namespace viragnev_test
