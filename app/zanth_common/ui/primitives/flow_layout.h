#pragma once

#include <QLayout>
#include <QList>

namespace zanth {

// Lays its items out in rows that wrap: `spacing` between items of a row, `runSpacing` between
// rows; each row aligned as the alignment says (left, centre, right). Height follows width.
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget* parent = nullptr, int spacing = 8, int runSpacing = 8);
    ~FlowLayout() override;

    void setItemSpacing(int spacing);
    int itemSpacing() const { return m_spacing; }
    void setRunSpacing(int spacing);
    int runSpacing() const { return m_runSpacing; }
    // Vertical placement of items within their row.
    void setRunAlignment(Qt::Alignment alignment);

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(m_items.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    int doLayout(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> m_items;
    int m_spacing;
    int m_runSpacing;
    Qt::Alignment m_runAlignment = Qt::AlignVCenter;
};

} // namespace zanth
