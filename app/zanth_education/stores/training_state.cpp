/*
 * Holds the trainings and the education item as observable properties and loads them through a
 * repository looked up at each load. fetchCourses derives the page to ask for from the list held,
 * while refresh empties the list to start over. A load takes its lifetime guard before waiting and
 * writes its result only if the guard is still alive afterwards.
 */
#include "training_state.h"

#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_education/repository/cms_education_repository.h"

#include <QSet>

namespace zanth::education {

TrainingState::TrainingState(EducationRepositoryLookup repository, QObject* parent)
    : NetworkState(parent), m_repository(std::move(repository)) {
    m_canLoadMore.setBinding([this] {
        // Without a total, more is taken to be there. With a total of 250, 200 held trainings
        // still allow loading and 250 do not.
        const auto total = m_total.value();
        return !total || m_trainings.value().size() < *total;
    });
}

TrainingState::~TrainingState() { m_lifetime.end(); }

QCoro::Task<void> TrainingState::fetchCourses(CmsContentType type) {
    if (type != m_currentType.value()) {
        PropertyBatch batch;
        if (!m_trainings.value().isEmpty())
            m_trainings = QList<CmsTraining>();
        m_currentType = type;
    }
    if (isLoading())
        co_return;
    // dispose ends the lifetime, so a load after it has to restart it, and before the guard is
    // taken.
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    const auto guard = m_lifetime.guard();
    begin();
    const int load = ++m_loads;
    // Integer division counts the full pages held: 0 to 99 trainings ask for page 0, 100 for page
    // 1, 250 for page 2. A partly filled page is thus asked for again, and appendNew drops what is
    // already there.
    const std::int64_t page = m_trainings.value().size() / CmsEducationRepository::kTrainingsPageSize;
    CmsEducationRepository* repository = m_repository ? m_repository() : nullptr;
    // Preset to a failure, so that a missing repository ends in the same finish call as a failed
    // request.
    ListLoadResult<CmsTraining> result =
        ListLoadResult<CmsTraining>::failure(CmsEducationRepository::trainingsFailureText(type));
    if (repository) {
        auto loading = repository->loadTrainings(type, page);
        result = co_await std::move(loading);
    }
    // The object may be gone after the wait, so no member may be touched before this check; the
    // guard itself lives in the coroutine.
    if (!guard.alive())
        co_return;
    // A reply for a type no longer shown belongs to no list: the newer type's list stays its own.
    if (type != m_currentType.value()) {
        // With loads 1 and 2 running, load 1 finds m_loads at 2 and leaves the loading flag to
        // load 2.
        if (load == m_loads)
            setLoading(false);
        co_return;
    }
    PropertyBatch batch;
    if (finish(result, [this, type] { spawn(this, fetchCourses(type), "TrainingState::fetchCourses"); }) &&
        result.items) {
        m_total = result.total;
        // Taken out of the property first, the held list is appended to in place, not copied whole.
        QList<CmsTraining> held = m_trainings.value();
        m_trainings = QList<CmsTraining>();
        m_trainings = appendNew(std::move(held), *result.items);
    }
}

QCoro::Task<void> TrainingState::refresh(CmsContentType type) {
    {
        PropertyBatch batch;
        m_trainings = QList<CmsTraining>();
        m_total = std::nullopt;
        // fetchCourses returns early while the flag is set, so it is cleared here to let the new
        // load start beside one still waiting.
        setLoading(false);
    }
    auto fetching = fetchCourses(type);
    co_await std::move(fetching);
}

QList<CmsTraining> TrainingState::appendNew(QList<CmsTraining> held, const QList<CmsTraining>& received) {
    QSet<std::int64_t> ids;
    ids.reserve(held.size() + received.size());
    for (const CmsTraining& training : held)
        ids.insert(training.id);
    for (const CmsTraining& training : received)
        if (!ids.contains(training.id)) {
            // Recording the id also catches repeats within the received page: held 1, 2 and
            // received 2, 3, 3 give 1, 2, 3.
            ids.insert(training.id);
            held.append(training);
        }
    return held;
}

void TrainingState::dispose() {
    // Ended before the list is emptied, so that a load still waiting stops at its guard check and
    // does not fill the list again.
    m_lifetime.end();
    PropertyBatch batch;
    m_trainings = QList<CmsTraining>();
    setLoading(false);
    setError(QString());
}

TrainingCollectionPageStateLocal::TrainingCollectionPageStateLocal(TrainingState& trainings, QObject* parent)
    : QObject(parent), m_trainings(trainings) {}

void TrainingCollectionPageStateLocal::initialize(CmsContentType type) {
    spawn(this, m_trainings.fetchCourses(type), "TrainingCollectionPageStateLocal::initialize");
}

EducationPageState::EducationPageState(EducationRepositoryLookup repository, QObject* parent)
    : NetworkState(parent), m_repository(std::move(repository)) {}

EducationPageState::~EducationPageState() { m_lifetime.end(); }

QCoro::Task<void> EducationPageState::loadContent() {
    if (isLoading())
        co_return;
    const auto guard = m_lifetime.guard();
    begin();
    CmsEducationRepository* repository = m_repository ? m_repository() : nullptr;
    LoadResult<CmsEducation> result = LoadResult<CmsEducation>::failure(QStringLiteral("Не удалось загрузить обучение"));
    if (repository) {
        auto loading = repository->loadContent();
        result = co_await std::move(loading);
    }
    if (!guard.alive())
        co_return;
    PropertyBatch batch;
    // A failed load leaves the item held before untouched; refresh is what clears it.
    if (finish(result, [this] { spawn(this, loadContent(), "EducationPageState::loadContent"); }) && result.data)
        m_content = result.data;
}

QCoro::Task<void> EducationPageState::refresh() {
    {
        PropertyBatch batch;
        // Clearing the flag gets loadContent past its own check even when an earlier load has not
        // returned yet.
        setLoading(false);
        m_content = std::nullopt;
    }
    auto loading = loadContent();
    co_await std::move(loading);
}

} // namespace zanth::education
