#pragma once

#include <QObject>

namespace zanth {

// Which of a page's tabs is current: what the tab strip's indicator and the page view follow.
// Headless, so that the page's store owns it and tests drive it without widgets.
class TabController : public QObject {
    Q_OBJECT
public:
    explicit TabController(int length, int initialIndex = 0, QObject* parent = nullptr);

    int length() const { return m_length; }
    int index() const { return m_index; }
    int previousIndex() const { return m_previousIndex; }
    // Clamped to the tabs; signals only a real change.
    void setIndex(int index);

Q_SIGNALS:
    void indexChanged(int index);

private:
    int m_length;
    int m_index;
    int m_previousIndex;
};

} // namespace zanth
