// Encodings: a list's UTF-8 signature, which is no part of its first entry,
// also when a pipe brings it a byte at a time; a UTF-16 list, which cannot be
// compared; a UTF-8 list with accented letters against one that cannot be
// UTF-8 (ANSI, as Excel saves it), told after the run with status 4; and the
// results, which keep the first-name list's UTF-8 signature.

#include "harness/lists.hpp"
#include "harness/workspace.hpp"
#include "input_error_table.hpp"
#include "merge_table.hpp"

namespace viragnev_test {
namespace {

// The UTF-8 signature in merges.
std::vector<MergeCase> signature_cases()
{
    return {
        // Notepad and Excel begin a list saved as UTF-8 with its signature,
        // EF BB BF: no part of the first entry, which then matches, and no
        // disorder either. Anywhere else the three bytes are an entry's own.
        // The results then begin with the signature too.
        {"SignatureBeforeTheFirstNames", flowers, utf8_signature + firsts, utf8_signature + "Rozsa\n",
         utf8_signature + "Anna\nZsuzsa\n"},
        {"SignatureBeforeTheFlowers", "\xef\xbb\xbfRozsa\nViola\n", "Rozsa\nZsuzsa\n", "Rozsa\n", "Zsuzsa\n"},
        {"SignatureBeforeBothAsNotepadSavesThem",
         "\xef\xbb\xbf"
         "Anna\r\nRozsa\r\n",
         "\xef\xbb\xbf"
         "Anna\r\nBela\r\n",
         utf8_signature + "Anna\n", utf8_signature + "Bela\n"},
        {"SignatureAloneIsAnEmptyFirstNameList", flowers, utf8_signature, utf8_signature, utf8_signature},
        {"SignatureAloneIsAnEmptyFlowerList", "\xef\xbb\xbf", firsts, "", firsts},
        {"SignatureBeforeAnEmptyLine", "\xef\xbb\xbf\nRozsa\n", "\nAnna\n", "\n", "Anna\n"},
        {"SignatureBeforeALastLineWithoutLineEnd", utf8_signature + "Rozsa", utf8_signature + "Rozsa",
         utf8_signature + "Rozsa\n", utf8_signature},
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
    };
}

INSTANTIATE_TEST_SUITE_P(Cases, Merge, testing::ValuesIn(signature_cases()), case_name);

// A list in UTF-16 cannot be merged: reported before any result exists.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputError,
    testing::Combine(
        testing::Values(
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
    input_error_name);

// A list from a pipe whose first bytes come one at a time: whether it starts
// with an encoding signature is told from as many bytes as that takes.
struct SignatureCase {
    const char* name;
    std::string firsts; // written to the pipe one byte at a time at first
    int status;
    std::string err;
    std::string kozos;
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
        EXPECT_BYTES(ws.get("kozosnev.txt"), c.kozos);
        EXPECT_BYTES(ws.get("kereszt.txt"), *c.kereszt);
    } else {
        EXPECT_FALSE(fs::exists(ws.file("kozosnev.txt")));
        EXPECT_FALSE(fs::exists(ws.file("kereszt.txt")));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SignatureInAPipe,
    testing::Values(SignatureCase{"Utf8",
                                  "\xef\xbb\xbf"
                                  "Anna\nRozsa\n",
                                  0, "", utf8_signature, utf8_signature + "Anna\nRozsa\n"},
                    SignatureCase{"Utf16",
                                  std::string("\xff\xfe"
                                              "A\0\n\0",
                                              6),
                                  1, "hibas:cso\n", "", std::nullopt},
                    SignatureCase{"TwoBytesOfTheSignature", "\xef\xbb\n", 0, "", "", "\xef\xbb\n"}),
    case_name);

// A list from a pipe that has sent a whole signature and then pauses: what
// it means is told at once, not after the pause. A UTF-8 signature lets the
// run go on (the results are created); a UTF-16 one ends it.
struct PausedSignatureCase {
    const char* name;
    std::string signature; // sent first; the rest comes once the program has acted on it
    std::string rest;      // for a run that goes on
    bool results_during_the_pause;
    int status;
    std::string err;
};

// Cases print as their names, not as raw bytes.
void PrintTo(const PausedSignatureCase& c, std::ostream* os)
{
    *os << c.name;
}

class SignatureThenAPause : public testing::TestWithParam<PausedSignatureCase> {};

TEST_P(SignatureThenAPause, IsToldDuringThePause)
{
    if (windows_leg()) {
        GTEST_SKIP() << "named pipes are POSIX";
    }
    const PausedSignatureCase& c = GetParam();
    Workspace ws;
    ASSERT_EQ(mkfifo(ws.file("cso").c_str(), 0600), 0);
    ws.put("viragok.txt", flowers);
    const Started started = ws.start(Options{}, Input::pipe);
    send(started.input, "viragok.txt\ncso\n");
    int fd = -1;
    EXPECT_TRUE(eventually([&] { return (fd = open(ws.file("cso").c_str(), O_WRONLY | O_NONBLOCK)) >= 0; }));
    if (fd >= 0) {
        fcntl(fd, F_SETFL, 0);
        send(fd, c.signature);
        const bool told = eventually([&] {
            return c.results_during_the_pause ? fs::exists(ws.file("kereszt.txt"))
                                              : ws.error_so_far() == c.err;
        });
        EXPECT_TRUE(told) << "nothing happened while the pipe paused after the signature";
        // A program that has ended reads no more.
        if (c.results_during_the_pause) {
            send(fd, c.rest);
        }
        close(fd);
    }
    const Outcome o = ws.finish(started);
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.err, c.err);
}

INSTANTIATE_TEST_SUITE_P(Cases, SignatureThenAPause,
                         testing::Values(PausedSignatureCase{"Utf8", utf8_signature, "Anna\n", true, 0, ""},
                                         PausedSignatureCase{"Utf16", "\xff\xfe", "", false, 1,
                                                             "hibas:cso\n"}),
                         case_name);

// Rózsa and Zsófia in UTF-8 and in code page 1250.
const std::string rozsa_utf8 = "R\xc3\xb3zsa";
const std::string rozsa_ansi = "R\xf3zsa";
const std::string zsofia_utf8 = "Zs\xc3\xb3"
                                "fia";
const std::string zsofia_ansi = "Zs\xf3"
                                "fia";

std::vector<MergeCase> encoding_cases()
{
    const std::string told_firsts = "kodolas:nevek.txt\n";
    const std::string told_flowers = "kodolas:viragok.txt\n";
    // Megabytes of ASCII before the one line that tells.
    const std::string ascii = numbered(60000, 1);
    return {
        {"Utf8FlowersAnsiFirstNames", rozsa_utf8 + "\n", "Anna\n" + rozsa_ansi + "\n", "",
         "Anna\n" + rozsa_ansi + "\n", told_firsts},
        {"AnsiFlowersUtf8FirstNames", rozsa_ansi + "\n", "Anna\n" + rozsa_utf8 + "\n", "",
         "Anna\n" + rozsa_utf8 + "\n", told_flowers},
        // A list of ASCII alone fits either encoding.
        {"AsciiFlowersAnsiFirstNames", "Rozsa\n", "Rozsa\n" + rozsa_ansi + "\n", "Rozsa\n", rozsa_ansi + "\n",
         ""},
        {"AnsiFlowersAsciiFirstNames", rozsa_ansi + "\n", "Anna\n", "", "Anna\n", ""},
        {"AsciiFlowersUtf8FirstNames", "Rozsa\n", "Rozsa\n" + rozsa_utf8 + "\n", "Rozsa\n", rozsa_utf8 + "\n",
         ""},
        {"BothUtf8", rozsa_utf8 + "\n", rozsa_utf8 + "\n" + zsofia_utf8 + "\n", rozsa_utf8 + "\n",
         zsofia_utf8 + "\n", ""},
        {"BothAnsi", rozsa_ansi + "\n", rozsa_ansi + "\n" + zsofia_ansi + "\n", rozsa_ansi + "\n",
         zsofia_ansi + "\n", ""},
        // The signature is no letter: an ASCII list with it still fits ANSI.
        {"SignatureIsNoLetter", utf8_signature + "Rozsa\n", rozsa_ansi + "\n", "", rozsa_ansi + "\n", ""},
        {"SignatureAndAnAccentedLetter", utf8_signature + rozsa_utf8 + "\n", rozsa_ansi + "\n", "",
         rozsa_ansi + "\n", told_firsts},
        // A letter of four bytes (U+1F339) and one of three (U+20AC).
        {"FourByteLetter", "\xf0\x9f\x8c\xb9\n", rozsa_ansi + "\n", "", rozsa_ansi + "\n", told_firsts},
        {"ThreeByteLetter", "\xe2\x82\xac\n", rozsa_ansi + "\n", "", rozsa_ansi + "\n", told_firsts},
        // Bytes that only look like UTF-8: an overlong form of "A" and of
        // "/", a surrogate, a value past U+10FFFF, a byte that never leads.
        {"OverlongTwoBytes", rozsa_utf8 + "\n", "A\xc1\x81\n", "", "A\xc1\x81\n", told_firsts},
        {"OverlongThreeBytes", rozsa_utf8 + "\n", "A\xe0\x80\xaf\n", "", "A\xe0\x80\xaf\n", told_firsts},
        {"Surrogate", rozsa_utf8 + "\n", "A\xed\xa0\x80\n", "", "A\xed\xa0\x80\n", told_firsts},
        {"PastTheLastCodePoint", rozsa_utf8 + "\n", "A\xf4\x90\x80\x80\n", "", "A\xf4\x90\x80\x80\n",
         told_firsts},
        {"ByteThatNeverLeads", rozsa_utf8 + "\n", "A\xf5\x80\x80\x80\n", "", "A\xf5\x80\x80\x80\n",
         told_firsts},
        // The highest and lowest of each length are UTF-8.
        {"EdgesOfEachLength",
         "\xc2\x80\xdf\xbf\xe0\xa0\x80\xed\x9f\xbf\xee\x80\x80\xf0\x90\x80\x80\xf4\x8f\xbf\xbf\n",
         rozsa_ansi + "\n", "", rozsa_ansi + "\n", told_firsts},
        // A sequence cut short, by a line end and by the end of the list.
        {"SequenceCutByALineEnd", rozsa_utf8 + "\n", "R\xc3\nR\xc3\xb3zsa\n", rozsa_utf8 + "\n", "R\xc3\n",
         told_firsts},
        {"SequenceCutByTheEndOfTheList", rozsa_utf8 + "\n\xe2\x82", rozsa_utf8 + "\n", rozsa_utf8 + "\n", "",
         told_flowers},
        // The one line that tells comes after megabytes of ASCII.
        {"AccentedLetterAfterMegabytes", ascii + zsofia_utf8 + "\n", zsofia_ansi + "\n", "",
         zsofia_ansi + "\n", told_firsts},
        {"AnsiLetterAfterMegabytes", rozsa_utf8 + "\n", ascii + zsofia_ansi + "\n", "",
         ascii + zsofia_ansi + "\n", told_firsts},
        // And what only looks like a letter of two bytes, and the lowest and
        // highest of those, where the later reads' check takes them.
        {"OverlongTwoBytesAfterMegabytes", rozsa_utf8 + "\n", ascii + "Zz\xc1\x81\n", "",
         ascii + "Zz\xc1\x81\n", told_firsts},
        {"NoContinuationAfterALeadAfterMegabytes", rozsa_utf8 + "\n", ascii + "Zz\xc3\xc0\n", "",
         ascii + "Zz\xc3\xc0\n", told_firsts},
        {"TwoByteEdgesAfterMegabytes", rozsa_ansi + "\n", ascii + "Zz\xc2\x80\xdf\xbf\n", "",
         ascii + "Zz\xc2\x80\xdf\xbf\n", told_flowers},
        // The first CR of a list, where the later reads' check stops
        // looking for CRs, in the stretch that holds bytes that are no
        // UTF-8: that stretch is still checked.
        {"OverlongTwoBytesBesideTheFirstCrAfterMegabytes", rozsa_utf8 + "\n", ascii + "Zz\xc1\x81\r\n", "",
         ascii + "Zz\xc1\x81\n", told_firsts},
        // A lead at the end of the later reads' first stretch of 64 bytes,
        // with no continuation after it, and a lone continuation byte two
        // stretches on: neither is UTF-8, so neither list is, and ANSI
        // first names are told of nothing. Were the lead's continuation
        // still awaited across the stretch between, that byte would pass
        // for it.
        {"LoneLeadAndLoneContinuationStretchesApartAfterTheFirstRead",
         std::string(VIRAGNEV_READ_SIZE + 63, 'x') + "\xc3" + std::string(64, 'x') + "\xa1" +
             std::string(100, 'x') + "\n",
         rozsa_ansi + "\n", "", rozsa_ansi + "\n", ""},
        // Both told: the order first, then the encoding.
        {"AfterTheOrderReport", rozsa_utf8 + "\n", "Zoe\n" + rozsa_ansi + "\nAnna\n", "",
         "Zoe\n" + rozsa_ansi + "\nAnna\n", "rendezetlen:nevek.txt\n" + told_firsts},
        // The results begin with the signature when the first-name list does,
        // with common names and without.
        {"ResultsKeepTheSignatureOfTheFirstNames", flowers, utf8_signature + firsts,
         utf8_signature + "Rozsa\n", utf8_signature + "Anna\nZsuzsa\n", ""},
        {"ResultsKeepTheSignatureWithoutCommonNames", "Ibolya\n", utf8_signature + "Anna\n", utf8_signature,
         utf8_signature + "Anna\n", ""},
        {"SignatureOfTheFlowersStaysOutOfTheResults", utf8_signature + "Rozsa\n", "Anna\nRozsa\n", "Rozsa\n",
         "Anna\n", ""},
        {"SignatureAloneGivesResultsWithIt", flowers, utf8_signature, utf8_signature, utf8_signature, ""},
    };
}

INSTANTIATE_TEST_SUITE_P(Encoding, Merge, testing::ValuesIn(encoding_cases()), case_name);

// The UTF-8 check takes a list 64 bytes at a time, and carries what is still
// due of a letter from one stretch into the next; only a read of the full
// size has stretches that the end of a read does not cut. Each case puts one
// letter, whole or cut short, in one line of a list, with its lead byte at
// one of the 64 places of a stretch; the lines are read whole in one read,
// the first, or the one after it, which the refill's own check takes.
std::string padded_to(std::size_t at, const std::string& start, std::size_t place)
{
    std::string line = start;
    line.append((place + 64 - (at + line.size()) % 64) % 64, 'A');
    return line;
}

// What fills the first read, and sorts before the lines of the cases.
const std::string first_read = std::string(VIRAGNEV_READ_SIZE - 1, '0') + "\n";

const std::string two_bytes = "\xc3\xa1";
const std::string three_bytes = "\xe2\x82\xac";
const std::string four_bytes = "\xf0\x9f\x8c\xb9";

// Whole letters of two, three and four bytes at every place, one in a
// stretch: UTF-8, and the first names' "á" matches nothing.
TEST(Utf8Stretches, WholeLettersAtEveryPlaceAreUtf8)
{
    // Lines that end in a LF alone, in CR LF, and every other one in CR LF;
    // in the first read, and in the next.
    for (const int cr_every : {0, 1, 2}) {
        for (const bool next_read : {false, true}) {
            SCOPED_TRACE("a CR before every " + std::to_string(cr_every) + "th line feed (0: none)" +
                         (next_read ? ", after the first read" : ""));
            std::string list = next_read ? first_read : "";
            int line = 0;
            for (std::size_t place = 0; place < 64; ++place) {
                for (const std::string& letter : {two_bytes, three_bytes, four_bytes}) {
                    // Numbered, so that the list is sorted.
                    const std::string number = std::to_string(1000 + line);
                    list += padded_to(list.size(), number, place) + letter;
                    // No other letter in the stretches this one touches, so that
                    // a stretch of two-byte letters takes the whole-stretch look.
                    list += padded_to(list.size(), "", 0) + std::string(63, 'A');
                    list += cr_every > 0 && line % cr_every == 0 ? "\r\n" : "\n";
                    ++line;
                }
            }
            expect_merge({"whole letters", list, two_bytes + "\n", "", two_bytes + "\n"});
        }
    }
}

// A letter cut short, its lead (and any continuation before the cut) at
// every place: followed by ASCII up to the next stretch and then the
// continuations still due, or by one ASCII byte in place of a continuation
// and then the rest. The check must carry one or two continuations due into
// the next stretch, and neither pass it over as ASCII nor take it as a
// stretch of two-byte letters.
TEST(Utf8Stretches, LettersCutShortAtEveryPlaceAreNoUtf8)
{
    struct Cut {
        const char* name;
        std::string before; // lead and any continuation before the cut
        std::string after;  // the continuations after it
        bool to_next_stretch;
    };
    const Cut cuts[] = {
        {"two bytes, one due, ASCII to the next stretch", "\xc3", "\xa1", true},
        {"three bytes, two due, ASCII to the next stretch", "\xe2", "\x82\xac", true},
        {"three bytes, one due, ASCII to the next stretch", "\xe2\x82", "\xac", true},
        {"three bytes, ASCII in place of the first continuation", "\xe2", "\xac", false},
    };
    for (const bool next_read : {false, true}) {
        for (std::size_t place = 0; place < 64; ++place) {
            for (const Cut& cut : cuts) {
                SCOPED_TRACE(std::string(cut.name) + ", lead at place " + std::to_string(place) +
                             (next_read ? ", after the first read" : ""));
                std::string list = next_read ? first_read : "";
                list += padded_to(list.size(), "Z", place) + cut.before;
                list += cut.to_next_stretch ? std::string(64 - list.size() % 64, 'B') : "B";
                list += cut.after + "\n";
                expect_merge(
                    {cut.name, list, two_bytes + "\n", "", two_bytes + "\n", "kodolas:viragok.txt\n"});
                if (HasFailure()) {
                    return;
                }
            }
        }
    }
}

} // namespace
} // namespace viragnev_test
