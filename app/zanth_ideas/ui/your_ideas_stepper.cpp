/*
 * Paints a row of numbered step circles from two numbers, the count and the zero-based current
 * step. The constructor and later callers go through set, which refreshes the accessible name, the
 * size hint and the picture together. The painting reads the theme anew each time, so a theme
 * change needs nothing but a repaint.
 */
#include "zanth_ideas/ui/your_ideas_stepper.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/theme/ideas_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QPainter>

namespace zanth::ideas {

YourIdeasStepper::YourIdeasStepper(KitContext& kit, int count, int current, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_count(count), m_current(current) {
    // The circles' colours are not stored, so the parameterless update is enough when the theme
    // changes; qOverload picks it out of QWidget's several update methods.
    setObjectName(QStringLiteral("YourIdeasStepper"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
    set(count, current);
}

// The current step counts from zero and the spoken one from one: set(5, 2) reads "Шаг 3 из 5". A
// new count changes sizeHint, so the layout is told as well as the painter.
void YourIdeasStepper::set(int count, int current) {
    m_count = count;
    m_current = current;
    setAccessibleName(QStringLiteral("Шаг ") + QString::number(current + 1) + QStringLiteral(" из ") + QString::number(count));
    updateGeometry();
    update();
}

// One row: 5 circles ask for 5 * 32 + 4 * 12 = 208 by 32. The max keeps a count of zero from
// giving a negative gap.
QSize YourIdeasStepper::sizeHint() const { return {m_count * kDiameter + std::max(0, m_count - 1) * kGap, kDiameter}; }

void YourIdeasStepper::paintEvent(QPaintEvent*) {
    const ZanthTheme& theme = m_kit.theme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A row that wraps when the width does not hold every circle.
    const int perRow = std::max(1, (width() + kGap) / (kDiameter + kGap));
    // n circles take n * 44 - 12 pixels, hence the added gap in the division: a width of 164 gives
    // 176 / 44 = 4. At least one per row keeps the divisions below from dividing by zero.
    const QColor green = qcolor(theme.colors().brandGreen);
    for (int i = 0; i < m_count; ++i) {
        const int row = i / perRow;
        // The last row may hold fewer and is centred by its own width: with 6 circles at 4 per
        // row, the second row has 2, is 76 wide and starts at x 44 of 164.
        const int inRow = std::min(perRow, m_count - row * perRow);
        const int rowWidth = inRow * kDiameter + (inRow - 1) * kGap;
        const int x = (width() - rowWidth) / 2 + (i % perRow) * (kDiameter + kGap);
        // A pixel is left free on each side because the ring's 2 pixel pen reaches 1 pixel outside
        // the ellipse.
        const QRectF circle(x + 1, row * (kDiameter + kGap) + 1, kDiameter - 2, kDiameter - 2);
        // A current equal to the count draws every circle as done.
        if (i < m_current) {
            p.setPen(Qt::NoPen);
            p.setBrush(green);
            p.drawEllipse(circle);
            QFont icons(ZanthTheme::iconFamily());
            icons.setPixelSize(18);
            p.setFont(icons);
            p.setPen(qcolor(theme.colors().white));
            p.drawText(circle, Qt::AlignCenter, QString::fromUcs4(&kDoneGlyph, 1));
            continue;
        }
        if (i == m_current) {
            p.setPen(QPen(green, 2));
            p.setBrush(Qt::NoBrush);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(qcolor(theme.pick(kIdeasStyle.cardBorder)));
        }
        p.drawEllipse(circle);
        QFont number = font();
        number.setPixelSize(14);
        number.setWeight(QFont::Medium);
        p.setFont(number);
        p.setPen(qcolor(theme.colors().strongText));
        p.drawText(circle, Qt::AlignCenter, QString::number(i + 1));
    }
}

} // namespace zanth::ideas
