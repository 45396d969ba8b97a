#pragma once

#include <QList>
#include <QRectF>
#include <QWidget>

namespace zanth {

// Two columns of tall and short cards, each column alternating and the two staggered, with an
// optional full-width card under them. The cards are taken.
class MasonryGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr double kExtraHeight = 100;

    struct Layout {
        QList<QRectF> cards;
        // The bottom of the lowest card.
        double height = 0;
    };
    static Layout layout(int count, double width, double tallRatio, double shortRatio, double spacing = 16);

    MasonryGrid(double tallRatio, double shortRatio, QList<QWidget*> cards, QWidget* extraCard = nullptr,
                double spacing = 16, QWidget* parent = nullptr);

    const QList<QWidget*>& cards() const { return m_cards; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    double m_tall;
    double m_short;
    double m_spacing;
    QList<QWidget*> m_cards;
    QWidget* m_extra;
};

} // namespace zanth
