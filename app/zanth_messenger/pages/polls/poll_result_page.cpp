/*
 * Shows the votes of one poll as a screen that is built anew from its store on each change. The
 * constructor makes the store and two lasting hosts, one for the app bar and one for the body,
 * starts the store's load and binds its events and loading flag to rebuild(). rebuild() empties
 * both hosts and fills them with a new bar and one of three bodies: placeholders, a notice that
 * nobody voted, or the voters under their answers. No widget in the hosts outlives a rebuild, so
 * pointers to them must not be kept. The small getters read back what the last rebuild left.
 */
#include "poll_result_page.h"

#include "zanth_common/utils/async/dispose_then_delete.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/item_skeletons.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/text_utils.h"
#include "zanth_messenger/stores/poll_result_state_local.h"
#include "zanth_messenger/ui/avatars/messenger_avatar.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace zanth::messenger {

// A percent of 40 and the text "Чай" give "40% — Чай"; the answer's text goes in whole, with no
// shortening here.
QString pollAnswerHeader(const MessagePoll& poll, const MessagePollAnswer& answer) {
    return QString::number(poll.calculateAnswerPercent(answer)) + QStringLiteral("% — ") + answer.text;
}

PollResultPage::PollResultPage(KitContext& kit, MessagePoll poll, RoomPtr room,
                               std::function<MessengerRepository*()> repository, std::function<void()> close,
                               QWidget* parent)
    : QWidget(parent), m_kit(kit), m_close(std::move(close)) {
    setObjectName(QStringLiteral("PollResultPage"));
    // The arguments are moved into the store and are spent from here on; rebuild() reads the poll
    // back through m_store->poll().
    m_store = std::make_unique<PollResultStateLocal>(std::move(poll), std::move(room), std::move(repository));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The hosts hold the places of the bar and the body in the column, so rebuild() can swap their
    // contents without touching this outer layout.
    m_appBarHost = new QWidget;
    auto* barLayout = new QVBoxLayout(m_appBarHost);
    barLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_appBarHost);
    m_bodyHost = new QWidget;
    auto* bodyLayout = new QVBoxLayout(m_bodyHost);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_bodyHost, 1);
    spawn(m_store.get(), m_store->initialize(), "PollResultPage: initialize");
    m_bindings.push_back(bindAll(this, {m_store->bindableEvents(), m_store->bindableIsLoading()}, [this] { rebuild(); }));
}

PollResultPage::~PollResultPage() {
    // Done by hand because members are destroyed only after this body has run, which would be too
    // late for the dispose call below.
    for (Binding& binding : m_bindings)
        binding.reset();
    disposeThenDelete(m_store, "PollResultPage: dispose");
}

QString PollResultPage::mode() const {
    return m_mode;
}

// Finds the texts by the object name rebuild() gives them, so the two strings have to stay equal.
// The list is empty before the first rebuild and in the loading and empty modes, where no header
// exists.
QStringList PollResultPage::headers() const {
    QStringList texts;
    if (m_body)
        for (TextView* view : m_body->findChildren<TextView*>(QStringLiteral("PollResultPage__groupHeader")))
            texts.append(view->text());
    return texts;
}

int PollResultPage::placeholderCount() const {
    return m_body ? int(m_body->findChildren<UserSkeleton*>().size()) : 0;
}

void PollResultPage::rebuild() {
    const ZanthTheme& theme = m_kit.theme();
    const MessagePoll& poll = m_store->poll();
    QLayout* barLayout = m_appBarHost->layout();
    // takeAt() gives up the layout item but deletes neither it nor its widget, so both are deleted
    // here. It returns null once the layout is empty, which ends the loop.
    while (QLayoutItem* item = barLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    ZanthAppBar::Settings bar;
    bar.title = poll.question;
    const std::int64_t voted = m_store->votedCount();
    // With votes the bar gets a second line for their count, so the question keeps to one line;
    // without votes it may take two.
    bar.titleMaxLines = voted > 0 ? 1 : 2;
    if (voted > 0)
        bar.secondTitleLine = new TextView(text::voteFormatting(voted), theme.text(TextRole::bodySmall).withColour(
                                                                      qcolor(theme.colors().hintText)));
    // Copied and not moved, since the next rebuild needs the callback again.
    bar.onBack = m_close;
    auto* appBar = new ZanthAppBar(m_kit, bar);
    appBar->setObjectName(QStringLiteral("PollResultPage__appBar"));
    barLayout->addWidget(appBar);

    // Deleting a child widget also takes it out of its layout, and on the first run the pointer is
    // null, which delete allows. Until a branch below assigns m_body it points at a dead widget,
    // so every branch has to set it.
    delete m_body;
    // Asked before the voters are looked at, so that a list still empty during the load is not
    // shown as a poll without votes.
    if (m_store->showLoadingAlone()) {
        m_mode = QStringLiteral("loading");
        m_body = new QWidget;
        m_body->setObjectName(QStringLiteral("PollResultPage__loading"));
        auto* column = new QVBoxLayout(m_body);
        for (int i = 0; i < 10; ++i)
            column->addWidget(new UserSkeleton(m_kit));
        column->addStretch();
    } else if (m_store->voters().isEmpty()) {
        m_mode = QStringLiteral("empty");
        m_body = new QWidget;
        auto* column = new QVBoxLayout(m_body);
        column->addStretch();
        ZanthEmptyResult::Settings empty;
        empty.description = QStringLiteral("Нет голосов");
        column->addWidget(new ZanthEmptyResult(m_kit, empty));
        column->addStretch();
    } else {
        m_mode = QStringLiteral("list");
        QList<PollVoter> voters = m_store->voters();
        // Sorts a copy, so the store's own order stays as it was. Grouping below relies on voters
        // of one answer standing side by side, and the stable sort keeps them in the store's order
        // within the group: votes for A, B, A become A, A, B.
        std::stable_sort(voters.begin(), voters.end(), [](const PollVoter& a, const PollVoter& b) {
            return a.answer.compareTo(b.answer) < 0;
        });
        auto* scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("PollResultPage__list"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 8, 0, 16);
        column->setSpacing(0);
        const TextStyle grey = theme.text(TextRole::bodyMedium).withColour(qcolor(theme.colors().hintText));
        std::optional<QString> lastAnswer;
        for (const PollVoter& voter : voters) {
            // A header is added only where the answer's id changes, so A, A, B gives two headers.
            // An unset optional differs from any id, even an empty one, so the first voter gets a
            // header too.
            if (lastAnswer != voter.answer.id) {
                lastAnswer = voter.answer.id;
                auto* header = new QWidget;
                auto* row = new QHBoxLayout(header);
                row->setContentsMargins(16, 12, 16, 4);
                auto* left = new TextView(pollAnswerHeader(poll, voter.answer), grey);
                left->setObjectName(QStringLiteral("PollResultPage__groupHeader"));
                row->addWidget(left, 1);
                // The count shown is that of the poll's own answer with the same id; the copy
                // carried by the voter serves only when the poll has no such answer.
                MessagePollAnswer counted = voter.answer;
                for (const MessagePollAnswer& answer : poll.answers)
                    if (answer.id == voter.answer.id)
                        counted = answer;
                row->addWidget(new TextView(text::voteFormatting(counted.count), grey));
                column->addWidget(header);
            }
            auto* row = new QWidget;
            row->setObjectName(QStringLiteral("PollResultPage__voter"));
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(16, 8, 16, 8);
            line->setSpacing(12);
            MessengerAvatar::Settings avatar;
            avatar.size = 40;
            avatar.name = voter.name;
            avatar.avatarUrl = voter.avatarUrl;
            line->addWidget(new MessengerAvatar(m_kit, avatar));
            auto* names = new QVBoxLayout;
            auto* name = new TextView(voter.name, theme.text(TextRole::bodyLarge));
            name->setMaxLines(1);
            name->setEllipsis(true);
            names->addWidget(name);
            if (!voter.role.isEmpty())
                names->addWidget(new TextView(voter.role, grey));
            line->addLayout(names, 1);
            line->addWidget(new TextView(voter.dateText(), grey));
            column->addWidget(row);
        }
        column->addStretch();
        scroll->setWidget(content);
        // Has to follow setWidget(), which turns the background fill on for the widget it takes.
        content->setAutoFillBackground(false);
        m_body = scroll;
    }
    m_bodyHost->layout()->addWidget(m_body);
}

} // namespace zanth::messenger
