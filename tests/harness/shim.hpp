// The settings of the failure shim (io_failure_shim.cpp), which makes the
// reads of a list or the close of a result fail.

#pragma once

#include <string>
#include <utility>
#include <vector>

namespace viragnev_test {

// What the failure shim needs in the program's environment, besides the
// variables that choose the file and the failure.
inline std::vector<std::pair<std::string, std::string>>
shim_env(std::vector<std::pair<std::string, std::string>> vars)
{
    vars.emplace_back("LD_PRELOAD", IO_FAILURE_SHIM);
    vars.emplace_back("ASAN_OPTIONS", "verify_asan_link_order=0");
    return vars;
}

} // namespace viragnev_test
