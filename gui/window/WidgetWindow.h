#pragma once

#include "lang/TranslateForm.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <string_view>
#include <vector>

namespace tesselmo::ui {

// Shows a Qt window to TranslateForm: its named controls at any depth in layout order, the
// menu bar and its named menu items, then the unnamed items created at run time (the
// language items), in the order they were created. Qt's own inner widgets (viewports,
// scroll bars, the parts of a combo box) are not components. A widget whose dynamic
// property "componentKind" is "image" counts as an image whatever its class.
class WidgetWindow : public TranslatableWindow {
public:
    explicit WidgetWindow(QWidget& window);
    ~WidgetWindow() override;

    std::string Name() const override;
    void SetCaption(const std::string& caption) override;
    std::size_t ComponentCount() const override;
    TranslatableComponent& Component(std::size_t index) override;

private:
    QWidget& window_;
    std::vector<std::unique_ptr<TranslatableComponent>> components_;
};

// The hint a control that shows none (a push button) keeps from its last translation.
QString UnshownHint(const QWidget& control);

// TranslateForm on a Qt window.
void TranslateWindow(QWidget& window, const Languages& lang, std::string_view language);

} // namespace tesselmo::ui
