// The console dialogue.

#include "harness/workspace.hpp"

namespace viragnev_test {
namespace {

struct DialogueCase {
    const char* name;
    std::string input;
    std::vector<std::string> args;
};

// Cases print as their names, not as raw bytes.
void PrintTo(const DialogueCase& c, std::ostream* os)
{
    *os << c.name;
}

class Dialogue : public testing::TestWithParam<DialogueCase> {};

TEST_P(Dialogue, ReadsTheFlowerFileFirstThenTheFirstNameFile)
{
    const DialogueCase& c = GetParam();
    Workspace ws;
    ws.put("viragok.txt", flowers);
    ws.put("nevek.txt", firsts);
    const Outcome o = ws.run(c.input, {c.args, {}, {}});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, nl(prompts));
    EXPECT_EQ(o.err, "");
    EXPECT_BYTES(ws.get("kozosnev.txt"), nl("Rozsa\n"));
    EXPECT_BYTES(ws.get("kereszt.txt"), nl("Anna\nZsuzsa\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Dialogue,
    testing::Values(
        DialogueCase{"OneAnswerPerLine", answers, {}},
        DialogueCase{"BothNamesOnTheFirstLine", "viragok.txt nevek.txt\n", {}},
        DialogueCase{"BlanksTabsAndEmptyLinesAroundNames", "\n \t viragok.txt\t\n\n   nevek.txt  \n", {}},
        DialogueCase{"WordsAfterTheSecondNameAreIgnored", "viragok.txt nevek.txt hiba.txt\nmeg egy\n", {}},
        DialogueCase{"NoLineEndAfterTheLastName", "viragok.txt\nnevek.txt", {}},
        DialogueCase{"CommandLineArgumentsChangeNothing", answers, {"nincs.txt", "--help", "-"}}),
    case_name);

// Each answer is written only once its prompt has arrived, as a user at the
// console types it: a prompt that came only after its answer was read would
// leave the user looking at a silent console.
TEST(Dialogue, EachPromptComesBeforeItsAnswerIsAwaited)
{
    Workspace ws;
    ws.put("viragok.txt", flowers);
    ws.put("nevek.txt", firsts);
    const Started started = ws.start({}, Input::pipe);
    const std::string first_prompt = nl("Kerem a viragneveket tart fajlt:\n");
    EXPECT_TRUE(eventually([&] { return ws.output_so_far() == first_prompt; })) << ws.output_so_far();
    send(started.input, "viragok.txt\n");
    EXPECT_TRUE(eventually([&] { return ws.output_so_far() == nl(prompts); })) << ws.output_so_far();
    send(started.input, "nevek.txt\n");
    const Outcome o = ws.finish(started);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, nl(prompts));
    EXPECT_EQ(o.err, "");
    EXPECT_BYTES(ws.get("kozosnev.txt"), nl("Rozsa\n"));
    EXPECT_BYTES(ws.get("kereszt.txt"), nl("Anna\nZsuzsa\n"));
}

// Standard output a pipe whose reader has gone (`viragnev | true`): the
// first question ends the program by SIGPIPE, as it ends other console
// programs, before any file is opened, and the earlier results stay.
TEST(Dialogue, AQuestionToAClosedPipeEndsTheProgramByItsSignal)
{
    if (windows_leg()) {
        GTEST_SKIP() << "a broken pipe is a POSIX signal";
    }
    Workspace ws;
    ws.put("viragok.txt", flowers);
    ws.put("nevek.txt", firsts);
    ws.put("kereszt.txt", "regi\n");
    Options options;
    options.output_closed = true;
    const Outcome o = ws.run(answers, options);
    EXPECT_EQ(o.signal, SIGPIPE);
    EXPECT_PRED_FORMAT2(same_listing, listing(ws.dir()),
                        (std::map<std::string, std::string>{
                            {"viragok.txt", flowers}, {"nevek.txt", firsts}, {"kereszt.txt", "regi\n"}}));
}

} // namespace
} // namespace viragnev_test
