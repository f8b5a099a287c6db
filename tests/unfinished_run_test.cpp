// Runs that do not complete change no file. A run that fails at any step,
// that ends with status 4, or that a signal ends, leaves the folder exactly
// as it found it: every name, its bytes, its mode, owner and group. Only a
// run that ends with status 0 replaces the results, and then nothing it kept
// aside is left. One run at a time writes a folder's results: a second one
// refuses before it changes anything, and the first goes on undisturbed.

#include "harness/attributes.hpp"
#include "harness/lists.hpp"
#include "harness/shim.hpp"
#include "harness/terminal.hpp"
#include "harness/workspace.hpp"

namespace viragnev_test {
namespace {

// Lists longer than a read-ahead, so that a step can fail part-way; every
// third first name is a flower name.
const std::string long_flowers = numbered(60000, 3);
const std::string long_firsts = numbered(60000, 1);

// The bytes of earlier results, which no run of these cases writes.
const std::string earlier_kozosnev = "Korabbi\r\nfutas\n";
const std::string earlier_kereszt = "Regi eredmeny\n";

// What stands in the folder before the run: where the two lists are (a list
// may have a result's name), and which results an earlier run left.
struct Before {
    const char* name;
    const char* flower_list;
    const char* first_list;
    bool earlier_kozosnev;
    bool earlier_kereszt;
};

const Before befores[] = {
    {"NoResults", "viragok.txt", "nevek.txt", false, false},
    {"EarlierResults", "viragok.txt", "nevek.txt", true, true},
    {"ListsAreResults", "kozosnev.txt", "kereszt.txt", false, false},
    {"AListAndAnEarlierResult", "viragok.txt", "kereszt.txt", true, false},
};

// Puts the lists and the earlier results in place, each with a mode of its
// own, which must come back too.
void lay_out(const Workspace& ws, const Before& b, const std::string& flowers, const std::string& firsts)
{
    ws.put(b.flower_list, flowers);
    ws.put(b.first_list, firsts);
    fs::permissions(ws.file(b.flower_list), static_cast<fs::perms>(0640));
    fs::permissions(ws.file(b.first_list), static_cast<fs::perms>(0604));
    if (b.earlier_kozosnev) {
        ws.put("kozosnev.txt", earlier_kozosnev);
        fs::permissions(ws.file("kozosnev.txt"), static_cast<fs::perms>(0660));
    }
    if (b.earlier_kereszt) {
        ws.put("kereszt.txt", earlier_kereszt);
        fs::permissions(ws.file("kereszt.txt"), static_cast<fs::perms>(0600));
    }
}

std::string answers_for(const Before& b)
{
    return std::string(b.flower_list) + "\n" + b.first_list + "\n";
}

// A list with lines `i` and `i + 1` swapped.
std::string with_a_swap(const std::string& list, std::size_t i)
{
    std::vector<std::string> lines = entries(list);
    std::swap(lines[i], lines[i + 1]);
    std::string out;
    for (const std::string& line : lines) {
        out += line + "\n";
    }
    return out;
}

// Which name the run's one report line names.
enum class Reported { first_list, flower_list, kozosnev, kereszt };

// A step of the run that fails, or a run that ends with status 4. In the
// shim's settings "{first}" and "{flowers}" stand for the lists' names.
struct Step {
    const char* name;
    int status;
    const char* word;
    Reported reported;
    std::vector<std::pair<std::string, std::string>> shim;
    rlim_t file_size_limit = RLIM_INFINITY;
    std::string flowers = long_flowers;
    std::string firsts = long_firsts;
    bool only_where_kereszt_stands = false;
};

std::vector<Step> steps()
{
    return {
        {"FirstNamesBreakPartWay",
         1,
         "hibas:",
         Reported::first_list,
         {{"SHIM_BREAK_READS_OF", "{first}"}, {"SHIM_BREAK_READS_AFTER", "300000"}}},
        {"FlowersBreakPartWay",
         2,
         "hibas:",
         Reported::flower_list,
         {{"SHIM_BREAK_READS_OF", "{flowers}"}, {"SHIM_BREAK_READS_AFTER", "300000"}}},
        // No new name can be made in the folder: neither a result nor the
        // name an earlier one would wait under.
        {"TheFolderTakesNoNewName", 3, "hibas:", Reported::kozosnev, {{"SHIM_BREAK_CREATE_OF", "*"}}},
        // The first result is made, then the second cannot be.
        {"KeresztCannotBeMade", 3, "hibas:", Reported::kereszt, {{"SHIM_BREAK_CREATE_OF", "kereszt.txt"}}},
        {"KeresztCannotBeMovedAside",
         3,
         "hibas:",
         Reported::kereszt,
         {{"SHIM_BREAK_RENAME_OF", "kereszt.txt"}},
         RLIM_INFINITY,
         long_flowers,
         long_firsts,
         true},
        // Where the file system cannot move a file only onto a free name,
        // the name is taken first: it goes again.
        {"KeresztCannotBeMovedAsideWhereTheNameIsTakenFirst",
         3,
         "hibas:",
         Reported::kereszt,
         {{"SHIM_BREAK_RENAME_OF", "kereszt.txt"}, {"SHIM_NO_RENAME_NOREPLACE", "1"}},
         RLIM_INFINITY,
         long_flowers,
         long_firsts,
         true},
        {"KozosnevFindsTheDiskFullAtItsFirstLine",
         3,
         "hibas:",
         Reported::kozosnev,
         {{"SHIM_FILL_DISK_OF", "kozosnev.txt"}, {"SHIM_FILL_DISK_AFTER", "0"}}},
        {"KeresztFindsTheDiskFullPartWay",
         3,
         "hibas:",
         Reported::kereszt,
         {{"SHIM_FILL_DISK_OF", "kereszt.txt"}, {"SHIM_FILL_DISK_AFTER", "100000"}}},
        {"KozosnevFailsToClose", 3, "hibas:", Reported::kozosnev, {{"SHIM_BREAK_CLOSE_OF", "kozosnev.txt"}}},
        // kereszt.txt gets two first names of three: it reaches the limit
        // first.
        {"AFileSizeLimit", 3, "hibas:", Reported::kereszt, {}, 20000},
        {"FirstNamesOutOfOrder",
         4,
         "rendezetlen:",
         Reported::first_list,
         {},
         RLIM_INFINITY,
         long_flowers,
         with_a_swap(long_firsts, 30000)},
        {"ListsInEncodingsThatCannotMatch",
         4,
         "kodolas:",
         Reported::first_list,
         {},
         RLIM_INFINITY,
         long_flowers + "Z\xc3\xa9\n",
         long_firsts + "Z\xe9\n"},
    };
}

struct UnfinishedCase {
    Before before;
    Step step;
    std::string name;
};

// Cases print as their names.
void PrintTo(const UnfinishedCase& c, std::ostream* os)
{
    *os << c.name;
}

// Every step crossed with every folder it can fail in.
std::vector<UnfinishedCase> unfinished_cases()
{
    std::vector<UnfinishedCase> cases;
    for (const Step& step : steps()) {
        for (const Before& before : befores) {
            const bool kereszt_stands =
                before.earlier_kereszt || std::string(before.first_list) == "kereszt.txt";
            if (!step.only_where_kereszt_stands || kereszt_stands) {
                cases.push_back({before, step, std::string(step.name) + "_" + before.name});
            }
        }
    }
    return cases;
}

class Unfinished : public testing::TestWithParam<UnfinishedCase> {};

TEST_P(Unfinished, ChangesNoFile)
{
    if (windows_leg()) {
        GTEST_SKIP() << "the failures are injected with LD_PRELOAD, and Windows moves no open list";
    }
    const auto& [before, step, name] = GetParam();
    Workspace ws;
    lay_out(ws, before, step.flowers, step.firsts);
    const auto expected = listing_with_modes(ws.dir());
    Options options;
    options.file_size_limit = step.file_size_limit;
    if (!step.shim.empty()) {
        std::vector<std::pair<std::string, std::string>> shim = step.shim;
        for (auto& [variable, value] : shim) {
            value = value == "{first}"     ? before.first_list
                    : value == "{flowers}" ? before.flower_list
                                           : value;
        }
        options.env = shim_env(shim);
    }
    const Outcome o = ws.run(answers_for(before), options);
    const char* const names[] = {before.first_list, before.flower_list, "kozosnev.txt", "kereszt.txt"};
    EXPECT_EQ(o.status, step.status);
    EXPECT_EQ(o.out, prompts);
    EXPECT_EQ(o.err, step.word + std::string(names[static_cast<int>(step.reported)]) + "\n");
    EXPECT_PRED_FORMAT2(same_listing, listing_with_modes(ws.dir()), expected);
}

INSTANTIATE_TEST_SUITE_P(Steps, Unfinished, testing::ValuesIn(unfinished_cases()), case_name);

// The same lists completed: the results replace what stood under their
// names, and take the permissions of the earlier results; nothing is left
// under a name of the run's own. Also where the file system cannot move a
// file only onto a free name, and the name is taken first (`name_first`).
class Completed : public testing::TestWithParam<std::tuple<Before, bool>> {};

TEST_P(Completed, ReplacesTheResultsAndLeavesNothingElse)
{
    const auto& [before, name_first] = GetParam();
    if (windows_leg()) {
        GTEST_SKIP() << "POSIX modes; SameFile and the merge cases cover the results on Windows";
    }
    Workspace ws;
    lay_out(ws, before, long_flowers, long_firsts);
    auto expected = listing_with_modes(ws.dir());
    const mode_t mask = umask(0);
    umask(mask);
    // A result where a file stood takes its mode, owner and group; a new
    // one is made as the user's files are.
    const auto result = [&](const std::string& name, const std::string& bytes) {
        const auto earlier = expected.find(name);
        char made[64];
        std::snprintf(made, sizeof made, "%04o %u:%u ", static_cast<unsigned>(0666 & ~mask),
                      static_cast<unsigned>(geteuid()), static_cast<unsigned>(getegid()));
        const std::string permissions =
            earlier != expected.end() ? earlier->second.substr(0, earlier->second.find(' ', 5) + 1) : made;
        expected[name] = permissions + bytes;
    };
    result("kozosnev.txt", long_flowers);
    result("kereszt.txt", numbered_rest(60000, 3));
    Options options;
    if (name_first) {
        options.env = shim_env({{"SHIM_NO_RENAME_NOREPLACE", "1"}});
    }
    const Outcome o = ws.run(answers_for(before), options);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_PRED_FORMAT2(same_listing, listing_with_modes(ws.dir()), expected);
}

INSTANTIATE_TEST_SUITE_P(Folders, Completed, testing::Combine(testing::ValuesIn(befores), testing::Bool()),
                         [](const auto& before_and_way) {
                             return std::string(std::get<0>(before_and_way.param).name) +
                                    (std::get<1>(before_and_way.param) ? "_NameTakenFirst" : "");
                         });

// A result made anew in place of an earlier one takes that one's owner and
// group (root may set them), its mode, and its extended attributes, an ACL
// among them, as emptying it in place kept them.
TEST(NewResults, TakeTheEarlierOnesPermissionsAndAttributes)
{
    if (windows_leg()) {
        GTEST_SKIP() << "POSIX owners, modes and attributes";
    }
    Workspace ws;
    ws.put("viragok.txt", flowers);
    ws.put("nevek.txt", firsts);
    ws.put("kozosnev.txt", earlier_kozosnev);
    ws.put("kereszt.txt", earlier_kereszt);
    fs::permissions(ws.file("kozosnev.txt"), static_cast<fs::perms>(0604));
    if (!give_a_note_and_an_acl(ws.file("kereszt.txt"))) {
        GTEST_SKIP() << "the file system keeps no extended attributes or ACLs here";
    }
    const bool as_root = geteuid() == 0;
    if (as_root) {
        ASSERT_EQ(chown(ws.file("kozosnev.txt").c_str(), other_uid, other_gid), 0);
        ASSERT_EQ(chown(ws.file("kereszt.txt").c_str(), other_uid, 0), 0);
    }
    const auto before = listing_with_modes(ws.dir());
    const auto kereszt_attributes = attributes(ws.file("kereszt.txt"));
    ASSERT_EQ(kereszt_attributes.size(), 2U);
    const Outcome o = ws.run(answers);
    EXPECT_EQ(o.status, 0);
    const auto after = listing_with_modes(ws.dir());
    const auto permissions = [](const std::string& listed) { return listed.substr(0, listed.find(' ', 5)); };
    EXPECT_EQ(permissions(after.at("kozosnev.txt")), permissions(before.at("kozosnev.txt")));
    EXPECT_EQ(permissions(after.at("kereszt.txt")), permissions(before.at("kereszt.txt")));
    EXPECT_EQ(attributes(ws.file("kereszt.txt")), kereszt_attributes);
    EXPECT_BYTES(ws.get("kozosnev.txt"), "Rozsa\n");
    EXPECT_BYTES(ws.get("kereszt.txt"), "Anna\nZsuzsa\n");
}

// Names that earlier runs left behind (after a power cut) never stop a run:
// the first free number is taken, however many are taken already, and the
// names left behind stay as they were; also where the name is taken first.
class FreeName : public testing::TestWithParam<bool> {};

TEST_P(FreeName, IsTakenForWhatWaitsAside)
{
    if (windows_leg()) {
        GTEST_SKIP() << "a list open on Windows cannot be moved aside";
    }
    Workspace ws;
    ws.put("viragok.txt", flowers);
    ws.put("kereszt.txt", firsts);
    std::map<std::string, std::string> expected{{"viragok.txt", flowers}, {"kereszt.txt", "Anna\nZsuzsa\n"}};
    for (int i = 1; i <= 120; ++i) {
        const std::string name = "viragnev-" + std::to_string(i) + ".tmp";
        ws.put(name, std::to_string(i));
        expected[name] = std::to_string(i);
    }
    Options options;
    if (GetParam()) {
        options.env = shim_env({{"SHIM_NO_RENAME_NOREPLACE", "1"}});
    }
    const Outcome o = ws.run("viragok.txt\nkereszt.txt\n", options);
    EXPECT_EQ(o.status, 0);
    expected["kozosnev.txt"] = "Rozsa\n";
    EXPECT_PRED_FORMAT2(same_listing, listing(ws.dir()), expected);
}

INSTANTIATE_TEST_SUITE_P(Ways, FreeName, testing::Bool(),
                         [](const auto& way) { return way.param ? "NameTakenFirst" : "MovedOntoAFreeName"; });

// A result reached through a link that names no file yet, in another
// folder: the run makes the file the link names, and a run that fails
// removes that file, not one of the same name in the current folder.
TEST(NewResults, ThroughALinkIntoAnotherFolderGoByTheirWholePath)
{
    if (windows_leg()) {
        GTEST_SKIP() << "symbolic links are POSIX here";
    }
    Workspace ws;
    ws.put("viragok.txt", flowers);
    ws.put("nevek.txt", firsts);
    ws.put("cel.txt", "a felhasznalo sajat fajlja\n");
    fs::create_directory(ws.file("alma"));
    fs::create_symlink("alma/cel.txt", ws.file("kozosnev.txt"));
    fs::create_directory(ws.file("kereszt.txt"));
    const auto expected = listing_with_modes(ws.dir());
    const Outcome o = ws.run(answers);
    EXPECT_EQ(o.status, 3);
    EXPECT_EQ(o.err, "hibas:kereszt.txt\n");
    EXPECT_PRED_FORMAT2(same_listing, listing_with_modes(ws.dir()), expected);
    EXPECT_TRUE(fs::is_empty(ws.file("alma")));
}

// A result its user may not write is refused before anything changes, also
// when it is one of the lists, though the user may add and remove names in
// the folder: status 3. A suite that runs as root, who may write every file,
// runs these as user 65534, the owner of the folder and its files.
struct ReadOnlyCase {
    const char* name;
    const char* answers;
    const char* read_only;
    const char* reported;
};

// Cases print as their names.
void PrintTo(const ReadOnlyCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReadOnlyResult : public testing::TestWithParam<ReadOnlyCase> {};

TEST_P(ReadOnlyResult, IsRefusedAndNothingChanges)
{
    if (windows_leg()) {
        GTEST_SKIP() << "POSIX modes; the read-only attribute is in ResultError's table";
    }
    const ReadOnlyCase& c = GetParam();
    const bool as_other_user = geteuid() == 0;
    if (as_other_user && !other_user_can_run(program_path())) {
        GTEST_SKIP() << "running as root, and user " << other_uid << " cannot run " << program_path();
    }
    Workspace ws;
    ws.put("viragok.txt", long_flowers);
    ws.put("nevek.txt", long_firsts);
    ws.put("kozosnev.txt", earlier_kozosnev);
    ws.put("kereszt.txt", earlier_kereszt);
    if (std::string(c.answers).find("kozosnev.txt") != std::string::npos) {
        ws.put("kozosnev.txt", long_flowers);
    }
    if (std::string(c.answers).find("kereszt.txt") != std::string::npos) {
        ws.put("kereszt.txt", long_firsts);
    }
    fs::permissions(ws.file(c.read_only), static_cast<fs::perms>(0444));
    Options options;
    if (as_other_user) {
        ws.let_others_through();
        for (const auto& entry : fs::directory_iterator(ws.dir())) {
            ASSERT_EQ(lchown(entry.path().c_str(), other_uid, other_gid), 0);
        }
        ASSERT_EQ(chown(ws.dir().c_str(), other_uid, other_gid), 0);
        options.other_user = true;
    }
    const auto expected = listing_with_modes(ws.dir());
    const Outcome o = ws.run(c.answers, options);
    EXPECT_EQ(o.status, 3);
    EXPECT_EQ(o.out, prompts);
    EXPECT_EQ(o.err, "hibas:" + std::string(c.reported) + "\n");
    EXPECT_PRED_FORMAT2(same_listing, listing_with_modes(ws.dir()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadOnlyResult,
    testing::Values(
        ReadOnlyCase{"EarlierKozosnev", "viragok.txt\nnevek.txt\n", "kozosnev.txt", "kozosnev.txt"},
        ReadOnlyCase{"EarlierKereszt", "viragok.txt\nnevek.txt\n", "kereszt.txt", "kereszt.txt"},
        ReadOnlyCase{"KozosnevIsTheFlowerList", "kozosnev.txt\nnevek.txt\n", "kozosnev.txt", "kozosnev.txt"},
        ReadOnlyCase{"KeresztIsTheFirstNameList", "viragok.txt\nkereszt.txt\n", "kereszt.txt",
                     "kereszt.txt"}),
    case_name);

// A signal that ends the run, at the first line or part-way, while the
// first-name list (kereszt.txt) and an earlier kozosnev.txt wait aside:
// everything comes back, and the program ends by the signal, as it would
// have without a handler. The run is held in a write to the new
// kereszt.txt once it holds the moment's bytes.
struct Moment {
    const char* name;
    std::uintmax_t bytes;
};

// Moments print as their names.
void PrintTo(const Moment& m, std::ostream* os)
{
    *os << m.name;
}

class InterruptedRun : public testing::TestWithParam<std::tuple<int, Moment>> {};

TEST_P(InterruptedRun, ChangesNoFile)
{
    if (windows_leg()) {
        GTEST_SKIP() << "the held write is injected with LD_PRELOAD; signals are POSIX";
    }
    const auto& [sig, moment] = GetParam();
    Workspace ws;
    lay_out(ws, befores[3], long_flowers, long_firsts);
    const auto expected = listing_with_modes(ws.dir());
    Options options;
    options.env = shim_env({{"SHIM_HOLD_WRITES_TO", "kereszt.txt"},
                            {"SHIM_HOLD_WRITES_AFTER", std::to_string(moment.bytes)},
                            {"SHIM_HELD", ws.side_file("held").string()}});
    Started started = ws.start(options, Input::pipe);
    send(started.input, answers_for(befores[3]));
    const bool held = eventually([&] { return fs::exists(ws.side_file("held")); });
    kill(started.pid, held ? sig : SIGKILL);
    const Outcome o = ws.finish(std::move(started));
    ASSERT_TRUE(held) << "the run never reached the moment";
    EXPECT_EQ(o.signal, sig) << "status " << o.status;
    EXPECT_PRED_FORMAT2(same_listing, listing_with_modes(ws.dir()), expected);
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedRun,
                         testing::Combine(testing::ValuesIn(ending_signals()),
                                          testing::Values(Moment{"AtTheFirstLine", 0},
                                                          Moment{"PartWay", 50000})),
                         [](const auto& signal_and_moment) {
                             return signal_case_name(std::get<0>(signal_and_moment.param)) + "_" +
                                    std::get<1>(signal_and_moment.param).name;
                         });

// Started to ignore a hangup (nohup), the run goes on ignoring it; a SIGTERM
// after it still puts everything back.
TEST(InterruptedRunUnderNohup, IgnoresTheHangupAndNotTheRest)
{
    if (windows_leg()) {
        GTEST_SKIP() << "the held write is injected with LD_PRELOAD; signals are POSIX";
    }
    Workspace ws;
    lay_out(ws, befores[3], long_flowers, long_firsts);
    const auto expected = listing_with_modes(ws.dir());
    Options options;
    options.env =
        shim_env({{"SHIM_HOLD_WRITES_TO", "kereszt.txt"}, {"SHIM_HELD", ws.side_file("held").string()}});
    options.ignore_hangup = true;
    Started started = ws.start(options, Input::pipe);
    send(started.input, answers_for(befores[3]));
    const bool held = eventually([&] { return fs::exists(ws.side_file("held")); });
    const unsigned long long ignored = ignored_signals(started.pid);
    kill(started.pid, held ? SIGHUP : SIGKILL);
    kill(started.pid, SIGTERM);
    const Outcome o = ws.finish(std::move(started));
    ASSERT_TRUE(held) << "the run never reached its first line";
    EXPECT_NE(ignored & (1ULL << (SIGHUP - 1)), 0U) << "SIGHUP is no longer ignored";
    EXPECT_EQ(o.signal, SIGTERM);
    EXPECT_PRED_FORMAT2(same_listing, listing_with_modes(ws.dir()), expected);
}

// A result that is a FIFO whose reader goes away: the write that finds no
// reader is a failed write of that result, reported as such, and the rest
// goes back as it was.
TEST(FifoResult, WhoseReaderGoesIsAFailedWrite)
{
    if (windows_leg()) {
        GTEST_SKIP() << "named pipes are POSIX";
    }
    Workspace ws;
    lay_out(ws, befores[0], long_flowers, long_firsts);
    ASSERT_EQ(mkfifo(ws.file("kereszt.txt").c_str(), 0644), 0);
    const auto expected = listing_with_modes(ws.dir());
    const int reader = open(ws.file("kereszt.txt").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    Started started = ws.start({}, Input::pipe);
    send(started.input, answers);
    // The reader takes the first bytes, then goes.
    char first = 0;
    const bool read_one = eventually([&] { return read(reader, &first, 1) == 1; });
    close(reader);
    const Outcome o = ws.finish(std::move(started));
    EXPECT_TRUE(read_one);
    EXPECT_EQ(o.status, 3);
    EXPECT_EQ(o.err, "hibas:kereszt.txt\n");
    EXPECT_PRED_FORMAT2(same_listing, listing_with_modes(ws.dir()), expected);
}

// Two runs at once in one folder: the first, held in a write to its new
// kereszt.txt, holds the folder; the second refuses at once, as it refuses a
// result another program holds open, and changes nothing; the first then
// completes with its own results. Each way round: the run with lists that
// have the results' names first, and the other first.
struct TwoRunsCase {
    const char* name;
    std::string first_answers;
    std::string second_answers;
    std::string kozos; // the first run's results
    std::string kereszt;
};

// Cases print as their names.
void PrintTo(const TwoRunsCase& c, std::ostream* os)
{
    *os << c.name;
}

class TwoRuns : public testing::TestWithParam<TwoRunsCase> {};

TEST_P(TwoRuns, TheSecondRefusesAndTheFirstCompletes)
{
    if (windows_leg()) {
        GTEST_SKIP() << "the held write is injected with LD_PRELOAD; WindowsTwoRuns covers Windows";
    }
    const TwoRunsCase& c = GetParam();
    Workspace ws;
    ws.put("viragok.txt", flowers);
    ws.put("nevek.txt", firsts);
    ws.put("kozosnev.txt", long_flowers);
    ws.put("kereszt.txt", long_firsts);
    Options options;
    options.env = shim_env({{"SHIM_HOLD_WRITES_TO", "kereszt.txt"},
                            {"SHIM_RELEASE", ws.side_file("release").string()},
                            {"SHIM_HELD", ws.side_file("held").string()}});
    Started first = ws.start(options, Input::pipe);
    send(first.input, c.first_answers);
    const bool held = eventually([&] { return fs::exists(ws.side_file("held")); });
    const auto while_held = listing_with_modes(ws.dir());
    Options other;
    other.streams = "second-";
    const Outcome second = ws.run(c.second_answers, other);
    EXPECT_PRED_FORMAT2(same_listing, listing_with_modes(ws.dir()), while_held);
    write_file(ws.side_file("release"), "");
    const Outcome o = ws.finish(std::move(first));
    ASSERT_TRUE(held) << "the first run never reached its held write";
    EXPECT_EQ(second.status, 3);
    EXPECT_EQ(second.out, prompts);
    EXPECT_EQ(second.err, "hibas:kozosnev.txt\n");
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_PRED_FORMAT2(same_listing, listing(ws.dir()),
                        (std::map<std::string, std::string>{{"viragok.txt", flowers},
                                                            {"nevek.txt", firsts},
                                                            {"kozosnev.txt", c.kozos},
                                                            {"kereszt.txt", c.kereszt}}));
}

INSTANTIATE_TEST_SUITE_P(Cases, TwoRuns,
                         testing::Values(TwoRunsCase{"ListsNamedLikeTheResultsFirst",
                                                     "kozosnev.txt\nkereszt.txt\n", answers, long_flowers,
                                                     numbered_rest(60000, 3)},
                                         TwoRunsCase{"TheOtherFirst", answers, "kozosnev.txt\nkereszt.txt\n",
                                                     "Rozsa\n", "Anna\nZsuzsa\n"}),
                         case_name);

// On Windows a run stands mid-way while its first-name list, a FIFO that
// the case writes to, waits for more: "Anna" has been decided and written to
// the new kereszt.txt. Earlier results stand under both names. The case holds
// the FIFO open from the start (both ends: an open for writing alone would
// wait for a reader), as wine takes a FIFO without a writer for an empty
// list.
struct MidRun {
    Workspace ws;
    int feed = -1;

    MidRun()
    {
        ws.put("viragok.txt", flowers);
        ws.put("kozosnev.txt", earlier_kozosnev);
        ws.put("kereszt.txt", earlier_kereszt);
        if (mkfifo(ws.file("nevek.txt").c_str(), 0644) != 0 ||
            (feed = open(ws.file("nevek.txt").c_str(), O_RDWR | O_CLOEXEC)) < 0) {
            throw std::runtime_error("cannot make the FIFO");
        }
    }
    MidRun(const MidRun&) = delete;
    MidRun& operator=(const MidRun&) = delete;
    ~MidRun() { end_the_list(); }

    // Sends the first name, and waits until it stands in the new kereszt.txt.
    bool reach()
    {
        send(feed, "Anna\n");
        return eventually([&] { return ws.get("kereszt.txt") == nl("Anna\n"); });
    }

    void end_the_list()
    {
        if (feed >= 0) {
            close(feed);
        }
        feed = -1;
    }
};

// Ctrl-C at the console in the middle of a run: the console's event handler
// puts everything back before the program ends. (A closed window is the
// same handler for another event, which a pseudo-terminal cannot send.)
TEST(WindowsConsole, CtrlCInTheMiddleOfARunChangesNoFile)
{
    if (!windows_leg()) {
        GTEST_SKIP() << "a Windows console's event; InterruptedRun covers the POSIX signals";
    }
    MidRun run;
    const auto expected = listing_with_modes(run.ws.dir());
    Options options;
    options.env = locale_env(false);
    Started started = run.ws.start(options, Input::terminal);
    type_answer(run.ws, started, 1, "viragok.txt");
    type_answer(run.ws, started, 2, "nevek.txt");
    const bool reached = run.reach();
    send(started.input, reached ? "\x03" : "\r");
    const Outcome o = run.ws.finish(std::move(started));
    ASSERT_TRUE(reached) << "the run never wrote its first line";
    // Wine ends the program with a status of its own; that it completed
    // nothing shows in the folder.
    EXPECT_NE(o.status, 0);
    EXPECT_PRED_FORMAT2(same_listing, listing_with_modes(run.ws.dir()), expected);
}

// A second run while the first writes its results: the first holds them
// open so that no one else may write them, and the second stops at its
// first result, changing nothing; the first then completes.
TEST(WindowsTwoRuns, TheSecondRefusesAndTheFirstCompletes)
{
    if (!windows_leg()) {
        GTEST_SKIP() << "Windows' sharing; TwoRuns covers POSIX";
    }
    MidRun run;
    run.ws.put("masik.txt", "Rozsa\n");
    Started first = run.ws.start({}, Input::pipe);
    send(first.input, answers);
    const bool reached = run.reach();
    const auto while_running = listing_with_modes(run.ws.dir());
    Options other;
    other.streams = "second-";
    const Outcome second = run.ws.run("viragok.txt\nmasik.txt\n", other);
    EXPECT_PRED_FORMAT2(same_listing, listing_with_modes(run.ws.dir()), while_running);
    send(run.feed, "Rozsa\nZsuzsa\n");
    run.end_the_list();
    const Outcome o = run.ws.finish(std::move(first));
    ASSERT_TRUE(reached) << "the first run never wrote its first line";
    EXPECT_EQ(second.status, 3);
    EXPECT_EQ(second.err, nl("hibas:kozosnev.txt\n"));
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_BYTES(run.ws.get("kozosnev.txt"), nl("Rozsa\n"));
    EXPECT_BYTES(run.ws.get("kereszt.txt"), nl("Anna\nZsuzsa\n"));
    for (const auto& [name, bytes] : listing(run.ws.dir())) {
        EXPECT_NE(name.rfind("viragnev-", 0), 0U) << name << " is left";
    }
}

} // namespace
} // namespace viragnev_test
