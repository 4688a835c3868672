/*
 * Checks how values are looked up in INI text and how the bytes of a file become UTF-8, each
 * against results fixed in the tests. The file tests write bytes into a temporary folder and read
 * them back with ini::ReadProfileString, so decoding, lookup and the cut of long values are tried
 * together. The round trip and the random bytes call text::Encode, text::Decode and ini::FindValue
 * directly, with no file between. Loops reuse one file name, so each case counts on its write
 * replacing the one before.
 */
#include "support/TempDir.h"
#include "text/IniFile.h"
#include "text/TextEncoding.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tesselmo {
namespace {

using testing::TempDir;

// The bytes come back with their byte order mark in front, so the cases named "with BOM" add none
// themselves.
std::string Utf16(std::string_view utf8, bool littleEndian) {
    return text::Encode(utf8, littleEndian ? text::Encoding::Utf16LE : text::Encoding::Utf16BE);
}

struct LookupCase {
    const char* what;
    // A std::string and not a C string, since one case holds a NUL: its ten bytes are counted out,
    // or the text would end at the "a".
    std::string content;
    // The names asked for, which may be spelt unlike those in the content: "Messages" has to find
    // [messages].
    std::string section, key;
    std::string expected; // "<default>" when the default comes back
};

TEST(IniReader, Lookups) {
    // Blanks go before quotes do: k="  x  " keeps the blanks inside its quotes, while a bare "  a
    // b  " comes back as "a b". A repeated section is not merged with the first: with a=1 in the
    // first [S] and k=2 in the second, k gives the default.
    const std::vector<LookupCase> cases = {
        {"plain", "[S]\nk=v\n", "S", "k", "v"},
        {"empty value is not the default", "[S]\nk=\n", "S", "k", ""},
        {"missing key", "[S]\nother=v\n", "S", "k", "<default>"},
        {"missing section", "[T]\nk=v\n", "S", "k", "<default>"},
        {"key before any section", "k=v\n[S]\n", "S", "k", "<default>"},
        {"names ignore ASCII case", "[messages]\nSELECTDIR=v\n", "Messages", "SelectDir", "v"},
        {"blanks and tabs around names and values", " [ S ] \n\t k \t=\t  a b  \t\n", "S", "k", "a b"},
        {"double quotes dropped", "[S]\nk=\"  x  \"\n", "S", "k", "  x  "},
        {"single quotes dropped", "[S]\nk='x'\n", "S", "k", "x"},
        {"unmatched quotes kept", "[S]\nk=\"x'\n", "S", "k", "\"x'"},
        {"one quote kept", "[S]\nk=\"\n", "S", "k", "\""},
        {"first duplicate key wins", "[S]\nk=1\nk=2\n", "S", "k", "1"},
        {"first duplicate section wins", "[S]\na=1\n[S]\nk=2\n", "S", "k", "<default>"},
        {"CRLF", "[S]\r\nk=v\r\nz=w\r\n", "S", "k", "v"},
        {"CR alone", "[S]\rk=v\rz=w", "S", "z", "w"},
        {"no final line break", "[S]\nk=v", "S", "k", "v"},
        {"equals in value", "[S]\nk=a=b\n", "S", "k", "a=b"},
        {"a ; line is a key of its own", "[S]\n;k=c\nk=v\n", "S", "k", "v"},
        {"section ends at the next", "[S]\n[T]\nk=v\n", "S", "k", "<default>"},
        {"dotted key", "[Translations]\nlblDir.Caption=Ziel\n", "Translations", "lblDir.Caption", "Ziel"},
        {"key of suffix alone", "[Translations]\n.Caption=X\n", "Translations", ".Caption", "X"},
        {"non-ASCII value", "[S]\nk=\xE6\x96\x87\xE4\xBB\xB6\xE5\xA4\xB9\n", "S", "k",
         "\xE6\x96\x87\xE4\xBB\xB6\xE5\xA4\xB9"},
        // As for a caller of the profile service, a NUL ends the value.
        {"NUL byte in value", std::string("[S]\nk=a\0b\n", 10), "S", "k", "a"},
        {"names asked for with blanks", "[S]\nk=v\n", " S\t", "  k ", "v"},
        {"header to its last bracket", "[a]b]\nk=v\n", "a]b", "k", "v"},
        {"header a]b] is not a", "[a]b]\nk=v\n", "a", "k", "<default>"},
        {"semicolon line is a key", "[S]\n;k=c\n", "S", ";k", "c"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        const auto file = dir.Write("case.ini", c.content);
        // The marker keeps an empty value apart from a missing one: "k=" must give "", a missing
        // key must give DEF.
        const std::string expected = c.expected == "<default>" ? "DEF" : c.expected;
        EXPECT_EQ(ini::ReadProfileString(file, c.section, c.key, "DEF"), expected) << c.what;
    }
}

TEST(IniReader, MissingFileOrFolderGivesTheDefault) {
    TempDir dir;
    EXPECT_EQ(ini::ReadProfileString(dir / "none.ini", "S", "k", "d"), "d");
    // A folder exists but cannot be read as a file, so this is a different failure from the
    // missing name above.
    std::filesystem::create_directory(dir / "folder.ini");
    EXPECT_EQ(ini::ReadProfileString(dir / "folder.ini", "S", "k", "d"), "d");
}

// The size limit and what an unreadable file gives are the caller's: the language files have
// a limit, the settings file gives the empty text for a file it cannot read.
TEST(IniReader, TheCallerSetsTheLimitAndWhatAnUnreadableFileGives) {
    TempDir dir;
    // Eight bytes, one more than the limit of 7 in the small policies, so those must treat the
    // file as unreadable.
    dir.Write("small.ini", "[S]\nk=v\n");
    // Readable, but without the key k: even a policy that gives the empty text must return the
    // default here.
    dir.Write("other.ini", "[S]\nj=v\n");
    std::filesystem::create_directory(dir / "folder.ini");
    const ini::ReadPolicy service;
    const ini::ReadPolicy empty{.whenUnreadable = ini::WhenUnreadable::GiveEmpty};
    const ini::ReadPolicy small{.maxBytes = 7};
    const ini::ReadPolicy smallEmpty{.maxBytes = 7, .whenUnreadable = ini::WhenUnreadable::GiveEmpty};
    struct Case {
        const char* file;
        ini::ReadPolicy policy;
        const char* expected;
    };
    // GiveEmpty is for a file that is there but cannot be used: the folder and the file over its
    // limit give "", while none.ini, which does not exist, still gives "d".
    const Case cases[] = {
        {"small.ini", service, "v"},         {"small.ini", empty, "v"},    {"small.ini", small, "d"},
        {"small.ini", smallEmpty, ""},       {"other.ini", empty, "d"},    {"none.ini", empty, "d"},
        {"none.ini", smallEmpty, "d"},       {"folder.ini", service, "d"}, {"folder.ini", empty, ""},
        {"other.ini", {.maxBytes = 8}, "d"},
    };
    for (const Case& c : cases) {
        // The cases have no names, so the message is made of the file, the limit and the policy.
        EXPECT_EQ(ini::ReadProfileString(dir / c.file, "S", "k", "d", c.policy), c.expected)
            << c.file << " limit " << c.policy.maxBytes << " empty "
            << (c.policy.whenUnreadable == ini::WhenUnreadable::GiveEmpty);
    }
}

TEST(IniReader, Encodings) {
    // The literal is split before the "e" because a hex escape takes every hex digit that follows,
    // and "\x9Fe" would be one escape too large for a char. The text holds characters of two,
    // three and four UTF-8 bytes.
    const std::string content = "[S]\r\nk=Gr\xC3\xBC\xC3\x9F"
                                "e \xE2\x82\xAC \xF0\x9F\x98\x80\r\n";
    const std::string value = "Gr\xC3\xBC\xC3\x9F"
                              "e \xE2\x82\xAC \xF0\x9F\x98\x80";
    struct Case {
        const char* what;
        std::string bytes;
        std::string expected;
    };
    // The bytes FC and DF followed by "e" are not valid UTF-8, so that file must be taken as
    // Windows-1252, where 80 is the euro sign. The last case adds one byte to whole UTF-16 units;
    // the half unit must not spoil the value before it.
    const std::vector<Case> cases = {
        {"UTF-8", content, value},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + content, value},
        {"UTF-16LE with BOM", Utf16(content, true), value},
        {"UTF-16BE with BOM", Utf16(content, false), value},
        {"Windows-1252",
         "[S]\nk=Gr\xFC\xDF"
         "e \x80\n",
         "Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC"},
        {"truncated UTF-16", Utf16("[S]\nk=v\n", true) + "\x41", "v"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        const auto file = dir.Write("enc.ini", c.bytes);
        EXPECT_EQ(ini::ReadProfileString(file, "S", "k", "DEF"), c.expected) << c.what;
    }
}

TEST(IniReader, EncodingsSurviveARoundTrip) {
    const std::string utf8 = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\r\n";
    for (auto encoding :
         {text::Encoding::Utf8, text::Encoding::Utf8Bom, text::Encoding::Utf16LE, text::Encoding::Utf16BE}) {
        const text::Decoded decoded = text::Decode(text::Encode(utf8, encoding));
        EXPECT_EQ(decoded.utf8, utf8);
        // The text alone cannot tell UTF-8 with a BOM from UTF-8 without one, so the encoding
        // found is compared too.
        EXPECT_EQ(decoded.encoding, encoding);
    }
    std::string all1252;
    // Each byte but NUL once. 80 comes right after 7F with no lead byte, so the whole is not valid
    // UTF-8; the bytes Windows-1252 leaves undefined, such as 81, must survive the way back as
    // well.
    for (int b = 1; b < 256; ++b)
        all1252 += static_cast<char>(b);
    const text::Decoded decoded = text::Decode(all1252);
    EXPECT_EQ(decoded.encoding, text::Encoding::Windows1252);
    EXPECT_TRUE(text::IsValidUtf8(decoded.utf8));
    EXPECT_EQ(text::Encode(decoded.utf8, text::Encoding::Windows1252), all1252);
}

TEST(IniReader, LongValuesAreCutAt2047Utf16UnitsNeverInsideACharacter) {
    TempDir dir;
    const std::string ascii(3000, 'a');
    auto file = dir.Write("long.ini", "[S]\nk=" + ascii + "\n");
    EXPECT_EQ(ini::ReadProfileString(file, "S", "k", ""), std::string(2047, 'a'));

    std::string wide;
    for (int i = 0; i < 2100; ++i)
        wide += "\xE2\x82\xAC"; // three bytes each
    file = dir.Write("long.ini", "[S]\nk=" + wide + "\n");
    const std::string value = ini::ReadProfileString(file, "S", "k", "");
    // The limit counts UTF-16 units, not bytes: 2047 euro signs are 2047 units but 6141 bytes.
    EXPECT_EQ(value.size(), 2047u * 3);
    EXPECT_TRUE(text::IsValidUtf8(value));

    file = dir.Write("long.ini", "[S]\nk=" + std::string(2047, 'b') + "\n");
    EXPECT_EQ(ini::ReadProfileString(file, "S", "k", "").size(), 2047u);

    // A character beyond the BMP takes two of the 2047 units; one that does not fit whole
    // is left out whole.
    const std::string smile = "\xF0\x9F\x98\x80";
    // 2045 units and the pair make exactly 2047, so the pair stays and only the "z" is cut.
    file = dir.Write("long.ini", "[S]\nk=" + std::string(2045, 'c') + smile + "z\n");
    EXPECT_EQ(ini::ReadProfileString(file, "S", "k", ""), std::string(2045, 'c') + smile);
    // Here the pair would end at unit 2048. It goes whole, and the "z" after it must not move up
    // into the one free unit.
    file = dir.Write("long.ini", "[S]\nk=" + std::string(2046, 'c') + smile + "z\n");
    EXPECT_EQ(ini::ReadProfileString(file, "S", "k", ""), std::string(2046, 'c'));
    std::string smiles;
    for (int i = 0; i < 1100; ++i)
        smiles += smile;
    file = dir.Write("long.ini", "[S]\nk=" + smiles + "\n");
    // 1023 pairs fill 2046 units and the next would end at 2048, so one unit stays unused.
    EXPECT_EQ(ini::ReadProfileString(file, "S", "k", "").size(), 1023u * 4);
}

TEST(IniReader, ArbitraryBytesNeverCrashAndGiveValidText) {
    // A fixed seed, so that a failing round comes again on the next run with the same library.
    std::mt19937 random(20261220);
    std::uniform_int_distribution<int> byte(0, 255);
    const std::string alphabet = "[]=;\"'\r\n \tSk";
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        // Lengths run from 0 to 399 and wrap: round 57 has 399 bytes, round 58 has 406 % 400 = 6.
        const int length = round * 7 % 400;
        for (int i = 0; i < length; ++i) {
            const int b = byte(random);
            // Half of the draws become characters that mean something to the reader, so that
            // headers, keys and quotes do turn up; the other half are raw high bytes, which seldom
            // form valid UTF-8.
            bytes += b < 128 ? alphabet[static_cast<std::size_t>(b) % alphabet.size()] : static_cast<char>(b);
        }
        // Every third round starts with a UTF-16 mark, big endian in even rounds and little endian
        // in odd ones. Round 0 is the mark with nothing after it.
        if (round % 3 == 0)
            bytes = (round % 2 ? "\xFF\xFE" : "\xFE\xFF") + bytes;
        const text::Decoded decoded = text::Decode(bytes);
        ASSERT_TRUE(text::IsValidUtf8(decoded.utf8));
        const auto value = ini::FindValue(decoded.utf8, "S", "k");
        if (value) {
            ASSERT_TRUE(text::IsValidUtf8(*value));
        }
    }
}

} // namespace
} // namespace tesselmo
