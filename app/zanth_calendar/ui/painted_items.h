#pragma once

#include <QAccessible>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

namespace zanth::calendar {

// A widget that paints many pressable parts itself (the tiles of a timetable) and hands each to a
// screen reader as a child of its own, named and placed as it is painted, so that hundreds of
// parts cost no widgets.
class PaintedItemsWidget : public QWidget {
    Q_OBJECT
public:
    struct Item {
        QRectF rect; // in the widget's coordinates
        QString name;
    };

    explicit PaintedItemsWidget(QWidget* parent = nullptr);
    ~PaintedItemsWidget() override;

    int itemCount() const { return int(m_items.size()); }
    const Item& item(int index) const { return m_items.at(index); }
    const QList<Item>& items() const { return m_items; }
    // The part the keyboard stands on; -1 for none.
    int focusedItem() const { return m_focused; }
    virtual void setFocusedItem(int index);

protected:
    // Replaces the parts; the interfaces handed out for the old ones are dropped.
    void setItems(QList<Item> items);

private:
    friend class PaintedItemsAccessible;
    friend class PaintedItemAccessible;
    QAccessibleInterface* itemInterface(int index) const;
    void dropInterfaces();

    QList<Item> m_items;
    int m_focused = -1;
    mutable QHash<int, QAccessible::Id> m_interfaces;
};

} // namespace zanth::calendar
