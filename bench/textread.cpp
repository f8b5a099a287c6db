// The yardstick of the Windows build: reads a list the way viragnev.exe
// reads it, in text mode through std::ifstream, 128 KiB at a time, and
// counts its lines. Whatever viragnev.exe takes beyond this is its own work.
//
//   textread LIST

#include <algorithm>
#include <fstream>
#include <iostream>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: textread LIST\n";
        return 2;
    }
    std::ifstream f(argv[1]);
    if (!f.is_open()) {
        std::cerr << "textread: cannot open " << argv[1] << "\n";
        return 1;
    }
    std::vector<char> block(std::size_t{1} << 17);
    long long lines = 0;
    while (f.read(block.data(), static_cast<std::streamsize>(block.size())) || f.gcount() > 0) {
        lines += std::count(block.data(), block.data() + f.gcount(), '\n');
    }
    std::cout << lines << "\n";
    return 0;
}
