// Lists for the cases: long byte-sorted lists made from numbered lines, and
// the entries of a list as the program reads them, for the reference models.

#pragma once

#include <string>
#include <vector>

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

// The entries of a list's text (after any signature) as the program reads
// them: a LF ends a line, a CR right before it is no part of the entry, and
// a last line without a line end is an entry.
inline std::vector<std::string> entries(const std::string& text)
{
    std::vector<std::string> list;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            list.push_back(text.substr(start));
            break;
        }
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        list.push_back(line);
        start = end + 1;
    }
    return list;
}

} // namespace viragnev_test
