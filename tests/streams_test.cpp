// Lists read as streams: pipes and open descriptors (POSIX).

#include "harness/workspace.hpp"

namespace viragnev_test {
namespace {

TEST(Streams, OpenDescriptorsServeAsLists)
{
    if (windows_leg()) {
        GTEST_SKIP() << "/dev/fd is POSIX";
    }
    Workspace ws;
    ws.put("v", flowers);
    ws.put("k", firsts);
    const Outcome o = ws.run("/dev/fd/3\n/dev/fd/4\n", {{}, {{3, ws.file("v")}, {4, ws.file("k")}}, {}});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_BYTES(ws.get("kozosnev.txt"), "Rozsa\n");
    EXPECT_BYTES(ws.get("kereszt.txt"), "Anna\nZsuzsa\n");
}

TEST(Streams, NamedPipesServeAsLists)
{
    if (windows_leg()) {
        GTEST_SKIP() << "named pipes are POSIX";
    }
    Workspace ws;
    ASSERT_EQ(mkfifo(ws.file("viragok.fifo").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(ws.file("nevek.fifo").c_str(), 0600), 0);
    // Writers that feed the pipes in small pieces, as a sorting program would.
    auto feed = [](const fs::path& path, const std::string& text) {
        const int fd = open(path.c_str(), O_WRONLY);
        for (std::size_t i = 0; fd >= 0 && i < text.size(); i += 3) {
            const std::size_t n = std::min<std::size_t>(3, text.size() - i);
            if (write(fd, text.data() + i, n) != static_cast<ssize_t>(n)) {
                break;
            }
        }
        close(fd);
    };
    std::thread v(feed, ws.file("viragok.fifo"), flowers);
    std::thread k(feed, ws.file("nevek.fifo"), firsts);
    const Outcome o = ws.run("viragok.fifo\nnevek.fifo\n");
    v.join();
    k.join();
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_BYTES(ws.get("kozosnev.txt"), "Rozsa\n");
    EXPECT_BYTES(ws.get("kereszt.txt"), "Anna\nZsuzsa\n");
}

// A list that arrives line by line: each first name is in its result as
// soon as the lines that decide it have come, before the program waits for
// the next line.
struct TrickleCase {
    const char* name;
    bool first_names_piped; // which list comes through the pipe; the other is a file
    struct Step {
        std::string line;    // written to the pipe
        std::string kozos;   // then awaited in "kozosnev.txt"
        std::string kereszt; // and in "kereszt.txt"
    };
    std::vector<Step> steps;
    std::string kozos; // the results once the pipe has been closed
    std::string kereszt;
};

// Cases print as their names, not as raw bytes.
void PrintTo(const TrickleCase& c, std::ostream* os)
{
    *os << c.name;
}

class Trickle : public testing::TestWithParam<TrickleCase> {};

TEST_P(Trickle, EachResultLineComesAsSoonAsItIsDecided)
{
    if (windows_leg()) {
        GTEST_SKIP() << "named pipes are POSIX";
    }
    const TrickleCase& c = GetParam();
    Workspace ws;
    ASSERT_EQ(mkfifo(ws.file("cso").c_str(), 0600), 0);
    ws.put("viragok.txt", flowers);
    ws.put("nevek.txt", firsts);
    Options options;
    const Started started = ws.start(options, Input::pipe);
    send(started.input, c.first_names_piped ? "viragok.txt\ncso\n" : "cso\nnevek.txt\n");
    // The pipe opens for writing once the program has opened it for reading.
    int fd = -1;
    EXPECT_TRUE(eventually([&] { return (fd = open(ws.file("cso").c_str(), O_WRONLY | O_NONBLOCK)) >= 0; }));
    if (fd >= 0) {
        fcntl(fd, F_SETFL, 0);
        for (const auto& step : c.steps) {
            send(fd, step.line);
            // One step that does not come is enough: the rest would wait in vain.
            const bool came = eventually([&] {
                return ws.get("kozosnev.txt") == step.kozos && ws.get("kereszt.txt") == step.kereszt;
            });
            EXPECT_TRUE(came) << "after " << testing::PrintToString(step.line) << ": kozosnev.txt holds "
                              << testing::PrintToString(ws.get("kozosnev.txt").value_or("(nothing)"))
                              << ", kereszt.txt holds "
                              << testing::PrintToString(ws.get("kereszt.txt").value_or("(nothing)"));
            if (!came) {
                break;
            }
        }
        close(fd);
    }
    const Outcome o = ws.finish(started);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_BYTES(ws.get("kozosnev.txt"), c.kozos);
    EXPECT_BYTES(ws.get("kereszt.txt"), c.kereszt);
}

INSTANTIATE_TEST_SUITE_P(Cases, Trickle,
                         testing::Values(TrickleCase{"FirstNames",
                                                     true,
                                                     {{"Anna\n", "", "Anna\n"},
                                                      {"Rozsa\n", "Rozsa\n", "Anna\n"},
                                                      {"Zsuzsa\n", "Rozsa\n", "Anna\nZsuzsa\n"}},
                                                     "Rozsa\n",
                                                     "Anna\nZsuzsa\n"},
                                         // Zsuzsa is decided only by the end of the flower list.
                                         TrickleCase{
                                             "Flowers",
                                             false,
                                             {{"Ibolya\n", "", "Anna\n"}, {"Rozsa\n", "Rozsa\n", "Anna\n"}},
                                             "Rozsa\n",
                                             "Anna\nZsuzsa\n"}),
                         case_name);

} // namespace
} // namespace viragnev_test
