// End-to-end tests: every case runs the built program in a fresh folder with
// its answers on standard input, then checks the two result files, standard
// output, standard error and the exit status byte for byte.
//
// VIRAGNEV names the program to test (default: the one built beside these
// tests), VIRAGNEV_RUNNER a command to start it with (for instance "wine"),
// and VIRAGNEV_PLATFORM=windows switches the expectations to Windows text
// mode: CR LF line ends in everything the program writes.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string env_or(const char* name, const std::string& fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::string(value) : fallback;
}

bool windows_leg()
{
    return env_or("VIRAGNEV_PLATFORM", "") == "windows";
}

// Text as the program writes it on the platform under test.
std::string nl(const std::string& lf_text)
{
    if (!windows_leg()) {
        return lf_text;
    }
    std::string out;
    for (const char c : lf_text) {
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}

const std::string prompts = "Kerem a viragneveket tart fajlt:\nKerem a kerneveket tart fajlt:\n";

void write_file(const fs::path& path, const std::string& bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(f.good()) << path;
}

std::optional<std::string> read_file(const fs::path& path)
{
    std::ifstream f(path, std::ios::binary);
    if (!f.is_open() || fs::is_directory(path)) {
        return std::nullopt;
    }
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Compares file contents without flooding the log: long texts are reported
// by their sizes and the first byte where they part.
testing::AssertionResult same_bytes(const char* actual_expr, const char* expected_expr,
                                    const std::optional<std::string>& actual, const std::string& expected)
{
    if (actual && *actual == expected) {
        return testing::AssertionSuccess();
    }
    auto failure = testing::AssertionFailure();
    failure << actual_expr << " differs from " << expected_expr << ": ";
    if (!actual) {
        return failure << "no such file";
    }
    if (actual->size() < 400 && expected.size() < 400) {
        return failure << "\n  actual:   " << testing::PrintToString(*actual)
                       << "\n  expected: " << testing::PrintToString(expected);
    }
    const auto at = static_cast<std::size_t>(
        std::mismatch(actual->begin(),
                      actual->begin() +
                          static_cast<std::ptrdiff_t>(std::min(actual->size(), expected.size())),
                      expected.begin())
            .first -
        actual->begin());
    return failure << actual->size() << " bytes against " << expected.size() << ", first difference at byte "
                   << at << ": " << testing::PrintToString(actual->substr(at, 40)) << " against "
                   << testing::PrintToString(expected.substr(at, 40));
}

#define EXPECT_BYTES(actual, expected) EXPECT_PRED_FORMAT2(same_bytes, actual, expected)
#define ASSERT_BYTES(actual, expected) ASSERT_PRED_FORMAT2(same_bytes, actual, expected)

struct Outcome {
    std::string out;
    std::string err;
    int status = -1;
    std::string screen; // what reached the terminal, when there was one
};

struct Options {
    std::vector<std::string> args;                        // command-line arguments
    std::vector<std::pair<int, fs::path>> open_fds;       // descriptors opened for reading
    std::vector<std::pair<std::string, std::string>> env; // added to the environment
    bool other_user = false;        // run as user and group 65534 (for a suite that runs as root)
    bool error_on_terminal = false; // standard error on a pseudo-terminal (that of Input::terminal)
    bool through_cmd = false;       // on the Windows leg, started by cmd /c, which shares its console
    bool ignore_hangup = false;     // the program lives on when its terminal is closed
};

// Where the program's standard input comes from: the file of run(), a pipe
// that the case writes to, or a pseudo-terminal that the case types at.
enum class Input { file, pipe, terminal };

constexpr uid_t other_uid = 65534;
constexpr gid_t other_gid = 65534;

// Whether the program can be started by user 65534 from where it was built.
bool other_user_can_run(const fs::path& program)
{
    const pid_t pid = fork();
    if (pid == 0) {
        const bool dropped = setgroups(0, nullptr) == 0 && setgid(other_gid) == 0 && setuid(other_uid) == 0;
        _exit(dropped && access(program.c_str(), X_OK) == 0 ? 0 : 1);
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    return WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0;
}

fs::path program_path()
{
    return fs::absolute(env_or("VIRAGNEV", VIRAGNEV_PATH));
}

// A started program: its process, and the end of its standard input that
// the case writes to when that is a pipe or a terminal (otherwise -1).
struct Started {
    pid_t pid = -1;
    int input = -1;
    bool terminal = false;
    std::string screen; // what reached the terminal so far
};

// Reads what the terminal's other end holds now, without waiting.
void drain(int master, std::string& screen)
{
    char buffer[4096];
    for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;) {
        screen.append(buffer, static_cast<std::size_t>(n));
    }
}

// A fresh folder per case, with a private side folder for the captured
// streams so that they never show up among the program's files.
class Workspace {
public:
    Workspace()
    {
        std::string pattern = (fs::temp_directory_path() / "viragnev-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        root_ = pattern;
        fs::create_directory(dir());
        fs::create_directory(root_ / "io");
    }
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;
    ~Workspace()
    {
        std::error_code ignored;
        fs::permissions(dir(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(root_, ignored);
    }

    fs::path dir() const { return root_ / "work"; }
    fs::path file(const std::string& name) const { return dir() / name; }
    void put(const std::string& name, const std::string& bytes) const { write_file(file(name), bytes); }
    std::optional<std::string> get(const std::string& name) const { return read_file(file(name)); }
    std::string output_so_far() const { return read_file(root_ / "io" / "stdout").value_or(""); }
    std::string error_so_far() const { return read_file(root_ / "io" / "stderr").value_or(""); }

    // Lets another user into the workspace: it may read and change the
    // files, but not add or remove names in dir().
    void lock_folder_for_others() const
    {
        fs::permissions(root_, fs::perms::all & ~fs::perms::group_write & ~fs::perms::others_write);
        for (const auto& entry : fs::directory_iterator(dir())) {
            fs::permissions(entry.path(), fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                                              ~fs::perms::others_exec);
        }
        fs::permissions(dir(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    }

    // Runs the program in dir() with `input` on standard input. Output and
    // error go to files, not pipes: helpers that a runner such as wine
    // leaves behind would keep a pipe open long after the program ended.
    Outcome run(const std::string& input, const Options& options = {}) const
    {
        write_file(root_ / "io" / "stdin", input);
        return finish(start(options, Input::file));
    }

    // Starts the program in dir(), with standard input as `how` says.
    Started start(const Options& options, Input how) const
    {
        const fs::path in = root_ / "io" / "stdin";
        const fs::path out = root_ / "io" / "stdout";
        const fs::path err = root_ / "io" / "stderr";
        const bool piped = how == Input::pipe;
        int pipe_ends[2] = {-1, -1};
        if (piped && pipe(pipe_ends) != 0) {
            throw std::runtime_error("pipe failed");
        }
        int master = -1;
        std::string terminal;
        if (how == Input::terminal || options.error_on_terminal) {
            master = posix_openpt(O_RDWR | O_NOCTTY);
            if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 || ptsname(master) == nullptr) {
                throw std::runtime_error("no pseudo-terminal");
            }
            terminal = ptsname(master);
        }

        std::vector<std::string> argv;
        std::istringstream runner(env_or("VIRAGNEV_RUNNER", ""));
        for (std::string word; runner >> word;) {
            argv.push_back(word);
        }
        if (options.through_cmd && windows_leg()) {
            // cmd takes a Windows path: wine's drive Z: is the root folder.
            std::string path = "Z:" + program_path().string();
            std::replace(path.begin(), path.end(), '/', '\\');
            argv.insert(argv.end(), {"cmd", "/c", path});
        } else {
            argv.push_back(program_path().string());
        }
        argv.insert(argv.end(), options.args.begin(), options.args.end());
        std::vector<char*> cargv;
        cargv.reserve(argv.size() + 1);
        for (std::string& a : argv) {
            cargv.push_back(a.data());
        }
        cargv.push_back(nullptr);

        const pid_t pid = fork();
        if (pid == 0) {
            if (chdir(dir().c_str()) != 0) {
                _exit(125);
            }
            // On a terminal the program leads a session of its own, whose
            // controlling terminal it is, as when started from a shell.
            if (master >= 0) {
                close(master);
                setsid();
            }
            const int fd_terminal = master >= 0 ? open(terminal.c_str(), O_RDWR) : -1;
            const int fd_in = how == Input::terminal ? fd_terminal
                              : piped                ? pipe_ends[0]
                                                     : open(in.c_str(), O_RDONLY);
            const int fd_out = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int fd_err = options.error_on_terminal
                                   ? fd_terminal
                                   : open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd_in < 0 || fd_out < 0 || fd_err < 0 || dup2(fd_in, 0) < 0 || dup2(fd_out, 1) < 0 ||
                dup2(fd_err, 2) < 0) {
                _exit(125);
            }
            if (piped) {
                close(pipe_ends[1]);
            }
            if (options.ignore_hangup) {
                signal(SIGHUP, SIG_IGN);
            }
            for (const auto& [name, value] : options.env) {
                setenv(name.c_str(), value.c_str(), 1);
            }
            for (const auto& [fd, path] : options.open_fds) {
                const int opened = open(path.c_str(), O_RDONLY);
                if (opened < 0 || dup2(opened, fd) < 0) {
                    _exit(125);
                }
            }
            if (options.other_user &&
                (setgroups(0, nullptr) != 0 || setgid(other_gid) != 0 || setuid(other_uid) != 0)) {
                _exit(125);
            }
            execvp(cargv[0], cargv.data());
            _exit(126);
        }
        if (piped) {
            close(pipe_ends[0]);
            return {pid, pipe_ends[1], false, {}};
        }
        if (master >= 0) {
            fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
            return {pid, master, true, {}};
        }
        return {pid, -1, false, {}};
    }

    // Closes the program's piped input, waits for it to end and collects
    // what it wrote.
    Outcome finish(Started started) const
    {
        Outcome outcome;
        outcome.screen = std::move(started.screen);
        if (started.input >= 0 && !started.terminal) {
            close(started.input);
        }
        int wstatus = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (waitpid(started.pid, &wstatus, WNOHANG) == 0) {
            if (started.terminal) {
                drain(started.input, outcome.screen);
            }
            if (std::chrono::steady_clock::now() > deadline) {
                kill(started.pid, SIGKILL);
                waitpid(started.pid, &wstatus, 0);
                ADD_FAILURE() << "the program did not end within two minutes";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (started.terminal) {
            drain(started.input, outcome.screen);
            close(started.input);
        }
        outcome.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
        outcome.out = read_file(root_ / "io" / "stdout").value_or("");
        outcome.err = read_file(root_ / "io" / "stderr").value_or("");
        return outcome;
    }

private:
    fs::path root_;
};

// Waits until `holds()` is true, for at most a minute (the first start of
// a runner such as wine takes seconds). Returns whether it came true.
template <typename Condition> bool eventually(Condition holds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!holds()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

const std::string flowers = "Ibolya\nRozsa\nViola\n";
const std::string firsts = "Anna\nRozsa\nZsuzsa\n";
const std::string answers = "viragok.txt\nnevek.txt\n";

// Names each case of a table after its `name`.
const auto case_name = [](const auto& info) { return std::string(info.param.name); };

// ---------------------------------------------------------------------------
// The merge: what lands in which result.

struct MergeCase {
    const char* name;
    std::string flowers;
    std::string firsts;
    std::string kozos;   // expected "kozosnev.txt", with LF line ends
    std::string kereszt; // expected "kereszt.txt", with LF line ends
    std::string err{};   // the "rendezetlen:" lines, which mean status 4; none for sorted lists
};

// Cases print as their names, not as raw bytes.
void PrintTo(const MergeCase& c, std::ostream* os)
{
    *os << c.name;
}

// Line `i` of a long byte-sorted list: fixed-width numbers first, so the
// list is sorted; lengths vary.
std::string numbered_line(int i)
{
    return "Nev" + std::to_string(100000 + i) + std::string(static_cast<std::size_t>(i % 7) * 9, 'x') + "\n";
}

// Every `step`-th line of the first `count`.
std::string numbered(int count, int step)
{
    std::string list;
    for (int i = 0; i < count; i += step) {
        list += numbered_line(i);
    }
    return list;
}

// The lines of the first `count` that numbered(count, step) leaves out.
std::string numbered_rest(int count, int step)
{
    std::string list;
    for (int i = 0; i < count; ++i) {
        if (i % step != 0) {
            list += numbered_line(i);
        }
    }
    return list;
}

std::vector<MergeCase> merge_cases()
{
    std::vector<MergeCase> cases = {
        {"OverviewExample", flowers, firsts, "Rozsa\n", "Anna\nZsuzsa\n"},
        {"EmptyFirstNameList", flowers, "", "", ""},
        {"BothListsEmpty", "", "", "", ""},
        {"EmptyFlowerList", "", firsts, "", firsts},
        {"IdenticalLists", firsts, firsts, firsts, ""},
        {"FlowerNamesAloneAppearNowhere", "Akac\nBodza\nRozsa\nTulipan\n", "Rozsa\n", "Rozsa\n", ""},
        {"FinalLineEndAddsNoEntry", "Rozsa\n", "Anna\n", "", "Anna\n"},
        {"LastLineWithoutLineEndMatches", "Ibolya\nRozsa", "Rozsa\n", "Rozsa\n", ""},
        {"LastFirstNameWithoutLineEnd", "Rozsa\n", "Anna\nRozsa", "Rozsa\n", "Anna\n"},
        {"FirstNameTwiceFlowerOnce", "Rozsa\n", "Rozsa\nRozsa\n", "Rozsa\n", "Rozsa\n"},
        {"ThriceAgainstOnce", "Rozsa\n", "Rozsa\nRozsa\nRozsa\n", "Rozsa\n", "Rozsa\nRozsa\n"},
        {"TwiceInBothLists", "Rozsa\nRozsa\n", "Rozsa\nRozsa\n", "Rozsa\nRozsa\n", ""},
        {"CaseAndTrailingBlankDoNotMatch", "Rozsa\n", "Rozsa \nrozsa\n", "", "Rozsa \nrozsa\n"},
        {"LeadingBlankIsPartOfTheEntry", " Rozsa\n", "Rozsa\n", "", "Rozsa\n"},
        {"EmptyLinesInBothLists", "\nRozsa\n", "\nAnna\n", "\n", "Anna\n"},
        {"EmptyLineOnlyInFirstNames", "Anna\n", "\nAnna\n", "Anna\n", "\n"},
        {"FirstNamesAfterLastFlower", "Anna\n", "Anna\nBela\nCili\n", "Anna\n", "Bela\nCili\n"},
        // Signed comparison would put the accented name before "Zeta".
        {"BytesAbove127CompareUnsigned", "Zeta\n\xc1gnes\n", "Zeta\n\xc1gnes\n\xdcrs\n", "Zeta\n\xc1gnes\n",
         "\xdcrs\n"},
        // Found by the accented first name, which sorts after "Zeta".
        {"AccentedFirstNameAfterZeta", "\xc1gnes\n", "Zeta\n\xc1gnes\n", "\xc1gnes\n", "Zeta\n"},
        {"NulIsAnOrdinaryByte", std::string("a\0b\n", 4), std::string("a\na\0b\n", 6),
         std::string("a\0b\n", 4), "a\n"},
        {"PrefixSortsFirst", "Anna\n", "Ann\nAnna\nAnnabella\n", "Anna\n", "Ann\nAnnabella\n"},
        // Entries that agree in their first seven bytes: their length, and
        // then the eighth byte on, tell them apart.
        {"SevenBytesAreNotTheirEightByteExtension", "Rozsasza\n", "Rozsasz\n", "", "Rozsasz\n"},
        {"ShortEntryIsNotItsNulExtension", std::string("Ab\0\n", 4), "Ab\n", "", "Ab\n"},
        {"EighthByteDecides", "Rozsaszb\n", "Rozsasza\nRozsaszb\nRozsaszc\n", "Rozsaszb\n",
         "Rozsasza\nRozsaszc\n"},
        // A long flower name that the reader comes to while it passes over
        // the flower names before it, alone and repeated: it matches, and
        // its repetition is no disorder.
        {"LongFlowerReachedWhilePassingOver", "Akac\nBodza\nRozsaszirom\n", "Rozsaszirom\n", "Rozsaszirom\n",
         ""},
        {"LongFlowerRepeatedWhilePassingOver", "Akac\nRozsaszirom\nRozsaszirom\nViola\n", "Zsuzsa\n", "",
         "Zsuzsa\n"},
        // Windows text mode reads CR LF as one line end; so does the POSIX build.
        {"CrLfLineEnds", "Ibolya\r\nRozsa\r\nViola\r\n", "Anna\nRozsa\nZsuzsa\n", "Rozsa\n",
         "Anna\nZsuzsa\n"},
        {"CrLfFirstNames", "Rozsa\n", "Anna\r\nRozsa\r\n", "Rozsa\n", "Anna\n"},
        {"CarriageReturnInsideIsKept", "Ro\rzsa\n", "Ro\rzsa\r\nRozsa\n", "Ro\rzsa\n", "Rozsa\n"},
        // Only the one CR right before the LF is part of the line end.
        {"OnlyOneCarriageReturnIsDropped", "Rozsa\r\n", "Rozsa\r\r\n", "", "Rozsa\r\n"},
        {"CarriageReturnAtEndOfFileIsKept", "Rozsa\r\n", "Rozsa\r", "", "Rozsa\r\n"},
        // Notepad and Excel begin a list saved as UTF-8 with its signature,
        // EF BB BF: no part of the first entry, which then matches, and no
        // disorder either. Anywhere else the three bytes are an entry's own.
        {"SignatureBeforeTheFirstNames", flowers, "\xef\xbb\xbf" + firsts, "Rozsa\n", "Anna\nZsuzsa\n"},
        {"SignatureBeforeTheFlowers", "\xef\xbb\xbfRozsa\nViola\n", "Rozsa\nZsuzsa\n", "Rozsa\n", "Zsuzsa\n"},
        {"SignatureBeforeBothAsNotepadSavesThem",
         "\xef\xbb\xbf"
         "Anna\r\nRozsa\r\n",
         "\xef\xbb\xbf"
         "Anna\r\nBela\r\n",
         "Anna\n", "Bela\n"},
        {"SignatureAloneIsAnEmptyFirstNameList", flowers, "\xef\xbb\xbf", "", ""},
        {"SignatureAloneIsAnEmptyFlowerList", "\xef\xbb\xbf", firsts, "", firsts},
        {"SignatureBeforeAnEmptyLine", "\xef\xbb\xbf\nRozsa\n", "\nAnna\n", "\n", "Anna\n"},
        {"SignatureBeforeALastLineWithoutLineEnd", "\xef\xbb\xbfRozsa", "\xef\xbb\xbfRozsa", "Rozsa\n", ""},
        {"SignatureBytesInsideAListBelongToTheEntry", "Zita\n\xef\xbb\xbfZita\n",
         "Anna\nZita\n\xef\xbb\xbfZita\n", "Zita\n\xef\xbb\xbfZita\n", "Anna\n"},
        {"TwoSignatureBytesBelongToTheFirstEntry",
         "Anna\n\xef\xbb"
         "Anna\n",
         "\xef\xbb"
         "Anna\n",
         "\xef\xbb"
         "Anna\n",
         ""},
        {"ByteFfAloneIsNoSignature", "\xff", "\xff\n", "\xff\n", ""},
        {"ByteFeAloneIsNoSignature", "\xfe\n", "\xfe", "\xfe\n", ""},
        // Many lines: entries cross the boundaries of what is read at a time.
        {"ManyLinesAllShared", numbered(60000, 1), numbered(60000, 1), numbered(60000, 1), ""},
        {"ManyLinesEveryThirdShared", numbered(60000, 3), numbered(60000, 1), numbered(60000, 3),
         numbered_rest(60000, 3)},
    };
    // A single entry much longer than what is read at a time, between short ones.
    const std::string long_entry = "Hosszu" + std::string(700000, 'n');
    cases.push_back({"LongEntryBetweenShortOnes", "Anna\n" + long_entry + "\nZita\n",
                     "Anna\n" + long_entry + "\nZita\nZoe", "Anna\n" + long_entry + "\nZita\n", "Zoe\n"});
    return cases;
}

class Merge : public testing::TestWithParam<MergeCase> {};

TEST_P(Merge, SortsEveryFirstNameIntoOneResult)
{
    const MergeCase& c = GetParam();
    Workspace ws;
    ws.put("viragok.txt", c.flowers);
    ws.put("nevek.txt", c.firsts);
    const Outcome o = ws.run(answers);
    EXPECT_EQ(o.status, c.err.empty() ? 0 : 4);
    EXPECT_EQ(o.out, nl(prompts));
    EXPECT_EQ(o.err, nl(c.err));
    EXPECT_BYTES(ws.get("kozosnev.txt"), nl(c.kozos));
    EXPECT_BYTES(ws.get("kereszt.txt"), nl(c.kereszt));
    // The inputs are only read.
    EXPECT_BYTES(ws.get("viragok.txt"), c.flowers);
    EXPECT_BYTES(ws.get("nevek.txt"), c.firsts);
}

INSTANTIATE_TEST_SUITE_P(Cases, Merge, testing::ValuesIn(merge_cases()), case_name);

TEST(Merge, ReplacesEarlierResults)
{
    Workspace ws;
    ws.put("viragok.txt", flowers);
    ws.put("nevek.txt", firsts);
    ws.put("kozosnev.txt", "regi\nregi\nregi\nregi\nregi\nregi\n");
    ws.put("kereszt.txt", "regi\nregi\nregi\nregi\nregi\nregi\n");
    const Outcome o = ws.run(answers);
    EXPECT_EQ(o.status, 0);
    EXPECT_BYTES(ws.get("kozosnev.txt"), nl("Rozsa\n"));
    EXPECT_BYTES(ws.get("kereszt.txt"), nl("Anna\nZsuzsa\n"));
}

// Both sides hold one entry of tens of MiB without a line end; it is matched
// and written whole.
TEST(Merge, HugeEntryOnBothSidesIsMatchedWhole)
{
    Workspace ws;
    std::string huge(24u << 20, 'h');
    for (std::size_t i = 0; i < huge.size(); i += 4099) {
        huge[i] = static_cast<char>('a' + i % 26);
    }
    ws.put("viragok.txt", "A\n" + huge);
    ws.put("nevek.txt", huge);
    const Outcome o = ws.run(answers);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_BYTES(ws.get("kozosnev.txt"), nl(huge + "\n"));
    EXPECT_BYTES(ws.get("kereszt.txt"), "");
}

// ---------------------------------------------------------------------------
// The order check: a list out of byte order is merged as it stands, and is
// then reported, with status 4.

// A byte-sorted list of at least `size` bytes whose lines sort below "Z",
// then `tail`, which starts `tail_at` bytes before byte `at`.
std::string with_tail_at(std::size_t size, std::size_t at, std::ptrdiff_t tail_at, const std::string& tail)
{
    std::string list;
    for (int i = 0; list.size() < size; ++i) {
        list += numbered_line(i);
    }
    // One filler line, sorting after the others and before the tail, places
    // the tail where it is wanted.
    const auto start = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(at) - tail_at);
    const std::size_t filler = start - list.size() - 2;
    return list + "Y" + std::string(filler, 'y') + "\n" + tail;
}

std::vector<MergeCase> order_cases()
{
    std::vector<MergeCase> cases = {
        {"FirstNamesOutOfOrder", flowers, "Rozsa\nAnna\n", "Rozsa\n", "Anna\n", "rendezetlen:nevek.txt\n"},
        // The flower list's disorder makes the merge miss Rozsa.
        {"FlowersOutOfOrder", "Viola\nRozsa\n", "Rozsa\n", "", "Rozsa\n", "rendezetlen:viragok.txt\n"},
        {"BothOutOfOrderFirstNamesReportedFirst", "Viola\nRozsa\n", "Rozsa\nAnna\n", "", "Rozsa\nAnna\n",
         "rendezetlen:nevek.txt\nrendezetlen:viragok.txt\n"},
        // The flower list is read to its end although no first name needs it.
        {"FlowerDisorderAfterTheLastFirstName", "Anna\nZita\nBela\n", "Anna\n", "Anna\n", "",
         "rendezetlen:viragok.txt\n"},
        {"FirstNameDisorderAfterTheLastFlower", "Anna\n", "Anna\nZita\nBela\n", "Anna\n", "Zita\nBela\n",
         "rendezetlen:nevek.txt\n"},
        {"EqualEntriesAreInOrder", "Rozsa\nRozsa\n", "Rozsa\nRozsa\nRozsa\n", "Rozsa\nRozsa\n", "Rozsa\n",
         ""},
        {"EmptyLinesFirstAreInOrder", "\n\nRozsa\n", "\nRozsa\n", "\nRozsa\n", "", ""},
        {"EmptyLineAfterAnEntryIsOutOfOrder", "Rozsa\n\n", "Rozsa\n", "Rozsa\n", "",
         "rendezetlen:viragok.txt\n"},
        // "Rozsa\r" would sort above "Rozsa\x01"; the CR is part of the line end.
        {"CrLfIsComparedWithoutTheCr", "Rozsa\r\nRozsa\x01\n", "Rozsa\n", "Rozsa\n", "", ""},
        {"HighBytesSortAboveAscii", "Zeta\n\xc1gnes\n", "\xc1gnes\nZeta\n", "\xc1gnes\n", "Zeta\n",
         "rendezetlen:nevek.txt\n"},
        {"LongerEntryBeforeItsPrefix", "", "Annabella\nAnna\n", "", "Annabella\nAnna\n",
         "rendezetlen:nevek.txt\n"},
        {"DisorderInTheEighthByte", "", "Rozsaszb\nRozsasza\n", "", "Rozsaszb\nRozsasza\n",
         "rendezetlen:nevek.txt\n"},
        {"EightBytesBeforeTheirSevenBytePrefix", "", "Rozsasza\nRozsasz\n", "", "Rozsasza\nRozsasz\n",
         "rendezetlen:nevek.txt\n"},
        // The first eight bytes agree; only the last one tells.
        {"DisorderPastTheEighthByte", "", "Rozsaszirom2\nRozsaszirom1\n", "", "Rozsaszirom2\nRozsaszirom1\n",
         "rendezetlen:nevek.txt\n"},
        {"OrderPastTheEighthByte", "", "Rozsaszirom1\nRozsaszirom2\n", "", "Rozsaszirom1\nRozsaszirom2\n",
         ""},
        // Flower names below the first name are passed over in a run of
        // their own: the same, at the run's first entry and further on.
        {"FlowerDisorderPastTheEighthByte", "Rozsaszirom2\nRozsaszirom1\n", "Zita\n", "", "Zita\n",
         "rendezetlen:viragok.txt\n"},
        {"FlowerDisorderPastTheEighthByteLaterInARun", "Rozsaszirom1\nRozsaszirom3\nRozsaszirom2\n", "Zita\n",
         "", "Zita\n", "rendezetlen:viragok.txt\n"},
    };
    // A pair out of order right at the end of the first read-ahead, so that
    // the entry before must outlast the refill. The pair agrees in its first
    // 20 bytes, so the whole entries are compared.
    const std::string pair = "Zzzzzzzzzzzzzzzzzzzzb\nZzzzzzzzzzzzzzzzzzzza\n";
    const struct {
        const char* name;
        std::ptrdiff_t tail_at;
    } places[] = {{"PairAtTheReadAheadBoundary", 22},
                  {"PairSecondCrossesTheReadAheadBoundary", 30},
                  {"PairFirstCrossesTheReadAheadBoundary", 10}};
    for (const auto& place : places) {
        const std::string list = with_tail_at(120000, 131072, place.tail_at, pair);
        cases.push_back({place.name, "", list, "", list, "rendezetlen:nevek.txt\n"});
    }
    // The second of the pair is longer than a read-ahead: the first must
    // outlast the moves that make room for it.
    const std::string long_pair =
        "Zzzzzzzzzzzzzzzzzzzzb\nZzzzzzzzzzzzzzzzzzzza" + std::string(300000, 'y') + "\n";
    const std::string long_list = with_tail_at(120000, 131072, 22, long_pair);
    cases.push_back(
        {"PairSecondLongerThanTheReadAhead", "", long_list, "", long_list, "rendezetlen:nevek.txt\n"});
    const std::string flower_list = with_tail_at(120000, 131072, 22, pair);
    cases.push_back(
        {"FlowerPairAtTheReadAheadBoundary", flower_list, "", "", "", "rendezetlen:viragok.txt\n"});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(OrderCheck, Merge, testing::ValuesIn(order_cases()), case_name);

// ---------------------------------------------------------------------------
// The console dialogue.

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

// Writes `text` to the program's piped input; a program that has ended
// makes that fail, not the suite.
void send(int fd, const std::string& text)
{
    signal(SIGPIPE, SIG_IGN);
    EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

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

// ---------------------------------------------------------------------------
// File names with accented letters, typed at a terminal or given through a
// redirected standard input.
//
// On Windows a console hands the program what was typed in the console's
// code page, while a file or a pipe holds bytes in the ANSI code page, which
// is how a narrow file name is read. Under wine the terminal's UTF-8 becomes
// the console code page of the locale: 437 by default (\xe9 is 0x82), 852 in
// Hungarian (\xc5\x91 is 0x8B); the ANSI ones are 1252 and 1250, and wine
// keeps file names in UTF-8 on Linux. On POSIX a name is its bytes.

// A folder with the Hungarian locale, generated at build time where the
// system has the sources; empty where it has not.
std::string hungarian_locales()
{
#ifdef HUNGARIAN_LOCPATH
    if (fs::exists(fs::path(HUNGARIAN_LOCPATH) / "hu_HU.UTF-8")) {
        return HUNGARIAN_LOCPATH;
    }
#endif
    return "";
}

// The environment of a run in the default locale or in the Hungarian one;
// wine takes its code pages from it. Skips the case on the Windows leg when
// the Hungarian locale could not be made.
std::vector<std::pair<std::string, std::string>> locale_env(bool hungarian)
{
    if (!hungarian) {
        return {{"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}};
    }
    const std::string locales = hungarian_locales();
    if (locales.empty()) {
        return {{"LANG", "hu_HU.UTF-8"}, {"LC_ALL", "hu_HU.UTF-8"}};
    }
    return {{"LANG", "hu_HU.UTF-8"}, {"LC_ALL", "hu_HU.UTF-8"}, {"LOCPATH", locales}};
}

#define SKIP_WITHOUT_LOCALE(hungarian)                                                                       \
    if ((hungarian) && windows_leg() && hungarian_locales().empty()) {                                       \
        GTEST_SKIP() << "no hu_HU.UTF-8 locale (localedef and its sources were not found at build time)";    \
    }

// Types `answer` and Enter at the program's terminal once it has asked its
// `question`-th question. Under wine the console first puts the terminal into
// raw mode; what is typed before that is lost, so that is awaited too.
void type_answer(const Workspace& ws, Started& started, std::size_t question, const std::string& answer)
{
    const bool ready = eventually([&] {
        drain(started.input, started.screen);
        const std::string out = ws.output_so_far();
        std::size_t asked = 0;
        for (auto at = out.find("fajlt:"); at != std::string::npos; at = out.find("fajlt:", at + 1)) {
            ++asked;
        }
        termios mode{};
        return asked >= question &&
               (!windows_leg() || (tcgetattr(started.input, &mode) == 0 && (mode.c_lflag & ICANON) == 0));
    });
    EXPECT_TRUE(ready) << "question " << question
                       << " did not come; output so far: " << testing::PrintToString(ws.output_so_far());
    send(started.input, answer + "\r");
}

// What a terminal shows, without the escape sequences that wine's console
// sends around its output.
std::string without_escapes(const std::string& screen)
{
    std::string shown;
    for (std::size_t i = 0; i < screen.size(); ++i) {
        if (screen[i] == '\x1b' && i + 1 < screen.size() && screen[i + 1] == '[') {
            i += 2;
            while (i < screen.size() && (screen[i] < '@' || screen[i] > '~')) {
                ++i;
            }
            continue;
        }
        shown += screen[i];
    }
    return shown;
}

// What a program says before it ends in a console of its own, as after a
// double-click in Explorer: once it has said everything else, it waits for
// Enter, so that the window does not close before it has been read.
const std::string pause_line = "A kilepeshez nyomja meg az Entert.\n";

// What the program writes to standard output when its answers are typed:
// a program that wine starts from a terminal is its console's only Windows
// process, so on the Windows leg it asks for Enter before it ends.
std::string typed_out()
{
    return nl(prompts) + (windows_leg() ? nl(pause_line) : "");
}

// Whether a started program is still running (it is not reaped).
bool running(const Started& started)
{
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(started.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
}

// On the Windows leg: waits until the program asks for Enter, sees that it
// does wait, after `reading` (the time a user takes to read), and presses
// Enter. On POSIX nothing is asked, and the program ends by itself.
void press_enter_when_asked(const Workspace& ws, Started& started,
                            std::chrono::milliseconds reading = std::chrono::milliseconds(0))
{
    if (!windows_leg()) {
        return;
    }
    const bool asked = eventually([&] {
        drain(started.input, started.screen);
        return ws.output_so_far() == typed_out();
    });
    EXPECT_TRUE(asked) << "no request for Enter; output so far: "
                       << testing::PrintToString(ws.output_so_far());
    std::this_thread::sleep_for(reading);
    EXPECT_TRUE(running(started)) << "the program ended without waiting for Enter";
    send(started.input, "\r");
}

// A run on the sample lists `flowers` and `firsts` that ended with `status`
// and wrote `out`: both results when it succeeded, none when it failed, and
// `err`.
void expect_sample_run(const Workspace& ws, const Outcome& o, int status, const std::string& err,
                       const std::string& out)
{
    EXPECT_EQ(o.status, status);
    EXPECT_EQ(o.out, out);
    EXPECT_BYTES(o.err, err);
    if (status == 0) {
        EXPECT_BYTES(ws.get("kozosnev.txt"), nl("Rozsa\n"));
        EXPECT_BYTES(ws.get("kereszt.txt"), nl("Anna\nZsuzsa\n"));
    } else {
        EXPECT_FALSE(ws.get("kozosnev.txt"));
        EXPECT_FALSE(ws.get("kereszt.txt"));
    }
}

struct TypedCase {
    const char* name;
    bool hungarian;
    std::string flower_file; // the lists' names on disk, in UTF-8
    std::string first_file;
    std::string typed_flowers; // what the user types, in UTF-8
    std::string typed_firsts;
    int status;
    std::string windows_err; // the Windows build's standard error, in the console code page
};

// Cases print as their names, not as raw bytes.
void PrintTo(const TypedCase& c, std::ostream* os)
{
    *os << c.name;
}

class Typed : public testing::TestWithParam<TypedCase> {};

TEST_P(Typed, OpensTheFileWhoseNameWasTyped)
{
    const TypedCase& c = GetParam();
    SKIP_WITHOUT_LOCALE(c.hungarian);
    Workspace ws;
    ws.put(c.flower_file, flowers);
    ws.put(c.first_file, firsts);
    Options options;
    options.env = locale_env(c.hungarian);
    Started started = ws.start(options, Input::terminal);
    type_answer(ws, started, 1, c.typed_flowers);
    type_answer(ws, started, 2, c.typed_firsts);
    press_enter_when_asked(ws, started);
    const Outcome o = ws.finish(std::move(started));
    const std::string& failed = c.status == 1 ? c.typed_firsts : c.typed_flowers;
    expect_sample_run(ws, o, c.status,
                      c.status == 0   ? ""
                      : windows_leg() ? c.windows_err
                                      : "hibas:" + failed + "\n",
                      typed_out());
}

// Under wine the console code page of the default locale is 437, which has
// é (0x82) and á (0xA0) but neither ő nor ű; 852, the Hungarian one, has all
// (ő 0x8B, ű 0xFB). A name typed at the console arrives whole either way; a
// report written to a file shows it in the console's code page, and a letter
// the code page lacks as '?'.
INSTANTIATE_TEST_SUITE_P(
    Cases, Typed,
    testing::Values(
        TypedCase{"PlainNames", false, "viragok.txt", "nevek.txt", "viragok.txt", "nevek.txt", 0, ""},
        TypedCase{"AccentedFlowerFile", false, "vir\xc3\xa1gok.txt", "nevek.txt", "vir\xc3\xa1gok.txt",
                  "nevek.txt", 0, ""},
        TypedCase{"AccentedFirstNameFile", false, "viragok.txt", "keresztnevek_\xc3\xa9.txt", "viragok.txt",
                  "keresztnevek_\xc3\xa9.txt", 0, ""},
        TypedCase{"MissingAccentedFile", false, "viragok.txt", "nevek.txt", "viragok.txt",
                  "nincs_\xc3\xa9.txt", 1, "hibas:nincs_\x82.txt\r\n"},
        TypedCase{"LettersTheConsoleCodePageLacks", false, "vir\xc3\xa1gok_\xc5\x91.txt",
                  "nevek_\xc5\xb1.txt", "vir\xc3\xa1gok_\xc5\x91.txt", "nevek_\xc5\xb1.txt", 0, ""},
        TypedCase{"MissingFileWithALetterTheCodePageLacks", false, "viragok.txt", "nevek.txt", "viragok.txt",
                  "nincs_\xc5\x91\xc3\xa9.txt", 1, "hibas:nincs_?\x82.txt\r\n"},
        TypedCase{"HungarianAccentedFiles", true, "vir\xc3\xa1gok.txt", "nevek_\xc5\x91.txt",
                  "vir\xc3\xa1gok.txt", "nevek_\xc5\x91.txt", 0, ""},
        TypedCase{"HungarianLongU", true, "vir\xc3\xa1gok_\xc5\xb1.txt", "nevek_\xc5\x91.txt",
                  "vir\xc3\xa1gok_\xc5\xb1.txt", "nevek_\xc5\x91.txt", 0, ""},
        TypedCase{"HungarianMissingAccentedFile", true, "viragok.txt", "nevek.txt", "nincs_\xc5\x91.txt",
                  "nevek.txt", 2, "hibas:nincs_\x8b.txt\r\n"},
        TypedCase{"HungarianMissingFileWithLongU", true, "viragok.txt", "nevek.txt", "viragok.txt",
                  "nincs_\xc5\xb1.txt", 1, "hibas:nincs_\xfb.txt\r\n"}),
    case_name);

// Where standard error is the console too, the report shows the letters that
// were typed, not the console code page's bytes read as something else, and
// also those that the console code page lacks.
TEST(Typed, ReportOnTheConsoleShowsTheTypedName)
{
    Workspace ws;
    ws.put("viragok.txt", flowers);
    Options options;
    options.env = locale_env(false);
    options.error_on_terminal = true;
    Started started = ws.start(options, Input::terminal);
    type_answer(ws, started, 1, "viragok.txt");
    type_answer(ws, started, 2, "nincs_\xc3\xa9\xc5\x91.txt");
    press_enter_when_asked(ws, started);
    const Outcome o = ws.finish(std::move(started));
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, typed_out());
    const std::string shown = without_escapes(o.screen);
    EXPECT_NE(shown.find("hibas:nincs_\xc3\xa9\xc5\x91.txt\r"), std::string::npos)
        << testing::PrintToString(shown);
}

// The request for Enter is answered by an Enter pressed after it: the words
// typed after the second name on its line do not count, and the status
// arrives only once Enter has been pressed.
TEST(Typed, WaitsForEnterAfterEverythingTypedBefore)
{
    Workspace ws;
    ws.put("viragok.txt", flowers);
    ws.put("nevek.txt", firsts);
    Options options;
    options.env = locale_env(false);
    Started started = ws.start(options, Input::terminal);
    type_answer(ws, started, 1, "viragok.txt");
    // Longer than one read of the console takes at a time.
    type_answer(ws, started, 2, "nevek.txt tobb szo " + std::string(5000, 'x'));
    press_enter_when_asked(ws, started, std::chrono::milliseconds(1500));
    const Outcome o = ws.finish(std::move(started));
    expect_sample_run(ws, o, 0, "", typed_out());
}

// Lines typed ahead while the program works are not the Enter either: a
// user who pressed Enter twice would see the window vanish. The list is long,
// so that the run is still merging when they arrive.
TEST(Typed, LinesTypedAheadAreNotTheEnter)
{
    if (!windows_leg()) {
        GTEST_SKIP() << "only a Windows console of its own asks for Enter";
    }
    Workspace ws;
    std::string many;
    for (int i = 0; i < 1000000; ++i) {
        many += "Nev" + std::to_string(1000000 + i) + "\n";
    }
    ws.put("viragok.txt", "");
    ws.put("nevek.txt", many);
    Options options;
    options.env = locale_env(false);
    Started started = ws.start(options, Input::terminal);
    type_answer(ws, started, 1, "viragok.txt");
    type_answer(ws, started, 2, "nevek.txt");
    send(started.input, "elore\r\r");
    press_enter_when_asked(ws, started, std::chrono::milliseconds(1500));
    const Outcome o = ws.finish(std::move(started));
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, typed_out());
    EXPECT_BYTES(ws.get("kereszt.txt"), nl(many));
}

// Started from cmd, the console is cmd's and stays open after the program:
// nothing is asked.
TEST(Typed, NothingIsAskedInTheConsoleOfCmd)
{
    if (!windows_leg()) {
        GTEST_SKIP() << "cmd is Windows";
    }
    Workspace ws;
    ws.put("viragok.txt", flowers);
    ws.put("nevek.txt", firsts);
    Options options;
    options.env = locale_env(false);
    options.through_cmd = true;
    Started started = ws.start(options, Input::terminal);
    type_answer(ws, started, 1, "viragok.txt");
    type_answer(ws, started, 2, "nevek.txt");
    const Outcome o = ws.finish(std::move(started));
    expect_sample_run(ws, o, 0, "", nl(prompts));
}

// The console's input ends (its window is closed) before the second answer:
// that name stays empty and cannot be opened, and the wait for Enter, which
// can never come, does not hold the program up.
TEST(Typed, ConsoleInputEndsBeforeTheSecondAnswer)
{
    Workspace ws;
    ws.put("viragok.txt", flowers);
    ws.put("nevek.txt", firsts);
    Options options;
    options.env = locale_env(false);
    options.ignore_hangup = true;
    Started started = ws.start(options, Input::terminal);
    type_answer(ws, started, 1, "viragok.txt");
    EXPECT_TRUE(eventually([&] { return ws.output_so_far() == nl(prompts); })) << ws.output_so_far();
    close(started.input);
    started.input = -1;
    started.terminal = false;
    const Outcome o = ws.finish(std::move(started));
    expect_sample_run(ws, o, 1, nl("hibas:\n"), typed_out());
}

// Whatever the run's status, the request for Enter comes after everything
// else it printed, and the status stays as it was.
struct PauseCase {
    const char* name;
    void (*setup)(const Workspace&);
    std::string typed_firsts;
    int status;
    std::string err;
};

// Cases print as their names.
void PrintTo(const PauseCase& c, std::ostream* os)
{
    *os << c.name;
}

class Pause : public testing::TestWithParam<PauseCase> {};

TEST_P(Pause, KeepsTheStatusOfTheRun)
{
    const PauseCase& c = GetParam();
    Workspace ws;
    ws.put("viragok.txt", flowers);
    ws.put("nevek.txt", firsts);
    ws.put("rendezetlen.txt", "Zsuzsa\nAnna\n");
    c.setup(ws);
    Options options;
    options.env = locale_env(false);
    Started started = ws.start(options, Input::terminal);
    type_answer(ws, started, 1, "viragok.txt");
    type_answer(ws, started, 2, c.typed_firsts);
    if (windows_leg()) {
        // Standard error is a file, written before the request comes.
        EXPECT_TRUE(eventually([&] { return ws.output_so_far() == typed_out(); })) << ws.output_so_far();
        EXPECT_EQ(ws.error_so_far(), nl(c.err));
    }
    press_enter_when_asked(ws, started);
    const Outcome o = ws.finish(std::move(started));
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.out, typed_out());
    EXPECT_EQ(o.err, nl(c.err));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Pause,
    testing::Values(
        PauseCase{"CompleteRun", [](const Workspace&) {}, "nevek.txt", 0, ""},
        PauseCase{"MissingFirstNameFile", [](const Workspace&) {}, "nincs.txt", 1, "hibas:nincs.txt\n"},
        PauseCase{"MissingFlowerFile", [](const Workspace& ws) { fs::remove(ws.file("viragok.txt")); },
                  "nevek.txt", 2, "hibas:viragok.txt\n"},
        PauseCase{"ResultCannotBeCreated",
                  [](const Workspace& ws) { fs::create_directory(ws.file("kereszt.txt")); }, "nevek.txt", 3,
                  "hibas:kereszt.txt\n"},
        PauseCase{"UnsortedList", [](const Workspace&) {}, "rendezetlen.txt", 4,
                  "rendezetlen:rendezetlen.txt\n"}),
    case_name);

struct RedirectedCase {
    const char* name;
    bool hungarian;
    std::string answers;     // the bytes on standard input, in the ANSI code page
    std::string flower_file; // the lists' names on disk on the Windows leg, in UTF-8; on
    std::string first_file;  // POSIX the answers' bytes where the run succeeds, these where not
    int status;
};

// Cases print as their names, not as raw bytes.
void PrintTo(const RedirectedCase& c, std::ostream* os)
{
    *os << c.name;
}

class Redirected : public testing::TestWithParam<RedirectedCase> {};

TEST_P(Redirected, OpensTheFileTheBytesName)
{
    const RedirectedCase& c = GetParam();
    SKIP_WITHOUT_LOCALE(c.hungarian);
    std::istringstream given(c.answers);
    std::string flower_answer;
    std::string first_answer;
    given >> flower_answer >> first_answer;
    Workspace ws;
    const bool answers_name_the_files = !windows_leg() && c.status == 0;
    ws.put(answers_name_the_files ? flower_answer : c.flower_file, flowers);
    ws.put(answers_name_the_files ? first_answer : c.first_file, firsts);
    const Outcome o = ws.run(c.answers, {{}, {}, locale_env(c.hungarian)});
    const std::string& failed = c.status == 1 ? first_answer : flower_answer;
    expect_sample_run(ws, o, c.status, c.status == 0 ? "" : nl("hibas:" + failed + "\n"), nl(prompts));
}

// A program whose standard error is a console has a console even when its
// input is a file, as when started from cmd with its input redirected; the
// file's bytes are still in the ANSI code page, not in the console's.
TEST(Redirected, AnsiNameWhileTheProgramHasAConsole)
{
    Workspace ws;
    const std::string answers_in_ansi = "vir\xe1gok.txt\nnevek.txt\n";
    ws.put(windows_leg() ? "vir\xc3\xa1gok.txt" : "vir\xe1gok.txt", flowers);
    ws.put("nevek.txt", firsts);
    Options options;
    options.env = locale_env(false);
    options.error_on_terminal = true;
    const Outcome o = ws.run(answers_in_ansi, options);
    expect_sample_run(ws, o, 0, "", nl(prompts));
    EXPECT_EQ(without_escapes(o.screen), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Redirected,
    testing::Values(RedirectedCase{"AnsiFlowerFile", false, "vir\xe1gok.txt\nnevek.txt\n",
                                   "vir\xc3\xa1gok.txt", "nevek.txt", 0},
                    RedirectedCase{"AnsiFirstNameFile", false, "viragok.txt\nkeresztnevek_\xe9.txt\n",
                                   "viragok.txt", "keresztnevek_\xc3\xa9.txt", 0},
                    // The file on disk has another name: the bytes name no file.
                    RedirectedCase{"MissingAnsiFile", false, "viragok.txt\nnincs_\xe9.txt\n", "viragok.txt",
                                   "nincs.txt", 1},
                    // In 1250, 0xF5 is the Hungarian long o, which Latin-1 reads as o with a tilde.
                    RedirectedCase{"HungarianAnsiFile", true, "viragok.txt\nnevek_\xf5.txt\n", "viragok.txt",
                                   "nevek_\xc5\x91.txt", 0}),
    case_name);

// ---------------------------------------------------------------------------
// Inputs that cannot be used: one line on standard error, the input's status,
// and no result file created or changed.

struct InputErrorCase {
    const char* name;
    std::string input;
    std::string err;
    int status;
};

// Cases print as their names, not as raw bytes.
void PrintTo(const InputErrorCase& c, std::ostream* os)
{
    *os << c.name;
}

class InputError : public testing::TestWithParam<std::tuple<InputErrorCase, bool>> {};

TEST_P(InputError, ReportsTheInputAndLeavesResultsAlone)
{
    const auto& [c, earlier_results] = GetParam();
    Workspace ws;
    ws.put("viragok.txt", flowers);
    ws.put("nevek.txt", firsts);
    fs::create_directory(ws.file("mappa"));
    ws.put("utf16le.txt", std::string("\xff\xfe"
                                      "A\0n\0n\0a\0\r\0\n\0",
                                      14));
    ws.put("utf16be.txt", std::string("\xfe\xff\0A\0n\0n\0a\0\r\0\n", 14));
    ws.put("fffe.txt", "\xff\xfe");
    if (earlier_results) {
        ws.put("kozosnev.txt", "regi kozos\n");
        ws.put("kereszt.txt", "regi kereszt\n");
    }
    const Outcome o = ws.run(c.input);
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.out, nl(prompts));
    EXPECT_EQ(o.err, nl(c.err));
    if (earlier_results) {
        EXPECT_BYTES(ws.get("kozosnev.txt"), "regi kozos\n");
        EXPECT_BYTES(ws.get("kereszt.txt"), "regi kereszt\n");
    } else {
        EXPECT_FALSE(fs::exists(ws.file("kozosnev.txt")));
        EXPECT_FALSE(fs::exists(ws.file("kereszt.txt")));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputError,
    testing::Combine(
        testing::Values(
            InputErrorCase{"MissingFirstNameFile", "viragok.txt\nnincs.txt\n", "hibas:nincs.txt\n", 1},
            InputErrorCase{"MissingFlowerFile", "nincs.txt\nnevek.txt\n", "hibas:nincs.txt\n", 2},
            InputErrorCase{"BothMissingReportsTheFirstNameFile", "nincs1.txt\nnincs2.txt\n",
                           "hibas:nincs2.txt\n", 1},
            InputErrorCase{"NoAnswerAtAll", "", "hibas:\n", 1},
            InputErrorCase{"OnlyBlanks", "  \n\t\n", "hibas:\n", 1},
            InputErrorCase{"InputEndsAfterTheFirstAnswer", "viragok.txt\n", "hibas:\n", 1},
            InputErrorCase{"FolderAsFirstNameFile", "viragok.txt\nmappa\n", "hibas:mappa\n", 1},
            InputErrorCase{"FolderAsFlowerFile", "mappa\nnevek.txt\n", "hibas:mappa\n", 2},
            // UTF-16 (Notepad's "Unicode", Windows PowerShell's
            // `>`) holds each letter in two bytes, which cannot
            // be compared with a list of one byte a letter.
            InputErrorCase{"FirstNamesInUtf16LittleEndian", "viragok.txt\nutf16le.txt\n",
                           "hibas:utf16le.txt\n", 1},
            InputErrorCase{"FirstNamesInUtf16BigEndian", "viragok.txt\nutf16be.txt\n", "hibas:utf16be.txt\n",
                           1},
            InputErrorCase{"FlowersInUtf16LittleEndian", "utf16le.txt\nnevek.txt\n", "hibas:utf16le.txt\n",
                           2},
            InputErrorCase{"FlowersInUtf16BigEndian", "utf16be.txt\nnevek.txt\n", "hibas:utf16be.txt\n", 2},
            InputErrorCase{"Utf16SignatureAlone", "viragok.txt\nfffe.txt\n", "hibas:fffe.txt\n", 1},
            InputErrorCase{"BothInUtf16ReportsTheFirstNames", "utf16be.txt\nutf16le.txt\n",
                           "hibas:utf16le.txt\n", 1}),
        testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<InputErrorCase, bool>>& p) {
        return std::string(std::get<0>(p.param).name) +
               (std::get<1>(p.param) ? "_EarlierResults" : "_NoEarlierResults");
    });

// A list that breaks off part-way is not taken for a complete one: its
// name and status are reported, and no fragment of a line is handed on.

// What the failure shim needs in the program's environment, besides the
// variables that choose the file and the failure.
std::vector<std::pair<std::string, std::string>>
shim_env(std::vector<std::pair<std::string, std::string>> vars)
{
    vars.emplace_back("LD_PRELOAD", IO_FAILURE_SHIM);
    vars.emplace_back("ASAN_OPTIONS", "verify_asan_link_order=0");
    return vars;
}

// The lines of `text` that lie wholly within its first `cut` bytes.
std::string whole_lines(const std::string& text, std::size_t cut)
{
    const std::size_t last = text.rfind('\n', cut - 1);
    return last == std::string::npos ? "" : text.substr(0, last + 1);
}

struct ReadFailureCase {
    const char* name;
    bool first_names_break; // which list is "torott.txt": the first names or the flowers
    std::string flowers;
    std::string firsts;
    std::size_t cut; // the bytes the broken list delivers before its reads fail
    std::string kozos;
    std::string kereszt;
};

// Cases print as their names, not as raw bytes.
void PrintTo(const ReadFailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReadFailure : public testing::TestWithParam<ReadFailureCase> {};

TEST_P(ReadFailure, ReportsTheBrokenList)
{
    if (windows_leg()) {
        GTEST_SKIP() << "the failing read is injected with LD_PRELOAD";
    }
    const ReadFailureCase& c = GetParam();
    Workspace ws;
    ws.put("viragok.txt", c.flowers);
    ws.put("nevek.txt", c.firsts);
    ws.put("torott.txt", c.first_names_break ? c.firsts : c.flowers);
    const Outcome o = ws.run(c.first_names_break ? "viragok.txt\ntorott.txt\n" : "torott.txt\nnevek.txt\n",
                             {{},
                              {},
                              shim_env({{"SHIM_BREAK_READS_OF", "torott.txt"},
                                        {"SHIM_BREAK_READS_AFTER", std::to_string(c.cut)}})});
    EXPECT_EQ(o.status, c.first_names_break ? 1 : 2);
    EXPECT_EQ(o.out, prompts);
    EXPECT_EQ(o.err, "hibas:torott.txt\n");
    EXPECT_BYTES(ws.get("kozosnev.txt"), c.kozos);
    EXPECT_BYTES(ws.get("kereszt.txt"), c.kereszt);
}

std::vector<ReadFailureCase> read_failure_cases()
{
    const std::string long_list = numbered(60000, 1);
    std::vector<ReadFailureCase> cases = {
        // The first read delivers "Anna\n", the second fails.
        {"FirstNameList", true, flowers, firsts, 5, "", "Anna\n"},
        {"FlowerList", false, flowers, firsts, 5, "", firsts},
        // The first names have run out long before the flower list breaks:
        // the flower list is still read to its end, so the failure is seen.
        {"FlowerListAfterTheFirstNamesRanOut", false, long_list, "Anna\n", 300000, "", "Anna\n"},
        // A failure ends the run with its own status, whatever the order.
        {"FailureWinsOverTheOrderCheck", false, long_list, "Zoe\nAnna\n", 300000, "", "Zoe\nAnna\n"},
    };
    // A cut in the middle of a line, inside a read and at the end of one
    // read-ahead: the line's first part is no entry.
    for (const std::size_t cut : {std::size_t{200000}, std::size_t{131072}}) {
        cases.push_back(
            {cut == 200000 ? "FirstNameListCutInsideALine" : "FirstNameListCutInsideALineAtReadAhead", true,
             flowers, long_list, cut, "", whole_lines(long_list, cut)});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadFailure, testing::ValuesIn(read_failure_cases()), case_name);

// ---------------------------------------------------------------------------
// Results that cannot be created or written: "hibas:" and the result's name,
// status 3, and no entry past the failure.

struct ResultErrorCase {
    const char* name;
    void (*setup)(const Workspace&);
    std::string err;
    std::optional<std::string> kozos;   // what "kozosnev.txt" then holds (nullopt: not a readable file)
    std::optional<std::string> kereszt; // likewise for "kereszt.txt"
    const char* not_created = nullptr;  // a result that must not exist afterwards
    const char* close_fails = nullptr;  // a result whose close reports a failure
};

// Cases print as their names, not as raw bytes.
void PrintTo(const ResultErrorCase& c, std::ostream* os)
{
    *os << c.name;
}

class ResultError : public testing::TestWithParam<ResultErrorCase> {};

TEST_P(ResultError, StopsWithStatusThree)
{
    const ResultErrorCase& c = GetParam();
    if (c.close_fails != nullptr && windows_leg()) {
        GTEST_SKIP() << "the failing close is injected with LD_PRELOAD";
    }
    Workspace ws;
    ws.put("viragok.txt", flowers);
    ws.put("nevek.txt", firsts);
    c.setup(ws);
    Options options;
    if (c.close_fails != nullptr) {
        options.env = shim_env({{"SHIM_BREAK_CLOSE_OF", c.close_fails}});
    }
    const Outcome o = ws.run(answers, options);
    EXPECT_EQ(o.status, 3);
    EXPECT_EQ(o.out, nl(prompts));
    EXPECT_EQ(o.err, nl(c.err));
    if (c.kozos) {
        EXPECT_BYTES(ws.get("kozosnev.txt"), nl(*c.kozos));
    }
    if (c.kereszt) {
        EXPECT_BYTES(ws.get("kereszt.txt"), nl(*c.kereszt));
    }
    if (c.not_created != nullptr) {
        EXPECT_FALSE(fs::exists(ws.file(c.not_created))) << c.not_created;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResultError,
    testing::Values(
        ResultErrorCase{"FolderNamedKozosnev",
                        [](const Workspace& ws) { fs::create_directory(ws.file("kozosnev.txt")); },
                        "hibas:kozosnev.txt\n", std::nullopt, std::nullopt, "kereszt.txt"},
        ResultErrorCase{"FolderNamedKereszt",
                        [](const Workspace& ws) { fs::create_directory(ws.file("kereszt.txt")); },
                        "hibas:kereszt.txt\n", "", std::nullopt},
        // A full disk: the first line meant for the file fails, and nothing
        // is merged after it.
        ResultErrorCase{"KeresztOnAFullDisk",
                        [](const Workspace& ws) { fs::create_symlink("/dev/full", ws.file("kereszt.txt")); },
                        "hibas:kereszt.txt\n", "", std::nullopt},
        ResultErrorCase{"KozosnevOnAFullDisk",
                        [](const Workspace& ws) { fs::create_symlink("/dev/full", ws.file("kozosnev.txt")); },
                        "hibas:kozosnev.txt\n", std::nullopt, "Anna\n"},
        // A delayed write error, as a network file system reports it at
        // close: every line was written, but the file may not hold them.
        ResultErrorCase{"KozosnevCloseFails", [](const Workspace&) {}, "hibas:kozosnev.txt\n", "Rozsa\n",
                        "Anna\nZsuzsa\n", nullptr, "kozosnev.txt"},
        ResultErrorCase{"KeresztCloseFails", [](const Workspace&) {}, "hibas:kereszt.txt\n", "Rozsa\n",
                        "Anna\nZsuzsa\n", nullptr, "kereszt.txt"}),
    case_name);

// A result that may not hold its lines is the worse news: status 3 alone.
TEST(ResultError, FailedCloseWinsOverTheOrderCheck)
{
    if (windows_leg()) {
        GTEST_SKIP() << "the failing close is injected with LD_PRELOAD";
    }
    Workspace ws;
    ws.put("viragok.txt", flowers);
    ws.put("nevek.txt", "Rozsa\nAnna\n");
    const Outcome o = ws.run(answers, {{}, {}, shim_env({{"SHIM_BREAK_CLOSE_OF", "kereszt.txt"}})});
    EXPECT_EQ(o.status, 3);
    EXPECT_EQ(o.err, "hibas:kereszt.txt\n");
    EXPECT_BYTES(ws.get("kozosnev.txt"), "Rozsa\n");
    EXPECT_BYTES(ws.get("kereszt.txt"), "Anna\n");
}

TEST(ResultError, FolderFirstEvenWithNothingToWrite)
{
    Workspace ws;
    ws.put("viragok.txt", "");
    ws.put("nevek.txt", "");
    fs::create_directory(ws.file("kereszt.txt"));
    const Outcome o = ws.run(answers);
    EXPECT_EQ(o.status, 3);
    EXPECT_EQ(o.err, nl("hibas:kereszt.txt\n"));
}

// ---------------------------------------------------------------------------
// An input that is itself a result file, under any of its names.

struct SameFileCase {
    const char* name;
    std::string input;                                          // the answers
    void (*setup)(const Workspace&);                            // puts the lists in place
    std::vector<std::pair<std::string, std::string>> untouched; // other names and their content
};

// Cases print as their names, not as raw bytes.
void PrintTo(const SameFileCase& c, std::ostream* os)
{
    *os << c.name;
}

// Lists far longer than what is read ahead at a time: a result created over
// an input that has not been read whole would cut the input short.
const std::string big_flowers = numbered(60000, 3);
const std::string big_firsts = numbered(60000, 1);

void firsts_in_kereszt(const Workspace& ws)
{
    ws.put("viragok.txt", big_flowers);
    ws.put("kereszt.txt", big_firsts);
}

class SameFile : public testing::TestWithParam<SameFileCase> {};

TEST_P(SameFile, ReadsTheListAsItStoodBeforeTheRun)
{
    const SameFileCase& c = GetParam();
    Workspace ws;
    c.setup(ws);
    const auto kozos_before = ws.get("kozosnev.txt");
    const auto kereszt_before = ws.get("kereszt.txt");
    const Outcome o = ws.run(c.input);
    EXPECT_EQ(o.out, nl(prompts));
    if (windows_leg()) {
        // An open file cannot lose its name on Windows: the run stops before
        // any result is created.
        EXPECT_EQ(o.status, 3);
        EXPECT_TRUE(o.err == nl("hibas:kozosnev.txt\n") || o.err == nl("hibas:kereszt.txt\n")) << o.err;
        for (const auto& [name, before] :
             {std::pair{"kozosnev.txt", kozos_before}, std::pair{"kereszt.txt", kereszt_before}}) {
            if (before) {
                EXPECT_BYTES(ws.get(name), *before) << name;
            } else {
                EXPECT_FALSE(fs::exists(ws.file(name))) << name;
            }
        }
    } else {
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(o.err, "");
        EXPECT_BYTES(ws.get("kozosnev.txt"), nl(big_flowers));
        EXPECT_BYTES(ws.get("kereszt.txt"), nl(numbered_rest(60000, 3)));
        EXPECT_FALSE(fs::is_symlink(ws.file("kereszt.txt")));
    }
    for (const auto& [name, content] : c.untouched) {
        EXPECT_BYTES(ws.get(name), content) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SameFile,
    testing::Values(
        SameFileCase{"FirstNamesGivenAsKereszt", "viragok.txt\nkereszt.txt\n", firsts_in_kereszt, {}},
        SameFileCase{
            "FirstNamesGivenAsDotSlashKereszt", "viragok.txt\n./kereszt.txt\n", firsts_in_kereszt, {}},
        SameFileCase{"FirstNamesGivenThroughTheParentFolder",
                     "viragok.txt\n../work/kereszt.txt\n",
                     firsts_in_kereszt,
                     {}},
        SameFileCase{"FirstNamesGivenAsKozosnev",
                     "viragok.txt\nkozosnev.txt\n",
                     [](const Workspace& ws) {
                         ws.put("viragok.txt", big_flowers);
                         ws.put("kozosnev.txt", big_firsts);
                     },
                     {}},
        SameFileCase{"FlowersGivenAsKozosnev",
                     "kozosnev.txt\nnevek.txt\n",
                     [](const Workspace& ws) {
                         ws.put("kozosnev.txt", big_flowers);
                         ws.put("nevek.txt", big_firsts);
                     },
                     {}},
        SameFileCase{"FlowersGivenAsKereszt",
                     "kereszt.txt\nnevek.txt\n",
                     [](const Workspace& ws) {
                         ws.put("kereszt.txt", big_flowers);
                         ws.put("nevek.txt", big_firsts);
                     },
                     {}},
        SameFileCase{"BothListsAreResults",
                     "kozosnev.txt\nkereszt.txt\n",
                     [](const Workspace& ws) {
                         ws.put("kozosnev.txt", big_flowers);
                         ws.put("kereszt.txt", big_firsts);
                     },
                     {}},
        SameFileCase{"ResultIsAHardLinkToTheFirstNames",
                     answers,
                     [](const Workspace& ws) {
                         ws.put("viragok.txt", big_flowers);
                         ws.put("nevek.txt", big_firsts);
                         fs::create_hard_link(ws.file("nevek.txt"), ws.file("kereszt.txt"));
                     },
                     {{"nevek.txt", big_firsts}}},
        SameFileCase{"ResultIsASymlinkToTheFlowers",
                     answers,
                     [](const Workspace& ws) {
                         ws.put("viragok.txt", big_flowers);
                         ws.put("nevek.txt", big_firsts);
                         fs::create_symlink("viragok.txt", ws.file("kozosnev.txt"));
                     },
                     {{"viragok.txt", big_flowers}}},
        SameFileCase{"InputIsASymlinkToAResult",
                     "viragok.txt\nlink.txt\n",
                     [](const Workspace& ws) {
                         firsts_in_kereszt(ws);
                         fs::create_symlink("kereszt.txt", ws.file("link.txt"));
                     },
                     {}}),
    case_name);

// A result that is another name of an input, in a folder where names cannot
// be removed: the run stops before anything is created, and the input keeps
// its content. Root may remove names anywhere, so a suite that runs as root
// runs this case as user 65534.
struct RemovalCase {
    const char* name;
    const char* result; // a hard link to `input`
    const char* input;
};

// Cases print as their names.
void PrintTo(const RemovalCase& c, std::ostream* os)
{
    *os << c.name;
}

class RemovalFails : public testing::TestWithParam<RemovalCase> {};

TEST_P(RemovalFails, StopsWithStatusThreeAndKeepsTheInput)
{
    if (windows_leg()) {
        GTEST_SKIP() << "an open file cannot lose its name on Windows at all; SameFile covers that";
    }
    const auto& [name, result, input] = GetParam();
    const bool as_other_user = geteuid() == 0;
    if (as_other_user && !other_user_can_run(program_path())) {
        GTEST_SKIP() << "running as root, and user " << other_uid << " cannot run " << program_path();
    }
    Workspace ws;
    ws.put("viragok.txt", big_flowers);
    ws.put("nevek.txt", big_firsts);
    fs::create_hard_link(ws.file(input), ws.file(result));
    ws.lock_folder_for_others();
    Options options;
    options.other_user = as_other_user;
    const Outcome o = ws.run(answers, options);
    EXPECT_EQ(o.status, 3);
    EXPECT_EQ(o.out, prompts);
    EXPECT_EQ(o.err, "hibas:" + std::string(result) + "\n");
    EXPECT_BYTES(ws.get("viragok.txt"), big_flowers);
    EXPECT_BYTES(ws.get("nevek.txt"), big_firsts);
    const std::string other = std::string(result) == "kereszt.txt" ? "kozosnev.txt" : "kereszt.txt";
    EXPECT_FALSE(fs::exists(ws.file(other))) << other;
}

INSTANTIATE_TEST_SUITE_P(Cases, RemovalFails,
                         testing::Values(RemovalCase{"KeresztLinksTheFirstNames", "kereszt.txt", "nevek.txt"},
                                         RemovalCase{"KozosnevLinksTheFlowers", "kozosnev.txt",
                                                     "viragok.txt"}),
                         case_name);

TEST(SameFile, WindowsMatchesNamesWithoutRegardToCase)
{
    if (!windows_leg()) {
        GTEST_SKIP() << "POSIX file names are case-sensitive";
    }
    Workspace ws;
    firsts_in_kereszt(ws);
    const Outcome o = ws.run("viragok.txt\nKERESZT.TXT\n");
    EXPECT_EQ(o.status, 3);
    EXPECT_EQ(o.err, nl("hibas:kereszt.txt\n"));
    EXPECT_BYTES(ws.get("kereszt.txt"), big_firsts);
    EXPECT_FALSE(fs::exists(ws.file("kozosnev.txt")));
}

// ---------------------------------------------------------------------------
// Lists read as streams: pipes and open descriptors (POSIX).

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

// A list from a pipe whose first bytes come one at a time: whether it starts
// with an encoding signature is told from as many bytes as that takes.
struct SignatureCase {
    const char* name;
    std::string firsts; // written to the pipe one byte at a time at first
    int status;
    std::string err;
    std::optional<std::string> kereszt; // nullopt: no result created
};

// Cases print as their names, not as raw bytes.
void PrintTo(const SignatureCase& c, std::ostream* os)
{
    *os << c.name;
}

class SignatureInAPipe : public testing::TestWithParam<SignatureCase> {};

TEST_P(SignatureInAPipe, IsToldByteByByte)
{
    if (windows_leg()) {
        GTEST_SKIP() << "named pipes are POSIX";
    }
    const SignatureCase& c = GetParam();
    Workspace ws;
    ASSERT_EQ(mkfifo(ws.file("cso").c_str(), 0600), 0);
    ws.put("viragok.txt", "");
    // A program that has stopped reading makes the writes fail, not the suite.
    signal(SIGPIPE, SIG_IGN);
    std::thread feed([&] {
        const int fd = open(ws.file("cso").c_str(), O_WRONLY);
        for (std::size_t i = 0; fd >= 0 && i < c.firsts.size(); ++i) {
            // Each byte its own read: the program has taken one before the
            // next is written.
            std::this_thread::sleep_for(std::chrono::milliseconds(i < 4 ? 30 : 0));
            if (write(fd, &c.firsts[i], 1) != 1) {
                break;
            }
        }
        close(fd);
    });
    const Outcome o = ws.run("viragok.txt\ncso\n");
    feed.join();
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.err, c.err);
    if (c.kereszt) {
        EXPECT_BYTES(ws.get("kozosnev.txt"), "");
        EXPECT_BYTES(ws.get("kereszt.txt"), *c.kereszt);
    } else {
        EXPECT_FALSE(fs::exists(ws.file("kozosnev.txt")));
        EXPECT_FALSE(fs::exists(ws.file("kereszt.txt")));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SignatureInAPipe,
                         testing::Values(SignatureCase{"Utf8",
                                                       "\xef\xbb\xbf"
                                                       "Anna\nRozsa\n",
                                                       0, "", "Anna\nRozsa\n"},
                                         SignatureCase{"Utf16",
                                                       std::string("\xff\xfe"
                                                                   "A\0\n\0",
                                                                   6),
                                                       1, "hibas:cso\n", std::nullopt},
                                         SignatureCase{"TwoBytesOfTheSignature", "\xef\xbb\n", 0, "",
                                                       "\xef\xbb\n"}),
                         case_name);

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

// ---------------------------------------------------------------------------
// Many random list pairs against a reference model of the merge.

// The entries of a list file as the program reads them.
std::vector<std::string> entries(const std::string& bytes)
{
    std::string text = bytes;
    if (windows_leg()) {
        // Windows text mode ends the file at a Ctrl-Z.
        text = text.substr(0, text.find('\x1a'));
    }
    std::vector<std::string> list;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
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

// The merge with indices: at each step the current pair alone decides.
std::pair<std::string, std::string> reference(const std::vector<std::string>& v,
                                              const std::vector<std::string>& k)
{
    std::string kozos;
    std::string kereszt;
    std::size_t j = 0;
    for (std::size_t i = 0; i < k.size();) {
        if (j < v.size() && v[j] < k[i]) {
            ++j;
        } else if (j < v.size() && v[j] == k[i]) {
            kozos += k[i] + "\n";
            ++i;
            ++j;
        } else {
            kereszt += k[i] + "\n";
            ++i;
        }
    }
    return {kozos, kereszt};
}

// What the program reports on standard error about the order of the two
// lists, as read: the first-name list first.
std::string order_report(const std::vector<std::string>& v, const std::vector<std::string>& k)
{
    std::string report;
    if (!std::is_sorted(k.begin(), k.end())) {
        report += "rendezetlen:nevek.txt\n";
    }
    if (!std::is_sorted(v.begin(), v.end())) {
        report += "rendezetlen:viragok.txt\n";
    }
    return report;
}

std::string random_list(std::mt19937& rng, bool sorted)
{
    // Few symbols, so that lists share entries; with NUL, CR, a tab, a blank
    // and bytes above 127 among them.
    static const std::string symbols = std::string("aAb \t\r\0\x7f\x80\xe1\xff", 11);
    // Half of the lists start most entries with part of a long common
    // prefix, so that entries longer than eight bytes agree in their first
    // eight and differ only further on.
    static const std::string prefix = "Rozsaszirom";
    std::uniform_int_distribution<int> count(0, 25);
    std::uniform_int_distribution<int> length(0, 3);
    std::uniform_int_distribution<std::size_t> symbol(0, symbols.size() - 1);
    std::uniform_int_distribution<std::size_t> prefix_length(6, prefix.size());
    const bool long_prefixes = rng() % 2 == 0;
    std::vector<std::string> list(static_cast<std::size_t>(count(rng)));
    for (std::string& e : list) {
        if (long_prefixes && rng() % 4 != 0) {
            e = prefix.substr(0, prefix_length(rng));
        }
        for (int n = length(rng); n > 0; --n) {
            e += symbols[symbol(rng)];
        }
    }
    if (sorted) {
        std::sort(list.begin(), list.end());
    }
    std::string bytes;
    for (std::size_t i = 0; i < list.size(); ++i) {
        bytes += list[i];
        // Mostly LF, some CR LF, and the last line sometimes without a line end.
        const auto ending = rng() % 4;
        if (ending == 0) {
            bytes += "\r\n";
        } else if (ending > 1 || i + 1 < list.size()) {
            bytes += "\n";
        }
    }
    return bytes;
}

TEST(Random, AgreesWithTheReferenceModel)
{
    const auto seed = static_cast<std::uint32_t>(std::stoul(env_or("VIRAGNEV_SEED", "20261222")));
    const int rounds = std::stoi(env_or("VIRAGNEV_ROUNDS", "150"));
    std::mt19937 rng(seed);
    for (int round = 0; round < rounds; ++round) {
        const bool sorted = round % 4 != 3;
        const std::string v = random_list(rng, sorted);
        const std::string k = random_list(rng, sorted);
        const auto [kozos, kereszt] = reference(entries(v), entries(k));
        const std::string report = order_report(entries(v), entries(k));
        Workspace ws;
        ws.put("viragok.txt", v);
        ws.put("nevek.txt", k);
        const Outcome o = ws.run(answers);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(round));
        ASSERT_EQ(o.status, report.empty() ? 0 : 4);
        ASSERT_EQ(o.err, nl(report));
        ASSERT_BYTES(ws.get("kozosnev.txt"), nl(kozos));
        ASSERT_BYTES(ws.get("kereszt.txt"), nl(kereszt));
    }
}

} // namespace
