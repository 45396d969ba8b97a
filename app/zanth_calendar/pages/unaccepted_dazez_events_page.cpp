/*
 * Shows the selected day's unanswered invitations below an app bar, as placeholders, an empty
 * message or a scrolling column of cards. The constructor builds the fixed frame once and listens
 * to the loading flags, the events' revision and the selected day. A change in one of them queues
 * a single deferred rebuild(), which empties the body and fills it again from the state's current
 * values, recording the outcome in m_look. Cards keep no link back to the page: their handlers
 * carry copies of the services and the event, and the keyboard reaches the same dialog through an
 * event filter.
 */
#include "unaccepted_dazez_events_page.h"

#include "zanth_calendar/stores/dazez_calendar_events_state.h"
#include "zanth_calendar/stores/dazez_calendar_state.h"
#include "zanth_calendar/ui/dazez_calendar_event_info_dialog.h"
#include "zanth_calendar/ui/dazez_calendar_unaccepted.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/ui/kit/app_bar_central_notifications.h"
#include "zanth_common/ui/kit/item_skeletons.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPropertyNotifier>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::calendar {

namespace {

// Gives a card keyboard access by running one action for Menu, Shift+F10, Return and Enter. It
// belongs to the widget passed as parent and goes away with it.
class MenuKeyFilter : public QObject {
public:
    MenuKeyFilter(std::function<void()> action, QObject* parent) : QObject(parent), m_action(std::move(action)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // The modifiers are compared for equality, so F10 counts with Shift alone:
            // Ctrl+Shift+F10 passes through. The other three keys match whatever modifiers are
            // held.
            if (key->key() == Qt::Key_Menu || (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier) ||
                key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                m_action();
                // Swallowing the key stops the watched widget from handling it as well and keeps
                // it from travelling up to a parent that has the same filter, so one press runs
                // the action once.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
};

} // namespace

// The kit and the calendar state are dereferenced here and must be set; the router may be null,
// and then the bar gets no back handler.
UnacceptedDazezEventsPage::UnacceptedDazezEventsPage(CalendarServices services, QWidget* parent)
    : QWidget(parent), m_services(services) {
    setObjectName(QStringLiteral("UnacceptedDazezEventsPage"));
    KitContext& kit = *services.kit;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Непринятые встречи");
    if (auto* router = services.router)
        bar.onBack = [router] { router->pop(); };
    bar.actions = {new AppBarCentralNotifications(kit, QStringLiteral("calendar"))};
    auto* appBar = new ZanthAppBar(kit, bar, this);
    appBar->setFixedHeight(appBar->preferredHeight());
    layout->addWidget(appBar);
    m_body = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 24);
    layout->addWidget(m_body, 1);

    // Folds a burst of changes into one rebuild: the first sets m_queued and posts a zero timer,
    // later ones return at once. If a loading flag drops and the revision rises in the same turn,
    // the body is built once, after both. Waiting for the event loop also keeps widgets from being
    // replaced inside a property's notification, and the timer's context object drops the call if
    // the page is gone.
    const auto queue = [this] {
        if (m_queued)
            return;
        m_queued = true;
        QTimer::singleShot(0, this, [this] {
            // Cleared before rebuild(), so that a change arriving during it can queue another run.
            m_queued = false;
            rebuild();
        });
    };
    DazezCalendarState& root = *services.calendar;
    if (DazezCalendarEventsState* events = root.eventsState()) {
        // A QPropertyNotifier unsubscribes when it is destroyed, so each one is kept in
        // m_notifiers; dropped here, it would never fire.
        for (NetworkState* state : {&events->declineNetworkState(), &events->loadNetworkState(),
                                    &events->tentativeNetworkState(), &events->acceptNetworkState(),
                                    &events->delegateNetworkState()})
            m_notifiers.push_back(state->bindableIsLoading().addNotifier(queue));
        m_notifiers.push_back(events->eventsByDays().bindableRevision().addNotifier(queue));
        m_notifiers.push_back(root.selectedDay().bindableValue().addNotifier(queue));
    }
    connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
    rebuild();
}

void UnacceptedDazezEventsPage::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), qcolor(m_services.kit->theme().colors().background));
}

// Builds the body from nothing each time, so no card has to be matched with its earlier self. The
// three looks exclude each other, and each of the first two returns as soon as it is laid out.
void UnacceptedDazezEventsPage::rebuild() {
    KitContext& kit = *m_services.kit;
    DazezCalendarState& root = *m_services.calendar;
    DazezCalendarEventsState* events = root.eventsState();
    auto* bodyLayout = static_cast<QVBoxLayout*>(m_body->layout());
    while (QLayoutItem* item = bodyLayout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // deleteLater() waits for the event loop, and until then the old widget is still a
            // child of m_body; hiding it keeps it from showing beneath or over the new content.
            // Spacers and stretches have no widget, only the item deleted below.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // The null test comes first because the other terms dereference events. An absent events state
    // thus counts as busy, and one running operation out of the five is enough for placeholders.
    const bool busy = !events || events->declineNetworkState().isLoading() || events->loadNetworkState().isLoading() ||
                      events->tentativeNetworkState().isLoading() || events->acceptNetworkState().isLoading() ||
                      events->delegateNetworkState().isLoading();
    const QList<DazezCalendarEvent> list = busy ? QList<DazezCalendarEvent>{} : root.todayUnacceptedEvents();
    if (busy) {
        m_look = Look::skeletons;
        bodyLayout->addSpacing(24);
        auto* skeletons = new AbstractItemSkeletons(kit, 5, true, m_body);
        skeletons->setObjectName(QStringLiteral("UnacceptedDazezEventsPage__skeletons"));
        bodyLayout->addWidget(skeletons, 1);
        return;
    }
    if (list.isEmpty()) {
        m_look = Look::empty;
        ZanthEmptyResult::Settings empty;
        empty.title = QStringLiteral("Непринятые встречи остутствуют");
        bodyLayout->addWidget(new ZanthEmptyResult(kit, empty, m_body));
        bodyLayout->addStretch(1);
        return;
    }
    m_look = Look::cards;
    auto* area = new QScrollArea(m_body);
    area->setObjectName(QStringLiteral("UnacceptedDazezEventsPage__list"));
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content follows the viewport's width, which suits a list without a horizontal scroll
    // bar: cards narrow with the window instead of being cut off.
    area->setWidgetResizable(true);
    area->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 28, 24, 28);
    column->setSpacing(12);
    // The handlers below outlive this function and the list, so they capture this copy and the
    // event by value rather than the page.
    const CalendarServices services = m_services;
    for (const DazezCalendarEvent& event : list) {
        auto* card = new UnacceptedDazezCalendarEventCard(kit, event);
        ZanthClickable::Settings press;
        press.border = ZanthClickableBorder{CornerRadii::all(16), QColor(), 0};
        press.background = qcolor(kit.theme().colors().background);
        // The desktop has no detail page: the tap opens the card's dialog as the long press does.
        press.onTap = [services, event] { openDazezEventInfo(services, event, true); };
        press.onLongPress = [services, event] { openDazezEventInfo(services, event, true); };
        auto* clickable = new ZanthClickable(kit, card, press, content);
        clickable->setObjectName(QStringLiteral("UnacceptedDazezEventsPage__card"));
        // A Tab stop: Enter is its tap, Menu or Shift+F10 its long press, as on the calendar's tiles.
        clickable->setFocusPolicy(Qt::StrongFocus);
        auto* menuKey = new MenuKeyFilter([services, event] { openDazezEventInfo(services, event, true); }, clickable);
        clickable->installEventFilter(menuKey);
        // A key press goes first to the widget with the focus, so focusable descendants need the
        // filter too; otherwise one that accepts Enter would keep it from the card.
        for (QWidget* inner : clickable->findChildren<QWidget*>())
            if (inner->focusPolicy() != Qt::NoFocus)
                inner->installEventFilter(menuKey);
        clickable->setAccessibleName(card->accessibleName());
        column->addWidget(clickable);
    }
    // Takes up the spare height, so that a few cards stay at the top instead of spreading out.
    column->addStretch(1);
    area->setWidget(content);
    // Must follow setWidget(), which turns the content's background filling on; set earlier, it
    // would be undone and the page's colour would be covered.
    content->setAutoFillBackground(false);
    bodyLayout->addWidget(area, 1);
}

} // namespace zanth::calendar
