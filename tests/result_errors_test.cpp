// Results that cannot be created or written: "hibas:" and the result's name,
// status 3, and no entry past the failure. The run changes no file: the
// results of the last run stay as they were, and the run's own go.

#include "harness/lists.hpp"
#include "harness/shim.hpp"
#include "harness/workspace.hpp"

namespace viragnev_test {
namespace {

struct ResultErrorCase {
    const char* name;
    void (*setup)(const Workspace&);
    std::string err;
    std::optional<std::string> kozos;   // what "kozosnev.txt" then holds (nullopt: not a readable file)
    std::optional<std::string> kereszt; // likewise for "kereszt.txt"
    const char* not_created = nullptr;  // a result that must not exist afterwards
    const char* close_fails = nullptr;  // a result whose close reports a failure
    const char* held_open = nullptr;    // a result another program holds open, letting no one write it
    const char* kept = nullptr;         // a result of the last run that must keep its bytes
    const char* given = nullptr;        // the answers, when not those of the sample lists
    const char* windows_err = nullptr;  // the report on Windows, when it is another
};

// What a result of the last run holds: bytes that no run of the case writes.
const std::string last_run = "Korabbi\r\nfutas\n";

// Cases print as their names, not as raw bytes.
void PrintTo(const ResultErrorCase& c, std::ostream* os)
{
    *os << c.name;
}

class ResultError : public testing::TestWithParam<ResultErrorCase> {};

TEST_P(ResultError, StopsWithStatusThree)
{
    const ResultErrorCase& c = GetParam();
    if (c.close_fails != nullptr && windows_leg()) {
        GTEST_SKIP() << "the failing close is injected with LD_PRELOAD";
    }
    if (c.held_open != nullptr && !windows_leg()) {
        GTEST_SKIP() << "a file that no one else may write is Windows' sharing";
    }
    Workspace ws;
    ws.put("viragok.txt", flowers);
    ws.put("nevek.txt", firsts);
    if (c.kept != nullptr) {
        ws.put(c.kept, last_run);
    }
    c.setup(ws);
    Options options;
    if (c.close_fails != nullptr) {
        options.env = shim_env({{"SHIM_BREAK_CLOSE_OF", c.close_fails}});
    }
    if (c.held_open != nullptr) {
        if (!ws.get(c.held_open)) {
            ws.put(c.held_open, last_run);
        }
        options = under_launcher({"--hold", c.held_open});
    }
    const Outcome o = ws.run(c.given != nullptr ? c.given : answers, options);
    EXPECT_EQ(o.status, 3);
    EXPECT_EQ(o.out, nl(prompts));
    EXPECT_EQ(o.err, nl(windows_leg() && c.windows_err != nullptr ? c.windows_err : c.err));
    if (c.kozos) {
        EXPECT_BYTES(ws.get("kozosnev.txt"), nl(*c.kozos));
    }
    if (c.kereszt) {
        EXPECT_BYTES(ws.get("kereszt.txt"), nl(*c.kereszt));
    }
    if (c.not_created != nullptr) {
        EXPECT_FALSE(fs::exists(ws.file(c.not_created))) << c.not_created;
    }
    if (c.kept != nullptr) {
        EXPECT_BYTES(ws.get(c.kept), last_run);
    }
    if (c.held_open != nullptr) {
        EXPECT_BYTES(ws.get(c.held_open), last_run);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResultError,
    testing::Values(
        // Neither result is emptied before both are open: the other one
        // stays as the last run left it, or is not made at all.
        ResultErrorCase{"FolderNamedKozosnev",
                        [](const Workspace& ws) { fs::create_directory(ws.file("kozosnev.txt")); },
                        "hibas:kozosnev.txt\n", std::nullopt, std::nullopt, "kereszt.txt"},
        ResultErrorCase{"FolderNamedKereszt",
                        [](const Workspace& ws) { fs::create_directory(ws.file("kereszt.txt")); },
                        "hibas:kereszt.txt\n", std::nullopt, std::nullopt, "kozosnev.txt"},
        ResultErrorCase{"FolderNamedKozosnevKeepsTheLastKereszt",
                        [](const Workspace& ws) { fs::create_directory(ws.file("kozosnev.txt")); },
                        "hibas:kozosnev.txt\n", std::nullopt, std::nullopt, nullptr, nullptr, nullptr,
                        "kereszt.txt"},
        ResultErrorCase{"FolderNamedKeresztKeepsTheLastKozosnev",
                        [](const Workspace& ws) { fs::create_directory(ws.file("kereszt.txt")); },
                        "hibas:kereszt.txt\n", std::nullopt, std::nullopt, nullptr, nullptr, nullptr,
                        "kozosnev.txt"},
        // Excel holds a list it shows open, and lets no one else write it.
        ResultErrorCase{"KeresztHeldOpen", [](const Workspace&) {}, "hibas:kereszt.txt\n", std::nullopt,
                        std::nullopt, "kozosnev.txt", nullptr, "kereszt.txt"},
        ResultErrorCase{"KozosnevHeldOpen", [](const Workspace&) {}, "hibas:kozosnev.txt\n", std::nullopt,
                        std::nullopt, "kereszt.txt", nullptr, "kozosnev.txt"},
        ResultErrorCase{"KeresztHeldOpenKeepsTheLastKozosnev", [](const Workspace&) {}, "hibas:kereszt.txt\n",
                        std::nullopt, std::nullopt, nullptr, nullptr, "kereszt.txt", "kozosnev.txt"},
        ResultErrorCase{"KozosnevHeldOpenKeepsTheLastKereszt", [](const Workspace&) {},
                        "hibas:kozosnev.txt\n", std::nullopt, std::nullopt, nullptr, nullptr, "kozosnev.txt",
                        "kereszt.txt"},
        // A result that is an input waits aside while the other result is
        // made: a folder there puts that input back where it was. Windows
        // moves no open list, and stops at it first.
        ResultErrorCase{"FolderNamedKeresztWhileKozosnevIsTheFlowerList",
                        [](const Workspace& ws) { fs::create_directory(ws.file("kereszt.txt")); },
                        "hibas:kereszt.txt\n", std::nullopt, std::nullopt, nullptr, nullptr, nullptr,
                        "kozosnev.txt", "kozosnev.txt\nnevek.txt\n", "hibas:kozosnev.txt\n"},
        // A full disk: the first line meant for the file fails, and nothing
        // is merged after it.
        // The run made kozosnev.txt, and failed before any entry reached it.
        ResultErrorCase{"KeresztOnAFullDisk",
                        [](const Workspace& ws) { fs::create_symlink("/dev/full", ws.file("kereszt.txt")); },
                        "hibas:kereszt.txt\n", std::nullopt, std::nullopt, "kozosnev.txt"},
        ResultErrorCase{"KozosnevOnAFullDisk",
                        [](const Workspace& ws) { fs::create_symlink("/dev/full", ws.file("kozosnev.txt")); },
                        "hibas:kozosnev.txt\n", std::nullopt, std::nullopt, "kereszt.txt"},
        // A delayed write error, as a network file system reports it at
        // close: every line was written, but the file may not hold them. The
        // run made the result, which goes, and the last run's other result
        // comes back.
        ResultErrorCase{"KozosnevCloseFails", [](const Workspace&) {}, "hibas:kozosnev.txt\n", std::nullopt,
                        std::nullopt, "kozosnev.txt", "kozosnev.txt", nullptr, "kereszt.txt"},
        ResultErrorCase{"KeresztCloseFails", [](const Workspace&) {}, "hibas:kereszt.txt\n", std::nullopt,
                        std::nullopt, "kereszt.txt", "kereszt.txt", nullptr, "kozosnev.txt"},
        // A result that may not hold its lines is the worse news: status 3
        // alone, no "rendezetlen:". The last run's result whose new one
        // failed comes back.
        ResultErrorCase{"FailedCloseWinsOverTheOrderCheck",
                        [](const Workspace& ws) { ws.put("nevek.txt", "Rozsa\nAnna\n"); },
                        "hibas:kereszt.txt\n", std::nullopt, std::nullopt, "kozosnev.txt", "kereszt.txt",
                        nullptr, "kereszt.txt"},
        // Nothing to merge: the folder is still found.
        ResultErrorCase{"FolderFirstEvenWithNothingToWrite",
                        [](const Workspace& ws) {
                            ws.put("viragok.txt", "");
                            ws.put("nevek.txt", "");
                            fs::create_directory(ws.file("kereszt.txt"));
                        },
                        "hibas:kereszt.txt\n", std::nullopt, std::nullopt}),
    case_name);

// A run that fails with status 3 while a list has a result's name: every
// list keeps its name and its bytes, and the folder holds nothing the run
// made. The list that had a result's name waits under a name of its own
// while the run lasts; the listing shows that it came back, and that no such
// name is left.
struct ListKeptCase {
    const char* name;
    std::string answers;
    void (*setup)(const Workspace&);
    std::vector<std::pair<std::string, std::string>> shim; // the failure shim's settings, if any
    std::string err;
    std::map<std::string, std::string> after; // the folder's listing afterwards (see `listing`)
    rlim_t file_size_limit = RLIM_INFINITY;
    bool as_other_user = false; // in a sticky folder where kereszt.txt is root's
};

// Cases print as their names.
void PrintTo(const ListKeptCase& c, std::ostream* os)
{
    *os << c.name;
}

// Lists longer than a read, so that a file-size limit falls inside them.
const std::string long_flowers = numbered(60000, 3);
const std::string long_firsts = numbered(60000, 1);

void both_results_are_lists(const Workspace& ws)
{
    ws.put("kozosnev.txt", long_flowers);
    ws.put("kereszt.txt", long_firsts);
}

void kozosnev_is_the_flowers(const Workspace& ws)
{
    ws.put("kozosnev.txt", flowers);
    ws.put("nevek.txt", firsts);
}

void kereszt_is_the_first_names(const Workspace& ws)
{
    ws.put("viragok.txt", flowers);
    ws.put("kereszt.txt", firsts);
}

class ListKept : public testing::TestWithParam<ListKeptCase> {};

TEST_P(ListKept, WhenTheRunFails)
{
    const ListKeptCase& c = GetParam();
    if (windows_leg()) {
        GTEST_SKIP() << "a list open on Windows cannot be moved aside: SameFile covers that";
    }
    if (c.as_other_user && (geteuid() != 0 || !other_user_can_run(program_path()))) {
        GTEST_SKIP() << "needs root, to give kereszt.txt to another owner than the program's user";
    }
    Workspace ws;
    c.setup(ws);
    Options options;
    if (!c.shim.empty()) {
        options.env = shim_env(c.shim);
    }
    options.file_size_limit = c.file_size_limit;
    if (c.as_other_user) {
        // A shared folder (mode 1777): user 65534 may add names there and
        // move its own kozosnev.txt, but not take root's kereszt.txt away.
        ws.let_others_through();
        fs::permissions(ws.dir(), fs::perms::all | fs::perms::sticky_bit);
        ASSERT_EQ(chown(ws.file("kozosnev.txt").c_str(), other_uid, other_gid), 0);
        options.other_user = true;
    }
    const Outcome o = ws.run(c.answers, options);
    EXPECT_EQ(o.status, 3);
    EXPECT_EQ(o.out, prompts);
    EXPECT_EQ(o.err, c.err);
    EXPECT_PRED_FORMAT2(same_listing, listing(ws.dir()), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListKept,
    testing::Values(
        // The first result is moved aside and made anew; the second cannot
        // be taken away.
        ListKeptCase{"BothListsAndKeresztCannotBeTakenAway",
                     "kozosnev.txt\nkereszt.txt\n",
                     both_results_are_lists,
                     {},
                     "hibas:kereszt.txt\n",
                     {{"kozosnev.txt", long_flowers}, {"kereszt.txt", long_firsts}},
                     RLIM_INFINITY,
                     true},
        ListKeptCase{"BothListsAndKeresztCannotBeMade",
                     "kozosnev.txt\nkereszt.txt\n",
                     both_results_are_lists,
                     {{"SHIM_BREAK_CREATE_OF", "kereszt.txt"}},
                     "hibas:kereszt.txt\n",
                     {{"kozosnev.txt", long_flowers}, {"kereszt.txt", long_firsts}}},
        ListKeptCase{"BothListsTheOtherWayRoundAndKozosnevCannotBeMade",
                     "kereszt.txt\nkozosnev.txt\n",
                     both_results_are_lists,
                     {{"SHIM_BREAK_CREATE_OF", "kozosnev.txt"}},
                     "hibas:kozosnev.txt\n",
                     {{"kozosnev.txt", long_flowers}, {"kereszt.txt", long_firsts}}},
        // A full disk at the first entry: the results the run made go too.
        ListKeptCase{"FlowersAreKozosnevAndKeresztFindsTheDiskFull",
                     "kozosnev.txt\nnevek.txt\n",
                     kozosnev_is_the_flowers,
                     {{"SHIM_FILL_DISK_OF", "kereszt.txt"}, {"SHIM_FILL_DISK_AFTER", "0"}},
                     "hibas:kereszt.txt\n",
                     {{"kozosnev.txt", flowers}, {"nevek.txt", firsts}}},
        ListKeptCase{"FlowersAreKozosnevAndItFindsTheDiskFull",
                     "kozosnev.txt\nnevek.txt\n",
                     kozosnev_is_the_flowers,
                     {{"SHIM_FILL_DISK_OF", "kozosnev.txt"}, {"SHIM_FILL_DISK_AFTER", "0"}},
                     "hibas:kozosnev.txt\n",
                     {{"kozosnev.txt", flowers}, {"nevek.txt", firsts}}},
        // A write that fails part-way: the list comes back in place of the
        // result partly written under its name, and the other result, which
        // the run made, goes.
        ListKeptCase{"FirstNamesAreKeresztAndKozosnevFillsPartWay",
                     "viragok.txt\nkereszt.txt\n",
                     kereszt_is_the_first_names,
                     {{"SHIM_FILL_DISK_OF", "kozosnev.txt"}, {"SHIM_FILL_DISK_AFTER", "3"}},
                     "hibas:kozosnev.txt\n",
                     {{"viragok.txt", flowers}, {"kereszt.txt", firsts}}},
        ListKeptCase{"BothListsAndKeresztFillsPartWay",
                     "kozosnev.txt\nkereszt.txt\n",
                     both_results_are_lists,
                     {{"SHIM_FILL_DISK_OF", "kereszt.txt"}, {"SHIM_FILL_DISK_AFTER", "100000"}},
                     "hibas:kereszt.txt\n",
                     {{"kozosnev.txt", long_flowers}, {"kereszt.txt", long_firsts}}},
        // A file-size limit is a full disk that a signal tells of: the
        // signal ends nothing.
        ListKeptCase{"BothListsUnderAFileSizeLimit",
                     "kozosnev.txt\nkereszt.txt\n",
                     both_results_are_lists,
                     {},
                     "hibas:kereszt.txt\n",
                     {{"kozosnev.txt", long_flowers}, {"kereszt.txt", long_firsts}},
                     20000},
        ListKeptCase{"ResultUnderAFileSizeLimit",
                     "viragok.txt\nnevek.txt\n",
                     [](const Workspace& ws) {
                         ws.put("viragok.txt", "");
                         ws.put("nevek.txt", long_firsts);
                     },
                     {},
                     "hibas:kereszt.txt\n",
                     {{"viragok.txt", ""}, {"nevek.txt", long_firsts}},
                     20000},
        // A result through a link that names no file: the file it would make
        // is this run's, and goes.
        ListKeptCase{"DanglingLinkAndAFolder",
                     "viragok.txt\nnevek.txt\n",
                     [](const Workspace& ws) {
                         ws.put("viragok.txt", flowers);
                         ws.put("nevek.txt", firsts);
                         fs::create_symlink("cel.txt", ws.file("kozosnev.txt"));
                         fs::create_directory(ws.file("kereszt.txt"));
                     },
                     {},
                     "hibas:kereszt.txt\n",
                     {{"viragok.txt", flowers},
                      {"nevek.txt", firsts},
                      {"kozosnev.txt", "-> cel.txt"},
                      {"kereszt.txt", "<folder>"}}}),
    case_name);

} // namespace
} // namespace viragnev_test
