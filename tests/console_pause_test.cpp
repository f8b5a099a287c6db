// The wait for Enter before the program ends, where a console was made for
// it alone, as after a double-click in Explorer: the window would otherwise
// close before what the program printed last could be read.

#include "harness/terminal.hpp"
#include "harness/workspace.hpp"

namespace viragnev_test {
namespace {

// The request for Enter is answered by an Enter pressed after it: the words
// typed after the second name on its line do not count, and the status
// arrives only once Enter has been pressed.
TEST(Typed, WaitsForEnterAfterEverythingTypedBefore)
{
    Workspace ws;
    ws.put("viragok.txt", flowers);
    ws.put("nevek.txt", firsts);
    Options options;
    options.env = locale_env(false);
    Started started = ws.start(options, Input::terminal);
    type_answer(ws, started, 1, "viragok.txt");
    // Longer than one read of the console takes at a time.
    type_answer(ws, started, 2, "nevek.txt tobb szo " + std::string(5000, 'x'));
    press_enter_when_asked(ws, started, std::chrono::milliseconds(1500));
    const Outcome o = ws.finish(std::move(started));
    expect_sample_run(ws, o, 0, "", typed_out());
}

// A run that fails at its second result, after the first was made anew in
// place of an earlier one and then put back: it still asks for Enter, its
// console untouched by what it closed, and the earlier result stays.
TEST(Typed, ARunThatPutsAResultBackStillWaitsForEnter)
{
    Workspace ws;
    ws.put("viragok.txt", flowers);
    ws.put("nevek.txt", firsts);
    ws.put("kozosnev.txt", "Korabbi\r\nfutas\r\n");
    fs::create_directory(ws.file("kereszt.txt"));
    Options options;
    options.env = locale_env(false);
    Started started = ws.start(options, Input::terminal);
    type_answer(ws, started, 1, "viragok.txt");
    type_answer(ws, started, 2, "nevek.txt");
    press_enter_when_asked(ws, started);
    const Outcome o = ws.finish(std::move(started));
    EXPECT_EQ(o.status, 3);
    EXPECT_EQ(o.out, typed_out());
    EXPECT_EQ(o.err, nl("hibas:kereszt.txt\n"));
    EXPECT_BYTES(ws.get("kozosnev.txt"), "Korabbi\r\nfutas\r\n");
    EXPECT_TRUE(fs::is_directory(ws.file("kereszt.txt")));
}

// Lines typed ahead while the program works are not the Enter either: a
// user who pressed Enter twice would see the window vanish. The list is long,
// so that the run is still merging when they arrive.
TEST(Typed, LinesTypedAheadAreNotTheEnter)
{
    if (!windows_leg()) {
        GTEST_SKIP() << "only a Windows console of its own asks for Enter";
    }
    Workspace ws;
    std::string many;
    for (int i = 0; i < 1000000; ++i) {
        many += "Nev" + std::to_string(1000000 + i) + "\n";
    }
    ws.put("viragok.txt", "");
    ws.put("nevek.txt", many);
    Options options;
    options.env = locale_env(false);
    Started started = ws.start(options, Input::terminal);
    type_answer(ws, started, 1, "viragok.txt");
    type_answer(ws, started, 2, "nevek.txt");
    send(started.input, "elore\r\r");
    press_enter_when_asked(ws, started, std::chrono::milliseconds(1500));
    const Outcome o = ws.finish(std::move(started));
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, typed_out());
    EXPECT_BYTES(ws.get("kereszt.txt"), nl(many));
}

// Started from cmd, the console is cmd's and stays open after the program:
// nothing is asked.
TEST(Typed, NothingIsAskedInTheConsoleOfCmd)
{
    if (!windows_leg()) {
        GTEST_SKIP() << "cmd is Windows";
    }
    Workspace ws;
    ws.put("viragok.txt", flowers);
    ws.put("nevek.txt", firsts);
    Options options;
    options.env = locale_env(false);
    options.through_cmd = true;
    Started started = ws.start(options, Input::terminal);
    type_answer(ws, started, 1, "viragok.txt");
    type_answer(ws, started, 2, "nevek.txt");
    const Outcome o = ws.finish(std::move(started));
    expect_sample_run(ws, o, 0, "", nl(prompts));
}

// The console's input ends (its window is closed) before the second answer:
// that name stays empty and cannot be opened, and the wait for Enter, which
// can never come, does not hold the program up.
TEST(Typed, ConsoleInputEndsBeforeTheSecondAnswer)
{
    Workspace ws;
    ws.put("viragok.txt", flowers);
    ws.put("nevek.txt", firsts);
    Options options;
    options.env = locale_env(false);
    options.ignore_hangup = true;
    Started started = ws.start(options, Input::terminal);
    type_answer(ws, started, 1, "viragok.txt");
    EXPECT_TRUE(eventually([&] { return ws.output_so_far() == nl(prompts); })) << ws.output_so_far();
    close(started.input);
    started.input = -1;
    started.terminal = false;
    const Outcome o = ws.finish(std::move(started));
    expect_sample_run(ws, o, 1, nl("hibas:\n"), typed_out());
}

// Whatever the run's status, the request for Enter comes after everything
// else it printed, and the status stays as it was.
struct PauseCase {
    const char* name;
    void (*setup)(const Workspace&);
    std::string typed_firsts;
    int status;
    std::string err;
};

// Cases print as their names.
void PrintTo(const PauseCase& c, std::ostream* os)
{
    *os << c.name;
}

class Pause : public testing::TestWithParam<PauseCase> {};

TEST_P(Pause, KeepsTheStatusOfTheRun)
{
    const PauseCase& c = GetParam();
    Workspace ws;
    ws.put("viragok.txt", flowers);
    ws.put("nevek.txt", firsts);
    ws.put("rendezetlen.txt", "Zsuzsa\nAnna\n");
    c.setup(ws);
    Options options;
    options.env = locale_env(false);
    Started started = ws.start(options, Input::terminal);
    type_answer(ws, started, 1, "viragok.txt");
    type_answer(ws, started, 2, c.typed_firsts);
    if (windows_leg()) {
        // Standard error is a file, written before the request comes.
        EXPECT_TRUE(eventually([&] { return ws.output_so_far() == typed_out(); })) << ws.output_so_far();
        EXPECT_EQ(ws.error_so_far(), nl(c.err));
    }
    press_enter_when_asked(ws, started);
    const Outcome o = ws.finish(std::move(started));
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.out, typed_out());
    EXPECT_EQ(o.err, nl(c.err));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Pause,
    testing::Values(
        PauseCase{"CompleteRun", [](const Workspace&) {}, "nevek.txt", 0, ""},
        PauseCase{"MissingFirstNameFile", [](const Workspace&) {}, "nincs.txt", 1, "hibas:nincs.txt\n"},
        PauseCase{"MissingFlowerFile", [](const Workspace& ws) { fs::remove(ws.file("viragok.txt")); },
                  "nevek.txt", 2, "hibas:viragok.txt\n"},
        PauseCase{"ResultCannotBeCreated",
                  [](const Workspace& ws) { fs::create_directory(ws.file("kereszt.txt")); }, "nevek.txt", 3,
                  "hibas:kereszt.txt\n"},
        PauseCase{"UnsortedList", [](const Workspace&) {}, "rendezetlen.txt", 4,
                  "rendezetlen:rendezetlen.txt\n"}),
    case_name);

} // namespace
} // namespace viragnev_test
