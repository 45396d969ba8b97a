#pragma once

#include <QColor>
#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QVariantAnimation>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QAbstractScrollArea;

namespace zanth {

class AutoScrollTag;

// Where the item stands in the viewport after the scroll: top edge, centre, bottom edge.
enum class AutoScrollPosition { begin, middle, end };

namespace auto_scroll_detail {
struct Completion;
}

// Brings the item of an index into view in a vertical list and flashes a highlight behind it.
// Items reachable by index are wrapped in AutoScrollTag, which registers itself while it exists;
// for rows not built (a virtual list) a row-rectangle getter tells where they are. Scrolls of one
// controller run one after another, each a single 250 ms move, clamped to the list's ends.
class AutoScrollController : public QObject {
    Q_OBJECT
public:
    static constexpr int kScrollMs = 250;
    static constexpr int kFadeMs = 250;
    static constexpr std::chrono::milliseconds kDefaultHold{700};

    explicit AutoScrollController(QAbstractScrollArea* area, QObject* parent = nullptr);
    ~AutoScrollController() override;

    // Where an index's row lies in the content (the scrolled widget's coordinates), for rows that
    // have no tag now.
    void setRowRect(std::function<std::optional<QRect>(int index)> rowRect) {
        m_rowRect = std::move(rowRect);
    }

    QCoro::Task<void> scrollToIndex(int index, std::optional<AutoScrollPosition> position = std::nullopt);
    // Highlights the tag of the index (nothing without one): fade in, hold, fade out.
    QCoro::Task<void> highlight(int index, std::chrono::milliseconds hold = kDefaultHold);
    bool isIndexStateInLayoutRange(int index) const;
    // The offset that shows the row at the position, clamped to the scroll range; none when the
    // row is unknown.
    std::optional<int> offsetFor(int index, std::optional<AutoScrollPosition> position) const;
    bool isScrolling() const { return m_animation.state() == QAbstractAnimation::Running; }

private:
    friend class AutoScrollTag;
    void registerTag(int index, AutoScrollTag* tag);
    void unregisterTag(int index, AutoScrollTag* tag);
    void tagGone(AutoScrollTag* tag);
    void cancelHighlights(AutoScrollTag* except);
    std::optional<QRect> rowRect(int index) const;

    QPointer<QAbstractScrollArea> m_area;
    QHash<int, AutoScrollTag*> m_tags;
    QList<AutoScrollTag*> m_highlighted;
    std::function<std::optional<QRect>(int)> m_rowRect;
    QVariantAnimation m_animation;
    std::shared_ptr<auto_scroll_detail::Completion> m_tail;
    std::shared_ptr<auto_scroll_detail::Completion> m_moving;
};

// An item reachable by index: the child on a highlight that fades in and out behind it.
class AutoScrollTag : public QWidget {
    Q_OBJECT
public:
    // Takes the child.
    AutoScrollTag(AutoScrollController* controller, int index, QWidget* child,
                  std::optional<QColor> highlightColour, QWidget* parent = nullptr);
    ~AutoScrollTag() override;

    int index() const { return m_index; }
    void setIndex(int index);
    // 0..1: how strong the highlight is now.
    double highlightLevel() const { return m_level; }
    bool isHighlighting() const { return m_fade.state() == QAbstractAnimation::Running; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    friend class AutoScrollController;
    QCoro::Task<void> runHighlight(std::chrono::milliseconds hold);
    void resetHighlight();

    QPointer<AutoScrollController> m_controller;
    int m_index;
    QWidget* m_child;
    QColor m_colour;
    double m_level = 0;
    QVariantAnimation m_fade;
    int m_generation = 0;
};

} // namespace zanth
