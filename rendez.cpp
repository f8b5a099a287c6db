// rendez: puts each named list into the order viragnev needs, in place:
// byte order, each byte unsigned, a prefix first.
//
//   rendez LIST...
//
// The entries are exactly those viragnev reads: a LF or a CR LF ends a line,
// a last line without a line end is an entry, and a UTF-8 signature at the
// very start is no entry and stays at the start. Duplicates and empty entries
// are kept. Every line of the sorted list ends as the list's first line did,
// with CR LF or with LF.
//
// The sorted list is written to a new file in the same folder, and takes the
// old one's place only once all of it has been written and flushed: a list
// is never left half-written. A list that cannot be sorted stays as it was,
// is reported with "hibas:" and its name on standard error, and the lists
// after it are still sorted. Status 0 when every list was sorted, 1 when one
// was not, 2 when no list was named.

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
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
namespace {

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

// The file a name means: the name itself.
std::filesystem::path hol_van(const std::filesystem::path& nev)
{
    return nev;
}

int megnyit(const std::filesystem::path& ut)
{
    return _wopen(ut.c_str(), _O_RDONLY | _O_BINARY);
}

// A new file that no other has the name of; -1 when one exists or the folder
// cannot take it.
int uj_fajl(const std::filesystem::path& ut, const std::filesystem::path& /*minta*/)
{
    return _wopen(ut.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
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
#include <sys/stat.h>
#include <unistd.h>
namespace {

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

int megnyit(const std::filesystem::path& ut)
{
    return open(ut.c_str(), O_RDONLY | O_CLOEXEC);
}

// A new file that no other has the name of, with the permissions of `minta`,
// the list it is to replace; -1 when one exists or the folder cannot take it.
int uj_fajl(const std::filesystem::path& ut, const std::filesystem::path& minta)
{
    struct stat allapot {};
    const mode_t mod = stat(minta.c_str(), &allapot) == 0 ? allapot.st_mode & 07777 : 0644;
    const int fd = open(ut.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        fchmod(fd, mod);
    }
    return fd;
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
            adat.resize(hossz);
            adat.shrink_to_fit();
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

// One entry: where it starts in the list, and its first four bytes,
// big-endian, with zeros past its end. Where two entries' numbers differ they
// order the entries, so most comparisons look at nothing else. Eight bytes
// an entry keep the memory near twice the list's size, as a list of short
// names has about as many lines as it has eight bytes.
struct Bejegyzes {
    std::uint32_t eleje;
    std::uint32_t hol;
};

// The entries of `adat` from `tol` on, as viragnev reads them.
std::vector<Bejegyzes> bejegyzesek(const std::string& adat, std::size_t tol)
{
    std::vector<Bejegyzes> lista;
    lista.reserve(static_cast<std::size_t>(
                      std::count(adat.begin() + static_cast<std::ptrdiff_t>(tol), adat.end(), '\n')) +
                  1);
    for (std::size_t hol = tol; hol < adat.size();) {
        const std::string_view d = bejegyzes(adat, hol);
        std::uint32_t eleje = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            eleje = eleje << 8 | (i < d.size() ? static_cast<unsigned char>(d[i]) : 0U);
        }
        lista.push_back({eleje, static_cast<std::uint32_t>(hol)});
        const std::size_t lf = adat.find('\n', hol);
        hol = lf == std::string::npos ? adat.size() : lf + 1;
    }
    return lista;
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

// Writes the signature, when the list had one, and the entries in their new
// order, each with the line end `sorveg`, through `blokk` in pieces of about
// a megabyte. An entry that ends in a CR gets CR LF whatever the list's line
// end, so that the CR stays part of it when the list is read again.
bool kiir_lista(int fd, bool jel, const std::string& adat, const std::vector<Bejegyzes>& lista,
                std::string_view sorveg, std::string& blokk)
{
    blokk.assign(jel ? utf8_jel : std::string_view());
    for (const Bejegyzes& b : lista) {
        const std::string_view d = bejegyzes(adat, b.hol);
        blokk += d;
        blokk += !d.empty() && d.back() == '\r' ? std::string_view("\r\n") : sorveg;
        if (blokk.size() >= (1U << 20)) {
            if (!kiir_mind(fd, blokk)) {
                return false;
            }
            blokk.clear();
        }
    }
    return kiir_mind(fd, blokk);
}

// A name beside `ut`, in its folder, that no file has yet.
std::filesystem::path ideiglenes(const std::filesystem::path& ut, int sorszam)
{
    std::filesystem::path uj = ut;
    uj += ".rendez" + std::to_string(sorszam) + ".tmp";
    return uj;
}

// Sorts the list named `nev` in place. Returns whether it was sorted; when
// not, it has been reported and the list is as it was.
bool rendez(const std::filesystem::path& nev)
{
    const std::filesystem::path ut = hol_van(nev);
    const int be = megnyit(ut);
    if (be < 0) {
        hiba(nev);
        return false;
    }
    std::error_code nincs;
    const std::uintmax_t meret = std::filesystem::file_size(ut, nincs);
    std::string adat;
    const bool olvasva = beolvas_mind(be, nincs ? 0 : meret, adat);
    lezar(be);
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
    std::sort(lista.begin(), lista.end(), [&adat](const Bejegyzes& a, const Bejegyzes& b) {
        if (a.eleje != b.eleje) {
            return a.eleje < b.eleje;
        }
        return bejegyzes(adat, a.hol) < bejegyzes(adat, b.hol);
    });

    // The new list beside the old one, under a name no file has; the memory
    // for writing it is taken before it exists, so that no lack of memory
    // leaves it behind.
    std::string blokk;
    blokk.reserve((1U << 20) + (1U << 16));
    std::filesystem::path uj;
    int ki = -1;
    for (int sorszam = 0; ki < 0 && sorszam < 100; ++sorszam) {
        uj = ideiglenes(ut, sorszam);
        ki = uj_fajl(uj, ut);
        if (ki < 0 && errno != EEXIST) {
            break;
        }
    }
    if (ki < 0) {
        hiba(nev);
        return false;
    }
    bool kesz = false;
    try {
        kesz = kiir_lista(ki, jel, adat, lista, sorveg, blokk) && lemezre(ki);
    } catch (const std::bad_alloc&) {
        // An entry longer than the memory left for writing it.
    }
    if (!lezar(ki) || !kesz || !helyere(uj, ut)) {
        std::filesystem::remove(uj, nincs);
        hiba(nev);
        return false;
    }
    kimenet("", nev, ": " + std::to_string(lista.size()) + " sor rendezve");
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::filesystem::path> listak = nevek(argc, argv);
    if (listak.empty()) {
        szoveg("Hasznalat: rendez LISTA...\n"
               "A megnevezett listakat bajtsorrendbe rendezi, ahogy a viragnev kivanja.\n"
               "Windowson huzza a listat (vagy tobbet) a rendez.exe-re.\n");
        kilepes_elott();
        return 2;
    }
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
