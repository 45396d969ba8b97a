#include "health_item_skeleton.h"

#include <QPointer>
#include <QScrollBar>
#include <QTimer>

namespace zanth::health {

HealthItemSkeleton::HealthItemSkeleton(KitContext& kit, QWidget* parent) : BoxSkeleton(kit, 150, 75, 16, parent) {
    setObjectName(QStringLiteral("HealthItemSkeleton"));
    setFixedSize(150, 75);
}

void whenInView(QScrollArea* area, QWidget* row, std::function<void()> ask, std::function<void()> left) {
    const auto check = [area = QPointer<QScrollArea>(area), row = QPointer<QWidget>(row), ask, left] {
        if (!area || !row || !row->isVisible())
            return;
        const QRect shown(row->mapTo(area->viewport(), QPoint()), row->size());
        if (shown.intersects(area->viewport()->rect()))
            ask();
        else if (left)
            left();
    };
    QObject::connect(area->verticalScrollBar(), &QScrollBar::valueChanged, row, check);
    QObject::connect(area->verticalScrollBar(), &QScrollBar::rangeChanged, row, check);
    QTimer::singleShot(0, row, check);
}

void nameStops(QWidget* control, const QString& name) {
    control->setAccessibleName(name);
    for (QWidget* stop : control->findChildren<QWidget*>())
        if ((stop->focusPolicy() & Qt::TabFocus) &&
            (stop->accessibleName().isEmpty() || stop->accessibleName().startsWith(QLatin1Char('@'))))
            stop->setAccessibleName(name);
}

} // namespace zanth::health
