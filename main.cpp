// viragnev: sorts a byte-sorted list of first names into those that are also
// flower names ("kozosnev.txt") and the rest ("kereszt.txt"), walking both
// sorted lists once, side by side, like a sorted merge.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

// ---------------------------------------------------------------------------
// Platform seam: everything that differs between the Windows console build
// and POSIX lives here.
//
// Windows text mode already turns a CR LF pair into LF on reading and LF into
// CR LF on writing. POSIX streams pass bytes through unchanged, so there the
// reader drops the CR of a CR LF pair itself, to read lists the way the home
// platform does; the result files end their lines with a bare LF.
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
#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

constexpr bool kocsivissza_levagasa = false;

// Whether standard input is a console: someone types the answers there.
bool konzolrol()
{
    DWORD mod = 0;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mod) != 0;
}

// `nev` in UTF-16: from UTF-8 when it was typed at the console, from the
// ANSI code page when it came from a file or a pipe.
std::wstring szeles(const std::string& nev)
{
    const UINT kodlap = konzolrol() ? CP_UTF8 : CP_ACP;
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

// What was typed at the console and not yet taken as an answer.
struct Gepeles {
    std::wstring sor;
    std::size_t hol = 0;
    // The console's input has ended: no answer comes any more.
    bool vege = false;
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

// Reads one answer into `szo`: one word, as `std::cin >>` reads it. Blanks,
// tabs and line ends before it are passed over, it ends at the next of them,
// and what follows it is left for the next answer. At the end of the input it
// leaves `szo` as it is, and every answer after it too.
void valasz(Gepeles& g, std::string& szo)
{
    if (!konzolrol()) {
        std::cin >> szo;
        return;
    }
    const auto ures = [](wchar_t c) {
        return c == L' ' || c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\r';
    };
    std::wstring w;
    while (!g.vege) {
        if (g.hol == g.sor.size() && !sort_olvas(g)) {
            break;
        }
        const wchar_t c = g.sor[g.hol];
        if (ures(c) && !w.empty()) {
            break;
        }
        if (!ures(c)) {
            w += c;
        }
        ++g.hol;
    }
    if (!w.empty()) {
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
    std::cout << "A kilepeshez nyomja meg az Entert." << std::endl;
    FlushConsoleInputBuffer(be);
    const auto sorveg = [](wchar_t c) { return c == L'\n' || c == L'\r'; };
    wchar_t puffer[256];
    DWORD jott = 0;
    while (ReadConsoleW(be, puffer, std::size(puffer), &jott, nullptr) && jott > 0) {
        if (std::any_of(puffer, puffer + jott, sorveg)) {
            break;
        }
    }
}
#else
constexpr bool kocsivissza_levagasa = true;

// The file a typed name means: its bytes.
std::filesystem::path utvonal(const std::string& nev)
{
    return std::filesystem::path(nev);
}

// Nothing is kept between two answers beyond what the stream keeps.
struct Gepeles {};

// Reads one answer into `szo`: one whitespace-delimited word.
void valasz(Gepeles& /*g*/, std::string& szo)
{
    std::cin >> szo;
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

// The line scan marks 16 bytes at a time where the processor has SSE2, and
// falls back on plain 64-bit arithmetic elsewhere (the 32-bit Windows build).
#if defined(__SSE2__) && !defined(VIRAGNEV_SIMA_SORKERESES)
#include <emmintrin.h>
#define VIRAGNEV_SSE2 1
#endif

enum Status : int { norm = 0, abnorm = 1 };

// Reported input and result failures end the run at once; the status tells
// which file failed: 1 the first-name list, 2 the flower list, 3 a result.
[[noreturn]] void hibas(const std::string& fnev, int kod)
{
    jelent("hibas:", fnev);
    kilepes_elott();
    std::exit(kod);
}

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
// there.
constexpr std::size_t tartalek = 64;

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
    // come in the data read.
    bool cr = true;
};

// Everything one input list needs, kept in one place so that the merge loop
// passes a list as one thing.
struct Lista {
    // The file stream's own buffer, given to it before it opens; declared
    // first, so that it outlives the stream.
    std::unique_ptr<char[]> fajlpuffer;
    std::ifstream f;
    // The memory of the read-ahead, and how much of it there is from `h.tar`.
    std::unique_ptr<char[]> tarolo;
    std::size_t meret = 0;
    Hely h;
    // An entry came that sorts below the one before it.
    bool rendezetlen = false;
};

// The first eight bytes at `p` as a big-endian number. A 32-bit processor
// gets them as two halves: GCC then keeps the number in two registers, where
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
inline Bitek sorvegek(const char* p)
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

// Gives the list a read-ahead of `meret` bytes, holding what the old one
// held. Its start is on a 64-byte boundary, as the file buffer's is, and it
// only ever moves by whole 64-byte words: a copy from the one into the other
// is fastest when both agree modulo 64. One byte in front of it stands for
// the line end before the first line, so that the byte before any line can
// be looked at. It is not cleared beforehand, so that memory the list never
// fills is never touched.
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
        std::memcpy(tar, h.tar, static_cast<std::size_t>(h.veg - h.tar) + tartalek);
        h.veg = tar + (h.veg - h.tar);
        h.kov = tar + (h.kov - h.tar);
        h.szovege = tar + (h.szovege - h.tar);
        if (elozo != nullptr) {
            elozo->d = std::string_view(tar + (elozo->d.data() - h.tar), elozo->d.size());
        }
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
        std::memmove(h.tar, h.tar + elvet, static_cast<std::size_t>(h.veg - h.tar - elvet) + tartalek);
        h.veg -= elvet;
        h.kov -= elvet;
        h.szovege -= elvet;
        if (elozo != nullptr) {
            elozo->d = std::string_view(elozo->d.data() - elvet, elozo->d.size());
        }
    }
    const std::size_t kell = static_cast<std::size_t>(h.veg - h.tar) + olvasasi_darab + tartalek;
    if (kell > f.meret) {
        uj_tar(f, std::max(kell, 4 * f.meret), elozo);
    }
}

// Reads once more from the list's file, behind the data there. One read of
// the operating system at most (into the file buffer), and then what it
// gave: a pipe or a terminal hands on each line as it comes, and a read that
// fails keeps what came before it. Returns false when nothing came: at the
// end of the file, or when the read failed, which leaves `f.f.bad()` set.
bool utantolt(Lista& f, Bejegyzes* elozo)
{
    Hely& h = f.h;
    if (static_cast<std::size_t>(h.veg - h.tar) + olvasasi_darab + tartalek > f.meret) {
        helyet_csinal(f, elozo);
    }
    f.f.peek();
    const auto jott =
        static_cast<std::size_t>(f.f.readsome(h.veg, static_cast<std::streamsize>(olvasasi_darab)));
    if (jott == 0) {
        return false;
    }
    std::memset(h.veg + jott, 0, tartalek);
    // When the read went on inside the word the scan is in, the scan gets
    // that word's new line feeds too.
    if (h.szovege > h.veg) {
        h.bitek |= sorvegek(h.szovege - szohossz) &
                   (~Bitek{0} << (static_cast<std::size_t>(h.veg - h.tar) % szohossz));
    }
    // Lines are only read on when none of them ends in the data there: the
    // next line feed is in what came, and the CR before it, if any, is in
    // that or right in front of it.
    h.cr = kocsivissza_levagasa && std::memchr(h.veg - 1, '\r', jott + 1) != nullptr;
    h.veg += jott;
    return true;
}

// The encoding signatures a list may begin with: UTF-8's, and UTF-16's in
// either byte order.
constexpr std::string_view utf8_jel = "\xef\xbb\xbf";
constexpr std::string_view utf16_jelek[] = {"\xff\xfe", "\xfe\xff"};

// Whether `kezdet`, the first bytes of a list, may still turn out to be an
// encoding signature: they are the start of one, but not yet all of it.
bool jel_eleje(std::string_view kezdet)
{
    const auto eleje = [&](std::string_view jel) {
        return kezdet.size() < jel.size() && jel.substr(0, kezdet.size()) == kezdet;
    };
    return eleje(utf8_jel) || std::any_of(std::begin(utf16_jelek), std::end(utf16_jelek), eleje);
}

// Opens the input list at `ut`, named `fnev` as typed in any report, and
// reads its first bytes: a list that cannot be read at all (a folder, for
// one, opens on POSIX but fails on the first read) or that is UTF-16 is
// reported before anything has been created, so earlier results stay as
// they were.
//
// Notepad and Excel begin a list they save as UTF-8 with its signature,
// EF BB BF: it is no part of the first entry, which would otherwise match
// nothing, and sort after every letter. A list in UTF-16 (a signature of
// FF FE or FE FF: Notepad's "Unicode", Windows PowerShell's `>`) holds its
// letters in two bytes each, which cannot be compared with the other list's.
void megnyit(Lista& f, const std::string& fnev, const std::filesystem::path& ut, int kod)
{
    // The kernel copies a read fastest when the target and the file position
    // agree modulo 64, so the file buffer starts on a 64-byte boundary. The
    // standard library's file buffer keeps one byte of what it is given
    // back, so one read asks for exactly `olvasasi_darab` bytes, and every
    // read of a file starts at a multiple of it.
    std::size_t meret = olvasasi_darab + 1 + 64;
    f.fajlpuffer = std::make_unique<char[]>(meret);
    void* eleje = f.fajlpuffer.get();
    std::align(64, olvasasi_darab + 1, eleje, meret);
    f.f.rdbuf()->pubsetbuf(static_cast<char*>(eleje), static_cast<std::streamsize>(olvasasi_darab + 1));

    f.f.open(ut);
    if (!f.f.is_open()) {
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
    if (f.f.bad()) {
        hibas(fnev, kod);
    }
    const auto kezdodik = [&](std::string_view jel) { return kezdet().substr(0, jel.size()) == jel; };
    if (std::any_of(std::begin(utf16_jelek), std::end(utf16_jelek), kezdodik)) {
        hibas(fnev, kod);
    }
    if (kezdodik(utf8_jel)) {
        h.kov += utf8_jel.size();
    }
}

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
    if (kocsivissza_levagasa && cr) {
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
        h.bitek = sorvegek(h.szovege);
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

// Reads the next line of `f` into `df`.
//
// On the way it checks the list's order: `df` still holds the entry handed
// out before (when `sf` is `norm`), and an entry below it marks the list out
// of order. The merge goes on as the entries come all the same.
//
// `df` views the entry inside the read-ahead, where it is compared; the view
// stays valid until the next call for the same list.
//
// `sf` becomes `abnorm` when nothing more can be read: at the end of the
// file, or when a read fails, which leaves `f.f.bad()` set for the caller;
// the unfinished line a failed read leaves behind is no entry.
void olvaso(Lista& f, Bejegyzes& df, Status& sf)
{
    Bejegyzes uj;
    while (!kovetkezo(f.h, uj)) {
        if (!utantolt(f, sf == norm ? &df : nullptr)) {
            if (f.h.kov == f.h.veg || f.f.bad()) {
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

// Check 1 for a whole run of flower names: reads the entries of `f` into
// `df`, as `olvaso` does, for as long as they sort below `*felso`, or to
// the end of the list when there is no `felso`. In a long flower list
// nearly every line is passed over here, so this is where the time goes:
// while the line ends have been read, the scan works on a local copy of
// its place and of the entry before, a few instructions a line.
void atlep(Lista& f, Bejegyzes& df, Status& sf, const Bejegyzes* felso)
{
    // Most lines differ from the one before and from the bound in their
    // numbers, which then decide alone.
    const std::uint64_t fk = felso != nullptr ? felso->kulcs : ~std::uint64_t{0};
    for (;;) {
        Hely h = f.h;
        // The entry before: its bytes, and instead of its number the least
        // number that surely follows it, which the order check needs on
        // every line; the number itself, needed only where the check is in
        // doubt, is worked out from that. One number less to keep in
        // registers, of which a 32-bit processor has few: measured, a
        // fifth less time there.
        std::string_view elozo = df.d;
        std::uint64_t rendben = rendben_utana(df.kulcs);
        bool rendezetlen = false;
        bool lent = true;
        while (lent && kovetkezo_szo(h)) {
            // The lines that end in this word.
            const char* const szo = h.szovege - szohossz;
            do {
                const Bejegyzes uj = sor(szo, h.bitek, h.kov, h.cr);
                if (uj.kulcs < rendben && kisebb(uj, {elozo, rendben_elott(rendben)})) {
                    rendezetlen = true;
                }
                elozo = uj.d;
                rendben = rendben_utana(uj.kulcs);
                if (uj.kulcs >= fk && felso != nullptr && !kisebb(uj, *felso)) {
                    lent = false;
                    break;
                }
            } while (h.bitek != 0);
        }
        f.h = h;
        df = {elozo, rendben_elott(rendben)};
        f.rendezetlen = f.rendezetlen || rendezetlen;
        if (!lent) {
            return;
        }
        // The next line has not arrived whole: it comes the slow way, with a
        // refill, and the run goes on from there.
        olvaso(f, df, sf);
        if (sf == abnorm || (felso != nullptr && !kisebb(df, *felso))) {
            return;
        }
    }
}

// Writes `df` and a line end to the result `f` and hands the line to the
// operating system at once. A line that does not reach its file ends the run
// with status 3: a result that silently lost an entry would look complete.
void iro(std::ofstream& f, const char* fnev, std::string_view df)
{
    std::streambuf& b = *f.rdbuf();
    const auto hossz = static_cast<std::streamsize>(df.size());
    if (b.sputn(df.data(), hossz) != hossz || b.sputc('\n') == std::char_traits<char>::eof() ||
        b.pubsync() != 0) {
        hibas(fnev, 3);
    }
}

// A result name that is another name of an input list must not truncate that
// list before it has been read. The old directory entry goes, the open input
// stays readable under its other names, and the result is created anew under
// this one. Where an open file cannot be removed (Windows), the run stops
// before any result exists.
void szabadit(const char* eredmeny, const std::filesystem::path& kut, const std::filesystem::path& vut)
{
    std::error_code hiba;
    const bool kell =
        std::filesystem::equivalent(eredmeny, kut, hiba) || std::filesystem::equivalent(eredmeny, vut, hiba);
    if (kell && !std::filesystem::remove(eredmeny, hiba)) {
        hibas(eredmeny, 3);
    }
}

// The names come by value: the run owns its copies of what the user typed.
void Feladat(std::string kfname, std::string vfname) // NOLINT(performance-unnecessary-value-param)
{
    const char* const kvnev = "kozosnev.txt";
    const char* const cknev = "kereszt.txt";

    // The files the typed names mean, for opening them and for telling
    // them apart from the results.
    const std::filesystem::path kut = utvonal(kfname);
    const std::filesystem::path vut = utvonal(vfname);

    Lista k;
    megnyit(k, kfname, kut, 1);
    Lista v;
    megnyit(v, vfname, vut, 2);

    szabadit(kvnev, kut, vut);
    szabadit(cknev, kut, vut);
    std::ofstream kv(kvnev);
    if (!kv.is_open()) {
        hibas(kvnev, 3);
    }
    std::ofstream ck(cknev);
    if (!ck.is_open()) {
        hibas(cknev, 3);
    }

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
            iro(kv, kvnev, dk.d);
            olvaso(k, dk, sk);
            olvaso(v, dv, sv);
        }
        // 3. No flower name can match the first name any more.
        if (sk == norm && (sv == abnorm || kisebb(dk, dv))) {
            iro(ck, cknev, dk.d);
            olvaso(k, dk, sk);
        }
    }

    // A list that broke off looked exhausted to the merge; the results are
    // then incomplete, and the status must say so.
    if (k.f.bad()) {
        hibas(kfname, 1);
    }
    if (v.f.bad()) {
        hibas(vfname, 2);
    }

    k.f.close();
    v.f.close();
    kv.close();
    if (!kv) {
        hibas(kvnev, 3);
    }
    ck.close();
    if (!ck) {
        hibas(cknev, 3);
    }

    // A list out of byte order has been merged as it stood, and the merge may
    // have missed names in it: the results are complete, but possibly wrong,
    // and the status must not say the run went well.
    if (k.rendezetlen || v.rendezetlen) {
        if (k.rendezetlen) {
            jelent("rendezetlen:", kfname);
        }
        if (v.rendezetlen) {
            jelent("rendezetlen:", vfname);
        }
        kilepes_elott();
        std::exit(4);
    }
}

int main()
{
    std::string vf;
    std::string kf;
    Gepeles g;

    std::cout << "Kerem a viragneveket tart fajlt:" << std::endl;
    valasz(g, vf);
    std::cout << "Kerem a kerneveket tart fajlt:" << std::endl;
    valasz(g, kf);

    Feladat(kf, vf);
    kilepes_elott();
    return 0;
}
