// viragnev: sorts a byte-sorted list of first names into those that are also
// flower names ("kozosnev.txt") and the rest ("kereszt.txt"), walking both
// sorted lists once, side by side, like a sorted merge.
//
// The file, in the order it stands:
//   1. the encoding signatures and what the seam needs from below it; the
//      platform seam: files, typed answers, reports, the wait before exit;
//   2. the processor's instructions, asked once (`Menet`, `menet`); the
//      answers that come as bytes (`bajtokbol`), `Status`, `hibas`;
//   3. the reader, in layers, each using only those above it:
//      - entries and their order (`Bejegyzes`, `kisebb`, `egyenlo`, the
//        numbers made from an entry's first bytes: `elso8`, `bejegyzes`,
//        `tovabbi_szam`);
//      - the read-ahead of a list (`Hely`, `Lista`) and the line feeds of
//        one of its words (`lf_bitek`);
//      - the refill (`utantolt`) and its checks of what came, UTF-8 and CR,
//        each processor's variant beside the others; `megnyit`;
//      - the line scan and `olvaso`;
//      - the passes over the lines read, headed by a table of their stages:
//        the one-line pass (`menet_egysoros`), and the vector passes for
//        AVX2 and AVX-512, one driver (`menet_vektoros`) over each one's
//        stages;
//      - the choice of pass (`atlep_olvasottakon`), and `atlep`;
//   4. what a run changes in the folder, undone when it does not complete
//      (`visszaall`); the results made anew (`letrehoz`) and the writer, `iro`;
//   5. `Feladat`, whose merge loop is its three numbered checks, with the
//      results' making and the end's reports beside it;
//   6. `main`, the dialogue.

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

// The encoding signatures a list, or the answers, may begin with: UTF-8's,
// and UTF-16's in either byte order.
constexpr std::string_view utf8_jel = "\xef\xbb\xbf";
constexpr std::string_view utf16_jelek[] = {"\xff\xfe", "\xfe\xff"};

// The blanks that end an answer, as `std::cin >>` has them: blank, tab, line
// feed, vertical tab, form feed, carriage return; for typed UTF-16 and for
// bytes alike.
template <typename C> constexpr bool ures(C c)
{
    return c == C(' ') || c == C('\t') || c == C('\n') || c == C('\v') || c == C('\f') || c == C('\r');
}

// Answers that come as bytes: from a file or a pipe, and on POSIX from a
// terminal too. Read below the seam, as the seam says: with or without
// quotes around a name.
struct Bajtvalasz {
    // The start of the input has been looked at for a UTF-8 signature, and
    // what was taken there and was none.
    bool elkezdve = false;
    std::string elore;
    // The input has ended: no answer comes any more.
    bool vege = false;
};
void bajtokbol(Bajtvalasz& b, std::string& szo, bool idezojelek);

// Whether `s` is UTF-8 with at least one letter beyond ASCII; below the seam.
bool utf8_betukkel(std::string_view s);

// What a run has changed in the folder, and undoes when it does not
// complete (`visszaall`), or makes final when it does (`veglegesit`); below
// the seam. The signal handler (on Windows, the console's event handler)
// undoes it too, and whether a result is open tells it what a signal means.
void visszaall();
bool eredmeny_nyitva();

// ---------------------------------------------------------------------------
// Platform seam: everything that differs between the Windows console build
// and POSIX lives here.
//
// Lists are read and results written as bytes on both platforms, one system
// call at a time on a file descriptor: the reader itself drops the CR of a
// CR LF pair, and a Ctrl-Z (0x1A) is a byte like any other, where Windows
// text mode would end the list at it and lose what follows. What differs is
// how a file is opened and read, and the line end of the results: CR LF on
// Windows, as its programs expect, LF on POSIX.
//
// A file name is kept as a string of bytes. On POSIX those bytes are the name,
// as they came. On Windows the answers typed at a console are read as UTF-16,
// so that every letter comes through whatever the console's code page (a
// narrow read turns a letter the code page lacks into another letter, and
// the UTF-8 console page into NUL bytes), and kept in UTF-8. Answers that come
// from a file or a pipe are bytes in the ANSI code page, which is how Windows
// programs read text files and how a narrow open reads a name. Either way the
// file is opened by its UTF-16 name. The reports of a name show it as typed:
// where standard error is a console, in the letters the console shows;
// elsewhere in the console's code page for a typed name, and as the bytes
// that came in for a redirected one.
//
// A console that Windows made for this program alone (a double-click in
// Explorer) closes the moment the program ends, and what it printed last with
// it. So every way out of the run goes through `kilepes_elott`, which there
// waits for Enter; everywhere else it does nothing.
//
// Windows users give names as Windows gives them: in double quotes when they
// hold a blank, or come from a drag into the console or Explorer's "Copy as
// path", and without the `.txt` or `.csv` that Explorer hides. So there a
// name may be quoted, and a name that opens no file, or names a folder, opens
// its `.txt` or else its `.csv` sibling. On POSIX a name is a word of bytes,
// as it came.
//
// A result is made anew under its name, and the file that stood there waits
// aside under a name of its own while the run lasts (`felretesz`), so that a
// run that does not complete can put it back: POSIX moves an open file, so a
// list that has a result's name is read on from where it waits; Windows moves
// none, so there such a list stops the run before anything changes. What
// ends a run from outside undoes it too: a signal on POSIX, a console event
// on Windows (`jelekre_felkeszul`); and one run at a time writes a folder's
// results (`egyedul`).
#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

constexpr std::string_view sorveg = "\r\n";

// The input list at `ut`, opened for reading bytes; -1 when it cannot be.
// A folder cannot be opened here. A name that opens no file, or names a
// folder, opens the file of that name with `.txt` added (what Explorer
// hides), or else with `.csv` (what Excel saves), if there is one, and `ut`
// becomes its path. A name that opens as given is never extended.
int olvasasra(std::filesystem::path& ut)
{
    const int fd = _wopen(ut.c_str(), _O_RDONLY | _O_BINARY);
    std::error_code hiba;
    if (fd >= 0 || (errno != ENOENT && !std::filesystem::is_directory(ut, hiba))) {
        return fd;
    }
    for (const wchar_t* kiterjesztes : {L".txt", L".csv"}) {
        std::filesystem::path masik = ut;
        masik += kiterjesztes;
        const int masik_fd = _wopen(masik.c_str(), _O_RDONLY | _O_BINARY);
        if (masik_fd >= 0) {
            ut = masik;
            return masik_fd;
        }
    }
    return -1;
}

// One read of at most `n` bytes: how many came, 0 at the end, -1 on failure.
std::ptrdiff_t beolvas(int fd, char* p, std::size_t n)
{
    return _read(fd, p, static_cast<unsigned>(n));
}

bool lezar(int fd)
{
    return _close(fd) == 0;
}

// A result is written through a handle of the system's own, not through the
// C library, so that the console's event handler, which runs on a thread of
// its own, can close it while the program stands still.
using Kimenet = HANDLE;
const Kimenet nincs_kimenet = INVALID_HANDLE_VALUE;

// What stands under a result's name when the run begins.
enum class Regi { nincs, fajl, eszkoz };

// The file that the result `nev` means.
std::filesystem::path eredmeny_fajlja(const char* nev, bool /*bemenete*/)
{
    return nev;
}

// What stands at `ut`, opened for writing without changing it; `regi` tells
// what it is. nincs_kimenet when nothing stands there (`regi` is nincs) or
// it cannot be written: a folder, no permission, the read-only attribute, or
// a file that another program holds open and lets no one write (Excel does,
// and so does another run of this program while it writes its result). It
// lets itself be moved aside while open.
Kimenet irasra(const std::filesystem::path& ut, Regi& regi)
{
    const HANDLE h =
        CreateFileW(ut.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const DWORD hiba = GetLastError();
    regi = h != INVALID_HANDLE_VALUE      ? (GetFileType(h) == FILE_TYPE_DISK ? Regi::fajl : Regi::eszkoz)
           : hiba == ERROR_FILE_NOT_FOUND ? Regi::nincs
                                          : Regi::fajl;
    return h;
}

// Moves the file at `ut` aside, to `viragnev-N.tmp` in its folder (the first
// N that no file has), which `hova` becomes. False when it cannot be moved:
// a list this run reads is open, and an open file keeps its name here.
bool felretesz(const std::filesystem::path& ut, std::filesystem::path& hova)
{
    for (unsigned sorszam = 1; sorszam != 0; ++sorszam) {
        hova = ut.parent_path() / ("viragnev-" + std::to_string(sorszam) + ".tmp");
        if (MoveFileExW(ut.c_str(), hova.c_str(), 0)) {
            return true;
        }
        if (const DWORD hiba = GetLastError(); hiba != ERROR_ALREADY_EXISTS && hiba != ERROR_FILE_EXISTS) {
            return false;
        }
    }
    return false;
}

// Makes the result's new file at `ut`, where no file stands now. No other
// program, and no other run of this one, may write it or take its name away
// while it is open: a second run in the same folder stops at once.
Kimenet uj_fajl(const std::filesystem::path& ut, bool /*mintaja_lesz*/)
{
    return CreateFileW(ut.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

// A new file made in a folder takes the folder's permissions, as every file
// made there does.
void jogok_mint(Kimenet /*uj*/, Kimenet /*minta*/) {}

// The undoing and the end of a run, safe on the console handler's thread.
void torol(const std::filesystem::path& ut)
{
    DeleteFileW(ut.c_str());
}

void visszatesz(const std::filesystem::path& felre, const std::filesystem::path& ut)
{
    MoveFileExW(felre.c_str(), ut.c_str(), MOVEFILE_REPLACE_EXISTING);
}

// One write of at most `n` bytes: how many went, -1 on failure.
std::ptrdiff_t kiir(Kimenet h, const char* p, std::size_t n)
{
    DWORD ment = 0;
    return WriteFile(h, p, static_cast<DWORD>(n), &ment, nullptr) ? static_cast<std::ptrdiff_t>(ment) : -1;
}

bool lezar_ki(Kimenet h)
{
    return CloseHandle(h) != 0;
}

// Another run that writes into this folder holds its results open so that
// no one else may write them (`uj_fajl`), which stops this one at its first
// result.
bool egyedul()
{
    return true;
}

// The changes a run makes are kept from the console's event handler while
// they are made, and the handler stops the program's own thread before it
// undoes them.
CRITICAL_SECTION valtozas_zar;
HANDLE fo_szal = nullptr;

void valtozas_eleje()
{
    EnterCriticalSection(&valtozas_zar);
}

void valtozas_vege()
{
    LeaveCriticalSection(&valtozas_zar);
}

// Ctrl-C, Ctrl-Break, the console window closed, the user logging off or
// Windows shutting down: everything the run changed goes back, and the
// program then ends as these end it. On a close Windows gives the handler a
// few seconds: it waits for nothing, neither for Enter nor for the
// program's own thread, which it stops where it stands. The end is
// TerminateProcess, not ExitProcess: the stopped thread may hold a lock of
// the C library that ExitProcess would wait for.
BOOL WINAPI esemenyre(DWORD /*esemeny*/)
{
    EnterCriticalSection(&valtozas_zar);
    SuspendThread(fo_szal);
    visszaall();
    TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
    return TRUE;
}

void jelekre_felkeszul()
{
    InitializeCriticalSection(&valtozas_zar);
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &fo_szal,
                    THREAD_SUSPEND_RESUME, FALSE, 0);
    SetConsoleCtrlHandler(esemenyre, TRUE);
}
// Whether standard input is a console: someone types the answers there.
bool konzolrol()
{
    DWORD mod = 0;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mod) != 0;
}

// `nev` in UTF-16: from UTF-8 when it was typed at the console, or when it
// came from a file or a pipe and is UTF-8 with a letter beyond ASCII (as
// Notepad saves a file); otherwise from the ANSI code page.
std::wstring szeles(const std::string& nev)
{
    const UINT kodlap = konzolrol() || utf8_betukkel(nev) ? CP_UTF8 : CP_ACP;
    const int hossz = static_cast<int>(nev.size());
    const int n = nev.empty() ? 0 : MultiByteToWideChar(kodlap, 0, nev.data(), hossz, nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    if (n > 0) {
        MultiByteToWideChar(kodlap, 0, nev.data(), hossz, w.data(), n);
    }
    return w;
}

// `w` in code page `kodlap`; a letter it lacks becomes '?', not a look-alike
// that would name another file.
std::string keskeny(const std::wstring& w, UINT kodlap)
{
    const bool utf8 = kodlap == CP_UTF8;
    const DWORD jelzok = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    const char* const helyette = utf8 ? nullptr : "?";
    const int hossz = static_cast<int>(w.size());
    const int n =
        w.empty() ? 0 : WideCharToMultiByte(kodlap, jelzok, w.data(), hossz, nullptr, 0, helyette, nullptr);
    std::string s(static_cast<std::size_t>(n), '\0');
    if (n > 0) {
        WideCharToMultiByte(kodlap, jelzok, w.data(), hossz, s.data(), n, helyette, nullptr);
    }
    return s;
}

// The file a typed name means. Made from the wide string: a path made from
// the narrow one would read its bytes as Latin-1, and ő (0xF5 in 1250) would
// become õ.
std::filesystem::path utvonal(const std::string& nev)
{
    return std::filesystem::path(szeles(nev));
}

// What was typed at the console and not yet taken as an answer; or, where
// the answers come from a file or a pipe, where they stand.
struct Gepeles {
    std::wstring sor;
    std::size_t hol = 0;
    // The console's input has ended: no answer comes any more.
    bool vege = false;
    Bajtvalasz bajtok;
};

// Takes the next line typed at the console into `g.sor`. A console in line
// mode hands over a line once Enter is pressed, in pieces when it is longer
// than what one read takes; the whole line is taken, so that nothing of it is
// left for the wait before the exit to take for an Enter. Ctrl-Z at the start
// of a line is the console's end of input, as a narrow read reports it.
bool sort_olvas(Gepeles& g)
{
    const HANDLE be = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mod = 0;
    GetConsoleMode(be, &mod);
    g.sor.clear();
    g.hol = 0;
    wchar_t puffer[4096];
    do {
        DWORD jott = 0;
        if (!ReadConsoleW(be, puffer, std::size(puffer), &jott, nullptr) || jott == 0) {
            break;
        }
        g.sor.append(puffer, jott);
    } while ((mod & ENABLE_LINE_INPUT) != 0 && g.sor.back() != L'\n');
    if (g.sor.empty() || g.sor[0] == L'\x1a') {
        g.sor.clear();
        g.vege = true;
        return false;
    }
    return true;
}

// Reads one answer into `szo`. Blanks, tabs and line ends before it are
// passed over; a name that begins with a double quote runs to the next one,
// blanks included, or to the end of its line, and the quotes are no part of
// it; any other ends at the next blank, tab or line end. What follows is left
// for the next answer. At the end of the input it leaves `szo` as it is, and
// every answer after it too.
void valasz(Gepeles& g, std::string& szo)
{
    if (!konzolrol()) {
        bajtokbol(g.bajtok, szo, true);
        return;
    }
    std::wstring w;
    bool kezdodott = false;
    bool idezett = false;
    while (!g.vege) {
        if (g.hol == g.sor.size() && !sort_olvas(g)) {
            break;
        }
        const wchar_t c = g.sor[g.hol];
        if (!kezdodott) {
            kezdodott = !ures(c);
            idezett = c == L'"';
            if (kezdodott && !idezett) {
                w += c;
            }
        } else if (idezett ? c == L'"' || c == L'\r' || c == L'\n' : ures(c)) {
            g.hol += c == L'"' ? 1 : 0;
            break;
        } else {
            w += c;
        }
        ++g.hol;
    }
    if (kezdodott) {
        szo = keskeny(w, CP_UTF8);
    }
}

// One line on standard error: `szo` and the file name.
void jelent(const char* szo, const std::string& fnev)
{
    const HANDLE hiba = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mod = 0;
    if (GetConsoleMode(hiba, &mod)) {
        std::cerr.flush();
        std::wstring sor;
        for (const char* c = szo; *c != '\0'; ++c) {
            sor += static_cast<wchar_t>(*c);
        }
        sor += szeles(fnev);
        sor += L"\r\n";
        DWORD irt = 0;
        WriteConsoleW(hiba, sor.data(), static_cast<DWORD>(sor.size()), &irt, nullptr);
        return;
    }
    // A file or a pipe gets a typed name in the console's code page, in
    // which the one who typed it reads the console.
    std::cerr << szo << (konzolrol() ? keskeny(szeles(fnev), GetConsoleOutputCP()) : fnev) << std::endl;
}

// The request for Enter. A test build then waits until Enter has been
// pressed, without reading it, so that a case can press it at the very
// moment the request has appeared and the program has not yet read.
void enter_keres([[maybe_unused]] HANDLE be)
{
    std::cout << "A kilepeshez nyomja meg az Entert." << std::endl;
#ifdef VIRAGNEV_BILLENTYURE_VAR
    for (bool enter = false; !enter; Sleep(1)) {
        INPUT_RECORD esemenyek[64];
        DWORD jott = 0;
        PeekConsoleInputW(be, esemenyek, 64, &jott);
        enter = std::any_of(esemenyek, esemenyek + jott, [](const INPUT_RECORD& e) {
            return e.EventType == KEY_EVENT && e.Event.KeyEvent.bKeyDown &&
                   e.Event.KeyEvent.uChar.UnicodeChar == L'\r';
        });
    }
#endif
}

// Before the program ends: in a console of its own into which the answers
// were typed, the user needs time to read what it printed. What was typed
// before the question is not the Enter that answers it.
void kilepes_elott()
{
    const HANDLE be = GetStdHandle(STD_INPUT_HANDLE);
    DWORD folyamatok[2];
    if (!konzolrol() || GetConsoleProcessList(folyamatok, 2) != 1) {
        return;
    }
    // Cleared before the request appears, never after: an Enter pressed the
    // moment the request shows must not be thrown away with the rest.
    FlushConsoleInputBuffer(be);
    enter_keres(be);
    const auto enter = [](wchar_t c) { return c == L'\n' || c == L'\r'; };
    wchar_t puffer[256];
    DWORD jott = 0;
    while (ReadConsoleW(be, puffer, std::size(puffer), &jott, nullptr) && jott > 0) {
        if (std::any_of(puffer, puffer + jott, enter)) {
            break;
        }
    }
}
#else
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/xattr.h>
#endif

constexpr std::string_view sorveg = "\n";

// The input list at `ut`, opened for reading bytes; -1 when it cannot be. A
// folder opens, and fails on its first read.
int olvasasra(std::filesystem::path& ut)
{
    return open(ut.c_str(), O_RDONLY | O_CLOEXEC);
}

// One read of at most `n` bytes: how many came, 0 at the end, -1 on failure.
// A signal that interrupts the wait is no failure.
std::ptrdiff_t beolvas(int fd, char* p, std::size_t n)
{
    ssize_t jott = 0;
    do {
        jott = read(fd, p, n);
    } while (jott < 0 && errno == EINTR);
    return jott;
}

bool lezar(int fd)
{
    return close(fd) == 0;
}

using Kimenet = int;
constexpr Kimenet nincs_kimenet = -1;

// What stands under a result's name when the run begins.
enum class Regi { nincs, fajl, eszkoz };

// The file that the result `nev` means: through symbolic links, the file
// they name, which need not exist yet (a link that names no file makes it,
// as a plain create would). A link to a list (`bemenete`) is a name of its
// own: the result takes its place, and the list keeps its content.
std::filesystem::path eredmeny_fajlja(const char* nev, bool bemenete)
{
    std::filesystem::path ut = nev;
    std::error_code hiba;
    // No more links than the system follows in one path.
    for (int i = 0; !bemenete && i < 40 && std::filesystem::is_symlink(ut, hiba); ++i) {
        const std::filesystem::path cel = std::filesystem::read_symlink(ut, hiba);
        if (hiba) {
            break;
        }
        // A link's relative target starts from the link's folder.
        ut = ut.parent_path() / cel;
    }
    return ut;
}

// What stands at `ut`, opened for writing without changing it; `regi` tells
// what it is. -1 when nothing stands there (`regi` is nincs) or it cannot be
// written: a folder, no permission, a read-only file system. A FIFO waits
// here for its reader, as every writer of one does.
int irasra(const std::filesystem::path& ut, Regi& regi)
{
    const int fd = open(ut.c_str(), O_WRONLY | O_CLOEXEC);
    struct stat allapot {};
    regi = fd < 0 ? (errno == ENOENT ? Regi::nincs : Regi::fajl)
           : fstat(fd, &allapot) == 0 && !S_ISREG(allapot.st_mode) ? Regi::eszkoz
                                                                   : Regi::fajl;
    return fd;
}

// Gives the file at `ut` the name `hova`, where no file may stand: 0, or the
// error (EEXIST where one stands). Linux does that in one call. Where the
// file system cannot (EINVAL: NFS, some FUSE ones), the name is first taken
// with an exclusive create, and the file then takes its place.
int atnevez_ha_szabad(const std::filesystem::path& ut, const std::filesystem::path& hova)
{
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, ut.c_str(), AT_FDCWD, hova.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
#endif
    const int fd = open(hova.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return errno;
    }
    close(fd);
    if (std::rename(ut.c_str(), hova.c_str()) == 0) {
        return 0;
    }
    const int hiba = errno;
    unlink(hova.c_str());
    return hiba;
}

// Moves the file at `ut` aside, to `viragnev-N.tmp` in its folder (the first
// N that no file has), which `hova` becomes. False when the folder takes no
// new name, or `ut` cannot be taken away from it: nothing has changed then.
bool felretesz(const std::filesystem::path& ut, std::filesystem::path& hova)
{
    for (unsigned sorszam = 1; sorszam != 0; ++sorszam) {
        hova = ut.parent_path() / ("viragnev-" + std::to_string(sorszam) + ".tmp");
        if (const int hiba = atnevez_ha_szabad(ut, hova); hiba != EEXIST) {
            return hiba == 0;
        }
    }
    return false;
}

// Makes the result's new file at `ut`, where no file stands now: readable by
// its user alone when it is to take an earlier file's permissions
// (`jogok_mint`), otherwise as the user's new files are made.
int uj_fajl(const std::filesystem::path& ut, bool mintaja_lesz)
{
    return open(ut.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mintaja_lesz ? 0600 : 0666);
}

// Gives the new result at `uj` what the file it replaces, open at `minta`,
// had, as emptying that file in place would have kept it: its owner and group
// where the user may set them (root may; another user keeps the group where
// they belong to it), its permissions, and its extended attributes, its ACL
// among them, where the file system has them. The owner comes first, as
// changing it clears the set-ID bits.
void jogok_mint(int uj, int minta)
{
    struct stat allapot {};
    if (fstat(minta, &allapot) != 0) {
        return;
    }
    if (fchown(uj, allapot.st_uid, allapot.st_gid) != 0) {
        [[maybe_unused]] const int csoport = fchown(uj, static_cast<uid_t>(-1), allapot.st_gid);
    }
    fchmod(uj, allapot.st_mode & 07777);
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
            fsetxattr(uj, &nevek[i], ertek.data(), static_cast<std::size_t>(meret), 0);
        }
    }
#endif
}

// The undoing and the end of a run, safe in a signal handler.
void torol(const std::filesystem::path& ut)
{
    unlink(ut.c_str());
}

void visszatesz(const std::filesystem::path& felre, const std::filesystem::path& ut)
{
    std::rename(felre.c_str(), ut.c_str());
}

// One write of at most `n` bytes: how many went, -1 on failure.
std::ptrdiff_t kiir(int fd, const char* p, std::size_t n)
{
    ssize_t ment = 0;
    do {
        ment = write(fd, p, n);
    } while (ment < 0 && errno == EINTR);
    return ment;
}

bool lezar_ki(int fd)
{
    return lezar(fd);
}

// Whether this is the one run that writes the current folder's results: two
// at once would write into the same files, and one would take the other's
// for the results of the run before. An exclusive lock on the folder itself,
// held until the program ends, leaves no file behind. Where the folder
// cannot be opened, or its file system keeps no such locks (NFS may not),
// there is no lock to take, and the run goes on.
bool egyedul()
{
    const int fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fd < 0 || flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

// Every signal that ends a program unless it is caught, and that may be
// caught: from outside (Ctrl-C, Ctrl-\, kill, a closed terminal, a timer, a
// CPU-time limit), and the program's own faults, after which the files are
// put back all the same. The real-time signals join them at run time.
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
sigset_t maszk_elotte;

// The changes a run makes are kept from the signal handler while they are
// made, so that it finds each of them whole.
void valtozas_eleje()
{
    sigprocmask(SIG_BLOCK, &megszakitok, &maszk_elotte);
}

void valtozas_vege()
{
    sigprocmask(SIG_SETMASK, &maszk_elotte, nullptr);
}

// A signal that ends the run undoes what the run has changed (`visszaall`),
// and then ends the program as it would have.
//
// The system sends SIGPIPE to a program whose own write went to a pipe whose
// reader has gone, and SIGXFSZ to one whose own write passed a file-size
// limit (`ulimit -f`). While a result is open such a write is one to a
// result, which then fails and is reported (`hibas`, status 3), as a full
// disk is: the signal itself ends nothing. At a question, SIGPIPE ends the
// program, as it ends other console programs.
extern "C" void megszakitva(int jel, siginfo_t* jelzes, void* /*allapot*/)
{
    if ((jel == SIGPIPE || jel == SIGXFSZ) && jelzes->si_code == SI_USER && jelzes->si_pid == getpid() &&
        eredmeny_nyitva()) {
        return;
    }
    visszaall();
    signal(jel, SIG_DFL);
    sigset_t ez;
    sigemptyset(&ez);
    sigaddset(&ez, jel);
    sigprocmask(SIG_UNBLOCK, &ez, nullptr);
    raise(jel);
}

// Every signal of `megszakitok` gets the handler, but one that the program
// was started to ignore (nohup), which stays ignored.
void jelekre_felkeszul()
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

// The file a typed name means: its bytes.
std::filesystem::path utvonal(const std::string& nev)
{
    return std::filesystem::path(nev);
}

// Where the answers stand.
struct Gepeles {
    Bajtvalasz bajtok;
};

// Reads one answer into `szo`: one whitespace-delimited word of bytes.
void valasz(Gepeles& g, std::string& szo)
{
    bajtokbol(g.bajtok, szo, false);
}

// One line on standard error: `szo` and the file name.
void jelent(const char* szo, const std::string& fnev)
{
    std::cerr << szo << fnev << std::endl;
}

// Before the program ends: nothing to do; a terminal stays open.
void kilepes_elott() {}
#endif
// ---------------------------------------------------------------------------

// The line scan and the UTF-8 check look at 16 bytes at a time where the
// processor has SSE2 (the 64-bit builds and the 32-bit Windows build, which
// asks for it), and fall back on plain 64-bit arithmetic elsewhere.
#if defined(__SSE2__) && !defined(VIRAGNEV_SIMA_SORKERESES)
#include <emmintrin.h>
#define VIRAGNEV_SSE2 1
#endif

// Where the processor has AVX2 (asked at run time: the program is built for
// any x86-64), the lines of data are passed over four at a time, and the
// refill's two looks, the CR search and the UTF-8 check, are one walk of 64
// bytes a step; where it also has AVX-512 with its byte permutes and
// compresses (VBMI, VBMI2), eight lines at a time, and the walk takes mask
// registers. The one-line pass stays for every other processor and build, and
// takes the lines in doubt. A test build leaves AVX-512 out, so that the
// AVX2 pass is still reached on such a processor. The 32-bit Windows build
// takes the same passes, on the processors that have them.
#if defined(VIRAGNEV_SSE2) && (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__) &&             \
    !defined(VIRAGNEV_AVX2_NELKUL) && !(defined(VIRAGNEV_SZO_BAJT) && VIRAGNEV_SZO_BAJT == 32)
#include <immintrin.h>
#define VIRAGNEV_AVX2 1
#define VIRAGNEV_AVX2_CEL __attribute__((target("avx2,bmi,popcnt")))
#if !defined(VIRAGNEV_AVX512_NELKUL)
#define VIRAGNEV_AVX512 1
#define VIRAGNEV_AVX512_CEL                                                                                  \
    __attribute__((target("avx512f,avx512bw,avx512vl,avx512dq,avx512vbmi,avx512vbmi2,avx2,bmi,popcnt")))
#endif
#endif

// The pass over the lines that the processor takes, for the widest vectors
// it has; the refill's checks take the same instructions.
enum class Menet { egysoros, avx2, avx512 };

Menet menet_valasztasa()
{
    Menet m = Menet::egysoros;
#ifdef VIRAGNEV_AVX2
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("popcnt")) {
        m = Menet::avx2;
#ifdef VIRAGNEV_AVX512
        if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
            __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq") &&
            __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2")) {
            m = Menet::avx512;
        }
#endif
    }
#endif
    return m;
}

// Chosen once, at the first question.
Menet menet()
{
    static const Menet m = menet_valasztasa();
    return m;
}

// Reads one answer from standard input's bytes into `szo`, as `valasz` says,
// with names in double quotes where `idezojelek` holds, and otherwise one
// word as `std::cin >>` reads it. A UTF-8 signature at the very start of the
// input (Notepad saves a file with it) is no part of the first answer.
void bajtokbol(Bajtvalasz& b, std::string& szo, bool idezojelek)
{
    std::streambuf& be = *std::cin.rdbuf();
    using T = std::char_traits<char>;
    if (!b.elkezdve) {
        b.elkezdve = true;
        while (b.elore.size() < utf8_jel.size() && be.sgetc() == T::to_int_type(utf8_jel[b.elore.size()])) {
            b.elore += T::to_char_type(be.sbumpc());
        }
        if (b.elore == utf8_jel) {
            b.elore.clear();
        }
    }
    // The next byte, and taking it: what was taken at the start comes first.
    const auto kov = [&] { return b.elore.empty() ? be.sgetc() : T::to_int_type(b.elore.front()); };
    const auto vesz = [&] {
        if (b.elore.empty()) {
            be.sbumpc();
        } else {
            b.elore.erase(0, 1);
        }
    };
    if (b.vege) {
        return;
    }
    int c = kov();
    for (; c != T::eof() && ures(c); c = kov()) {
        vesz();
    }
    if (c == T::eof()) {
        b.vege = true;
        return;
    }
    const bool idezett = idezojelek && c == '"';
    if (idezett) {
        vesz();
        c = kov();
    }
    std::string w;
    for (; c != T::eof() && (idezett ? c != '"' && c != '\r' && c != '\n' : !ures(c)); c = kov()) {
        w += T::to_char_type(c);
        vesz();
    }
    if (idezett && c == '"') {
        vesz();
    }
    szo = w;
}

enum Status : int { norm = 0, abnorm = 1 };

// Reported input and result failures end the run at once; the status tells
// which file failed: 1 the first-name list, 2 the flower list, 3 a result.
// Everything the run changed goes back first, so that a run that fails
// changes no file.
[[noreturn]] void hibas(const std::string& fnev, int kod)
{
    valtozas_eleje();
    visszaall();
    valtozas_vege();
    jelent("hibas:", fnev);
    kilepes_elott();
    std::exit(kod);
}

// --- Entries and their order ------------------------------------------------

// One entry of a list: its bytes, viewed where they were read, and a number
// that orders it: its first seven bytes, big-endian, with zeros past the
// entry's end, and below them its length up to 8. Where two entries' numbers
// differ, the entries compare as the numbers do, so most comparisons take one
// instruction; equal numbers mean equal entries, unless both go on past seven
// bytes. The length byte tells the many short duplicates of a long list apart
// from a prefix, so that they need no further look.
struct Bejegyzes {
    std::string_view d;
    std::uint64_t kulcs = 0;
};

// Whether an entry with number `kulcs` goes on past seven bytes: only such
// entries can have equal numbers and still differ.
inline bool hosszu(std::uint64_t kulcs)
{
    return static_cast<std::uint8_t>(kulcs) == 8;
}

// Byte order, each byte unsigned: the order the lists are sorted in. Equal
// numbers mean equal first seven bytes, and equal lengths up to 8: the rest
// needs a look only when both entries go on past seven bytes.
inline bool kisebb(const Bejegyzes& a, const Bejegyzes& b)
{
    if (a.kulcs != b.kulcs) {
        return a.kulcs < b.kulcs;
    }
    return hosszu(a.kulcs) && a.d.substr(7) < b.d.substr(7);
}

// The least number whose entry surely follows an entry numbered `kulcs` in
// order: one above it, or the same when that entry is short (then the two
// are equal). The order check of a run of duplicates then takes no other
// branch than that of a run of distinct names.
//
// The length byte is at most 8, and 8 is the only length with bit 3 set, so
// the one is added by setting bit 0 of 8: no carry, which a 32-bit processor
// would have to take into the upper half, and only the lower half to look at.
inline std::uint64_t rendben_utana(std::uint64_t kulcs)
{
    return kulcs | (static_cast<std::uint32_t>(kulcs) >> 3 & 1);
}

// The number of the entry that `rendben_utana` made `rendben` from: the
// length byte is 9 only where one was added to 8.
inline std::uint64_t rendben_elott(std::uint64_t rendben)
{
    return rendben & ~std::uint64_t{static_cast<std::uint8_t>(rendben) == 9 ? 1U : 0U};
}

inline bool egyenlo(const Bejegyzes& a, const Bejegyzes& b)
{
    return a.kulcs == b.kulcs && (!hosszu(a.kulcs) || a.d.substr(7) == b.d.substr(7));
}

// The first eight bytes at `p` as a big-endian number. A 32-bit processor
// gets them as two halves: GCC 12 then keeps the number in two registers, where
// it otherwise stores it to memory and loads it back for every line.
inline std::uint64_t elso8(const char* p)
{
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    if constexpr (sizeof(void*) == 4) {
        std::uint32_t fent = 0;
        std::uint32_t lent = 0;
        std::memcpy(&fent, p, sizeof fent);
        std::memcpy(&lent, p + 4, sizeof lent);
        return std::uint64_t{__builtin_bswap32(fent)} << 32 | __builtin_bswap32(lent);
    } else {
        std::uint64_t x = 0;
        std::memcpy(&x, p, sizeof x);
        return __builtin_bswap64(x);
    }
#else
    std::uint64_t x = 0;
    for (int i = 0; i < 8; ++i) {
        x = x << 8 | static_cast<unsigned char>(p[i]);
    }
    return x;
#endif
}

// The entry of `hossz` bytes at `p`, with its number.
inline Bejegyzes bejegyzes(const char* p, std::size_t hossz)
{
    // maszk[n] keeps the first n of the seven bytes, for n up to 8.
    static constexpr std::uint64_t maszk[9] = {
        0,
        0xff00000000000000,
        0xffff000000000000,
        0xffffff0000000000,
        0xffffffff00000000,
        0xffffffffff000000,
        0xffffffffffff0000,
        0xffffffffffffff00,
        0xffffffffffffff00,
    };
    const std::size_t n = hossz < 8 ? hossz : 8;
    return {std::string_view(p, hossz), (elso8(p) & maszk[n]) | n};
}

// Bytes 7 to 14 of an entry of `hossz` bytes at `p` that goes on past seven
// bytes, as a number with zeros past its end, big-endian.
inline std::uint64_t tovabbi_szam(const char* p, std::size_t hossz)
{
    const std::size_t n = hossz - 7 < 8 ? hossz - 7 : 8;
    return elso8(p + 7) & ~(n < 8 ? ~std::uint64_t{0} >> (8 * n) : 0);
}

// --- The read-ahead ---------------------------------------------------------

// How many bytes one read of a list asks for. Large enough that reading
// costs few system calls, small enough that the read-ahead stays in the
// processor's cache while it is scanned. Test builds make it a few bytes, so
// that every entry crosses the end of a read somewhere.
#ifdef VIRAGNEV_OLVASASI_DARAB
constexpr std::size_t olvasasi_darab = VIRAGNEV_OLVASASI_DARAB;
#else
constexpr std::size_t olvasasi_darab = std::size_t{1} << 17;
#endif

// The scan marks the line feeds of one word of the read-ahead at a time in a
// number, bit i for byte i, and takes one set bit per line. A word has as
// many bytes as a register has bits, so that taking a bit is one instruction:
// 64 bytes on a 64-bit processor, 32 on a 32-bit one (the Windows build), where
// 64 bits take two registers and a call to count their zeros. Test builds may
// choose 32 bytes on a 64-bit processor too.
#if defined(VIRAGNEV_SZO_BAJT) && VIRAGNEV_SZO_BAJT == 32
using Bitek = std::uint32_t;
#else
using Bitek = std::size_t;
#endif
constexpr std::size_t szohossz = sizeof(Bitek) * 8;
static_assert(szohossz == 32 || szohossz == 64, "a word of the scan is 32 or 64 bytes");

// Zero bytes kept behind the data read: the scan marks line feeds a whole
// word at a time, and an entry's first eight bytes are loaded at once, so
// both may look past the end of what was read and must find no line feed
// there. The AVX-512 pass loads the 128 bytes from a line's start at once.
constexpr std::size_t tartalek = 128;

// Where the scan of one list stands: the read-ahead, and how far it has been
// read and handed out. Check 1 copies it into a local for as long as it
// passes over flower names, so that the compiler keeps it in registers.
struct Hely {
    // The read-ahead: [tar, veg) has been read, and `tartalek` zero bytes
    // follow. Entries are handed out as views into it.
    char* tar = nullptr;
    char* veg = nullptr;
    // Where the next entry starts.
    const char* kov = nullptr;
    // The end of the word of the read-ahead that the scan is in, and the
    // line feeds in that word that it has not passed yet. The scan never
    // goes back: a long line is looked through once, however many reads it
    // takes to arrive.
    const char* szovege = nullptr;
    Bitek bitek = 0;
    // Whether a CR may stand right before one of the line feeds still to
    // come in the data read, and whether one stands before each of them,
    // as `csupa_crlf` tells the AVX2 pass.
    bool cr = true;
    bool csupa_crlf = false;
};

// What the UTF-8 check has learnt of a list so far. Strict UTF-8: no
// overlong form, no surrogate, nothing past U+10FFFF, and no sequence cut
// short, by a line end or by the end of the list.
struct Utf8 {
    // Continuation bytes still due in the sequence begun, and the range the
    // next of them must fall in.
    unsigned hatra = 0;
    unsigned char also = 0x80;
    unsigned char felso = 0xbf;
    // A whole sequence beyond ASCII came: an accented letter, for one.
    bool betu = false;
    // A byte came that UTF-8 cannot hold there; nothing more to learn.
    bool nem = false;
};

// Everything one input list needs, kept in one place so that the merge loop
// passes a list as one thing.
struct Lista {
    int fd = -1;
    // The name as given, for the report, and the status a failure ends with.
    const std::string* nev = nullptr;
    int kod = 0;
    // The memory of the read-ahead, and how much of it there is from `h.tar`.
    std::unique_ptr<char[]> tarolo;
    std::size_t meret = 0;
    Hely h;
    // The list began with the UTF-8 signature.
    bool jeles = false;
    // Whether what is read from now on goes through the UTF-8 check: not
    // before the signature has been told, which is no letter.
    bool ellenorzott = false;
    Utf8 utf8;
    // An entry came that sorts below the one before it.
    bool rendezetlen = false;
};

// The number of trailing zero bits of `x`, which is not 0.
inline std::size_t also_bit(Bitek x)
{
#if defined(__GNUC__)
    if constexpr (sizeof x == sizeof(unsigned)) {
        return static_cast<unsigned>(__builtin_ctz(x));
    } else {
        return static_cast<unsigned>(__builtin_ctzll(x));
    }
#else
    std::size_t n = 0;
    for (; (x & 1) == 0; x >>= 1) {
        ++n;
    }
    return n;
#endif
}

// The line feeds of the word at `p`, bit i for byte i. Marking a whole word
// of lines at once, and then taking one set bit per line, keeps the search
// for a line's end from waiting on the search for the one before.
inline Bitek lf_bitek(const char* p)
{
    Bitek bitek = 0;
#ifdef VIRAGNEV_SSE2
    const __m128i lf = _mm_set1_epi8('\n');
    for (std::size_t i = 0; i < szohossz / 16; ++i) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        const auto talalt = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, lf)));
        bitek |= Bitek{talalt} << (16 * i);
    }
#else
    constexpr std::uint64_t egyesek = 0x0101010101010101;
    constexpr std::uint64_t also7 = 0x7f7f7f7f7f7f7f7f;
    for (std::size_t i = 0; i < szohossz / 8; ++i) {
        std::uint64_t x = 0; // byte j of the eight in bits 8j to 8j + 7
        for (std::size_t j = 8; j-- > 0;) {
            x = x << 8 | static_cast<unsigned char>(p[8 * i + j]);
        }
        x ^= egyesek * '\n';
        // The top bit of each byte that is now zero, that is, was a line
        // feed; no carry crosses from one byte into the next.
        const std::uint64_t nulla = ~(((x & also7) + also7) | x | also7);
        // Gathers the eight top bits into the top byte, byte j to bit j.
        bitek |= static_cast<Bitek>(((nulla >> 7) * 0x0102040810204080) >> 56) << (8 * i);
    }
#endif
    return bitek;
}

// Moves the data from `honnan` on, with the zero bytes behind it, to `hova`,
// and every place that points into it along with it: where the data ends,
// the next entry, the scan's word and the entry handed out last (`elozo`).
void athelyez(Hely& h, Bejegyzes* elozo, const char* honnan, char* hova)
{
    std::memmove(hova, honnan, static_cast<std::size_t>(h.veg - honnan) + tartalek);
    const auto uj = [&](const char* p) { return hova + (p - honnan); };
    h.veg = uj(h.veg);
    h.kov = uj(h.kov);
    h.szovege = uj(h.szovege);
    if (elozo != nullptr) {
        elozo->d = std::string_view(uj(elozo->d.data()), elozo->d.size());
    }
}

// Gives the list a read-ahead of `meret` bytes, holding what the old one
// held. Its start is on a 64-byte boundary, and the data in it only ever
// moves by whole 64-byte words, so that the place a read fills agrees with
// the file position modulo 64: the kernel copies a read fastest then. One
// byte in front of it stands for the line end before the first line, so that
// the byte before any line can be looked at. It is not cleared beforehand,
// so that memory the list never fills is never touched.
void uj_tar(Lista& f, std::size_t meret, Bejegyzes* elozo)
{
    std::unique_ptr<char[]> tarolo(new char[meret + 128]);
    // The first 64-byte boundary past the first byte.
    const std::size_t eltolas = 64 - reinterpret_cast<std::uintptr_t>(tarolo.get()) % 64;
    tarolo[eltolas - 1] = '\n';
    char* const tar = tarolo.get() + eltolas;
    Hely& h = f.h;
    if (h.tar == nullptr) {
        std::memset(tar, 0, tartalek);
        h = {tar, tar, tar, tar, 0, true};
    } else {
        athelyez(h, elozo, h.tar, tar);
        h.tar = tar;
    }
    f.tarolo = std::move(tarolo);
    f.meret = meret;
}

// Makes room behind the data for one more read. What the merge still needs,
// the entry handed out last (`elozo`, when there is one: the order check
// compares the next one with it) and the line not yet finished, moves to the
// front; everything before it goes. A line that moved stays at the front
// until a line after it is finished, so no line moves more than twice, even
// with a read-ahead of a single byte. Only when what must stay fills the
// read-ahead does it grow, four-fold, so that a long line is copied few times.
void helyet_csinal(Lista& f, Bejegyzes* elozo)
{
    Hely& h = f.h;
    const char* const marad = elozo != nullptr ? elozo->d.data() : h.kov;
    const auto elvet = (marad - h.tar) / 64 * 64;
    if (elvet > 0) {
        athelyez(h, elozo, h.tar + elvet, h.tar);
    }
    const std::size_t kell = static_cast<std::size_t>(h.veg - h.tar) + olvasasi_darab + tartalek;
    if (kell > f.meret) {
        uj_tar(f, std::max(kell, 4 * f.meret), elozo);
    }
}

// --- The refill and its checks: UTF-8 and CR --------------------------------

// The UTF-8 check, a byte at a time, of [p, veg), which follow the bytes it
// saw before.
void utf8_bajtonkent(Utf8& u, const char* p, const char* veg)
{
    for (; p < veg; ++p) {
        const auto b = static_cast<unsigned char>(*p);
        if (u.hatra > 0) {
            if (b < u.also || b > u.felso) {
                u.nem = true;
                return;
            }
            u.also = 0x80;
            u.felso = 0xbf;
            if (--u.hatra == 0) {
                u.betu = true;
            }
        } else if (b >= 0x80) {
            // A lead byte: how many continuation bytes follow, and where the
            // first of them must lie so that the form is the shortest one and
            // no surrogate or value past U+10FFFF.
            if (b < 0xc2 || b > 0xf4) {
                u.nem = true;
                return;
            }
            u.hatra = b < 0xe0 ? 1U : b < 0xf0 ? 2U : 3U;
            u.also = b == 0xe0 ? 0xa0 : b == 0xf0 ? 0x90 : 0x80;
            u.felso = b == 0xed ? 0x9f : b == 0xf4 ? 0x8f : 0xbf;
        }
    }
}

// Whether what the check saw, up to its end, is UTF-8 with at least one
// letter beyond ASCII.
bool utf8_betukkel(const Utf8& u)
{
    return u.betu && !u.nem && u.hatra == 0;
}

bool utf8_betukkel(std::string_view s)
{
    Utf8 u;
    utf8_bajtonkent(u, s.data(), s.data() + s.size());
    return utf8_betukkel(u);
}

#ifdef VIRAGNEV_AVX2
// The top bits of 64 bytes in two halves of 32, bit i for byte i.
VIRAGNEV_AVX2_CEL inline std::uint64_t felso_bitek_avx2(__m256i elso, __m256i masodik)
{
    return std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(masodik))} << 32 |
           static_cast<std::uint32_t>(_mm256_movemask_epi8(elso));
}

// Whether a CR stands in the 64 bytes `x` and `y`.
VIRAGNEV_AVX2_CEL inline bool cr_van_avx2(__m256i x, __m256i y)
{
    const __m256i cr = _mm256_set1_epi8('\r');
    const __m256i talalt = _mm256_or_si256(_mm256_cmpeq_epi8(x, cr), _mm256_cmpeq_epi8(y, cr));
    return _mm256_testz_si256(talalt, talalt) == 0;
}

// Whether a CR stands in [p, veg), as `van_cr` says.
VIRAGNEV_AVX2_CEL bool van_cr_avx2(const char* p, const char* veg)
{
    for (; p < veg; p += 64) {
        const auto* const q = reinterpret_cast<const __m256i*>(p);
        if (cr_van_avx2(_mm256_loadu_si256(q), _mm256_loadu_si256(q + 1))) {
            return true;
        }
    }
    return false;
}

// The line feeds among the 32 bytes at `p` that have no CR right before
// them.
VIRAGNEV_AVX2_CEL inline __m256i lf_cr_nelkul_avx2(const char* p)
{
    return _mm256_andnot_si256(
        _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p - 1)),
                          _mm256_set1_epi8('\r')),
        _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), _mm256_set1_epi8('\n')));
}

// Whether every line feed in [p, veg) has a CR right before it, as
// `csupa_crlf` says.
VIRAGNEV_AVX2_CEL bool csupa_crlf_avx2(const char* p, const char* veg)
{
    for (; p < veg; p += 64) {
        const __m256i talalt = _mm256_or_si256(lf_cr_nelkul_avx2(p), lf_cr_nelkul_avx2(p + 32));
        if (_mm256_testz_si256(talalt, talalt) == 0) {
            return false;
        }
    }
    return true;
}
#endif

// The UTF-8 check of [p, veg), which follow the bytes it saw before. Once a
// list is known not to be UTF-8 it stops looking. Most lists are ASCII, or
// UTF-8 whose letters beyond ASCII take two bytes each (all of Hungarian's
// accented letters do): with SSE2 such a stretch of 64 bytes is checked as a
// whole, with one branch, and only any other takes the look a byte at a
// time. The bytes behind `veg` are zeros, ASCII, so a look past it is
// harmless.
void utf8_ellenoriz(Utf8& u, const char* p, const char* veg)
{
#ifdef VIRAGNEV_SSE2
    const __m128i c0 = _mm_set1_epi8(static_cast<char>(0xc0));
    const __m128i e0 = _mm_set1_epi8(static_cast<char>(0xe0));
    const __m128i fe = _mm_set1_epi8(static_cast<char>(0xfe));
    const __m128i x80 = _mm_set1_epi8(static_cast<char>(0x80));
    // Kept in locals, which the compiler keeps in registers: a store through
    // `u` might change the bytes `p` points to, as far as it can tell.
    unsigned hatra = u.hatra;
    bool betu = u.betu;
    while (p < veg && !u.nem) {
        const auto* const q = reinterpret_cast<const __m128i*>(p);
        // ASCII alone, the commonest, takes the least.
        const __m128i vagy = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(q), _mm_loadu_si128(q + 1)),
                                          _mm_or_si128(_mm_loadu_si128(q + 2), _mm_loadu_si128(q + 3)));
        if (hatra == 0 && _mm_movemask_epi8(vagy) == 0) {
            p += 64;
            continue;
        }
        if (hatra <= 1) {
            // Bit i for byte i of the 64: beyond ASCII; a continuation byte
            // (80 to BF); the lead of a two-byte letter (C2 to DF: C0 and C1
            // would be overlong).
            std::uint64_t magas = 0;
            std::uint64_t folytatas = 0;
            std::uint64_t vezeto = 0;
            for (unsigned i = 0; i < 4; ++i) {
                const __m128i x = _mm_loadu_si128(q + i);
                const __m128i ketbajtos = _mm_andnot_si128(_mm_cmpeq_epi8(_mm_and_si128(x, fe), c0),
                                                           _mm_cmpeq_epi8(_mm_and_si128(x, e0), c0));
                magas |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(x))} << (16 * i);
                folytatas |= std::uint64_t{static_cast<unsigned>(
                                 _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(x, c0), x80)))}
                             << (16 * i);
                vezeto |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(ketbajtos))} << (16 * i);
            }
            // Each lead is followed by one continuation, the one due from
            // before comes first, and there is no other byte beyond ASCII.
            if ((vezeto << 1 | hatra) == folytatas && (vezeto | folytatas) == magas) {
                // A letter is whole once its continuation has come.
                betu = betu || folytatas != 0;
                hatra = static_cast<unsigned>(vezeto >> 63);
                p += 64;
                continue;
            }
        }
        // Something else, a longer letter or bytes that are no UTF-8: byte
        // by byte to the end of the stretch.
        const char* const ig = veg - p < 64 ? veg : p + 64;
        u.hatra = hatra;
        u.betu = betu;
        utf8_bajtonkent(u, p, ig);
        hatra = u.hatra;
        betu = u.betu;
        p = ig;
    }
    u.hatra = hatra;
    u.betu = betu;
#else
    utf8_bajtonkent(u, p, veg);
#endif
}

// Whether a CR stands in [p, veg). The C runtime of the Windows build looks
// for a byte one byte at a time; this looks at 64 at once. The bytes behind
// `veg` are zeros.
bool van_cr(const char* p, const char* veg)
{
#ifdef VIRAGNEV_AVX2
    if (menet() != Menet::egysoros) {
        return van_cr_avx2(p, veg);
    }
#endif
#ifdef VIRAGNEV_SSE2
    const __m128i cr = _mm_set1_epi8('\r');
    for (; p < veg; p += 64) {
        const auto* const q = reinterpret_cast<const __m128i*>(p);
        const __m128i talalt = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(_mm_loadu_si128(q), cr), _mm_cmpeq_epi8(_mm_loadu_si128(q + 1), cr)),
            _mm_or_si128(_mm_cmpeq_epi8(_mm_loadu_si128(q + 2), cr),
                         _mm_cmpeq_epi8(_mm_loadu_si128(q + 3), cr)));
        if (_mm_movemask_epi8(talalt) != 0) {
            return true;
        }
    }
    return false;
#else
    return std::memchr(p, '\r', static_cast<std::size_t>(veg - p)) != nullptr;
#endif
}

#ifdef VIRAGNEV_AVX2
// The UTF-8 check of a stretch of 64 bytes, `x` and `y`, as
// `atnez_hurok_avx512` makes it, with the continuation byte still due in
// `hatra`; false where the stretch needs the look a byte at a time. AVX2
// compares bytes only as signed ones: there, continuation bytes (80 to BF)
// stand below C0, and the leads of two-byte letters (C2 to DF) above C1 and
// below E0.
VIRAGNEV_AVX2_CEL inline bool utf8_szakasz_avx2(__m256i x, __m256i y, std::uint64_t& hatra,
                                                std::uint64_t& folytatasok)
{
    // ASCII alone, the commonest, takes the least.
    if ((hatra | static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(x, y)))) == 0) {
        return true;
    }
    const __m256i c0 = _mm256_set1_epi8(static_cast<char>(0xc0));
    const __m256i c1 = _mm256_set1_epi8(static_cast<char>(0xc1));
    const __m256i e0 = _mm256_set1_epi8(static_cast<char>(0xe0));
    const std::uint64_t magas = felso_bitek_avx2(x, y);
    const std::uint64_t folytatas = felso_bitek_avx2(_mm256_cmpgt_epi8(c0, x), _mm256_cmpgt_epi8(c0, y));
    const std::uint64_t vezeto =
        felso_bitek_avx2(_mm256_and_si256(_mm256_cmpgt_epi8(x, c1), _mm256_cmpgt_epi8(e0, x)),
                         _mm256_and_si256(_mm256_cmpgt_epi8(y, c1), _mm256_cmpgt_epi8(e0, y)));
    if ((vezeto << 1 | hatra) != folytatas || (vezeto | folytatas) != magas) {
        return false;
    }
    folytatasok |= folytatas;
    hatra = vezeto >> 63;
    return true;
}

// The AVX2 walk of `atnez_vektoros` over the stretches of 64 bytes that need no look
// a byte at a time; returns where it stopped, at `veg` or at a stretch that
// does, whose CRs it has looked at. Up to the first CR it looks for CRs
// too, and from the stretch that holds it on only checks the UTF-8: the
// lists of Windows have one on every line, and their refill then costs as
// much as that of lists without. Out of line for the reason
// `atnez_hurok_avx512` is.
VIRAGNEV_AVX2_CEL __attribute__((noinline)) const char* atnez_hurok_avx2(Utf8& v, const char* p,
                                                                         const char* veg, bool& crek)
{
    const auto* q = reinterpret_cast<const __m256i*>(p);
    // A sequence of more than two bytes begun before takes the look a byte
    // at a time, as there.
    if (!v.nem && v.hatra > 1) {
        crek = crek || (p < veg && cr_van_avx2(_mm256_loadu_si256(q), _mm256_loadu_si256(q + 1)));
        return p;
    }
    const bool nem = v.nem;
    std::uint64_t hatra = v.hatra;
    std::uint64_t folytatasok = 0;
    bool jo = true;
    for (; !crek && p < veg; p += 64, q += 2) {
        const __m256i x = _mm256_loadu_si256(q);
        const __m256i y = _mm256_loadu_si256(q + 1);
        if (cr_van_avx2(x, y)) {
            crek = true;
            break;
        }
        if (!nem && !utf8_szakasz_avx2(x, y, hatra, folytatasok)) {
            jo = false;
            break;
        }
    }
    if (nem) {
        return veg;
    }
    for (; jo && p < veg; p += 64, q += 2) {
        if (!utf8_szakasz_avx2(_mm256_loadu_si256(q), _mm256_loadu_si256(q + 1), hatra, folytatasok)) {
            break;
        }
    }
    v.hatra = static_cast<unsigned>(hatra);
    v.betu = v.betu || folytatasok != 0;
    return p;
}
#endif

#ifdef VIRAGNEV_AVX512
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// The AVX-512 walk of `atnez_vektoros` over the stretches of 64 bytes that need no
// look a byte at a time; returns where it stopped, at `veg` or at a stretch
// that does. Out of line, with what it learns in locals, so that its loop
// keeps them and its constants in registers: around the call of that look
// GCC 12 keeps them in memory.
VIRAGNEV_AVX512_CEL __attribute__((noinline)) const char* atnez_hurok_avx512(Utf8& v, const char* p,
                                                                             const char* veg, bool& crek)
{
    const __m512i cr = _mm512_set1_epi8('\r');
    const __m512i c0 = _mm512_set1_epi8(static_cast<char>(0xc0));
    const __m512i c2 = _mm512_set1_epi8(static_cast<char>(0xc2));
    const __m512i df = _mm512_set1_epi8(static_cast<char>(0xdf));
    const bool nem = v.nem;
    // A sequence of more than two bytes begun before takes the look a byte
    // at a time; within the walk the continuation byte still due is the
    // top bit of the leads of the stretch before.
    if (!nem && v.hatra > 1) {
        crek = crek || (p < veg && _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(p), cr) != 0);
        return p;
    }
    __mmask64 hatra = v.hatra;
    __mmask64 folytatasok = 0;
    __mmask64 crei = crek ? 1 : 0;
    for (; p < veg; p += 64) {
        const __m512i x = _mm512_loadu_si512(p);
        crei = _kor_mask64(crei, _mm512_cmpeq_epi8_mask(x, cr));
        const __mmask64 magas = _mm512_movepi8_mask(x);
        if (nem || _kortestz_mask64_u8(hatra, magas) != 0) {
            continue;
        }
        // Continuation bytes (80 to BF) must stand right after the lead of
        // a two-byte letter (C2 to DF: C0 and C1 would be overlong), and
        // nothing else beyond ASCII may stand there.
        // (Compares where a mask operation would do: the processor has
        // more units for them.)
        const __mmask64 c0_tol = _mm512_cmpge_epu8_mask(x, c0);
        const __mmask64 folytatas = _mm512_mask_cmplt_epu8_mask(magas, x, c0);
        const __mmask64 vezeto = _mm512_mask_cmple_epu8_mask(_mm512_cmpge_epu8_mask(x, c2), x, df);
        if (_kortestz_mask64_u8(_kxor_mask64(_kor_mask64(_kshiftli_mask64(vezeto, 1), hatra), folytatas),
                                _kandn_mask64(vezeto, c0_tol)) == 0) {
            break;
        }
        folytatasok = _kor_mask64(folytatasok, folytatas);
        hatra = _kshiftri_mask64(vezeto, 63);
    }
    if (!nem) {
        v.hatra = static_cast<unsigned>(_cvtmask64_u64(hatra));
        v.betu = v.betu || _kortestz_mask64_u8(folytatasok, folytatasok) == 0;
    }
    crek = _kortestz_mask64_u8(crei, crei) == 0;
    return p;
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif

// The refill's two looks at what came, in one walk of 64 bytes a step, as
// the vector passes learn them: whether a CR stands in [p - 1, veg), as
// `van_cr` says, and the UTF-8 check of [p, veg), as `utf8_ellenoriz` makes
// it (ASCII, and letters of two bytes each, a whole stretch at once; any
// other stretch byte by byte). `hurok` walks the stretches that need no
// look a byte at a time, and each other one takes that look here. The
// bytes behind `veg` are zeros.
template <const char* (*hurok)(Utf8&, const char*, const char*, bool&)>
bool atnez_vektoros(Utf8& u, const char* p, const char* veg)
{
    bool crek = p[-1] == '\r';
    while ((p = hurok(u, p, veg, crek)) < veg) {
        utf8_bajtonkent(u, p, veg - p < 64 ? veg : p + 64);
        p += 64;
    }
    return crek;
}

// Whether every line feed in [p, veg) has a CR right before it, as each line
// of a list made on Windows has: then the AVX2 pass finds the entries' ends
// from the line feeds alone, one byte before each, and saves more than this
// look costs. The byte before `p` is in the data or in front of the
// read-ahead; the bytes behind `veg` are zeros. The other passes are told
// nothing: the AVX-512 pass finds the entries' ends with one compress more a
// word, which costs it less than the look; the one-line pass takes each
// line's CR as it comes.
bool csupa_crlf([[maybe_unused]] const char* p, [[maybe_unused]] const char* veg)
{
#ifdef VIRAGNEV_AVX2
    if (menet() == Menet::avx2) {
        return csupa_crlf_avx2(p, veg);
    }
#endif
    return false;
}

// The refill's two looks at what came, [p, veg): the UTF-8 check, where `u`
// is given, and whether a CR stands in [p - 1, veg), as `van_cr` says.
bool atnez(Utf8* u, const char* p, const char* veg)
{
    // With nothing to check, the CR search alone, which stops at the first.
    if (u == nullptr || u->nem) {
        return van_cr(p - 1, veg);
    }
    switch (menet()) {
#ifdef VIRAGNEV_AVX512
    case Menet::avx512: return atnez_vektoros<atnez_hurok_avx512>(*u, p, veg);
#endif
#ifdef VIRAGNEV_AVX2
    case Menet::avx2: return atnez_vektoros<atnez_hurok_avx2>(*u, p, veg);
#endif
    default: utf8_ellenoriz(*u, p, veg); return van_cr(p - 1, veg);
    }
}

// Reads once more from the list's file, behind the data there: one read of
// the operating system, straight into the read-ahead, so that a pipe or a
// terminal hands on each line as it comes. Returns false at the end of the
// file. A read that fails ends the run at once: nothing may be decided on a
// list that broke off, and the run changes no file.
bool utantolt(Lista& f, Bejegyzes* elozo)
{
    Hely& h = f.h;
    if (static_cast<std::size_t>(h.veg - h.tar) + olvasasi_darab + tartalek > f.meret) {
        helyet_csinal(f, elozo);
    }
    const std::ptrdiff_t olvasott = beolvas(f.fd, h.veg, olvasasi_darab);
    if (olvasott < 0) {
        hibas(*f.nev, f.kod);
    }
    const auto jott = static_cast<std::size_t>(olvasott);
    if (jott == 0) {
        return false;
    }
    std::memset(h.veg + jott, 0, tartalek);
    // When the read went on inside the word the scan is in, the scan gets
    // that word's new line feeds too.
    if (h.szovege > h.veg) {
        h.bitek |= lf_bitek(h.szovege - szohossz) &
                   (~Bitek{0} << (static_cast<std::size_t>(h.veg - h.tar) % szohossz));
    }
    // Lines are only read on when none of them ends in the data there: the
    // next line feed is in what came, and the CR before it, if any, is in
    // that or right in front of it.
    h.cr = atnez(f.ellenorzott ? &f.utf8 : nullptr, h.veg, h.veg + jott);
    h.csupa_crlf = h.cr && csupa_crlf(h.veg, h.veg + jott);
    h.veg += jott;
    return true;
}

// Whether `kezdet`, the first bytes of a list, may still turn out to be an
// encoding signature: they are the start of one, but not yet all of it.
bool jel_eleje(std::string_view kezdet)
{
    const auto eleje = [&](std::string_view jel) {
        return kezdet.size() < jel.size() && jel.substr(0, kezdet.size()) == kezdet;
    };
    return eleje(utf8_jel) || std::any_of(std::begin(utf16_jelek), std::end(utf16_jelek), eleje);
}

// Opens the input list at `ut` (which becomes the path of the file that did
// open, see `olvasasra`), named `fnev` as given in any report, which
// fails with status `kod`, and reads its first bytes: a list that cannot be
// read at all (a folder, for one, opens on POSIX but fails on the first read)
// or that is UTF-16 is reported before anything has been created, so earlier
// results stay as they were.
//
// Notepad and Excel begin a list they save as UTF-8 with its signature,
// EF BB BF: it is no part of the first entry, which would otherwise match
// nothing, and sort after every letter. A list in UTF-16 (a signature of
// FF FE or FE FF: Notepad's "Unicode", Windows PowerShell's `>`) holds its
// letters in two bytes each, which cannot be compared with the other list's.
void megnyit(Lista& f, const std::string& fnev, std::filesystem::path& ut, int kod)
{
    f.nev = &fnev;
    f.kod = kod;
    // A NUL byte ends a name for the operating system, which would open
    // the file named by what stands before it.
    if (fnev.find('\0') != std::string::npos) {
        hibas(fnev, kod);
    }
    f.fd = olvasasra(ut);
    if (f.fd < 0) {
        hibas(fnev, kod);
    }
    uj_tar(f, 2 * olvasasi_darab + tartalek, nullptr);
    // A pipe may bring the first bytes one at a time: as many are awaited
    // as it takes to tell, and no more, so that a short first line is not
    // held back.
    Hely& h = f.h;
    const auto kezdet = [&h] { return std::string_view(h.tar, static_cast<std::size_t>(h.veg - h.tar)); };
    while (jel_eleje(kezdet())) {
        if (!utantolt(f, nullptr)) {
            break;
        }
    }
    const auto kezdodik = [&](std::string_view jel) { return kezdet().substr(0, jel.size()) == jel; };
    if (std::any_of(std::begin(utf16_jelek), std::end(utf16_jelek), kezdodik)) {
        hibas(fnev, kod);
    }
    if (kezdodik(utf8_jel)) {
        f.jeles = true;
        h.kov += utf8_jel.size();
    }
    f.ellenorzott = true;
    utf8_ellenoriz(f.utf8, h.kov, h.veg);
}

// --- The line scan, and `olvaso` --------------------------------------------

// The entry that ends at the first line feed in `bitek`, the line feeds of
// the word at `szo`, and starts at `kov`; `kov` then moves on past
// the line feed. The line end is not part of the entry: on POSIX a CR right
// before the line feed belongs to it, as Windows text mode reads it, and
// where the data holds no CR at all (`cr` false) no byte needs a look.
inline Bejegyzes sor(const char* szo, Bitek& bitek, const char*& kov, bool cr)
{
    const char* const lf = szo + also_bit(bitek);
    bitek &= bitek - 1;
    auto hossz = static_cast<std::size_t>(lf - kov);
    if (cr) {
        // Before an empty line stands the line end of the one before, or the
        // byte in front of the read-ahead: never a CR.
        hossz -= static_cast<std::size_t>(lf[-1] == '\r');
    }
    const Bejegyzes uj = bejegyzes(kov, hossz);
    kov = lf + 1;
    return uj;
}

// Moves the scan on to the next word that holds a line feed not yet passed,
// if there is one in what has been read.
inline bool kovetkezo_szo(Hely& h)
{
    while (h.bitek == 0) {
        if (h.szovege >= h.veg) {
            return false;
        }
        h.bitek = lf_bitek(h.szovege);
        h.szovege += szohossz;
    }
    return true;
}

// The next entry of the list, `uj`, if its line end has been read.
inline bool kovetkezo(Hely& h, Bejegyzes& uj)
{
    if (!kovetkezo_szo(h)) {
        return false;
    }
    uj = sor(h.szovege - szohossz, h.bitek, h.kov, h.cr);
    return true;
}

// Puts the scan right behind the line feed at `lf`: in the word that holds
// it, with the line feeds of that word after it still to pass.
inline void lf_utan(Hely& h, const char* lf)
{
    const auto hol = static_cast<std::size_t>(lf - h.tar) % szohossz;
    h.szovege = lf - hol + szohossz;
    h.bitek = lf_bitek(lf - hol) & (~Bitek{1} << hol);
    h.kov = lf + 1;
}

// Reads the next line of `f` into `df`.
//
// On the way it checks the list's order: `df` still holds the entry handed
// out before (when `sf` is `norm`), and an entry below it marks the list out
// of order. The merge goes on as the entries come all the same.
//
// `df` views the entry inside the read-ahead, where it is compared; the view
// stays valid until the next call for the same list.
//
// `sf` becomes `abnorm` at the end of the file; a read that fails ends the
// run (`utantolt`). At the end the UTF-8 check learns whether the list's
// last sequence was cut short.
void olvaso(Lista& f, Bejegyzes& df, Status& sf)
{
    Bejegyzes uj;
    while (!kovetkezo(f.h, uj)) {
        if (!utantolt(f, sf == norm ? &df : nullptr)) {
            if (f.h.kov == f.h.veg) {
                f.utf8.nem = f.utf8.nem || f.utf8.hatra > 0;
                sf = abnorm;
                return;
            }
            // The last line has no line end.
            uj = bejegyzes(f.h.kov, static_cast<std::size_t>(f.h.veg - f.h.kov));
            f.h.kov = f.h.veg;
            break;
        }
    }
    if (sf == norm && kisebb(uj, df)) {
        f.rendezetlen = true;
    }
    df = uj;
    sf = norm;
}

// --- The passes over the lines read -----------------------------------------

// The write-back of a pass: the scan's place, the entry passed over last
// (`elozo`), and whether an entry sorted below the one before.
inline void visszair(Lista& f, Bejegyzes& df, const Hely& h, const Bejegyzes& elozo, bool rendezetlen)
{
    f.h = h;
    df = elozo;
    f.rendezetlen = f.rendezetlen || rendezetlen;
}

// The passes over the lines read, for `atlep`: while the lines sort below
// the number `fk` of the bound `felso`, the few instructions a line that a
// long flower list spends nearly all its time in. Each returns false where
// it stopped at a line that does not sort below the bound, true when every
// line read has been passed over. The one-line pass serves every processor;
// the vector passes serve the processors that have their instructions. Each
// is made twice, with and without CRs in the data read (`cr`): with them,
// the line-end stage also finds where each entry ends, at its line feed or
// at the CR right before it, and the lengths come from those ends; a read
// may mix both kinds of line end. A read with a CR before every line feed,
// as the lists of Windows have, takes the AVX2 pass without `cr`: each
// entry then ends one byte before its line feed (`Csoport::crlf`), and the
// line feeds are all the line-end stage finds. Their stages:
//
// | stage | one-line | AVX2, 4 lines a step | AVX-512, 8 lines a step |
// |---|---|---|---|
// | a word's line feeds (and CRs) | `lf_bitek` | `bitek_avx2` | `bitek_avx512` |
// | line and entry ends | `sor`, one a line | `sorvegek_avx2` | `sorvegek_avx512` |
// | each line's first eight bytes | `elso8` | `nyolc_bajt_avx2` | `nyolc_bajt_avx512` |
// | numbers | `bejegyzes` | `kulcsok_avx2` | `kulcsok_avx512` |
// | order and bound, a step at a time | `kisebb` | `hurok_avx2` | `hurok_avx512` |
// | which rare case, and ties | `kisebb` | `ritka_avx2` | `ritka_avx512` |
// | bytes 7 to 14 of tied entries | `kisebb` | `tovabbi_kulcsok_avx2` | `tovabbi_kulcsok_avx512` |
// | ties past byte 14, and the bound | | `dontetlen_vege`, `egysoros_lepesek` | the same |
// | groups, leftovers, the write-back | `visszair` | `menet_vektoros`, `visszair` | the same |
//
// Why the ISAs differ where they do:
// - line ends: AVX2 takes one `tzcnt` a line, eight at a time (four a half
//   word on a 32-bit processor), and the bit of the CR mask before it;
//   AVX-512 compresses a word's bit numbers into bytes (`vpcompressb`) and
//   widens them sixteen at a time, and the entry ends the same way from the
//   bit numbers less the CR mask.
// - first bytes: AVX2 loads each line's eight bytes on its own; AVX-512
//   picks eight lines' bytes from the 128 bytes at the first of them with
//   one byte permute (`vpermt2b`), and eight lines wider than that window
//   are a rare case.
// - numbers: AVX2 has only a signed 64-bit compare, so its numbers carry
//   their top bit flipped; AVX-512 compares unsigned.
// - order and bound: both test one step's rare cases at once (a number not
//   below the bound's, a descent from the number before, a tie of two
//   entries that go on past seven bytes, which is a descent of the number
//   less one); AVX-512 tests in mask registers.
// The hot loops stand out of line and return at a rare case, which their
// caller handles: around the calls of the rare cases GCC 12 keeps a loop's
// values and constants in memory.
//
// `cr` tells whether the data read may hold a CR before a line feed: each
// pass is made twice, so that its loop holds no test that the data read has
// already decided.
template <bool cr> bool menet_egysoros(Lista& f, Bejegyzes& df, const Bejegyzes* felso, std::uint64_t fk)
{
    Hely h = f.h;
    // The entry before: its bytes, and instead of its number the least
    // number that surely follows it, which the order check needs on every
    // line; the number itself, needed only where the check is in doubt, is
    // worked out from that. One number less to keep in registers, of which
    // a 32-bit processor has few.
    std::string_view elozo = df.d;
    std::uint64_t rendben = rendben_utana(df.kulcs);
    bool rendezetlen = false;
    bool lent = true;
    while (lent && kovetkezo_szo(h)) {
        // The lines that end in this word.
        const char* const szo = h.szovege - szohossz;
        do {
            const Bejegyzes uj = sor(szo, h.bitek, h.kov, cr);
            if (uj.kulcs < rendben && kisebb(uj, {elozo, rendben_elott(rendben)})) {
                rendezetlen = true;
            }
            elozo = uj.d;
            rendben = rendben_utana(uj.kulcs);
            // Without a bound, `fk` is above every number: a number's
            // lowest byte is a length of at most 8.
            if (uj.kulcs >= fk && !kisebb(uj, *felso)) {
                lent = false;
                break;
            }
        } while (h.bitek != 0);
    }
    visszair(f, df, h, {elozo, rendben_elott(rendben)}, rendezetlen);
    return lent;
}

#ifdef VIRAGNEV_AVX2
// A group of lines that a vector pass works on: their line ends, as offsets
// from the read-ahead's start `alap`, and where the words come from.
struct Csoport {
    const char* alap = nullptr;
    const char* veg = nullptr;
    // The next word whose line feeds `vegek` does not hold yet.
    const char* szo = nullptr;
    // How many line ends `vegek` holds.
    std::size_t n = 0;
    // The number of the line before the step the hot loop starts at.
    std::uint64_t elozo_k = 0;
    // vegek[j] is the offset of the line feed that ends line j, vegek[0]
    // that of the one before: line j starts at vegek[j - 1] + 1. Offsets
    // are taken modulo 2^32, so that the line feed before the read-ahead's
    // first byte is -1. Room for a whole word's 64 beyond the 127th line,
    // written eight or sixteen at a time, and for the eight read at
    // once from the last when the lines left over move to the front.
    std::uint32_t vegek[1 + 127 + 64 + 8];
    // Where the data read holds a CR, bvegek[j] is where entry j ends: at
    // its line feed, or at the CR right before it; `bv` is the array the
    // entries' ends are read from, this one or `vegek`. Where a CR stands
    // before every line feed, `bv` is `vegek`, and each entry ends `crlf`
    // (1) bytes before it; otherwise `crlf` is 0.
    std::uint32_t bvegek[1 + 127 + 64 + 8];
    const std::uint32_t* bv = vegek;
    std::uint32_t crlf = 0;
};

// Groups after the first take 128 lines or a few more; the first takes
// eight: a run that ends at once (the next first name is near, as in a long
// first-name list) looks at few line ends in vain.
constexpr std::size_t elso_csoport = 8;
constexpr std::size_t csoportmeret = 128;

// Moves the eight offsets from t[tol] on to the front of `t`: the lines left
// over at a group's end, fewer than eight, with the line end before them.
// The two places may overlap, so all eight are loaded before any is stored.
inline void elore_nyolc(std::uint32_t* t, std::size_t tol)
{
    const auto* const innen = reinterpret_cast<const __m128i*>(t + tol);
    const __m128i elso4 = _mm_loadu_si128(innen);
    const __m128i masodik4 = _mm_loadu_si128(innen + 1);
    auto* const ide = reinterpret_cast<__m128i*>(t);
    _mm_storeu_si128(ide, elso4);
    _mm_storeu_si128(ide + 1, masodik4);
}

inline Bejegyzes csoport_sora(const Csoport& c, std::size_t j)
{
    return bejegyzes(c.alap + (c.vegek[j - 1] + 1), c.bv[j] - c.crlf - c.vegek[j - 1] - 1);
}

// Lines `tol` to `ig - 1` of the group as the one-line pass takes them,
// `elozo` being the entry before the group. Where a line does not sort
// below the bound, the scan stops right behind it, and the answer is false.
inline bool egysoros_lepesek(const Csoport& c, Hely& h, std::size_t tol, std::size_t ig,
                             const Bejegyzes* felso, std::uint64_t fk, Bejegyzes& elozo, bool& rendezetlen)
{
    if (tol > 1) {
        elozo = csoport_sora(c, tol - 1);
    }
    for (std::size_t j = tol; j < ig; ++j) {
        const Bejegyzes uj = csoport_sora(c, j);
        rendezetlen = rendezetlen || kisebb(uj, elozo);
        elozo = uj;
        if (uj.kulcs >= fk && !kisebb(uj, *felso)) {
            lf_utan(h, c.alap + c.vegek[j]);
            return false;
        }
    }
    return true;
}

// The tie test's end: the lines `j` + i, for each bit i of `meg`, whose
// bytes 0 to 14 tie with those of the line before, compared whole.
inline void dontetlen_vege(const Csoport& c, std::size_t j, unsigned meg, const Bejegyzes& elozo,
                           bool& rendezetlen)
{
    for (; meg != 0; meg &= meg - 1) {
        const std::size_t i = j + static_cast<unsigned>(__builtin_ctz(meg));
        rendezetlen = rendezetlen || kisebb(csoport_sora(c, i), i > 1 ? csoport_sora(c, i - 1) : elozo);
    }
}

// A vector pass's line-end stage: the line ends of the words from `c.szo`
// on, `szo_sorvegei` writing each word's (and, with `cr`, its entries'
// ends), until the group holds `csoport` of them or the data read ends.
// Inlined into each pass's hot loop, where it becomes that pass's
// instructions. In locals: the stores of the line ends might change the
// group's other fields, as far as the compiler can tell.
template <bool cr, std::size_t (*szo_sorvegei)(std::uint32_t*, std::uint32_t*, const char*, std::uint32_t)>
__attribute__((always_inline)) inline void csoport_sorvegei(Csoport& c, std::size_t csoport)
{
    const char* const alap = c.alap;
    const char* const veg = c.veg;
    std::uint32_t* const vegek = c.vegek;
    std::uint32_t* const bvegek = c.bvegek;
    const char* szo = c.szo;
    std::size_t n = c.n;
    for (; n < csoport && szo < veg; szo += 64) {
        n += szo_sorvegei(vegek + n + 1, cr ? bvegek + n + 1 : nullptr, szo,
                          static_cast<std::uint32_t>(szo - alap));
    }
    c.szo = szo;
    c.n = n;
}

// The bytes `b` of the 64 bytes at `p`, bit i for byte i, as `lf_bitek`
// marks the line feeds.
VIRAGNEV_AVX2_CEL inline std::uint64_t bitek_avx2(const char* p, char b)
{
    const __m256i x = _mm256_set1_epi8(b);
    const auto* const q = reinterpret_cast<const __m256i*>(p);
    return felso_bitek_avx2(_mm256_cmpeq_epi8(_mm256_loadu_si256(q), x),
                            _mm256_cmpeq_epi8(_mm256_loadu_si256(q + 1), x));
}

// The number of set bits of a mask of 32 or 64 bits, and of trailing zero
// bits (all for none) of one of 32 or, on x86-64, 64 bits.
VIRAGNEV_AVX2_CEL inline std::uint32_t egyesek_avx2(std::uint32_t x)
{
    return static_cast<std::uint32_t>(_mm_popcnt_u32(x));
}

VIRAGNEV_AVX2_CEL inline std::uint32_t also_nullak_avx2(std::uint32_t x)
{
    return _tzcnt_u32(x);
}

VIRAGNEV_AVX2_CEL inline std::uint32_t egyesek_avx2(std::uint64_t x)
{
#ifdef __x86_64__
    return static_cast<std::uint32_t>(_mm_popcnt_u64(x));
#else
    return egyesek_avx2(static_cast<std::uint32_t>(x)) + egyesek_avx2(static_cast<std::uint32_t>(x >> 32));
#endif
}

#ifdef __x86_64__
VIRAGNEV_AVX2_CEL inline std::uint32_t also_nullak_avx2(std::uint64_t x)
{
    return static_cast<std::uint32_t>(_tzcnt_u64(x));
}
#endif

// The places of the set bits of each byte value, lowest first, then zeros:
// eight line ends at once from eight bits of a mask.
struct Bajthelyek {
    std::uint8_t hely[256][8];
};

constexpr Bajthelyek bajthelyek()
{
    Bajthelyek t{};
    for (unsigned bajt = 0; bajt < 256; ++bajt) {
        unsigned n = 0;
        for (unsigned i = 0; i < 8; ++i) {
            if ((bajt >> i & 1) != 0) {
                t.hely[bajt][n++] = static_cast<std::uint8_t>(i);
            }
        }
    }
    return t;
}

alignas(64) constexpr Bajthelyek bajt_helyei = bajthelyek();

// The line feeds of a word, or of half a word, the set bits of `bitek`, as
// offsets at `ide`, bit 0's offset being `szo`. From a whole word's mask,
// one `tzcnt` a line, eight written at a time. From half a word's, as the
// 32-bit build takes a word, each byte of the mask gives its line ends from
// a table, eight written at once: there `tzcnt` took a loop of four a half
// word whose count tests and spilled registers cost more than the lines.
// With `cr`, where bit i of `crek` says that a CR stands right before byte
// i, the entries' ends at `bide`: one less where a CR stands before the
// line feed. Returns how many.
template <bool cr, typename Maszk>
VIRAGNEV_AVX2_CEL inline std::size_t sorvegek_maszkbol_avx2(std::uint32_t* ide,
                                                            [[maybe_unused]] std::uint32_t* bide, Maszk bitek,
                                                            [[maybe_unused]] Maszk crek, std::uint32_t szo)
{
    const std::size_t db = egyesek_avx2(bitek);
    [[maybe_unused]] const Maszk crlf = bitek & crek;
    if (cr && crlf != 0 && crlf != bitek) {
        // A word whose lines end both ways takes its entries' ends one at a
        // time.
        for (std::size_t irt = 0; irt < db; irt += 8) {
            for (std::size_t i = 0; i < 8; ++i) {
                const std::uint32_t hol = also_nullak_avx2(bitek);
                ide[irt + i] = szo + hol;
                // Past the last line feed `hol` is the mask's width.
                bide[irt + i] = szo + hol - static_cast<std::uint32_t>(crek >> (hol % (8 * sizeof crek)) & 1);
                bitek &= bitek - 1;
            }
        }
        return db;
    }
    if constexpr (sizeof bitek == 4) {
        __m256i hol = _mm256_set1_epi32(static_cast<int>(szo));
        std::uint32_t* p = ide;
        for (unsigned b = 0; b < 32; b += 8) {
            const auto bajt = static_cast<std::uint8_t>(bitek >> b);
            const __m256i helyek = _mm256_cvtepu8_epi32(
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bajt_helyei.hely[bajt])));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm256_add_epi32(helyek, hol));
            p += egyesek_avx2(std::uint32_t{bajt});
            hol = _mm256_add_epi32(hol, _mm256_set1_epi32(8));
        }
    } else {
        // A word holds about eight lines of a short name list.
        for (std::size_t irt = 0; irt < db; irt += 8) {
            for (std::size_t i = 0; i < 8; ++i) {
                ide[irt + i] = szo + also_nullak_avx2(bitek);
                bitek &= bitek - 1;
            }
        }
    }
    if constexpr (cr) {
        // Nearly every word has a CR before each of its line feeds, or
        // before none: then its entries all end one before their line
        // feeds, or at them, eight at a time.
        const __m256i egy = _mm256_set1_epi32(crlf != 0 ? 1 : 0);
        for (std::size_t irt = 0; irt < db; irt += 8) {
            _mm256_storeu_si256(
                reinterpret_cast<__m256i*>(bide + irt),
                _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(ide + irt)), egy));
        }
    }
    return db;
}

// The line feeds of one word, as `sorvegek_maszkbol_avx2` writes them. A
// 32-bit processor takes the word's halves one after the other: its 64-bit
// masks would each take a pair of registers, and its line ends twice the
// instructions.
template <bool cr>
VIRAGNEV_AVX2_CEL inline std::size_t sorvegek_avx2(std::uint32_t* ide, std::uint32_t* bide,
                                                   std::uint64_t bitek, std::uint64_t crek, std::uint32_t szo)
{
#ifdef __x86_64__
    return sorvegek_maszkbol_avx2<cr>(ide, bide, bitek, crek, szo);
#else
    const auto fel = [](std::uint64_t m, unsigned hol) { return static_cast<std::uint32_t>(m >> hol); };
    const std::size_t elso = sorvegek_maszkbol_avx2<cr>(ide, bide, fel(bitek, 0), fel(crek, 0), szo);
    return elso + sorvegek_maszkbol_avx2<cr>(ide + elso, cr ? bide + elso : bide, fel(bitek, 32),
                                             fel(crek, 32), szo + 32);
#endif
}

// The line feeds of the word at `p`, as `sorvegek_avx2` writes them. The
// byte before the word is in the data, or in front of the read-ahead, where
// a line feed stands.
template <bool cr>
VIRAGNEV_AVX2_CEL inline std::size_t szo_sorvegei_avx2(std::uint32_t* ide, std::uint32_t* bide, const char* p,
                                                       std::uint32_t szo)
{
    return sorvegek_avx2<cr>(ide, bide, bitek_avx2(p, '\n'), cr ? bitek_avx2(p - 1, '\r') : 0, szo);
}

// Eight bytes, from byte `tol` on, of each of the four lines that follow the
// line ends v[0] to v[3], as big-endian numbers in the four lanes; past a
// line's end they are the bytes that follow it.
VIRAGNEV_AVX2_CEL inline __m256i nyolc_bajt_avx2(const char* alap, const std::uint32_t* v, std::size_t tol)
{
    std::uint64_t bajtok[4];
    for (std::size_t i = 0; i < 4; ++i) {
        std::memcpy(&bajtok[i], alap + (v[i] + 1) + tol, sizeof bajtok[i]);
    }
    const __m256i fordit = _mm256_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4,
                                            3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8);
    return _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(bajtok)), fordit);
}

// The number `kulcs` in all four lanes, with its top bit flipped, as the
// pass compares numbers: unsigned order from the signed compare.
VIRAGNEV_AVX2_CEL inline __m256i negy_kulcs(std::uint64_t kulcs)
{
    kulcs ^= std::uint64_t{1} << 63;
#ifdef __x86_64__
    return _mm256_set1_epi64x(static_cast<std::int64_t>(kulcs));
#else
    // From its halves in registers: GCC would store them and load the whole,
    // which the processor cannot forward (a stall at each group).
    const __m128i k =
        _mm_insert_epi32(_mm_cvtsi32_si128(static_cast<int>(kulcs)), static_cast<int>(kulcs >> 32), 1);
    return _mm256_broadcastq_epi64(k);
#endif
}

// The numbers of the four lines that end at v[0] to v[3], their entries at
// b[0] to b[3] less `crlf`, as `bejegyzes` makes them, with their top bits
// flipped, and their lengths in `hossz`: the first min(length, 7) bytes,
// and below them min(length, 8). A shift by 64 bits or more gives 0.
// `minusz` is -(1 + crlf) in each lane: added to the ends, as a constant
// is, it takes no instruction of its own.
VIRAGNEV_AVX2_CEL inline __m256i kulcsok_avx2(const char* alap, const std::uint32_t* v,
                                              const std::uint32_t* b, __m128i minusz, __m256i& hossz)
{
    const __m128i vegek = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    const __m128i elotte = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v - 1));
    hossz = _mm256_cvtepu32_epi64(_mm_sub_epi32(_mm_add_epi32(vegek, minusz), elotte));
    const __m256i utana = _mm256_srlv_epi64(_mm256_set1_epi64x(-1), _mm256_slli_epi64(hossz, 3));
    const __m256i k = _mm256_or_si256(_mm256_andnot_si256(_mm256_or_si256(utana, _mm256_set1_epi64x(0xff)),
                                                          nyolc_bajt_avx2(alap, v - 1, 0)),
                                      _mm256_min_epu32(hossz, _mm256_set1_epi64x(8)));
    return _mm256_xor_si256(k, _mm256_set1_epi64x(INT64_MIN));
}

// -(1 + c.crlf) in each lane, as `kulcsok_avx2` takes it.
VIRAGNEV_AVX2_CEL inline __m128i minusz_avx2(const Csoport& c)
{
    return _mm_set1_epi32(-1 - static_cast<int>(c.crlf));
}

// Bytes 7 to 14 of the four lines after the line ends v[0] to v[3], of
// lengths `hossz`, as `tovabbi_szam` makes them, top bits flipped (the lanes
// of lines that end within seven bytes hold nothing of use).
VIRAGNEV_AVX2_CEL inline __m256i tovabbi_kulcsok_avx2(const char* alap, const std::uint32_t* v, __m256i hossz)
{
    const __m256i utana = _mm256_srlv_epi64(
        _mm256_set1_epi64x(-1), _mm256_slli_epi64(_mm256_sub_epi64(hossz, _mm256_set1_epi64x(7)), 3));
    return _mm256_xor_si256(_mm256_andnot_si256(utana, nyolc_bajt_avx2(alap, v, 7)),
                            _mm256_set1_epi64x(INT64_MIN));
}

// Lane 0 of `elozo`'s last lane, lanes 1 to 3 of `k`'s first three: each
// lane's number before it.
VIRAGNEV_AVX2_CEL inline __m256i elottuk_avx2(__m256i k, __m256i elozo)
{
    return _mm256_blend_epi32(_mm256_permute4x64_epi64(k, _MM_SHUFFLE(2, 1, 0, 0)),
                              _mm256_permute4x64_epi64(elozo, _MM_SHUFFLE(3, 3, 3, 3)), 0x03);
}

// The two stages where nothing rare happens: reads the line ends of the
// words from `c.szo` on until the group holds `csoport` of them or the data
// read ends, then takes the steps from `v` on for as long as none meets a
// rare case, and returns where they stopped. With `cr`, the entries end
// where `c.bvegek` says.
template <bool cr>
VIRAGNEV_AVX2_CEL __attribute__((noinline)) const std::uint32_t*
hurok_avx2(Csoport& c, const std::uint32_t* v, std::size_t csoport, std::uint64_t fk)
{
    const char* const alap = c.alap;
    const std::ptrdiff_t b = cr ? c.bvegek - c.vegek : 0;
    csoport_sorvegei<cr, szo_sorvegei_avx2<cr>>(c, csoport);
    const std::uint32_t* const utolso = c.vegek + c.n + 1;
    const __m128i minusz = minusz_avx2(c);
    const __m256i hatar = negy_kulcs(fk);
    const __m256i also_bajt = _mm256_set1_epi64x(0xff);
    const __m256i nyolc = _mm256_set1_epi64x(8);
    __m256i elozo = negy_kulcs(c.elozo_k);
    for (; v + 4 <= utolso; v += 4) {
        __m256i hossz;
        const __m256i k = kulcsok_avx2(alap, v, v + b, minusz, hossz);
        // Less one where the entry goes on past seven bytes.
        const __m256i hosszu = _mm256_cmpeq_epi64(_mm256_and_si256(k, also_bajt), nyolc);
        const __m256i jo =
            _mm256_andnot_si256(_mm256_cmpgt_epi64(elottuk_avx2(k, elozo), _mm256_add_epi64(k, hosszu)),
                                _mm256_cmpgt_epi64(hatar, k));
        if (_mm256_movemask_epi8(jo) != -1) {
            break;
        }
        elozo = k;
    }
    return v;
}

// The rare case of the step at line `j`, which `hurok_avx2` stopped at:
// true where a number is not below the bound's (the step's lines then take
// the one-line steps); otherwise a descent is noted, and ties of entries
// that go on past seven bytes are told apart by their bytes 7 to 14, and
// where those tie too, by `dontetlen_vege`.
VIRAGNEV_AVX2_CEL bool ritka_avx2(Csoport& c, std::size_t j, std::uint64_t fk, const Bejegyzes& elozo,
                                  bool& rendezetlen, bool& csokkeno)
{
    const std::uint32_t* const v = c.vegek + j;
    __m256i hossz;
    const __m256i k = kulcsok_avx2(c.alap, v, c.bv + j, minusz_avx2(c), hossz);
    if (_mm256_movemask_epi8(_mm256_cmpgt_epi64(negy_kulcs(fk), k)) != -1) {
        return true;
    }
    const Bejegyzes elotte = j > 1 ? csoport_sora(c, j - 1) : elozo;
    const __m256i e = elottuk_avx2(k, negy_kulcs(elotte.kulcs));
    csokkeno = csokkeno || _mm256_movemask_epi8(_mm256_cmpgt_epi64(e, k)) != 0;
    const __m256i dontetlen = _mm256_and_si256(
        _mm256_cmpeq_epi64(e, k),
        _mm256_cmpeq_epi64(_mm256_and_si256(k, _mm256_set1_epi64x(0xff)), _mm256_set1_epi64x(8)));
    if (_mm256_testz_si256(dontetlen, dontetlen) == 0) {
        const __m256i k2 = tovabbi_kulcsok_avx2(c.alap, v - 1, hossz);
        const __m256i e2 = elottuk_avx2(k2, negy_kulcs(tovabbi_szam(elotte.d.data(), elotte.d.size())));
        csokkeno =
            csokkeno || _mm256_movemask_epi8(_mm256_and_si256(dontetlen, _mm256_cmpgt_epi64(e2, k2))) != 0;
        dontetlen_vege(c, j,
                       static_cast<unsigned>(_mm256_movemask_pd(
                           _mm256_castsi256_pd(_mm256_and_si256(dontetlen, _mm256_cmpeq_epi64(e2, k2))))),
                       elozo, rendezetlen);
    }
    alignas(32) std::uint64_t kulcsok[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(kulcsok), k);
    c.elozo_k = kulcsok[3] ^ std::uint64_t{1} << 63;
    return false;
}

struct Avx2 {
    static constexpr std::size_t lepes = 4;
    static constexpr auto bitek = bitek_avx2;
    template <bool cr> static constexpr auto sorvegek = sorvegek_avx2<cr>;
    template <bool cr> static constexpr auto hurok = hurok_avx2<cr>;
    static constexpr auto ritka = ritka_avx2;
};

#ifdef VIRAGNEV_AVX512
// GCC 12's AVX-512 intrinsics start their results from an undefined vector,
// which its own warning on values used before they are set then flags.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif
// The bytes `b` of the 64 bytes at `p`, as `bitek_avx2` marks them.
VIRAGNEV_AVX512_CEL inline std::uint64_t bitek_avx512(const char* p, char b)
{
    return _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(p), _mm512_set1_epi8(b));
}

// Sixteen bit numbers of a word, bytes of `x` (or one less, as signed
// bytes), plus the word's offset `eltolas`.
template <bool elojeles> VIRAGNEV_AVX512_CEL inline __m512i tizenhat_avx512(__m128i x, __m512i eltolas)
{
    return _mm512_add_epi32(elojeles ? _mm512_cvtepi8_epi32(x) : _mm512_cvtepu8_epi32(x), eltolas);
}

// The offsets of line ends from the first `db` bytes of `hol`, as
// `tizenhat_avx512` makes them, at `ide`, sixteen at a time.
template <bool elojeles>
VIRAGNEV_AVX512_CEL inline void kiterit_avx512(std::uint32_t* ide, __m512i hol, std::size_t db,
                                               __m512i eltolas)
{
    _mm512_storeu_si512(ide, tizenhat_avx512<elojeles>(_mm512_castsi512_si128(hol), eltolas));
    if (db > 16) {
        _mm512_storeu_si512(ide + 16, tizenhat_avx512<elojeles>(_mm512_extracti32x4_epi32(hol, 1), eltolas));
        if (db > 32) {
            _mm512_storeu_si512(ide + 32,
                                tizenhat_avx512<elojeles>(_mm512_extracti32x4_epi32(hol, 2), eltolas));
            if (db > 48) {
                _mm512_storeu_si512(ide + 48,
                                    tizenhat_avx512<elojeles>(_mm512_extracti32x4_epi32(hol, 3), eltolas));
            }
        }
    }
}

// The line feeds of one word, the `db` set bits of `bitek`, as offsets at `ide`,
// the word's own offset being `szo`: the word's bit numbers 0 to 63
// compressed into the first bytes, and these widened sixteen at a time.
// With `cr`, the entries' ends at `bide`, as `sorvegek_avx2` makes them: the
// bit numbers less one where `crek` says a CR stands before, compressed the
// same way. Returns how many.
template <bool cr>
VIRAGNEV_AVX512_CEL inline std::size_t
sorvegek_avx512(std::uint32_t* ide, [[maybe_unused]] std::uint32_t* bide, __mmask64 bitek, std::size_t db,
                [[maybe_unused]] __mmask64 crek, std::uint32_t szo)
{
    static constexpr unsigned char sorszamok[64] = {
        0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
        22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43,
        44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63};
    const __m512i szamok = _mm512_loadu_si512(sorszamok);
    const __m512i eltolas = _mm512_set1_epi32(static_cast<int>(szo));
    kiterit_avx512<false>(ide, _mm512_maskz_compress_epi8(bitek, szamok), db, eltolas);
    if constexpr (cr) {
        kiterit_avx512<true>(
            bide, _mm512_maskz_compress_epi8(bitek, _mm512_add_epi8(szamok, _mm512_movm_epi8(crek))), db,
            eltolas);
    }
    return db;
}

// The line feeds that `bitek` marks, as `sorvegek_avx512` writes them.
template <bool cr>
VIRAGNEV_AVX512_CEL inline std::size_t sorvegek_maszkbol_avx512(std::uint32_t* ide, std::uint32_t* bide,
                                                                std::uint64_t bitek, std::uint64_t crek,
                                                                std::uint32_t szo)
{
    return sorvegek_avx512<cr>(ide, bide, bitek, egyesek_avx2(bitek), crek, szo);
}

// The line feeds of the word at `p`, as `sorvegek_avx512` writes them, the
// byte before it as `szo_sorvegei_avx2` takes it. A 32-bit processor
// compares the word's halves, and counts each half's line feeds in its own
// mask: it has no instruction that moves a 64-bit mask to its registers, and
// the compiler takes such a mask's halves through memory.
template <bool cr>
VIRAGNEV_AVX512_CEL inline std::size_t szo_sorvegei_avx512(std::uint32_t* ide, std::uint32_t* bide,
                                                           const char* p, std::uint32_t szo)
{
    const __mmask64 crek = cr ? bitek_avx512(p - 1, '\r') : 0;
#ifdef __x86_64__
    return sorvegek_maszkbol_avx512<cr>(ide, bide, bitek_avx512(p, '\n'), crek, szo);
#else
    const auto* const q = reinterpret_cast<const __m256i*>(p);
    const __m256i lf = _mm256_set1_epi8('\n');
    const __mmask32 also = _mm256_cmpeq_epi8_mask(_mm256_loadu_si256(q), lf);
    const __mmask32 felso = _mm256_cmpeq_epi8_mask(_mm256_loadu_si256(q + 1), lf);
    return sorvegek_avx512<cr>(ide, bide, _kunpackd_mask64(felso, also),
                               egyesek_avx2(_cvtmask32_u32(also)) + egyesek_avx2(_cvtmask32_u32(felso)), crek,
                               szo);
#endif
}

// The index of one byte permute (`vpermt2b`) that picks, from the 128 bytes
// at the first line's start, eight bytes of each of the eight lines that
// start `hol` bytes after it, from byte `tol` of each on, big-endian: lane i
// takes the low byte of `hol`'s 32-bit lane i, then the offsets of its eight
// bytes, the first in the top byte.
VIRAGNEV_AVX512_CEL inline __m512i ablak_index_avx512(__m256i hol, unsigned tol)
{
    const __m512i szet =
        _mm512_set_epi64(0x1c1c1c1c1c1c1c1c, 0x1818181818181818, 0x1414141414141414, 0x1010101010101010,
                         0x0c0c0c0c0c0c0c0c, 0x0808080808080808, 0x0404040404040404, 0);
    return _mm512_add_epi8(
        _mm512_permutexvar_epi8(szet, _mm512_castsi256_si512(hol)),
        _mm512_set1_epi64(static_cast<std::int64_t>(0x0001020304050607 + 0x0101010101010101 * tol)));
}

// Each line's start from the first one's, for the line ends v[0] to v[7].
VIRAGNEV_AVX512_CEL inline __m256i kezdetek_avx512(const std::uint32_t* v)
{
    return _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(v)),
                            _mm256_set1_epi32(static_cast<int>(v[0])));
}

// Eight bytes, from byte `tol` on, of each of the eight lines that follow
// the line ends v[0] to v[7], big-endian, as `nyolc_bajt_avx2` takes four.
// Past a line's end they are the bytes that follow it: at most 128 bytes
// past the first line's start, which `tartalek` keeps readable behind the
// last line, where one byte permute picks them all; wider lines are loaded
// one by one.
VIRAGNEV_AVX512_CEL inline __m512i nyolc_bajt_avx512(const char* alap, const std::uint32_t* v, unsigned tol)
{
    if (v[7] - v[0] + tol + 8 <= 128) {
        const char* const p = alap + (v[0] + 1);
        return _mm512_permutex2var_epi8(_mm512_loadu_si512(p), ablak_index_avx512(kezdetek_avx512(v), tol),
                                        _mm512_loadu_si512(p + 64));
    }
    alignas(64) std::uint64_t egyenkent[8];
    for (std::size_t i = 0; i < 8; ++i) {
        egyenkent[i] = elso8(alap + (v[i] + 1) + tol);
    }
    return _mm512_load_si512(egyenkent);
}

// The lengths of the eight lines that end at v[0] to v[7], their entries at
// b[0] to b[7] less `crlf`, `minusz` being -(1 + crlf) in each lane, as
// `kulcsok_avx2` takes it.
VIRAGNEV_AVX512_CEL inline __m512i hosszak_avx512(const std::uint32_t* v, const std::uint32_t* b,
                                                  __m256i minusz)
{
    return _mm512_cvtepu32_epi64(
        _mm256_sub_epi32(_mm256_add_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(b)), minusz),
                         _mm256_loadu_si256(reinterpret_cast<const __m256i*>(v - 1))));
}

// -(1 + c.crlf) in each lane, as `hosszak_avx512` takes it.
VIRAGNEV_AVX512_CEL inline __m256i minusz_avx512(const Csoport& c)
{
    return _mm256_set1_epi32(-1 - static_cast<int>(c.crlf));
}

// The numbers of the eight lines with lengths `hossz` whose first seven
// bytes are `bajtok` (the eighth zero), as `bejegyzes` makes them: the first
// min(length, 7) bytes, and below them min(length, 8).
VIRAGNEV_AVX512_CEL inline __m512i kulcsok_avx512(__m512i bajtok, __m512i hossz)
{
    const __m512i utana = _mm512_srlv_epi64(_mm512_set1_epi64(-1), _mm512_slli_epi64(hossz, 3));
    return _mm512_or_si512(_mm512_andnot_si512(utana, bajtok), _mm512_min_epu64(hossz, _mm512_set1_epi64(8)));
}

// Bytes 7 to 14 of the eight lines after the line ends v[0] to v[7], of
// lengths `hossz`, as `tovabbi_szam` makes them.
VIRAGNEV_AVX512_CEL inline __m512i tovabbi_kulcsok_avx512(const char* alap, const std::uint32_t* v,
                                                          __m512i hossz)
{
    const __m512i utana = _mm512_srlv_epi64(
        _mm512_set1_epi64(-1), _mm512_slli_epi64(_mm512_sub_epi64(hossz, _mm512_set1_epi64(7)), 3));
    return _mm512_andnot_si512(utana, nyolc_bajt_avx512(alap, v, 7));
}

// The two stages where nothing rare happens, as `hurok_avx2` takes them.
// Eight lines wider than the byte permute's window are a rare case.
template <bool cr>
VIRAGNEV_AVX512_CEL __attribute__((noinline)) const std::uint32_t*
hurok_avx512(Csoport& c, const std::uint32_t* v, std::size_t csoport, std::uint64_t fk)
{
    const char* const alap = c.alap;
    const std::ptrdiff_t b = cr ? c.bvegek - c.vegek : 0;
    csoport_sorvegei<cr, szo_sorvegei_avx512<cr>>(c, csoport);
    const std::uint32_t* const utolso = c.vegek + c.n + 1;
    const __m512i hatar = _mm512_set1_epi64(static_cast<std::int64_t>(fk));
    const __m512i nyolc = _mm512_set1_epi64(8);
    const __m512i egy = _mm512_set1_epi64(1);
    const __m256i ablak = _mm256_set1_epi32(128 - 8);
    const __m256i minusz = minusz_avx512(c);
    __m512i elozo = _mm512_set1_epi64(static_cast<std::int64_t>(c.elozo_k));
    // The eighth byte of each line is left out as it is picked. Made from a
    // vector: a 32-bit build would make it in memory anew at each step.
    const __mmask64 het_bajt =
        _mm512_movepi8_mask(_mm512_set1_epi64(static_cast<std::int64_t>(0x8080808080808000)));
    for (; v + 8 <= utolso; v += 8) {
        const __m512i hossz = hosszak_avx512(v, v + b, minusz);
        const __m256i hol = kezdetek_avx512(v - 1);
        const char* const p = alap + (v[-1] + 1);
        const __m512i k = kulcsok_avx512(_mm512_maskz_permutex2var_epi8(het_bajt, _mm512_loadu_si512(p),
                                                                        ablak_index_avx512(hol, 0),
                                                                        _mm512_loadu_si512(p + 64)),
                                         hossz);
        const __m512i e = _mm512_alignr_epi64(k, elozo, 7);
        const __mmask8 hosszu = _mm512_cmpge_epu64_mask(hossz, nyolc);
        if (_kortestz_mask8_u8(
                _kor_mask8(_mm256_cmpgt_epu32_mask(hol, ablak), _mm512_cmpge_epu64_mask(k, hatar)),
                _mm512_cmpgt_epu64_mask(e, _mm512_mask_sub_epi64(k, hosszu, k, egy))) == 0) {
            break;
        }
        elozo = k;
    }
    return v;
}

// The rare case of the step at line `j`, as `ritka_avx2` takes it.
VIRAGNEV_AVX512_CEL bool ritka_avx512(Csoport& c, std::size_t j, std::uint64_t fk, const Bejegyzes& elozo,
                                      bool& rendezetlen, bool& csokkeno)
{
    const std::uint32_t* const v = c.vegek + j;
    const __m512i hossz = hosszak_avx512(v, c.bv + j, minusz_avx512(c));
    const __m512i k = kulcsok_avx512(
        _mm512_andnot_si512(_mm512_set1_epi64(0xff), nyolc_bajt_avx512(c.alap, v - 1, 0)), hossz);
    if (_mm512_cmpge_epu64_mask(k, _mm512_set1_epi64(static_cast<std::int64_t>(fk))) != 0) {
        return true;
    }
    const Bejegyzes elotte = j > 1 ? csoport_sora(c, j - 1) : elozo;
    const __m512i e = _mm512_alignr_epi64(k, _mm512_set1_epi64(static_cast<std::int64_t>(elotte.kulcs)), 7);
    csokkeno = csokkeno || _mm512_cmpgt_epu64_mask(e, k) != 0;
    const __mmask8 dontetlen =
        _mm512_mask_cmpeq_epu64_mask(_mm512_cmpge_epu64_mask(hossz, _mm512_set1_epi64(8)), e, k);
    if (dontetlen != 0) {
        const __m512i k2 = tovabbi_kulcsok_avx512(c.alap, v - 1, hossz);
        const __m512i e2 = _mm512_alignr_epi64(
            k2, _mm512_set1_epi64(static_cast<std::int64_t>(tovabbi_szam(elotte.d.data(), elotte.d.size()))),
            7);
        csokkeno = csokkeno || _mm512_mask_cmpgt_epu64_mask(dontetlen, e2, k2) != 0;
        dontetlen_vege(c, j, _mm512_mask_cmpeq_epu64_mask(dontetlen, e2, k2), elozo, rendezetlen);
    }
    alignas(64) std::uint64_t kulcsok[8];
    _mm512_store_si512(kulcsok, k);
    c.elozo_k = kulcsok[7];
    return false;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

struct Avx512 {
    static constexpr std::size_t lepes = 8;
    static constexpr auto bitek = bitek_avx512;
    template <bool cr> static constexpr auto sorvegek = sorvegek_maszkbol_avx512<cr>;
    template <bool cr> static constexpr auto hurok = hurok_avx512<cr>;
    static constexpr auto ritka = ritka_avx512;
};
#endif

// A vector pass: `Isa`'s steps of `Isa::lepes` lines over groups of line
// ends. Where a step meets a rare case, `Isa::ritka` tells which; a number
// not below the bound's sends the step's lines to the one-line steps, and
// the run stops at the line that does not sort below the bound. Lines left
// over at the end of a group, fewer than a step, wait for the next words;
// only at the end of the data read do they take the one-line steps.
// Inlined into each pass's own function below, where it takes that pass's
// instructions and its calls of the pass's stages are inlined too: a run
// of a line or two, as between two first names of a long list, then costs
// no calls.
template <typename Isa, bool cr>
__attribute__((always_inline)) inline bool menet_vektoros(Lista& f, Bejegyzes& df, const Bejegyzes* felso,
                                                          std::uint64_t fk)
{
    constexpr std::size_t w = Isa::lepes;
    Hely h = f.h;
    Csoport c;
    c.alap = h.tar;
    c.veg = h.veg;
    c.szo = h.szovege;
    c.elozo_k = df.kulcs;
    if (cr) {
        c.bv = c.bvegek;
    } else if (h.csupa_crlf) {
        c.crlf = 1;
    }
    c.vegek[0] = static_cast<std::uint32_t>(h.kov - 1 - c.alap);
    // The line feeds not yet passed in the word where the scan came in are
    // taken first; that word is in the data when it holds one.
    const char* const szo = h.szovege - szohossz;
    c.n = Isa::template sorvegek<cr>(c.vegek + 1, c.bvegek + 1, h.bitek,
                                     cr && h.bitek != 0 ? Isa::bitek(szo - 1, '\r') : 0,
                                     static_cast<std::uint32_t>(szo - c.alap));
    Bejegyzes elozo = df;
    bool rendezetlen = false;
    bool csokkeno = false;
    bool lent = true;
    std::size_t csoport = elso_csoport;
    const std::uint32_t* v = c.vegek + 1;
    for (;;) {
        v = Isa::template hurok<cr>(c, v, csoport, fk);
        const auto j = static_cast<std::size_t>(v - c.vegek);
        if (j + w <= c.n + 1) {
            if (Isa::ritka(c, j, fk, elozo, rendezetlen, csokkeno)) {
                lent = egysoros_lepesek(c, h, j, j + w, felso, fk, elozo, rendezetlen);
                if (!lent) {
                    break;
                }
                c.elozo_k = elozo.kulcs;
            }
            v += w;
            continue;
        }
        // The group's end.
        if (j > 1) {
            elozo = csoport_sora(c, j - 1);
            c.elozo_k = elozo.kulcs;
        }
        if (c.n < csoport) {
            // The data read ends here.
            lent = egysoros_lepesek(c, h, j, c.n + 1, felso, fk, elozo, rendezetlen);
            if (lent) {
                h.kov = c.alap + (c.vegek[c.n] + 1);
                // The end of the scan's word that holds the data's end: the
                // vector words are 64 bytes, the scan's may be 32.
                h.szovege = c.szo - static_cast<std::size_t>(c.szo - c.veg) / szohossz * szohossz;
                h.bitek = 0;
            }
            break;
        }
        c.n -= j - 1;
        elore_nyolc(c.vegek, j - 1);
        if (cr) {
            elore_nyolc(c.bvegek, j - 1);
        }
        v = c.vegek + 1;
        csoport = csoportmeret;
    }
    visszair(f, df, h, elozo, rendezetlen || csokkeno);
    return lent;
}

template <bool cr>
VIRAGNEV_AVX2_CEL bool menet_avx2(Lista& f, Bejegyzes& df, const Bejegyzes* felso, std::uint64_t fk)
{
    return menet_vektoros<Avx2, cr>(f, df, felso, fk);
}

#ifdef VIRAGNEV_AVX512
// The AVX-512 pass takes the driver in the processor's base instructions,
// its stages out of line: taken in AVX-512, its group ends cost one
// instruction more a group.
template <bool cr> bool menet_avx512(Lista& f, Bejegyzes& df, const Bejegyzes* felso, std::uint64_t fk)
{
    return menet_vektoros<Avx512, cr>(f, df, felso, fk);
}
#endif
#endif

// --- The choice of pass, and `atlep` ----------------------------------------

// The pass over the lines read that the processor and the data take.
bool atlep_olvasottakon(Lista& f, Bejegyzes& df, const Bejegyzes* felso, std::uint64_t fk)
{
    // The vector passes keep line ends as 32-bit offsets: a read-ahead of 4
    // GiB takes the one-line pass.
    const bool kicsi = static_cast<std::uint64_t>(f.h.veg - f.h.tar) >> 32 == 0;
    const bool cr = f.h.cr;
    // Where a CR stands before every line feed, a vector pass needs only the
    // line feeds.
    [[maybe_unused]] const bool kevert = cr && !f.h.csupa_crlf;
    switch (kicsi ? menet() : Menet::egysoros) {
#ifdef VIRAGNEV_AVX512
    case Menet::avx512:
        return kevert ? menet_avx512<true>(f, df, felso, fk) : menet_avx512<false>(f, df, felso, fk);
#endif
#ifdef VIRAGNEV_AVX2
    case Menet::avx2:
        return kevert ? menet_avx2<true>(f, df, felso, fk) : menet_avx2<false>(f, df, felso, fk);
#endif
    default: return cr ? menet_egysoros<true>(f, df, felso, fk) : menet_egysoros<false>(f, df, felso, fk);
    }
}

// Check 1 for a whole run of flower names: reads the entries of `f` into
// `df`, as `olvaso` does, for as long as they sort below `*felso`, or to
// the end of the list when there is no `felso`. In a long flower list
// nearly every line is passed over here, so this is where the time goes:
// while the line ends have been read, a pass works on a local copy of the
// scan's place and of the entry before.
void atlep(Lista& f, Bejegyzes& df, Status& sf, const Bejegyzes* felso)
{
    // Most lines differ from the one before and from the bound in their
    // numbers, which then decide alone.
    const std::uint64_t fk = felso != nullptr ? felso->kulcs : ~std::uint64_t{0};
    while (atlep_olvasottakon(f, df, felso, fk)) {
        // The next line has not arrived whole: it comes the slow way, with a
        // refill, and the run goes on from there.
        olvaso(f, df, sf);
        if (sf == abnorm || (felso != nullptr && !kisebb(df, *felso))) {
            return;
        }
    }
}

// What the run changes for one result, so that it can be undone
// (`visszaall`) or made final (`veglegesit`): the file the result is written
// to (through a link, the file it names), whether this run made it and holds
// it open, and where the file that stood there before waits. Global, as the
// handler of a signal or a console event undoes it too; changed only between
// `valtozas_eleje` and `valtozas_vege`, which keep that handler out, so that
// it finds every change whole.
struct Valtozas {
    std::filesystem::path ut;
    std::filesystem::path felre;
    Kimenet ki = nincs_kimenet;
    volatile std::sig_atomic_t uj = 0;
    volatile std::sig_atomic_t nyitott = 0;
    volatile std::sig_atomic_t felretett = 0;
};
Valtozas valtozasok[2];

// Puts the folder back as it was before the run: each result this run made
// goes (closed first: Windows removes no open file), and the file that stood
// under its name comes back. Safe in a signal handler: it allocates nothing
// and calls the system alone.
void visszaall()
{
    for (Valtozas& v : valtozasok) {
        if (v.nyitott != 0) {
            v.nyitott = 0;
            lezar_ki(v.ki);
        }
        if (v.uj != 0) {
            v.uj = 0;
            torol(v.ut);
        }
        if (v.felretett != 0) {
            v.felretett = 0;
            visszatesz(v.felre, v.ut);
        }
    }
}

// The run is complete: its results stay, and what stood under their names
// goes.
void veglegesit()
{
    for (Valtozas& v : valtozasok) {
        v.uj = 0;
        if (v.felretett != 0) {
            v.felretett = 0;
            torol(v.felre);
        }
    }
}

bool eredmeny_nyitva()
{
    return valtozasok[0].nyitott != 0 || valtozasok[1].nyitott != 0;
}

// A result file: where it goes, its name for the report, what the run
// changes for it, and the line being written, so that each line goes out in
// one write.
struct Eredmeny {
    Kimenet fd = nincs_kimenet;
    const char* nev = nullptr;
    Valtozas* valtozas = nullptr;
    // Room for a line of the usual length: it goes out in one write. Last,
    // and with no padding after it, so that a write past its end meets the
    // sanitizer's guard.
    char sor[4096];
};

// Whether the result `nev` is another name of an input list, at `kut` or
// `vut`: a hard or symbolic link, `./kereszt.txt`.
bool bemenet(const char* nev, const std::filesystem::path& kut, const std::filesystem::path& vut)
{
    std::error_code hiba;
    return std::filesystem::equivalent(nev, kut, hiba) || std::filesystem::equivalent(nev, vut, hiba);
}

// Opens the result `nev` in the current folder, recording in `v` what that
// changes. One that cannot be written (a folder of that name, no
// permission, a read-only file, a file held open by another program) ends
// the run with status 3, and what the run did before is undone (`hibas`).
//
// The result is made anew under its name, and the file that stood there
// waits aside while the run lasts (`felretesz`): a list that has the
// result's name is read on from there, and a run that does not complete
// puts it back. The new file takes that one's permissions. A device or a FIFO
// (`/dev/null`, a pipe someone reads the result from) is written as it is.
// Where a file cannot be moved while open (a list, on Windows), the run
// stops before anything has changed.
void letrehoz(Eredmeny& f, Valtozas& v, const char* nev, bool bemenete)
{
    f.nev = nev;
    f.valtozas = &v;
    const std::filesystem::path ut = eredmeny_fajlja(nev, bemenete);
    Regi regi = Regi::nincs;
    const Kimenet meglevo = irasra(ut, regi);
    if (meglevo == nincs_kimenet && regi != Regi::nincs) {
        hibas(nev, 3);
    }
    valtozas_eleje();
    if (regi == Regi::eszkoz) {
        f.fd = meglevo;
    } else {
        v.ut = ut;
        v.felretett = static_cast<std::sig_atomic_t>(regi == Regi::fajl && felretesz(ut, v.felre));
        if (regi == Regi::nincs || v.felretett != 0) {
            f.fd = uj_fajl(ut, regi == Regi::fajl);
        }
        v.uj = static_cast<std::sig_atomic_t>(f.fd != nincs_kimenet);
    }
    v.ki = f.fd;
    v.nyitott = static_cast<std::sig_atomic_t>(f.fd != nincs_kimenet);
    valtozas_vege();
    if (f.fd == nincs_kimenet) {
        if (meglevo != nincs_kimenet) {
            lezar_ki(meglevo);
        }
        hibas(nev, 3);
    }
    if (regi == Regi::fajl) {
        jogok_mint(f.fd, meglevo);
        lezar_ki(meglevo);
    }
}

// Closes the result `f`. A delayed write error (a network share, a full
// disk) may only show when the file is closed.
void lezar_eredmeny(Eredmeny& f)
{
    valtozas_eleje();
    f.valtozas->nyitott = 0;
    valtozas_vege();
    if (!lezar_ki(f.fd)) {
        hibas(f.nev, 3);
    }
}

// Hands `d` to the operating system now, all of it. A byte that does not
// reach its file ends the run with status 3: a result that silently lost an
// entry would look complete.
void kiir_mind(const Eredmeny& f, std::string_view d)
{
    while (!d.empty()) {
        const std::ptrdiff_t ment = kiir(f.fd, d.data(), d.size());
        if (ment <= 0) {
            hibas(f.nev, 3);
        }
        d.remove_prefix(static_cast<std::size_t>(ment));
    }
}

// Writes `df` and a line end to the result `f`, in one write. A line longer
// than the room for it goes out as the entry and then the line end, so that
// a long entry is never copied: it may be as long as the memory allows.
void iro(Eredmeny& f, std::string_view df)
{
    if (df.size() + sorveg.size() <= sizeof f.sor) {
        std::memcpy(f.sor, df.data(), df.size());
        std::memcpy(f.sor + df.size(), sorveg.data(), sorveg.size());
        kiir_mind(f, std::string_view(f.sor, df.size() + sorveg.size()));
    } else {
        kiir_mind(f, df);
        kiir_mind(f, sorveg);
    }
}

// Makes the results anew, once no other run writes the folder's. A
// first-name list saved as UTF-8 with its signature (`jeles`) gives results
// with it, so that the Notepad and Excel of Windows 7 read their accented
// names as UTF-8 too.
void eredmenyek(Eredmeny& kv, Eredmeny& ck, const std::filesystem::path& kut,
                const std::filesystem::path& vut, bool jeles)
{
    if (!egyedul()) {
        hibas("kozosnev.txt", 3);
    }
    letrehoz(kv, valtozasok[0], "kozosnev.txt", bemenet("kozosnev.txt", kut, vut));
    letrehoz(ck, valtozasok[1], "kereszt.txt", bemenet("kereszt.txt", kut, vut));
    if (jeles) {
        kiir_mind(kv, utf8_jel);
        kiir_mind(ck, utf8_jel);
    }
}

// The end of a merge that went through: closes the lists and the results,
// and returns the status, 0, or 4 when the results are complete but may not
// be what was meant. A list out of byte order has been merged as it stood,
// and the merge may have missed names in it. A UTF-8 list with accented
// letters against one that cannot be UTF-8 (ANSI, as Excel saves it) cannot
// match those letters: the list that is not UTF-8 is named. Only results
// that are what was meant replace the earlier ones; otherwise everything
// goes back as it was before the run.
int befejez(const Lista& k, const Lista& v, Eredmeny& kv, Eredmeny& ck)
{
    lezar(k.fd);
    lezar(v.fd);
    lezar_eredmeny(kv);
    lezar_eredmeny(ck);

    const Lista* const mas_kodolasu = utf8_betukkel(k.utf8) && v.utf8.nem   ? &v
                                      : utf8_betukkel(v.utf8) && k.utf8.nem ? &k
                                                                            : nullptr;
    const int kod = k.rendezetlen || v.rendezetlen || mas_kodolasu != nullptr ? 4 : 0;
    valtozas_eleje();
    if (kod == 0) {
        veglegesit();
    } else {
        visszaall();
    }
    valtozas_vege();
    if (k.rendezetlen) {
        jelent("rendezetlen:", *k.nev);
    }
    if (v.rendezetlen) {
        jelent("rendezetlen:", *v.nev);
    }
    if (mas_kodolasu != nullptr) {
        jelent("kodolas:", *mas_kodolasu->nev);
    }
    return kod;
}

// The names come by value: the run owns its copies of what the user typed.
// Returns the status the run ends with, when no failure ended it before.
int Feladat(std::string kfname, std::string vfname) // NOLINT(performance-unnecessary-value-param)
{
    // The files the typed names mean, for opening them and for telling
    // them apart from the results.
    // Opening may find the file under another name (see `olvasasra`).
    std::filesystem::path kut = utvonal(kfname);
    std::filesystem::path vut = utvonal(vfname);

    Lista k;
    megnyit(k, kfname, kut, 1);
    Lista v;
    megnyit(v, vfname, vut, 2);
    Eredmeny kv;
    Eredmeny ck;
    eredmenyek(kv, ck, kut, vut, k.jeles);

    Bejegyzes dk;
    Status sk = abnorm;
    Bejegyzes dv;
    Status sv = abnorm;

    olvaso(k, dk, sk);
    olvaso(v, dv, sv);

    while (sk == norm || sv == norm) {
        // 1. A flower name that no first name can still match is passed over.
        // The passes that would do nothing else are made here at once: all
        // such flower names go by in one run of the reader.
        if (sv == norm && (sk == abnorm || kisebb(dv, dk))) {
            atlep(v, dv, sv, sk == norm ? &dk : nullptr);
        }
        // 2. The first name is also a flower name.
        if (sk == norm && sv == norm && egyenlo(dv, dk)) {
            iro(kv, dk.d);
            olvaso(k, dk, sk);
            olvaso(v, dv, sv);
        }
        // 3. No flower name can match the first name any more.
        if (sk == norm && (sv == abnorm || kisebb(dk, dv))) {
            iro(ck, dk.d);
            olvaso(k, dk, sk);
        }
    }
    return befejez(k, v, kv, ck);
}

int main()
{
#ifdef VIRAGNEV_MENETET_MONDJA
    // A test build says on descriptor 9, where a case opened it, which pass
    // it takes, so that the case knows what it tested.
    static const std::string_view menetek[] = {"egysoros", "avx2", "avx512"};
    const std::string_view nev = menetek[static_cast<int>(menet())];
    [[maybe_unused]] const auto irva = write(9, nev.data(), nev.size());
#endif
    // Each question goes out in one write, flushed by its std::endl: the C
    // runtime of Windows writes to a console, where its standard output is
    // unbuffered, a byte at a time, a call of the system each.
    std::setvbuf(stdout, nullptr, _IOFBF, BUFSIZ);
    std::string vf;
    std::string kf;
    Gepeles g;
    jelekre_felkeszul();

    std::cout << "Kerem a viragneveket tart fajlt:" << std::endl;
    valasz(g, vf);
    std::cout << "Kerem a kerneveket tart fajlt:" << std::endl;
    valasz(g, kf);

    const int kod = Feladat(kf, vf);
    kilepes_elott();
    return kod;
}
