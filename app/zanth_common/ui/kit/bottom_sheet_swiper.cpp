/*
 * Paints a sheet's drag handle as a fixed-size rounded bar whose colour is read from the theme at
 * each paint, so a theme change needs just a repaint.
 */
#include "bottom_sheet_swiper.h"

#include "zanth_common/ui/primitives/decoration.h"

#include <QPainter>

namespace zanth {

BottomSheetSwiper::BottomSheetSwiper(KitContext& kit, QWidget* parent) : QWidget(parent), m_kit(kit) {
    setFixedSize(kWidth, kHeight);
    // Mouse events go to what lies beneath the bar.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&m_kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
}

QColor BottomSheetSwiper::colour() const {
    return qcolor(m_kit.theme().colors().outline);
}

void BottomSheetSwiper::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Decoration bar;
    bar.fill = colour();
    bar.radii = CornerRadii::all(2);
    decoration::paint(painter, rect(), bar);
}

} // namespace zanth
