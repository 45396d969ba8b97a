#pragma once

#include "kit_context.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QObject>

#include <functional>
#include <utility>

namespace zanth {

// Runs apply with the kit's theme now and again after every switch of the theme, for as long as
// owner lives. A colour a widget takes from the theme while it is built stays the old theme's
// otherwise: the user switches the theme in the running program and expects every page in it.
template <class Apply>
void followTheme(KitContext& kit, QObject* owner, Apply apply) {
    apply(kit.theme());
    QObject::connect(&kit, &KitContext::themeChanged, owner, [&kit, apply] { apply(kit.theme()); });
}

using ThemedTextStyle = std::function<TextStyle(const ZanthTheme&)>;
using ThemedColour = std::function<QColor(const ZanthTheme&)>;

// The view's style is what style gives for the theme, now and after every switch.
inline void followThemeStyle(KitContext& kit, TextView* view, ThemedTextStyle style) {
    followTheme(kit, view, [view, style = std::move(style)](const ZanthTheme& theme) { view->setStyle(style(theme)); });
}

// A text view in the style the theme gives, following its switches.
inline TextView* themedText(KitContext& kit, const QString& text, ThemedTextStyle style, QWidget* parent) {
    auto* view = new TextView(text, style(kit.theme()), parent);
    followThemeStyle(kit, view, std::move(style));
    return view;
}

// The glyph's colour is what colour gives for the theme, now and after every switch.
inline void followThemeColour(KitContext& kit, GlyphIcon* icon, ThemedColour colour) {
    followTheme(kit, icon, [icon, colour = std::move(colour)](const ZanthTheme& theme) { icon->setColour(colour(theme)); });
}

} // namespace zanth
