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

} // namespace viragnev_test
