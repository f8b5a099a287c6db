// Results that cannot be created or written: "hibas:" and the result's name,
// status 3, and no entry past the failure. A result that cannot be created
// leaves the other one as the last run left it, or absent.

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
    EXPECT_EQ(o.err, nl(c.err));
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
        // A result that is an input loses its old name only once the other
        // result is open: a folder there leaves that input where it was.
        ResultErrorCase{"FolderNamedKeresztWhileKozosnevIsTheFlowerList",
                        [](const Workspace& ws) { fs::create_directory(ws.file("kereszt.txt")); },
                        "hibas:kereszt.txt\n", std::nullopt, std::nullopt, nullptr, nullptr, nullptr,
                        "kozosnev.txt", "kozosnev.txt\nnevek.txt\n"},
        // A full disk: the first line meant for the file fails, and nothing
        // is merged after it.
        ResultErrorCase{"KeresztOnAFullDisk",
                        [](const Workspace& ws) { fs::create_symlink("/dev/full", ws.file("kereszt.txt")); },
                        "hibas:kereszt.txt\n", "", std::nullopt},
        ResultErrorCase{"KozosnevOnAFullDisk",
                        [](const Workspace& ws) { fs::create_symlink("/dev/full", ws.file("kozosnev.txt")); },
                        "hibas:kozosnev.txt\n", std::nullopt, "Anna\n"},
        // A delayed write error, as a network file system reports it at
        // close: every line was written, but the file may not hold them.
        ResultErrorCase{"KozosnevCloseFails", [](const Workspace&) {}, "hibas:kozosnev.txt\n", "Rozsa\n",
                        "Anna\nZsuzsa\n", nullptr, "kozosnev.txt"},
        ResultErrorCase{"KeresztCloseFails", [](const Workspace&) {}, "hibas:kereszt.txt\n", "Rozsa\n",
                        "Anna\nZsuzsa\n", nullptr, "kereszt.txt"},
        // A result that may not hold its lines is the worse news: status 3
        // alone, no "rendezetlen:".
        ResultErrorCase{"FailedCloseWinsOverTheOrderCheck",
                        [](const Workspace& ws) { ws.put("nevek.txt", "Rozsa\nAnna\n"); },
                        "hibas:kereszt.txt\n", "Rozsa\n", "Anna\n", nullptr, "kereszt.txt"},
        // Nothing to merge: the folder is still found.
        ResultErrorCase{"FolderFirstEvenWithNothingToWrite",
                        [](const Workspace& ws) {
                            ws.put("viragok.txt", "");
                            ws.put("nevek.txt", "");
                            fs::create_directory(ws.file("kereszt.txt"));
                        },
                        "hibas:kereszt.txt\n", std::nullopt, std::nullopt}),
    case_name);

} // namespace
} // namespace viragnev_test
