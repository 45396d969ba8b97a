#pragma once

#include "zanth_common/ui/primitives/ink_surface.h"

#include <functional>

namespace zanth {
class GlyphIcon;
class TextView;
class ZanthTheme;
} // namespace zanth

namespace zanth::messenger {

// A tappable icon over its caption (the theme's small title style), inset by the spacing on every
// side, with the ripple on a press. Without a callback it shows the same and does not react.
class IconAction : public InkSurface {
    Q_OBJECT
public:
    IconAction(const ZanthTheme& theme, char32_t glyph, const QString& caption, std::function<void()> onTap,
               int spacing = 12, QWidget* parent = nullptr);

    GlyphIcon* icon() const { return m_icon; }
    TextView* caption() const { return m_caption; }

private:
    GlyphIcon* m_icon = nullptr;
    TextView* m_caption = nullptr;
};

} // namespace zanth::messenger
