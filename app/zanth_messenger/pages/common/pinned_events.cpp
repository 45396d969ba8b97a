/*
 * Draws the bar over a room that holds a channel's rules and its pinned messages as two cards of
 * one stack. RoomPinnedMessages binds to the room and its pins, and apply() decides from them
 * which cards exist, how high the bar is and which card shows. PinnedEvents is the pins card: it
 * steps through its events on each tap and reports jumps and unpins through callbacks, which lead
 * back to the room's store. Taps belong to the cards, while the bar filters their mouse and wheel
 * events to recognise a turn from one card to the other.
 */
#include "pinned_events.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/stores/room_pins_state.h"
#include "zanth_messenger/stores/room_state.h"
#include "zanth_messenger/ui/summary/message_summary_view.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zanth::messenger {

namespace {

constexpr char32_t kUnpinGlyph = 0xE805;
constexpr char32_t kRulesGlyph = 0xE944;
constexpr int kRulesOnlyHeight = 56;
constexpr int kWithPinsHeight = 64;
// How far a drag goes across the bar before it turns the page.
constexpr int kTurnDistance = 48;

// A dot of the column: solid when current, half-transparent otherwise.
class PinnedDot final : public QWidget {
public:
    // Position and order are not known to the dot; PinnedEvents::showCurrent tells each one
    // whether it is current.
    PinnedDot(QColor colour, QWidget* parent) : QWidget(parent), m_colour(colour) {}
    void setCurrent(bool current) {
        m_current = current;
        update();
    }
    bool isCurrent() const { return m_current; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor colour = m_colour;
        if (!m_current)
            colour.setAlphaF(0.5);
        QPainterPath path;
        path.addRoundedRect(rect(), 6, 6);
        p.fillPath(path, colour);
    }

private:
    QColor m_colour;
    bool m_current = false;
};

// The surface of a card: the background with rounded bottom corners.
void paintCard(QWidget& widget, const ZanthTheme& theme) {
    QPainter p(&widget);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const QRectF r = widget.rect();
    path.moveTo(r.topLeft());
    path.lineTo(r.topRight());
    path.lineTo(r.right(), r.bottom() - 16);
    path.quadTo(r.bottomRight(), QPointF(r.right() - 16, r.bottom()));
    path.lineTo(r.left() + 16, r.bottom());
    path.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - 16));
    path.closeSubpath();
    p.fillPath(path, qcolor(theme.colors().background));
}

// The kit has to be set before the first paint, which reads the theme through it. The tap callback
// may stay empty.
class RulesCard final : public QWidget {
public:
    using QWidget::QWidget;
    KitContext* kit = nullptr;
    std::function<void()> onTap;

protected:
    void paintEvent(QPaintEvent*) override { paintCard(*this, kit->theme()); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && onTap)
            onTap();
    }
};

} // namespace

// Shrinks the dots as their number grows. With the 4 of spacing between them, two dots take 36,
// three take 35 and four take 36; beyond four the height stays 6 and the column grows, to 46 for
// five.
int pinnedDotHeight(int count) {
    if (count <= 2)
        return 16;
    return count == 3 ? 9 : 6;
}

PinnedEvents::PinnedEvents(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    setObjectName(QStringLiteral("PinnedEvents"));
    setFixedHeight(m_settings.height);
    setCursor(Qt::PointingHandCursor);
    const ZanthTheme& theme = kit.theme();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(m_settings.margin);
    row->setSpacing(0);
    m_dotColumn = new QWidget;
    m_dotColumn->setObjectName(QStringLiteral("pinnedDots"));
    auto* dots = new QVBoxLayout(m_dotColumn);
    dots->setContentsMargins(0, 0, 8, 0);
    dots->setSpacing(4);
    row->addWidget(m_dotColumn, 0, Qt::AlignVCenter);
    auto* texts = new QWidget;
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_sender = new TextView(QString(),
                            theme.text(TextRole::titleMedium).withColour(qcolor(theme.colors().accentText)));
    m_sender->setObjectName(QStringLiteral("pinnedSender"));
    m_sender->setMaxLines(1);
    column->addWidget(m_sender);
    column->addStretch();
    MessageSummaryView::Settings summary;
    summary.colour = qcolor(theme.pick(theme.colors().typographyGrey, theme.colors().white));
    m_summary = new MessageSummaryView(kit, summary);
    m_summary->setObjectName(QStringLiteral("pinnedSummary"));
    column->addWidget(m_summary);
    row->addWidget(texts, 1);
    // The unpin button exists only if a callback is given at construction.
    if (m_settings.onUnpin) {
        ZanthIconButton::Settings unpin;
        unpin.icon = kUnpinGlyph;
        unpin.iconSize = 20;
        unpin.padding = QMargins();
        // The explicit this-> is needed, since the local settings variable named unpin hides the
        // method.
        unpin.onTap = [this] { this->unpin(); };
        auto* button = new ZanthIconButton(kit, unpin);
        button->setObjectName(QStringLiteral("pinnedUnpin"));
        m_unpin = button;
        row->addWidget(button, 0, Qt::AlignVCenter);
    }
}

// Replaces the events and builds one dot for each, or none for a single event, when the whole
// column is hidden. m_index is left as it was, so an update of the pins does not throw the user
// back to the first one.
void PinnedEvents::setEvents(const QList<Event>& events) {
    m_events = events;
    qDeleteAll(m_dots);
    m_dots.clear();
    if (events.size() > 1) {
        const int height = pinnedDotHeight(int(events.size()));
        for (int i = 0; i < events.size(); ++i) {
            auto* dot = new PinnedDot(qcolor(m_kit.theme().colors().brandGreen), m_dotColumn);
            dot->setFixedSize(3, height);
            m_dotColumn->layout()->addWidget(dot);
            m_dots << dot;
        }
    }
    m_dotColumn->setVisible(events.size() > 1);
    showCurrent();
}

// The index is clamped on reading, because the list may have become shorter since it was set:
// index 4 over three events gives the last one, at position 2.
std::optional<Event> PinnedEvents::current() const {
    if (m_events.isEmpty())
        return std::nullopt;
    return m_events[std::clamp(m_index, 0, int(m_events.size()) - 1)];
}

void PinnedEvents::showCurrent() {
    const std::optional<Event> event = current();
    m_sender->setText(event ? event->senderName().value_or(QString()) : QString());
    m_summary->setEvent(event);
    // -1 matches no dot, so an empty list marks none as current.
    const int shown = m_events.isEmpty() ? -1 : std::clamp(m_index, 0, int(m_events.size()) - 1);
    // The cast holds because setEvents puts nothing but PinnedDot into m_dots.
    for (int i = 0; i < m_dots.size(); ++i)
        static_cast<PinnedDot*>(m_dots[i])->setCurrent(i == shown);
}

// Moves on first and reports afterwards, so the callback gets the event that the card now shows.
// From index 2 of three events it wraps to 0; a single event stays current and is reported again.
void PinnedEvents::tap() {
    if (m_events.isEmpty())
        return;
    m_index = (std::clamp(m_index, 0, int(m_events.size()) - 1) + 1) % int(m_events.size());
    showCurrent();
    const Event event = *current();
    // A deleted or redacting event still takes its turn on the card, but no jump to it is
    // reported.
    if (event.redacts() || event.isDeleted())
        return;
    if (m_settings.onTap)
        m_settings.onTap(event);
}

// Reports the current event and steps back by one, staying at 0 if already there. The list is not
// edited here: the event leaves the card when setEvents brings the changed pins.
void PinnedEvents::unpin() {
    const std::optional<Event> event = current();
    if (!event || !m_settings.onUnpin)
        return;
    m_settings.onUnpin(*event);
    if (m_index > 0)
        --m_index;
    showCurrent();
}

void PinnedEvents::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        tap();
}

void PinnedEvents::paintEvent(QPaintEvent*) {
    paintCard(*this, m_kit.theme());
}

RoomPinnedMessages::RoomPinnedMessages(KitContext& kit, RoomState& state,
                                       std::function<void(const QString& roomId)> openDetails,
                                       QWidget* parent)
    : QWidget(parent), m_kit(kit), m_state(&state), m_openDetails(std::move(openDetails)) {
    setObjectName(QStringLiteral("RoomPinnedMessages"));
    const ZanthTheme& theme = kit.theme();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget;
    layout->addWidget(m_pages);

    auto* rules = new RulesCard;
    rules->kit = &kit;
    rules->onTap = [this] {
        // Opens the same details as Enter or Space does while this card is current.
        if (m_state && m_openDetails)
            m_openDetails(m_state->roomId());
    };
    rules->setObjectName(QStringLiteral("RoomPinnedRules"));
    auto* rulesRow = new QHBoxLayout(rules);
    rulesRow->setContentsMargins(24, 12, 24, 12);
    auto* rulesColumn = new QVBoxLayout;
    rulesColumn->setSpacing(4);
    auto* title =
        new TextView(QStringLiteral("Правила канала"),
                     theme.text(TextRole::titleMedium).withColour(qcolor(theme.colors().accentText)));
    rulesColumn->addWidget(title);
    m_rulesText = new TextView(QString(), theme.text(TextRole::bodySmall)
                                              .withSize(12)
                                              .withLineHeight(14.0 / 12.0)
                                              .withColour(qcolor(theme.colors().typographyGrey)));
    m_rulesText->setObjectName(QStringLiteral("pinnedRulesText"));
    m_rulesText->setMaxLines(1);
    rulesColumn->addWidget(m_rulesText);
    rulesRow->addLayout(rulesColumn, 1);
    m_rulesIcon = new GlyphIcon(ZanthTheme::iconFamily(), kRulesGlyph, 16, qcolor(theme.colors().brandGreen));
    rulesRow->addWidget(m_rulesIcon);
    m_rules = rules;
    m_pages->addWidget(rules);

    PinnedEvents::Settings pinned;
    // The callbacks below capture this guarded pointer and not the bar, so a tap that comes after
    // the room's store has gone does nothing.
    QPointer<RoomState> store = m_state;
    pinned.onTap = [store](const Event& event) {
        if (store)
            spawn(store.data(), store->scrollToEventId(event.eventId()), "RoomPinnedMessages: jump");
    };
    // The role is read once, while the card is built; for other members no callback is set and
    // therefore no unpin button is made.
    if (state.isAdminOrModerator()) {
        pinned.onUnpin = [store](const Event& event) {
            if (store)
                spawn(store.data(), store->pins().unpinEvent(event), "RoomPinnedMessages: unpin");
        };
    }
    m_pinned = new PinnedEvents(kit, pinned);
    m_pages->addWidget(m_pinned);
    // The cards take their own taps; the bar watches them for drags.
    m_rules->installEventFilter(this);
    m_pinned->installEventFilter(this);
    // Lets the bar take focus by Tab and by click, which the arrow keys, Enter and Space in
    // keyPressEvent depend on.
    setFocusPolicy(Qt::StrongFocus);

    bindAll(this, {state.bindableRoom(), state.bindablePinnedEvents()}, [this] { apply(); });
}

// Gives 0, 1 or 2. The check for an initialised room comes first because the rules are read
// through room(). Rules count only in a channel and only when not empty, the same conditions as in
// apply(), and the two must stay in step.
int RoomPinnedMessages::cardCount() const {
    if (!m_state || !m_state->isRoomInitialized())
        return 0;
    const bool rules = m_state->isChannel() && !m_state->room()->rules().isEmpty();
    return (rules ? 1 : 0) + (m_state->pins().hasPinnedMessage() ? 1 : 0);
}

// Brings the whole bar in line with the store. It works from the current state and not from what
// changed, so it can run any number of times.
void RoomPinnedMessages::apply() {
    if (!m_state)
        return;
    const bool loaded = m_state->isRoomInitialized();
    const bool rules = loaded && m_state->isChannel() && !m_state->room()->rules().isEmpty();
    const bool pins = loaded && m_state->pins().hasPinnedMessage();
    setVisible(rules || pins);
    m_rulesText->setText(rules ? m_state->room()->rules() : QString());
    // The icon on the rules card appears only while there is a pins card to turn to.
    m_rulesIcon->setVisible(pins);
    m_pinned->setEvents(pins ? m_state->pins().sortedPinnedEvent() : QList<Event>());
    // Both cards share the bar's height: 64 as soon as there are pins, even while the rules show,
    // and 56 for the rules alone. With neither card the bar shrinks to 0.
    const int height = pins ? kWithPinsHeight : kRulesOnlyHeight;
    setFixedHeight(rules || pins ? height : 0);
    m_rules->setFixedHeight(height);
    // The page is forced only when one of the cards is missing. With both present the current card
    // stays, so a new pin does not turn the page under the user.
    if (!rules)
        m_pages->setCurrentWidget(m_pinned);
    else if (!pins)
        m_pages->setCurrentWidget(m_rules);
}

// The cards are numbered 0 for the rules and 1 for the pins, so 1 minus the current one is the
// other. The result is false when there is no second card.
bool RoomPinnedMessages::swipe() {
    return showCard(1 - currentCard());
}

int RoomPinnedMessages::currentCard() const {
    return m_pages->currentWidget() == m_rules ? 0 : 1;
}

// All turns by drag, wheel, key and swipe() pass through here, so the check for two cards keeps a
// missing card from being shown. False means that nothing changed.
bool RoomPinnedMessages::showCard(int index) {
    if (cardCount() < 2 || index == currentCard())
        return false;
    m_pages->setCurrentWidget(index == 0 ? m_rules : static_cast<QWidget*>(m_pinned));
    return true;
}

// Runs before the cards see their events. Returning true keeps an event from the card, while the
// base call lets it through, which is how a plain click still reaches the card's release handler
// as a tap.
bool RoomPinnedMessages::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_rules && watched != m_pinned)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Wheel:
        // Over a card, before it: the cards take no wheel of their own.
        if (turnByWheel(*static_cast<QWheelEvent*>(event)))
            return true;
        break;
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_pressAt = mouse->globalPosition();
            m_dragging = false;
            // Taken here, so the page behind does not take it for a tap on nothing (which drops
            // the focus the press gave the bar).
            mouse->accept();
            return true;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Once the drag distance has been passed the flag stays set, so a drag that returns to its
        // starting point does not end as a tap.
        if (m_pressAt && (mouse->buttons() & Qt::LeftButton) &&
            (mouse->globalPosition() - *m_pressAt).manhattanLength() >= QApplication::startDragDistance())
            m_dragging = true;
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !m_pressAt)
            break;
        const QPointF moved = mouse->globalPosition() - *m_pressAt;
        const bool dragged = m_dragging || moved.manhattanLength() >= QApplication::startDragDistance();
        // The press is forgotten before the outcome is decided, so the next gesture starts fresh
        // on each path below.
        m_pressAt.reset();
        m_dragging = false;
        if (!dragged)
            break;
        // Leftwards brings the next card (the pins), rightwards the one before (the rules).
        if (std::abs(moved.x()) >= kTurnDistance && std::abs(moved.x()) > std::abs(moved.y()))
            showCard(moved.x() < 0 ? 1 : 0);
        // A drag is swallowed even when it turned nothing. Moving 60 left and 10 down turns to the
        // pins, as 60 reaches 48 and exceeds 10; moving 30 left turns nothing, yet must not count
        // as a tap on the card either.
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Takes the wheel events that did not go through a card's filter. An ignored one passes on to the
// parent widget, so the wheel is not lost over a bar with a single card.
void RoomPinnedMessages::wheelEvent(QWheelEvent* event) {
    if (!turnByWheel(*event))
        event->ignore();
}

bool RoomPinnedMessages::turnByWheel(QWheelEvent& event) {
    const QPoint delta = event.angleDelta();
    // The vertical movement wins, and the horizontal one is used with its sign reversed only when
    // there is no vertical. A y of -120 or a lone x of 120 both give a step of -120 and lead to
    // the pins.
    const int step = delta.y() != 0 ? delta.y() : -delta.x();
    if (cardCount() < 2 || step == 0)
        return false;
    showCard(step < 0 ? 1 : 0);
    event.accept();
    // With two cards the event is used up even if the wanted card is already showing, so scrolling
    // on does not suddenly move what lies behind the bar.
    return true;
}

void RoomPinnedMessages::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        // With fewer than two cards the arrows go to the base class, which leaves them to the
        // parent.
        if (cardCount() < 2)
            break;
        showCard(event->key() == Qt::Key_Left || event->key() == Qt::Key_Up ? 0 : 1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (m_pages->currentWidget() == m_rules) {
            if (m_state && m_openDetails)
                m_openDetails(m_state->roomId());
        } else {
            // Same path as a click on the pins card: it steps to the next pin and then jumps to
            // it.
            m_pinned->tap();
        }
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

} // namespace zanth::messenger
