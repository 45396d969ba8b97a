/*
 * Builds the voting screens: a tab with sections of votings, a paged list of the votings of one
 * status, a single voting, and the rating of its ideas. The pages share one cycle: the constructor
 * sets up a frame with a refresh action, binds store values and theme changes to scheduleRebuild,
 * and calls rebuild once directly. Later changes are gathered by rebuildSoon into a single
 * rebuild, which reads the store afresh and picks placeholders, an error, an empty view or cards.
 * Taps go out through the context's callbacks or into the store, whose bound values then bring the
 * result back to the page. The voting page owns its store, and the rating page only borrows it.
 */
#include "zanth_ideas/pages/your_ideas_vote_pages.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/bottom_action_wrapper.h"
#include "zanth_common/ui/kit/flat_text_button.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/section_wrapper.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_cms_content_page_wrapper.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_retry_view.h"
#include "zanth_common/ui/kit/zanth_tag.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/ideas_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_ideas/stores/your_ideas_state.h"
#include "zanth_ideas/stores/your_ideas_vote_state.h"
#include "zanth_ideas/ui/vote_card.h"
#include "zanth_ideas/ui/your_ideas_faq_button.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::ideas {

namespace {

const QString kLightHouse = QStringLiteral("packages/zanth_common/assets/images/common/light_house.png");

// The box has no parent yet: whoever puts it into a layout that is installed on a widget hands it
// over to that widget. Its layout is always a QVBoxLayout, which addTo and the pages rely on when
// they cast.
QWidget* votesColumn(int spacing, const QMargins& margins = {}) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    return box;
}

// The cast is unchecked, so box must come from votesColumn or otherwise carry a QVBoxLayout.
void addTo(QWidget* box, QWidget* child) { static_cast<QVBoxLayout*>(box->layout())->addWidget(child); }

// The pages follow several values of their stores: one rebuild after the events at hand, however
// many of them changed.
void rebuildSoon(QObject* page, bool& pending, std::function<void()> rebuild) {
    // A rebuild is already queued and will read the newest store values when it runs, so this
    // request adds nothing. Three values changing in one go lead to one rebuild.
    if (pending)
        return;
    pending = true;
    // The timer keeps a reference to pending, so the flag has to live as long as page does; the
    // callers pass a member of the page itself. With page as the timer's context, the call is
    // dropped if the page is destroyed first.
    QTimer::singleShot(0, page, [&pending, rebuild = std::move(rebuild)] {
        // Cleared before the rebuild, so that a change made while rebuilding can queue another
        // one.
        pending = false;
        rebuild();
    });
}

// A page's content built anew in its frame's body; the last one goes after the events at hand, as
// the tap that asked for the rebuild may still be running inside it.
QWidget* freshContent(QWidget*& content, QVBoxLayout* body, int spacing, const QMargins& margins, const QString& name) {
    // Null on the first build. Hiding takes the old content out of view and out of the layout's
    // space at once, though it is deleted later; otherwise old and new would stand one above the
    // other for a moment.
    if (content) {
        content->hide();
        content->deleteLater();
    }
    // content is a reference to the page's member, so from here on the page points to the new box
    // and no longer to the dying one.
    content = votesColumn(spacing, margins);
    content->setObjectName(name);
    body->addWidget(content);
    return content;
}

QWidget* noIdeasFound(KitContext& kit) {
    ZanthEmptyResult::Settings empty;
    empty.title = QStringLiteral("Идей не найдено");
    empty.semanticLabel = empty.title;
    return new ZanthEmptyResult(kit, empty);
}

QWidget* cardPlaceholders(KitContext& kit, int count, double height) {
    ZanthSkeletonCards::Settings cards;
    cards.count = count;
    cards.cardHeight = height;
    cards.radius = 16;
    cards.spacing = 12;
    auto* placeholders = new ZanthSkeletonCards(kit, cards);
    placeholders->setAccessibleName(QStringLiteral("Загрузка"));
    return placeholders;
}

// The error with its retry, in a box of half the window's height.
QWidget* halfHeightBox(QWidget* child, QWidget* window) {
    auto* box = votesColumn(0);
    // A minimum, not a fixed height: in a window 800 high the box takes at least 400, and without
    // a window at least 300. The two stretches around the child keep it in the middle.
    box->setMinimumHeight(window ? window->height() / 2 : 300);
    auto* layout = static_cast<QVBoxLayout*>(box->layout());
    layout->addStretch(1);
    layout->addWidget(child);
    layout->addStretch(1);
    return box;
}

QWidget* retryBox(KitContext& kit, const QString& error, std::function<void()> retry, QWidget* window) {
    ZanthRetryView::Settings s;
    s.errorText = error;
    s.onRetry = std::move(retry);
    return halfHeightBox(new ZanthRetryView(kit, s), window);
}

// The frame is added to the parent's layout, so a page must install its layout before it calls
// this. The content goes in as an empty holder, which the pages fill and refill without touching
// the frame.
ZanthCmsContentPageWrapper* votesFrame(KitContext& kit, const QString& title, QWidget* content, QList<QWidget*> actions,
                                       PullToRefresh::Action refresh, QWidget* parent) {
    ZanthCmsContentPageWrapper::Settings page;
    page.title = title;
    page.content = content;
    page.actions = std::move(actions);
    page.onRefresh = std::move(refresh);
    auto* frame = new ZanthCmsContentPageWrapper(kit, std::move(page), parent);
    parent->layout()->addWidget(frame);
    return frame;
}

// A titled row of the voting page: the grey title over its value.
QWidget* infoRow(KitContext& kit, const QString& title, QWidget* value) {
    auto* row = votesColumn(4, QMargins(24, 0, 24, 0));
    auto* head = themedText(kit, title, [](const ZanthTheme& t) {
        return t.text(TextRole::bodySmall).withColour(qcolor(t.colors().secondaryText));
    }, nullptr);
    head->setAccessibleName(title);
    addTo(row, head);
    addTo(row, value);
    return row;
}

// A long text in two lines with "Подробнее →" until it is expanded.
QWidget* readMoreRow(KitContext& kit, const QString& title, const QString& text, bool expanded, std::function<void()> expand) {
    auto* value = votesColumn(4);
    auto* body = new TextView(text, kit.theme().text(TextRole::bodyLarge));
    body->setAccessibleName(text);
    // The limit itself counts as long: with kReadMoreLength at 110, a text of 109 characters is
    // shown without the button, and one of 110 is cut to two lines. The length is counted in
    // UTF-16 units, not in lines on screen.
    const bool longText = text.size() >= YourIdeasVotePage::kReadMoreLength;
    // Short and expanded texts are capped too, at 50 lines, with an ellipsis beyond that.
    body->setMaxLines(longText && !expanded ? 2 : 50);
    body->setEllipsis(true);
    addTo(value, body);
    // Once expanded, the row is built without the button, so this row offers no way to fold the
    // text again.
    if (longText && !expanded) {
        FlatTextButton::Settings more;
        more.text = QStringLiteral("Подробнее →");
        more.style = kit.theme().text(TextRole::labelLarge).withColour(qcolor(kit.theme().colors().accentText));
        more.onTap = std::move(expand);
        auto* button = new FlatTextButton(more);
        button->setObjectName(QStringLiteral("YourIdeasVotePage__readMore"));
        button->setAccessibleName(more.text);
        static_cast<QVBoxLayout*>(value->layout())->addWidget(button, 0, Qt::AlignLeft);
    }
    return infoRow(kit, title, value);
}

// The stretch after the tag takes up the spare width, so the tag stays at the left at its own
// size.
QWidget* statusTag(KitContext& kit, VoteStatus status) {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto* view = voteStatusTag(kit, status);
    view->setObjectName(QStringLiteral("YourIdeasVotePage__status"));
    view->setAccessibleName(voteStatusLook(kit, status).name);
    row->addWidget(view);
    row->addStretch(1);
    return box;
}

// The voting's ideas as cards; places for those the map holds.
QWidget* ideaCards(KitContext& kit, const YourIdeasVotingContext& context, QPointer<YourIdeasVoteState> store,
                   const QList<VoteIdea>& ideas, bool completed, const YourIdeasVoteState::Places& places) {
    auto* list = votesColumn(12, QMargins(24, 0, 24, 0));
    list->setObjectName(QStringLiteral("YourIdeasVotePage__items"));
    // The handler copies the callback and holds the store weakly, as a card can outlive neither
    // assumption: the callback may be unset, and with the store gone an empty VotePtr is passed.
    // The idea travels as a new Idea made from the card's VoteIdea.
    const auto open = [openIdea = context.openIdea, store](const VoteIdea& idea) {
        if (openIdea)
            openIdea(idea.id, std::make_shared<Idea>(Idea::fromVoteIdea(idea)), store ? store->vote() : VotePtr());
    };
    // The request is spawned on the store, not on the card, because a rebuild may delete the card
    // while the request is still under way.
    const auto vote = [store](const VoteIdea& idea) {
        if (store)
            spawn(store.data(), store->voteForIdea(idea), "the voting's heart");
    };
    for (const VoteIdea& idea : ideas) {
        // Stays empty unless the voting is completed and the map has this id. With places {7: 1},
        // idea 7 gets place 1 and idea 9 gets none; in a running voting neither does.
        std::optional<int> place;
        if (completed && places.contains(idea.id))
            place = places.value(idea.id);
        addTo(list, new VoteIdeaCard(kit, idea, completed, place, open, vote));
    }
    return list;
}

QWidget* listHeader(KitContext& kit, const QString& text, QWidget* trailing) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(24, 0, 24, 0);
    auto* title = new TextView(text, kit.theme().text(TextRole::titleMedium).withWeight(500));
    title->setAccessibleName(text);
    layout->addWidget(title);
    layout->addStretch(1);
    // trailing may be null; the title then stands alone at the left.
    if (trailing)
        layout->addWidget(trailing);
    return row;
}

QWidget* totalBadge(KitContext& kit, const VotePtr& vote) {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("YourIdeasVotePage__total"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    const QColor grey = qcolor(kit.theme().pick(kIdeasStyle.numberLine));
    row->addWidget(new HeartIcon(20, grey, false));
    auto* count = new TextView(vote->totalLikesCompact(), kit.theme().text(TextRole::labelLarge).withColour(grey));
    count->setObjectName(QStringLiteral("YourIdeasVotePage__totalCount"));
    row->addWidget(count);
    // The number is updated in place through this binding, so a change of the total needs no
    // rebuild of the page. The binding hangs on the label, and the lambda keeps its own copy of
    // the VotePtr.
    bind(count, vote->bindableTotalLikes(), [count, vote](std::int64_t) { count->setText(vote->totalLikesCompact()); });
    box->setAccessibleName(QStringLiteral("Голосов: ") + vote->totalLikesCompact());
    return box;
}

} // namespace

// The votings tab.

YourIdeasVotingPage::YourIdeasVotingPage(YourIdeasVotingContext context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("YourIdeasVotingPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The state is asked for through a function that may itself be unset or return null; the page
    // then shows its frame with empty content.
    YourIdeasState* ideas = m_context.ideasState ? m_context.ideasState() : nullptr;
    m_holder = votesColumn(0);
    m_body = static_cast<QVBoxLayout*>(m_holder->layout());
    // The refresh action is kept by the frame and may be called after the state is gone, hence the
    // weak pointer.
    QPointer<YourIdeasState> guard(ideas);
    m_frame = votesFrame(*m_context.kit, QStringLiteral("Голосование"), m_holder,
                         {yourIdeasFaqButton(*m_context.kit, m_context.openFaq)},
                         [guard]() -> QCoro::Task<void> {
                             if (!guard)
                                 co_return;
                             // guard is read before the co_await and not after it. A coroutine
                             // lambda's captures live in the lambda object rather than in the
                             // coroutine's frame, so code added after the await must not use them
                             // unless the lambda is sure to outlive the coroutine.
                             auto refreshing = guard->topVotesState().refresh();
                             co_await std::move(refreshing);
                         },
                         this);
    m_frame->setObjectName(QStringLiteral("YourIdeasVotingPage__frame"));
    if (ideas) {
        YourIdeasTopVotesState& top = ideas->topVotesState();
        bindAll(this, {top.bindableVotes(), top.bindableIsLoading(), top.bindableError()}, [this] { scheduleRebuild(); });
    }
    connect(m_context.kit, &KitContext::themeChanged, this, [this] { scheduleRebuild(); });
    // The first build is direct, so the page already has its content when the constructor returns.
    rebuild();
}

void YourIdeasVotingPage::scheduleRebuild() {
    rebuildSoon(this, m_pending, [this] { rebuild(); });
}

void YourIdeasVotingPage::rebuild() {
    KitContext& kit = *m_context.kit;
    freshContent(m_content, m_body, 24, QMargins(0, 16, 0, 24), QStringLiteral("YourIdeasVotingPage__content"));
    YourIdeasState* ideas = m_context.ideasState ? m_context.ideasState() : nullptr;
    if (!ideas)
        return;
    YourIdeasTopVotesState& top = ideas->topVotesState();
    // The order of the checks decides what is seen: an error wins over loading and over votings
    // already held, then comes the empty view, then the placeholders, and the sections only when
    // none of these applies.
    if (!top.error().isEmpty()) {
        YourIdeasTopVotesState* store = &top;
        addTo(m_content, retryBox(kit, top.error(), [this, store] { spawn(this, store->refresh(), "the votings' retry"); }, window()));
        return;
    }
    // An empty list that is still loading is not reported as empty; it falls through to the
    // placeholders below.
    if (top.isEmptyState() && !top.isLoading()) {
        addTo(m_content, halfHeightBox(noIdeasFound(kit), window()));
        return;
    }
    if (top.isLoading()) {
        auto* placeholders = votesColumn(0, QMargins(24, 0, 24, 0));
        addTo(placeholders, cardPlaceholders(kit, 3, VoteCard::kHeight));
        addTo(m_content, placeholders);
        return;
    }
    // Running votings come before completed ones, and a status without votings gets no section,
    // not even a title.
    for (const VoteStatus status : {VoteStatus::active, VoteStatus::completed}) {
        const QList<VotePtr> votes = status == VoteStatus::active ? top.activeVotes() : top.completedVotes();
        if (votes.isEmpty())
            continue;
        auto* cards = votesColumn(12);
        for (const VotePtr& vote : votes)
            addTo(cards, new VoteCard(kit, vote, m_context.openVote));
        const VoteStatusLook look = voteStatusLook(kit, status);
        ZanthSectionWrapper::Settings section;
        // A status look without a section title of its own falls back to the status's name.
        section.title = look.sectionTitle.value_or(look.name);
        section.titleWeight = 500;
        section.child = cards;
        section.childPadding = QMargins(24, 12, 24, 0);
        section.linkPadding = QMargins(0, 12, 24, 0);
        // status is captured by value, so each section's link opens the list of its own status.
        section.onShowAll = [open = m_context.openAllVotings, status] {
            if (open)
                open(status);
        };
        auto* wrapper = new ZanthSectionWrapper(kit, std::move(section));
        wrapper->setObjectName(status == VoteStatus::active ? QStringLiteral("YourIdeasVotingPage__topVotes-active")
                                                            : QStringLiteral("YourIdeasVotingPage__topVotes-completed"));
        addTo(m_content, wrapper);
    }
}

// All votings of a status.

YourIdeasAllVotingsPage::YourIdeasAllVotingsPage(YourIdeasVotingContext context, VoteStatus status, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)), m_status(status) {
    setObjectName(QStringLiteral("YourIdeasAllVotingsPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    YourIdeasState* ideas = m_context.ideasState ? m_context.ideasState() : nullptr;
    auto* holder = votesColumn(0);
    m_body = static_cast<QVBoxLayout*>(holder->layout());
    QPointer<YourIdeasState> guard(ideas);
    m_frame = votesFrame(*m_context.kit, titleFor(status), holder, {},
                         [guard]() -> QCoro::Task<void> {
                             if (!guard)
                                 co_return;
                             auto refreshing = guard->allVotingsState().refresh();
                             co_await std::move(refreshing);
                         },
                         this);
    m_frame->setObjectName(QStringLiteral("YourIdeasAllVotingsPage__frame"));
    if (ideas) {
        YourIdeasAllVotingsState& all = ideas->allVotingsState();
        // The store is set to this page's status before the bindings and the first rebuild, so
        // that rebuild does not start from a store still set up for something else.
        all.initialize(status);
        bindAll(this, {all.bindableVotes(), all.bindableIsLoading(), all.bindableError(), all.bindableTotalCount()},
                [this] { scheduleRebuild(); });
        // The last row asks for the next page once it is scrolled into sight.
        connect(m_frame->list()->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { scheduleRebuild(); });
    }
    connect(m_context.kit, &KitContext::themeChanged, this, [this] { scheduleRebuild(); });
    rebuild();
}

YourIdeasAllVotingsPage::~YourIdeasAllVotingsPage() {
    // The list store belongs to the shared YourIdeasState and not to this page, so it has to be
    // disposed of here by hand. The state is asked for again instead of being remembered, as it
    // may be gone by now.
    if (YourIdeasState* ideas = m_context.ideasState ? m_context.ideasState() : nullptr)
        ideas->allVotingsState().dispose();
}

// Draft and paused have no title of their own and share the general one after the switch.
QString YourIdeasAllVotingsPage::titleFor(VoteStatus status) {
    switch (status) {
    case VoteStatus::active:
        return QStringLiteral("Активные голосования");
    case VoteStatus::completed:
        return QStringLiteral("Завершенные голосования");
    case VoteStatus::draft:
    case VoteStatus::paused:
        break;
    }
    return QStringLiteral("Идеи для голосования");
}

void YourIdeasAllVotingsPage::scheduleRebuild() {
    rebuildSoon(this, m_pending, [this] { rebuild(); });
}

void YourIdeasAllVotingsPage::rebuild() {
    KitContext& kit = *m_context.kit;
    YourIdeasState* ideas = m_context.ideasState ? m_context.ideasState() : nullptr;
    if (!ideas)
        return;
    YourIdeasAllVotingsState& all = ideas->allVotingsState();
    const QList<VotePtr> votes = all.votes();
    // Cards already shown stay: only the rows after them change, so the list keeps its place.
    const QList<VoteCard*> shown = m_content ? m_content->findChildren<VoteCard*>(Qt::FindDirectChildrenOnly) : QList<VoteCard*>();
    // The shown cards are kept if they are a prefix of the new list. With A, B shown and A, B, C
    // in the store they stay and only C is added; with B, A or just A in the store everything is
    // built anew. Without content yet this is false, so the first pass creates it.
    bool sameCards = m_content && shown.size() <= votes.size();
    for (int i = 0; sameCards && i < shown.size(); ++i)
        sameCards = shown[i]->vote() == votes[i];
    if (!sameCards)
        freshContent(m_content, m_body, 12, QMargins(24, 16, 24, 16 + BottomActionWrapper::calculateBottomPadding(0)),
                     QStringLiteral("YourIdeasAllVotingsPage__list"));
    // m_content is set from here on: either it was there and was kept, or freshContent has just
    // made it.
    auto* layout = static_cast<QVBoxLayout*>(m_content->layout());
    // Everything after the cards is rebuilt: placeholders, the error or the empty view.
    for (QWidget* child : m_content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!qobject_cast<VoteCard*>(child)) {
            // deleteLater, because this may be the retry view whose tap led here. Taking the row
            // out of the layout right away lets the new cards follow the old ones directly.
            child->hide();
            child->deleteLater();
            layout->removeWidget(child);
        }
    // The index of the first voting that still needs a card: 2 in the example with A and B kept, 0
    // after a fresh start.
    const int from = sameCards ? int(shown.size()) : 0;
    if (all.isFirstLoading()) {
        layout->addWidget(cardPlaceholders(kit, 1, VoteCard::kHeight));
        return;
    }
    YourIdeasAllVotingsState* store = &all;
    // Used for a failed first page as well as for a later one; the retry calls loadMore in both
    // cases.
    const auto errorView = [&] {
        ZanthRetryView::Settings s;
        s.errorText = QStringLiteral("Не удалось загрузить идеи: ") + all.error();
        s.onRetry = [this, store] { spawn(this, store->loadMore(), "the votings' next page"); };
        return new ZanthRetryView(kit, s);
    };
    if (all.isFirstLoadingError()) {
        layout->addWidget(errorView());
        return;
    }
    if (votes.isEmpty()) {
        layout->addWidget(noIdeasFound(kit));
        return;
    }
    for (int i = from; i < votes.size(); ++i)
        layout->addWidget(new VoteCard(kit, votes[i], m_context.openVote));
    // No more pages: the list ends with its last card, and nothing is queued.
    if (!all.canLoadMore())
        return;
    // A failed page puts the retry under the cards and returns before the check below is queued,
    // so loading does not repeat by itself: the next attempt waits for a tap.
    if (!all.error().isEmpty()) {
        layout->addWidget(errorView());
        return;
    }
    QWidget* placeholder = cardPlaceholders(kit, 1, VoteCard::kHeight);
    placeholder->setObjectName(QStringLiteral("YourIdeasAllVotingsPage__more"));
    layout->addWidget(placeholder);
    // The next page is asked for after the frame that shows the last row.
    if (m_loadQueued)
        return;
    // One check at a time: scrolling rebuilds the tail again and again, and each pass would
    // otherwise queue its own request.
    m_loadQueued = true;
    // Another rebuild may delete this placeholder before the timer fires, so it is watched through
    // a weak pointer.
    QPointer<QWidget> row(placeholder);
    QTimer::singleShot(0, this, [this, row, store] {
        m_loadQueued = false;
        if (!row || store->isLoading())
            return;
        QScrollArea* area = m_frame->list();
        // The position is meaningful only now that the layout has had a chance to place the row.
        // In a viewport 600 high, a placeholder whose top is at 580 or exactly 600 asks for the
        // next page, and one at 900 waits. Scrolling triggers a rebuild and so a new check.
        const QPoint at = row->mapTo(area->viewport(), QPoint(0, 0));
        if (at.y() <= area->viewport()->height())
            spawn(this, store->loadMore(), "the votings' next page");
    });
}

// One voting.

YourIdeasVotePage::YourIdeasVotePage(YourIdeasVotingContext context, std::int64_t id, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)), m_id(id) {
    setObjectName(QStringLiteral("YourIdeasVotePage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The page is the store's parent, so the store is deleted together with it.
    m_state = new YourIdeasVoteState(m_context.repository, m_context.ideasState, this);
    auto* holder = votesColumn(0);
    m_body = static_cast<QVBoxLayout*>(holder->layout());
    QPointer<YourIdeasVoteState> store(m_state);
    m_frame = votesFrame(*m_context.kit, QStringLiteral("Голосование № ") + QString::number(id), holder, {},
                         [store]() -> QCoro::Task<void> {
                             // The coroutine ends without waiting for the reload; what changes in
                             // the store reaches the page through the bound values.
                             if (store)
                                 store->refresh();
                             co_return;
                         },
                         this);
    m_frame->setObjectName(QStringLiteral("YourIdeasVotePage__frame"));
    // Bound before initialize is started, so that changes it makes are not missed.
    bindAll(this, {m_state->bindableVote(), m_state->bindableIsLoading(), m_state->bindableError()}, [this] { scheduleRebuild(); });
    connect(m_context.kit, &KitContext::themeChanged, this, [this] { scheduleRebuild(); });
    spawn(m_state, m_state->initialize(id), "YourIdeasVotePage::initialize");
    rebuild();
}

// Runs while the store is still alive: as a child object it is deleted afterwards, by the base
// class destructor.
YourIdeasVotePage::~YourIdeasVotePage() { m_state->dispose(); }

std::int64_t YourIdeasVotePage::parseVoteId(const QString& text) {
    bool ok = false;
    // "42" gives 42. Text such as "abc" fails, and so does a number beyond 64 bits such as
    // "99999999999999999999"; both give 0, the same as the text "0".
    const qlonglong id = text.toLongLong(&ok);
    return ok ? id : 0;
}

void YourIdeasVotePage::scheduleRebuild() {
    rebuildSoon(this, m_pending, [this] { rebuild(); });
}

void YourIdeasVotePage::rebuild() {
    KitContext& kit = *m_context.kit;
    freshContent(m_content, m_body, 16, QMargins(0, 16, 0, 24), QStringLiteral("YourIdeasVotePage__body"));
    // Placeholders are for the first load only. During a refresh the voting already held stays on
    // screen.
    if (m_state->isLoading() && !m_state->vote()) {
        auto* rows = votesColumn(12, QMargins(24, 0, 24, 0));
        addTo(rows, cardPlaceholders(kit, 4, 48));
        addTo(rows, cardPlaceholders(kit, 4, VoteIdeaCard::kHeight));
        addTo(m_content, rows);
        return;
    }
    // Checked before the voting, so a failed refresh replaces the content with the retry even if a
    // voting is held.
    if (!m_state->error().isEmpty()) {
        addTo(m_content, retryBox(kit, m_state->error(), [this] {
            // While the message is set, rebuild keeps showing the retry, so it is cleared before
            // the new attempt.
            m_state->clearError();
            m_state->refresh();
        }, window()));
        return;
    }
    // Neither loading, nor failed, nor found.
    if (!m_state->vote()) {
        ZanthEmptyResult::Settings empty;
        empty.picture = kLightHouse;
        empty.semanticLabel = QStringLiteral("Голосование не найдено");
        addTo(m_content, new ZanthEmptyResult(kit, empty));
        return;
    }
    addTo(m_content, buildContent());
}

// Dereferences the voting without a check, so it may be called only when the store holds one;
// rebuild returns earlier otherwise. The result has no parent until rebuild adds it to the
// content.
QWidget* YourIdeasVotePage::buildContent() {
    KitContext& kit = *m_context.kit;
    const VotePtr vote = m_state->vote();
    auto* content = votesColumn(16);
    content->setObjectName(QStringLiteral("YourIdeasVotePage__content"));
    addTo(content, infoRow(kit, QStringLiteral("Статус голосования"), statusTag(kit, vote->status)));
    if (vote->dateEnd) {
        const QString day = ExtDateTime::ruDayMonthNameYear(*vote->dateEnd);
        auto* date = new TextView(day, kit.theme().text(TextRole::bodyLarge));
        date->setAccessibleName(day);
        addTo(content, infoRow(kit, QStringLiteral("Дата окончания голосования"), date));
    }
    QPointer<YourIdeasVoteState> store(m_state);
    if (!vote->name.isEmpty())
        addTo(content, readMoreRow(kit, QStringLiteral("Наименование голосования"), vote->name, m_state->isTitleReadMoreExpanded(),
                                   [this, store] {
                                       // The expanded flag is kept in the store, as the row itself
                                       // is thrown away by each rebuild.
                                       if (store)
                                           store->setTitleReadMoreExpanded();
                                       // The flag is not among the values the page is bound to, so
                                       // the rebuild has to be asked for here.
                                       scheduleRebuild();
                                   }));
    if (!vote->description.isEmpty())
        addTo(content, readMoreRow(kit, QStringLiteral("Описание"), vote->description, m_state->isDescrReadMoreExpanded(),
                                   [this, store] {
                                       if (store)
                                           store->setDescrReadMoreExpanded();
                                       scheduleRebuild();
                                   }));
    const bool active = vote->status == VoteStatus::active;
    const bool completed = vote->status == VoteStatus::completed;
    // The header with the total appears only when cards follow it. A draft or paused voting shows
    // just the rows above.
    if ((active && !vote->ideas().isEmpty()) || (completed && !vote->winners().isEmpty()))
        addTo(content, listHeader(kit, QStringLiteral("Список идей в голосовании"), totalBadge(kit, vote)));
    if (active) {
        addTo(content, ideaCards(kit, m_context, store, vote->ideas(), false, {}));
    } else if (completed && !vote->winners().isEmpty()) {
        FlatTextButton::Settings all;
        all.text = QStringLiteral("Все");
        all.style = kit.theme().text(TextRole::labelLarge).withColour(qcolor(kit.theme().colors().accentText));
        all.onTap = [open = m_context.openAllVote, store] {
            // Passes the page's own store on, so the receiver works on the same voting and must
            // not delete it or count on it outliving this page.
            if (open && store)
                open(store.data());
        };
        auto* link = new FlatTextButton(all);
        link->setObjectName(QStringLiteral("YourIdeasVotePage__allIdeas"));
        link->setAccessibleName(QStringLiteral("Все идеи голосования"));
        auto* winners = votesColumn(12);
        winners->setObjectName(QStringLiteral("YourIdeasVotePage__contentWinners"));
        addTo(winners, listHeader(kit, QStringLiteral("Победители (Занятое место)"), link));
        const YourIdeasVoteState::Places places = m_state->winnersByPlaces();
        addTo(winners, ideaCards(kit, m_context, store, vote->winners(), true, places));
        addTo(content, winners);
    }
    return content;
}

// The overall rating.

IdeasAllVotePage::IdeasAllVotePage(YourIdeasVotingContext context, YourIdeasVoteState* store, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)), m_store(store) {
    setObjectName(QStringLiteral("IdeasAllVotePage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* holder = votesColumn(0);
    m_body = static_cast<QVBoxLayout*>(holder->layout());
    // The store belongs to someone else and may go away while this page is open, so it is held
    // weakly here and in m_store.
    QPointer<YourIdeasVoteState> guard(store);
    m_frame = votesFrame(*m_context.kit, QStringLiteral("Общий рейтинг идей"), holder, {},
                         [guard]() -> QCoro::Task<void> {
                             // Refreshes only a store that already holds a voting.
                             if (guard && guard->vote())
                                 guard->refresh();
                             co_return;
                         },
                         this);
    m_frame->setObjectName(QStringLiteral("IdeasAllVotePage__frame"));
    if (store)
        bindAll(this, {store->bindableVote(), store->bindableIsLoading()}, [this] { scheduleRebuild(); });
    connect(m_context.kit, &KitContext::themeChanged, this, [this] { scheduleRebuild(); });
    rebuild();
}

void IdeasAllVotePage::scheduleRebuild() {
    rebuildSoon(this, m_pending, [this] { rebuild(); });
}

void IdeasAllVotePage::rebuild() {
    freshContent(m_content, m_body, 0, QMargins(0, 16, 0, 24), QStringLiteral("IdeasAllVotePage__content"));
    // With the store gone or without a voting, the page keeps its frame over an empty list.
    const VotePtr vote = m_store ? m_store->vote() : VotePtr();
    if (!vote)
        return;
    const bool completed = vote->status == VoteStatus::completed;
    // Ranking sorts the voting's own list in place, most votes first.
    const YourIdeasVoteState::Places places = m_store->ideasByPlaces();
    // The ranking above is needed in either case for its sorting, so it must stay before this read
    // of ideas(). The places themselves are handed on only for a completed voting; a running one
    // gets the sorted cards without them.
    addTo(m_content, ideaCards(*m_context.kit, m_context, m_store, vote->ideas(), completed, completed ? places : YourIdeasVoteState::Places()));
}

} // namespace zanth::ideas
