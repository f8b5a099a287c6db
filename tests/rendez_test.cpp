// rendez: each named list put into the program's byte order, in place.

#include "harness/attributes.hpp"
#include "harness/lists.hpp"
#include "harness/shim.hpp"
#include "harness/terminal.hpp"
#include "harness/workspace.hpp"

#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/un.h>

#include <atomic>

namespace viragnev_test {
namespace {

// What rendez makes of `list`: the signature, if any, stays in front; the
// entries in byte order; every line ends as the first did, CR LF or LF,
// except that an entry ending in CR keeps it by a CR LF after it.
std::string sorted_by_reference(const std::string& list)
{
    const bool signed_list = list.compare(0, 3, utf8_signature) == 0;
    const std::string text = signed_list ? list.substr(3) : list;
    const std::size_t first_lf = text.find('\n');
    const bool crlf = first_lf != std::string::npos && first_lf > 0 && text[first_lf - 1] == '\r';
    std::vector<std::string> sorted = entries(text);
    std::sort(sorted.begin(), sorted.end());
    std::string out = signed_list ? utf8_signature : "";
    for (const std::string& e : sorted) {
        out += e + (crlf || (!e.empty() && e.back() == '\r') ? "\r\n" : "\n");
    }
    return out;
}

Options rendez_with(std::vector<std::string> args)
{
    Options options;
    options.program = rendez_path();
    options.args = std::move(args);
    options.env = locale_env(false);
    return options;
}

struct RendezCase {
    const char* name;
    std::string list;
    std::string sorted; // what the list then holds
};

// Cases print as their names, not as raw bytes.
void PrintTo(const RendezCase& c, std::ostream* os)
{
    *os << c.name;
}

// What rendez says when asked for help, or given no list.
const std::string usage = std::string("Hasznalat: rendez LISTA...\n"
                                      "A megnevezett listakat bajtsorrendbe rendezi, ahogy a viragnev\n"
                                      "kivanja. Windowson huzza a listat (vagy tobbet) a rendez.exe-re.\n"
                                      "Kapcsolok: ") +
                          (windows_leg() ? "--help (-h, /?)" : "--help (-h)") +
                          " ez a leiras, --version a valtozat;\n"
                          "-- utan csak listak.\n";

// `text` `times` times over.
std::string repeated(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

class Rendez : public testing::TestWithParam<RendezCase> {};

// The list is sorted in place, as the reference sorts it, and the program
// then finds it in order.
TEST_P(Rendez, SortsTheListInPlace)
{
    const RendezCase& c = GetParam();
    ASSERT_BYTES(sorted_by_reference(c.list), c.sorted) << "the reference disagrees with the table";
    Workspace ws;
    ws.put("lista.txt", c.list);
    const Outcome o = ws.run("", rendez_with({"lista.txt"}));
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    const std::string text = c.list.compare(0, 3, utf8_signature) == 0 ? c.list.substr(3) : c.list;
    EXPECT_EQ(o.out, nl("lista.txt: " + std::to_string(entries(text).size()) + " sor rendezve\n"));
    EXPECT_BYTES(ws.get("lista.txt"), c.sorted);
    // Nothing else is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(ws.dir()), fs::directory_iterator()), 1);

    const Outcome merged = ws.run("lista.txt\nlista.txt\n");
    EXPECT_EQ(merged.status, 0);
    EXPECT_EQ(merged.err, "");
}

// Ödön and Őszirózsa, Ügyes and Űrhajó, in code page 1250: Ő (D5) comes
// before Ö (D6) by their bytes, Ű (DB) before Ü (DC).
const std::string ansi = "\xd6"
                         "d\xf6n\n\xd5szir\xf3zsa\n\xdcgyes\n\xdbrhaj\xf3\n";
const std::string ansi_sorted = "\xd5szir\xf3zsa\n\xd6"
                                "d\xf6n\n\xdbrhaj\xf3\n\xdcgyes\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, Rendez,
    testing::Values(
        RendezCase{"Ascii", "Zsuzsa\nAnna\nRozsa\n", "Anna\nRozsa\nZsuzsa\n"},
        RendezCase{"Utf8Accents",
                   "\xc3\x96"
                   "d\xc3\xb6n\n\xc3\x81gnes\nZita\n",
                   "Zita\n\xc3\x81gnes\n\xc3\x96"
                   "d\xc3\xb6n\n"},
        RendezCase{"Ansi1250Accents", ansi, ansi_sorted}, RendezCase{"CrLf", "b\r\na\r\n", "a\r\nb\r\n"},
        RendezCase{"FirstLineWithCrLfDecides", "b\r\na\nc", "a\r\nb\r\nc\r\n"},
        RendezCase{"FirstLineWithLfDecides", "b\na\r\n", "a\nb\n"},
        RendezCase{"SignatureStaysInFront", utf8_signature + "b\r\na\r\n", utf8_signature + "a\r\nb\r\n"},
        RendezCase{"SignatureWithoutALastLineEnd", utf8_signature + "b\na", utf8_signature + "a\nb\n"},
        RendezCase{"EmptyLinesComeFirst", "b\n\na\n\n", "\n\na\nb\n"},
        RendezCase{"BlanksArePartOfTheEntry", "b \n b\nb\n", " b\nb\nb \n"},
        RendezCase{"DuplicatesStay", "b\na\nb\n", "a\nb\nb\n"},
        RendezCase{"PrefixFirst", "Annabella\nAnna\nAnn\n", "Ann\nAnna\nAnnabella\n"},
        RendezCase{"Nul", std::string("b\0\nb\na\n", 7), std::string("a\nb\nb\0\n", 7)},
        RendezCase{"CtrlZ", "b\x1a\na\n", "a\nb\x1a\n"},
        RendezCase{"HighBytesAfterAscii", "\xff\n\x80\nz\n", "z\n\x80\n\xff\n"},
        // An entry's own CR before the line end stays its own.
        RendezCase{"EntryEndingInCrWithCrLf", "b\r\r\na\r\n", "a\r\nb\r\r\n"},
        RendezCase{"EntryEndingInCrWithLf", "a\nb\r", "a\nb\r\r\n"},
        // Also one longer than a block, which goes out from where it lies.
        RendezCase{"EntryLongerThanABlockEndingInCr", "b\n" + std::string(600000, 'A') + "\r",
                   std::string(600000, 'A') + "\r\r\nb\n"},
        RendezCase{"EmptyFile", "", ""}, RendezCase{"SignatureAlone", utf8_signature, utf8_signature},
        RendezCase{"AlreadySorted", "a\nb\n", "a\nb\n"},
        // Equal entries, compared byte by byte once their numbers tie: many
        // of them, and two so long that the rounds of numbers stop at 64
        // bytes and leave the rest to the byte comparison.
        RendezCase{"ManyEqualLines", repeated("Anna\n", 1000) + "Aba\n", "Aba\n" + repeated("Anna\n", 1000)},
        RendezCase{"TwoEqualLinesOfThreeMillionBytes",
                   std::string(3000000, 'x') + "\na\n" + std::string(3000000, 'x') + "\n",
                   "a\n" + std::string(3000000, 'x') + "\n" + std::string(3000000, 'x') + "\n"}),
    case_name);

// Random bytes, with line ends of both kinds among them: the result is what
// the reference makes of them.
TEST(Rendez, SortsRandomBytesAsTheReference)
{
    std::mt19937 rng(20261223);
    static const std::string symbols = std::string("aAb \r\n\n\n\0\x1a\x7f\x80\xc3\xa1\xff", 15);
    Workspace ws;
    for (int round = 0; round < 40; ++round) {
        std::string list;
        for (int n = static_cast<int>(rng() % 200); n > 0; --n) {
            list += symbols[rng() % symbols.size()];
        }
        ws.put("lista.txt", list);
        const Outcome o = ws.run("", rendez_with({"lista.txt"}));
        SCOPED_TRACE("round " + std::to_string(round) + ": " + testing::PrintToString(list));
        ASSERT_EQ(o.status, 0);
        ASSERT_BYTES(ws.get("lista.txt"), sorted_by_reference(list));
    }
}

// Entries that share long beginnings, so that they tie on many of the
// numbers the sort orders by, some of them past the point where it
// compares bytes; a name, the same name with NULs, bytes above 127, and
// duplicates.
TEST(Rendez, SortsLongSharedBeginningsAsTheReference)
{
    std::mt19937 rng(20261224);
    static const std::string tails = std::string("ab\0\r\xe1", 5);
    Workspace ws;
    for (int round = 0; round < 20; ++round) {
        std::string list;
        const bool crlf = round % 2 == 1;
        for (int n = static_cast<int>(rng() % 300); n > 0; --n) {
            std::string entry(rng() % 80, 'x');
            for (int k = static_cast<int>(rng() % 4); k > 0; --k) {
                entry += tails[rng() % tails.size()];
            }
            list += entry + (crlf ? "\r\n" : "\n");
        }
        ws.put("lista.txt", list);
        const Outcome o = ws.run("", rendez_with({"lista.txt"}));
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(o.status, 0);
        ASSERT_BYTES(ws.get("lista.txt"), sorted_by_reference(list));
    }
}

// Several lists in one call: the one that cannot be read is told, and the
// others, before and after it, are sorted.
TEST(Rendez, SortsTheOthersWhenOneIsMissing)
{
    Workspace ws;
    ws.put("a.txt", "b\na\n");
    ws.put("c.txt", "d\nc\n");
    const Outcome o = ws.run("", rendez_with({"a.txt", "nincs.txt", "c.txt"}));
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, nl("a.txt: 2 sor rendezve\nc.txt: 2 sor rendezve\n"));
    EXPECT_EQ(o.err, nl("hibas:nincs.txt\n"));
    EXPECT_BYTES(ws.get("a.txt"), "a\nb\n");
    EXPECT_BYTES(ws.get("c.txt"), "c\nd\n");
}

// A name with a blank and an accented letter, as a drag in Explorer gives it.
TEST(Rendez, TakesANameWithABlankAndAnAccent)
{
    Workspace ws;
    ws.put("vir\xc3\xa1g lista.txt", "b\na\n");
    const Outcome o = ws.run("", rendez_with({"vir\xc3\xa1g lista.txt"}));
    EXPECT_EQ(o.status, 0);
    // A file gets the name in the ANSI code page on Windows (1252 here).
    EXPECT_EQ(o.out, windows_leg() ? "vir\xe1g lista.txt: 2 sor rendezve\r\n"
                                   : "vir\xc3\xa1g lista.txt: 2 sor rendezve\n");
    EXPECT_EQ(o.err, "");
    EXPECT_BYTES(ws.get("vir\xc3\xa1g lista.txt"), "a\nb\n");
}

// Lists it must not touch stay exactly as they were: UTF-16 in either byte
// order, whose letters a byte order would tear apart.
TEST(Rendez, LeavesAUtf16ListAlone)
{
    for (const std::string& utf16 : {std::string("\xff\xfe"
                                                 "b\0\n\0a\0\n\0",
                                                 10),
                                     std::string("\xfe\xff\0b\0\n\0a\0\n", 10)}) {
        SCOPED_TRACE(testing::PrintToString(utf16));
        Workspace ws;
        ws.put("lista.txt", utf16);
        const Outcome o = ws.run("", rendez_with({"lista.txt"}));
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err, nl("hibas:lista.txt\n"));
        EXPECT_BYTES(ws.get("lista.txt"), utf16);
    }
}

// The new files of earlier runs cut short (a power cut) are left alone, and
// stop nothing: the sorted list takes a name no file has.
TEST(Rendez, SortsBesideNewFilesLeftBehind)
{
    Workspace ws;
    ws.put("lista.txt", "b\na\n");
    ws.put("rendez-1.tmp", "regi\n");
    ws.put("rendez-2.tmp", "");
    const Outcome o = ws.run("", rendez_with({"lista.txt"}));
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_BYTES(ws.get("lista.txt"), "a\nb\n");
    EXPECT_BYTES(ws.get("rendez-1.tmp"), "regi\n");
    EXPECT_BYTES(ws.get("rendez-2.tmp"), "");
    EXPECT_EQ(std::distance(fs::directory_iterator(ws.dir()), fs::directory_iterator()), 3);
}

// A name as long as a file name may be: the new file's name does not grow
// with it.
TEST(Rendez, SortsAListWithTheLongestName)
{
    Workspace ws;
    const std::string name = std::string(246, 'n') + ".txt";
    ws.put(name, "b\na\n");
    const Outcome o = ws.run("", rendez_with({name}));
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_BYTES(ws.get(name), "a\nb\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(ws.dir()), fs::directory_iterator()), 1);
}

// A read of the list that fails part-way (which is no end of the list), a
// new file that cannot be written whole (a full disk after a short write) or
// whose close fails (a delayed write error): the list stays as it was, and
// the new file goes.
struct FailureCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> shim; // the failure shim's settings
};

// Cases print as their names.
void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class IoFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(IoFailure, LeavesTheListAsItWas)
{
    if (windows_leg()) {
        GTEST_SKIP() << "the failures are injected with LD_PRELOAD";
    }
    Workspace ws;
    ws.put("lista.txt", "d\nc\nb\na\n");
    Options options = rendez_with({"lista.txt"});
    options.env = shim_env(GetParam().shim);
    const Outcome o = ws.run("", options);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "hibas:lista.txt\n");
    EXPECT_BYTES(ws.get("lista.txt"), "d\nc\nb\na\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(ws.dir()), fs::directory_iterator()), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IoFailure,
    testing::Values(FailureCase{"ReadFailsPartWay",
                                {{"SHIM_BREAK_READS_OF", "lista.txt"}, {"SHIM_BREAK_READS_AFTER", "5"}}},
                    FailureCase{"ShortWriteThenFullDisk",
                                {{"SHIM_FILL_DISK_OF", "rendez-1.tmp"}, {"SHIM_FILL_DISK_AFTER", "3"}}},
                    FailureCase{"CloseFails", {{"SHIM_BREAK_CLOSE_OF", "rendez-1.tmp"}}},
                    FailureCase{"FlushFails", {{"SHIM_BREAK_FSYNC_OF", "rendez-1.tmp"}}}),
    case_name);

// A file-size limit (`ulimit -f`) is an error like a full disk: the list
// too large for it is told and stays as it was, its new file goes, and the
// next list, which fits, is sorted.
TEST(Rendez, TellsOfAFileSizeLimitAndGoesOn)
{
    if (windows_leg()) {
        GTEST_SKIP() << "the limit is a POSIX one";
    }
    Workspace ws;
    const std::string big = numbered_rest(30000, 2) + numbered(30000, 2);
    ws.put("nagy.txt", big);
    ws.put("kicsi.txt", "b\na\n");
    Options options = rendez_with({"nagy.txt", "kicsi.txt"});
    options.file_size_limit = 100000;
    const Outcome o = ws.run("", options);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "hibas:nagy.txt\n");
    EXPECT_EQ(o.out, "kicsi.txt: 2 sor rendezve\n");
    EXPECT_PRED_FORMAT2(same_listing, listing(ws.dir()),
                        (std::map<std::string, std::string>{{"nagy.txt", big}, {"kicsi.txt", "a\nb\n"}}));
}

// A standard output whose reader has gone (`rendez a b | true`) costs only
// the reports: every list is still sorted, and the status says so.
TEST(Rendez, SortsEveryListWhenItsOutputIsClosed)
{
    if (windows_leg()) {
        GTEST_SKIP() << "a broken pipe is a POSIX signal";
    }
    Workspace ws;
    ws.put("a.txt", "b\na\n");
    ws.put("b.txt", "d\nc\n");
    Options options = rendez_with({"a.txt", "b.txt"});
    options.output_closed = true;
    const Outcome o = ws.run("", options);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_BYTES(ws.get("a.txt"), "a\nb\n");
    EXPECT_BYTES(ws.get("b.txt"), "c\nd\n");
}

// Lines far longer than the blocks the sorted list is put together in,
// among short ones: a block that cannot take all its lines writes the rest
// after it, and a line longer than a block goes out from where it lies.
TEST(Rendez, WritesLongLinesAmongShortOnes)
{
    std::string list;
    for (int i = 0; i < 3000; ++i) {
        list += numbered_line((i * 7919) % 3000);
    }
    for (int i = 0; i < 40; ++i) {
        list += "Hosszu" + std::to_string(100 + (i * 13) % 40) + std::string(30000, 'h') + "\n";
    }
    list += "Egyetlen" + std::string(1500000, 'e') + "\n";
    Workspace ws;
    ws.put("lista.txt", list);
    const Outcome o = ws.run("", rendez_with({"lista.txt"}));
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_BYTES(ws.get("lista.txt"), sorted_by_reference(list));
}

// Once the new file exists, the sorted list is written from memory taken
// before: blocks of a fixed room that never grow, and an entry longer than a
// block from where it lies, never copied. So a run that can take no more
// memory the moment its new file exists still sorts the list: one entry that
// nearly fills a block's room among short lines, one longer than a block.
struct NoMemoryCase {
    const char* name;
    std::size_t entry; // the long entry's length
};

// Cases print as their names.
void PrintTo(const NoMemoryCase& c, std::ostream* os)
{
    *os << c.name;
}

class NoMemoryForRendezOnceTheNewFileExists : public testing::TestWithParam<NoMemoryCase> {};

TEST_P(NoMemoryForRendezOnceTheNewFileExists, StillSortsTheList)
{
    if (windows_leg()) {
        GTEST_SKIP() << "the memory is taken away by a preloaded library";
    }
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer has an allocator of its own";
#endif
    std::string list;
    for (int i = 0; i < 1000; ++i) {
        list += numbered_line((i * 7919) % 1000);
        if (i == 500) {
            list += "Hosszu" + std::string(GetParam().entry - 6, 'h') + "\n";
        }
    }
    Workspace ws;
    ws.put("lista.txt", list);
    Options options = rendez_with({"lista.txt"});
    options.env = {{"LD_PRELOAD", NO_MEMORY_SHIM}, {"SHIM_NO_MEMORY_ONCE_EXISTS", "rendez-1.tmp"}};
    const Outcome o = ws.run("", options);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_PRED_FORMAT2(same_listing, listing(ws.dir()),
                        (std::map<std::string, std::string>{{"lista.txt", sorted_by_reference(list)}}));
}

INSTANTIATE_TEST_SUITE_P(Cases, NoMemoryForRendezOnceTheNewFileExists,
                         testing::Values(NoMemoryCase{"AnEntryThatNearlyFillsABlock", 527000},
                                         NoMemoryCase{"AnEntryLongerThanABlock", 600000}),
                         case_name);

// The sorted list reaches the disk before it takes the list's name: a power
// cut between the two leaves the old list, never an empty one.
TEST(Rendez, FlushesTheNewFileBeforeItReplacesTheList)
{
    if (windows_leg()) {
        GTEST_SKIP() << "the calls are traced with LD_PRELOAD";
    }
    Workspace ws;
    ws.put("lista.txt", "b\na\n");
    const fs::path trace = ws.dir().parent_path() / "io" / "trace";
    Options options = rendez_with({"lista.txt"});
    options.env = shim_env({{"SHIM_TRACE", trace.string()}});
    const Outcome o = ws.run("", options);
    EXPECT_EQ(o.status, 0);
    EXPECT_BYTES(read_file(trace), "fsync rendez-1.tmp\n");
    EXPECT_BYTES(ws.get("lista.txt"), "a\nb\n");
}

// Names that are no list: each is told and left exactly as it was, and
// nothing is made beside it. A FIFO has a writer waiting, which an open of
// it would let through.
struct NotAListCase {
    const char* name;
    bool (*make)(const Workspace&); // false: this kind cannot be made here
    fs::file_type type;             // what "lista.txt" then still is
};

// Cases print as their names.
void PrintTo(const NotAListCase& c, std::ostream* os)
{
    *os << c.name;
}

bool make_fifo(const fs::path& path)
{
    return mkfifo(path.c_str(), 0644) == 0;
}

// A character device like /dev/null, made in the folder: only root may.
bool make_device(const fs::path& path)
{
    return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}

bool make_socket(const fs::path& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = path.string();
    if (fd < 0 || name.size() >= sizeof address.sun_path) {
        return false;
    }
    std::copy(name.begin(), name.end(), address.sun_path);
    const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return bound;
}

class NotAList : public testing::TestWithParam<NotAListCase> {};

TEST_P(NotAList, IsToldAndLeftAlone)
{
    const NotAListCase& c = GetParam();
    if (windows_leg() && c.type != fs::file_type::directory) {
        GTEST_SKIP() << "FIFOs, devices, sockets and links are POSIX here";
    }
    Workspace ws;
    if (!c.make(ws)) {
        GTEST_SKIP() << c.name << " cannot be made here";
    }
    const fs::path list = ws.file("lista.txt");
    const fs::path target = fs::is_symlink(list) ? fs::read_symlink(list) : fs::path();
    // A writer waits for a reader of the FIFO: the program must not be
    // one, even for a moment.
    std::thread writer;
    std::atomic<bool> writer_through{false};
    if (c.type == fs::file_type::fifo) {
        writer = std::thread([path = fs::canonical(list), &writer_through] {
            const int fd = open(path.c_str(), O_WRONLY);
            writer_through = true;
            if (fd >= 0) {
                close(fd);
            }
        });
    }
    const Outcome o = ws.run("", rendez_with({"lista.txt"}));
    EXPECT_FALSE(writer_through) << "the program opened the FIFO";
    if (writer.joinable()) {
        // Lets the writer through, once the program is done.
        const int reader = open(fs::canonical(list).c_str(), O_RDONLY | O_NONBLOCK);
        writer.join();
        close(reader);
    }
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, nl("hibas:lista.txt\n"));
    EXPECT_EQ(fs::status(list).type(), c.type);
    EXPECT_EQ(fs::is_symlink(list) ? fs::read_symlink(list) : fs::path(), target);
    for (const auto& entry : fs::directory_iterator(ws.dir())) {
        EXPECT_NE(entry.path().filename().string().rfind("rendez-", 0), 0u) << entry.path();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotAList,
    testing::Values(
        NotAListCase{"Folder", [](const Workspace& ws) { return fs::create_directory(ws.file("lista.txt")); },
                     fs::file_type::directory},
        NotAListCase{"Fifo", [](const Workspace& ws) { return make_fifo(ws.file("lista.txt")); },
                     fs::file_type::fifo},
        NotAListCase{"LinkToAFifo",
                     [](const Workspace& ws) {
                         fs::create_symlink("fifo", ws.file("lista.txt"));
                         return make_fifo(ws.file("fifo"));
                     },
                     fs::file_type::fifo},
        NotAListCase{"Device", [](const Workspace& ws) { return make_device(ws.file("lista.txt")); },
                     fs::file_type::character},
        NotAListCase{"LinkToADevice",
                     [](const Workspace& ws) {
                         fs::create_symlink("null", ws.file("lista.txt"));
                         return make_device(ws.file("null"));
                     },
                     fs::file_type::character},
        NotAListCase{"Socket", [](const Workspace& ws) { return make_socket(ws.file("lista.txt")); },
                     fs::file_type::socket}),
    case_name);

// A list its user may not write is not replaced, though its folder would
// let a new file take its name: `sort -o` could not write it either. Root
// may write anything, so a suite that runs as root runs this as user 65534,
// whose list it is.
TEST(Rendez, LeavesAReadOnlyList)
{
    if (windows_leg()) {
        GTEST_SKIP() << "the read-only attribute is a case of its own there";
    }
    const bool as_other_user = geteuid() == 0;
    if (as_other_user && !other_user_can_run(rendez_path())) {
        GTEST_SKIP() << "running as root, and user " << other_uid << " cannot run " << rendez_path();
    }
    Workspace ws;
    ws.put("lista.txt", "b\na\n");
    ws.lock_folder_for_others();
    fs::permissions(ws.dir(), fs::perms::all);
    fs::permissions(ws.file("lista.txt"),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    if (as_other_user) {
        ASSERT_EQ(chown(ws.file("lista.txt").c_str(), other_uid, other_gid), 0);
    }
    Options options = rendez_with({"lista.txt"});
    options.other_user = as_other_user;
    const Outcome o = ws.run("", options);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "hibas:lista.txt\n");
    EXPECT_BYTES(ws.get("lista.txt"), "b\na\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(ws.dir()), fs::directory_iterator()), 1);
}

// Expects the file at `path` to be `uid`'s, of group `gid`, with `mode`.
void expect_owner(const fs::path& path, uid_t uid, gid_t gid, unsigned mode)
{
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, uid);
    EXPECT_EQ(st.st_gid, gid);
    EXPECT_EQ(st.st_mode & 07777, mode);
}

// Root sorting another user's list leaves it that user's, with its
// set-group-ID bit.
TEST(Rendez, KeepsTheOwnerWhenRunAsRoot)
{
    if (windows_leg()) {
        GTEST_SKIP() << "POSIX owners";
    }
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file to another user";
    }
    Workspace ws;
    ws.put("lista.txt", "b\na\n");
    ASSERT_EQ(chown(ws.file("lista.txt").c_str(), other_uid, other_gid), 0);
    ASSERT_EQ(chmod(ws.file("lista.txt").c_str(), 02640), 0);
    const Outcome o = ws.run("", rendez_with({"lista.txt"}));
    EXPECT_EQ(o.status, 0);
    EXPECT_BYTES(ws.get("lista.txt"), "a\nb\n");
    expect_owner(ws.file("lista.txt"), other_uid, other_gid, 02640);
}

// A user who is in the list's group but does not own it: the owner cannot
// be kept, the group is. Only root can make such a list and such a user.
TEST(Rendez, KeepsTheGroupWhereTheOwnerCannotBeKept)
{
    if (windows_leg()) {
        GTEST_SKIP() << "POSIX owners";
    }
    if (geteuid() != 0 || !other_user_can_run(rendez_path())) {
        GTEST_SKIP() << "needs root, to give the list to root and a group of user " << other_uid;
    }
    constexpr gid_t list_group = 100;
    Workspace ws;
    ws.put("lista.txt", "b\na\n");
    ws.let_others_through();
    ASSERT_EQ(chown(ws.dir().c_str(), other_uid, other_gid), 0);
    ASSERT_EQ(chown(ws.file("lista.txt").c_str(), 0, list_group), 0);
    ASSERT_EQ(chmod(ws.file("lista.txt").c_str(), 0664), 0);
    Options options = rendez_with({"lista.txt"});
    options.other_user = true;
    options.other_groups = {list_group};
    const Outcome o = ws.run("", options);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_BYTES(ws.get("lista.txt"), "a\nb\n");
    expect_owner(ws.file("lista.txt"), other_uid, list_group, 0664);
}

// Started to ignore a hangup (nohup), it goes on ignoring it: the hangup
// while it writes changes nothing, and the SIGTERM after it ends the run
// as it would have.
TEST(Rendez, IgnoresTheHangupItWasStartedToIgnore)
{
    if (windows_leg()) {
        GTEST_SKIP() << "the held write is injected with LD_PRELOAD";
    }
    Workspace ws;
    ws.put("lista.txt", "b\na\n");
    Options options = rendez_with({"lista.txt"});
    options.env = shim_env({{"SHIM_HOLD_WRITES_TO", "rendez-1.tmp"}});
    options.ignore_hangup = true;
    Started started = ws.start(options, Input::pipe);
    const bool made = eventually([&] { return fs::exists(ws.file("rendez-1.tmp")); });
    // The signals it ignores, as the system lists them: a handler would
    // take SIGHUP off this list, and would run nested in one for SIGTERM.
    const unsigned long long ignored = ignored_signals(started.pid);
    kill(started.pid, made ? SIGHUP : SIGKILL);
    kill(started.pid, SIGTERM);
    const Outcome o = ws.finish(std::move(started));
    ASSERT_TRUE(made) << "the new file never appeared";
    EXPECT_NE(ignored & (1ULL << (SIGHUP - 1)), 0U) << "SIGHUP is no longer ignored";
    EXPECT_EQ(o.status, 128 + SIGTERM);
    EXPECT_BYTES(ws.get("lista.txt"), "b\na\n");
    EXPECT_FALSE(fs::exists(ws.file("rendez-1.tmp")));
}

// A signal the very moment the new file has been made, before the program
// has done anything with it: it waits until the name is known, and the new
// file goes, whichever the signal.
class SignalAsTheNewFileIsMade : public testing::TestWithParam<int> {};

TEST_P(SignalAsTheNewFileIsMade, RemovesIt)
{
    if (windows_leg()) {
        GTEST_SKIP() << "the signal is raised by the LD_PRELOAD shim";
    }
    const int sig = GetParam();
    Workspace ws;
    ws.put("lista.txt", "b\na\n");
    Options options = rendez_with({"lista.txt"});
    options.env =
        shim_env({{"SHIM_SIGNAL_AFTER_OPEN_OF", "rendez-1.tmp"}, {"SHIM_SIGNAL", std::to_string(sig)}});
    const Outcome o = ws.run("", options);
    EXPECT_EQ(o.signal, sig);
    EXPECT_PRED_FORMAT2(same_listing, listing(ws.dir()),
                        (std::map<std::string, std::string>{{"lista.txt", "b\na\n"}}));
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalAsTheNewFileIsMade, testing::ValuesIn(ending_signals()), signal_name);

// Interrupted while it writes the sorted list, at its first bytes or
// part-way (the write is held there until the signal comes), it leaves the
// list as it was and no new file beside it, and ends by the signal, as a
// program without a handler would.
struct WriteMoment {
    const char* name;
    std::uintmax_t bytes;
};

// Moments print as their names.
void PrintTo(const WriteMoment& m, std::ostream* os)
{
    *os << m.name;
}

class Interrupted : public testing::TestWithParam<std::tuple<int, WriteMoment>> {};

TEST_P(Interrupted, LeavesTheListAndNoNewFile)
{
    if (windows_leg()) {
        GTEST_SKIP() << "the held write is injected with LD_PRELOAD; signals are POSIX";
    }
    const auto& [sig, moment] = GetParam();
    Workspace ws;
    // Out of order, and longer than a block, so that part-way is past a
    // first write.
    const std::string list = "zz\n" + numbered(60000, 1);
    ws.put("lista.txt", list);
    Options options = rendez_with({"lista.txt"});
    options.env = shim_env({{"SHIM_HOLD_WRITES_TO", "rendez-1.tmp"},
                            {"SHIM_HOLD_WRITES_AFTER", std::to_string(moment.bytes)},
                            {"SHIM_HELD", ws.side_file("held").string()}});
    Started started = ws.start(options, Input::pipe);
    const bool held = eventually([&] { return fs::exists(ws.side_file("held")); });
    kill(started.pid, held ? sig : SIGKILL);
    const Outcome o = ws.finish(std::move(started));
    ASSERT_TRUE(held) << "the write was never held";
    EXPECT_EQ(o.signal, sig) << "status " << o.status;
    EXPECT_PRED_FORMAT2(same_listing, listing(ws.dir()),
                        (std::map<std::string, std::string>{{"lista.txt", list}}));
}

INSTANTIATE_TEST_SUITE_P(Signals, Interrupted,
                         testing::Combine(testing::ValuesIn(ending_signals()),
                                          testing::Values(WriteMoment{"AtItsFirstBytes", 0},
                                                          WriteMoment{"PartWay", 100000})),
                         [](const auto& signal_and_moment) {
                             return signal_case_name(std::get<0>(signal_and_moment.param)) + "_" +
                                    std::get<1>(signal_and_moment.param).name;
                         });

// Two runs at once on one list: the one held while it writes its new file
// lets the other sort the list and replace it; then it replaces the list
// with its own sorted copy. Both end with status 0, the list is sorted, and
// no new file is left.
TEST(Rendez, TwiceAtOnceOnOneListSortsIt)
{
    if (windows_leg()) {
        GTEST_SKIP() << "the held write is injected with LD_PRELOAD";
    }
    Workspace ws;
    ws.put("lista.txt", "c\nb\na\n");
    Options held_options = rendez_with({"lista.txt"});
    held_options.env = shim_env({{"SHIM_HOLD_WRITES_TO", "rendez-1.tmp"},
                                 {"SHIM_RELEASE", ws.side_file("release").string()},
                                 {"SHIM_HELD", ws.side_file("held").string()}});
    Started first = ws.start(held_options, Input::pipe);
    const bool held = eventually([&] { return fs::exists(ws.side_file("held")); });
    Options other = rendez_with({"lista.txt"});
    other.streams = "second-";
    const Outcome second = ws.run("", other);
    const auto between = ws.get("lista.txt");
    write_file(ws.side_file("release"), "");
    const Outcome o = ws.finish(std::move(first));
    ASSERT_TRUE(held) << "the first run's write was never held";
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(second.out, "lista.txt: 3 sor rendezve\n");
    EXPECT_BYTES(between, "a\nb\nc\n");
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "lista.txt: 3 sor rendezve\n");
    EXPECT_PRED_FORMAT2(same_listing, listing(ws.dir()),
                        (std::map<std::string, std::string>{{"lista.txt", "a\nb\nc\n"}}));
}

// The sorted list keeps the list's extended attributes, its ACL among them,
// as it keeps the list's mode.
TEST(Rendez, KeepsTheListsAttributesAndAcl)
{
    if (windows_leg()) {
        GTEST_SKIP() << "POSIX attributes";
    }
    Workspace ws;
    ws.put("lista.txt", "b\na\n");
    if (!give_a_note_and_an_acl(ws.file("lista.txt"))) {
        GTEST_SKIP() << "the file system keeps no extended attributes or ACLs here";
    }
    const auto before = attributes(ws.file("lista.txt"));
    ASSERT_EQ(before.size(), 2U);
    const auto mode = fs::status(ws.file("lista.txt")).permissions();
    const Outcome o = ws.run("", rendez_with({"lista.txt"}));
    EXPECT_EQ(o.status, 0);
    EXPECT_BYTES(ws.get("lista.txt"), "a\nb\n");
    EXPECT_EQ(attributes(ws.file("lista.txt")), before);
    EXPECT_EQ(fs::status(ws.file("lista.txt")).permissions(), mode);
}

// A folder that cannot take the new file: the list stays as it was.
TEST(Rendez, LeavesAListInAFolderItCannotWriteTo)
{
    if (windows_leg()) {
        GTEST_SKIP() << "POSIX permissions";
    }
    if (geteuid() == 0 && !other_user_can_run(rendez_path())) {
        GTEST_SKIP() << "user " << other_uid << " cannot run " << rendez_path();
    }
    Workspace ws;
    ws.put("lista.txt", "b\na\n");
    // The list may be changed, but no name may be added to its folder.
    ws.lock_folder_for_others();
    Options options = rendez_with({"lista.txt"});
    options.other_user = geteuid() == 0;
    const Outcome o = ws.run("", options);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "hibas:lista.txt\n");
    EXPECT_BYTES(ws.get("lista.txt"), "b\na\n");
}

// A user who is not root keeps the set-user-ID bit of their list, and the
// set-group-ID bit where the group may run it: a write by such a user
// clears both, so they are set once the content is written.
class SetIdBits : public testing::TestWithParam<unsigned> {};

TEST_P(SetIdBits, StayForAUserWhoIsNotRoot)
{
    if (windows_leg()) {
        GTEST_SKIP() << "POSIX permissions";
    }
    const bool as_other_user = geteuid() == 0;
    if (as_other_user && !other_user_can_run(rendez_path())) {
        GTEST_SKIP() << "user " << other_uid << " cannot run " << rendez_path();
    }
    Workspace ws;
    ws.put("lista.txt", "b\na\n");
    if (as_other_user) {
        ws.let_others_through();
        ASSERT_EQ(chown(ws.dir().c_str(), other_uid, other_gid), 0);
        ASSERT_EQ(chown(ws.file("lista.txt").c_str(), other_uid, other_gid), 0);
    }
    ASSERT_EQ(chmod(ws.file("lista.txt").c_str(), GetParam()), 0);
    Options options = rendez_with({"lista.txt"});
    options.other_user = as_other_user;
    const Outcome o = ws.run("", options);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_BYTES(ws.get("lista.txt"), "a\nb\n");
    struct stat st {};
    ASSERT_EQ(stat(ws.file("lista.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, GetParam());
}

// Cases print as their modes.
std::string mode_name(const testing::TestParamInfo<unsigned>& mode)
{
    char name[16];
    std::snprintf(name, sizeof name, "Mode%04o", mode.param);
    return name;
}

INSTANTIATE_TEST_SUITE_P(Modes, SetIdBits, testing::Values(04644U, 02755U, 06750U), mode_name);

// The list's permissions stay with it.
TEST(Rendez, KeepsTheListsPermissions)
{
    if (windows_leg()) {
        GTEST_SKIP() << "POSIX permissions";
    }
    Workspace ws;
    ws.put("lista.txt", "b\na\n");
    const auto mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(ws.file("lista.txt"), mode);
    const Outcome o = ws.run("", rendez_with({"lista.txt"}));
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(fs::status(ws.file("lista.txt")).permissions(), mode);
}

// A list given by a symbolic link is sorted where it is: the link stays.
TEST(Rendez, SortsTheListALinkNames)
{
    if (windows_leg()) {
        GTEST_SKIP() << "symbolic links are POSIX here";
    }
    Workspace ws;
    fs::create_directory(ws.file("listak"));
    ws.put("listak/nevek.txt", "b\na\n");
    fs::create_symlink("listak/nevek.txt", ws.file("link.txt"));
    const Outcome o = ws.run("", rendez_with({"link.txt"}));
    EXPECT_EQ(o.status, 0);
    EXPECT_TRUE(fs::is_symlink(ws.file("link.txt")));
    EXPECT_BYTES(ws.get("listak/nevek.txt"), "a\nb\n");
}

// The copy of rendez.exe that waits for a line once its new file exists,
// started on "b\na\n" in lista.txt at a console; `made` tells whether it got
// that far.
Started start_waiting_at_the_new_file(const Workspace& ws, bool& made)
{
    ws.put("lista.txt", "b\na\n");
    Options options = rendez_with({"lista.txt"});
    options.program = RENDEZ_WAIT_PATH;
    Started started = ws.start(options, Input::terminal);
    made = eventually([&] {
        drain(started.input, started.screen);
        return fs::exists(ws.file("rendez-1.tmp")) && console_listens(started);
    });
    return started;
}

// Ctrl-C in the console while the sorted list is written (a copy of the
// program waits there for it) leaves the list as it was and no new file.
TEST(Rendez, CtrlCLeavesTheListAndNoNewFile)
{
    if (!windows_leg()) {
        GTEST_SKIP() << "Ctrl-C at a Windows console; the POSIX signals have cases of their own";
    }
    Workspace ws;
    bool made = false;
    Started started = start_waiting_at_the_new_file(ws, made);
    send(started.input, made ? "\x03" : "\r");
    const Outcome o = ws.finish(std::move(started));
    ASSERT_TRUE(made) << "the new file never appeared";
    // Wine ends the program with a status of its own; that it sorted
    // nothing shows in what it wrote.
    EXPECT_EQ(o.out.find("rendezve"), std::string::npos) << o.out;
    EXPECT_BYTES(ws.get("lista.txt"), "b\na\n");
    EXPECT_FALSE(fs::exists(ws.file("rendez-1.tmp")));
}

// On Windows a name is found as viragnev finds it: Explorer hides the
// extension, and Excel's lists are .csv. Reports show the name as given.
struct HiddenExtensionCase {
    const char* name;
    std::vector<std::string> files; // a trailing slash makes a folder
    const char* sorted;             // the file that is then sorted
    const char* given = "nevek";    // the name rendez is given
};

// Cases print as their names.
void PrintTo(const HiddenExtensionCase& c, std::ostream* os)
{
    *os << c.name;
}

class HiddenExtension : public testing::TestWithParam<HiddenExtensionCase> {};

TEST_P(HiddenExtension, FindsTheList)
{
    if (!windows_leg()) {
        GTEST_SKIP() << "only Windows hides extensions";
    }
    const HiddenExtensionCase& c = GetParam();
    Workspace ws;
    for (const std::string& f : c.files) {
        if (f.back() == '/') {
            fs::create_directory(ws.file(f));
        } else {
            ws.put(f, "b\na\n");
        }
    }
    const Outcome o = ws.run("", rendez_with({c.given}));
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.out, std::string(c.given) + ": 2 sor rendezve\r\n");
    for (const std::string& f : c.files) {
        if (f.back() != '/') {
            EXPECT_BYTES(ws.get(f), f == c.sorted ? "a\nb\n" : "b\na\n") << f;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HiddenExtension,
    testing::Values(HiddenExtensionCase{"Txt", {"nevek.txt"}, "nevek.txt"},
                    HiddenExtensionCase{"Csv", {"nevek.csv"}, "nevek.csv"},
                    HiddenExtensionCase{"TxtBeforeCsv", {"nevek.txt", "nevek.csv"}, "nevek.txt"},
                    HiddenExtensionCase{"PastAFolder", {"nevek/", "nevek.txt"}, "nevek.txt"},
                    HiddenExtensionCase{"AsGivenFirst", {"nevek", "nevek.txt"}, "nevek"},
                    // Renamed in Explorer with extensions hidden: the .txt is
                    // added to the name, not put in place of its own.
                    HiddenExtensionCase{"TxtAfterTxt", {"nevek.txt.txt"}, "nevek.txt.txt", "nevek.txt"}),
    case_name);

// A device name (COM1 and its kind) opens a device, which is no list: what
// opened is looked at before it is read, as reading it could wait for ever.
// Wine names its devices by links in its prefix's dosdevices folder, so the
// case makes COM7 a FIFO that it holds open, whose read would wait.
TEST(Rendez, LeavesADeviceNameAloneOnWindows)
{
    if (!windows_leg()) {
        GTEST_SKIP() << "device names are Windows'";
    }
    const std::string prefix = env_or("WINEPREFIX", "");
    if (prefix.empty()) {
        GTEST_SKIP() << "no wine prefix named in WINEPREFIX";
    }
    Workspace ws;
    const fs::path fifo = ws.dir().parent_path() / "io" / "com7";
    ASSERT_TRUE(make_fifo(fifo));
    // Open for reading and writing, so that neither end waits.
    const int held = open(fifo.c_str(), O_RDWR);
    ASSERT_GE(held, 0);
    const fs::path device = fs::path(prefix) / "dosdevices" / "com7";
    std::error_code ignored;
    fs::remove(device, ignored);
    fs::create_symlink(fifo, device);
    const Outcome o = ws.run("", rendez_with({"COM7"}));
    fs::remove(device, ignored);
    close(held);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, nl("hibas:COM7\n"));
}

// The read-only attribute: Windows would not let the sorted list take the
// list's place.
TEST(Rendez, LeavesAReadOnlyListOnWindows)
{
    if (!windows_leg()) {
        GTEST_SKIP() << "the read-only attribute is Windows'";
    }
    Workspace ws;
    ws.put("lista.txt", "b\na\n");
    // Wine shows a file that no one may write as read-only.
    fs::permissions(ws.file("lista.txt"),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const Outcome o = ws.run("", rendez_with({"lista.txt"}));
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "hibas:lista.txt\r\n");
    EXPECT_BYTES(ws.get("lista.txt"), "b\na\n");
}

// With no list named, it says how to use it.
TEST(Rendez, SaysHowToUseItWithoutAList)
{
    Workspace ws;
    const Outcome o = ws.run("", rendez_with({}));
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, nl(usage));
    EXPECT_EQ(o.err, "");
}

// "/?" asks for the usage on Windows, where it is the usual help switch and
// can name no file; on POSIX it names a file, here one that is not there.
TEST(Rendez, SlashQuestionMarkIsTheUsageOnWindows)
{
    Workspace ws;
    const Outcome o = ws.run("", rendez_with({"/?"}));
    if (windows_leg()) {
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(o.out, nl(usage));
        EXPECT_EQ(o.err, "");
    } else {
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err, "hibas:/?\n");
    }
}

// The options console tools have, up to `--`; a list named like one comes
// after `--`, or as ./--help.
struct OptionCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string sorted{}; // the list named "--help", if the case sorts it
};

// Cases print as their names.
void PrintTo(const OptionCase& c, std::ostream* os)
{
    *os << c.name;
}

class Option : public testing::TestWithParam<OptionCase> {};

TEST_P(Option, IsAnsweredAsConsoleToolsDo)
{
    const OptionCase& c = GetParam();
    Workspace ws;
    ws.put("--help", "b\na\n");
    ws.put("lista.txt", "d\nc\n");
    const Outcome o = ws.run("", rendez_with(c.args));
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.out, nl(c.out));
    EXPECT_EQ(o.err, "");
    EXPECT_BYTES(ws.get("--help"), c.sorted.empty() ? "b\na\n" : c.sorted);
    EXPECT_BYTES(ws.get("lista.txt"), "d\nc\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Option,
    testing::Values(
        OptionCase{"Help", {"--help"}, 0, usage}, OptionCase{"H", {"-h"}, 0, usage},
        OptionCase{"HelpBeforeAList", {"--help", "lista.txt"}, 0, usage},
        OptionCase{"HelpAfterAList", {"lista.txt", "-h"}, 0, usage},
        OptionCase{"Version", {"--version"}, 0, "rendez " VIRAGNEV_VALTOZAT "\n"},
        OptionCase{"NothingAfterTheEndOfOptions", {"--"}, 2, usage},
        OptionCase{
            "AListNamedHelpAfterTheEndOfOptions", {"--", "--help"}, 0, "--help: 2 sor rendezve\n", "a\nb\n"},
        OptionCase{"AListNamedHelpAsAPath", {"./--help"}, 0, "./--help: 2 sor rendezve\n", "a\nb\n"}),
    case_name);

// In a console of its own, as a drag onto rendez.exe starts it, it waits for
// Enter once it has said what it did; elsewhere it ends at once.
TEST(Rendez, WaitsForEnterInAConsoleOfItsOwn)
{
    Workspace ws;
    ws.put("lista.txt", "b\na\n");
    Started started = ws.start(rendez_with({"lista.txt"}), Input::terminal);
    const std::string said = nl("lista.txt: 2 sor rendezve\n");
    press_enter_when_asked(ws, started, std::chrono::milliseconds(0), said + nl(pause_line));
    const Outcome o = ws.finish(std::move(started));
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, said + (windows_leg() ? nl(pause_line) : ""));
    EXPECT_BYTES(ws.get("lista.txt"), "a\nb\n");
}

// Started from cmd, the console is cmd's and stays open after it: nothing is
// asked.
TEST(Rendez, AsksNothingInTheConsoleOfCmd)
{
    if (!windows_leg()) {
        GTEST_SKIP() << "cmd is Windows";
    }
    Workspace ws;
    ws.put("lista.txt", "b\na\n");
    Options options = rendez_with({"lista.txt"});
    options.through_cmd = true;
    const Outcome o = ws.finish(ws.start(options, Input::terminal));
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, nl("lista.txt: 2 sor rendezve\n"));
    EXPECT_BYTES(ws.get("lista.txt"), "a\nb\n");
}

// Lines typed while it works are not the Enter: a copy of rendez waits for
// a line once it has made its new file, and gets that line and one more.
TEST(Rendez, LinesTypedAheadAreNotTheEnter)
{
    if (!windows_leg()) {
        GTEST_SKIP() << "only a Windows console of its own asks for Enter";
    }
    Workspace ws;
    bool made = false;
    Started started = start_waiting_at_the_new_file(ws, made);
    EXPECT_TRUE(made) << "the new file never appeared";
    send(started.input, "tovabb\relore\r");
    const std::string said = nl("lista.txt: 2 sor rendezve\n");
    press_enter_when_asked(ws, started, std::chrono::milliseconds(1500), said + nl(pause_line));
    const Outcome o = ws.finish(std::move(started));
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, said + nl(pause_line));
    EXPECT_BYTES(ws.get("lista.txt"), "a\nb\n");
}

// Without line input, as a parent may leave the console, a key other than
// Enter does not end the wait, and Enter (a CR alone there) does.
TEST(Rendez, WaitsForEnterWithoutLineInput)
{
    if (!windows_leg()) {
        GTEST_SKIP() << "the launcher sets up a Windows console";
    }
    Workspace ws;
    ws.put("lista.txt", "b\na\n");
    Options options = under_launcher({"--in-mode", "1", "--alone"}, rendez_path());
    options.args.emplace_back("lista.txt");
    options.env = locale_env(false);
    Started started = ws.start(options, Input::terminal);
    const std::string said = nl("lista.txt: 2 sor rendezve\n");
    EXPECT_TRUE(eventually([&] {
        drain(started.input, started.screen);
        return ws.output_so_far() == said + nl(pause_line) && console_listens(started);
    })) << testing::PrintToString(ws.output_so_far());
    send(started.input, "x");
    // The time a user takes to read; a key other than Enter must not end it.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_TRUE(running(started)) << "a key other than Enter ended the wait";
    send(started.input, "\r");
    EXPECT_TRUE(eventually([&] { return !running(started); })) << "Enter did not end the wait";
    const Outcome o = ws.finish(std::move(started));
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, said + nl(pause_line));
    EXPECT_BYTES(ws.get("lista.txt"), "a\nb\n");
}

} // namespace
} // namespace viragnev_test
