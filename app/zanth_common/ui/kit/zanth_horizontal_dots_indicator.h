#pragma once

#include "kit_context.h"

#include <QWidget>

namespace zanth {

// A centred wrap of 8 x 8 page dots, 8 apart; the current one is green. An index at or past the
// count lights none.
class ZanthHorizontalDotsIndicator : public QWidget {
    Q_OBJECT
public:
    static constexpr int dotSize = 8;
    static constexpr int spacing = 8;

    ZanthHorizontalDotsIndicator(KitContext& kit, int count, int currentIndex, QWidget* parent = nullptr);

    int count() const { return m_count; }
    // The lit dot, or -1.
    int litIndex() const;
    // Each dot's rectangle at the current width.
    QList<QRect> dotRects() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QRect> layoutDots(int width) const;

    KitContext& m_kit;
    int m_count;
    int m_current;
};

} // namespace zanth
