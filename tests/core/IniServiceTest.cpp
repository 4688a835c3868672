// Our INI reader and writer against the Windows profile service itself
// (GetPrivateProfileStringW / WritePrivateProfileStringW), on the same files. Only a Windows
// build can run it; under Wine it runs in the test command. Every case must agree, or
// stand in the table of intended differences with its reason.

#include "text/IniFile.h"
#include "text/TextEncoding.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <windows.h>
// windows.h names the old win.ini writer so; here the name is ours.
#undef WriteProfileString
#endif

namespace tesselmo {
namespace {

using testing::TempDir;

// Where we differ from the service on purpose, by case name, and why.
const std::map<std::string_view, std::string_view>& IntendedDifferences() {
    // Looked up by the exact case name from both corpora, so renaming a case means renaming it
    // here too. An entry does not switch its case off: the tests then demand that the two sides
    // differ, and fail once they agree. The table and the corpora stand outside the Windows part,
    // so the check of the names runs on every system.
    static const std::map<std::string_view, std::string_view> table = {
        {"utf8 without BOM, non-ASCII",
         "a file without a BOM is read as UTF-8 when it is valid UTF-8 (what our own files and the "
         "language files are); the service reads it in the ANSI code page"},
        {"surrogate pair at the cut",
         "the cut at 2047 UTF-16 units never splits a character: we return 2046 units, the service "
         "ends in a lone high surrogate"},
        {"write blanks at the ends of a value",
         "a value with blanks at its ends is written in double quotes, so that it reads back as "
         "written; the service writes it bare and its own read then drops the blanks"},
        {"write a value in quotes",
         "a value in quotes is written in a second pair, so that it reads back with its quotes; the "
         "service's read takes the quotes away"},
        {"write a non-ASCII value to a new file",
         "a new file is UTF-8 without a BOM, like the language files; the service reads such a file "
         "in the ANSI code page (the same difference as for reading)"},
        {"write to an empty section name",
         "an empty or blank section name is refused: no header names it here; Wine's service files "
         "the key among those above the first header"},
        {"write to a blank section name", "the same as for an empty section name"},
        {"write a value with a NUL",
         "a value with a NUL is refused, since every reader ends it there and it could not read back "
         "as written; the service's caller can only pass the part before the NUL, which it writes"},
        {"write into a read-only file",
         "a read-only file is refused, as Windows' own service refuses it; Wine's, run as root as the "
         "tests are here, writes it anyway"},
    };
    return table;
}

#ifdef _WIN32

// Turns our UTF-8 into the UTF-16 the service takes and gives, so that both sides are compared in
// the same units.
std::wstring Wide(std::string_view utf8) {
    // MultiByteToWideChar fails for a length of zero, so the empty text is answered before it is
    // called.
    if (utf8.empty())
        return {};
    // With no output buffer the call only returns how many units are needed: 2 for the four bytes
    // of a character beyond the BMP. Since the length is passed, no terminating NUL is counted,
    // and a NUL inside the text is converted like any other character.
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

// The size of buffer the program's own reads would give the service: 2047 characters and
// the terminating NUL.
constexpr DWORD ServiceBuffer = 2048;

// Asks the service the same question OurRead asks our reader. The names and the default go in as C
// strings, so the service sees each only up to its first NUL.
std::wstring ServiceRead(const std::filesystem::path& file, std::string_view section, std::string_view key,
                         std::string_view defaultValue) {
    std::vector<wchar_t> buffer(ServiceBuffer, L'\0');
    const std::wstring wideSection = Wide(section), wideKey = Wide(key), wideDefault = Wide(defaultValue);
    // Empty names go in as pointers to an empty string, never as null: for a null section or key
    // the service would list the names it finds instead of reading a value.
    const DWORD length = GetPrivateProfileStringW(wideSection.c_str(), wideKey.c_str(), wideDefault.c_str(),
                                                  buffer.data(), ServiceBuffer, file.c_str());
    // The length returned leaves out the terminating NUL. For a value that does not fit it is
    // 2047, the buffer less one, which is also where our reader cuts.
    return std::wstring(buffer.data(), length);
}

// An empty value is passed as an empty string; a null pointer would tell the service to delete the
// key. A value with a NUL reaches it only in part: "ab", NUL, "cd" is written as "ab".
bool ServiceWrite(const std::filesystem::path& file, std::string_view section, std::string_view key,
                  std::string_view value) {
    const std::wstring wideSection = Wide(section), wideKey = Wide(key), wideValue = Wide(value);
    return WritePrivateProfileStringW(wideSection.c_str(), wideKey.c_str(), wideValue.c_str(),
                                      file.c_str()) != 0;
}

// What we read, in the service's units. A NUL ends the text there, as it would for any
// caller of the service.
std::wstring OurRead(const std::filesystem::path& file, std::string_view section, std::string_view key,
                     std::string_view defaultValue) {
    // Widened only after our reader has made its cut, so a pair split by that cut would show up
    // here as a difference.
    return Wide(ini::ReadProfileString(file, section, key, defaultValue));
}

std::string Shown(const std::wstring& text) {
    std::string shown;
    for (const wchar_t c : text) {
        if (c >= 0x20 && c < 0x7F)
            shown += static_cast<char>(c);
        else
            shown += "\\u" + std::to_string(static_cast<unsigned>(c));
    }
    // The 80 counts characters after escaping, the number in brackets counts units of the text
    // itself. A value of 2047 times "q" is shown as 40 of them and "...(2047 units)".
    return shown.size() > 80 ? shown.substr(0, 40) + "...(" + std::to_string(text.size()) + " units)" : shown;
}

#endif

// There is no expected value here: what the service returns for the same file is the expectation.
struct ReadCase {
    // Also the key into IntendedDifferences, and what a failure prints.
    const char* name;
    std::string content; // nothing written when "<missing>"
    // The default is part of the case, because the service may treat blanks at its ends or a great
    // length in its own way, and ours must follow.
    std::string section, key, defaultValue;
};

// For characters of more than one byte, which the repeating constructor of std::string cannot
// take: 2100 times a two-byte character is 4200 bytes but 2100 UTF-16 units, enough to pass the
// cut.
std::string Repeat(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

std::vector<ReadCase> ReadCorpus() {
    // Puts whatever follows it at unit 2047: "y" is the last unit that fits, and of "yz" the "z"
    // is cut.
    const std::string x2046(2046, 'x');
    const std::string smile = "\xF0\x9F\x98\x80"; // two UTF-16 units
    // Non-ASCII UTF-8 files begin with a BOM, since without one the service reads them in the ANSI
    // code page; the one case that lacks it is listed as a difference. Contents with a NUL give
    // their length, as the literal would otherwise end there. Where substr(2) follows Encode, it
    // takes off the two bytes of the UTF-16 mark. An empty content still makes a file, of no
    // bytes, unlike "<missing>".
    return {
        {"plain", "[A]\r\nk=v\r\n", "A", "k", "d"},
        {"blanks around names and values", "[ A ]\r\n  k  =  v w  \r\n", "A", "k", "d"},
        {"tabs around names and values", "[\tA\t]\r\n\tk\t=\tv\t\r\n", "A", "k", "d"},
        {"blanks around the names asked for", "[A]\r\nk=v\r\n", "  A  ", "  k  ", "d"},
        {"double quotes", "[A]\r\nk=\"  v  \"\r\n", "A", "k", "d"},
        {"single quotes", "[A]\r\nk='v'\r\n", "A", "k", "d"},
        {"unmatched quotes", "[A]\r\nk=\"v'\r\n", "A", "k", "d"},
        {"one quote", "[A]\r\nk=\"\r\n", "A", "k", "d"},
        {"empty quotes", "[A]\r\nk=\"\"\r\n", "A", "k", "d"},
        {"duplicate key", "[A]\r\nk=1\r\nk=2\r\n", "A", "k", "d"},
        {"duplicate section, first key", "[A]\r\nk=1\r\n[B]\r\nj=2\r\n[A]\r\nk=3\r\nm=4\r\n", "A", "k", "d"},
        {"duplicate section, key of the second", "[A]\r\nk=1\r\n[B]\r\nj=2\r\n[A]\r\nk=3\r\nm=4\r\n", "A",
         "m", "d"},
        {"case of names", "[SeCtIoN]\r\nKeY=v\r\n", "section", "KEY", "d"},
        {"semicolon line as a key", "[A]\r\n;k=1\r\n", "A", ";k", "d"},
        {"semicolon line before the key", "[A]\r\n;k=1\r\nk=2\r\n", "A", "k", "d"},
        {"hash line as a key", "[A]\r\n#k=1\r\n", "A", "#k", "d"},
        {"key before the first header", "k=1\r\n[A]\r\nj=2\r\n", "A", "k", "d"},
        {"header a]b] by its last bracket", "[a]b]\r\nk=1\r\n", "a]b", "k", "d"},
        {"header a]b] is not a", "[a]b]\r\nk=1\r\n", "a", "k", "d"},
        {"header with text after it", "[A] tail\r\nk=1\r\n", "A", "k", "d"},
        {"header without its bracket", "[A\r\nk=1\r\n", "A", "k", "d"},
        {"key without equals", "[A]\r\nk\r\n", "A", "k", "d"},
        {"empty value", "[A]\r\nk=\r\n", "A", "k", "d"},
        {"equals in the value", "[A]\r\nk=a=b\r\n", "A", "k", "d"},
        {"value of 2046", "[A]\r\nk=" + x2046 + "\r\n", "A", "k", "d"},
        {"value of 2047", "[A]\r\nk=" + x2046 + "y\r\n", "A", "k", "d"},
        {"value of 2048", "[A]\r\nk=" + x2046 + "yz\r\n", "A", "k", "d"},
        {"value of 3000", "[A]\r\nk=" + std::string(3000, 'q') + "\r\n", "A", "k", "d"},
        {"surrogate pair before the cut", "\xEF\xBB\xBF[A]\r\nk=" + std::string(2045, 'x') + smile + "z\r\n",
         "A", "k", "d"},
        {"surrogate pair at the cut", "\xEF\xBB\xBF[A]\r\nk=" + x2046 + smile + "z\r\n", "A", "k", "d"},
        {"multi-byte characters at the cut", "\xEF\xBB\xBF[A]\r\nk=" + Repeat("\xC3\xA9", 2100) + "\r\n", "A",
         "k", "d"},
        {"NUL inside a value", std::string("[A]\r\nk=ab\0cd\r\n", 15), "A", "k", "d"},
        {"NUL on a line before", std::string("[A]\r\n\0\r\nk=v\r\n", 13), "A", "k", "d"},
        {"LF line breaks", "[A]\nk=v\nj=w\n", "A", "j", "d"},
        {"CR line breaks", "[A]\rk=v\rj=w\r", "A", "j", "d"},
        {"mixed line breaks", "[A]\r\nk=v\nj=w\rm=x", "A", "m", "d"},
        {"no final line break", "[A]\r\nk=v", "A", "k", "d"},
        {"utf8 BOM", "\xEF\xBB\xBF[A]\r\nk=\xC3\xA9t\xC3\xA9 \xE6\x96\x87\r\n", "A", "k", "d"},
        {"utf8 without BOM, ASCII", "[A]\r\nk=plain\r\n", "A", "k", "d"},
        {"utf8 without BOM, non-ASCII", "[A]\r\nk=\xC3\xA9t\xC3\xA9\r\n", "A", "k", "d"},
        {"ANSI without BOM", "[A]\r\nk=caf\xE9\r\n", "A", "k", "d"},
        {"utf16 little endian", text::Encode("[A]\r\nk=\xC3\xA9 \xE6\x96\x87\r\n", text::Encoding::Utf16LE),
         "A", "k", "d"},
        {"utf16 big endian", text::Encode("[A]\r\nk=\xC3\xA9 \xE6\x96\x87\r\n", text::Encoding::Utf16BE), "A",
         "k", "d"},
        {"utf16 little endian without BOM", text::Encode("[A]\r\nk=v\r\n", text::Encoding::Utf16LE).substr(2),
         "A", "k", "d"},
        {"utf16 big endian without BOM", text::Encode("[A]\r\nk=v\r\n", text::Encoding::Utf16BE).substr(2),
         "A", "k", "d"},
        {"missing file", "<missing>", "A", "k", "d"},
        {"missing section", "[B]\r\nk=v\r\n", "A", "k", "d"},
        {"missing key", "[A]\r\nj=v\r\n", "A", "k", "d"},
        {"empty default", "[A]\r\nj=v\r\n", "A", "k", ""},
        {"blank default", "[A]\r\nj=v\r\n", "A", "k", "   "},
        {"default with blanks at its ends", "[A]\r\nj=v\r\n", "A", "k", "  d  "},
        {"default of 3000", "[A]\r\nj=v\r\n", "A", "k", std::string(3000, 'd')},
        {"empty file", "", "A", "k", "d"},
        {"tab at the end of the default", "[A]\r\nj=v\r\n", "A", "k", "d\t"},
        {"blank inside a name", "[A B]\r\nk 1=v\r\n", "A B", "k 1", "d"},
        {"blank before the equals sign only", "[A]\r\nk =v\r\n", "A", "k", "d"},
        {"empty section name", "[]\r\nk=v\r\n", "", "k", "d"},
        {"quotes inside a value", "[A]\r\nk=a \"b\" c\r\n", "A", "k", "d"},
        {"quoted value with blanks outside", "[A]\r\nk=  \"v\"  \r\n", "A", "k", "d"},
        {"utf16 without a section before", text::Encode("k=1\r\n[A]\r\nk=2\r\n", text::Encoding::Utf16LE),
         "A", "k", "d"},
    };
}

TEST(IniAgainstProfileService, ReadsAgree) {
#ifndef _WIN32
    GTEST_SKIP() << "the profile service is Windows' own; this runs in the Windows build under Wine";
#else
    TempDir dir;
    int index = 0;
    for (const ReadCase& c : ReadCorpus()) {
        // The number goes up for each case, also where no file is written, so the missing file
        // cannot be one that an earlier case left. The folder is part of the path because the
        // service looks for a bare name in the Windows folder.
        const std::filesystem::path file = dir.Path() / ("read" + std::to_string(index++) + ".ini");
        if (c.content != "<missing>")
            dir.Write(file.filename().string(), c.content);
        const std::wstring ours = OurRead(file, c.section, c.key, c.defaultValue);
        const std::wstring service = ServiceRead(file, c.section, c.key, c.defaultValue);
        // A listed case must differ and an unlisted one must agree, so an entry that no longer
        // holds fails as surely as a new difference does.
        const bool intended = IntendedDifferences().contains(c.name);
        if (intended)
            EXPECT_NE(ours, service) << c.name << ": listed as a difference, but both give " << Shown(ours);
        else
            EXPECT_EQ(ours, service) << c.name << ": ours " << Shown(ours) << ", service " << Shown(service);
    }
#endif
}

// As with ReadCase, nothing states the expected result; the service's own write to a second file
// sets it.
struct WriteCase {
    const char* name;
    std::string before; // "<missing>": no file yet
    std::string section, key, value;
    // Last and with a default, so that only the read-only case has to name it.
    bool readOnly = false;
};

std::vector<WriteCase> WriteCorpus() {
    // Several cases turn on where the key lands. With [A] j=1, then [B], then a second [A] holding
    // k=2, a read looks only in the first [A], so a new value put into the second would not be
    // found. In the same way a k above the first header is not the k of [A]. Of the value of 3000
    // units the comparison sees only the first 2047, as both reads cut there.
    return {
        {"write to a new file", "<missing>", "A", "k", "v"},
        {"write a non-ASCII value to a new file", "<missing>", "A", "k", "\xC3\xA9t\xC3\xA9"},
        {"write replaces a value", "[A]\r\nk=1\r\nj=2\r\n", "A", "k", "3"},
        {"write adds a key", "[A]\r\nj=2\r\n", "A", "k", "3"},
        {"write adds a section", "[B]\r\nj=2\r\n", "A", "k", "3"},
        {"write an empty value", "[A]\r\nk=1\r\n", "A", "k", ""},
        {"write to names in another case", "[a]\r\nK=1\r\n", "A", "k", "2"},
        {"write to names with blanks at their ends", "[A]\r\nk=1\r\n", "  A ", " k  ", "2"},
        {"write blanks at the ends of a value", "[A]\r\nk=1\r\n", "A", "k", "  v  "},
        {"write a value in quotes", "[A]\r\nk=1\r\n", "A", "k", "\"v\""},
        {"write a key that starts with a semicolon", "[A]\r\n;k=1\r\n", "A", ";k", "2"},
        {"write where the first header is a]b]", "[a]b]\r\nk=1\r\n", "a]b", "k", "2"},
        {"write into UTF-16", text::Encode("[A]\r\nk=1\r\n", text::Encoding::Utf16LE), "A", "k",
         "\xE6\x96\x87"},
        {"write into a read-only file", "[A]\r\nk=1\r\n", "A", "k", "2", true},
        {"write a long value", "[A]\r\nk=1\r\n", "A", "k", std::string(3000, 'w')},
        {"write into the first of duplicate sections", "[A]\r\nj=1\r\n[B]\r\n[A]\r\nk=2\r\n", "A", "k", "3"},
        {"write where a key stands before the first header", "k=1\r\n[A]\r\nj=2\r\n", "A", "k", "3"},
        {"write a value with a tab inside", "[A]\r\nk=1\r\n", "A", "k", "a\tb"},
        {"write into a file without a final line break", "[A]\r\nk=1", "A", "j", "2"},
        {"write into LF lines", "[A]\nk=1\n", "B", "j", "2"},
        {"write to an empty section name", "[]\r\nk=1\r\n", "", "k", "2"},
        {"write a value with a NUL", "[A]\r\nk=1\r\n", "A", "k", std::string("ab\0cd", 5)},
        {"write into UTF-16 big endian", text::Encode("[A]\r\nk=1\r\n", text::Encoding::Utf16BE), "A", "j",
         "\xC3\xA9"},
        {"write to a blank section name", "[A]\r\nk=1\r\n", "  ", "k", "2"},
    };
}

// Gives each side its own copy of the same starting file, lets each write to its copy, and then
// compares what is read back and not the bytes, so the two files may differ in layout.
TEST(IniAgainstProfileService, WritesReadBackAlike) {
#ifndef _WIN32
    GTEST_SKIP() << "the profile service is Windows' own; this runs in the Windows build under Wine";
#else
    TempDir dir;
    int index = 0;
    for (const WriteCase& c : WriteCorpus()) {
        const std::string base = "write" + std::to_string(index++);
        const std::filesystem::path ourFile = dir.Path() / (base + "-ours.ini");
        const std::filesystem::path serviceFile = dir.Path() / (base + "-service.ini");
        // Both copies are prepared alike, so that a difference afterwards can only come from the
        // writers or the readers.
        for (const auto& file : {ourFile, serviceFile}) {
            if (c.before != "<missing>")
                dir.Write(file.filename().string(), c.before);
            // Set after the content is written, since a read-only file could not be filled.
            if (c.readOnly)
                SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
        }
        // Kept and not checked at once: a refusal can be the right answer, as long as the service
        // refuses too or the case is listed.
        const bool ourWrite = ini::WriteProfileString(ourFile, c.section, c.key, c.value);
        const bool serviceWrite = ServiceWrite(serviceFile, c.section, c.key, c.value);
        // A default no case writes, so that a key that was not written is told apart from one
        // written with an empty value.
        const std::wstring ours = OurRead(ourFile, c.section, c.key, "<default>");
        const std::wstring service = ServiceRead(serviceFile, c.section, c.key, "<default>");
        // The service must also read the file we wrote as we do.
        const std::wstring serviceOfOurs = ServiceRead(ourFile, c.section, c.key, "<default>");
        const bool intended = IntendedDifferences().contains(c.name);
        if (intended) {
            // One of three signs is enough, as the differences show in different places. A value
            // written in quotes reads back with them here and without them there. A refused write
            // shows in the results of the two writers. A non-ASCII value in a new file may read
            // back the same on each side, and differ only when the service reads our file.
            EXPECT_TRUE(ours != service || serviceOfOurs != service || ourWrite != serviceWrite)
                << c.name << ": listed as a difference, but both read back " << Shown(ours);
        } else {
            // The success of the write is compared as well: a failed write to a file that already
            // held the same value would otherwise go unnoticed.
            EXPECT_EQ(ourWrite, serviceWrite) << c.name;
            EXPECT_EQ(ours, service) << c.name << ": ours " << Shown(ours) << ", service " << Shown(service);
            // Catches a file that only our own reader understands, which comparing each side with
            // its own read would miss.
            EXPECT_EQ(serviceOfOurs, service)
                << c.name << ": the service reads our file as " << Shown(serviceOfOurs);
        }
        // Windows does not delete a file that is read-only, so the attribute is cleared before the
        // folder's turn comes to be removed.
        for (const auto& file : {ourFile, serviceFile})
            SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
#endif
}

// A listed difference that names no case of the corpus would excuse nothing and hide a
// case that was renamed or dropped.
TEST(IniAgainstProfileService, EveryIntendedDifferenceNamesACase) {
    // Views of the names may outlive the corpora they come from: the names are string literals, so
    // they stay when the temporary vector of each loop is gone.
    std::vector<std::string_view> names;
    for (const ReadCase& c : ReadCorpus())
        names.push_back(c.name);
    // Both corpora go into one list because they share one table. The write cases all begin with
    // "write", which keeps an entry from excusing a read case and a write case at once.
    for (const WriteCase& c : WriteCorpus())
        names.push_back(c.name);
    for (const auto& [name, reason] : IntendedDifferences()) {
        // The match is exact: a case renamed by a single letter leaves its entry without a partner
        // and fails here, on systems without the service too.
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
        EXPECT_FALSE(reason.empty()) << name;
    }
}

} // namespace
} // namespace tesselmo
