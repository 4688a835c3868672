#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace tesselmo {

class Languages;

// The kinds of component that translation tells apart. A kind derived from one of these
// counts as it; everything else (edit boxes, combo boxes, images, the menu bar) is Other.
enum class ComponentKind { Label, CheckBox, GroupBox, PushButton, MenuItem, RadioButton, Memo, Other };

// The key suffixes of what translation sets on a component of this kind, in the order it
// sets them: ".Caption" for a caption, ".Hint" for a hint. Empty for kinds it leaves alone.
std::span<const std::string_view> PropertySuffixes(ComponentKind kind);

inline constexpr std::string_view CaptionSuffix = ".Caption";
inline constexpr std::string_view HintSuffix = ".Hint";

// A component as translation sees it. The name is empty for one created at run time.
// Translation only ever sets texts; what a component shows now is never read back.
class TranslatableComponent {
public:
    virtual ~TranslatableComponent() = default;
    virtual std::string Name() const = 0;
    virtual ComponentKind Kind() const = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetHint(const std::string& hint) = 0;
};

// A window with the components it owns, at any depth, in the order of its layout and
// then those created at run time, in the order created.
class TranslatableWindow {
public:
    virtual ~TranslatableWindow() = default;
    virtual std::string Name() const = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual std::size_t ComponentCount() const = 0;
    virtual TranslatableComponent& Component(std::size_t index) = 0;
};

// Sets the window's caption and its components' captions and hints from the section
// "Translations" of the language's file. A text is set only when its key is there, so a
// missing key leaves whatever the text is now untouched, and an empty value empties it.
// The window's caption is looked up inside the pass over the components, once for each,
// so a window without any keeps its caption.
void TranslateForm(TranslatableWindow& window, const Languages& lang, std::string_view language);

} // namespace tesselmo
