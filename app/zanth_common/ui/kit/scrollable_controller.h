#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QScrollBar>

#include <functional>

namespace zanth {

struct ScrollableControllerChangeOutput {
    int pageCount = 0;
    int currentPage = 0;
    int percent = 0;
    bool operator==(const ScrollableControllerChangeOutput&) const = default;
};

// Reports a scroll position as pages and a percentage (the instruction reader's progress): the page
// count is the scroll range over the visible extent, rounded; nothing is reported while the position
// lies outside its range. A position that cannot scroll reports zeros.
class ScrollableController {
public:
    using OnChange = std::function<void(const ScrollableControllerChangeOutput&)>;

    explicit ScrollableController(OnChange onChange);
    ~ScrollableController();
    ScrollableController(const ScrollableController&) = delete;
    ScrollableController& operator=(const ScrollableController&) = delete;

    // The one position it reports; another one replaces it.
    void attach(QScrollBar* bar);
    // The visible extent of the attached position.
    int contentHeight() const;
    void dispose();

    static ScrollableControllerChangeOutput compute(double offset, double maxExtent, double visibleExtent);

private:
    void changed();

    OnChange m_onChange;
    QPointer<QScrollBar> m_bar;
    QMetaObject::Connection m_connection;
};

} // namespace zanth
