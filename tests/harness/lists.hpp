// Long byte-sorted lists, made from numbered lines.

#pragma once

#include <string>

namespace viragnev_test {

// Line `i` of a long byte-sorted list: fixed-width numbers first, so the
// list is sorted; lengths vary.
inline std::string numbered_line(int i)
{
    return "Nev" + std::to_string(100000 + i) + std::string(static_cast<std::size_t>(i % 7) * 9, 'x') + "\n";
}

// Every `step`-th line of the first `count`.
inline std::string numbered(int count, int step)
{
    std::string list;
    for (int i = 0; i < count; i += step) {
        list += numbered_line(i);
    }
    return list;
}

// The lines of the first `count` that numbered(count, step) leaves out.
inline std::string numbered_rest(int count, int step)
{
    std::string list;
    for (int i = 0; i < count; ++i) {
        if (i % step != 0) {
            list += numbered_line(i);
        }
    }
    return list;
}

} // namespace viragnev_test
