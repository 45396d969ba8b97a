#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;

namespace zanth::calendar {

// Pages side by side, one a viewport: the current one and its two neighbours are built, the rest
// not. A sideways drag or a horizontal wheel pages; the page changes when the slide ends. Pages are
// filled by a callback with their index, so that a page shows what its place stands for now.
class HorizontalPager : public QWidget {
    Q_OBJECT
public:
    using Make = std::function<QWidget*(QWidget* parent)>;
    using Fill = std::function<void(QWidget* page, int index)>;

    static constexpr int kSlideMs = 250;
    static constexpr int kDragStart = 8;

    // Pages before firstPage do not exist.
    HorizontalPager(int initialPage, int firstPage, Make make, Fill fill, QWidget* parent = nullptr);

    int page() const { return m_page; }
    int firstPage() const { return m_first; }
    // Moves without a slide and without pageChanged.
    void jumpToPage(int page);
    // Slides to the neighbour; pageChanged when it ends. False when there is none that way or
    // paging is off.
    bool nextPage();
    bool previousPage();
    // Ends a running slide at once.
    void finishSlide();
    bool isSliding() const;
    void setSwipeEnabled(bool on);
    bool isSwipeEnabled() const { return m_swipe; }
    // Fills the built pages again.
    void refill();
    // The built page at the index, or null.
    QWidget* pageWidget(int index) const;
    // The slide's offset in pixels: negative while moving to the next page.
    double offset() const { return m_offset; }
    void setOffset(double offset);

Q_SIGNALS:
    void pageChanged(int page);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    bool slideTo(int direction);
    void settle(int direction);
    void watch(QWidget* page);
    bool pressAt(QPoint global);
    bool moveTo(QPoint global);
    bool releaseAt(QPoint global);

    int m_page;
    int m_first;
    Make m_make;
    Fill m_fill;
    QWidget* m_slots[3] = {nullptr, nullptr, nullptr}; // previous, current, next
    double m_offset = 0;
    bool m_swipe = true;
    QVariantAnimation* m_slide = nullptr;
    int m_slideDirection = 0;
    std::optional<QPoint> m_pressAt;
    bool m_dragging = false;
    int m_wheel = 0;
};

} // namespace zanth::calendar
