/*
 * Works out rows of dots for a given width and paints them. One layout routine serves painting,
 * the public rectangles and the height for a width, so the three agree on where rows break. No
 * rectangle is stored: each call computes them afresh from the count and the width.
 */
#include "zanth_horizontal_dots_indicator.h"

#include <QPainter>

#include <algorithm>

namespace zanth {

// A negative count becomes 0. The index is capped only from above: 7 of 5 is stored as 5, which
// litIndex() turns into -1, as it does a negative one.
ZanthHorizontalDotsIndicator::ZanthHorizontalDotsIndicator(KitContext& kit, int count, int currentIndex,
                                                           QWidget* parent)
    : QWidget(parent), m_kit(kit), m_count(std::max(0, count)), m_current(std::min(currentIndex, m_count)) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&m_kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
}

int ZanthHorizontalDotsIndicator::litIndex() const {
    return m_current >= 0 && m_current < m_count ? m_current : -1;
}

QList<QRect> ZanthHorizontalDotsIndicator::layoutDots(int width) const {
    QList<QRect> rects;
    if (m_count == 0)
        return rects;
    // A row of n dots takes 16n - 8 pixels, so one extra spacing is added before dividing: width
    // 40 gives 48 / 16 = 3. Raising the width to one dot keeps the result at 1 or more, which the
    // loop step needs.
    const int perRow = std::max(1, (std::max(width, dotSize) + spacing) / (dotSize + spacing));
    for (int start = 0, row = 0; start < m_count; start += perRow, ++row) {
        const int n = std::min(perRow, m_count - start);
        const int rowWidth = n * dotSize + (n - 1) * spacing;
        // Each row is centred by its own width: at width 40 a last row of two dots is 24 wide and
        // starts at 8.
        const int left = std::max(0, (width - rowWidth) / 2);
        for (int i = 0; i < n; ++i)
            rects.push_back(
                QRect(left + i * (dotSize + spacing), row * (dotSize + spacing), dotSize, dotSize));
    }
    return rects;
}

QList<QRect> ZanthHorizontalDotsIndicator::dotRects() const {
    return layoutDots(width());
}

QSize ZanthHorizontalDotsIndicator::sizeHint() const {
    return QSize(m_count > 0 ? m_count * dotSize + (m_count - 1) * spacing : 0, m_count > 0 ? dotSize : 0);
}

int ZanthHorizontalDotsIndicator::heightForWidth(int width) const {
    const QList<QRect> rects = layoutDots(width);
    // QRect::bottom() is the last row of pixels inside, hence the 1: a second row starts at 16,
    // has bottom 23 and gives height 24.
    return rects.isEmpty() ? 0 : rects.last().bottom() + 1;
}

void ZanthHorizontalDotsIndicator::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const ThemeColors& c = m_kit.theme().colors();
    const QList<QRect> rects = dotRects();
    for (int i = 0; i < rects.size(); ++i) {
        p.setBrush(qcolor(i == litIndex() ? c.brandGreen : c.disabledControl));
        p.drawEllipse(QRectF(rects[i]));
    }
}

} // namespace zanth
