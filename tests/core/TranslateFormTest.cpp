/*
 * Runs TranslateForm on an in-memory window and on language files written to a temporary folder,
 * then compares the texts left behind. The window owns its components and the log, and each
 * component holds a reference to that log, so writes to the window and to its components land in
 * one sequence. The names given to the fakes must match the key prefixes in the ini text: a
 * component named first takes its caption from first.Caption. Several tests run more than one pass
 * on the same window, because what an earlier pass left is the starting point of the next.
 */
#include "lang/TranslateForm.h"
#include "lang/Languages.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tesselmo {
namespace {

using LanguageFolder = testing::TempDir;

// Every access is written to a log shared with the window, so a test sees the order.
struct FakeComponent : TranslatableComponent {
    // The starting texts go straight into the fields and not through the setters, so the log holds
    // only what a pass wrote.
    FakeComponent(std::vector<std::string>& log, std::string name, ComponentKind kind, std::string caption,
                  std::string hint)
        : log(log), name(std::move(name)), kind(kind), caption(std::move(caption)), hint(std::move(hint)) {}

    std::string Name() const override { return name; }
    ComponentKind Kind() const override { return kind; }
    // An entry is added even when the value equals the current text, so a needless write still
    // shows in the log.
    void SetCaption(const std::string& value) override {
        log.push_back(name + " caption=" + value);
        caption = value;
    }
    void SetHint(const std::string& value) override {
        log.push_back(name + " hint=" + value);
        hint = value;
    }

    std::vector<std::string>& log;
    std::string name;
    ComponentKind kind;
    std::string caption;
    std::string hint;
};

// Components refer to the log member itself, so the window must stay where it was built once a
// component has been added.
struct FakeWindow : TranslatableWindow {
    explicit FakeWindow(std::string name, std::string caption = "Window")
        : name(std::move(name)), caption(std::move(caption)) {}

    // The returned reference stays valid while more components are added: the vector may move its
    // pointers, but the components stay where they are on the heap. The default texts "old" and
    // "old hint" make an untouched property easy to recognise.
    FakeComponent& Add(std::string componentName, ComponentKind kind, std::string text = "old",
                       std::string hint = "old hint") {
        components.push_back(std::make_unique<FakeComponent>(log, std::move(componentName), kind,
                                                             std::move(text), std::move(hint)));
        return *components.back();
    }

    std::string Name() const override { return name; }
    void SetCaption(const std::string& value) override {
        log.push_back("window caption=" + value);
        caption = value;
    }
    // The counter is mutable because this const method has to record how often a pass asks for the
    // count.
    std::size_t ComponentCount() const override {
        ++countCalls;
        return components.size();
    }
    // An index past the end throws std::out_of_range, so a pass that runs too far fails its test.
    TranslatableComponent& Component(std::size_t index) override { return *components.at(index); }

    std::string name;
    std::string caption;
    // Destroyed after the log, which is declared below it, so a component's destructor must not
    // write to the log.
    std::vector<std::unique_ptr<FakeComponent>> components;
    std::vector<std::string> log;
    mutable int countCalls = 0;
};

// A component that rewrites the language file as soon as it is translated.
struct RewritingComponent : FakeComponent {
    RewritingComponent(std::vector<std::string>& log, const LanguageFolder& folder)
        : FakeComponent(log, "first", ComponentKind::Label, "old", ""), folder(folder) {}
    // The new text is stored first and the file replaced afterwards, in the middle of the pass,
    // while later components still wait for their texts.
    void SetCaption(const std::string& value) override {
        FakeComponent::SetCaption(value);
        folder.Write("L.ini",
                     "[Translations]\nW.Caption=Edited\nfirst.Caption=Edited\nsecond.Caption=Edited\n");
    }
    const LanguageFolder& folder;
};

TEST(TranslateForm, OnePassReadsTheFileOnce) {
    LanguageFolder folder;
    folder.Write("L.ini", "[Translations]\nW.Caption=Title\nfirst.Caption=One\nsecond.Caption=Two\n");
    FakeWindow window("W");
    window.components.push_back(std::make_unique<RewritingComponent>(window.log, folder));
    // Must come after the rewriting component, since only a component visited later can show which
    // version of the file is in use. A second read would give it "Edited" instead of "Two".
    window.Add("second", ComponentKind::Label);

    const Languages lang(folder.Path());
    TranslateForm(window, lang, "L");
    EXPECT_EQ(window.caption, "Title");
    EXPECT_EQ(window.components[0]->caption, "One");
    EXPECT_EQ(window.components[1]->caption, "Two") << "the file edited during the pass is not read again";

    // The next pass reads the file as it is now.
    TranslateForm(window, lang, "L");
    EXPECT_EQ(window.components[1]->caption, "Edited");
}

// One file offers both a caption and a hint to every kind, and a fresh window per case starts from
// the old texts. PushButton is the only kind here expected to take both, Memo takes the hint alone
// and Other takes neither.
TEST(TranslateForm, EachKindTakesOnlyItsOwnProperties) {
    LanguageFolder folder;
    folder.Write("L.ini", "[Translations]\nc.Caption=new\nc.Hint=new hint\n");
    const Languages lang(folder.Path());

    struct Case {
        ComponentKind kind;
        const char* caption;
        const char* hint;
    };
    const Case cases[] = {
        {ComponentKind::Label, "new", "old hint"},    {ComponentKind::CheckBox, "new", "old hint"},
        {ComponentKind::GroupBox, "new", "old hint"}, {ComponentKind::PushButton, "new", "new hint"},
        {ComponentKind::MenuItem, "new", "old hint"}, {ComponentKind::RadioButton, "new", "old hint"},
        {ComponentKind::Memo, "old", "new hint"},     {ComponentKind::Other, "old", "old hint"},
    };
    for (const Case& c : cases) {
        FakeWindow window("W");
        FakeComponent& component = window.Add("c", c.kind);
        TranslateForm(window, lang, "L");
        EXPECT_EQ(component.caption, c.caption) << static_cast<int>(c.kind);
        EXPECT_EQ(component.hint, c.hint) << static_cast<int>(c.kind);
    }
}

TEST(TranslateForm, PushButtonTakesCaptionBeforeHintAndWindowCaptionIsReadPerComponent) {
    LanguageFolder folder;
    folder.Write("L.ini", "[Translations]\nW.Caption=Title\nb.Caption=B\nb.Hint=H\nl.Caption=L\n");
    FakeWindow window("W");
    window.Add("b", ComponentKind::PushButton);
    // This component has no keys and a kind that takes no text, yet the window caption is still
    // expected once on its account, so three components give three window entries.
    window.Add("e", ComponentKind::Other);
    window.Add("l", ComponentKind::Label);

    TranslateForm(window, Languages(folder.Path()), "L");

    const std::vector<std::string> expected{"window caption=Title", "b caption=B",          "b hint=H",
                                            "window caption=Title", "window caption=Title", "l caption=L"};
    EXPECT_EQ(window.log, expected);
    // The count is asked for once, before or during the walk over three components, and not again
    // at each step.
    EXPECT_EQ(window.countCalls, 1);
}

// An absent key and a key with nothing after the equals sign are different cases: btn has no
// Caption key and keeps "Go", while its empty Hint key clears "tip". The mem.Hint line stands
// under another section and must have no effect.
TEST(TranslateForm, MissingKeysKeepTheCurrentTextAndEmptyValuesEmptyIt) {
    LanguageFolder folder;
    // Blanks around a value are not part of it; quotes keep them.
    folder.Write("L.ini", "[Translations]\nlblPrefix.Caption=\nbtn.Hint=\nlblMsg.Caption=\"    \"\n"
                          "[Messages]\nmem.Hint=not a translation\n");
    FakeWindow window("W", "set at run time");
    FakeComponent& prefix = window.Add("lblPrefix", ComponentKind::Label, "Prefix:");
    FakeComponent& button = window.Add("btn", ComponentKind::PushButton, "Go", "tip");
    FakeComponent& memo = window.Add("mem", ComponentKind::Memo, "", "memo tip");
    FakeComponent& status = window.Add("lblMsg", ComponentKind::Label, "09:00:00 done");

    TranslateForm(window, Languages(folder.Path()), "L");

    EXPECT_EQ(window.caption, "set at run time");
    EXPECT_EQ(prefix.caption, "");
    EXPECT_EQ(button.caption, "Go");
    EXPECT_EQ(button.hint, "");
    EXPECT_EQ(memo.hint, "memo tip");
    // The quoted value is four blanks, and they replace the old message in full.
    EXPECT_EQ(status.caption, "    ");
}

// The window caption is written once per component, so with no components it is never written,
// although the file has a key for it.
TEST(TranslateForm, WindowWithoutComponentsKeepsItsCaption) {
    LanguageFolder folder;
    folder.Write("L.ini", "[Translations]\nW.Caption=Title\n");
    FakeWindow window("W", "Original");
    TranslateForm(window, Languages(folder.Path()), "L");
    EXPECT_EQ(window.caption, "Original");
    EXPECT_TRUE(window.log.empty());
}

TEST(TranslateForm, MissingFileChangesNothingVisible) {
    LanguageFolder folder;
    FakeWindow window("W", "Original");
    FakeComponent& label = window.Add("l", ComponentKind::Label, "text");
    FakeComponent& button = window.Add("b", ComponentKind::PushButton, "go", "");
    TranslateForm(window, Languages(folder.Path()), "Nowhere");
    // Nothing is set at all, so nothing can be changed on the way through.
    EXPECT_TRUE(window.log.empty());
    EXPECT_EQ(window.caption, "Original");
    EXPECT_EQ(label.caption, "text");
    EXPECT_EQ(button.caption, "go");
    EXPECT_EQ(button.hint, "");
}

// A key is the component's name followed by the suffix, so an empty name gives ".Caption", which
// both unnamed items match. The named item would need Language.Caption, which is absent.
TEST(TranslateForm, UnnamedComponentsShareTheBareSuffixKey) {
    LanguageFolder folder;
    folder.Write("L.ini", "[Translations]\n.Caption=Renamed\n");
    FakeWindow window("W");
    FakeComponent& named = window.Add("Language", ComponentKind::MenuItem, "Language");
    FakeComponent& first = window.Add("", ComponentKind::MenuItem, "English");
    FakeComponent& second = window.Add("", ComponentKind::MenuItem, "Deutsch");
    TranslateForm(window, Languages(folder.Path()), "L");
    EXPECT_EQ(named.caption, "Language");
    EXPECT_EQ(first.caption, "Renamed");
    EXPECT_EQ(second.caption, "Renamed");
}

TEST(TranslateForm, SwitchingToALanguageLackingKeysKeepsTheEarlierTexts) {
    LanguageFolder folder;
    folder.Write("A.ini", "[Translations]\nW.Caption=Fenster A\nl.Caption=Etikett A\nb.Caption=Knopf A\n");
    folder.Write("B.ini", "[Translations]\nb.Caption=Button B\n");
    const Languages lang(folder.Path());
    FakeWindow window("W", "Window");
    FakeComponent& label = window.Add("l", ComponentKind::Label, "Label");
    FakeComponent& button = window.Add("b", ComponentKind::PushButton, "Button");

    TranslateForm(window, lang, "A");
    // The repeated pass must change nothing: texts are found by component name, not by the text
    // currently shown.
    TranslateForm(window, lang, "A");
    EXPECT_EQ(window.caption, "Fenster A");
    EXPECT_EQ(label.caption, "Etikett A");
    EXPECT_EQ(button.caption, "Knopf A");

    // B has a key for the button alone, so the window ends up with texts from both languages. The
    // built-in "Window" and "Label" do not come back either.
    TranslateForm(window, lang, "B");
    EXPECT_EQ(window.caption, "Fenster A");
    EXPECT_EQ(label.caption, "Etikett A");
    EXPECT_EQ(button.caption, "Button B");
}

TEST(TranslateForm, LanguageNamesAndValuesInAnyScript) {
    LanguageFolder folder;
    // The file begins with a UTF-8 byte order mark directly before the section header, which must
    // still be recognised. The full-width colon belongs to the value and has to survive.
    folder.Write("简体中文.ini", "\xEF\xBB\xBF[Translations]\nW.Caption=批量创建文件夹\nl.Caption=前缀：\n");
    const Languages lang(folder.Path());
    FakeWindow window("W");
    FakeComponent& label = window.Add("l", ComponentKind::Label, "Prefix:");
    TranslateForm(window, lang, "简体中文");
    EXPECT_EQ(window.caption, "批量创建文件夹");
    EXPECT_EQ(label.caption, "前缀：");
}

} // namespace
} // namespace tesselmo
