#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QScrollArea;
class QWidget;

namespace zanth {

class VirtualList;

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

// The same over a VirtualList, whose header rows may have no widget while they are out of view:
// the rows that are headers are read from the model (again on each change of it), and the pinned
// copy is made from the row's index.
class VirtualListStickyHeaders : public QObject {
    Q_OBJECT
public:
    using IsHeader = std::function<bool(int row)>;
    using MakePinned = std::function<QWidget*(int row, QWidget* parent)>;

    // The list's model is set already; the pinned copy lies over the list's viewport.
    VirtualListStickyHeaders(VirtualList* list, IsHeader isHeader, MakePinned makePinned, QObject* parent = nullptr);

    QWidget* pinned() const { return m_pinned; }
    // The header row the copy shows, -1 while none is pinned.
    int pinnedRow() const { return m_pinnedRow; }
    const std::vector<int>& headerRows() const { return m_rows; }
    // Reads the header rows again; runs by itself on the model's changes.
    void refresh();
    // Places the copy for the current scroll; runs by itself on scrolls and resizes.
    void relayout();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void unpin();

    VirtualList* m_list;
    IsHeader m_isHeader;
    MakePinned m_makePinned;
    std::vector<int> m_rows;
    QPointer<QWidget> m_pinned;
    int m_pinnedRow = -1;
};

} // namespace zanth
