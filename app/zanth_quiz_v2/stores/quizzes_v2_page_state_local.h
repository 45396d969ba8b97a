#pragma once

#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/ui/bind/list_model.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_quiz_v2/models/quiz_item.h"
#include "zanth_quiz_v2/stores/quiz_item_loader_state.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QProperty>

namespace zanth::quiz {

// The list's store: the assigned quizzes of the chosen chip, page after page. Each load carries a
// fresh token and only the newest one's reply is applied, so a chip changed during a load never
// mixes two lists.
class QuizzesV2PageStateLocal : public QObject {
    Q_OBJECT
public:
    static constexpr int kPageSize = 20;
    static constexpr int kPlaceholders = 20;

    explicit QuizzesV2PageStateLocal(QuizRepositoryLookup repository, QObject* parent = nullptr);
    ~QuizzesV2PageStateLocal() override;

    // The chip chosen and its first page started; a later chip change loads anew.
    void initialize(QuizzesFilter filter);
    // The filter chosen (none: all); a change empties the list and loads its first page.
    QuizzesFilter setFilter(std::optional<QuizzesFilter> filter);
    QCoro::Task<void> loadQuizzes();
    QCoro::Task<void> refresh();
    void dispose();

    NetworkState& networkState() { return m_network; }
    QuizzesFilter currentFilter() const { return m_filter.value(); }
    QBindable<QuizzesFilter> bindableCurrentFilter() { return &m_filter; }
    const QList<QuizV2ItemShort>& quizzes() const { return m_quizzes.value(); }
    QBindable<QList<QuizV2ItemShort>> bindableQuizzes() { return &m_quizzes; }
    std::int64_t totalQuizzesCount() const { return m_total.value(); }
    bool isLoading() const { return m_isLoading.value(); }
    QBindable<bool> bindableIsLoading() { return &m_isLoading; }
    bool isCanLoadMore() const { return m_quizzes.value().size() < m_total.value(); }
    ListModel<QuizV2ItemShort, std::int64_t>& model() { return m_model; }
    // The chips in order, with their labels.
    static const QList<QuizzesFilter>& filters();

private:
    QuizRepositoryLookup m_repository;
    Lifetime m_lifetime;
    NetworkState m_network;
    QProperty<bool> m_isInitialized{false};
    QProperty<QuizzesFilter> m_filter{QuizzesFilter::all};
    QProperty<QList<QuizV2ItemShort>> m_quizzes;
    QProperty<std::int64_t> m_total{0};
    QProperty<bool> m_isLoading;
    QString m_loadToken;
    bool m_disposed = false;
    ListModel<QuizV2ItemShort, std::int64_t> m_model;
};

} // namespace zanth::quiz
