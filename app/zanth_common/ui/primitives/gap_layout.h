#pragma once

#include <QBoxLayout>

namespace zanth {

// A row or column with an empty box of `gap` between its children (and after the last one too
// when asked). A gap of 0 or less adds no boxes.
class GapLayout : public QBoxLayout {
public:
    GapLayout(QBoxLayout::Direction direction, int gap, bool gapAfterLast = false, QWidget* parent = nullptr);

    int gap() const { return m_gap; }
    bool gapAfterLast() const { return m_gapAfterLast; }
    // Adds a child after the others, with the gap before it.
    void addChild(QWidget* widget, int stretch = 0, Qt::Alignment alignment = {});
    void addChildLayout(QLayout* layout, int stretch = 0);
    // The number of children added (gaps not counted).
    int childCount() const { return m_children; }

private:
    void beforeChild();

    int m_gap;
    bool m_gapAfterLast;
    int m_children = 0;
    QSpacerItem* m_trailing = nullptr;
};

} // namespace zanth
