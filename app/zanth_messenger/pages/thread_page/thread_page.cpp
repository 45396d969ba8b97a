/*
 * Builds the page of a post's comments and wires it to a thread store that lives outside the page.
 * Widgets send the user's input to the store (typing, sending, jumping, deleting), and bindings on
 * the store and on the room's timeline bring the results back through apply(), placeFloating() and
 * the list's own refresh. A wrapping row factory puts a delete menu around the comments that may
 * be deleted. The store is held by a QPointer and can go before the page, so the handlers test it
 * first, and asynchronous work is spawned with the store as its context.
 */
#include "thread_page.h"

#include "zanth_common/ui/components/quick_actions/zanth_quick_actions_wrap.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/controller_link.h"
#include "zanth_common/ui/kit/app_bar_back.h"
#include "zanth_common/ui/kit/bottom_action_wrapper.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/primitives/growing_text_edit.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/pages/common/pinned_events.h"
#include "zanth_messenger/pages/room/bottom_actions/room_input_bar.h"
#include "zanth_messenger/stores/messenger_state.h"
#include "zanth_messenger/stores/messenger_threads_state.h"
#include "zanth_messenger/stores/room_state.h"
#include "zanth_messenger/stores/thread_state.h"
#include "zanth_messenger/ui/timeline/scroll_down_fab.h"
#include "zanth_messenger/ui/timeline/timeline_row.h"
#include "zanth_messenger/ui/timeline/timeline_view.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace zanth::messenger {

namespace {

constexpr char32_t kThreadSendGlyph = 0xE80B;
constexpr int kThreadFabInset = 8;
// The strip without its one-pixel divider line: placeFloating() gives the whole bar 52 + 1 = 53
// pixels.
constexpr int kThreadHiddenPostHeight = 52;

// A plain child widget does not paint its palette's Window colour unless autoFillBackground is on,
// so both are set together.
void fill(QWidget* widget, Argb colour) {
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, qcolor(colour));
    widget->setPalette(palette);
}

// The arguments are taken by value because the coroutine outlives the tap that started it: by the
// time the user answers, the row may already show another comment. Without confirm the thread is
// used untested, so the caller must pass a live one.
QCoro::Task<void> deleteCommentAsked(QPointer<ThreadState> thread, Event event,
                                     std::function<QCoro::Task<bool>()> confirm) {
    if (confirm) {
        auto asking = confirm();
        const bool yes = co_await std::move(asking);
        // The store may have gone while the question was open, so it is tested again after the
        // wait.
        if (!yes || !thread)
            co_return;
    }
    auto deleting = thread->deleteComment(event);
    co_await std::move(deleting);
}

// A comment row: the row of the page's factory, inside the menu of its one action where the user
// may delete it; other comments, the dividers and the post open no menu.
class ThreadCommentRow final : public TimelineRow {
public:
    // A row keeps one of two shapes for life: the inner row sits in the menu wrap, or directly in
    // the layout. A null m_menu is what setEvent() reads as "no menu". The margins and spacing
    // must stay zero, since heightForWidth() and sizeHint() report the inner row's numbers alone.
    ThreadCommentRow(KitContext& kit, TimelineRow* inner, bool deletable, QPointer<ThreadState> thread,
                     std::function<QCoro::Task<bool>()> confirm, QWidget* parent)
        : TimelineRow(parent), m_inner(inner), m_thread(std::move(thread)), m_confirm(std::move(confirm)) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        if (deletable) {
            m_menu = new ZanthQuickActionsWrap(kit, inner, {}, {}, this);
            m_menu->setObjectName(QStringLiteral("ThreadPage__commentActions"));
            layout->addWidget(m_menu);
        } else {
            inner->setParent(this);
            layout->addWidget(inner);
        }
    }

    TimelineRow* inner() const { return m_inner; }

    // Runs again when a row is recycled, so the action is rebuilt around a copy of the event now
    // shown; an action kept from the earlier event would delete the wrong comment.
    void setEvent(const Event& event, const std::optional<Event>& newer) override {
        m_inner->setEvent(event, newer);
        if (!m_menu)
            return;
        ZanthQuickActionData remove;
        remove.title = QStringLiteral("Удалить сообщение");
        remove.onTap = [thread = m_thread, event, confirm = m_confirm] {
            if (thread)
                spawn(thread.data(), deleteCommentAsked(thread, event, confirm), "ThreadPage: delete comment");
        };
        m_menu->setActions({remove});
    }
    // The list talks to this wrapper while the inner row draws the comment, so both get the flag.
    void setHighlighted(bool on) override {
        TimelineRow::setHighlighted(on);
        m_inner->setHighlighted(on);
    }
    int heightForWidth(int width) const override { return m_inner->heightForWidth(width); }
    QSize sizeHint() const override { return m_inner->sizeHint(); }

private:
    TimelineRow* m_inner;
    ZanthQuickActionsWrap* m_menu = nullptr;
    QPointer<ThreadState> m_thread;
    std::function<QCoro::Task<bool>()> m_confirm;
};

// The page's rows: those of the given factory, the deletable comments in a kind of their own so
// that a recycled row keeps its menu or its lack of one.
class ThreadRowFactory final : public TimelineRowFactory {
public:
    ThreadRowFactory(KitContext& kit, TimelineRowFactory& inner, QPointer<ThreadState> thread,
                     std::function<QCoro::Task<bool>()> confirm)
        : m_kit(kit), m_inner(inner), m_thread(std::move(thread)), m_confirm(std::move(confirm)) {}

    // Packs two facts into one number: the inner kind doubled, and the lowest bit for the menu.
    // Inner kind 3 becomes 6 for a plain row and 7 for a deletable comment, and create() turns
    // both back into 3.
    int kindOf(const Event& event) const override { return m_inner.kindOf(event) * 2 + (deletable(event) ? 1 : 0); }
    TimelineRow* create(int kind, QWidget* parent) override {
        const bool menu = (kind & 1) != 0;
        // Taking off the 1 first keeps the division exact for a negative kind too: inner kind -1
        // with a menu is packed as -1, and (-1 - 1) / 2 gives -1, where -1 / 2 would give 0.
        const int inner = menu ? (kind - 1) / 2 : kind / 2;
        return new ThreadCommentRow(m_kit, m_inner.create(inner, nullptr), menu, m_thread, m_confirm, parent);
    }
    int generation() const override { return m_inner.generation(); }

private:
    // The post is an event as well, so its id rules it out; rows of another class fail before the
    // store is asked. Once the store is gone nothing is deletable.
    bool deletable(const Event& event) const {
        return m_thread && event.eventClass() == EventClass::event && event.eventId() != m_thread->threadEventId() &&
               m_thread->canDeleteComment(event);
    }

    KitContext& m_kit;
    // A reference, not a share: the page keeps this factory alive in m_rows, which is declared
    // before m_threadRows and so is destroyed after it.
    TimelineRowFactory& m_inner;
    QPointer<ThreadState> m_thread;
    std::function<QCoro::Task<bool>()> m_confirm;
};

} // namespace

// context.kit and context.messenger must be set, as both are dereferenced here untested; rows,
// close and confirmDelete may be empty. The thread's state is also used untested further down, so
// getThreadState() has to give one.
ThreadPage::ThreadPage(ThreadPageContext context, QString roomId, QString eventId, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)), m_roomId(std::move(roomId)), m_eventId(std::move(eventId)) {
    setObjectName(QStringLiteral("ThreadPage"));
    KitContext& kit = *m_context.kit;
    const ZanthTheme& theme = kit.theme();
    m_state = m_context.messenger->threadsState().getThreadState(m_roomId, m_eventId);
    m_rows = m_context.rows ? m_context.rows : std::make_shared<PlainTimelineRowFactory>(kit);
    m_threadRows = std::make_unique<ThreadRowFactory>(kit, *m_rows, m_state, m_context.confirmDelete);
    fill(this, theme.colors().scaffoldBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new QWidget;
    bar->setFixedHeight(56);
    fill(bar, theme.colors().background);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(0, 0, 12, 0);
    AppBarBack::Settings back;
    back.onTap = [this] {
        if (m_context.close)
            m_context.close();
    };
    barRow->addWidget(new AppBarBack(kit, back));
    m_title = new TextView(QString(), theme.text(TextRole::headlineSmall));
    m_title->setMaxLines(1);
    barRow->addWidget(m_title, 1, Qt::AlignVCenter);
    layout->addWidget(bar);

    // The comments area: the list, and over it the folded post and the scroll-down button.
    m_region = new QWidget;
    m_region->setObjectName(QStringLiteral("ThreadPage__messages"));
    // The folded post and the scroll-down button are outside the region's layout; its resize
    // events, caught in eventFilter(), keep them in place.
    m_region->installEventFilter(this);
    auto* regionLayout = new QVBoxLayout(m_region);
    regionLayout->setContentsMargins(0, 0, 0, 0);
    m_timeline = new TimelineView(kit, *m_threadRows, m_region);
    regionLayout->addWidget(m_timeline);
    layout->addWidget(m_region, 1);

    m_hiddenBar = new QWidget(m_region);
    m_hiddenBar->setObjectName(QStringLiteral("ThreadPage__hiddenPost"));
    fill(m_hiddenBar, theme.colors().background);
    auto* hiddenLayout = new QVBoxLayout(m_hiddenBar);
    hiddenLayout->setContentsMargins(0, 0, 0, 0);
    hiddenLayout->setSpacing(0);
    auto* line = new QWidget;
    line->setFixedHeight(1);
    fill(line, theme.colors().divider);
    hiddenLayout->addWidget(line);
    PinnedEvents::Settings strip;
    strip.height = kThreadHiddenPostHeight;
    strip.margin = QMargins(24, 8, 24, 8);
    strip.onTap = [this](const Event&) {
        if (m_state)
            spawn(m_state.data(), m_state->jumpTop(), "ThreadPage: jump to the post");
    };
    m_hiddenPost = new PinnedEvents(kit, strip);
    hiddenLayout->addWidget(m_hiddenPost);
    m_hiddenBar->hide();

    m_scrollDown = new ScrollDownFab(
        kit,
        [this] {
            if (m_state)
                spawn(m_state.data(), m_state->jumpBottom(), "ThreadPage: jump to the newest");
        },
        m_region);
    m_scrollDown->hide();

    auto* inputRowHolder = new QWidget;
    auto* inputRow = new QHBoxLayout(inputRowHolder);
    inputRow->setContentsMargins(0, 0, 0, 0);
    inputRow->setSpacing(12);
    m_field = new GrowingTextEdit;
    m_field->setObjectName(QStringLiteral("@idWriteMessage"));
    m_field->setLineLimits(1, 8);
    m_field->setPlaceholderText(QStringLiteral("Комментарий"));
    m_field->setFont(theme.text(TextRole::bodyLarge).font());
    dressMessageField(*m_field, kit);
    // The field works on the controller and focus node of the store, the same focus node that
    // eventFilter() asks for focus after a send.
    auto* link = new ControllerLink(m_field, &m_state->inputController(), m_field);
    link->setFocusNode(&m_state->focusNode());
    // The handler uses m_send, which is created further down, so nothing between here and there
    // may change the text.
    connect(m_field, &QPlainTextEdit::textChanged, this, [this] {
        if (m_state)
            m_state->handleInputText(m_field->toPlainText());
        m_send->setVisible(!m_field->toPlainText().isEmpty());
    });
    m_field->installEventFilter(this);
    inputRow->addWidget(m_field, 1);
    ZanthIconButton::Settings send;
    send.icon = kThreadSendGlyph;
    send.iconSize = 16;
    send.size = 36;
    send.iconColour = qcolor(theme.colors().white);
    send.background = qcolor(theme.colors().brandGreen);
    send.onTap = [this] {
        if (m_state)
            spawn(m_state.data(), m_state->send(), "ThreadPage: send");
    };
    m_send = new ZanthIconButton(kit, send);
    m_send->setObjectName(QStringLiteral("ThreadPage__send"));
    m_send->setAccessibleName(QStringLiteral("Отправить"));
    m_send->setVisible(!m_field->toPlainText().isEmpty());
    inputRow->addWidget(m_send, 0, Qt::AlignVCenter);
    // In the page's column under the comments, not laid over them; no shadow, which would draw
    // the field through an image of its own.
    BottomActionWrapper::Settings bottom;
    bottom.child = inputRowHolder;
    bottom.positioned = false;
    bottom.shadows = QList<BoxShadow>();
    m_inputBar = new BottomActionWrapper(kit, bottom);
    m_inputBar->setObjectName(QStringLiteral("ThreadPage__inputBar"));
    layout->addWidget(m_inputBar);

    ThreadState& state = *m_state;
    m_timeline->setThread(&state);
    // A change of any of the four reads the title and the permission to comment anew; the list has
    // its own link to the store through setThread().
    bindAll(this,
            {state.bindableRawEvents(), state.bindableRawOldestEvents(), state.bindableIsTopLoading(),
             state.bindableIsBottomLoading()},
            [this] { apply(); });
    bindAll(m_scrollDown, {state.bindableBottomToken(), state.bindableBottomOffset()}, [this] {
        if (!m_state)
            return;
        m_scrollDown->setVisible(m_state->showScrollDownButton());
        placeFloating();
    });
    bindAll(m_hiddenBar, {state.bindableOffset(), state.bindableThreadHeight()}, [this] {
        if (!m_state)
            return;
        // Before the post is measured its height reads 0, which is no reason to fold it.
        const std::optional<Event> post = m_state->thread();
        const bool hidden = post && m_state->threadHeight() > 0 && m_state->isThreadHidden();
        // The strip gets the post before the bar is shown, and keeps the last one it had while the
        // bar is hidden.
        if (hidden)
            m_hiddenPost->setEvents({*post});
        m_hiddenBar->setVisible(hidden);
        placeFloating();
    });
    followRoom();
}

ThreadPage::~ThreadPage() {
    // The rows' factory goes before the list that holds its rows otherwise.
    delete m_timeline;
    // The handlers made in followRoom() test this pointer, so it must not go on pointing at the
    // deleted list.
    m_timeline = nullptr;
}

// Without a state for the room the page follows the thread's store alone.
void ThreadPage::followRoom() {
    QPointer<RoomState> room = m_context.messenger->getRoomState(m_roomId);
    if (!room)
        return;
    // The post lives in the room's timeline: its count, its text and whether it takes comments
    // change there, not in the thread's store.
    auto history = std::make_shared<Binding>();
    auto members = std::make_shared<Binding>();
    // The handler makes further bindings and has to replace them on its next run, so it holds them
    // by shared handles that last from one run to the next.
    bindAll(this, {room->bindableRoom(), room->bindableHistoryState()}, [this, room, history, members] {
        // The old subscriptions go first: otherwise a new room model or history would leave the
        // page listening to the replaced one as well. This stands before the test of room, so they
        // go even when the room is gone.
        history->reset();
        members->reset();
        if (!room)
            return;
        // The comments name their senders from the room's members, which often come after them.
        if (const std::shared_ptr<Room> model = room->room())
            *members = bindAll(this, {model->bindableParticipants()}, [this] {
                if (m_timeline)
                    m_timeline->redrawRows();
            });
        if (RoomHistoryState* h = room->historyState())
            *history = bindAll(this, {h->bindableEvents()}, [this] {
                if (m_timeline)
                    m_timeline->refresh();
                apply();
            });
        if (m_timeline)
            m_timeline->refresh();
        apply();
    });
}

ThreadState& ThreadPage::state() const {
    return *m_state;
}

// isVisible() takes the parents into account, so the answer is also null while the page itself is
// not shown.
TextView* ThreadPage::divider() const {
    return m_timeline && m_timeline->note() && m_timeline->note()->isVisible() ? m_timeline->note() : nullptr;
}

int ThreadPage::commentRows() const {
    if (!m_timeline || !m_state)
        return 0;
    // If this is null, no shown row equals it and all of them count. The post and 4 other rows
    // give 4; 5 rows without the post give 5.
    const TimelineRow* post = m_timeline->rowOfEvent(m_state->threadEventId());
    int count = 0;
    for (TimelineRow* row : m_timeline->shownRows())
        count += row != post ? 1 : 0;
    return count;
}

// Once the store is gone the last title and the input bar stay as they were.
void ThreadPage::apply() {
    if (!m_state)
        return;
    ThreadState& state = *m_state;
    m_title->setText(state.pageTitle());
    m_inputBar->setVisible(state.threadAllowed());
}

void ThreadPage::placeFloating() {
    if (!m_region)
        return;
    // In a region of 400 by 600 a button 40 pixels square lands at 400 - 40 - 8 = 352 and 600 - 40
    // - 8 = 552.
    m_scrollDown->move(m_region->width() - m_scrollDown->width() - kThreadFabInset,
                       m_region->height() - m_scrollDown->height() - kThreadFabInset);
    m_scrollDown->raise();
    m_hiddenBar->setGeometry(0, 0, m_region->width(), kThreadHiddenPostHeight + 1);
    // The list is a sibling that could cover both floating widgets, hence the raises; the bar
    // comes last and so lies on top where the two overlap.
    m_hiddenBar->raise();
}

void ThreadPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    placeFloating();
    // A page can be shown many times, but the store is told once. The queued call has the page as
    // its receiver, so Qt drops it if the page is destroyed first.
    if (m_scheduled)
        return;
    m_scheduled = true;
    // After the first frame the store starts following the list's position.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_state)
                m_state->handleScrollController();
        },
        Qt::QueuedConnection);
}

bool ThreadPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_region && event->type() == QEvent::Resize)
        placeFloating();
    if (watched == m_field && event->type() == QEvent::KeyPress && m_state) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (roomInputEnterDecision(key->key(), key->modifiers(), key->isAutoRepeat(),
                                       m_field->toPlainText())) {
        case EnterDecision::pass:
            // false hands the key on to the field. The true of the other two cases keeps it from
            // the field, so a Return that sends adds no line break.
            return false;
        case EnterDecision::consume:
            return true;
        case EnterDecision::send:
            spawn(m_state.data(), m_state->send(), "ThreadPage: send by Return");
            m_state->focusNode().requestFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ThreadPage::keyPressEvent(QKeyEvent* event) {
    // Gets the keys that the focused child left unhandled. Without a close callback Escape goes to
    // the base class, which leaves it to the parent widget.
    if (event->key() == Qt::Key_Escape && m_context.close) {
        m_context.close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace zanth::messenger
