/*
 * Lists one product group's accruals under one position, loading them page by page. The page's
 * store does the loading and the filtering, and each new revision makes rebuild() pass the
 * filtered items to a list that stays in place. The list asks for more through a hook and opens an
 * item's sheet through another. When filtering leaves nothing to show, rebuild() asks for the next
 * page itself.
 */
#include "score_transactions_page.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_score_motivation/pages/score_motivation_main_page.h"
#include "zanth_score_motivation/ui/score_app_bar.h"
#include "zanth_score_motivation/ui/score_elements.h"
#include "zanth_score_motivation/ui/score_history_list.h"
#include "zanth_score_motivation/ui/transaction_sheet.h"

#include <QStackedLayout>
#include <QVBoxLayout>

namespace zanth::score {

// Builds all the widgets once, binds the store's revision and then starts the first load, so
// changes made by that load reach rebuild(). The kit and the program's store in the context must
// be set, as both are dereferenced unchecked.
ScoreMotivationTransactionsPage::ScoreMotivationTransactionsPage(ScorePagesContext context,
                                                                 ScoreMotivationTransactionsPageParam param,
                                                                 QWidget* parent)
    : QWidget(parent), m_context(std::move(context)), m_param(std::move(param)) {
    setObjectName(QStringLiteral("ScoreMotivationTransactionsPage"));
    KitContext& kit = *m_context.kit;
    // The position type is copied, not moved, because m_param is read again for the title, the
    // hooks and later rebuilds.
    m_state = std::make_unique<ScoreMotivationTransactionsPageState>(m_param.positionType, m_context.repository);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeScoreAppBar(kit, *m_context.appState, 140, m_param.productGroupName,
                                      {makeInfoButton(kit, *m_context.appState, m_context.mailboxes, m_context.showSheet, this)},
                                      m_context.close, this));
    auto* body = new QWidget(this);
    m_stack = new QStackedLayout(body);
    m_skeleton = makeMainSkeleton(kit, body);
    m_stack->addWidget(m_skeleton);
    m_content = column(body, 12);
    // The column has no side margins, so the list can use the full width; the block above it
    // brings its own 16 on each side.
    m_content->layout()->setContentsMargins(0, 12, 0, 0);
    QWidget* top = column(m_content, 12);
    top->layout()->setContentsMargins(16, 0, 16, 0);
    top->layout()->addWidget(makeInfoAlertMessage(kit, m_param.supportMailbox, top));
    top->layout()->addWidget(scoreLabel(kit, QStringLiteral("История начислений"), 16, 500, top));
    m_content->layout()->addWidget(top);
    ScoreMotivationTransactionsPageState* state = m_state.get();
    const qint64 group = m_param.productGroupId;
    ScoreHistoryList::Hooks hooks;
    hooks.loadMore = [state, group] {
        // After a failed page the list waits for the retry of the no-connection page.
        if (!state->error().isEmpty())
            return;
        spawn(state, [state, group] { return state->loadProductInfoById(group); },
              "ScoreMotivationTransactionsPageState::loadProductInfoById");
    };
    // The check comes before the sheet is made, as the sheet has no parent and relies on showSheet
    // to take it. The accrual's type is the one the page was opened with, while the mailbox is
    // looked up by the program store's type at the time of the tap.
    hooks.open = [this](const ProductDetail& item) {
        if (!m_context.showSheet)
            return;
        const auto sheet = ZanthTransactionModalBottomSheet::of(item, m_param.motivationType,
                                                                m_context.mailboxes.of(m_context.appState->motivationType()));
        m_context.showSheet(new ZanthTransactionModalBottomSheet(*m_context.kit, sheet));
    };
    m_history = new ScoreHistoryList(kit, std::move(hooks), m_content);
    m_content->layout()->addWidget(m_history);
    // Index 1 is the list, added after the top block, so it takes all the spare height. Another
    // widget put before it would shift this index.
    static_cast<QVBoxLayout*>(m_content->layout())->setStretch(1, 1);
    m_stack->addWidget(m_content);
    layout->addWidget(body, 1);
    followTheme(kit, this, [this](const ZanthTheme& theme) {
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, qcolor(theme.colors().scaffoldBackground));
        setPalette(palette);
    });
    bind(this, m_state->bindableRevision(), [this](int) { rebuild(); });
    spawn(state, [state, group] { return state->initialize(group); }, "ScoreMotivationTransactionsPageState::initialize");
}

// The flag goes first, so that changes made by dispose() find rebuild() already shut.
ScoreMotivationTransactionsPage::~ScoreMotivationTransactionsPage() {
    m_closing = true;
    m_state->dispose();
}

// Runs on each revision of the store and only refreshes the list, without making new widgets.
void ScoreMotivationTransactionsPage::rebuild() {
    if (m_closing)
        return;
    m_stack->setCurrentWidget(m_state->isLoading() ? m_skeleton : m_content);
    const QList<ProductDetail> shown = m_state->pointsHistoryListFilteredByType();
    m_history->display(shown, m_state->canLoadMore(), m_param.motivationType);
    // A page of other positions only leaves nothing to end the list with: the next one is asked
    // for at once, as the list's end would.
    if (shown.isEmpty() && m_state->canLoadMore() && m_state->totalCount() && !m_state->isLoading() &&
        !m_state->historyNetworkState().isLoading() && m_state->error().isEmpty()) {
        // Say a first page holds 20 accruals of other positions out of 45: the filtered list is
        // empty, so the next page is requested here. If that one leaves the list empty too, a
        // later revision leads back to this point until an item fits or no more can be loaded. The
        // loading checks avoid a second request on top of a running one, and the error check keeps
        // a failed page from being requested over and over.
        ScoreMotivationTransactionsPageState* state = m_state.get();
        const qint64 group = m_param.productGroupId;
        spawn(state, [state, group] { return state->loadProductInfoById(group); },
              "ScoreMotivationTransactionsPageState::loadProductInfoById");
    }
}

} // namespace zanth::score
