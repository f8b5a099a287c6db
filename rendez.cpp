// rendez: puts each named list into the order viragnev needs, in place:
// byte order, each byte unsigned, a prefix first.
//
//   rendez LIST...
//   rendez --help | -h | --version     (on Windows also /?)
//
// The entries are exactly those viragnev reads: a LF or a CR LF ends a line,
// a last line without a line end is an entry, and a UTF-8 signature at the
// very start is no entry and stays at the start. Duplicates and empty entries
// are kept. Every line of the sorted list ends as the list's first line did,
// with CR LF or with LF.
//
// Only a regular file that its user may write is sorted: a folder, a device,
// a FIFO or a socket is left as it is, and nothing is opened that could
// block. The sorted list is written to a new file in the same folder,
// `rendez-N.tmp`, and takes the old one's place only once all of it has been
// written and flushed: a list is never left half-written. Interrupted
// (Ctrl-C, a closed window, any signal that would end it), the program
// removes the new file first. A list that cannot be sorted stays as it was, is reported with
// "hibas:" and its name on standard error, and the lists after it are still
// sorted. Status 0 when every list was sorted, 1 when one was not, 2 when no
// list was named.

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <limits>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Platform seam: how the names come in, how files are read, written and put
// in place, how a report reaches the user, and the wait before the end.
//
// On Windows the names come from the wide command line, so that blanks and
// every letter of a name dragged onto the program in Explorer come through,
// and a file is opened by its UTF-16 name. Started in a console of its own,
// as such a drag starts it, the program waits for Enter at the end, so that
// the window stays until its lines have been read.
#ifdef _WIN32
} // namespace
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#include <sys/stat.h>

#include <cwchar>
namespace {

// The switches that ask for the usage: a console tool's, and Windows' own.
constexpr const char* sugo_kapcsolok[] = {"--help", "-h", "/?"};
constexpr const char* sugo_kapcsolok_leirasa = "--help (-h, /?)";

std::vector<std::filesystem::path> nevek(int /*argc*/, char** /*argv*/)
{
    int n = 0;
    wchar_t** const argv = CommandLineToArgvW(GetCommandLineW(), &n);
    std::vector<std::filesystem::path> listak;
    for (int i = 1; argv != nullptr && i < n; ++i) {
        listak.emplace_back(argv[i]);
    }
    LocalFree(argv);
    return listak;
}

// Whether `ut` names a file that is no folder.
bool fajl(const std::filesystem::path& ut)
{
    const DWORD jegyek = GetFileAttributesW(ut.c_str());
    return jegyek != INVALID_FILE_ATTRIBUTES && (jegyek & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The file a name means. Explorer hides extensions, so a name that names no
// file, or a folder, means the file of that name with `.txt` added, or else
// with `.csv` (what Excel saves), if there is one, as viragnev reads it.
std::filesystem::path hol_van(const std::filesystem::path& nev)
{
    if (fajl(nev)) {
        return nev;
    }
    for (const wchar_t* kiterjesztes : {L".txt", L".csv"}) {
        std::filesystem::path masik = nev;
        masik += kiterjesztes;
        if (fajl(masik)) {
            return masik;
        }
    }
    return nev;
}

// The list at `ut`, opened for reading; -1 when it is no file the user may
// replace: a folder, a device (NUL, CON), or a file marked read-only, which
// Windows would not let the sorted list replace either.
int megnyit(const std::filesystem::path& ut)
{
    const DWORD jegyek = GetFileAttributesW(ut.c_str());
    if (jegyek == INVALID_FILE_ATTRIBUTES ||
        (jegyek & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
        return -1;
    }
    const int fd = _wopen(ut.c_str(), _O_RDONLY | _O_BINARY);
    struct _stat allapot {};
    if (fd >= 0 && (_fstat(fd, &allapot) != 0 || (allapot.st_mode & _S_IFREG) == 0)) {
        _close(fd);
        return -1;
    }
    return fd;
}

// The new file's name while it exists, for `megszakitva`, which runs on a
// thread of its own.
wchar_t uj_nev[32768];
std::atomic<bool> uj_van{false};

// Ctrl-C, Ctrl-Break, or the console window closed: the new file goes before
// the program ends. It was opened so that it can be deleted while open; a
// file marked for deletion cannot replace the list either.
BOOL WINAPI megszakitva(DWORD /*esemeny*/)
{
    if (uj_van) {
        DeleteFileW(uj_nev);
    }
    return FALSE;
}

void megszakitasra_felkeszul()
{
    SetConsoleCtrlHandler(megszakitva, TRUE);
}

// Creates the new file `ut`, which no other has the name of; -1 when one
// exists (errno EEXIST) or the folder cannot take it.
int uj_fajl(const std::filesystem::path& ut, int /*minta*/)
{
    if (ut.native().size() >= std::size(uj_nev)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    const HANDLE h = CreateFileW(ut.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                 CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        errno = GetLastError() == ERROR_FILE_EXISTS ? EEXIST : EACCES;
        return -1;
    }
    std::wcscpy(uj_nev, ut.c_str());
    uj_van = true;
    const int fd = _open_osfhandle(reinterpret_cast<std::intptr_t>(h), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(h);
    }
    return fd;
}

// Windows keeps no permissions a list could pass on; its read-only
// attribute keeps a list from being sorted at all.
void jogok_mint(int /*fd*/, int /*minta*/) {}

// The new file is gone, or has become the list.
void uj_vege()
{
    uj_van = false;
}

// How many threads share the work: one, as this build's threads library
// has no std::thread, and a list of a home user's names sorts in moments on
// one processor.
std::size_t szalak()
{
    return 1;
}

// Runs `munka` for each of the pieces of work 0 to `n` - 1, in order.
template <typename Munka> void parhuzamosan(std::size_t n, Munka munka)
{
    for (std::size_t i = 0; i < n; ++i) {
        munka(i);
    }
}

long long beolvas(int fd, char* p, std::size_t n)
{
    return _read(fd, p, static_cast<unsigned>(std::min<std::size_t>(n, 1U << 30)));
}

long long kiir(int fd, const char* p, std::size_t n)
{
    return _write(fd, p, static_cast<unsigned>(std::min<std::size_t>(n, 1U << 30)));
}

// Hands everything written to the disk.
bool lemezre(int fd)
{
    return _commit(fd) == 0;
}

bool lezar(int fd)
{
    return _close(fd) == 0;
}

bool helyere(const std::filesystem::path& uj, const std::filesystem::path& regi)
{
    return MoveFileExW(uj.c_str(), regi.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// One line on standard output or standard error: `elotte`, the name as it
// was given, and `utana`. A console gets the letters as they are; a file or
// a pipe gets them in the ANSI code page, a letter it lacks as '?'.
void jelent(DWORD melyik, const char* elotte, const std::filesystem::path& nev, const std::string& utana)
{
    std::wstring sor;
    for (const char* c = elotte; *c != '\0'; ++c) {
        sor += static_cast<wchar_t>(*c);
    }
    sor += nev.native();
    for (const char c : utana) {
        sor += static_cast<wchar_t>(c);
    }
    sor += L"\r\n";
    const HANDLE h = GetStdHandle(melyik);
    DWORD mod = 0;
    DWORD irt = 0;
    if (GetConsoleMode(h, &mod)) {
        WriteConsoleW(h, sor.data(), static_cast<DWORD>(sor.size()), &irt, nullptr);
        return;
    }
    const int hossz = static_cast<int>(sor.size());
    const int n =
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, sor.data(), hossz, nullptr, 0, "?", nullptr);
    std::string s(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, sor.data(), hossz, s.data(), n, "?", nullptr);
    WriteFile(h, s.data(), static_cast<DWORD>(s.size()), &irt, nullptr);
}

void kimenet(const char* elotte, const std::filesystem::path& nev, const std::string& utana)
{
    jelent(STD_OUTPUT_HANDLE, elotte, nev, utana);
}

void hiba(const std::filesystem::path& nev)
{
    jelent(STD_ERROR_HANDLE, "hibas:", nev, "");
}

void szoveg(const char* s)
{
    std::cout << s;
    std::cout.flush();
}

// In a console of its own (a drag onto the program, a double-click), waits
// for Enter: Windows closes that console the moment the program ends.
// What was typed before the request is cleared first, so that it is not the
// Enter, and every Enter after the request appears is.
void kilepes_elott()
{
    const HANDLE be = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mod = 0;
    DWORD folyamatok[2];
    if (!GetConsoleMode(be, &mod) || GetConsoleProcessList(folyamatok, 2) != 1) {
        return;
    }
    FlushConsoleInputBuffer(be);
    szoveg("A kilepeshez nyomja meg az Entert.\n");
    wchar_t puffer[256];
    DWORD jott = 0;
    while (ReadConsoleW(be, puffer, 256, &jott, nullptr) && jott > 0) {
        if (std::any_of(puffer, puffer + jott, [](wchar_t c) { return c == L'\n' || c == L'\r'; })) {
            break;
        }
    }
}
#else
} // namespace
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/xattr.h>
#endif

#include <climits>
#include <system_error>
#include <thread>
namespace {

// The switches that ask for the usage, as console tools have them; on POSIX
// "/?" names a file.
constexpr const char* sugo_kapcsolok[] = {"--help", "-h"};
constexpr const char* sugo_kapcsolok_leirasa = "--help (-h)";

std::vector<std::filesystem::path> nevek(int argc, char** argv)
{
    return {argv + 1, argv + argc};
}

// The file a name means. A list given by another name (a symbolic link) is
// sorted where it is, so that the link stays a link.
std::filesystem::path hol_van(const std::filesystem::path& nev)
{
    std::error_code nincs;
    std::filesystem::path ut = std::filesystem::canonical(nev, nincs);
    return nincs ? nev : ut;
}

// The list at `ut`, opened for reading; -1 when it is no regular file that
// the user may write (as `sort -o` would have to): a folder, a device, a FIFO
// or a socket is looked at, never opened, and the open cannot wait for a
// FIFO's writer that takes the name's place meanwhile.
int megnyit(const std::filesystem::path& ut)
{
    struct stat allapot {};
    if (stat(ut.c_str(), &allapot) != 0 || !S_ISREG(allapot.st_mode)) {
        return -1;
    }
    const int fd = open(ut.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 && (fstat(fd, &allapot) != 0 || !S_ISREG(allapot.st_mode))) {
        close(fd);
        return -1;
    }
    return fd;
}

// The new file's name while it exists, for `megszakitva`.
char uj_nev[PATH_MAX];
volatile sig_atomic_t uj_van = 0;

// Every signal that ends a program unless it is caught, and that may be
// caught: from outside (Ctrl-C, Ctrl-\, kill, a closed terminal, a timer, a
// CPU-time limit), and the program's own faults, after which the new file
// goes all the same. The real-time signals join them at run time.
constexpr int megszakito_jelek[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS, SIGFPE,    SIGUSR1, SIGSEGV,
    SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGSYS, SIGVTALRM, SIGPROF,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};
sigset_t megszakitok;

// A signal that ends the run: the new file goes, and the signal then ends
// the program as it would have.
//
// The system sends SIGPIPE to a program whose own write went to a pipe whose
// reader has gone, and SIGXFSZ to one whose own write passed a file-size
// limit (`ulimit -f`). That write fails instead, as a full disk does: a
// closed standard output (`rendez LISTA | head -0`) costs only the report,
// and a list too large for the limit is reported and stays as it was; the
// lists after it are still sorted.
extern "C" void megszakitva(int jel, siginfo_t* jelzes, void* /*allapot*/)
{
    if ((jel == SIGPIPE || jel == SIGXFSZ) && jelzes->si_code == SI_USER && jelzes->si_pid == getpid()) {
        return;
    }
    if (uj_van != 0) {
        unlink(uj_nev);
    }
    signal(jel, SIG_DFL);
    sigset_t ez;
    sigemptyset(&ez);
    sigaddset(&ez, jel);
    sigprocmask(SIG_UNBLOCK, &ez, nullptr);
    raise(jel);
}

// Every signal of `megszakitok` gets the handler, but one that the program
// was started to ignore (nohup), which stays ignored.
void megszakitasra_felkeszul()
{
    sigemptyset(&megszakitok);
    for (const int jel : megszakito_jelek) {
        sigaddset(&megszakitok, jel);
    }
    for (int jel = SIGRTMIN; jel <= SIGRTMAX; ++jel) {
        sigaddset(&megszakitok, jel);
    }
    struct sigaction kezelo {};
    kezelo.sa_sigaction = megszakitva;
    kezelo.sa_mask = megszakitok;
    kezelo.sa_flags = SA_SIGINFO | SA_RESTART;
    for (int jel = 1; jel < NSIG; ++jel) {
        struct sigaction regi {};
        if (sigismember(&megszakitok, jel) == 1 && sigaction(jel, nullptr, &regi) == 0 &&
            regi.sa_handler != SIG_IGN) {
            sigaction(jel, &kezelo, nullptr);
        }
    }
}

// Creates the new file `ut`, which no other has the name of, with the owner
// and group of the list open at `minta` where the user may set them (root
// may), readable by its user alone until `jogok_mint`; -1 when one exists
// (errno EEXIST) or the folder cannot take it. No signal comes between its
// creation and its name being known to `megszakitva`.
int uj_fajl(const std::filesystem::path& ut, int minta)
{
    if (ut.native().size() >= sizeof uj_nev) {
        errno = ENAMETOOLONG;
        return -1;
    }
    sigset_t regi;
    sigprocmask(SIG_BLOCK, &megszakitok, &regi);
    const int fd = open(ut.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    const int hiba_oka = errno;
    if (fd >= 0) {
        std::strcpy(uj_nev, ut.c_str());
        uj_van = 1;
    }
    sigprocmask(SIG_SETMASK, &regi, nullptr);
    struct stat allapot {};
    if (fd >= 0 && fstat(minta, &allapot) == 0) {
        if (fchown(fd, allapot.st_uid, allapot.st_gid) != 0) {
            [[maybe_unused]] const int csoport = fchown(fd, static_cast<uid_t>(-1), allapot.st_gid);
        }
    }
    errno = hiba_oka;
    return fd;
}

// Gives the new file at `fd`, its content written, the permissions of the
// list open at `minta`, the set-user-ID, set-group-ID and sticky bits
// included, and its extended attributes, its ACL among them, where the file
// system has them. After the owner, whose change clears the set-ID bits, and
// after the content, as a write by a user other than root clears them too.
void jogok_mint(int fd, int minta)
{
    struct stat allapot {};
    if (fstat(minta, &allapot) == 0) {
        fchmod(fd, allapot.st_mode & 07777);
    }
#ifdef __linux__
    std::string nevek(256, '\0');
    ssize_t hossz = 0;
    while ((hossz = flistxattr(minta, nevek.data(), nevek.size())) < 0 && errno == ERANGE) {
        nevek.resize(nevek.size() * 2);
    }
    std::string ertek(256, '\0');
    for (std::size_t i = 0; hossz > 0 && i < static_cast<std::size_t>(hossz);
         i += std::strlen(&nevek[i]) + 1) {
        ssize_t meret = 0;
        while ((meret = fgetxattr(minta, &nevek[i], ertek.data(), ertek.size())) < 0 && errno == ERANGE) {
            ertek.resize(ertek.size() * 2);
        }
        // What the user may not set (another's security label) stays unset.
        if (meret >= 0) {
            fsetxattr(fd, &nevek[i], ertek.data(), static_cast<std::size_t>(meret), 0);
        }
    }
#endif
}

// The new file is gone, or has become the list.
void uj_vege()
{
    uj_van = 0;
}

// How many threads share the work: one for each processor, or as many as a
// test build asks for, so that the suite runs the threads' every way of
// sharing the work on any machine.
std::size_t szalak()
{
#ifdef RENDEZ_SZALAK
    return RENDEZ_SZALAK;
#else
    return std::max(1U, std::thread::hardware_concurrency());
#endif
}

// Runs `munka` for each of the pieces of work 0 to `n` - 1 on `szalak()`
// threads, and waits for them all. Each thread takes the next piece that is
// left, so where the system gives fewer threads, those do it all.
template <typename Munka> void parhuzamosan(std::size_t n, Munka munka)
{
    std::atomic<std::size_t> kovetkezo{0};
    const auto dolgozik = [&] {
        for (std::size_t i; (i = kovetkezo++) < n;) {
            munka(i);
        }
    };
    std::vector<std::thread> tobbi;
    for (std::size_t t = 1; t < std::min(szalak(), n); ++t) {
        try {
            tobbi.emplace_back(dolgozik);
        } catch (const std::system_error&) {
            break;
        }
    }
    dolgozik();
    for (std::thread& szal : tobbi) {
        szal.join();
    }
}

long long beolvas(int fd, char* p, std::size_t n)
{
    ssize_t jott = 0;
    do {
        jott = read(fd, p, n);
    } while (jott < 0 && errno == EINTR);
    return jott;
}

long long kiir(int fd, const char* p, std::size_t n)
{
    ssize_t ment = 0;
    do {
        ment = write(fd, p, n);
    } while (ment < 0 && errno == EINTR);
    return ment;
}

bool lemezre(int fd)
{
    return fsync(fd) == 0;
}

bool lezar(int fd)
{
    return close(fd) == 0;
}

bool helyere(const std::filesystem::path& uj, const std::filesystem::path& regi)
{
    return std::rename(uj.c_str(), regi.c_str()) == 0;
}

void kimenet(const char* elotte, const std::filesystem::path& nev, const std::string& utana)
{
    std::cout << elotte << nev.native() << utana << std::endl;
}

void hiba(const std::filesystem::path& nev)
{
    std::cerr << "hibas:" << nev.native() << std::endl;
}

void szoveg(const char* s)
{
    std::cout << s;
    std::cout.flush();
}

void kilepes_elott() {}
#endif
// ---------------------------------------------------------------------------

constexpr std::string_view utf8_jel = "\xef\xbb\xbf";
constexpr std::string_view utf16_jelek[] = {"\xff\xfe", "\xfe\xff"};

// The whole file at `fd`, of about `meret` bytes, in `adat`; false when a
// read fails. One byte more than the size is asked for at once, so that a
// file read whole in one go is also found at its end, and the memory taken
// is the list's size.
bool beolvas_mind(int fd, std::uintmax_t meret, std::string& adat)
{
    adat.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(meret, adat.max_size() - 1)) + 1);
    std::size_t hossz = 0;
    for (;;) {
        // A file that grew since its size was taken, or a pipe.
        if (hossz == adat.size()) {
            adat.resize(std::max<std::size_t>(adat.size() * 2, 1U << 16));
        }
        const long long jott = beolvas(fd, adat.data() + hossz, adat.size() - hossz);
        if (jott < 0) {
            return false;
        }
        if (jott == 0) {
            // Shrinking keeps the memory: a copy to fit would hold the list
            // twice for a moment.
            adat.resize(hossz);
            return true;
        }
        hossz += static_cast<std::size_t>(jott);
    }
}

// The entry that starts at `hol`: up to the next line feed, without a CR
// right before it, or to the end of the list.
std::string_view bejegyzes(const std::string& adat, std::size_t hol)
{
    const std::string_view tovabb = std::string_view(adat).substr(hol);
    const std::size_t lf = tovabb.find('\n');
    if (lf == std::string_view::npos) {
        return tovabb;
    }
    return tovabb.substr(0, lf > 0 && tovabb[lf - 1] == '\r' ? lf - 1 : lf);
}

// Whether the byte at `i` is past the end of the entry it would belong to:
// at a line feed, at a CR right before one, or at the end of the list.
bool sorvegen(const std::string& adat, std::size_t i)
{
    const std::size_t n = adat.size();
    return i == n || adat[i] == '\n' || (adat[i] == '\r' && i + 1 < n && adat[i + 1] == '\n');
}

// Bytes `tol` to `tol` + 3 of the entry that starts at `hol`, big-endian,
// with zeros past its end: where two entries that agree on their first
// `tol` bytes have different numbers here, the numbers order them.
std::uint32_t negy_bajt(const std::string& adat, std::size_t hol, std::size_t tol)
{
    std::uint32_t szam = 0;
    std::size_t i = hol;
    for (std::size_t k = 0; k < tol + 4; ++k) {
        const bool bent = !sorvegen(adat, i);
        if (k >= tol) {
            szam = szam << 8 | (bent ? static_cast<unsigned char>(adat[i]) : 0U);
        }
        i += bent ? 1 : 0;
    }
    return szam;
}

// One entry: where it starts in the list, and four of its bytes as a number
// (`negy_bajt`), at first its first four. Where two entries' numbers differ
// they order the entries, so most comparisons look at nothing else. Eight
// bytes an entry keep the memory near twice the list's size, as a list of
// short names has about as many lines as it has eight bytes.
struct Bejegyzes {
    std::uint32_t szam;
    std::uint32_t hol;
};

// The entries of `adat` from `tol` on, as viragnev reads them. The list is
// cut into a piece for each thread, each starting at a line; the threads
// count the lines of their pieces and then fill in their entries.
std::vector<Bejegyzes> bejegyzesek(const std::string& adat, std::size_t tol)
{
    const std::size_t n = szalak();
    std::vector<std::size_t> hatar(n + 1, adat.size());
    hatar[0] = tol;
    for (std::size_t i = 1; i < n; ++i) {
        const std::size_t lf = adat.find('\n', std::max(hatar[i - 1], tol + (adat.size() - tol) / n * i));
        hatar[i] = lf == std::string::npos ? adat.size() : lf + 1;
    }
    // How many entries each piece holds, and then where its first goes.
    std::vector<std::size_t> hanyadik(n + 1, 0);
    parhuzamosan(n, [&](std::size_t i) {
        const auto eleje = adat.begin() + static_cast<std::ptrdiff_t>(hatar[i]);
        const auto vege = adat.begin() + static_cast<std::ptrdiff_t>(hatar[i + 1]);
        const bool csonka = vege != eleje && vege[-1] != '\n';
        hanyadik[i + 1] = static_cast<std::size_t>(std::count(eleje, vege, '\n')) + (csonka ? 1 : 0);
    });
    for (std::size_t i = 0; i < n; ++i) {
        hanyadik[i + 1] += hanyadik[i];
    }
    std::vector<Bejegyzes> lista(hanyadik[n]);
    parhuzamosan(n, [&](std::size_t i) {
        Bejegyzes* b = lista.data() + hanyadik[i];
        for (std::size_t hol = hatar[i]; hol < hatar[i + 1]; ++b) {
            *b = {negy_bajt(adat, hol, 0), static_cast<std::uint32_t>(hol)};
            const std::size_t lf = adat.find('\n', hol);
            hol = lf == std::string::npos ? adat.size() : lf + 1;
        }
    });
    return lista;
}

// Whether the entry that starts at `a` sorts below the one at `b`, byte by
// byte in place.
bool kisebb(const std::string& adat, std::size_t a, std::size_t b)
{
    for (;; ++a, ++b) {
        const bool a_vege = sorvegen(adat, a);
        const bool b_vege = sorvegen(adat, b);
        if (a_vege || b_vege) {
            return a_vege && !b_vege;
        }
        if (adat[a] != adat[b]) {
            return static_cast<unsigned char>(adat[a]) < static_cast<unsigned char>(adat[b]);
        }
    }
}

// Puts the entries from `eleje` to `vege`, which agree on their first `tol`
// bytes, in order by their numbers; those whose numbers tie agree on four
// bytes more, and are put in order by the four after those, and so on. The
// numbers are zero past an entry's end, like a NUL byte: entries whose tied
// number ends in a zero (the same name twice, or a name and the same name
// with a NUL) are compared byte by byte, as are those still tied after many
// rounds.
void sorba_tol(Bejegyzes* eleje, Bejegyzes* vege, const std::string& adat, std::size_t tol)
{
    std::sort(eleje, vege, [](const Bejegyzes& a, const Bejegyzes& b) { return a.szam < b.szam; });
    while (eleje != vege) {
        Bejegyzes* const tovabb =
            std::find_if(eleje, vege, [szam = eleje->szam](const Bejegyzes& b) { return b.szam != szam; });
        if (tovabb - eleje > 1 && (eleje->szam & 0xffU) != 0 && tol < 64) {
            for (Bejegyzes* b = eleje; b != tovabb; ++b) {
                b->szam = negy_bajt(adat, b->hol, tol + 4);
            }
            sorba_tol(eleje, tovabb, adat, tol + 4);
        } else if (tovabb - eleje > 1) {
            std::sort(eleje, tovabb,
                      [&adat](const Bejegyzes& a, const Bejegyzes& b) { return kisebb(adat, a.hol, b.hol); });
        }
        eleje = tovabb;
    }
}

// Puts `lista` in order. The entries are first put into groups by their
// first two bytes, in place (each group's entries where the group goes),
// and the groups are then sorted side by side on every processor the
// machine has, the largest first: a sort of millions of names is mostly
// comparisons, which threads share without sharing memory.
void sorba(std::vector<Bejegyzes>& lista, const std::string& adat)
{
    constexpr std::size_t csoportok = 1U << 16;
    const auto csoport = [](const Bejegyzes& b) { return std::size_t{b.szam >> 16}; };
    std::vector<std::size_t> kezdet(csoportok + 1, 0);
    for (const Bejegyzes& b : lista) {
        ++kezdet[csoport(b) + 1];
    }
    for (std::size_t g = 0; g < csoportok; ++g) {
        kezdet[g + 1] += kezdet[g];
    }
    // Each entry is swapped into the next free place of its group until
    // the place at hand holds one of its own group.
    std::vector<std::size_t> kov(kezdet.begin(), kezdet.end() - 1);
    for (std::size_t g = 0; g < csoportok; ++g) {
        while (kov[g] < kezdet[g + 1]) {
            const std::size_t masik = csoport(lista[kov[g]]);
            if (masik == g) {
                ++kov[g];
            } else {
                std::swap(lista[kov[g]], lista[kov[masik]++]);
            }
        }
    }
    std::vector<std::size_t> sorrend;
    for (std::size_t g = 0; g < csoportok; ++g) {
        if (kezdet[g + 1] - kezdet[g] > 1) {
            sorrend.push_back(g);
        }
    }
    std::sort(sorrend.begin(), sorrend.end(), [&kezdet](std::size_t a, std::size_t b) {
        return kezdet[a + 1] - kezdet[a] > kezdet[b + 1] - kezdet[b];
    });
    parhuzamosan(sorrend.size(), [&](std::size_t i) {
        sorba_tol(lista.data() + kezdet[sorrend[i]], lista.data() + kezdet[sorrend[i] + 1], adat, 0);
    });
}

// Writes `d` whole to `fd`.
bool kiir_mind(int fd, std::string_view d)
{
    while (!d.empty()) {
        const long long ment = kiir(fd, d.data(), d.size());
        if (ment <= 0) {
            return false;
        }
        d.remove_prefix(static_cast<std::size_t>(ment));
    }
    return true;
}

// The size of the blocks in which the sorted list is put together: small
// enough that one for each processor costs little memory, large enough that
// writing one costs little time. A test build makes it a few bytes, so that
// a short list takes many rounds of blocks.
#ifdef RENDEZ_BLOKK_MERET
constexpr std::size_t blokk_meret = RENDEZ_BLOKK_MERET;
#else
constexpr std::size_t blokk_meret = std::size_t{1} << 19;
#endif
// The room a block has, taken before the new file exists: a block never
// grows past it, so writing takes no memory of its own whatever the lines.
constexpr std::size_t blokk_hely = blokk_meret + (std::size_t{1} << 12);

// The line end of the entry `d` in the sorted list: `sorveg`, or CR LF for an
// entry that ends in a CR, so that the CR stays part of it when the list is
// read again.
std::string_view vegzodes(std::string_view d, std::string_view sorveg)
{
    return !d.empty() && d.back() == '\r' ? std::string_view("\r\n") : sorveg;
}

// Copies the entries `j` to `vege` of `lista`, each with its line end, into
// `blokk` as far as its room takes them; returns the first that did not fit.
std::size_t tolt(std::string& blokk, std::size_t j, std::size_t vege, const std::string& adat,
                 const std::vector<Bejegyzes>& lista, std::string_view sorveg)
{
    blokk.clear();
    for (; j < vege; ++j) {
        const std::string_view d = bejegyzes(adat, lista[j].hol);
        const std::string_view le = vegzodes(d, sorveg);
        if (blokk.size() + d.size() + le.size() > blokk_hely) {
            break;
        }
        blokk += d;
        blokk += le;
    }
    return j;
}

// Writes the signature, when the list had one, and the entries in their new
// order. Finding an entry in the list is a look at memory the processor does
// not have at hand, so the entries are copied into `blokkok` on every
// processor at once, a block of consecutive entries each, and each round of
// blocks is written in order. What did not fit into its block is written
// after it, in blocks again, and an entry longer than a block from where it
// lies in the list, so that no line is ever copied whole.
bool kiir_lista(int fd, bool jel, const std::string& adat, const std::vector<Bejegyzes>& lista,
                std::string_view sorveg, std::vector<std::string>& blokkok)
{
    if (jel && !kiir_mind(fd, utf8_jel)) {
        return false;
    }
    const std::size_t sorhossz = adat.size() / std::max<std::size_t>(lista.size(), 1) + 1;
    const std::size_t darab = std::max<std::size_t>(1, blokk_meret / sorhossz);
    std::vector<std::size_t> kesz(blokkok.size());
    for (std::size_t kor = 0; kor < lista.size(); kor += darab * blokkok.size()) {
        const auto vege = [&](std::size_t i) { return std::min(kor + (i + 1) * darab, lista.size()); };
        parhuzamosan(blokkok.size(), [&](std::size_t i) {
            kesz[i] = tolt(blokkok[i], std::min(kor + i * darab, lista.size()), vege(i), adat, lista, sorveg);
        });
        for (std::size_t i = 0; i < blokkok.size(); ++i) {
            if (!kiir_mind(fd, blokkok[i])) {
                return false;
            }
            for (std::size_t j = kesz[i]; j < vege(i);) {
                const std::size_t tovabb = tolt(blokkok[i], j, vege(i), adat, lista, sorveg);
                if (tovabb > j) {
                    if (!kiir_mind(fd, blokkok[i])) {
                        return false;
                    }
                    j = tovabb;
                    continue;
                }
                // Longer than a block: from where it lies.
                const std::string_view d = bejegyzes(adat, lista[j].hol);
                if (!kiir_mind(fd, d) || !kiir_mind(fd, vegzodes(d, sorveg))) {
                    return false;
                }
                ++j;
            }
        }
    }
    return true;
}

// The new file for the list at `ut`: `rendez-N.tmp` in its folder, with the
// first N that no file has. The name is short whatever the list's, and says
// whose it is to one who finds it after a power cut; one left behind never
// stops a list from being sorted. -1 when the folder cannot take it.
int ideiglenes(const std::filesystem::path& ut, int minta, std::filesystem::path& uj)
{
    for (unsigned sorszam = 1; sorszam != 0; ++sorszam) {
        uj = ut.parent_path() / ("rendez-" + std::to_string(sorszam) + ".tmp");
        const int fd = uj_fajl(uj, minta);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// A descriptor that is closed when asked, or on every way out of its scope,
// a lack of memory too.
struct Nyitott {
    int fd;
    explicit Nyitott(int nyitott) : fd(nyitott) {}
    Nyitott(const Nyitott&) = delete;
    Nyitott& operator=(const Nyitott&) = delete;
    ~Nyitott() { bezar(); }
    void bezar()
    {
        if (fd >= 0) {
            lezar(fd);
        }
        fd = -1;
    }
};

// Sorts the list named `nev` in place. Returns whether it was sorted; when
// not, it has been reported and the list is as it was.
bool rendez(const std::filesystem::path& nev)
{
    const std::filesystem::path ut = hol_van(nev);
    // Open until the new file has taken its owner and permissions; an open
    // file could not be replaced on Windows.
    Nyitott regi(megnyit(ut));
    const int be = regi.fd;
    if (be < 0) {
        hiba(nev);
        return false;
    }
    std::error_code nincs;
    const std::uintmax_t meret = std::filesystem::file_size(ut, nincs);
    std::string adat;
    const bool olvasva = beolvas_mind(be, nincs ? 0 : meret, adat);
    // UTF-16 holds each letter in two bytes, which a byte order would tear
    // apart; a list too large for a 32-bit position cannot be held here.
    const auto kezdodik = [&](std::string_view jel) { return adat.compare(0, jel.size(), jel) == 0; };
    if (!olvasva || std::any_of(std::begin(utf16_jelek), std::end(utf16_jelek), kezdodik) ||
        adat.size() > std::numeric_limits<std::uint32_t>::max()) {
        hiba(nev);
        return false;
    }
    const bool jel = kezdodik(utf8_jel);
    const std::size_t tol = jel ? utf8_jel.size() : 0;
    // The line end of the list's first line is that of every line.
    const std::size_t elso_lf = adat.find('\n', tol);
    const std::string_view sorveg =
        elso_lf != std::string::npos && elso_lf > tol && adat[elso_lf - 1] == '\r' ? "\r\n" : "\n";

    std::vector<Bejegyzes> lista = bejegyzesek(adat, tol);
    sorba(lista, adat);

    // The new list beside the old one, under a name no file has; the memory
    // for writing it is taken before it exists, so that no lack of memory
    // leaves it behind.
    std::vector<std::string> blokkok(szalak());
    for (std::string& blokk : blokkok) {
        blokk.reserve(blokk_hely);
    }
    std::filesystem::path uj;
    const int ki = ideiglenes(ut, be, uj);
#ifdef RENDEZ_VAR_UJ_FAJLNAL
    // A test build waits here, the new file made, until a line comes, so
    // that a case can interrupt it at this moment.
    std::string sor;
    std::getline(std::cin, sor);
#endif
    if (ki < 0) {
        hiba(nev);
        return false;
    }
    // The permissions come after the content: a write by a user other than
    // root clears the set-user-ID and set-group-ID bits.
    bool kesz = kiir_lista(ki, jel, adat, lista, sorveg, blokkok);
    jogok_mint(ki, be);
    kesz = kesz && lemezre(ki);
    regi.bezar();
    if (!lezar(ki) || !kesz || !helyere(uj, ut)) {
        std::filesystem::remove(uj, nincs);
        uj_vege();
        hiba(nev);
        return false;
    }
    uj_vege();
    kimenet("", nev, ": " + std::to_string(lista.size()) + " sor rendezve");
    return true;
}

} // namespace

// What `--help` prints, and what a call without a list prints before it
// ends with status 2; its lines fit the guide that shows it, indented.
std::string hasznalat()
{
    return std::string("Hasznalat: rendez LISTA...\n"
                       "A megnevezett listakat bajtsorrendbe rendezi, ahogy a viragnev\n"
                       "kivanja. Windowson huzza a listat (vagy tobbet) a rendez.exe-re.\n"
                       "Kapcsolok: ") +
           sugo_kapcsolok_leirasa +
           " ez a leiras, --version a valtozat;\n"
           "-- utan csak listak.\n";
}

int main(int argc, char** argv)
{
    std::vector<std::filesystem::path> listak = nevek(argc, argv);
    // The options of a console tool, up to `--`, which ends them: a list
    // named like one is `./--help`, or comes after `--`.
    const auto opciok_vege = std::find(listak.begin(), listak.end(), std::filesystem::path("--"));
    const auto kerte = [&](const char* opcio) {
        return std::find(listak.begin(), opciok_vege, std::filesystem::path(opcio)) != opciok_vege;
    };
    if (std::any_of(std::begin(sugo_kapcsolok), std::end(sugo_kapcsolok), kerte)) {
        szoveg(hasznalat().c_str());
        kilepes_elott();
        return 0;
    }
    if (kerte("--version")) {
        szoveg("rendez " VIRAGNEV_VALTOZAT "\n");
        kilepes_elott();
        return 0;
    }
    if (opciok_vege != listak.end()) {
        listak.erase(opciok_vege);
    }
    if (listak.empty()) {
        szoveg(hasznalat().c_str());
        kilepes_elott();
        return 2;
    }
    megszakitasra_felkeszul();
    bool mind = true;
    for (const std::filesystem::path& nev : listak) {
        try {
            mind = rendez(nev) && mind;
        } catch (const std::bad_alloc&) {
            // A list too large for the memory, as a 32-bit program has it.
            hiba(nev);
            mind = false;
        }
    }
    kilepes_elott();
    return mind ? 0 : 1;
}
