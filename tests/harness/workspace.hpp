// The harness of the end-to-end tests: every case runs the built program in
// a fresh folder with its answers on standard input, then checks the two
// result files, standard output, standard error and the exit status byte for
// byte.
//
// VIRAGNEV names the program to test (default: the one built beside these
// tests), RENDEZ its sorting companion (likewise), VIRAGNEV_RUNNER a command
// to start them with (for instance "wine"),
// and VIRAGNEV_PLATFORM=windows switches the expectations to Windows text
// mode: CR LF line ends in everything the program writes.

#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <list>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace viragnev_test {

namespace fs = std::filesystem;

inline std::string env_or(const char* name, const std::string& fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::string(value) : fallback;
}

inline bool windows_leg()
{
    return env_or("VIRAGNEV_PLATFORM", "") == "windows";
}

// Text as the program writes it on the platform under test.
inline std::string nl(const std::string& lf_text)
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

// The bytes Notepad and Excel put in front of a list they save as UTF-8.
inline const std::string utf8_signature = "\xef\xbb\xbf";

inline const std::string prompts = "Kerem a viragneveket tart fajlt:\nKerem a kerneveket tart fajlt:\n";

inline void write_file(const fs::path& path, const std::string& bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(f.good()) << path;
}

inline std::optional<std::string> read_file(const fs::path& path)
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
inline testing::AssertionResult same_bytes(const char* actual_expr, const char* expected_expr,
                                           const std::optional<std::string>& actual,
                                           const std::string& expected)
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
    int status = -1;    // the exit status, or 128 and the signal that ended the program
    int signal = 0;     // the signal that ended the program, 0 when it exited
    std::string screen; // what reached the terminal, when there was one
};

struct Options {
    std::vector<std::string> args;                        // command-line arguments
    std::vector<std::pair<int, fs::path>> open_fds;       // descriptors opened for reading
    std::vector<std::pair<std::string, std::string>> env; // added to the environment
    bool other_user = false;                // run as user and group 65534 (for a suite that runs as root)
    std::vector<gid_t> other_groups{};      // the other user's further groups
    bool error_on_terminal = false;         // standard error on a pseudo-terminal (that of Input::terminal)
    bool through_cmd = false;               // on the Windows leg, started by cmd /c, which shares its console
    bool ignore_hangup = false;             // the program lives on when its terminal is closed
    fs::path program{};                     // the program to run; empty: viragnev
    rlim_t file_size_limit = RLIM_INFINITY; // the largest file it may write, as `ulimit -f` sets it
    bool output_closed = false;  // standard output a pipe whose reader has gone, as `| true` leaves it
    std::string streams = "std"; // the captured streams' names begin so: another for a second program at once
    std::vector<std::pair<int, fs::path>>
        written_fds{}; // descriptors opened for writing, each file made anew
};

// Where the program's standard input comes from: the file of run(), a pipe
// that the case writes to, or a pseudo-terminal that the case types at.
enum class Input { file, pipe, terminal };

inline constexpr uid_t other_uid = 65534;
inline constexpr gid_t other_gid = 65534;

// A copy of `program` that user 65534 can reach and run, in a folder of the
// temporary folder that every user may enter: a build under a folder of
// mode 0700 (a checkout in a temporary folder, a home) cannot be reached from
// where it was built. Made once a run of the suite, removed at its end.
inline fs::path reachable_copy(const fs::path& program)
{
    struct Copies {
        std::map<fs::path, fs::path> of;
        fs::path folder;
        ~Copies()
        {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    };
    static Copies copies;
    if (const auto found = copies.of.find(program); found != copies.of.end()) {
        return found->second;
    }
    if (copies.folder.empty()) {
        std::string pattern = (fs::temp_directory_path() / "viragnev-programs-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        copies.folder = pattern;
        fs::permissions(copies.folder, static_cast<fs::perms>(0755));
    }
    const fs::path copy = copies.folder / std::to_string(copies.of.size()) / program.filename();
    fs::create_directories(copy.parent_path());
    fs::permissions(copy.parent_path(), static_cast<fs::perms>(0755));
    fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
    fs::permissions(copy, static_cast<fs::perms>(0755));
    return copies.of[program] = copy;
}

// Whether user 65534 can start the program (its reachable copy).
inline bool other_user_can_run(const fs::path& program_built)
{
    const fs::path program = reachable_copy(program_built);
    const pid_t pid = fork();
    if (pid == 0) {
        const bool dropped = setgroups(0, nullptr) == 0 && setgid(other_gid) == 0 && setuid(other_uid) == 0;
        _exit(dropped && access(program.c_str(), X_OK) == 0 ? 0 : 1);
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    return WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0;
}

inline fs::path program_path()
{
    return fs::absolute(env_or("VIRAGNEV", VIRAGNEV_PATH));
}

inline fs::path rendez_path()
{
    return fs::absolute(env_or("RENDEZ", RENDEZ_PATH));
}

// A started program: its process, and the end of its standard input that
// the case writes to when that is a pipe or a terminal (otherwise -1).
struct Started {
    pid_t pid = -1;
    int input = -1;
    bool terminal = false;
    std::string screen;          // what reached the terminal so far
    std::string streams = "std"; // the captured streams' names begin so (see Options)
};

// Reads what the terminal's other end holds now, without waiting.
inline void drain(int master, std::string& screen)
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
    // A file beside the folder, never among the program's files.
    fs::path side_file(const std::string& name) const { return root_ / "io" / name; }
    std::string output_so_far() const { return read_file(root_ / "io" / "stdout").value_or(""); }
    std::string error_so_far() const { return read_file(root_ / "io" / "stderr").value_or(""); }

    // Lets another user reach dir() (the folder around it is the owner's
    // alone otherwise); what it may do there is dir()'s own permissions.
    void let_others_through() const
    {
        fs::permissions(root_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    }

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
        write_file(root_ / "io" / (options.streams + "in"), input);
        return finish(start(options, Input::file));
    }

    // Starts the program in dir(), with standard input as `how` says.
    Started start(const Options& options, Input how) const
    {
        const fs::path in = root_ / "io" / (options.streams + "in");
        const fs::path out = root_ / "io" / (options.streams + "out");
        const fs::path err = root_ / "io" / (options.streams + "err");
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
        fs::path program = options.program.empty() ? program_path() : options.program;
        if (options.other_user) {
            program = reachable_copy(program);
        }
        if (options.through_cmd && windows_leg()) {
            // cmd takes a Windows path: wine's drive Z: is the root folder.
            std::string path = "Z:" + program.string();
            std::replace(path.begin(), path.end(), '/', '\\');
            argv.insert(argv.end(), {"cmd", "/c", path});
        } else {
            argv.push_back(program.string());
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
            int fd_out = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (int ends[2]; options.output_closed && pipe(ends) == 0) {
                close(ends[0]);
                fd_out = ends[1];
            }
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
            // The program starts as from a shell, whatever the suite's
            // runner ignores or blocks; a signal that dumps a core leaves
            // none among the program's files.
            for (int sig = 1; sig < NSIG; ++sig) {
                signal(sig, SIG_DFL);
            }
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            if (const rlimit no_core{0, 0}; setrlimit(RLIMIT_CORE, &no_core) != 0) {
                _exit(125);
            }
            if (const rlimit limit{options.file_size_limit, options.file_size_limit};
                options.file_size_limit != RLIM_INFINITY && setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                _exit(125);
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
            for (const auto& [fd, path] : options.written_fds) {
                const int opened = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                if (opened < 0 || dup2(opened, fd) < 0) {
                    _exit(125);
                }
            }
            if (options.other_user &&
                (setgroups(options.other_groups.size(), options.other_groups.data()) != 0 ||
                 setgid(other_gid) != 0 || setuid(other_uid) != 0)) {
                _exit(125);
            }
            execvp(cargv[0], cargv.data());
            _exit(126);
        }
        if (piped) {
            close(pipe_ends[0]);
            return {pid, pipe_ends[1], false, {}, options.streams};
        }
        if (master >= 0) {
            fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
            return {pid, master, true, {}, options.streams};
        }
        return {pid, -1, false, {}, options.streams};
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
        outcome.signal = WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0;
        outcome.out = read_file(root_ / "io" / (started.streams + "out")).value_or("");
        outcome.err = read_file(root_ / "io" / (started.streams + "err")).value_or("");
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

// Results that are FIFOs, read as they come, as a program that reads them
// would: what the program writes to a FIFO stays written whatever its
// status, so a case sees every line even of a run that undoes its files.
// Each is opened for reading before the program starts, so that its open
// for writing does not wait, and read until the program closes it, or until
// `collect` after the program has ended.
class FifoResults {
public:
    FifoResults(const Workspace& ws, const std::vector<std::string>& names)
    {
        for (const std::string& name : names) {
            if (mkfifo(ws.file(name).c_str(), 0644) != 0) {
                throw std::runtime_error("mkfifo failed");
            }
            const int fd = open(ws.file(name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) {
                throw std::runtime_error("cannot open a FIFO");
            }
            bytes_.emplace_back();
            readers_.emplace_back([this, fd, &bytes = bytes_.back()] { read_all(fd, bytes); });
        }
    }
    FifoResults(const FifoResults&) = delete;
    FifoResults& operator=(const FifoResults&) = delete;
    ~FifoResults() { stop(); }

    // What the program wrote to each, in the order of the names; call once
    // it has ended.
    std::vector<std::string> collect()
    {
        stop();
        return {bytes_.begin(), bytes_.end()};
    }

private:
    void stop()
    {
        ended_ = true;
        for (std::thread& reader : readers_) {
            if (reader.joinable()) {
                reader.join();
            }
        }
    }

    // Reads until the writer has come and gone (the FIFO hangs up only then:
    // not before a writer has opened it), or, once the program has ended,
    // until nothing is left.
    void read_all(int fd, std::string& bytes)
    {
        char buffer[65536];
        for (;;) {
            const bool ended = ended_;
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, 10);
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n > 0) {
                bytes.append(buffer, static_cast<std::size_t>(n));
            } else if ((p.revents & POLLHUP) != 0 || ended) {
                break;
            }
        }
        close(fd);
    }

    std::list<std::string> bytes_;
    std::vector<std::thread> readers_;
    std::atomic<bool> ended_{false};
};

// `program` under tests/console_launcher.cpp, a Windows program, which
// sets up what `setup` asks for and then starts it.
inline Options under_launcher(std::vector<std::string> setup, const fs::path& program = program_path())
{
    Options options;
    options.program = CONSOLE_LAUNCHER_PATH;
    // CreateProcess takes a Windows path: wine's drive Z: is the root folder.
    std::string path = "Z:" + program.string();
    std::replace(path.begin(), path.end(), '/', '\\');
    setup.insert(setup.end(), {"--", path});
    options.args = std::move(setup);
    return options;
}

// What a folder holds, name by name: a file's bytes, a symbolic link's
// target after "-> ", a folder as "<folder>", a FIFO as "<fifo>" (never
// opened, which would wait for a writer).
inline std::map<std::string, std::string> listing(const fs::path& folder)
{
    std::map<std::string, std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_symlink()) {
            names[name] = "-> " + fs::read_symlink(entry.path()).string();
        } else if (entry.is_directory()) {
            names[name] = "<folder>";
        } else if (entry.is_fifo()) {
            names[name] = "<fifo>";
        } else {
            names[name] = read_file(entry.path()).value_or("<unreadable>");
        }
    }
    return names;
}

// What `listing` shows, with each name's mode, owner and group in front of
// its bytes ("0640 1000:1000 "), so that a comparison also tells a file
// that came back with other permissions.
inline std::map<std::string, std::string> listing_with_modes(const fs::path& folder)
{
    std::map<std::string, std::string> names = listing(folder);
    for (auto& [name, bytes] : names) {
        struct stat st {};
        lstat((folder / name).c_str(), &st);
        char mode[64];
        std::snprintf(mode, sizeof mode, "%04o %u:%u ", static_cast<unsigned>(st.st_mode & 07777),
                      static_cast<unsigned>(st.st_uid), static_cast<unsigned>(st.st_gid));
        bytes.insert(0, mode);
    }
    return names;
}

// Compares two listings name by name, reporting each name that is missing,
// left over or holds other bytes, as `same_bytes` reports them.
inline testing::AssertionResult same_listing(const char* actual_expr, const char* expected_expr,
                                             const std::map<std::string, std::string>& actual,
                                             const std::map<std::string, std::string>& expected)
{
    auto failure = testing::AssertionFailure();
    failure << actual_expr << " differs from " << expected_expr << ":";
    bool same = true;
    for (const auto& [name, bytes] : expected) {
        const auto found = actual.find(name);
        if (found == actual.end()) {
            failure << "\n  " << name << " is missing";
            same = false;
        } else if (const auto result = same_bytes(name.c_str(), "its expected bytes", found->second, bytes);
                   !result) {
            failure << "\n  " << result.message();
            same = false;
        }
    }
    for (const auto& [name, bytes] : actual) {
        if (expected.count(name) == 0) {
            failure << "\n  " << name << " is left over (" << bytes.size() << " bytes)";
            same = false;
        }
    }
    return same ? testing::AssertionSuccess() : failure;
}

inline const std::string flowers = "Ibolya\nRozsa\nViola\n";
inline const std::string firsts = "Anna\nRozsa\nZsuzsa\n";
inline const std::string answers = "viragok.txt\nnevek.txt\n";

// Every signal that ends a program unless it is caught, and that a program
// may catch, as the programs answer them.
inline std::vector<int> ending_signals()
{
    std::vector<int> signals = {SIGHUP,  SIGINT,    SIGQUIT, SIGILL,    SIGTRAP, SIGABRT, SIGBUS,  SIGFPE,
                                SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE,   SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ,
                                SIGSYS,  SIGVTALRM, SIGPROF, SIGSTKFLT, SIGPOLL, SIGPWR};
    signals.push_back(SIGRTMIN);
    signals.push_back(SIGRTMAX);
    return signals;
}

// The signals the running program `pid` ignores, as the system lists them,
// a bit each (bit 0: signal 1).
inline unsigned long long ignored_signals(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigIgn:", 0) == 0) {
            return std::stoull(line.substr(7), nullptr, 16);
        }
    }
    return 0;
}

// A signal's name as a case's: "Sighup", "Sigrtmin".
inline std::string signal_case_name(int signal)
{
    if (signal == SIGRTMIN || signal == SIGRTMAX) {
        return signal == SIGRTMIN ? "Sigrtmin" : "Sigrtmax";
    }
    std::string name = "Sig";
    for (const char* c = sigabbrev_np(signal); c != nullptr && *c != '\0'; ++c) {
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    }
    return name;
}

// Cases that take a signal print as the signal's name.
inline std::string signal_name(const testing::TestParamInfo<int>& signal)
{
    return signal_case_name(signal.param);
}

// Names each case of a table after its `name`.
inline const auto case_name = [](const auto& info) { return std::string(info.param.name); };

// Writes `text` to the program's piped input; a program that has ended
// makes that fail, not the suite.
inline void send(int fd, const std::string& text)
{
    signal(SIGPIPE, SIG_IGN);
    EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

} // namespace viragnev_test
