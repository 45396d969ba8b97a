#pragma once

#include "kit_context.h"
#include "zanth_common/ui/primitives/decoration.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {

class InkSurface;
class ScaleTap;

// Corner radius and outline of a ZanthClickable; width 0 means no outline.
struct ZanthClickableBorder {
    CornerRadii radius;
    QColor colour;
    double width = 0;
};

// The pressable surface under cards, tiles and round buttons: a background, an outline, rounded
// corners, shadows and either the ink reaction or a shrink while pressed: the scale-tap card
// (0.95, 300 ms, still in the optimized mode) around the decorated child. A right click runs the
// long-press callback.
class ZanthClickable : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        std::function<void()> onTap;
        std::function<void()> onLongPress;
        std::optional<ZanthClickableBorder> border;
        std::optional<QColor> background;
        QList<BoxShadow> shadows;
        bool scaleOnPress = false;
    };

    // Takes the child; it fills the surface.
    ZanthClickable(KitContext& kit, QWidget* child, Settings settings, QWidget* parent = nullptr);

    // The press scale now (1 without scale on press).
    double pressScale() const;
    InkSurface* inkSurface() const { return m_ink; }
    // The scale-tap card of scale on press; null with the ink reaction.
    ScaleTap* scaleTap() const { return m_scale; }
    // The decoration of the surface as the settings give it.
    static Decoration decorationFor(const Settings& settings);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Settings m_settings;
    InkSurface* m_ink = nullptr;
    ScaleTap* m_scale = nullptr;
};

} // namespace zanth
