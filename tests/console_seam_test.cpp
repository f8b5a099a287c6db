// The Windows console as a real one can be set up, beyond what a terminal
// under wine gives by itself: another input mode, input and output code
// pages set apart, keys written into the console's input. The program runs
// under tests/console_launcher.cpp, which sets the console up and starts it.

#include "harness/terminal.hpp"
#include "harness/workspace.hpp"

namespace viragnev_test {
namespace {

// The program under the launcher, with the launcher's `setup` options.
Options launched(std::vector<std::string> setup)
{
    Options options = under_launcher(std::move(setup));
    options.env = locale_env(false);
    return options;
}

#define SKIP_OFF_WINDOWS()                                                                                   \
    if (!windows_leg()) {                                                                                    \
        GTEST_SKIP() << "the launcher sets up a Windows console";                                            \
    }

// Ctrl-Z at the start of a line ends the console's input, as in other console
// programs: the flower name stays empty, and the first-name question does not
// wait for the input that can no longer come.
TEST(Console, CtrlZEndsTheInput)
{
    SKIP_OFF_WINDOWS();
    Workspace ws;
    Started started = ws.start(launched({"--ctrl-z"}), Input::terminal);
    const Outcome o = ws.finish(std::move(started));
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, nl(prompts));
    EXPECT_EQ(o.err, nl("hibas:\n"));
}

// A report written to a file shows a typed name in the console's output code
// page, in which the one who typed it reads the console (1252 here: é is
// 0xE9), not in its input code page (437: é is 0x82).
TEST(Console, ReportInAFileUsesTheOutputCodePage)
{
    SKIP_OFF_WINDOWS();
    Workspace ws;
    ws.put("viragok.txt", flowers);
    Started started = ws.start(launched({"--in-cp", "437", "--out-cp", "1252"}), Input::terminal);
    type_answer(ws, started, 1, "viragok.txt");
    type_answer(ws, started, 2, "nincs_\xc3\xa9.txt");
    const Outcome o = ws.finish(std::move(started));
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "hibas:nincs_\xe9.txt\r\n");
}

// Without line input, as a parent may leave the console, the answers still
// come as typed, and in a console of its own the wait before the end takes
// only Enter (a CR there), not any key.
TEST(Console, WithoutLineInput)
{
    SKIP_OFF_WINDOWS();
    Workspace ws;
    ws.put("viragok.txt", flowers);
    ws.put("nevek.txt", firsts);
    Started started = ws.start(launched({"--in-mode", "1", "--alone"}), Input::terminal);
    type_answer(ws, started, 1, "viragok.txt nevek.txt");
    EXPECT_TRUE(eventually([&] {
        drain(started.input, started.screen);
        return ws.output_so_far() == typed_out() && console_listens(started);
    })) << testing::PrintToString(ws.output_so_far());
    send(started.input, "x");
    // The time a user takes to read; a key other than Enter must not end it.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_TRUE(running(started)) << "a key other than Enter ended the wait";
    send(started.input, "\r");
    const Outcome o = ws.finish(std::move(started));
    expect_sample_run(ws, o, 0, "", typed_out());
}

// A report on the console ends with CR LF. With processed output off the
// console shows each of the two as a character of its own (wine's terminal
// a '?', a real console a glyph) instead of starting a new line, so the two
// can be counted.
TEST(Console, ReportEndsWithCrLfWithoutProcessedOutput)
{
    SKIP_OFF_WINDOWS();
    Workspace ws;
    ws.put("viragok.txt", flowers);
    Options options = launched({"--out-mode", "0"});
    options.error_on_terminal = true;
    Started started = ws.start(options, Input::terminal);
    type_answer(ws, started, 1, "viragok.txt");
    type_answer(ws, started, 2, "nincs.txt");
    const Outcome o = ws.finish(std::move(started));
    EXPECT_EQ(o.status, 1);
    const std::string shown = without_escapes(o.screen);
    const std::string report = "hibas:nincs.txt";
    const std::size_t at = shown.find(report);
    ASSERT_NE(at, std::string::npos) << testing::PrintToString(shown);
    EXPECT_EQ(shown.substr(at + report.size()), "??") << testing::PrintToString(shown);
}

} // namespace
} // namespace viragnev_test
