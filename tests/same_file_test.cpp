// An input that is itself a result file, under any of its names.

#include "harness/lists.hpp"
#include "harness/shim.hpp"
#include "harness/workspace.hpp"

namespace viragnev_test {
namespace {

struct SameFileCase {
    const char* name;
    std::string input;                                          // the answers
    void (*setup)(const Workspace&);                            // puts the lists in place
    std::vector<std::pair<std::string, std::string>> untouched; // other names and their content
    const char* windows_result = "kereszt.txt";                 // the result that stops the run on Windows
};

// Cases print as their names, not as raw bytes.
void PrintTo(const SameFileCase& c, std::ostream* os)
{
    *os << c.name;
}

// Lists far longer than what is read ahead at a time: a result created over
// an input that has not been read whole would cut the input short.
const std::string big_flowers = numbered(60000, 3);
const std::string big_firsts = numbered(60000, 1);

void firsts_in_kereszt(const Workspace& ws)
{
    ws.put("viragok.txt", big_flowers);
    ws.put("kereszt.txt", big_firsts);
}

class SameFile : public testing::TestWithParam<SameFileCase> {};

TEST_P(SameFile, ReadsTheListAsItStoodBeforeTheRun)
{
    const SameFileCase& c = GetParam();
    Workspace ws;
    c.setup(ws);
    const auto kozos_before = ws.get("kozosnev.txt");
    const auto kereszt_before = ws.get("kereszt.txt");
    const Outcome o = ws.run(c.input);
    EXPECT_EQ(o.out, nl(prompts));
    if (windows_leg()) {
        // An open file cannot lose its name on Windows: the run stops before
        // any result is created.
        EXPECT_EQ(o.status, 3);
        EXPECT_EQ(o.err, nl("hibas:" + std::string(c.windows_result) + "\n"));
        for (const auto& [name, before] :
             {std::pair{"kozosnev.txt", kozos_before}, std::pair{"kereszt.txt", kereszt_before}}) {
            if (before) {
                EXPECT_BYTES(ws.get(name), *before) << name;
            } else {
                EXPECT_FALSE(fs::exists(ws.file(name))) << name;
            }
        }
    } else {
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(o.err, "");
        EXPECT_BYTES(ws.get("kozosnev.txt"), nl(big_flowers));
        EXPECT_BYTES(ws.get("kereszt.txt"), nl(numbered_rest(60000, 3)));
        EXPECT_FALSE(fs::is_symlink(ws.file("kereszt.txt")));
        // The list that had a result's name waited under a name of its own
        // while the run lasted; once the run is complete, that name goes.
        for (const auto& [name, bytes] : listing(ws.dir())) {
            EXPECT_NE(name.rfind("viragnev-", 0), 0U) << name << " is left";
        }
    }
    for (const auto& [name, content] : c.untouched) {
        EXPECT_BYTES(ws.get(name), content) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SameFile,
    testing::Values(
        SameFileCase{"FirstNamesGivenAsKereszt", "viragok.txt\nkereszt.txt\n", firsts_in_kereszt, {}},
        SameFileCase{
            "FirstNamesGivenAsDotSlashKereszt", "viragok.txt\n./kereszt.txt\n", firsts_in_kereszt, {}},
        SameFileCase{"FirstNamesGivenThroughTheParentFolder",
                     "viragok.txt\n../work/kereszt.txt\n",
                     firsts_in_kereszt,
                     {}},
        SameFileCase{"FirstNamesGivenAsKozosnev",
                     "viragok.txt\nkozosnev.txt\n",
                     [](const Workspace& ws) {
                         ws.put("viragok.txt", big_flowers);
                         ws.put("kozosnev.txt", big_firsts);
                     },
                     {},
                     "kozosnev.txt"},
        SameFileCase{"FlowersGivenAsKozosnev",
                     "kozosnev.txt\nnevek.txt\n",
                     [](const Workspace& ws) {
                         ws.put("kozosnev.txt", big_flowers);
                         ws.put("nevek.txt", big_firsts);
                     },
                     {},
                     "kozosnev.txt"},
        SameFileCase{"FlowersGivenAsKereszt",
                     "kereszt.txt\nnevek.txt\n",
                     [](const Workspace& ws) {
                         ws.put("kereszt.txt", big_flowers);
                         ws.put("nevek.txt", big_firsts);
                     },
                     {}},
        SameFileCase{"BothListsAreResults",
                     "kozosnev.txt\nkereszt.txt\n",
                     [](const Workspace& ws) {
                         ws.put("kozosnev.txt", big_flowers);
                         ws.put("kereszt.txt", big_firsts);
                     },
                     {},
                     "kozosnev.txt"},
        SameFileCase{"ResultIsAHardLinkToTheFirstNames",
                     answers,
                     [](const Workspace& ws) {
                         ws.put("viragok.txt", big_flowers);
                         ws.put("nevek.txt", big_firsts);
                         fs::create_hard_link(ws.file("nevek.txt"), ws.file("kereszt.txt"));
                     },
                     {{"nevek.txt", big_firsts}}},
        SameFileCase{"ResultIsASymlinkToTheFlowers",
                     answers,
                     [](const Workspace& ws) {
                         ws.put("viragok.txt", big_flowers);
                         ws.put("nevek.txt", big_firsts);
                         fs::create_symlink("viragok.txt", ws.file("kozosnev.txt"));
                     },
                     {{"viragok.txt", big_flowers}},
                     "kozosnev.txt"},
        SameFileCase{"InputIsASymlinkToAResult",
                     "viragok.txt\nlink.txt\n",
                     [](const Workspace& ws) {
                         firsts_in_kereszt(ws);
                         fs::create_symlink("kereszt.txt", ws.file("link.txt"));
                     },
                     {}}),
    case_name);

// A signal the very moment the name the list is to wait under has been
// made, on a file system where that name is taken with an exclusive create
// before the list is moved onto it: it waits until the list is there and
// known, and then everything goes back as it was, whichever the signal.
class ListAside : public testing::TestWithParam<int> {};

TEST_P(ListAside, ASignalAsItsNameIsMadeChangesNothing)
{
    if (windows_leg()) {
        GTEST_SKIP() << "the signal is raised by the LD_PRELOAD shim";
    }
    const int sig = GetParam();
    Workspace ws;
    ws.put("viragok.txt", flowers);
    ws.put("kereszt.txt", firsts);
    Options options;
    options.env = shim_env({{"SHIM_NO_RENAME_NOREPLACE", "1"},
                            {"SHIM_SIGNAL_AFTER_OPEN_OF", "viragnev-1.tmp"},
                            {"SHIM_SIGNAL", std::to_string(sig)}});
    const Outcome o = ws.run("viragok.txt\nkereszt.txt\n", options);
    EXPECT_EQ(o.signal, sig);
    EXPECT_PRED_FORMAT2(
        same_listing, listing(ws.dir()),
        (std::map<std::string, std::string>{{"viragok.txt", flowers}, {"kereszt.txt", firsts}}));
}

INSTANTIATE_TEST_SUITE_P(Signals, ListAside, testing::ValuesIn(ending_signals()), signal_name);

// A result that is another name of an input, in a folder where names cannot
// be removed: the run stops at the first result that cannot be moved aside,
// kozosnev.txt, before anything is changed; the input keeps its content, and
// so does the other result, left from the last run. Root may remove names anywhere, so a suite
// that runs as root runs this case as user 65534.
struct RemovalCase {
    const char* name;
    const char* result; // a hard link to `input`
    const char* input;
};

// Cases print as their names.
void PrintTo(const RemovalCase& c, std::ostream* os)
{
    *os << c.name;
}

class RemovalFails : public testing::TestWithParam<RemovalCase> {};

TEST_P(RemovalFails, StopsWithStatusThreeAndKeepsTheInput)
{
    if (windows_leg()) {
        GTEST_SKIP() << "an open file cannot lose its name on Windows at all; SameFile covers that";
    }
    const auto& [name, result, input] = GetParam();
    const bool as_other_user = geteuid() == 0;
    if (as_other_user && !other_user_can_run(program_path())) {
        GTEST_SKIP() << "running as root, and user " << other_uid << " cannot run " << program_path();
    }
    Workspace ws;
    ws.put("viragok.txt", big_flowers);
    ws.put("nevek.txt", big_firsts);
    fs::create_hard_link(ws.file(input), ws.file(result));
    const std::string other = std::string(result) == "kereszt.txt" ? "kozosnev.txt" : "kereszt.txt";
    ws.put(other, "Korabbi\nfutas\n");
    ws.lock_folder_for_others();
    Options options;
    options.other_user = as_other_user;
    const Outcome o = ws.run(answers, options);
    EXPECT_EQ(o.status, 3);
    EXPECT_EQ(o.out, prompts);
    EXPECT_EQ(o.err, "hibas:kozosnev.txt\n");
    EXPECT_BYTES(ws.get("viragok.txt"), big_flowers);
    EXPECT_BYTES(ws.get("nevek.txt"), big_firsts);
    EXPECT_BYTES(ws.get(other), "Korabbi\nfutas\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, RemovalFails,
                         testing::Values(RemovalCase{"KeresztLinksTheFirstNames", "kereszt.txt", "nevek.txt"},
                                         RemovalCase{"KozosnevLinksTheFlowers", "kozosnev.txt",
                                                     "viragok.txt"}),
                         case_name);

// Windows names a file without regard to case, and adds the .txt that
// Explorer hides: the run sees the result under the name that opened it,
// and the report names the result, as the program spells it.
struct WindowsNameCase {
    const char* name;
    const char* answers; // one list is a result: kereszt.txt the first names, or kozosnev.txt the flowers
    const char* result;
};

// Cases print as their names.
void PrintTo(const WindowsNameCase& c, std::ostream* os)
{
    *os << c.name;
}

class WindowsName : public testing::TestWithParam<WindowsNameCase> {};

TEST_P(WindowsName, SeesTheResultUnderIt)
{
    if (!windows_leg()) {
        GTEST_SKIP() << "POSIX names are case-sensitive and get no .txt";
    }
    const WindowsNameCase& c = GetParam();
    Workspace ws;
    firsts_in_kereszt(ws);
    ws.put("kozosnev.txt", big_flowers);
    ws.put("nevek.txt", big_firsts);
    const auto expected = listing(ws.dir());
    const Outcome o = ws.run(c.answers);
    EXPECT_EQ(o.status, 3);
    EXPECT_EQ(o.err, nl("hibas:" + std::string(c.result) + "\n"));
    EXPECT_PRED_FORMAT2(same_listing, listing(ws.dir()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsName,
    testing::Values(WindowsNameCase{"OtherCase", "viragok.txt\nKERESZT.TXT\n", "kereszt.txt"},
                    WindowsNameCase{"HiddenExtension", "viragok.txt\nkereszt\n", "kereszt.txt"},
                    WindowsNameCase{"FlowersInCapitals", "KOZOSNEV.TXT\nnevek.txt\n", "kozosnev.txt"}),
    case_name);

} // namespace
} // namespace viragnev_test
