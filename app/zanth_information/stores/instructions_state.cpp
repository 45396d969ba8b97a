#include "instructions_state.h"

#include "zanth_common/stores/base/property_batch.h"
#include "zanth_information/repository/cms_instructions_repository.h"

namespace zanth::information {

namespace {

// One page of the query; without a repository, the list's failure.
QCoro::Task<ListLoadResult<CmsInstruction>> loadPage(const InstructionsRepositoryLookup& lookup,
                                                      CmsInstructionsRepository::ListQuery query) {
    CmsInstructionsRepository* repository = lookup ? lookup() : nullptr;
    if (!repository)
        co_return ListLoadResult<CmsInstruction>::failure(QStringLiteral("Не удалось загрузить инструкции"));
    auto loading = repository->loadInstructions(query);
    co_return co_await std::move(loading);
}

} // namespace

MainInstructionsState::MainInstructionsState(InstructionsRepositoryLookup repository, QObject* parent)
    : NetworkState(parent), m_repository(std::move(repository)) {}

MainInstructionsState::~MainInstructionsState() { m_lifetime.end(); }

QCoro::Task<void> MainInstructionsState::initialize() {
    auto loading = loadInstructions();
    co_await std::move(loading);
}

QCoro::Task<void> MainInstructionsState::loadInstructions() {
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    const auto guard = m_lifetime.guard();
    setLoading(true);
    setError(QString());
    CmsInstructionsRepository::ListQuery query;
    query.limit = 2;
    query.isMainPage = true;
    query.status = CmsPublishStatus::publish;
    auto loading = loadPage(m_repository, query);
    const ListLoadResult<CmsInstruction> result = co_await std::move(loading);
    if (!guard.alive())
        co_return;
    PropertyBatch batch;
    if (result.isSuccess() && result.items) {
        QList<CmsInstruction> list{CmsInstruction::firstSteps()};
        list.append(*result.items);
        m_instructions = std::move(list);
    } else {
        setError(result.errorMessage());
    }
    setLoading(false);
}

void MainInstructionsState::reset() {
    m_lifetime.end();
    PropertyBatch batch;
    m_instructions = QList<CmsInstruction>();
    setError(QString());
    setLoading(false);
}

InstructionsState::InstructionsState(InstructionsRepositoryLookup repository, QObject* parent)
    : NetworkState(parent), m_repository(std::move(repository)) {
    m_canLoadMore.setBinding([this] {
        const auto total = m_total.value();
        return !total || m_instructions.value().size() < *total;
    });
}

InstructionsState::~InstructionsState() { m_lifetime.end(); }

std::optional<CmsInstruction> InstructionsState::find(std::int64_t id) const {
    for (const CmsInstruction& item : m_instructions.value())
        if (item.id == id)
            return item;
    return std::nullopt;
}

void InstructionsState::startList() { m_instructions = QList<CmsInstruction>{CmsInstruction::firstSteps(CmsPublishStatus::publish)}; }

QCoro::Task<void> InstructionsState::initialize() {
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    // Pages shown over the store keep the companion they were given: a second start empties it
    // instead of replacing it.
    if (m_main)
        m_main->reset();
    else
        m_main = std::make_unique<MainInstructionsState>(m_repository);
    startList();
    co_return;
}

QCoro::Task<void> InstructionsState::loadInstructions() {
    if (isLoading())
        co_return;
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    const auto guard = m_lifetime.guard();
    begin();
    CmsInstructionsRepository::ListQuery query;
    query.page = m_instructions.value().size() / kPageSize;
    query.limit = kPageSize;
    query.sort = {Sort{QStringLiteral("ASC"), QStringLiteral("status")}};
    auto loading = loadPage(m_repository, query);
    const ListLoadResult<CmsInstruction> result = co_await std::move(loading);
    if (!guard.alive())
        co_return;
    PropertyBatch batch;
    if (result.isSuccess() && result.items) {
        // A negative total from the service counts as none.
        std::int64_t total = std::max<std::int64_t>(result.total, 0) + 1;
        QList<CmsInstruction> list = m_instructions.value();
        for (const CmsInstruction& item : *result.items) {
            if (!item.isFirstSteps())
                list.append(item);
            else if (total > 0)
                --total;
        }
        m_instructions = std::move(list);
        m_total = total;
    } else {
        // The list says the page failed and offers it again.
        const QString message = result.errorMessage();
        setError(message.trimmed().isEmpty() ? QStringLiteral("Произошла ошибка") : message);
    }
    setLoading(false);
}

void InstructionsState::dispose() {
    m_lifetime.end();
    PropertyBatch batch;
    setLoading(false);
    startList();
    m_total = std::nullopt;
    if (m_main)
        m_main->reset();
}

} // namespace zanth::information
