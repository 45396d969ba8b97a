/*
 * Loads the quizzes of one filter page by page and appends each page to a list that the model
 * follows. The next page is worked out from the length of that list, so starting over means
 * emptying it before calling loadQuizzes. A reply is applied only while the store lives and its
 * token is still the newest; setFilter, refresh and the retry after a lost connection all go
 * through that same check.
 */
#include "quizzes_v2_page_state_local.h"

#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/async/min_duration.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_quiz_v2/services/quiz_v2_repository.h"

#include <QUuid>

namespace zanth::quiz {

QuizzesV2PageStateLocal::QuizzesV2PageStateLocal(QuizRepositoryLookup repository, QObject* parent)
    : QObject(parent), m_repository(std::move(repository)),
      m_model([](const QuizV2ItemShort& item) { return item.id; }) {
    // Reads as loading until initialize has run, even though no request is under way yet.
    m_isLoading.setBinding([this] { return m_network.bindableIsLoading().value() || !m_isInitialized.value(); });
    // Rows are compared by these five fields only; a row that differs in some other field still
    // counts as equal.
    m_model.setEquality([](const QuizV2ItemShort& a, const QuizV2ItemShort& b) {
        return a.id == b.id && a.status == b.status && a.completed == b.completed && a.name == b.name &&
               a.description == b.description;
    });
    m_model.setDisplay([](const QuizV2ItemShort& item) { return QVariant(item.name); });
    m_model.follow(&m_quizzes);
}

QuizzesV2PageStateLocal::~QuizzesV2PageStateLocal() { m_lifetime.end(); }

const QList<QuizzesFilter>& QuizzesV2PageStateLocal::filters() {
    static const QList<QuizzesFilter> all{QuizzesFilter::all, QuizzesFilter::questionnaires, QuizzesFilter::tests,
                                          QuizzesFilter::active, QuizzesFilter::completed};
    return all;
}

void QuizzesV2PageStateLocal::initialize(QuizzesFilter filter) {
    m_filter = filter;
    // The task runs up to its first wait right here, raising the network's loading flag before
    // m_isInitialized is set, so isLoading does not drop in between.
    spawn(this, loadQuizzes(), "QuizzesV2PageStateLocal::loadQuizzes");
    m_isInitialized = true;
}

QuizzesFilter QuizzesV2PageStateLocal::setFilter(std::optional<QuizzesFilter> filter) {
    const QuizzesFilter chosen = filter.value_or(QuizzesFilter::all);
    if (chosen == m_filter.value())
        return chosen;
    m_filter = chosen;
    if (!m_disposed && m_isInitialized.value()) {
        // Must come before the load: with 40 old rows left in place, the new filter would start at
        // page 2.
        m_quizzes = QList<QuizV2ItemShort>();
        spawn(this, loadQuizzes(), "QuizzesV2PageStateLocal::loadQuizzes");
    }
    return chosen;
}

QCoro::Task<void> QuizzesV2PageStateLocal::loadQuizzes() {
    const auto guard = m_lifetime.guard();
    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_loadToken = token;
    {
        PropertyBatch batch;
        m_network.setLoading(true);
        m_network.clearError();
    }
    // Pages count from 0: an empty list asks for page 0, 20 rows for page 1, 40 for page 2.
    const std::int64_t page = m_quizzes.value().size() / kPageSize;
    const QuizzesFilter filter = m_filter.value();
    // The lookup, page and filter are copied into the request, so it needs nothing from the store
    // while it runs.
    QuizRepositoryLookup lookup = m_repository;
    auto running = withMinDuration<ListLoadResult<QuizV2ItemShort>>(
        [lookup, page, filter]() -> QCoro::Task<ListLoadResult<QuizV2ItemShort>> {
            QuizV2Repository* repository = lookup ? lookup() : nullptr;
            if (!repository)
                co_return ListLoadResult<QuizV2ItemShort>::failure(QStringLiteral("Не удалось загрузить список опросов"));
            auto fetching = repository->fetchQuizzesItemsList(page, QList<Sort>{Sort{QStringLiteral("DESC"), QStringLiteral("id")}},
                                                              quizzesFilterStatus(filter), quizzesFilterType(filter));
            co_return co_await std::move(fetching);
        },
        kQuizMinLoad);
    ListLoadResult<QuizV2ItemShort> result = co_await std::move(running);
    // An outdated reply leaves the loading flag alone too, as that now belongs to the newer load.
    if (!guard.alive() || m_disposed || token != m_loadToken)
        co_return;
    PropertyBatch batch;
    if (result.isSuccess()) {
        // The total is taken even when the page came back empty, since isCanLoadMore compares it
        // with the list's length.
        m_total = result.total;
        if (result.items && !result.items->isEmpty())
            m_quizzes = m_quizzes.value() + *result.items;
    } else if (result.noConnection) {
        // The retry starts a whole new load, with its own token and a page worked out afresh.
        EventBus::instance().post(NoInternetConnectionException::make(
            guard, [this] { spawn(this, loadQuizzes(), "QuizzesV2PageStateLocal::loadQuizzes"); }));
    } else {
        m_network.setError(result.errorMessage());
        m_network.setRequestId(result.requestId.value_or(QString()));
    }
    m_network.setLoading(false);
}

QCoro::Task<void> QuizzesV2PageStateLocal::refresh() {
    m_quizzes = QList<QuizV2ItemShort>();
    auto loading = loadQuizzes();
    co_await std::move(loading);
}

void QuizzesV2PageStateLocal::dispose() {
    m_disposed = true;
    m_lifetime.end();
}

} // namespace zanth::quiz
