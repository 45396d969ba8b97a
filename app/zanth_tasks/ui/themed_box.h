#pragma once

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"

#include <QMargins>
#include <QWidget>

namespace zanth::tasks {

// A plain fill in a theme's colour (a divider, a card, a dot), repainted on a theme switch; the
// fill stands inside the given margins with the given corners.
class ThemedBox : public QWidget {
public:
    ThemedBox(KitContext& kit, ThemedColour colour, double radius = 0, QMargins inset = {}, QWidget* parent = nullptr);
    // A one-pixel line across the width, less the inset.
    static ThemedBox* line(KitContext& kit, ThemedColour colour, int inset, QWidget* parent);
    // The line in the theme's divider colour.
    static ThemedBox* divider(KitContext& kit, int inset, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitContext& m_kit;
    ThemedColour m_colour;
    double m_radius;
    QMargins m_inset;
};

} // namespace zanth::tasks
