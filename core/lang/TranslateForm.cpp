/*
 * Applies one language's translations to a window and its components. TranslateForm opens the
 * language file once, then walks the components by index; PropertySuffixes says which texts each
 * kind has, and Key joins a name and a suffix into the lookup key. Texts without a translation are
 * left as they are.
 */
#include "lang/TranslateForm.h"

#include "lang/Languages.h"

#include <array>
#include <optional>

namespace tesselmo {

namespace {

constexpr std::array<std::string_view, 1> CaptionOnly{CaptionSuffix};
constexpr std::array<std::string_view, 2> CaptionThenHint{CaptionSuffix, HintSuffix};
constexpr std::array<std::string_view, 1> HintOnly{HintSuffix};

std::string Key(const std::string& name, std::string_view suffix) {
    std::string key = name;
    key += suffix;
    return key;
}

} // namespace

// The spans view constants that live as long as the program. Kinds with no translatable text give
// an empty span, so the caller's loop does nothing for them.
std::span<const std::string_view> PropertySuffixes(ComponentKind kind) {
    switch (kind) {
    case ComponentKind::Label:
    case ComponentKind::CheckBox:
    case ComponentKind::GroupBox:
    case ComponentKind::MenuItem:
    case ComponentKind::RadioButton:
        return CaptionOnly;
    case ComponentKind::PushButton:
        return CaptionThenHint;
    case ComponentKind::Memo:
        return HintOnly;
    case ComponentKind::Other:
        break;
    }
    return {};
}

void TranslateForm(TranslatableWindow& window, const Languages& lang, std::string_view language) {
    // Read once for the whole pass: a window makes dozens of lookups.
    const LanguageFile file = lang.Open(language);
    const std::string windowKey = Key(window.Name(), CaptionSuffix);
    const std::size_t count = window.ComponentCount();
    for (std::size_t i = 0; i < count; ++i) {
        // Looked up again for every component: a window without components keeps its caption.
        if (const std::optional<std::string> caption = file.FindTranslation(windowKey))
            window.SetCaption(*caption);

        TranslatableComponent& component = window.Component(i);
        const std::string name = component.Name();
        for (std::string_view suffix : PropertySuffixes(component.Kind())) {
            const std::optional<std::string> text = file.FindTranslation(Key(name, suffix));
            // Only a missing key keeps the current text; a key present with an empty value sets
            // the text to empty.
            if (!text)
                continue;
            // Every suffix other than CaptionSuffix is set as a hint, so a further suffix in the
            // tables above needs its own branch here.
            if (suffix == CaptionSuffix)
                component.SetCaption(*text);
            else
                component.SetHint(*text);
        }
    }
}

} // namespace tesselmo
