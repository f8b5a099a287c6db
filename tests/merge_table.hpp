// The table of merge cases: two lists, and what each result then holds. The
// merge's own cases, the order check's and the encoding check's fill it.

#pragma once

#include "harness/workspace.hpp"

namespace viragnev_test {

struct MergeCase {
    const char* name;
    std::string flowers;
    std::string firsts;
    std::string kozos;   // expected "kozosnev.txt", with LF line ends
    std::string kereszt; // expected "kereszt.txt", with LF line ends
    std::string err{};   // the "rendezetlen:" and "kodolas:" lines, which mean status 4; none mean 0
};

// Cases print as their names, not as raw bytes.
inline void PrintTo(const MergeCase& c, std::ostream* os)
{
    *os << c.name;
}

class Merge : public testing::TestWithParam<MergeCase> {};

// Runs the program on the case's two lists and checks what it printed, its
// status and both results, and that the inputs were only read. A run that
// ends with status 4 changes no file, so its results are read where they
// are FIFOs; on Windows, which has none, the case sees that no result is
// left.
inline void expect_merge(const MergeCase& c)
{
    Workspace ws;
    ws.put("viragok.txt", c.flowers);
    ws.put("nevek.txt", c.firsts);
    const bool status4 = !c.err.empty();
    std::optional<FifoResults> fifos;
    if (status4 && !windows_leg()) {
        fifos.emplace(ws, std::vector<std::string>{"kozosnev.txt", "kereszt.txt"});
    }
    const Outcome o = ws.run(answers);
    EXPECT_EQ(o.status, status4 ? 4 : 0);
    EXPECT_EQ(o.out, nl(prompts));
    EXPECT_EQ(o.err, nl(c.err));
    if (fifos) {
        const std::vector<std::string> results = fifos->collect();
        EXPECT_BYTES(results[0], nl(c.kozos));
        EXPECT_BYTES(results[1], nl(c.kereszt));
    } else if (status4) {
        EXPECT_FALSE(fs::exists(ws.file("kozosnev.txt")));
        EXPECT_FALSE(fs::exists(ws.file("kereszt.txt")));
    } else {
        EXPECT_BYTES(ws.get("kozosnev.txt"), nl(c.kozos));
        EXPECT_BYTES(ws.get("kereszt.txt"), nl(c.kereszt));
    }
    EXPECT_BYTES(ws.get("viragok.txt"), c.flowers);
    EXPECT_BYTES(ws.get("nevek.txt"), c.firsts);
    for (const auto& [name, bytes] : listing(ws.dir())) {
        EXPECT_NE(name.rfind("viragnev-", 0), 0U) << name << " is left";
    }
}

} // namespace viragnev_test
