/*
 * Translates a window by walking its components and looking up each text under a key made of the
 * component's name plus ".Caption" or ".Hint". The text shown at that moment goes into each lookup
 * too.
 */
#include "lang/TranslateForm.h"

#include "lang/LangHelper.h"

namespace tesselmo {

namespace {

bool HasCaption(ComponentKind kind) {
    switch (kind) {
    case ComponentKind::Label:
    case ComponentKind::CheckBox:
    case ComponentKind::GroupBox:
    case ComponentKind::PushButton:
    case ComponentKind::MenuItem:
    case ComponentKind::RadioButton:
        return true;
    // A kind not listed above keeps its caption untouched, so a new kind with a caption must be
    // added here.
    default:
        return false;
    }
}

bool HasHint(ComponentKind kind) {
    return kind == ComponentKind::PushButton || kind == ComponentKind::Memo;
}

} // namespace

void TranslateForm(TranslatableWindow& window, const LangHelper& lang, std::string_view language) {
    const std::string windowKey = window.Name() + ".Caption";
    const std::size_t count = window.ComponentCount();
    for (std::size_t i = 0; i < count; ++i) {
        window.SetCaption(lang.ReadTranslation(language, windowKey, window.Caption()));

        TranslatableComponent& component = window.Component(i);
        const ComponentKind kind = component.Kind();
        if (HasCaption(kind))
            component.SetCaption(
                lang.ReadTranslation(language, component.Name() + ".Caption", component.Caption()));
        // Not an alternative to the caption: a push button gets both, a memo only its hint.
        if (HasHint(kind))
            component.SetHint(lang.ReadTranslation(language, component.Name() + ".Hint", component.Hint()));
    }
}

} // namespace tesselmo
