/*
 * Loads the material aid information and publishes its first item for the page to observe. Both
 * initialize() and refresh() lead to loadContent(), which writes a result only if the lifetime it
 * started under has not ended. That lifetime ends in dispose() and in the destructor.
 */
#include "material_aid_state.h"

#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_material_aid/repository/cms_material_aid_repository.h"

#include <QPointer>

#include <boost/json/serialize.hpp>

namespace zanth::material_aid {

MaterialAidState::MaterialAidState(MaterialAidRepositoryLookup repository, QObject* parent)
    : NetworkState(parent), m_repository(std::move(repository)) {}

MaterialAidState::~MaterialAidState() { m_lifetime.end(); }

QCoro::Task<void> MaterialAidState::initialize() {
    auto loading = loadContent();
    co_await std::move(loading);
}

QCoro::Task<void> MaterialAidState::loadContent() {
    // A call during a running load returns at once and does not wait for that load.
    if (isLoading())
        co_return;
    // Lets a disposed store load again. It must come before the guard is taken, or the guard would
    // belong to a lifetime already ended.
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    const auto guard = m_lifetime.guard();
    // The last failure is not kept past a new load.
    begin();
    CmsMaterialAidRepository* repository = m_repository ? m_repository() : nullptr;
    ListLoadResult<CmsMaterialAidContent> result;
    if (repository) {
        auto loading = repository->fetchContent();
        result = co_await std::move(loading);
    } else {
        result = ListLoadResult<CmsMaterialAidContent>::failure(
            QStringLiteral("Не удалось загрузить информацию о материальной помощи"));
    }
    // The store may have been disposed or destroyed during the wait, so this test comes before any
    // member is touched.
    if (!guard.alive())
        co_return;
    PropertyBatch batch;
    // A failed load leaves m_content as it was; a successful but empty one clears it.
    if (result.isSuccess()) {
        // Of several items the first is the one in force.
        if (result.items && !result.items->isEmpty())
            m_content = result.items->first();
        else
            m_content = std::nullopt;
    }
    // The retry callback may be called after the store is gone.
    QPointer<MaterialAidState> self(this);
    finish(result, [self] {
        if (self)
            spawn(self.data(), self->loadContent(), "MaterialAidState::loadContent");
    }, false);
}

QCoro::Task<void> MaterialAidState::refresh() {
    {
        PropertyBatch batch;
        // With the loading flag still set, the loadContent() below would return without loading.
        setLoading(false);
        m_content = std::nullopt;
    }
    auto loading = loadContent();
    co_await std::move(loading);
}

void MaterialAidState::dispose() {
    m_lifetime.end();
    PropertyBatch batch;
    setLoading(false);
    setError(QString());
    m_content = std::nullopt;
}

QString MaterialAidState::toString() const {
    const auto content = m_content.value();
    return QStringLiteral("materialAidContent: ") +
           (content ? QString::fromStdString(boost::json::serialize(content->toJson())) : QStringLiteral("null"));
}

} // namespace zanth::material_aid
