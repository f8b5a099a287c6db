// Typing at the program's console: a pseudo-terminal, and the locales in
// which wine reads what is typed there.

#pragma once

#include "workspace.hpp"

namespace viragnev_test {

// A folder with the Hungarian locale, generated at build time where the
// system has the sources; empty where it has not.
inline std::string hungarian_locales()
{
#ifdef HUNGARIAN_LOCPATH
    if (fs::exists(fs::path(HUNGARIAN_LOCPATH) / "hu_HU.UTF-8")) {
        return HUNGARIAN_LOCPATH;
    }
#endif
    return "";
}

// The environment of a run in the default locale or in the Hungarian one;
// wine takes its code pages from it. Skips the case on the Windows leg when
// the Hungarian locale could not be made.
inline std::vector<std::pair<std::string, std::string>> locale_env(bool hungarian)
{
    if (!hungarian) {
        return {{"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}};
    }
    const std::string locales = hungarian_locales();
    if (locales.empty()) {
        return {{"LANG", "hu_HU.UTF-8"}, {"LC_ALL", "hu_HU.UTF-8"}};
    }
    return {{"LANG", "hu_HU.UTF-8"}, {"LC_ALL", "hu_HU.UTF-8"}, {"LOCPATH", locales}};
}

#define SKIP_WITHOUT_LOCALE(hungarian)                                                                       \
    if ((hungarian) && windows_leg() && hungarian_locales().empty()) {                                       \
        GTEST_SKIP() << "no hu_HU.UTF-8 locale (localedef and its sources were not found at build time)";    \
    }

// Whether what is typed now reaches the program. Under wine the console
// first puts the terminal into raw mode; what is typed before that is lost.
inline bool console_listens(const Started& started)
{
    termios mode{};
    return !windows_leg() || (tcgetattr(started.input, &mode) == 0 && (mode.c_lflag & ICANON) == 0);
}

// Types `answer` and Enter at the program's terminal once it has asked its
// `question`-th question and listens.
inline void type_answer(const Workspace& ws, Started& started, std::size_t question,
                        const std::string& answer)
{
    const bool ready = eventually([&] {
        drain(started.input, started.screen);
        const std::string out = ws.output_so_far();
        std::size_t asked = 0;
        for (auto at = out.find("fajlt:"); at != std::string::npos; at = out.find("fajlt:", at + 1)) {
            ++asked;
        }
        return asked >= question && console_listens(started);
    });
    EXPECT_TRUE(ready) << "question " << question
                       << " did not come; output so far: " << testing::PrintToString(ws.output_so_far());
    send(started.input, answer + "\r");
}

// What a terminal shows, without the escape sequences that wine's console
// sends around its output.
inline std::string without_escapes(const std::string& screen)
{
    std::string shown;
    for (std::size_t i = 0; i < screen.size(); ++i) {
        if (screen[i] == '\x1b' && i + 1 < screen.size() && screen[i + 1] == '[') {
            i += 2;
            while (i < screen.size() && (screen[i] < '@' || screen[i] > '~')) {
                ++i;
            }
            continue;
        }
        shown += screen[i];
    }
    return shown;
}

// What a program says before it ends in a console of its own, as after a
// double-click in Explorer: once it has said everything else, it waits for
// Enter, so that the window does not close before it has been read.
inline const std::string pause_line = "A kilepeshez nyomja meg az Entert.\n";

// What the program writes to standard output when its answers are typed:
// a program that wine starts from a terminal is its console's only Windows
// process, so on the Windows leg it asks for Enter before it ends.
inline std::string typed_out()
{
    return nl(prompts) + (windows_leg() ? nl(pause_line) : "");
}

// Whether a started program is still running (it is not reaped).
inline bool running(const Started& started)
{
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(started.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
}

// On the Windows leg: waits until the program has written `out`, which ends
// with the request for Enter, and listens; sees that it does wait, after
// `reading` (the time a user takes to read), and presses Enter. On POSIX
// nothing is asked, and the program ends by itself.
inline void press_enter_when_asked(const Workspace& ws, Started& started,
                                   std::chrono::milliseconds reading = std::chrono::milliseconds(0),
                                   const std::string& out = typed_out())
{
    if (!windows_leg()) {
        return;
    }
    const bool asked = eventually([&] {
        drain(started.input, started.screen);
        return ws.output_so_far() == out && console_listens(started);
    });
    EXPECT_TRUE(asked) << "no request for Enter; output so far: "
                       << testing::PrintToString(ws.output_so_far());
    std::this_thread::sleep_for(reading);
    EXPECT_TRUE(running(started)) << "the program ended without waiting for Enter";
    send(started.input, "\r");
}

// A run on the sample lists `flowers` and `firsts` that ended with `status`
// and wrote `out`: both results when it succeeded, none when it failed, and
// `err`.
inline void expect_sample_run(const Workspace& ws, const Outcome& o, int status, const std::string& err,
                              const std::string& out)
{
    EXPECT_EQ(o.status, status);
    EXPECT_EQ(o.out, out);
    EXPECT_BYTES(o.err, err);
    if (status == 0) {
        EXPECT_BYTES(ws.get("kozosnev.txt"), nl("Rozsa\n"));
        EXPECT_BYTES(ws.get("kereszt.txt"), nl("Anna\nZsuzsa\n"));
    } else {
        EXPECT_FALSE(ws.get("kozosnev.txt"));
        EXPECT_FALSE(ws.get("kereszt.txt"));
    }
}

} // namespace viragnev_test
