/*
 * Loads the sport text and publishes it with the loading and error state of NetworkState.
 * loadContent() does the work, initialize() just awaits it, and refresh() first resets the state
 * so that a new load can start.
 */
#include "cms_sport_state.h"

#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_sport/repository/cms_sport_repository.h"

#include <QPointer>

#include <boost/json/serialize.hpp>

namespace zanth::sport {

CmsSportState::CmsSportState(SportRepositoryLookup repository, QObject* parent)
    : NetworkState(parent), m_repository(std::move(repository)) {}

// Ending the lifetime makes a suspended load see its guard as dead and stop.
CmsSportState::~CmsSportState() { m_lifetime.end(); }

QCoro::Task<void> CmsSportState::initialize() {
    auto loading = loadContent();
    co_await std::move(loading);
}

QCoro::Task<void> CmsSportState::loadContent() {
    if (isLoading())
        co_return;
    // The guard is taken before the first suspension; after it, members may be touched only if the
    // guard is still alive.
    const auto guard = m_lifetime.guard();
    begin();
    CmsSportRepository* repository = m_repository ? m_repository() : nullptr;
    LoadResult<CmsSport> result;
    if (repository) {
        auto loading = repository->loadContent();
        result = co_await std::move(loading);
    } else {
        result = LoadResult<CmsSport>::failure(QStringLiteral("Не удалось загрузить информацию о спорте"));
    }
    if (!guard.alive())
        co_return;
    // The batch groups the new text with the changes made by finish(), so observers do not meet
    // one without the other.
    PropertyBatch batch;
    // A failed load leaves the earlier text in place.
    if (result.isSuccess() && result.data)
        m_content = *result.data;
    // The retry may be called long after this coroutine has ended, so it holds a QPointer and does
    // nothing once the store is gone.
    QPointer<CmsSportState> self(this);
    finish(result, [self] {
        if (self)
            spawn(self.data(), self->loadContent(), "CmsSportState::loadContent");
    }, false);
}

QCoro::Task<void> CmsSportState::refresh() {
    {
        // The flag must be down before loadContent(), which otherwise returns at once. The inner
        // block closes the batch before the load begins.
        PropertyBatch batch;
        setLoading(false);
        m_content = std::nullopt;
    }
    auto loading = loadContent();
    co_await std::move(loading);
}

QString CmsSportState::toString() const {
    const auto& content = m_content.value();
    return QStringLiteral("sportContent: ") +
           (content ? QString::fromStdString(boost::json::serialize(content->toJson())) : QStringLiteral("null"));
}

} // namespace zanth::sport
