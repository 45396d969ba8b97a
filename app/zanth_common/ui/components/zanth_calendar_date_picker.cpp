/*
 * Hangs a month calendar under a field, on a barrier shown through an overlay layer. The overlay
 * controller's signal opens and closes the popup; a press outside, Escape, a picked day and a
 * route that closes by itself all report back through the controller's hide, which keeps the two
 * in step. measure decides the width and the side, place turns them into a position, and an open
 * m_route is what counts as showing.
 */
#include "zanth_calendar_date_picker.h"

#include "month_calendar.h"
#include "overlay_controller.h"
#include "zanth_common/ui/primitives/decoration.h"
#include "zanth_common/ui/primitives/overlay_layer.h"
#include "zanth_common/utils/clock.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace zanth {

namespace {

constexpr int kCardRadius = 12;
// Windows narrower than this use the phone rule in measure.
constexpr int kPhoneLayoutWidth = 640;
constexpr int kPhoneInset = 48;

// The whole window under the card: a press outside the card closes it.
class CalendarBarrier : public QWidget {
public:
    explicit CalendarBarrier(std::function<void()> dismiss) : m_dismiss(std::move(dismiss)) {
        setObjectName(QStringLiteral("CalendarBarrier"));
    }
    QPointer<QWidget> card;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        // Presses that the card's children ignore travel up to the barrier. The card is a direct
        // child, so its geometry and the event position share the same coordinates.
        if (card && card->geometry().contains(event->position().toPoint()))
            return;
        event->accept();
        // Dismissing can close the route that shows this barrier, so the function is called
        // through a copy that does not belong to it.
        const auto dismiss = m_dismiss;
        dismiss();
    }

private:
    std::function<void()> m_dismiss;
};

class CalendarCard : public QWidget {
public:
    explicit CalendarCard(QColor fill) : m_fill(std::move(fill)) {
        setObjectName(QStringLiteral("CalendarCard"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        Decoration d;
        d.fill = m_fill;
        d.radii = CornerRadii::all(kCardRadius);
        d.shadows = {BoxShadow{QColor(0, 0, 0, 50), QPointF(0, 2), 8, 0}};
        // The fill stops 4 px short of the sides and 8 px short of the bottom, which leaves the
        // shadow room inside the widget.
        decoration::paint(p, QRectF(rect()).adjusted(4, 0, -4, -8), d);
    }

private:
    QColor m_fill;
};

} // namespace

ZanthCalendarDatePicker::ZanthCalendarDatePicker(KitContext& kit, QWidget* child, Settings settings,
                                                 QWidget* parent)
    : QWidget(parent), m_kit(kit), m_child(child), m_settings(std::move(settings)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    setSizePolicy(child->sizePolicy());
    child->installEventFilter(this);
    if (m_settings.overlayController) {
        connect(m_settings.overlayController, &OverlayController::showingChanged, this,
                [this](bool showing) { showing ? showPopup() : hidePopup(); });
    }
}

ZanthCalendarDatePicker::~ZanthCalendarDatePicker() {
    // The popup is shown in the overlay layer and not inside this widget, so it has to be closed
    // explicitly.
    if (m_route)
        m_route->close();
}

OverlayLayer* ZanthCalendarDatePicker::overlay() const {
    return m_settings.overlay ? m_settings.overlay : window()->findChild<OverlayLayer*>();
}

QWidget* ZanthCalendarDatePicker::card() const {
    // The weak pointer may still hold a card whose route has closed, so the route decides.
    return m_route && m_route->isOpen() ? m_card.data() : nullptr;
}

MonthCalendar* ZanthCalendarDatePicker::calendar() const {
    return card() ? m_calendar.data() : nullptr;
}

// On a 360 px window the width becomes min(350, 312) = 312, and the card aligns right if the field
// starts beyond 180. On a 1000 px window a field from 800 to 950 has 950 px of room, keeps 350,
// and aligns right because 800 + 350 passes the edge. A hidden field counts as lying at 0.
void ZanthCalendarDatePicker::measure() {
    const QWidget* w = window();
    const int screen = w ? w->width() : 0;
    int left = 0;
    int right = 0;
    if (m_child->isVisible() && w) {
        left = m_child->mapTo(w, QPoint(0, 0)).x();
        right = left + m_child->width();
    }
    if (screen < kPhoneLayoutWidth) {
        m_pickerWidth = std::min(m_pickerWidth, screen - kPhoneInset);
        m_alignRight = left > screen / 2.0;
    } else {
        const int room = left < screen / 2.0 ? screen - left : right;
        m_pickerWidth = std::min(m_pickerWidth, room);
        m_alignRight = left + m_pickerWidth > screen;
    }
    // A window narrower than the phone inset would give a negative width.
    m_pickerWidth = std::max(0, m_pickerWidth);
}

bool ZanthCalendarDatePicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_child && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        // The measurement is refreshed even while closed, but only an open card is moved.
        measure();
        if (card())
            place();
    }
    return QWidget::eventFilter(watched, event);
}

void ZanthCalendarDatePicker::showPopup() {
    if (card())
        return;
    OverlayLayer* layer = overlay();
    if (!layer)
        return;
    measure();
    QPointer<ZanthCalendarDatePicker> self(this);
    auto* barrier = new CalendarBarrier([self] {
        if (self && self->m_settings.overlayController)
            self->m_settings.overlayController->hide();
    });
    auto* cardWidget = new CalendarCard(qcolor(m_kit.theme().colors().background));
    cardWidget->setParent(barrier);
    barrier->card = cardWidget;
    auto* cardLayout = new QVBoxLayout(cardWidget);
    // Set against the painted area, which is inset by 4 px at the sides and 8 px at the bottom,
    // these margins leave 4 px on each side.
    cardLayout->setContentsMargins(8, 4, 8, 12);
    MonthCalendar::Settings calendarSettings =
        MonthCalendar::standard(m_settings.value, clock::now().toLocalTime().date());
    calendarSettings.onSelected = [self](const QDate& date) {
        if (!self)
            return;
        // Copied first because closing runs other code, after which this picker may no longer
        // exist. The popup closes before the caller hears of the date.
        const auto onSelected = self->m_settings.onSelected;
        if (self->m_settings.overlayController)
            self->m_settings.overlayController->hide();
        else
            self->hidePopup();
        if (onSelected)
            onSelected(date);
    };
    auto* calendarWidget = new MonthCalendar(m_kit, std::move(calendarSettings));
    cardLayout->addWidget(calendarWidget);
    m_card = cardWidget;
    m_calendar = calendarWidget;

    OverlayRoute::Options options;
    options.kind = OverlayRoute::Kind::free;
    options.modal = true;
    options.barrier = Qt::transparent;
    // The barrier widget handles presses outside the card itself.
    options.dismissOnBarrier = false;
    options.onEscape = [self] {
        if (self && self->m_settings.overlayController)
            self->m_settings.overlayController->hide();
    };
    m_route = layer->show(barrier, options);
    // The arrows move the day at once; the field gets the focus back when the card goes.
    calendarWidget->setFocus(Qt::OtherFocusReason);
    // Covers a route closed by something other than the controller, which would otherwise still
    // count as showing.
    m_route->setOnClosed([self](const QVariant&) {
        if (self && self->m_settings.overlayController)
            self->m_settings.overlayController->hide();
    });
    place();
}

void ZanthCalendarDatePicker::place() {
    OverlayLayer* layer = overlay();
    if (!m_card || !layer)
        return;
    const int width = std::min(m_pickerWidth, kInitialWidth);
    const int height = m_card->sizeHint().height();
    // The card is positioned inside the barrier, so layer coordinates fit as long as the barrier
    // fills the layer from its origin.
    const QPoint fieldTopLeft = layer->mapFromGlobal(m_child->mapToGlobal(QPoint(0, 0)));
    const int top = fieldTopLeft.y() + m_child->height();
    // For a field at 800 that is 150 wide and a card of 350, aligning right gives 800 + 150 - 350
    // = 600, so both end at 950.
    const int x = m_alignRight ? fieldTopLeft.x() + m_child->width() - width : fieldTopLeft.x();
    m_card->setGeometry(x, top, width, height);
}

void ZanthCalendarDatePicker::hidePopup() {
    // The member is emptied before closing: close can lead back here through the controller, and
    // the second call then finds no route.
    auto route = std::move(m_route);
    m_route.reset();
    if (route)
        route->close();
}

} // namespace zanth
