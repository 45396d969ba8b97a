#pragma once

#include "kit_context.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {

class GlyphIcon;
class InkSurface;

// The round close cross of sheets and dialogs: a filled, outlined circle with the cross 59397.
class ZanthCloseCircleButton : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        std::function<void()> onTap;
        QColor fill = Qt::transparent;
        QColor outline;
        std::optional<QColor> crossColour; // none: the theme's icon colour
        std::optional<QString> semanticLabel;
    };

    static constexpr char32_t crossGlyph = 59397;
    static constexpr int side = 14 + 2 * 8; // the cross and its padding

    ZanthCloseCircleButton(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    InkSurface* surface() const { return m_surface; }
    GlyphIcon* cross() const { return m_cross; }

private:
    void applyColours();

    KitContext& m_kit;
    Settings m_settings;
    InkSurface* m_surface = nullptr;
    GlyphIcon* m_cross = nullptr;
};

} // namespace zanth
