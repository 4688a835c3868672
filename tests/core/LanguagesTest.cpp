/*
 * Checks how language files in a folder are listed, found and read, and how a status line is built
 * from a time stamp, a separator and a looked-up text. The language tests write small INI files
 * into a folder of their own and ask a Languages object about it. Several build that object before
 * the files exist, so its answers must come from the disk at the time of the call. The later tests
 * need no files: a lookup function takes the place of a language, and time pictures are passed as
 * text. On Windows the last test changes the user's own time format for a while, which is state
 * outside the process.
 */
#include "lang/Languages.h"
#include "lang/StatusMessage.h"
#include "platform/Clock.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace tesselmo {
namespace {

using testing::TempDir;
using ::testing::UnorderedElementsAre;

TEST(LanguageList, NamesUpToTheLastDotOfEveryIniEntry) {
    TempDir dir;
    dir.Write("English.ini", "");
    dir.Write("a.b.ini", "");
    dir.Write(".ini", "");
    dir.Write("SHOUT.INI", "");
    dir.Write("\xE7\xAE\x80\xE4\xBD\x93\xE4\xB8\xAD\xE6\x96\x87.ini", "");
    dir.Write("readme.txt", "");
    dir.Write("notes.ini.bak", "");
    // A folder counts too: only the ending of the entry's name decides, so "x" is listed and
    // "plainfolder" is not.
    std::filesystem::create_directory(dir / "x.ini");
    std::filesystem::create_directory(dir / "plainfolder");

    const Languages lang(dir.Path());
    // Compared without order, since a directory walk promises none.
    EXPECT_THAT(lang.GetLanguageList(),
                UnorderedElementsAre("English", "a.b", "", "SHOUT", "x",
                                     "\xE7\xAE\x80\xE4\xBD\x93\xE4\xB8\xAD\xE6\x96\x87"));
}

TEST(LanguageList, MissingFolderGivesNoLanguages) {
    TempDir dir;
    EXPECT_TRUE(Languages(dir / "gone").GetLanguageList().empty());
    // A folder that exists but is empty gives the same answer as one that is gone.
    EXPECT_TRUE(Languages(dir.Path()).GetLanguageList().empty());
}

TEST(LanguageFile, PathIsBesideTheGivenFolderAndFindsAnUpperCaseExtension) {
    TempDir dir;
    const Languages lang(dir.Path());
    EXPECT_EQ(lang.LanguageFilePath("English"), dir / "English.ini");
    // The empty name belongs to the file ".ini", which the list reports as "".
    EXPECT_EQ(lang.LanguageFilePath(""), dir / ".ini");
    dir.Write("SHOUT.INI", "[Messages]\nSelectDir=LOUD\n");
    EXPECT_EQ(lang.GetMessageText("SHOUT", "SelectDir", "quiet"), "LOUD");
#ifdef _WIN32
    // Windows finds file names whatever their case, so the name's case is forgiven as well.
    EXPECT_EQ(lang.GetMessageText("shout", "SelectDir", "quiet"), "LOUD");
#else
    // Only the extension's case is forgiven, not the name's.
    EXPECT_EQ(lang.GetMessageText("shout", "SelectDir", "quiet"), "quiet");
#endif
}

TEST(MessageText, FallsBackToTheBuiltInTextWhenMissingOrEmpty) {
    TempDir dir;
    const Languages lang(dir.Path());
    EXPECT_EQ(lang.GetMessageText("English", "DeleteResult", "  Folders has been Deleted!"),
              "  Folders has been Deleted!");

    // The quotes around the DeleteResult value are dropped, and the two blanks inside them are
    // kept.
    dir.Write("Deutsch.ini", "[Messages]\nCreateResult=\nDeleteResult=\"  Ordner entfernt!\"\n"
                             "[Translations]\nlblPrefix.Caption=Vorsilbe:\nlblDir.Caption=\n");
    // For a message an empty value counts as missing, so the built-in text comes back with its
    // leading blank; for lblDir.Caption below, the empty value is itself the answer.
    EXPECT_EQ(lang.GetMessageText("Deutsch", "CreateResult", " built in"), " built in");
    EXPECT_EQ(lang.GetMessageText("Deutsch", "DeleteResult", "x"), "  Ordner entfernt!");
    EXPECT_EQ(lang.GetMessageText("Deutsch", "lblPrefix.Caption", "x"), "x"); // other section
    EXPECT_EQ(lang.GetTranslation("Deutsch", "lblPrefix.Caption"), "Vorsilbe:");
    EXPECT_EQ(lang.GetTranslation("Deutsch", "lblDir.Caption"), "");
    EXPECT_EQ(lang.GetTranslation("Deutsch", "missing"), "");
    // Present but empty is a text; missing is none, whether the key, the section or the file.
    EXPECT_EQ(lang.FindTranslation("Deutsch", "lblDir.Caption"), std::optional<std::string>(""));
    EXPECT_EQ(lang.FindTranslation("Deutsch", "missing"), std::nullopt);
    // CreateResult is in the file, but under [Messages], and a translation is sought in
    // [Translations] only.
    EXPECT_EQ(lang.FindTranslation("Deutsch", "CreateResult"), std::nullopt);
    EXPECT_EQ(lang.FindTranslation("Nowhere", "lblPrefix.Caption"), std::nullopt);
}

TEST(MessageText, EveryLookupReadsTheFileAnew) {
    TempDir dir;
    const Languages lang(dir.Path());
    dir.Write("L.ini", "[Messages]\nSelectDir=first\n");
    EXPECT_EQ(lang.GetMessageText("L", "SelectDir", "b"), "first");
    dir.Write("L.ini", "[Messages]\nSelectDir=second\n");
    EXPECT_EQ(lang.GetMessageText("L", "SelectDir", "b"), "second");
    std::filesystem::remove(dir / "L.ini");
    // With the file removed, the same object falls back to the built-in text instead of repeating
    // "second".
    EXPECT_EQ(lang.GetMessageText("L", "SelectDir", "b"), "b");
}

TEST(StatusMessage, TimeStampSeparatorAndTextAsLookedUp) {
    EXPECT_EQ(FormatTimeStamp({9, 5, 7}, ":"), "09:05:07");
    // An empty separator becomes ":", while hours, minutes and seconds are padded to two digits.
    EXPECT_EQ(FormatTimeStamp({23, 59, 0}, ""), "23:59:00");
    EXPECT_EQ(FormatTimeStamp({0, 0, 0}, "."), "00.00.00");
    const MessageLookup english = [](const MessageDef& message) { return std::string(message.builtin); };
    // Nothing is put between stamp and status text, so all three blanks belong to the latter, two
    // of them from the prefix passed here.
    EXPECT_EQ(FormatTimeStamp({14, 3, 7}, ":") + MessageStatus("  ", msg::CreateResult, english).text,
              "14:03:07   Folders has been created!");
    EXPECT_EQ(FormatTimeStamp({14, 3, 7}, ":") + MessageStatus(" ", msg::NumberOfFolder, english).text,
              "14:03:07 Number of Folder To Create is Empty!");
    EXPECT_EQ(MessageStatus(" ", msg::NumberOfFolder, english).details, "");
}

TEST(TimeSeparator, ComesFromTheTimePicture) {
    // The separator is the text between the hours and what follows them: "tt hh:mm" skips the
    // leading "tt ", "HH 'h' mm" gives " h " without its quotes, and the last picture gives only
    // the first of its two signs. With nothing between, as in "HHmm", or no minutes at all, it is
    // ":".
    const std::vector<std::pair<std::string_view, std::string_view>> cases = {
        {"HH:mm:ss", ":"},
        {"H.mm.ss", "."},
        {"h:mm:ss tt", ":"},
        {"tt hh:mm", ":"},
        {"HH 'h' mm", " h "},
        {"HH' h 'mm", " h "},
        {"HHmm", ":"},
        {"HH", ":"},
        {"", ":"},
        {"HH\xE6\x97\xB6mm\xE5\x88\x86", "\xE6\x97\xB6"},
    };
    for (const auto& [picture, separator] : cases)
        EXPECT_EQ(TimeSeparatorOf(picture), separator) << picture;
}

// The user's own time picture (as set in the Region settings) decides the separator.
TEST(TimeSeparator, IsTheUsersOnWindows) {
#ifndef _WIN32
    GTEST_SKIP() << "the Qt layer asks QLocale for the picture on this platform (TimeSeparatorOf)";
#else
    wchar_t saved[128] = {};
    // The user's picture must be in hand before the first change, or there would be nothing to put
    // back.
    ASSERT_GT(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, saved, 128), 0);
    ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, L"HH.mm.ss"));
    const std::string dotted = UserTimeSeparator();
    ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, L"H' h 'mm"));
    const std::string worded = UserTimeSeparator();
    // Both answers are already held in strings, so the setting is put back before they are
    // compared.
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, saved);
    EXPECT_EQ(dotted, ".");
    EXPECT_EQ(worded, " h ");
#endif
}

} // namespace
} // namespace tesselmo
