#include "measure_widget.h"

#include <QTimer>

namespace zanth {

MeasureWidget::MeasureWidget(OnChange onChange, QWidget* child, QWidget* parent)
    : QWidget(parent), m_onChange(std::move(onChange)), m_child(child) {
    if (m_child)
        m_child->setParent(this);
}

QSize MeasureWidget::sizeHint() const {
    return m_child ? m_child->sizeHint() : QSize();
}

bool MeasureWidget::hasHeightForWidth() const {
    return m_child && m_child->hasHeightForWidth();
}

int MeasureWidget::heightForWidth(int width) const {
    return m_child ? m_child->heightForWidth(width) : -1;
}

void MeasureWidget::resizeEvent(QResizeEvent*) {
    if (!m_child)
        return;
    m_child->setGeometry(rect());
    const QSize size = m_child->size();
    if (m_last && *m_last == size)
        return;
    m_last = size;
    QTimer::singleShot(0, this, [this, size] {
        if (m_onChange)
            m_onChange(size);
    });
}

} // namespace zanth
