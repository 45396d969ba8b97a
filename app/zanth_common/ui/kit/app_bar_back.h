#pragma once

#include "kit_context.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {

class ZanthIconButton;

// The back arrow of the bars: the glyph 59717 in an icon button after a left inset. Without a tap
// callback it closes the page (the router's pop, through the kit hooks).
class AppBarBack : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        std::optional<QColor> background;  // none: no circle
        std::optional<QColor> arrowColour; // none: the theme's icon colour
        std::function<void()> onTap;
        int leftInset = 12;
        std::optional<QString> semanticLabel;
        std::optional<QString> key; // the property "key"
    };

    static constexpr char32_t backGlyph = 59717;

    AppBarBack(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    ZanthIconButton* button() const { return m_button; }

private:
    ZanthIconButton* m_button = nullptr;
};

} // namespace zanth
