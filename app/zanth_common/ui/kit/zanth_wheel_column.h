#pragma once

#include <QEasingCurve>
#include <QFont>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include "zanth_common/ui/theme/kit_styles.h"

class QVariantAnimation;

namespace zanth {

// One painted drum of a wheel picker: items stacked on a cylinder, the centre row magnified as the
// selection. Items are whole numbers that may run past the entries (a looping wheel repeats them);
// the owner names each item's text and whether it is greyed. Turned by the mouse wheel (a notch an
// item), by dragging and by Up/Down; it always comes to rest on an item.
class ZanthWheelColumn : public QWidget {
    Q_OBJECT
public:
    struct Look {
        double itemExtent = 32;
        double magnification = 2.35 / 2.1;
        double diameterRatio = 1.07;
        double squeeze = 1.25;
        double offAxisFraction = 0; // sideways tilt of the drum
    };

    // Where the text of an entry sits in the column: an inner box inside the padded column.
    struct EntryBox {
        double paddingLeft = 0;
        double paddingRight = 0;
        std::optional<double> innerWidth; // none: as wide as the text
        Qt::Alignment outerAlignment = Qt::AlignRight;
        Qt::Alignment innerAlignment = Qt::AlignRight;
    };

    struct Entries {
        std::optional<int> firstItem; // none: unbounded
        std::optional<int> lastItem;
        std::function<QString(int item)> label;
        std::function<bool(int item)> invalid;
    };

    static constexpr int kMoveMs = 200;

    explicit ZanthWheelColumn(QWidget* parent = nullptr);
    ~ZanthWheelColumn() override;

    void setLook(const Look& look);
    const Look& look() const { return m_look; }
    // Where the row of the item sits on the drum now (its centre, in the column's coordinates),
    // or none while it is turned out of sight.
    std::optional<double> rowCentreY(int item) const;
    void setEntryBox(const EntryBox& box);
    void setEntries(Entries entries);
    bool isEmpty() const { return !m_entries.label; }
    void setFont(const QFont& font);
    void setColours(QColor text, QColor inactive);

    // The item at the centre now (the one reported as selected).
    int selectedItem() const;
    double position() const { return m_position; }
    bool isScrolling() const;

    // Moves without animation and without a scroll start or end (the first position).
    void jumpToItem(int item);
    // A move of the program: scroll start, the animation, scroll end.
    void animateToItem(int item, int durationMs = kMoveMs, const QEasingCurve& curve = easeInOut());

    // Repaints after the owner's entries changed their greyness.
    void refresh() { update(); }

    static QEasingCurve easeInOut();
    static QEasingCurve easeOut();

    std::function<void(int item)> onSelectedItemChanged;
    std::function<void()> onScrollStart;
    std::function<void()> onScrollEnd;

    QSize sizeHint() const override { return {80, 200}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int clampItem(int item) const;
    double clampPosition(double position) const;
    void setPosition(double position);
    void beginScroll();
    void endScrollIfIdle();
    void stopAnimation();
    void paintItems(QPainter& painter, bool magnified) const;

    Look m_look;
    EntryBox m_box;
    Entries m_entries;
    QFont m_font;
    QColor m_text = Qt::black;
    QColor m_inactive = QColor::fromRgba(kWheelStyle.inactive.light);
    double m_position = 0;
    int m_reported = 0;
    bool m_scrolling = false;
    bool m_dragging = false;
    double m_dragStartY = 0;
    double m_dragStartPosition = 0;
    double m_lastY = 0;
    qint64 m_lastMoveMs = 0;
    double m_velocity = 0; // items per second
    int m_wheelTarget = 0;
    int m_wheelRemainder = 0;
    QPointer<QVariantAnimation> m_animation;
};

} // namespace zanth
