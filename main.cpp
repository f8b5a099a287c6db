// viragnev: sorts a byte-sorted list of first names into those that are also
// flower names ("kozosnev.txt") and the rest ("kereszt.txt"), walking both
// sorted lists once, side by side, like a sorted merge.

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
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
#ifdef _WIN32
constexpr bool kocsivissza_levagasa = false;
#else
constexpr bool kocsivissza_levagasa = true;
#endif
// ---------------------------------------------------------------------------

enum Status : int { norm = 0, abnorm = 1 };

// Reported input and result failures end the run at once; the status tells
// which file failed: 1 the first-name list, 2 the flower list, 3 a result.
[[noreturn]] void hibas(const std::string& fnev, int kod)
{
    std::cerr << "hibas:" << fnev << std::endl;
    std::exit(kod);
}

// How many bytes one refill of a list's read-ahead asks for. Large enough
// that reading costs few system calls, small enough that two of them stay
// far below the memory the whole run may use.
constexpr std::size_t olvasasi_darab = std::size_t{1} << 17;

// Reads more of `f` into `puffer`, behind the unfinished line that
// `maradek` views, which is moved to the front first; `maradek` then views
// that line and what was read after it. Only a line that fills the whole
// read-ahead makes `puffer` grow. Returns false when nothing more was read:
// at the end of the file, or when a read failed, which leaves `f.bad()` set.
bool utantolt(std::ifstream& f, std::string& puffer, std::string_view& maradek)
{
    const std::size_t megvolt = maradek.size();
    if (megvolt > 0) {
        std::memmove(puffer.data(), maradek.data(), megvolt);
    }
    if (puffer.size() - megvolt < olvasasi_darab) {
        // A long line grows the read-ahead in steps of four rather than the
        // string's own doubling: the allocator keeps the blocks the earlier
        // steps freed, so fewer, larger steps hold less memory at the peak,
        // and copy the line fewer times.
        if (megvolt + olvasasi_darab > puffer.capacity()) {
            puffer.reserve(4 * puffer.capacity());
        }
        puffer.resize(megvolt + olvasasi_darab);
    }
    // One read of the operating system at most, into the file buffer, and
    // then what it gave: a pipe or a terminal hands on each line as it comes,
    // and a read that fails keeps what came before it.
    f.peek();
    const auto olvasott = static_cast<std::size_t>(
        f.readsome(puffer.data() + megvolt, static_cast<std::streamsize>(puffer.size() - megvolt)));
    maradek = std::string_view(puffer.data(), megvolt + olvasott);
    return olvasott > 0;
}

// Reads the next line of `f` into `df`.
//
// Lines are not copied: `puffer` holds what has been read ahead from `f`,
// `maradek` views its part not yet handed out, and `df` views the current
// line inside it, so the entry is compared where it was read. The view stays
// valid until the next call for the same list. A line longer than the
// read-ahead makes `puffer` grow to hold it, and only it.
//
// `sf` becomes `abnorm` when nothing more can be read: at the end of the
// file, or when a read fails, which leaves `f.bad()` set for the caller.
//
// It is `inline`, and the refill kept apart, so that the compiler builds the
// line search into each of the merge loop's calls: for the usual short name
// that is a memchr and a few instructions, and the refill is rare.
inline void olvaso(std::ifstream& f, std::string& puffer, std::string_view& maradek, std::string_view& df,
                   Status& sf)
{
    std::size_t keresve = 0; // the first bytes of `maradek` that hold no line feed
    for (;;) {
        // Before the first read `maradek` views nothing, not even memory,
        // and memchr must not be given that.
        const void* lf = keresve < maradek.size()
                             ? std::memchr(maradek.data() + keresve, '\n', maradek.size() - keresve)
                             : nullptr;
        if (lf != nullptr) {
            std::size_t hossz = static_cast<std::size_t>(static_cast<const char*>(lf) - maradek.data());
            df = maradek.substr(0, hossz);
            maradek.remove_prefix(hossz + 1);
            if (kocsivissza_levagasa && hossz > 0 && df[hossz - 1] == '\r') {
                df.remove_suffix(1);
            }
            sf = norm;
            return;
        }
        keresve = maradek.size();
        if (!utantolt(f, puffer, maradek)) {
            if (keresve == 0 || f.bad()) {
                sf = abnorm;
                return;
            }
            // The last line has no line end.
            df = maradek;
            maradek.remove_prefix(keresve);
            sf = norm;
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

// Opens an input list and makes sure it can be read at all: a folder, for one,
// opens on POSIX but fails on the first read. Either way nothing has been
// created yet, so earlier results stay as they were.
void megnyit(std::ifstream& f, const std::string& fnev, int kod)
{
    f.open(fnev);
    if (!f.is_open()) {
        hibas(fnev, kod);
    }
    f.peek();
    if (f.bad()) {
        hibas(fnev, kod);
    }
}

// A result name that is another name of an input list must not truncate that
// list before it has been read. The old directory entry goes, the open input
// stays readable under its other names, and the result is created anew under
// this one. Where an open file cannot be removed (Windows), the run stops
// before any result exists.
void szabadit(const char* eredmeny, const std::string& kfname, const std::string& vfname)
{
    std::error_code hiba;
    const bool kell = std::filesystem::equivalent(eredmeny, kfname, hiba) ||
                      std::filesystem::equivalent(eredmeny, vfname, hiba);
    if (kell && !std::filesystem::remove(eredmeny, hiba)) {
        hibas(eredmeny, 3);
    }
}

// The names come by value: the run owns its copies of what the user typed.
void Feladat(std::string kfname, std::string vfname) // NOLINT(performance-unnecessary-value-param)
{
    const char* const kvnev = "kozosnev.txt";
    const char* const cknev = "kereszt.txt";

    std::ifstream k;
    megnyit(k, kfname, 1);
    std::ifstream v;
    megnyit(v, vfname, 2);

    szabadit(kvnev, kfname, vfname);
    szabadit(cknev, kfname, vfname);
    std::ofstream kv(kvnev);
    if (!kv.is_open()) {
        hibas(kvnev, 3);
    }
    std::ofstream ck(cknev);
    if (!ck.is_open()) {
        hibas(cknev, 3);
    }

    std::string kpuffer;
    std::string_view kmaradek;
    std::string_view dk;
    Status sk = abnorm;
    std::string vpuffer;
    std::string_view vmaradek;
    std::string_view dv;
    Status sv = abnorm;

    olvaso(k, kpuffer, kmaradek, dk, sk);
    olvaso(v, vpuffer, vmaradek, dv, sv);

    while (sk == norm || sv == norm) {
        // 1. A flower name that no first name can still match is passed over.
        // Passes that would do nothing else are made here at once, so one
        // comparison per flower name is enough.
        while (sv == norm && (sk == abnorm || dv < dk)) {
            olvaso(v, vpuffer, vmaradek, dv, sv);
        }
        // 2. The first name is also a flower name.
        if (sk == norm && sv == norm && dv == dk) {
            iro(kv, kvnev, dk);
            olvaso(k, kpuffer, kmaradek, dk, sk);
            olvaso(v, vpuffer, vmaradek, dv, sv);
        }
        // 3. No flower name can match the first name any more.
        if (sk == norm && (sv == abnorm || dk < dv)) {
            iro(ck, cknev, dk);
            olvaso(k, kpuffer, kmaradek, dk, sk);
        }
    }

    // A list that broke off looked exhausted to the merge; the results are
    // then incomplete, and the status must say so.
    if (k.bad()) {
        hibas(kfname, 1);
    }
    if (v.bad()) {
        hibas(vfname, 2);
    }

    k.close();
    v.close();
    kv.close();
    if (!kv) {
        hibas(kvnev, 3);
    }
    ck.close();
    if (!ck) {
        hibas(cknev, 3);
    }
}

int main()
{
    std::string vf;
    std::string kf;

    std::cout << "Kerem a viragneveket tart fajlt:" << std::endl;
    std::cin >> vf;
    std::cout << "Kerem a kerneveket tart fajlt:" << std::endl;
    std::cin >> kf;

    Feladat(kf, vf);
    return 0;
}
