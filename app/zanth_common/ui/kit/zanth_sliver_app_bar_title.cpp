#include "zanth_sliver_app_bar_title.h"

#include "collapsing_header.h"
#include "zanth_common/ui/layout_helpers.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QScrollBar>

#include <cmath>

namespace zanth {

namespace {

constexpr int sliverCentredHeight = 56;
constexpr int sliverCentredRightGap = 56;

} // namespace

ZanthSliverAppBarTitle::ZanthSliverAppBarTitle(QWidget* child, bool centered, QWidget* parent)
    : QWidget(parent), m_child(child), m_centered(centered) {
    if (m_child) {
        m_child->setParent(this);
        if (m_centered)
            m_child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (m_centered)
        setAttribute(Qt::WA_TransparentForMouseEvents);
    follow();
}

ZanthSliverAppBarTitle::~ZanthSliverAppBarTitle() {
    disconnect(m_scroll);
}

CollapsingHeader* ZanthSliverAppBarTitle::enclosingHeader() const {
    for (QObject* up = parent(); up; up = up->parent()) {
        if (auto* header = dynamic_cast<CollapsingHeader*>(up))
            return header;
    }
    return nullptr;
}

void ZanthSliverAppBarTitle::follow() {
    disconnect(m_scroll);
    for (const QPointer<QObject>& watched : std::as_const(m_watchedParents)) {
        if (watched)
            watched->removeEventFilter(this);
    }
    m_watchedParents.clear();
    // A move of any ancestor may bring another scroll area or header: watch them all.
    for (QObject* up = parent(); up; up = up->parent()) {
        up->installEventFilter(this);
        m_watchedParents << up;
    }
    for (QObject* up = parent(); up; up = up->parent()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(up)) {
            m_scroll =
                connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { evaluate(); });
            break;
        }
    }
    evaluate();
}

void ZanthSliverAppBarTitle::evaluate() {
    const CollapsingHeader* header = enclosingHeader();
    const bool visible = !header || header->isCollapsed();
    if (visible == m_visible)
        return;
    m_visible = visible;
    if (m_child)
        m_child->setVisible(m_visible);
    updateGeometry();
    place();
}

bool ZanthSliverAppBarTitle::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange)
        follow();
    return QWidget::event(event);
}

bool ZanthSliverAppBarTitle::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ParentChange && watched != this)
        follow();
    return QWidget::eventFilter(watched, event);
}

QSize ZanthSliverAppBarTitle::sizeHint() const {
    if (!m_visible || !m_child)
        return QSize(0, 0);
    if (!m_centered)
        return m_child->sizeHint();
    const double screen = layout::windowWidth(this);
    return QSize(std::isnan(screen) ? m_child->sizeHint().width() + sliverCentredRightGap
                                    : static_cast<int>(screen),
                 sliverCentredHeight);
}

QSize ZanthSliverAppBarTitle::minimumSizeHint() const {
    return m_visible && m_child ? QSize(0, sizeHint().height()) : QSize(0, 0);
}

void ZanthSliverAppBarTitle::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void ZanthSliverAppBarTitle::place() {
    if (!m_child)
        return;
    if (!m_centered) {
        m_child->setGeometry(rect());
        return;
    }
    const QRect free = rect().adjusted(0, 0, -sliverCentredRightGap, 0);
    QSize size = m_child->sizeHint().boundedTo(free.size());
    if (m_child->hasHeightForWidth())
        size.setHeight(std::min(free.height(), m_child->heightForWidth(size.width())));
    m_child->setGeometry(
        QRect(QPoint(free.center().x() - size.width() / 2, free.center().y() - size.height() / 2), size));
}

} // namespace zanth
