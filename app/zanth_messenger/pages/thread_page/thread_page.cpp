#include "thread_page.h"

#include "zanth_common/ui/components/quick_actions/zanth_quick_actions_wrap.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/controller_link.h"
#include "zanth_common/ui/kit/app_bar_back.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/primitives/growing_text_edit.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/pages/room/bottom_actions/room_input_bar.h"
#include "zanth_messenger/stores/messenger_state.h"
#include "zanth_messenger/stores/messenger_threads_state.h"
#include "zanth_messenger/stores/thread_state.h"
#include "zanth_messenger/ui/timeline/timeline_row.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace zanth::messenger {

namespace {

constexpr char32_t kThreadSendGlyph = 0xE80B;

void fill(QWidget* widget, Argb colour) {
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, qcolor(colour));
    widget->setPalette(palette);
}

QCoro::Task<void> deleteCommentAsked(QPointer<ThreadState> thread, Event event,
                                     std::function<QCoro::Task<bool>()> confirm) {
    if (confirm) {
        auto asking = confirm();
        const bool yes = co_await std::move(asking);
        if (!yes || !thread)
            co_return;
    }
    auto deleting = thread->deleteComment(event);
    co_await std::move(deleting);
}

} // namespace

ThreadPage::ThreadPage(ThreadPageContext context, QString roomId, QString eventId, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("ThreadPage"));
    KitContext& kit = *m_context.kit;
    const ZanthTheme& theme = kit.theme();
    m_state = m_context.messenger->threadsState().getThreadState(roomId, eventId);
    m_rows = m_context.rows ? m_context.rows : std::make_shared<PlainTimelineRowFactory>(kit);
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

    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    auto* content = new QWidget;
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(0, 12, 0, 12);
    m_column->setSpacing(0);
    m_scroll->setWidget(content);
    layout->addWidget(m_scroll, 1);

    m_inputBar = new QWidget;
    m_inputBar->setObjectName(QStringLiteral("ThreadPage__inputBar"));
    fill(m_inputBar, theme.colors().background);
    auto* inputRow = new QHBoxLayout(m_inputBar);
    inputRow->setContentsMargins(16, 12, 16, 16);
    inputRow->setSpacing(12);
    m_field = new GrowingTextEdit;
    m_field->setObjectName(QStringLiteral("@idWriteMessage"));
    m_field->setLineLimits(1, 8);
    m_field->setPlaceholderText(QStringLiteral("Комментарий"));
    m_field->setFont(theme.text(TextRole::bodyLarge).font());
    m_field->setFrameShape(QFrame::NoFrame);
    m_field->setTabChangesFocus(true);
    auto* link = new ControllerLink(m_field, &m_state->inputController(), m_field);
    link->setFocusNode(&m_state->focusNode());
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
    m_send->setVisible(!m_field->toPlainText().isEmpty());
    inputRow->addWidget(m_send, 0, Qt::AlignBottom);
    layout->addWidget(m_inputBar);

    ThreadState& state = *m_state;
    bindAll(this,
            {state.bindableRawEvents(), state.bindableRawOldestEvents(), state.bindableIsTopLoading(),
             state.bindableIsBottomLoading()},
            [this] { apply(); });
}

ThreadState& ThreadPage::state() const {
    return *m_state;
}

int ThreadPage::commentRows() const {
    return m_comments ? m_comments->findChildren<TimelineRow*>().size() : 0;
}

void ThreadPage::apply() {
    if (!m_state)
        return;
    ThreadState& state = *m_state;
    KitContext& kit = *m_context.kit;
    const ZanthTheme& theme = kit.theme();
    m_title->setText(state.pageTitle());
    m_inputBar->setVisible(state.threadAllowed());
    // The stand-in lists are short: drawn anew on each change.
    while (QLayoutItem* item = m_column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_post = nullptr;
    m_comments = nullptr;
    m_divider = nullptr;
    const std::optional<Event> thread = state.thread();
    if (!thread || !state.room())
        return;
    TimelineRow* post = m_rows->create(m_rows->kindOf(*thread), nullptr);
    post->setEvent(*thread, std::nullopt);
    post->setFixedHeight(post->heightForWidth(std::max(320, m_scroll->viewport()->width())));
    m_column->addWidget(post);
    m_post = post;
    state.setThreadHeight(post->height());
    m_divider = new TextView(state.discussionDividerText(),
                             theme.text(TextRole::bodyLarge).withColour(qcolor(theme.colors().hintText)));
    m_divider->setObjectName(QStringLiteral("threadDivider"));
    m_divider->setAlignment(Qt::AlignHCenter);
    m_divider->setContentsMargins(24, 12, 24, 12);
    m_column->addWidget(m_divider);
    state.setDiscussionDividerHeight(m_divider->sizeHint().height() + 24);
    m_comments = new QWidget;
    auto* comments = new QVBoxLayout(m_comments);
    comments->setContentsMargins(0, 0, 0, 0);
    comments->setSpacing(0);
    QList<Event> all = state.oldestMessages();
    std::reverse(all.begin(), all.end());
    all += state.messages();
    for (const Event& event : all) {
        TimelineRow* row = m_rows->create(m_rows->kindOf(event), m_comments);
        row->setEvent(event, std::nullopt);
        row->setFixedHeight(row->heightForWidth(std::max(320, m_scroll->viewport()->width())));
        // The one action of a comment, offered only where it may be deleted: others open no menu.
        if (event.eventClass() == EventClass::event && state.canDeleteComment(event)) {
            ZanthQuickActionsWrap::Settings wrap;
            ZanthQuickActionData remove;
            remove.title = QStringLiteral("Удалить сообщение");
            QPointer<ThreadState> thread = m_state;
            remove.onTap = [thread, event, confirm = m_context.confirmDelete] {
                if (thread)
                    spawn(thread.data(), deleteCommentAsked(thread, event, confirm), "ThreadPage: delete comment");
            };
            wrap.actions = {remove};
            auto* menu = new ZanthQuickActionsWrap(kit, row, wrap, {}, m_comments);
            menu->setObjectName(QStringLiteral("ThreadPage__commentActions"));
            menu->setFixedHeight(row->height());
            comments->addWidget(menu);
            continue;
        }
        comments->addWidget(row);
    }
    m_column->addWidget(m_comments);
    m_column->addStretch();
}

bool ThreadPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field && event->type() == QEvent::KeyPress && m_state) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (roomInputEnterDecision(key->key(), key->modifiers(), key->isAutoRepeat(),
                                       m_field->toPlainText())) {
        case EnterDecision::pass:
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
    if (event->key() == Qt::Key_Escape && m_context.close) {
        m_context.close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace zanth::messenger
