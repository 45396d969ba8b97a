#pragma once

#include "kit_context.h"

#include <QMargins>
#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {

class GlyphIcon;
class InkSurface;
class ZanthCircularProgressIndicator;

// A round icon button: a glyph of the icon font on an optional filled circle. Without a tap
// callback it is disabled. While loading a thin spinner turns over it.
class ZanthIconButton : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        std::function<void()> onTap;
        char32_t icon = 0;
        double iconSize = 20;
        std::optional<QColor> iconColour; // none: the theme's icon colour
        // Minimum width and height of the tap target.
        double size = 20;
        QMargins padding{8, 8, 8, 8};
        QString tooltip;
        std::optional<QColor> background; // none: no circle
        bool greyBorder = false;
        std::optional<QColor> borderColour; // none: the outline grey
        double borderWidth = 0;             // 0: a hairline
        bool loading = false;
        // Centred in the space it gets; otherwise just its own size.
        bool centred = false;
        std::optional<QString> semanticLabel;
    };

    ZanthIconButton(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    const Settings& settings() const { return m_settings; }
    QColor shownIconColour() const;
    // The button's own square: the size, or the icon and its padding when larger.
    QSize buttonSize() const;
    InkSurface* surface() const { return m_surface; }
    GlyphIcon* icon() const { return m_icon; }
    // Null unless loading.
    ZanthCircularProgressIndicator* spinner() const { return m_spinner; }
    QSize sizeHint() const override;

protected:
    // A button its page turned off (setEnabled(false)) looks off, as one without a callback does.
    void changeEvent(QEvent* event) override;

private:
    void applyColours();

    KitContext& m_kit;
    Settings m_settings;
    InkSurface* m_surface = nullptr;
    GlyphIcon* m_icon = nullptr;
    ZanthCircularProgressIndicator* m_spinner = nullptr;
};

} // namespace zanth
