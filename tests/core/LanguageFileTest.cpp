// A language file read once answers every lookup as the INI reader answers it from the
// file, and a file above the size limit is never read.

#include "lang/LanguageFile.h"
#include "lang/Languages.h"
#include "text/IniFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tesselmo {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Files whose sections and keys are easy to get wrong when a file is looked into by section.
const std::vector<std::string> kTrickyFiles = {
    "",
    "[Messages]\nA=1\n[Translations]\nA=2\n",
    "[messages]\na=first\n[Messages]\nA=second\n",           // only the first section of a name counts
    "[Messages]\nA=\n[Other]\n[Messages]\nB=later\n",        // nor does a later one add keys
    "  [ Messages ]  \r\n  A = spaced \r\nB=\"quoted\"\r\n", // blanks and quotes
    "[Messages\nA=no header\n[Messages]x\nB=after a header with text behind\n",
    "A=before any section\n[Messages]\r\rA=old Mac\r",
    "\xEF\xBB\xBF[Messages]\nA=\xC3\xA9\n",                                        // UTF-8 with a BOM
    std::string("\xFF\xFE[\0M\0e\0s\0s\0a\0g\0e\0s\0]\0\n\0A\0=\0\xE9\0\n\0", 30), // UTF-16
    "[Messages]\nA=caf\xE9\n",                                                     // Windows-1252
    "[Translations]\nX=1\n[Messages]\n;A=commented\nA=" + std::string(3000, 'v') + "\n",
    "[Messages]\nA=1\nA=2\n[Messages]\nA=3",
    "[Messages]\n[Translations]\nA=in the wrong section\n",
};

TEST(LanguageFile, LooksUpExactlyAsTheReaderDoes) {
    TempDir dir;
    for (std::size_t i = 0; i < kTrickyFiles.size(); ++i) {
        SCOPED_TRACE(i);
        const fs::path file = dir.Write("L.ini", kTrickyFiles[i]);
        const LanguageFile language = LanguageFile::Load(file);
        EXPECT_EQ(language.GetState(), LanguageFile::State::Read);
        // Names are asked for as callers may pass them: padded with blanks, or blank only.
        for (const char* section :
             {"Messages", "MESSAGES", "\tMessages ", "Translations", "Other", "Missing", " "}) {
            for (const char* key : {"A", "a", "B", "X", "missing"}) {
                const std::string expected = ini::ReadProfileString(file, section, key, "<none>");
                EXPECT_EQ(language.Find(section, key).value_or("<none>"), expected) << section << " " << key;
            }
        }
    }
}

TEST(LanguageFile, FilesAboveTheLimitAreNeverRead) {
    TempDir dir;
    const std::string entry = "[Messages]\nA=read\n";
    std::string atLimit(MaxLanguageFileBytes - entry.size() - 1, ';');
    atLimit += "\n" + entry;
    ASSERT_EQ(atLimit.size(), MaxLanguageFileBytes);

    dir.Write("Limit.ini", atLimit);
    dir.Write("Over.ini", atLimit + "\n");
#ifdef _WIN32
    const std::uintmax_t vast = MaxLanguageFileBytes * 4;
#else
    // Far larger than the memory of the machine, without taking any room on its disk.
    const std::uintmax_t vast = std::uintmax_t{1} << 40;
#endif
    fs::resize_file(dir.Write("Vast.ini", entry), vast);

    const Languages lang(dir.Path());
    EXPECT_EQ(lang.FileState("Limit"), LanguageFile::State::Read);
    EXPECT_EQ(lang.GetMessageText("Limit", "A", "built in"), "read");
    for (const char* name : {"Over", "Vast"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(lang.FileState(name), LanguageFile::State::TooLarge);
        EXPECT_EQ(lang.Open(name).GetState(), LanguageFile::State::TooLarge);
        EXPECT_EQ(lang.GetMessageText(name, "A", "built in"), "built in");
        EXPECT_EQ(lang.GetTranslation(name, "A"), "");
        EXPECT_EQ(lang.FindTranslation(name, "A"), std::nullopt);
    }
    EXPECT_EQ(lang.FileState("Missing"), LanguageFile::State::Absent);
    fs::create_directory(dir / "Folder.ini");
    EXPECT_EQ(lang.FileState("Folder"), LanguageFile::State::Absent);
    EXPECT_EQ(lang.Open("Folder").Find("Messages", "A"), std::nullopt);
}

TEST(LanguageFile, AnOpenedFileKeepsWhatItRead) {
    TempDir dir;
    dir.Write("L.ini", "[Messages]\nA=first\n");
    const Languages lang(dir.Path());
    const LanguageFile opened = lang.Open("L");
    dir.Write("L.ini", "[Messages]\nA=second\n");
    EXPECT_EQ(opened.MessageText("A", "x"), "first");
    EXPECT_EQ(lang.GetMessageText("L", "A", "x"), "second");
}

// A name that cannot be told in UTF-8 is no language: on POSIX bytes that are no UTF-8, on
// Windows UTF-16 with a surrogate that lacks its other half.
TEST(LanguageList, NamesThatAreNoUtf8AreLeftOut) {
    TempDir dir;
#ifdef _WIN32
    for (const wchar_t* name : {L"Bad\xD800.ini", L"\xDC00(.ini", L"x\xDBFF\xDBFF.ini"})
        std::ofstream(dir.Path() / name).close();
    int made = 0;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        made += entry.is_regular_file() ? 1 : 0;
    if (made != 3)
        GTEST_SKIP() << "this file system keeps no names with unpaired surrogates";
    dir.Write("\xC3\xA9t\xC3\xA9.ini", "");
#else
    for (const char* name : {"Bad\xFF.ini", "\xC3(.ini", "\xED\xA0\x80.ini", "\xC3\xA9t\xC3\xA9.ini"})
        dir.Write(name, "");
#endif
    EXPECT_EQ(Languages(dir.Path()).GetLanguageList(), std::vector<std::string>{"\xC3\xA9t\xC3\xA9"});
}

} // namespace
} // namespace tesselmo
