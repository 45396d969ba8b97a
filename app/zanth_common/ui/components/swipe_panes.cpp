#include "swipe_panes.h"

#include "zanth_common/ui/primitives/accessible_role.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/primitives/widget_tree_watch.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QAbstractScrollArea>
#include <QEasingCurve>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace zanth {

// The uncovered pane's button for the keyboard: lies over the drawn button, takes the keys and
// shows the ring; the mouse goes through it to the row, which handles presses on panes itself.
class SwipePanes::PaneButton : public QWidget {
public:
    PaneButton(SwipePanes* owner, Side side, const QString& label) : QWidget(owner), m_owner(owner), m_side(side) {
        setObjectName(QStringLiteral("SwipePanes__button"));
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAccessibleName(label);
        accessible::setRole(this, QAccessible::Button);
        FocusRing::attach(this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        FocusRing::paint(painter, this, 6);
    }
    void keyPressEvent(QKeyEvent* event) override {
        const bool back = m_side == Side::end ? event->key() == Qt::Key_Right : event->key() == Qt::Key_Left;
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            m_owner->leavePane(m_side, true);
            return;
        case Qt::Key_Escape:
            m_owner->leavePane(m_side, false);
            return;
        default:
            if (back) {
                m_owner->leavePane(m_side, false);
                return;
            }
            QWidget::keyPressEvent(event);
        }
    }
    void focusOutEvent(QFocusEvent* event) override {
        QWidget::focusOutEvent(event);
        // Tabbed or clicked away: the pane closes behind the focus, which stays where it went.
        if (m_owner->m_buttonSide == m_side && event->reason() != Qt::PopupFocusReason &&
            event->reason() != Qt::ActiveWindowFocusReason) {
            m_owner->m_returnFocus = nullptr;
            m_owner->m_buttonSide = Side::none;
            m_owner->close();
        }
    }

private:
    SwipePanes* m_owner;
    Side m_side;
};

SwipePanes::SwipePanes(QWidget* child, Settings settings, QWidget* parent)
    : QWidget(parent), m_settings(std::move(settings)), m_child(child), m_animation(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("SwipePanes"));
    setFocusPolicy(Qt::NoFocus);
    m_child->setParent(this);
    m_child->move(0, 0);
    m_child->show();
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        setOffset(value.toDouble());
    });
    watchWidgetTree(m_child, this);
}

SwipePanes::~SwipePanes() = default;

void SwipePanes::setSettings(Settings settings) {
    m_settings = std::move(settings);
    // The reused row's button named the old pane.
    delete m_button;
    m_button = nullptr;
    m_buttonSide = Side::none;
    m_pressed = false;
    m_dragging = false;
    close(false);
}

SwipePanes::Side SwipePanes::openSide() const {
    if (m_offset > 0.5)
        return Side::start;
    if (m_offset < -0.5)
        return Side::end;
    return Side::none;
}

bool SwipePanes::isAnimating() const {
    return m_animation->state() == QAbstractAnimation::Running;
}

double SwipePanes::paneWidth() const {
    return width() * m_settings.extent;
}

const SwipePanes::Pane* SwipePanes::pane(Side side) const {
    if (side == Side::start && m_settings.start)
        return &*m_settings.start;
    if (side == Side::end && m_settings.end)
        return &*m_settings.end;
    return nullptr;
}

double SwipePanes::clampOffset(double offset) const {
    // A drag may go on up to the whole width towards a side that has a pane, never towards one that has none.
    const double low = m_settings.end ? -width() : 0.0;
    const double high = m_settings.start ? width() : 0.0;
    return std::clamp(offset, low, high);
}

void SwipePanes::open(Side side, bool animate) {
    if (!pane(side))
        return;
    const double target = side == Side::start ? paneWidth() : -paneWidth();
    if (animate)
        animateTo(target, kOpenMs);
    else
        setOffset(target);
}

bool SwipePanes::focusPane(Side side) {
    const Pane* shown = pane(side);
    if (!shown)
        return false;
    // The window's own focus child: the same as the application's while the window is active.
    QWidget* focused = window()->focusWidget();
    if (!m_button || m_buttonSide != side) {
        delete m_button;
        m_button = new PaneButton(this, side, shown->semanticLabel);
    }
    if (focused != m_button)
        m_returnFocus = focused;
    m_buttonSide = side;
    open(side);
    const int w = int(paneWidth());
    m_button->setGeometry(side == Side::start ? QRect(0, 0, w, height()) : QRect(width() - w, 0, w, height()));
    m_button->show();
    m_button->raise();
    // As a Tab would: the ring shows.
    m_button->setFocus(Qt::TabFocusReason);
    return true;
}

QWidget* SwipePanes::paneButton(Side side) const {
    return m_button && m_buttonSide == side ? m_button : nullptr;
}

void SwipePanes::leavePane(Side side, bool run) {
    // The focus goes back first: running the action may rebuild the row and this with it.
    const QPointer<QWidget> back = m_returnFocus;
    m_returnFocus = nullptr;
    m_buttonSide = Side::none;
    if (back && back->isVisible())
        back->setFocus(Qt::TabFocusReason);
    else if (m_child->focusPolicy() != Qt::NoFocus)
        m_child->setFocus(Qt::TabFocusReason);
    if (run)
        runPane(side);
    else
        close();
}

void SwipePanes::close(bool animate) {
    if (animate && std::abs(m_offset) > 0.5) {
        animateTo(0, kOpenMs);
        return;
    }
    m_animation->stop();
    setOffset(0);
}

void SwipePanes::closeOnScroll(QAbstractScrollArea* area) {
    if (!area || m_scrollAreas.contains(area))
        return;
    m_scrollAreas << area;
    const auto closing = [this] {
        if (openSide() != Side::none && !m_dragging)
            close();
    };
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, closing);
    connect(area->horizontalScrollBar(), &QScrollBar::valueChanged, this, closing);
}

QRect SwipePanes::paneRect(Side side) const {
    const int shown = int(std::round(std::abs(m_offset)));
    if (side == Side::start && m_offset > 0 && m_settings.start)
        return QRect(0, 0, shown, height());
    if (side == Side::end && m_offset < 0 && m_settings.end)
        return QRect(width() - shown, 0, shown, height());
    return {};
}

QSize SwipePanes::sizeHint() const {
    return m_child->sizeHint();
}

QSize SwipePanes::minimumSizeHint() const {
    return m_child->minimumSizeHint();
}

void SwipePanes::setOffset(double offset) {
    m_offset = clampOffset(offset);
    m_child->move(int(std::round(m_offset)), 0);
    if (m_button && m_buttonSide == Side::none && std::abs(m_offset) < 0.5)
        m_button->hide();
    update();
}

void SwipePanes::animateTo(double target, int ms) {
    m_animation->stop();
    m_animation->setDuration(ms);
    m_animation->setStartValue(m_offset);
    m_animation->setEndValue(clampOffset(target));
    m_animation->start();
}

void SwipePanes::runPane(Side side) {
    if (const Pane* shown = pane(side)) {
        // The handler may replace these settings (a reused row); keep the call's own copy.
        const std::function<void()> action = shown->onPress;
        close();
        if (action)
            action();
    }
}

void SwipePanes::finishDrag() {
    const double limit = width() * m_settings.threshold;
    if (m_offset >= limit && m_settings.start) {
        // Past the threshold the action runs once; the row is kept and springs back.
        const std::function<void()> action = m_settings.start->onPress;
        animateTo(0, kSpringMs);
        if (action)
            action();
        return;
    }
    if (m_offset <= -limit && m_settings.end) {
        const std::function<void()> action = m_settings.end->onPress;
        animateTo(0, kSpringMs);
        if (action)
            action();
        return;
    }
    // Settles on the nearer of closed and open.
    const double half = paneWidth() / 2;
    if (m_offset > half)
        open(Side::start);
    else if (m_offset < -half)
        open(Side::end);
    else
        close();
}

bool SwipePanes::eventFilter(QObject* watched, QEvent* event) {
    followAddedWidgets(event, this);
    if (!m_settings.start && !m_settings.end)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        m_pressed = true;
        m_dragging = false;
        m_pressAt = mouse->globalPosition();
        m_pressOffset = m_offset;
        return false;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!m_pressed || !(mouse->buttons() & Qt::LeftButton))
            return false;
        const QPointF moved = mouse->globalPosition() - m_pressAt;
        if (!m_dragging) {
            // The first axis past the slop owns the gesture: a hand that set off down the list
            // and then drifts sideways is still scrolling, not swiping the row it left.
            if (std::abs(moved.y()) > kDragStart && std::abs(moved.y()) >= std::abs(moved.x())) {
                m_pressed = false;
                return false;
            }
            if (std::abs(moved.x()) <= kDragStart || std::abs(moved.x()) <= std::abs(moved.y()))
                return false;
            if (m_dragAllowed && !m_dragAllowed()) {
                m_pressed = false;
                return false;
            }
            m_dragging = true;
            m_animation->stop();
            emit dragStarted();
        }
        setOffset(m_pressOffset + moved.x());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        const bool dragged = m_dragging;
        m_pressed = false;
        m_dragging = false;
        if (dragged) {
            finishDrag();
            // A drag is no tap.
            return true;
        }
        if (openSide() != Side::none) {
            // A tap on the moved row closes its pane and does nothing else.
            close();
            return true;
        }
        return false;
    }
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint delta = wheel->angleDelta();
        if (delta.x() == 0 || std::abs(delta.x()) < std::abs(delta.y()))
            return false;
        // The content follows the wheel as it follows a finger: rightwards uncovers the start pane.
        const Side towards = delta.x() > 0 ? Side::start : Side::end;
        if (openSide() == Side::none)
            open(towards);
        else if (openSide() != towards)
            close();
        return true;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && openSide() != Side::none) {
            close();
            return true;
        }
        // The row's content moves the way the arrow points, uncovering the pane behind it.
        const auto* typed = qobject_cast<QWidget*>(watched);
        if (key->modifiers() == Qt::NoModifier && openSide() == Side::none &&
            !(typed && typed->testAttribute(Qt::WA_InputMethodEnabled)) &&
            (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right))
            return focusPane(key->key() == Qt::Key_Left ? Side::end : Side::start);
        return false;
    }
    default:
        return false;
    }
}

void SwipePanes::paintEvent(QPaintEvent*) {
    if (std::abs(m_offset) < 0.5)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (Side side : {Side::start, Side::end}) {
        const QRect area = paneRect(side);
        const Pane* shown = pane(side);
        if (area.isEmpty() || !shown)
            continue;
        painter.fillRect(area, shown->colour);
        // Drawer-like: the button rides at the row's edge, a pane's width from it.
        const int w = int(paneWidth());
        const int edge = int(std::round(m_offset));
        const QRect iconBox = side == Side::start ? QRect(edge - w, 0, w, height()) : QRect(width() + edge, 0, w, height());
        painter.setClipRect(area);
        QFont font(ZanthTheme::iconFamily());
        font.setPixelSize(20);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(iconBox, Qt::AlignCenter, QString::fromUcs4(&shown->icon, 1));
    }
}

void SwipePanes::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_child->resize(size());
    setOffset(m_offset);
}

void SwipePanes::mousePressEvent(QMouseEvent* event) {
    // Only a press on an uncovered button is this widget's; the rest goes on to the list.
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && (paneRect(Side::start).contains(at) || paneRect(Side::end).contains(at)))
        event->accept();
    else
        event->ignore();
}

void SwipePanes::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    for (Side side : {Side::start, Side::end}) {
        if (paneRect(side).contains(at)) {
            runPane(side);
            return;
        }
    }
}

void SwipePanes::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && openSide() != Side::none)
        close();
    else
        QWidget::keyPressEvent(event);
}

} // namespace zanth
