#pragma once

#include <QList>
#include <QWidget>

namespace zanth {

// A column aligned to the start in which every child but the last has the spacing below it.
class ListItemSpacerWrapper : public QWidget {
    Q_OBJECT
public:
    // Takes the children.
    ListItemSpacerWrapper(int spacing, const QList<QWidget*>& children, QWidget* parent = nullptr);

    int spacing() const { return m_spacing; }

private:
    int m_spacing;
};

} // namespace zanth
