#pragma once

#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_education/models/cms_education.h"

#include <QCoroTask>
#include <QList>
#include <QProperty>

#include <functional>
#include <optional>

namespace zanth::education {

class CmsEducationRepository;

// The repository while the session has one; null: none, and a load fails.
using EducationRepositoryLookup = std::function<CmsEducationRepository*()>;

// The trainings of one type, page after page, for as long as the session lasts.
class TrainingState : public NetworkState {
    Q_OBJECT
public:
    explicit TrainingState(EducationRepositoryLookup repository, QObject* parent = nullptr);
    ~TrainingState() override;

    const QList<CmsTraining>& trainings() const { return m_trainings.value(); }
    QBindable<QList<CmsTraining>> bindableTrainings() { return &m_trainings; }
    CmsContentType currentType() const { return m_currentType.value(); }
    QBindable<CmsContentType> bindableCurrentType() { return &m_currentType; }
    std::optional<std::int64_t> total() const { return m_total.value(); }
    QBindable<std::optional<std::int64_t>> bindableTotal() { return &m_total; }
    bool canLoadMore() const { return m_canLoadMore.value(); }
    QBindable<bool> bindableCanLoadMore() { return &m_canLoadMore; }

    // The type made current (its list emptied when it was another) and its next page loaded; while
    // a load runs only the switch happens.
    QCoro::Task<void> fetchCourses(CmsContentType type = CmsContentType::externalTraining);
    // The list emptied and the type's first page loaded, also while another load runs.
    QCoro::Task<void> refresh(CmsContentType type);
    // Logout: the list emptied; the type and the total stay.
    void dispose();

    // The held list with the received trainings it lacks appended, in the order received.
    static QList<CmsTraining> appendNew(QList<CmsTraining> held, const QList<CmsTraining>& received);

private:
    EducationRepositoryLookup m_repository;
    Lifetime m_lifetime;
    QProperty<QList<CmsTraining>> m_trainings;
    QProperty<CmsContentType> m_currentType{CmsContentType::externalTraining};
    QProperty<std::optional<std::int64_t>> m_total;
    QProperty<bool> m_canLoadMore;
    // Counts the loads started, so that only the latest one ends the loading.
    int m_loads = 0;
};

// A training collection page's own store: opening the page asks for its type's next page.
class TrainingCollectionPageStateLocal : public QObject {
    Q_OBJECT
public:
    TrainingCollectionPageStateLocal(TrainingState& trainings, QObject* parent = nullptr);

    void initialize(CmsContentType type);
    void dispose() {}

private:
    TrainingState& m_trainings;
};

// The education page's item, loaded anew at each visit.
class EducationPageState : public NetworkState {
    Q_OBJECT
public:
    explicit EducationPageState(EducationRepositoryLookup repository, QObject* parent = nullptr);
    ~EducationPageState() override;

    const std::optional<CmsEducation>& educationPageContent() const { return m_content.value(); }
    QBindable<std::optional<CmsEducation>> bindableEducationPageContent() { return &m_content; }

    QCoro::Task<void> loadContent();
    // The item forgotten first, so the page shows its loading state, then loaded again.
    QCoro::Task<void> refresh();

private:
    EducationRepositoryLookup m_repository;
    Lifetime m_lifetime;
    QProperty<std::optional<CmsEducation>> m_content;
};

} // namespace zanth::education
