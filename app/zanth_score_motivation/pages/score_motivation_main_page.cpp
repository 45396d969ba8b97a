/*
 * Shows the score summary above the accrual history and redraws both whenever the state object's
 * revision changes. User actions go to the state, directly or through the filters popup, and come
 * back as a new revision that makes rebuild() create the header afresh. Without filters the header
 * floats over the history and moves with its scroll position, the list keeping an equal inset free
 * at its top; with filters it sits in its own scroll area above the list. m_floating tells the two
 * modes apart: it is set in the first and null in the second, and the placing methods return early
 * on it.
 */
#include "score_motivation_main_page.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_chip.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_common/utils/helpers.h"
#include "zanth_score_motivation/pages/score_filters_page.h"
#include "zanth_score_motivation/ui/score_app_bar.h"
#include "zanth_score_motivation/ui/score_cards.h"
#include "zanth_score_motivation/ui/score_elements.h"
#include "zanth_score_motivation/ui/score_history_list.h"
#include "zanth_score_motivation/ui/transaction_sheet.h"

#include <QDate>
#include <QLocale>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::score {

namespace {

// The year and day merely make a valid date to format. The month is clamped, so 0 reads as January
// and 13 as December, where an invalid date would give an empty text.
QString monthLabel(int month) {
    return helpers::capitalizeFirstLetter(
        QLocale(QLocale::Russian, QLocale::Russia).toString(QDate(2000, std::clamp(month, 1, 12), 1), QStringLiteral("MMMM")));
}

} // namespace

// The first block is 226 high, the same as the full summary card in typePanel(), so the page
// shifts little when the content replaces the skeleton.
QWidget* makeMainSkeleton(KitContext& kit, QWidget* parent) {
    QWidget* col = column(parent, 0);
    col->setObjectName(QStringLiteral("ScoreMotivationMainPage__skeleton"));
    auto* layout = static_cast<QVBoxLayout*>(col->layout());
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(new BoxSkeleton(kit, -1, 226, 16, col));
    layout->addSpacing(20);
    QWidget* chips = row(col, 20);
    for (int i = 0; i < 3; ++i)
        chips->layout()->addWidget(new BoxSkeleton(kit, 90, 28, 8, chips));
    static_cast<QHBoxLayout*>(chips->layout())->addStretch();
    layout->addWidget(chips);
    layout->addSpacing(28);
    QWidget* list = column(col, 12);
    list->setObjectName(QStringLiteral("ScoreMotivationMainPage__listSkeleton"));
    list->layout()->addWidget(new BoxSkeleton(kit, 170, 12, 8, list));
    list->layout()->addWidget(new BoxSkeleton(kit, 80, 12, 8, list));
    for (int i = 0; i < 6; ++i) {
        list->layout()->addWidget(new BoxSkeleton(kit, 120, 12, 8, list));
        QWidget* line = row(list, 28);
        line->layout()->addWidget(new BoxSkeleton(kit, -1, 20, 8, line));
        line->layout()->addWidget(new BoxSkeleton(kit, 48, 20, 8, line));
        list->layout()->addWidget(line);
    }
    layout->addWidget(list);
    layout->addStretch();
    return col;
}

// The order matters at the end: the widgets that rebuild() touches must exist before the revision
// is bound, and the binding must stand before initialize() starts raising changes.
ScoreMotivationMainPage::ScoreMotivationMainPage(ScorePagesContext context, std::function<void()> startIntro,
                                                 QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("ScoreMotivationMainPage"));
    KitContext& kit = *m_context.kit;
    // The collaborators factory may be absent, in which case default ones are used. The startIntro
    // argument then replaces whatever the factory put in that field.
    ScoreMotivationState::Collaborators c = m_context.collaborators ? m_context.collaborators()
                                                                    : ScoreMotivationState::Collaborators{};
    c.startIntro = std::move(startIntro);
    m_state = std::make_unique<ScoreMotivationState>(std::move(c));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* filters = makeBarButton(kit, kFiltersGlyph, QStringLiteral("Фильтры"), [this] { openFilters(); }, this);
    filters->setObjectName(QStringLiteral("ScoreMotivationMainPage__sortingButton"));
    QList<QWidget*> actions{makeInfoButton(kit, *m_context.appState, m_context.mailboxes, m_context.showSheet, this),
                            filters};
    layout->addWidget(makeScoreAppBar(kit, *m_context.appState, 136, QStringLiteral("Балльная мотивация"), actions,
                                      m_context.close, this));
    auto* body = new QWidget(this);
    m_stack = new QStackedLayout(body);
    m_skeleton = makeMainSkeleton(kit, body);
    m_stack->addWidget(m_skeleton);
    m_content = column(body, 0);
    m_content->setObjectName(QStringLiteral("ScoreMotivationMainPage__content"));
    auto* content = static_cast<QVBoxLayout*>(m_content->layout());
    // The cards over the list scroll on their own when they would leave the list no room.
    m_topScroll = new QScrollArea(m_content);
    m_topScroll->setObjectName(QStringLiteral("ScoreMotivationMainPage__header"));
    m_topScroll->setFrameShape(QFrame::NoFrame);
    m_topScroll->setWidgetResizable(true);
    m_topScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pageGround(kit, m_topScroll);
    // This first header is an empty placeholder that rebuild() takes out and replaces.
    m_topContent = new QWidget;
    m_top = new QVBoxLayout(m_topContent);
    m_top->setContentsMargins(16, 12, 16, 0);
    m_top->setSpacing(12);
    m_topScroll->setWidget(m_topContent);
    // QScrollArea::setWidget() turns the widget's background filling on, so it has to be turned
    // off after that call, not before.
    m_topContent->setAutoFillBackground(false);
    content->addWidget(m_topScroll);
    // The hooks below hold this raw pointer while m_state keeps ownership, so they must not run
    // once the state is gone.
    ScoreMotivationState* state = m_state.get();
    ScoreHistoryList::Hooks hooks;
    hooks.loadMore = [state] {
        // After a failed page the list waits for a refresh or the retry of the no-connection page.
        if (!state->historyNetworkState().error().isEmpty())
            return;
        spawn(state, [state] { return state->fetchPointsHistory(); }, "ScoreMotivationState::fetchPointsHistory");
    };
    hooks.open = [this](const ProductDetail& item) { openSheet(item); };
    m_history = new ScoreHistoryList(kit, std::move(hooks), m_content);
    content->addWidget(m_history, 1);
    // The floating header is not part of the list's scrolled content, so it has to be moved by
    // hand on each scroll.
    connect(m_history, &ScoreHistoryList::scrolled, this, [this] { placeHeader(); });
    // The history can change size without the page doing so, for instance when the layout is
    // redone; the filter catches that and places the header again.
    m_history->installEventFilter(this);
    // The keyboard reaching a part of the scrolled-away header brings that part back.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // The application reports focus moves from any window, so the ancestor test narrows them
        // to the floating header's own parts.
        if (m_floating && now && m_floating->isAncestorOf(now))
            revealInHeader(now);
    });
    m_stack->addWidget(m_content);
    layout->addWidget(body, 1);
    new PullToRefresh(m_history->list(), [state] { return state->refresh(); },
                      qcolor(kit.theme().colors().brandGreen));
    followTheme(kit, this, [this](const ZanthTheme& theme) {
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, qcolor(theme.colors().scaffoldBackground));
        setPalette(palette);
    });
    // One revision number stands for every change of the state, so rebuild() reads all it needs
    // anew instead of being told what changed.
    bind(this, m_state->bindableRevision(), [this](int) { rebuild(); });
    spawn(state, [state] { return state->initialize(); }, "ScoreMotivationState::initialize");
}

// The flag goes up before dispose(), so that changes raised while the state shuts down do not
// build widgets on a page being destroyed.
ScoreMotivationMainPage::~ScoreMotivationMainPage() {
    m_closing = true;
    m_state->dispose();
}

// Makes one row of removable chips that scrolls sideways without visible bars. Removing a chip
// goes to the state, and the resulting revision rebuilds the header with the chips that remain.
QWidget* ScoreMotivationMainPage::filterBar(QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("ScoreMotivationMainPage__filters"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFixedHeight(34);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    pageGround(*m_context.kit, scroll);
    // The row starts without a parent because setWidget() below hands it to the scroll area.
    QWidget* chips = row(nullptr, 8);
    ScoreMotivationState* state = m_state.get();
    for (const ScoreMotivationFilter& filter : m_state->localFilters()) {
        ZanthChip::Settings chip;
        chip.label = filter.publicName;
        chip.selected = true;
        // The filter is copied into the callback, since the loop's reference does not last until
        // the tap.
        chip.onRemove = [state, filter] { state->removeFilter(filter); };
        auto* widget = new ZanthChip(*m_context.kit, chip, chips);
        widget->setObjectName(QStringLiteral("ScoreMotivationMainPage__filterChip"));
        widget->setAccessibleName(filter.publicName);
        chips->layout()->addWidget(widget);
    }
    static_cast<QHBoxLayout*>(chips->layout())->addStretch();
    scroll->setWidget(chips);
    chips->setAutoFillBackground(false);
    return scroll;
}

// Chooses the summary card for the unfiltered header. The scoreMsb card needs both the type and
// its data; with the data absent, the general card is shown instead.
QWidget* ScoreMotivationMainPage::typePanel(QWidget* parent) {
    KitContext& kit = *m_context.kit;
    const QString period = monthLabel(m_state->currentMonth());
    const auto msb = m_state->currentMsb();
    if (m_state->motivationType() == MotivationType::scoreMsb && msb) {
        SummaryMsbCardSettings card;
        card.period = period;
        card.kpr = msb->scoreKpr;
        card.opp = msb->scoreOpp;
        card.kprNorm = msb->normKpr;
        card.oppNorm = msb->normOpp;
        return makeSummaryMsbCard(kit, card, parent);
    }
    const QList<MotivationScoreModel> retail = m_state->motivationScoreRetailList();
    SummaryCardSettings card;
    card.points = m_state->score();
    card.sales = m_state->paymentCount();
    card.period = period;
    // With several positions the first one decides the mark; with none the field keeps its
    // default.
    if (!retail.isEmpty())
        card.thresholdAchieved = retail.first().thresholdAchieved;
    // With no or one position, the card is 226 high and carries the thresholds link itself. With
    // two or more it shrinks to 150, because rebuild() then lists a card with its own link for
    // each retail position.
    if (retail.size() < 2) {
        card.height = 226;
        card.showThresholds = true;
        // The callback points at the page's own context and state, so the position and mailbox are
        // read at the moment of the tap, not when the card is built.
        ScorePagesContext* context = &m_context;
        ScoreMotivationState* state = m_state.get();
        card.onThresholds = [context, state] {
            if (context->openThresholds)
                context->openThresholds(state->currentPositionType().value_or(QString()),
                                        context->mailboxes.of(state->motivationType()));
        };
    } else {
        card.height = 150;
    }
    return makeSummaryCard(kit, card, parent);
}

// Throws the old header away and builds a new one, then installs it in the mode the filters call
// for and refreshes the rows. The old header may be in either place, so both are cleared first:
// takeWidget() yields null when the header was floating.
void ScoreMotivationMainPage::rebuild() {
    if (m_closing)
        return;
    m_stack->setCurrentWidget(m_state->isLoading() ? m_skeleton : m_content);
    // A chip's own tap may have brought this change: the old bar goes after the tap.
    if (QWidget* old = m_topScroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    if (m_floating) {
        // Out of the page at once, as a taken scroll widget is.
        m_floating->hide();
        // Detaching it now matters because deleteLater() waits for the event loop, and until then
        // the old header would still be a child of the content.
        m_floating->setParent(nullptr);
        m_floating->deleteLater();
        m_floating = nullptr;
    }
    m_topContent = new QWidget;
    m_top = new QVBoxLayout(m_topContent);
    m_top->setContentsMargins(16, 12, 16, 0);
    m_top->setSpacing(12);
    KitContext& kit = *m_context.kit;
    const ScoreFilters filters = m_state->localFilters();
    // True while the list is still short of one full page. When a further page loads after a full
    // one, this is false and the rows already shown stay.
    const bool firstPageLoading =
        m_state->historyNetworkState().isLoading() && m_state->pointsHistoryList().size() < kHistoryPageSize;
    if (!filters.isEmpty()) {
        m_top->addWidget(filterBar(m_topContent));
        if (firstPageLoading) {
            // The placeholder has the height of the compact cards below, 84, so the history does
            // not jump when the totals arrive.
            m_top->addWidget(new BoxSkeleton(kit, -1, 84, 16, m_topContent));
        } else if (m_state->motivationType() == MotivationType::scoreMsb) {
            SummaryMsbCardSettings card;
            card.height = 84;
            card.compact = true;
            card.kpr = m_state->kprFiltered();
            card.opp = m_state->oppFiltered();
            m_top->addWidget(makeSummaryMsbCard(kit, card, m_topContent));
        } else {
            SummaryCardSettings card;
            card.height = 84;
            card.compact = true;
            card.points = m_state->scoreFiltered();
            card.sales = m_state->paymentCountFiltered();
            m_top->addWidget(makeSummaryCard(kit, card, m_topContent));
        }
    } else {
        m_top->addWidget(typePanel(m_topContent));
        const QList<MotivationScoreModel> retail = m_state->motivationScoreRetailList();
        if (m_state->motivationType() == MotivationType::retail && retail.size() > 1) {
            ScorePagesContext* context = &m_context;
            ScoreMotivationState* state = m_state.get();
            for (const MotivationScoreModel& entry : retail) {
                SummaryCardExp::Settings card;
                card.points = entry.score;
                card.thresholdAchieved = entry.thresholdAchieved;
                card.sales = entry.sold;
                card.title = entry.positionType;
                card.subtitle = entry.positionExtId;
                // The name is copied because the entry belongs to a list that ends with this
                // method.
                const QString position = entry.positionType;
                card.onThresholds = [context, state, position] {
                    if (context->openThresholds)
                        context->openThresholds(position, context->mailboxes.of(state->motivationType()));
                };
                // Opening a card works in two steps: the header is measured and placed at once,
                // then in the next event loop turn, when sizes have settled, the card is scrolled
                // into view.
                card.onToggled = [this](SummaryCardExp* opened) {
                    // The header grows with the open card, which then shows whole.
                    m_topContent->layout()->activate();
                    placeHeader();
                    // A rebuild may delete the card before the timer fires, so it is held by a
                    // guarded pointer and checked again there, along with being still open.
                    QPointer<SummaryCardExp> shown(opened);
                    QTimer::singleShot(0, this, [this, shown] {
                        if (!shown || !shown->isExpanded())
                            return;
                        // The card's own layouts settle first, so that its bottom is where it shows.
                        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                        placeHeader();
                        revealInHeader(shown);
                    });
                };
                m_top->addWidget(new SummaryCardExp(kit, card, m_topContent));
            }
        }
        auto* title = scoreLabel(kit, QStringLiteral("История начислений"), 16, 500, m_topContent);
        title->setObjectName(QStringLiteral("ScoreMotivationMainPage__historyTitle"));
        m_top->addWidget(title);
    }
    if (filters.isEmpty()) {
        // Unfiltered, the cards scroll away with the history and come back at its top.
        m_topScroll->hide();
        // Setting a parent hides a widget in Qt, hence the explicit show() below.
        m_topContent->setParent(m_content);
        // The filter lets eventFilter() pass wheel turns over the header on to the history.
        m_topContent->installEventFilter(this);
        m_floating = m_topContent;
        // On the page's ground, over the history's rows as they pass beneath.
        QWidget* header = m_topContent;
        followTheme(kit, header, [header](const ZanthTheme& theme) {
            QPalette palette = header->palette();
            palette.setColor(QPalette::Window, qcolor(theme.colors().scaffoldBackground));
            header->setPalette(palette);
            header->setAutoFillBackground(true);
        });
        m_floating->show();
        placeHeader();
    } else {
        // The filtered header has its own place in the layout above the list, so the room kept for
        // a floating one must be given back.
        m_history->setTopInset(0);
        m_topScroll->setWidget(m_topContent);
        m_topContent->setAutoFillBackground(false);
        m_topScroll->show();
        fitHeader();
    }
    // Rows from before the filter change would mislead while the first filtered page loads, so the
    // list is hidden. Unfiltered it stays, as the floating header takes its width and position
    // from it.
    if (firstPageLoading && !filters.isEmpty())
        m_history->hide();
    else
        m_history->setVisible(true);
    m_history->display(m_state->pointsHistoryList(), m_state->canLoadMore(), m_state->motivationType());
}

// Reserves room for the header in the list and shifts the header up by the scrolled distance, at
// most its own height. With a height of 300, scrolling by 120 puts it 120 above the history's top,
// and scrolling by 500 leaves it at 300, just out of sight.
void ScoreMotivationMainPage::placeHeader() {
    if (!m_floating)
        return;
    const int width = m_history->width();
    QLayout* layout = m_floating->layout();
    // Wrapped texts make the height depend on the width, so the layout is asked for the height at
    // the history's width; otherwise the size hint serves.
    const int height = layout && layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                                              : m_floating->sizeHint().height();
    m_history->setTopInset(height);
    // The position is read after the inset is set, as a changed inset may alter the scroll range.
    const int scrolled = m_history->currentArea()->verticalScrollBar()->value();
    m_floating->setGeometry(m_history->x(), m_history->y() - std::min(scrolled, height), width, height);
    // The header and the history are siblings, so it must be on top to cover the passing rows.
    m_floating->raise();
}

// Scrolls the history just enough to show the given part, which must lie inside the floating
// header. Header coordinates serve as scroll values because the header starts at the list's top.
// With 300 visible at position 0, a part from 200 to 350 needs 350 + 8 - 300 = 58.
void ScoreMotivationMainPage::revealInHeader(QWidget* part) {
    if (!m_floating || !part)
        return;
    QScrollBar* bar = m_history->currentArea()->verticalScrollBar();
    const int top = part->mapTo(m_floating, QPoint(0, 0)).y();
    const int bottom = top + part->height();
    const int shown = m_history->currentArea()->viewport()->height();
    int value = bar->value();
    if (bottom + 8 > value + shown)
        value = bottom + 8 - shown;
    // Checked last so that the top wins for a part taller than the view: one from 200 to 600 with
    // 300 visible first gives 308, then goes back to 200.
    if (top < value)
        value = top;
    bar->setValue(std::max(0, value));
    // Setting an unchanged value sends no scroll signal, so the header is placed here directly.
    placeHeader();
}

// The resize is merely observed and passed on, while a wheel event is consumed here, so that it
// does not travel further up and get handled twice.
bool ScoreMotivationMainPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_history && event->type() == QEvent::Resize)
        placeHeader();
    // A wheel over the header turns the history beneath it.
    if (watched == m_floating && event->type() == QEvent::Wheel) {
        QCoreApplication::sendEvent(m_history->currentArea()->viewport(), event);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Sizes the header in filtered mode; a floating one is left to placeHeader(). With a content
// height of 600 the header may take 480, so one wanting 300 gets 300 and one wanting 700 gets 480
// and scrolls. In a very low window it may still take 120.
void ScoreMotivationMainPage::fitHeader() {
    if (!m_topContent || m_floating)
        return;
    const int wanted = m_topContent->sizeHint().height();
    // The list keeps the room of a few rows.
    const int room = std::max(120, m_content->height() - 120);
    m_topScroll->setFixedHeight(std::min(wanted, room));
}

// Both modes are served without a check here, since fitHeader() and placeHeader() each return
// early in the other's mode.
void ScoreMotivationMainPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitHeader();
    // The history takes its new size in this turn's layout pass.
    QTimer::singleShot(0, this, [this] { placeHeader(); });
}

// Shows the popup with the current filters preselected and applies what it returns. The flag stops
// a second tap from opening another popup while one is awaited.
void ScoreMotivationMainPage::openFilters() {
    if (!m_context.showPopup || m_filtersOpen)
        return;
    m_filtersOpen = true;
    auto* page = new ScoreMotivationFiltersPage(m_context, m_state->localFilters(), m_state->motivationType());
    auto showing = m_context.showPopup(page);
    // The page may be destroyed while the popup is open, so the coroutine goes through a guarded
    // pointer and tests it after waiting.
    QPointer<ScoreMotivationMainPage> self(this);
    spawn(this, [self, showing = std::move(showing)]() mutable -> QCoro::Task<void> {
        const QVariant result = co_await std::move(showing);
        if (!self)
            co_return;
        // Cleared before the result is examined, so that leaving the popup without a selection
        // also lets it be opened again.
        self->m_filtersOpen = false;
        // Without a selection the current filters stay as they are. An empty but valid list is
        // different: it goes on to the state as a selection.
        if (!result.canConvert<ScoreFilters>() || !result.isValid())
            co_return;
        auto applying = self->m_state->applyFiltersAction(result.value<ScoreFilters>());
        co_await std::move(applying);
    }, "ScoreMotivationMainPage::openFilters");
}

// The check comes before the sheet is built, so no widget is created without someone to show it.
// The contents follow the page state's motivation type, while the mailbox follows that of the app
// state.
void ScoreMotivationMainPage::openSheet(const ProductDetail& item) {
    if (!m_context.showSheet)
        return;
    const auto sheet = ZanthTransactionModalBottomSheet::of(item, m_state->motivationType(),
                                                            m_context.mailboxes.of(m_context.appState->motivationType()));
    m_context.showSheet(new ZanthTransactionModalBottomSheet(*m_context.kit, sheet));
}

} // namespace zanth::score
