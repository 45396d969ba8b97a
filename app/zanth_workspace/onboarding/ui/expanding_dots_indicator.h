#pragma once

#include <QList>
#include <QRectF>
#include <QVariantAnimation>
#include <QWidget>

namespace zanth {
class KitContext;
}

namespace zanth::workspace {

// One dot a page, 8 x 8 and 8 apart, fully rounded; the current page's dot is stretched to seven
// times its width in the accent green, the others grey. A new current page is reached in 300 ms
// with an ease-in-out curve.
class ExpandingDotsIndicator : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDot = 8;
    static constexpr int kSpacing = 8;
    static constexpr double kExpansion = 7;
    static constexpr int kMoveMs = 300;

    ExpandingDotsIndicator(KitContext& kit, int count, QWidget* parent = nullptr);

    int count() const { return m_count; }
    int current() const { return m_current; }
    void setCurrent(int index);
    // Where the dots stand now, the moving one included.
    QList<QRectF> dotRects() const;
    // How far each dot is stretched towards the current one's look, 0 to 1.
    QList<double> activeness() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitContext& m_kit;
    int m_count;
    int m_current = 0;
    double m_shown = 0; // the current page as drawn, between two while it moves
    QVariantAnimation m_move;
};

} // namespace zanth::workspace
