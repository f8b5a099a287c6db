// File names with accented letters, typed at a terminal or given through a
// redirected standard input.
//
// On Windows a console hands the program what was typed in the console's
// code page, while a file or a pipe holds bytes in the ANSI code page, which
// is how a narrow file name is read. Under wine the terminal's UTF-8 becomes
// the console code page of the locale: 437 by default (\xe9 is 0x82), 852 in
// Hungarian (\xc5\x91 is 0x8B); the ANSI ones are 1252 and 1250, and wine
// keeps file names in UTF-8 on Linux. On POSIX a name is its bytes.

#include "harness/terminal.hpp"
#include "harness/workspace.hpp"

namespace viragnev_test {
namespace {

struct TypedCase {
    const char* name;
    bool hungarian;
    std::string flower_file; // the lists' names on disk, in UTF-8
    std::string first_file;
    std::string typed_flowers; // what the user types, in UTF-8
    std::string typed_firsts;
    int status;
    std::string windows_err; // the Windows build's standard error, in the console code page
};

// Cases print as their names, not as raw bytes.
void PrintTo(const TypedCase& c, std::ostream* os)
{
    *os << c.name;
}

class Typed : public testing::TestWithParam<TypedCase> {};

TEST_P(Typed, OpensTheFileWhoseNameWasTyped)
{
    const TypedCase& c = GetParam();
    SKIP_WITHOUT_LOCALE(c.hungarian);
    Workspace ws;
    ws.put(c.flower_file, flowers);
    ws.put(c.first_file, firsts);
    Options options;
    options.env = locale_env(c.hungarian);
    Started started = ws.start(options, Input::terminal);
    type_answer(ws, started, 1, c.typed_flowers);
    type_answer(ws, started, 2, c.typed_firsts);
    press_enter_when_asked(ws, started);
    const Outcome o = ws.finish(std::move(started));
    const std::string& failed = c.status == 1 ? c.typed_firsts : c.typed_flowers;
    expect_sample_run(ws, o, c.status,
                      c.status == 0   ? ""
                      : windows_leg() ? c.windows_err
                                      : "hibas:" + failed + "\n",
                      typed_out());
}

// Under wine the console code page of the default locale is 437, which has
// é (0x82) and á (0xA0) but neither ő nor ű; 852, the Hungarian one, has all
// (ő 0x8B, ű 0xFB). A name typed at the console arrives whole either way; a
// report written to a file shows it in the console's code page, and a letter
// the code page lacks as '?'.
INSTANTIATE_TEST_SUITE_P(
    Cases, Typed,
    testing::Values(
        TypedCase{"PlainNames", false, "viragok.txt", "nevek.txt", "viragok.txt", "nevek.txt", 0, ""},
        TypedCase{"AccentedFlowerFile", false, "vir\xc3\xa1gok.txt", "nevek.txt", "vir\xc3\xa1gok.txt",
                  "nevek.txt", 0, ""},
        TypedCase{"AccentedFirstNameFile", false, "viragok.txt", "keresztnevek_\xc3\xa9.txt", "viragok.txt",
                  "keresztnevek_\xc3\xa9.txt", 0, ""},
        TypedCase{"MissingAccentedFile", false, "viragok.txt", "nevek.txt", "viragok.txt",
                  "nincs_\xc3\xa9.txt", 1, "hibas:nincs_\x82.txt\r\n"},
        TypedCase{"LettersTheConsoleCodePageLacks", false, "vir\xc3\xa1gok_\xc5\x91.txt",
                  "nevek_\xc5\xb1.txt", "vir\xc3\xa1gok_\xc5\x91.txt", "nevek_\xc5\xb1.txt", 0, ""},
        TypedCase{"MissingFileWithALetterTheCodePageLacks", false, "viragok.txt", "nevek.txt", "viragok.txt",
                  "nincs_\xc5\x91\xc3\xa9.txt", 1, "hibas:nincs_?\x82.txt\r\n"},
        TypedCase{"HungarianAccentedFiles", true, "vir\xc3\xa1gok.txt", "nevek_\xc5\x91.txt",
                  "vir\xc3\xa1gok.txt", "nevek_\xc5\x91.txt", 0, ""},
        TypedCase{"HungarianLongU", true, "vir\xc3\xa1gok_\xc5\xb1.txt", "nevek_\xc5\x91.txt",
                  "vir\xc3\xa1gok_\xc5\xb1.txt", "nevek_\xc5\x91.txt", 0, ""},
        TypedCase{"HungarianMissingAccentedFile", true, "viragok.txt", "nevek.txt", "nincs_\xc5\x91.txt",
                  "nevek.txt", 2, "hibas:nincs_\x8b.txt\r\n"},
        TypedCase{"HungarianMissingFileWithLongU", true, "viragok.txt", "nevek.txt", "viragok.txt",
                  "nincs_\xc5\xb1.txt", 1, "hibas:nincs_\xfb.txt\r\n"}),
    case_name);

// Where standard error is the console too, the report shows the letters that
// were typed, not the console code page's bytes read as something else, and
// also those that the console code page lacks.
TEST(Typed, ReportOnTheConsoleShowsTheTypedName)
{
    Workspace ws;
    ws.put("viragok.txt", flowers);
    Options options;
    options.env = locale_env(false);
    options.error_on_terminal = true;
    Started started = ws.start(options, Input::terminal);
    type_answer(ws, started, 1, "viragok.txt");
    type_answer(ws, started, 2, "nincs_\xc3\xa9\xc5\x91.txt");
    press_enter_when_asked(ws, started);
    const Outcome o = ws.finish(std::move(started));
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, typed_out());
    const std::string shown = without_escapes(o.screen);
    const std::string report = "hibas:nincs_\xc3\xa9\xc5\x91.txt\r";
    const std::size_t at = shown.find(report);
    EXPECT_NE(at, std::string::npos) << testing::PrintToString(shown);
    // Once.
    EXPECT_EQ(shown.find("hibas:", at + 1), std::string::npos) << testing::PrintToString(shown);
}

struct RedirectedCase {
    const char* name;
    bool hungarian;
    std::string answers;     // the bytes on standard input, in the ANSI code page
    std::string flower_file; // the lists' names on disk on the Windows leg, in UTF-8; on
    std::string first_file;  // POSIX the answers' bytes where the run succeeds, these where not
    int status;
};

// Cases print as their names, not as raw bytes.
void PrintTo(const RedirectedCase& c, std::ostream* os)
{
    *os << c.name;
}

class Redirected : public testing::TestWithParam<RedirectedCase> {};

TEST_P(Redirected, OpensTheFileTheBytesName)
{
    const RedirectedCase& c = GetParam();
    SKIP_WITHOUT_LOCALE(c.hungarian);
    std::istringstream given(c.answers);
    std::string flower_answer;
    std::string first_answer;
    given >> flower_answer >> first_answer;
    Workspace ws;
    const bool answers_name_the_files = !windows_leg() && c.status == 0;
    ws.put(answers_name_the_files ? flower_answer : c.flower_file, flowers);
    ws.put(answers_name_the_files ? first_answer : c.first_file, firsts);
    const Outcome o = ws.run(c.answers, {{}, {}, locale_env(c.hungarian)});
    const std::string& failed = c.status == 1 ? first_answer : flower_answer;
    expect_sample_run(ws, o, c.status, c.status == 0 ? "" : nl("hibas:" + failed + "\n"), nl(prompts));
}

// A program whose standard error is a console has a console even when its
// input is a file, as when started from cmd with its input redirected; the
// file's bytes are still in the ANSI code page, not in the console's.
TEST(Redirected, AnsiNameWhileTheProgramHasAConsole)
{
    Workspace ws;
    const std::string answers_in_ansi = "vir\xe1gok.txt\nnevek.txt\n";
    ws.put(windows_leg() ? "vir\xc3\xa1gok.txt" : "vir\xe1gok.txt", flowers);
    ws.put("nevek.txt", firsts);
    Options options;
    options.env = locale_env(false);
    options.error_on_terminal = true;
    const Outcome o = ws.run(answers_in_ansi, options);
    expect_sample_run(ws, o, 0, "", nl(prompts));
    EXPECT_EQ(without_escapes(o.screen), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Redirected,
    testing::Values(RedirectedCase{"AnsiFlowerFile", false, "vir\xe1gok.txt\nnevek.txt\n",
                                   "vir\xc3\xa1gok.txt", "nevek.txt", 0},
                    RedirectedCase{"AnsiFirstNameFile", false, "viragok.txt\nkeresztnevek_\xe9.txt\n",
                                   "viragok.txt", "keresztnevek_\xc3\xa9.txt", 0},
                    // The file on disk has another name: the bytes name no file.
                    RedirectedCase{"MissingAnsiFile", false, "viragok.txt\nnincs_\xe9.txt\n", "viragok.txt",
                                   "nincs.txt", 1},
                    // In 1250, 0xF5 is the Hungarian long o, which Latin-1 reads as o with a tilde.
                    RedirectedCase{"HungarianAnsiFile", true, "viragok.txt\nnevek_\xf5.txt\n", "viragok.txt",
                                   "nevek_\xc5\x91.txt", 0}),
    case_name);

} // namespace
} // namespace viragnev_test
