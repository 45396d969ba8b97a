/*
 * Places cards in two equal columns whose tall and short cards alternate out of step. The static
 * layout() computes the boxes without touching a widget, and both the height query and the resize
 * use it, so the two agree for a given width.
 */
#include "masonry_grid.h"

#include <cmath>

namespace zanth {

namespace {

// NaN, infinite and negative ratios become 0, which gives flat cards instead of spoiling the sums
// below.
double mgSane(double ratio) {
    return std::isfinite(ratio) && ratio > 0 ? ratio : 0.0;
}

} // namespace

MasonryGrid::Layout MasonryGrid::layout(int count, double width, double tallRatio, double shortRatio,
                                        double spacing) {
    Layout out;
    const double tall = mgSane(tallRatio);
    const double low = mgSane(shortRatio);
    const double gap = std::isfinite(spacing) && spacing > 0 ? spacing : 0.0;
    const double cw = std::isfinite(width) && width > gap ? (width - gap) / 2 : 0.0;
    double columnTop[2] = {0, 0};
    for (int i = 0; i < count; ++i) {
        const int r = i / 2;
        const int c = i % 2;
        const bool lastOfRow = c == 1 || i == count - 1;
        // Column 0 is tall in even rows, column 1 in odd ones. A lone last card in an odd row is
        // tall too, although it sits in column 0. With a width of 216, a gap of 16 and ratios 1.5
        // and 1, four cards end at 266, but three end at 316.
        const bool isTall = (r % 2 == 0 && c == 0) || (r % 2 == 1 && lastOfRow);
        const double h = cw * (isTall ? tall : low);
        const QRectF box(c == 0 ? 0.0 : cw + gap, columnTop[c], cw, h);
        out.cards << box;
        out.height = std::max(out.height, box.bottom());
        // The column's next row starts under this row's card of the column's own height.
        const double columnRatio = (c == 0) == (r % 2 == 0) ? tall : low;
        columnTop[c] += cw * columnRatio + gap;
    }
    return out;
}

MasonryGrid::MasonryGrid(double tallRatio, double shortRatio, QList<QWidget*> cards, QWidget* extraCard,
                         double spacing, QWidget* parent)
    : QWidget(parent), m_tall(tallRatio), m_short(shortRatio), m_spacing(spacing), m_cards(std::move(cards)),
      m_extra(extraCard) {
    // A null entry is skipped here and on resize, yet keeps its slot, since the layout counts the
    // whole list.
    for (QWidget* card : m_cards)
        if (card)
            card->setParent(this);
    if (m_extra)
        m_extra->setParent(this);
}

int MasonryGrid::heightForWidth(int width) const {
    const Layout l = layout(int(m_cards.size()), width, m_tall, m_short, m_spacing);
    double h = l.height;
    if (m_extra)
        h += m_spacing + kExtraHeight;
    // Rounded up so that a fractional height does not cut off the last row.
    return int(std::ceil(h));
}

QSize MasonryGrid::sizeHint() const {
    return QSize(360, heightForWidth(360));
}

void MasonryGrid::resizeEvent(QResizeEvent*) {
    const Layout l = layout(int(m_cards.size()), width(), m_tall, m_short, m_spacing);
    for (int i = 0; i < m_cards.size(); ++i)
        if (m_cards[i])
            m_cards[i]->setGeometry(l.cards[i].toRect());
    if (m_extra)
        m_extra->setGeometry(0, int(std::round(l.height + m_spacing)), width(), int(kExtraHeight));
}

} // namespace zanth
