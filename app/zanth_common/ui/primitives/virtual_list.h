#pragma once

#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QPersistentModelIndex>
#include <QPointer>

#include <functional>
#include <map>
#include <vector>

namespace zanth {

class FocusMark;

// Row heights by position with sums in O(log n): where a row starts and which row a y falls in.
class RowHeights {
public:
    void reset(std::vector<int> heights);
    int count() const { return static_cast<int>(m_heights.size()); }
    int height(int row) const { return m_heights[static_cast<std::size_t>(row)]; }
    void setHeight(int row, int height);
    // The sum of the heights of the rows above the row (the total for row == count()).
    long long top(int row) const;
    long long total() const { return top(count()); }
    // The row holding y, clamped to the rows; -1 without rows.
    int rowAt(long long y) const;

private:
    std::vector<int> m_heights;
    std::vector<long long> m_tree; // Fenwick tree, 1-based
};

// A vertical list of a model's rows that builds only what shows: the rows in the viewport plus a
// margin above and below, as widgets (made once, re-bound to other rows as they scroll by) or
// painted by a delegate. A scroll step costs the same for 10,000 rows as for 100.
class VirtualList : public QAbstractScrollArea {
    Q_OBJECT
public:
    using Create = std::function<QWidget*(QWidget* parent)>;
    using Bind = std::function<void(QWidget* widget, int row)>;
    using Paint = std::function<void(QPainter& painter, const QRect& rect, int row)>;
    using HeightFor = std::function<int(int row, int width)>;

    explicit VirtualList(QWidget* parent = nullptr);
    ~VirtualList() override;

    // Follows the model's inserts, removals, moves, changes and resets; not owned.
    void setModel(QAbstractItemModel* model);
    QAbstractItemModel* model() const { return m_model; }

    // Rows as widgets. Without a height function a row is as high as its widget asks once it was
    // bound, and as the estimate before.
    void setWidgetRows(Create create, Bind bind);
    // Rows painted by the delegate, clicked through rowClicked.
    void setPaintedRows(Paint paint);
    void setRowHeight(int height);                  // every row alike
    void setRowHeightFunction(HeightFor heightFor); // measured per row
    void setEstimatedRowHeight(int height);
    // Empty room above the first row, scrolled with the rows (a floating header lies over it).
    void setTopInset(int pixels);
    int topInset() const { return m_topInset; }
    // Pixels built beyond the viewport on each side.
    void setOverscan(int pixels);

    // The list's end while more rows can come: a widget (taken; null for none) as high as the
    // given height, scrolled as the last row below the model's rows. It asks for the next rows
    // (endReached) once it comes into view, and again only after rows arrived or it was shown
    // anew: a list that scrolls nowhere asks for no more than it can show.
    void setEndRow(QWidget* widget, int height);
    void setEndRowShown(bool shown);
    bool isEndRowShown() const { return m_endShown && m_end; }
    QWidget* endRow() const { return m_end; }
    // In viewport coordinates, scrolled; empty while the end is not shown.
    QRect endRowRect() const;
    // Whether the end row shows in the viewport of the shown list now.
    bool isEndRowInView() const;

    int rowCount() const { return m_heights.count(); }
    // In viewport coordinates, scrolled; -1 for none.
    int rowAt(int y) const;
    QRect rowRect(int row) const;
    long long contentHeight() const { return m_heights.total(); }
    void scrollToRow(int row);

    // The rows that have a widget now, in order, and the widget of one (null when none).
    std::vector<int> builtRows() const;
    QWidget* widgetForRow(int row) const;
    // Binds every built row again, as a change the model does not signal needs (the theme, an
    // item filled in where it lies): a row that makes its controls anew keeps its place in Tab,
    // which a loop over widgetForRow() would leave after every other row.
    void rebindBuiltRows();
    // Widgets made so far, shown or kept for reuse.
    int createdWidgetCount() const { return m_created; }

    // The list is one stop of Tab and keeps the focus itself; the arrows, Home, End and the page
    // keys move a current row (scrolled into view, with the ring), Enter or Space activates it and
    // the Menu key or Shift+F10 asks for its actions. The current row follows its item through
    // moves, so a reorder or a recycled widget never moves it to another item.
    void setKeyboardRows(bool on);
    int currentRow() const;
    void setCurrentRow(int row);
    // The rows that show in the viewport now, in order: what a screen reader is given.
    std::vector<int> shownRows() const;

Q_SIGNALS:
    void rowClicked(int row);
    void rowActivated(int row);
    void rowMenuRequested(int row);
    void currentRowChanged(int row);
    // The end row came into view (emitted in a later turn of the event loop).
    void endReached();
    // Rows came or went, or the model was replaced or reset.
    void rowCountChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void placeMark();
    void ensureRowShown(int row);
    void rebuildHeights();
    void rebindAll();
    void relayout();
    void updateScrollRange();
    int measure(QWidget* widget) const;
    int heightOf(int row) const;
    void recycle(int row);
    int endHeight() const { return isEndRowShown() ? m_endHeight : 0; }
    void placeEnd();

    QPointer<QAbstractItemModel> m_model;
    std::vector<QMetaObject::Connection> m_modelConnections;
    QMetaObject::Connection m_focusConnection;
    Create m_create;
    Bind m_bind;
    Paint m_paint;
    HeightFor m_heightFor;
    int m_fixedHeight = 0;
    int m_estimate = 48;
    int m_overscan = 200;
    int m_topInset = 0;
    RowHeights m_heights;
    std::vector<bool> m_measured;
    std::map<int, QWidget*> m_built;
    std::vector<QWidget*> m_pool;
    std::vector<QWidget*> m_tabOrder; // the built widgets in the order Tab last went through them
    int m_created = 0;
    int m_measuredWidth = -1;
    bool m_laying = false;
    bool m_keyboardRows = false;
    QPersistentModelIndex m_current;
    FocusMark* m_mark = nullptr;
    bool m_rebindPending = false; // rows moved, their widgets not yet bound and laid out again
    QPointer<QWidget> m_end;
    int m_endHeight = 0;
    bool m_endShown = false;
    bool m_endArmed = true;   // the end asks when it next comes into view
    bool m_endAsking = false; // an ask is posted
};

} // namespace zanth
