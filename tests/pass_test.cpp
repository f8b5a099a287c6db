// Which pass over the lines a copy of the program takes on this processor:
// the one it is built to reach (VIRAGNEV_MEANT_PASSES, from the build: the
// AVX-512 pass, the AVX2 one, or the one that takes a line at a time, by the
// copy's name), where the processor has
// what that pass needs. Where it has not, the case is skipped and says which
// pass was not reached and what the processor lacks, so that every run of the
// suite tells what it did not test. The copies say their pass on descriptor
// 9; the program as it ships says nothing.

#include "harness/workspace.hpp"

namespace viragnev_test {
namespace {

// What a pass needs of the processor, as the program asks for it, and
// whether this one has it.
struct Feature {
    const char* name;
    bool here;
};

std::vector<Feature> needs(const std::string& pass)
{
    std::vector<Feature> features;
    if (pass == "avx2" || pass == "avx512") {
        features = {{"avx2", static_cast<bool>(__builtin_cpu_supports("avx2"))},
                    {"bmi", static_cast<bool>(__builtin_cpu_supports("bmi"))},
                    {"popcnt", static_cast<bool>(__builtin_cpu_supports("popcnt"))}};
    }
    if (pass == "avx512") {
        features.insert(features.end(),
                        {{"avx512f", static_cast<bool>(__builtin_cpu_supports("avx512f"))},
                         {"avx512bw", static_cast<bool>(__builtin_cpu_supports("avx512bw"))},
                         {"avx512vl", static_cast<bool>(__builtin_cpu_supports("avx512vl"))},
                         {"avx512dq", static_cast<bool>(__builtin_cpu_supports("avx512dq"))},
                         {"avx512vbmi", static_cast<bool>(__builtin_cpu_supports("avx512vbmi"))},
                         {"avx512vbmi2", static_cast<bool>(__builtin_cpu_supports("avx512vbmi2"))}});
    }
    return features;
}

TEST(Pass, IsTheOneThisCopyIsBuiltToReach)
{
    if (windows_leg()) {
        GTEST_SKIP()
            << "the 32-bit Windows build takes the pass that takes a line at a time, and says nothing";
    }
    Workspace ws;
    Options options;
    // The native leg runs the program itself, which says nothing: a copy of
    // it that says its pass stands in.
    options.program = std::getenv("VIRAGNEV") != nullptr ? program_path() : fs::path(VIRAGNEV_PASS_PATH);
    const std::string copies = VIRAGNEV_MEANT_PASSES;
    const std::string name = options.program.filename().string() + "=";
    const std::size_t at = copies.find(name);
    ASSERT_TRUE(at == 0 || (at != std::string::npos && copies[at - 1] == ','))
        << options.program << " is no copy the build knows: " << copies;
    const std::size_t from = at + name.size();
    const std::string meant = copies.substr(from, copies.find(',', from) - from);
    options.written_fds = {{9, ws.side_file("pass")}};
    const Outcome o = ws.run("", options);
    EXPECT_EQ(o.status, 1) << "the copy ran without its answers";
    const std::string taken = read_file(ws.side_file("pass")).value_or("");
    std::string missing;
    for (const Feature& f : needs(meant)) {
        if (!f.here) {
            missing += std::string(" ") + f.name;
        }
    }
    if (!missing.empty()) {
        EXPECT_NE(taken, meant);
        GTEST_SKIP() << meant << " pass not reached (" << options.program.filename().string() << " took the "
                     << taken << " pass): no" << missing;
    }
    EXPECT_EQ(taken, meant) << options.program;
}

} // namespace
} // namespace viragnev_test
