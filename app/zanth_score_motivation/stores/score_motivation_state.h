#pragma once

#include "zanth_common/models/user/user_score_info.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_score_motivation/models/score_motivation_filter.h"
#include "zanth_score_motivation/models/score_motivation_models.h"

#include <QCoroTask>
#include <QList>
#include <QProperty>

#include <functional>
#include <optional>

namespace zanth::score {

class ScoreMotivationRepository;

using OptionalMotivationType = std::optional<MotivationType>;
using OptionalCount = std::optional<qint64>;

// The score motivation of the employee: the summary entries, the scheme looked at, the history
// loaded page by page under the applied filters and the selection's totals. The program keeps one
// (the home card, the user line, the thresholds and transactions pages read it); the main page
// makes its own.
class ScoreMotivationState : public NetworkState {
    Q_OBJECT
public:
    struct Collaborators {
        // Null while there is no session: the loads then do nothing.
        std::function<ScoreMotivationRepository*()> repository;
        // The stored scheme; the store reads it anew at every use.
        std::function<OptionalMotivationType()> storedType;
        std::function<void(OptionalMotivationType)> storeType;
        // Run at the end of initialize.
        std::function<void()> startIntro;
    };
    explicit ScoreMotivationState(Collaborators collaborators, QObject* parent = nullptr);

    OptionalMotivationType motivationType() const { return m_motivationType; }
    QBindable<OptionalMotivationType> bindableMotivationType() { return &m_motivationType; }
    QList<MotivationScoreModel> motivationScoreList() const { return m_scores; }
    QBindable<QList<MotivationScoreModel>> bindableMotivationScoreList() { return &m_scores; }
    qint64 scoreFiltered() const { return m_scoreFiltered; }
    qint64 paymentCountFiltered() const { return m_paymentCountFiltered; }
    qint64 oppFiltered() const { return m_oppFiltered; }
    qint64 kprFiltered() const { return m_kprFiltered; }
    int quarter() const { return m_quarter; }
    int currentMonth() const { return m_currentMonth; }
    OptionalCount totalCount() const { return m_totalCount; }
    QBindable<OptionalCount> bindableTotalCount() { return &m_totalCount; }
    QList<ProductDetail> pointsHistoryList() const { return m_history; }
    QBindable<QList<ProductDetail>> bindablePointsHistoryList() { return &m_history; }
    ScoreFilters localFilters() const { return m_localFilters; }
    QBindable<ScoreFilters> bindableLocalFilters() { return &m_localFilters; }
    // The history's page loads.
    NetworkState& historyNetworkState() { return m_historyState; }
    // Any change a page shows: the scheme, the entries, the history, the filters or a loading flag.
    QBindable<int> bindableRevision() { return &m_revision; }

    QList<MotivationType> motivationTypes() const;
    QList<MotivationScoreModel> motivationScoreRetailList() const;
    QList<MotivationScoreModel> motivationScoreMSBList() const;
    std::optional<MotivationScoreModel> currentUserPosition() const;
    std::optional<QString> currentPositionType() const;
    std::optional<MotivationScoreModel> currentMsb() const;
    bool haveScoreCurrentQuarter() const;
    QBindable<bool> bindableHaveScoreCurrentQuarter() { return &m_haveScoreCurrentQuarter; }
    bool haveScore() const;
    qint64 retailTotalScore() const;
    qint64 msbTotalScore() const;
    qint64 currentTotalScore() const;
    qint64 score() const { return retailTotalScore(); }
    qint64 paymentCount() const;
    qint64 positionThreshold() const;
    QList<int> quartersMonth() const;
    bool showScoreMotivationWidgetOnHome() const { return !m_scores.value().isEmpty(); }
    bool isShowAllTypes() const;
    bool canLoadMore() const;
    QString lastSuccessUpdateHumanize() const;

    QCoro::Task<void> initialize();
    QCoro::Task<void> refresh();
    QCoro::Task<void> loadPointsSummary();
    // The next page; nothing while a page loads or when every row is loaded.
    QCoro::Task<void> fetchPointsHistory();
    void changeMotivation(OptionalMotivationType type);
    void setCustomFilters(const ScoreFilters& filters);
    QCoro::Task<void> applyFiltersAction(ScoreFilters filters);
    void removeFilter(const ScoreMotivationFilter& filter);
    void reset();
    // The page's store at its end: the scheme, the entries, the filters and the history go.
    void dispose();
    // At logout: everything of this user goes, ready for the next one's initialize.
    void clearSession();

Q_SIGNALS:
    void motivationTypeChanged();
    void motivationScoreListChanged();
    void totalCountChanged();
    void pointsHistoryListChanged();
    void localFiltersChanged();

private:
    ScoreMotivationRepository* repository() const;
    void setFilteredTotals(qint64 score, qint64 count, qint64 opp, qint64 kpr);

    Collaborators m_c;
    NetworkState m_historyState;
    Lifetime m_lifetime;
    qint64 m_scoreFiltered = 0;
    qint64 m_paymentCountFiltered = 0;
    qint64 m_oppFiltered = 0;
    qint64 m_kprFiltered = 0;
    int m_quarter = 1;
    int m_currentMonth = 1;
    Q_OBJECT_BINDABLE_PROPERTY(ScoreMotivationState, OptionalMotivationType, m_motivationType,
                               &ScoreMotivationState::motivationTypeChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ScoreMotivationState, QList<MotivationScoreModel>, m_scores,
                               &ScoreMotivationState::motivationScoreListChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ScoreMotivationState, OptionalCount, m_totalCount,
                               &ScoreMotivationState::totalCountChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ScoreMotivationState, QList<ProductDetail>, m_history,
                               &ScoreMotivationState::pointsHistoryListChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ScoreMotivationState, ScoreFilters, m_localFilters,
                               &ScoreMotivationState::localFiltersChanged)
    QProperty<bool> m_haveScoreCurrentQuarter;
    QProperty<int> m_revision;
    int m_changes = 0;
};

// The support mailbox of a scheme: the small-business one, the retail one, "unknown" for another
// scheme, none without one.
struct ScoreSupportMailboxes {
    QString msb;
    QString retail;
    std::optional<QString> of(OptionalMotivationType type) const;
};

// "МСБ и МБ", "Розничный бизнес" or "Неизвестно".
QString motivationTypeTitle(OptionalMotivationType type);

} // namespace zanth::score
