#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QVBoxLayout;

namespace zanth {

// A vertical list of items with separators between them that the user reorders by dragging an
// item. It is as high as its children and never scrolls by itself (the page scrolls it).
class CustomReorderableListView : public QWidget {
    Q_OBJECT
public:
    using ItemBuilder = std::function<QWidget*(int index)>;
    using SeparatorBuilder = std::function<QWidget*(int position)>;
    using OnReorder = std::function<void(int oldIndex, int newIndex)>;
    // Wraps the picture of the item being dragged.
    using ProxyDecorator = std::function<QWidget*(QWidget* proxy, int index)>;

    // 2 x count - 1 children: items at even positions (built with position / 2), separators at odd
    // ones (built with the position). A separator without a name is named
    // "ReorderableSeparator<position>Key" and takes no mouse input.
    static CustomReorderableListView* separated(ItemBuilder itemBuilder, int itemCount, OnReorder onReorder,
                                                ProxyDecorator proxyDecorator,
                                                SeparatorBuilder separatorBuilder, QWidget* parent = nullptr);

    // A drag from child position `from` to the insertion position `to` (counted before the move, as
    // the list reports it) as item indexes, or nothing for a separator or a move onto a neighbouring one.
    static std::optional<std::pair<int, int>> itemMove(int from, int to);

    int childCount() const { return static_cast<int>(m_children.size()); }
    QWidget* childAt(int position) const;
    // The insertion position for a drop at y (this widget's coordinates).
    int insertionAt(int y) const;
    // Ends a drag of the child at `from` dropped at `to`, as a mouse drag would.
    void reorder(int from, int to);
    // The picture that follows the pointer during a drag; null otherwise.
    QWidget* dragProxy() const { return m_proxy; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CustomReorderableListView(OnReorder onReorder, ProxyDecorator proxyDecorator, QWidget* parent);
    int positionOf(QObject* child) const;

    OnReorder m_onReorder;
    ProxyDecorator m_proxyDecorator;
    QVBoxLayout* m_layout = nullptr;
    std::vector<QPointer<QWidget>> m_children;
    int m_pressed = -1;
    QPoint m_pressAt;
    QPointer<QWidget> m_proxy;
    QPointer<QWidget> m_dragged;
};

} // namespace zanth
