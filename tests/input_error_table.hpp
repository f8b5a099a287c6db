// The table of inputs that cannot be used: the answers, and the report and
// status they end with. The input errors' own cases and the encoding
// signatures' fill it; each runs with and without earlier results.

#pragma once

#include "harness/workspace.hpp"

namespace viragnev_test {

struct InputErrorCase {
    const char* name;
    std::string input;
    std::string err;
    int status;
};

// Cases print as their names, not as raw bytes.
inline void PrintTo(const InputErrorCase& c, std::ostream* os)
{
    *os << c.name;
}

class InputError : public testing::TestWithParam<std::tuple<InputErrorCase, bool>> {};

inline const auto input_error_name = [](const testing::TestParamInfo<std::tuple<InputErrorCase, bool>>& p) {
    return std::string(std::get<0>(p.param).name) +
           (std::get<1>(p.param) ? "_EarlierResults" : "_NoEarlierResults");
};

} // namespace viragnev_test
