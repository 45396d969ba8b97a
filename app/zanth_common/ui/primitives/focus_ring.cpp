#include "focus_ring.h"

#include <QEvent>
#include <QFocusEvent>
#include <QPainter>
#include <QPainterPathStroker>
#include <QWidget>

namespace zanth {

namespace {

constexpr const char* kShownProperty = "zanthFocusRingShown";
constexpr const char* kForcedProperty = "zanthFocusRingForced";

// How the focus last moved in the control's window: a focus given back (a dialog closing, the
// window raised) keeps that way's look.
constexpr const char* kKeyboardWindowProperty = "zanthFocusByKeyboard";

bool movedByKeyboard(const QWidget* control) {
    return control->window()->property(kKeyboardWindowProperty).toBool();
}

void setMovedByKeyboard(QWidget* control, bool byKeyboard) {
    control->window()->setProperty(kKeyboardWindowProperty, byKeyboard);
}

constexpr const char* kOverChildrenName = "FocusRingOverChildren";

// The ring of a control whose children cover its paint, drawn above them. It takes no input
// and no focus, and stays hidden while no ring shows, so it costs a control nothing at rest.
class RingOverChildren : public QWidget {
public:
    RingOverChildren(QWidget* control, std::function<QPainterPath(const QRectF&)> shape)
        : QWidget(control), m_control(control), m_shape(std::move(shape)) {
        setObjectName(QLatin1String(kOverChildrenName));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

    void follow() {
        const bool shown = FocusRing::shows(m_control);
        if (shown) {
            setGeometry(m_control->rect());
            raise();
        }
        setVisible(shown);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        FocusRing::paint(painter, m_control, m_shape(QRectF(rect())));
    }

private:
    QWidget* m_control;
    std::function<QPainterPath(const QRectF&)> m_shape;
};

// Found by its name: without a meta-object of its own a cast would take any child widget.
RingOverChildren* ringOverChildren(const QWidget* control) {
    return static_cast<RingOverChildren*>(
        control->findChild<QWidget*>(QLatin1String(kOverChildrenName), Qt::FindDirectChildrenOnly));
}

void setShown(QWidget* control, bool shown) {
    if (control->property(kShownProperty).toBool() == shown)
        return;
    control->setProperty(kShownProperty, shown);
    control->update();
    if (auto* over = ringOverChildren(control))
        over->follow();
}

} // namespace

void FocusRing::attach(QWidget* control) {
    if (control->findChild<FocusRing*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    control->installEventFilter(new FocusRing(control));
}

void FocusRing::attachOverOwnChildren(QWidget* control, std::function<QPainterPath(const QRectF&)> shape) {
    attach(control);
    if (!ringOverChildren(control))
        new RingOverChildren(control, std::move(shape));
}

bool FocusRing::shows(const QWidget* control) {
    return (control->hasFocus() && control->property(kShownProperty).toBool()) ||
           control->property(kForcedProperty).toBool();
}

void FocusRing::setForced(QWidget* control, bool forced) {
    control->setProperty(kForcedProperty, forced);
    control->update();
    if (auto* over = ringOverChildren(control))
        over->follow();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    auto* control = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
            reason == Qt::ShortcutFocusReason)
            setMovedByKeyboard(control, true);
        else if (reason == Qt::MouseFocusReason)
            setMovedByKeyboard(control, false);
        setShown(control, movedByKeyboard(control));
        break;
    }
    case QEvent::FocusOut:
        setShown(control, false);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        setMovedByKeyboard(control, false);
        setShown(control, false);
        break;
    case QEvent::KeyPress:
        // Tab inside a control that keeps the focus (a wheel, a calendar) still means keyboard.
        if (control->hasFocus())
            setShown(control, true);
        break;
    case QEvent::Resize:
        if (auto* over = ringOverChildren(control); over && !over->isHidden())
            over->follow();
        break;
    default:
        break;
    }
    return false;
}

void FocusRing::paint(QPainter& painter, const QWidget* control, const QPainterPath& shape,
                      const QRectF& gap) {
    if (!shows(control))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipping(false);
    // The strokes' inner halves: the ring stays inside the control and its shape. A hairline of
    // the page's colour inside the accent keeps the ring visible on an accent-coloured fill.
    QPainterPathStroker stroker;
    stroker.setWidth(2 * (kWidth + 1));
    const QPainterPath outer = stroker.createStroke(shape).intersected(shape);
    stroker.setWidth(2 * kWidth);
    QPainterPath ring = stroker.createStroke(shape).intersected(shape);
    QPainterPath outerRing = outer.subtracted(ring);
    if (!gap.isEmpty()) {
        QPainterPath open;
        open.addRect(gap);
        ring = ring.subtracted(open);
        outerRing = outerRing.subtracted(open);
    }
    painter.fillPath(outerRing, control->palette().color(QPalette::Active, QPalette::Base));
    painter.fillPath(ring, control->palette().color(QPalette::Active, QPalette::Highlight));
    painter.restore();
}

void FocusRing::paint(QPainter& painter, const QWidget* control, double radius) {
    if (!shows(control))
        return;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(control->rect()), radius, radius);
    paint(painter, control, shape);
}

FocusMark::FocusMark(QWidget* control, QWidget* parent) : QWidget(parent), m_control(control) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    FocusRing::attach(control);
    hide();
}

void FocusMark::setArea(const QRect& area) {
    if (area == m_area)
        return;
    m_area = area;
    follow();
}

void FocusMark::follow() {
    const bool shown = !m_area.isEmpty() && FocusRing::shows(m_control);
    if (shown) {
        setGeometry(m_area);
        raise();
        update();
    }
    setVisible(shown);
}

void FocusMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 4, 4);
    FocusRing::paint(painter, m_control, shape);
}

} // namespace zanth
