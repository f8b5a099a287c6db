// Results that cannot be created or written: "hibas:" and the result's name,
// status 3, and no entry past the failure.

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
};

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
    Workspace ws;
    ws.put("viragok.txt", flowers);
    ws.put("nevek.txt", firsts);
    c.setup(ws);
    Options options;
    if (c.close_fails != nullptr) {
        options.env = shim_env({{"SHIM_BREAK_CLOSE_OF", c.close_fails}});
    }
    const Outcome o = ws.run(answers, options);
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
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResultError,
    testing::Values(
        ResultErrorCase{"FolderNamedKozosnev",
                        [](const Workspace& ws) { fs::create_directory(ws.file("kozosnev.txt")); },
                        "hibas:kozosnev.txt\n", std::nullopt, std::nullopt, "kereszt.txt"},
        ResultErrorCase{"FolderNamedKereszt",
                        [](const Workspace& ws) { fs::create_directory(ws.file("kereszt.txt")); },
                        "hibas:kereszt.txt\n", "", std::nullopt},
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
