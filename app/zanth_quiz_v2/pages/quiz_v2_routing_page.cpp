/*
 * Loads one attempt and shows, inside its own frame, the page that fits it: loading, cover,
 * questions, results or failure. The state's item and loading flag post a call to decide(), which
 * works out the wanted face, replaces the shown widget if the face differs and remembers it in
 * m_shows. Question and result pages come from factories in the context, with the cover as the
 * fallback when a factory gives nothing.
 */
#include "quiz_v2_routing_page.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_quiz_v2/pages/quiz_v2_cover_page.h"
#include "zanth_quiz_v2/stores/quiz_v2_routing_page_state_local.h"
#include "zanth_quiz_v2/ui/quiz_page_parts.h"
#include "zanth_quiz_v2/ui/quiz_v2_cover_skeleton.h"

#include <QTimer>
#include <QVBoxLayout>

namespace zanth::quiz {

QuizV2RoutingPage::QuizV2RoutingPage(QuizPagesContext context, std::optional<std::int64_t> id,
                                     std::optional<QString> uuid, bool avoidCoverPage,
                                     std::optional<QString> motivationCampaignId, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)), m_id(id), m_avoidCoverPage(avoidCoverPage),
      m_campaignId(std::move(motivationCampaignId)) {
    setObjectName(QStringLiteral("QuizV2RoutingPage"));
    m_state = new QuizV2RoutingPageStateLocal(m_context.repository, this);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    QuizItemLoaderState& loader = m_state->loader();
    // The item and the loading flag may change one after the other; posting a single decide() lets
    // it judge both in their final state, and keeps it from deleting the shown page inside a
    // notification.
    const auto later = [this] {
        if (m_pending)
            return;
        m_pending = true;
        QTimer::singleShot(0, this, [this] {
            m_pending = false;
            decide();
        });
    };
    bind(this, loader.bindableQuizItem(), [later](const std::optional<QuizV2Item>&) { later(); });
    bind(this, loader.networkState().bindableIsLoading(), [later](bool) { later(); });
    m_state->initialize(id, std::move(uuid));
    // Called directly so that the loading face is there from the start, without waiting for a
    // change.
    decide();
}

void QuizV2RoutingPage::decide() {
    KitContext& kit = *m_context.kit;
    // Failure is the starting assumption, so a finished load without an item ends there just as a
    // network error does.
    Shows next = Shows::failure;
    const std::optional<QuizV2Item>& item = m_state->quizItem();
    if (m_state->isLoading())
        next = Shows::loading;
    else if (!m_state->hasNetworkError() && item)
        next = item->completed ? Shows::results : m_avoidCoverPage ? Shows::questions : Shows::cover;
    // Keeps the shown page, and what the user has done in it, when a change leads to the same
    // face. The test of m_shown lets the first call through, as m_shows already starts as loading.
    if (next == m_shows && m_shown)
        return;
    delete m_shown;
    m_shows = next;
    // The id the page was opened with, or 0 when it was opened by uuid alone; the questions
    // factory takes the loaded item's id instead.
    const std::int64_t id = m_id.value_or(0);
    QWidget* page = nullptr;
    switch (next) {
    case Shows::questions:
        // The factories are optional: an unset one leaves page null, which leads to the cover
        // below.
        if (m_context.makeQuestions)
            page = m_context.makeQuestions(item->id, m_campaignId);
        break;
    case Shows::results:
        if (m_context.makeResults)
            page = m_context.makeResults(id, *item, m_campaignId);
        break;
    default:
        break;
    }
    // Until the program has the page the attempt asks for, its cover offers it.
    if (!page && (next == Shows::questions || next == Shows::results)) {
        m_shows = Shows::cover;
        next = Shows::cover;
    }
    if (next == Shows::cover)
        page = new QuizV2CoverPage(m_context, id, item, m_campaignId, false);
    // Only loading and failure get here without a page; both have an app bar with a back button,
    // so the user can leave.
    if (!page) {
        page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        ZanthAppBar::Settings bar;
        bar.title = next == Shows::loading ? QStringLiteral("Загрузка...") : QString();
        bar.backButtonKey = QStringLiteral("appBarBackKey");
        column->addWidget(new ZanthAppBar(kit, bar, page));
        if (next == Shows::loading) {
            auto* skeleton = new QuizV2CoverSkeleton(kit, page);
            auto* holder = new QVBoxLayout;
            holder->setContentsMargins(24, 24, 24, 24);
            holder->addWidget(skeleton);
            holder->addStretch(1);
            column->addLayout(holder, 1);
        } else {
            column->addWidget(quizFailureView(kit, QStringLiteral("packages/zanth_common/assets/images/dialogs/empty_results.png"),
                                              m_state->error().isEmpty() ? QStringLiteral("Не удалось загрузить данные")
                                                                         : m_state->error(),
                                              QStringLiteral("QuizV2RoutingPageFailure"), page),
                              1);
        }
    }
    // A factory may return a page without this parent. Setting the parent hides a widget, hence
    // the explicit show() at the end.
    page->setParent(this);
    m_shown = page;
    m_layout->addWidget(page);
    page->show();
}

} // namespace zanth::quiz
