#pragma once

#include "zanth_common/utils/timers.h"

#include <QObject>

#include <functional>

class QScrollBar;

namespace zanth {

enum class TypeScroll { start, end };

// The one scroll position a drag-scroll zone moves: its offset, its largest offset and a linear
// animation to an offset.
struct DragScrollController {
    std::function<double()> offset;
    std::function<double()> maxScrollExtent;
    std::function<void(double target, int durationMs)> animateTo;

    // A scroll bar's value, animated linearly; the bar must outlive the controller's use.
    static DragScrollController of(QScrollBar* bar);
};

// Steps a view towards an edge while a dragged item hovers over one of its zones: 40 px every
// 180 ms, one linear animation into the next, up to the edge.
class DragScrollStateLocal : public QObject {
    Q_OBJECT
public:
    static constexpr int kStepMs = 180;
    static constexpr double kStepPx = 40;

    DragScrollStateLocal(DragScrollController controller, std::function<void()> onScroll,
                         std::function<void(QWidget* zone)> onAccept, QObject* parent = nullptr);
    ~DragScrollStateLocal() override;

    // Does not stop an earlier timer; the zones stop it first.
    void startScroll(TypeScroll type);
    void stopScroll();
    void dispose() { stopScroll(); }
    bool isScrolling() const { return m_timer && m_timer->isActive(); }
    void accept(QWidget* zone);

private:
    void tick(TypeScroll type);

    DragScrollController m_controller;
    std::function<void()> m_onScroll;
    std::function<void(QWidget*)> m_onAccept;
    TimerPtr m_timer;
};

} // namespace zanth
