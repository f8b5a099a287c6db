// Encodings: a UTF-8 list with accented letters against one that cannot be
// UTF-8 (ANSI, as Excel saves it) is told after the run, with status 4; the
// results keep the first-name list's UTF-8 signature.

#include "harness/lists.hpp"
#include "harness/workspace.hpp"
#include "merge_table.hpp"

namespace viragnev_test {
namespace {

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

} // namespace
} // namespace viragnev_test
