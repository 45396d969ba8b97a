#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QScrollArea;
class QWidget;

namespace zanth {

// Section headers of a scrolling column that stay at the top: the header of the section under
// the top edge is shown pinned there until the next header reaches it and pushes it away. The
// pinned one is a copy made by the owner, so that it keeps its controls.
class StickyHeaders : public QObject {
    Q_OBJECT
public:
    using MakePinned = std::function<QWidget*(QWidget* header, QWidget* parent)>;

    StickyHeaders(QScrollArea* area, MakePinned makePinned, QObject* parent = nullptr);

    // The headers in their order in the content; a new list drops the pinned copy.
    void setHeaders(QList<QWidget*> headers);
    // The copy shown now (null while no header is pinned) and the index of its header.
    QWidget* pinned() const { return m_pinned; }
    int pinnedIndex() const { return m_pinnedIndex; }
    // Places the copy for the current scroll; runs by itself on scrolls and resizes.
    void relayout();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int contentY(QWidget* header) const;

    QScrollArea* m_area;
    MakePinned m_makePinned;
    QList<QPointer<QWidget>> m_headers;
    QPointer<QWidget> m_pinned;
    int m_pinnedIndex = -1;
};

} // namespace zanth
