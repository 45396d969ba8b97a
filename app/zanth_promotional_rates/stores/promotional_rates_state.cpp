/*
 * Keeps one list of offers and one chosen id, and derives the grouped list and the current offer
 * from them through property bindings. Both loads share one flow: leave if a load is running, take
 * a lifetime guard, await the repository, check the guard, then store the offers and report the
 * outcome through finish. Choosing an offer sets its id first and starts a load when the list has
 * none with that id.
 */
#include "promotional_rates_state.h"

#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_promotional_rates/repository/cms_promotional_rates_repository.h"

#include <QPointer>

namespace zanth::promotional_rates {

namespace {

const char* const kFailure = "Не удалось загрузить предложения для сотрудников";

} // namespace

PromotionalRatesState::PromotionalRatesState(PromotionalRatesRepositoryLookup repository, QObject* parent)
    : NetworkState(parent), m_repository(std::move(repository)) {
    m_grouped.setBinding([this] { return group(m_collections.value()); });
    // Depends on both the id and the list. With id 7 set and no offer 7 listed the value is none,
    // and it turns into the offer once a load adds it.
    m_current.setBinding([this]() -> std::optional<CmsPromotionalRates> {
        const auto id = m_currentId.value();
        if (!id)
            return std::nullopt;
        for (const CmsPromotionalRates& offer : m_collections.value())
            if (offer.id == *id)
                return offer;
        return std::nullopt;
    });
}

// A load still waiting for its reply then finds its guard dead and leaves without touching the
// store.
PromotionalRatesState::~PromotionalRatesState() { m_lifetime.end(); }

PromotionalRatesGroups PromotionalRatesState::group(const QList<CmsPromotionalRates>& offers) {
    PromotionalRatesGroups groups;
    // Maps a section to its index in groups, since a hash keeps no order itself. Offers in
    // sections A, B, A give A at 0 and B at 1, with the first and third offer under A.
    QHash<QString, qsizetype> at;
    for (const CmsPromotionalRates& offer : offers) {
        auto found = at.constFind(offer.section);
        if (found == at.constEnd()) {
            // The new group's index is the size before the append, so these two steps must keep
            // their order.
            found = at.insert(offer.section, groups.size());
            groups.append({offer.section, {}});
        }
        groups[*found].second.append(offer);
    }
    return groups;
}

QCoro::Task<ListLoadResult<CmsPromotionalRates>> PromotionalRatesState::load(std::optional<std::int64_t> id) {
    CmsPromotionalRatesRepository* repository = m_repository ? m_repository() : nullptr;
    if (!repository)
        co_return ListLoadResult<CmsPromotionalRates>::failure(QString::fromUtf8(kFailure));
    auto loading = repository->loadPromotionalRates(id);
    co_return co_await std::move(loading);
}

QCoro::Task<void> PromotionalRatesState::initialize() {
    setLoading(false);
    auto loading = loadPromotionalRates();
    co_await std::move(loading);
}

QCoro::Task<void> PromotionalRatesState::refresh() {
    {
        PropertyBatch batch;
        setLoading(false);
        m_collections = QList<CmsPromotionalRates>();
    }
    auto loading = loadPromotionalRates();
    co_await std::move(loading);
}

QCoro::Task<void> PromotionalRatesState::loadPromotionalRates() {
    if (isLoading())
        co_return;
    const auto guard = m_lifetime.guard();
    begin();
    auto loading = load(std::nullopt);
    const ListLoadResult<CmsPromotionalRates> result = co_await std::move(loading);
    if (!guard.alive())
        co_return;
    PropertyBatch batch;
    // A failed load keeps the offers already listed; a success without items empties the list.
    if (result.isSuccess())
        m_collections = result.items.value_or(QList<CmsPromotionalRates>());
    // The retry may run long after this call, so it holds a QPointer, which turns null when the
    // store is deleted.
    QPointer<PromotionalRatesState> self(this);
    finish(result, [self] {
        if (self)
            spawn(self.data(), self->loadPromotionalRates(), "PromotionalRatesState::loadPromotionalRates");
    }, false);
}

QCoro::Task<void> PromotionalRatesState::loadPromotionalRatesById(std::int64_t id) {
    if (isLoading())
        co_return;
    const auto guard = m_lifetime.guard();
    begin();
    auto loading = load(id);
    const ListLoadResult<CmsPromotionalRates> result = co_await std::move(loading);
    if (!guard.alive())
        co_return;
    PropertyBatch batch;
    // A search that finds nothing changes nothing: the page then shows that nothing was found.
    if (result.isSuccess() && result.items && !result.items->isEmpty()) {
        QList<CmsPromotionalRates> list = m_collections.value();
        // Reloading offer 7 in a list of 5, 7, 9 gives 5, 9, 7: the old copy goes, so the offer is
        // not listed twice, and the new one joins the end.
        list.removeIf([id](const CmsPromotionalRates& offer) { return offer.id == id; });
        list.append(result.items->first());
        m_collections = std::move(list);
    }
    QPointer<PromotionalRatesState> self(this);
    finish(result, [self, id] {
        if (self)
            spawn(self.data(), self->loadPromotionalRatesById(id), "PromotionalRatesState::loadPromotionalRatesById");
    }, false);
}

void PromotionalRatesState::setCurrentPromotionalRateById(std::int64_t id) {
    m_currentId = id;
    for (const CmsPromotionalRates& offer : m_collections.value())
        if (offer.id == id)
            return;
    spawn(this, loadPromotionalRatesById(id), "PromotionalRatesState::setCurrentPromotionalRateById");
}

QString PromotionalRatesState::toString() const {
    QStringList ids;
    for (const CmsPromotionalRates& offer : m_collections.value())
        ids << QString::number(offer.id);
    QStringList groups;
    for (const auto& entry : m_grouped.value())
        groups << entry.first + QStringLiteral(": ") + QString::number(entry.second.size());
    const auto current = m_current.value();
    const auto id = m_currentId.value();
    // One arg call with four texts fills them in a single pass, so a section name containing %4 is
    // not itself replaced.
    return QStringLiteral("collections: [%1]\ncurrentPromotionalRateId: %2\ngroupedByCategory: {%3}\n"
                          "currentPromotionalRate: %4")
        .arg(ids.join(QStringLiteral(", ")), id ? QString::number(*id) : QStringLiteral("null"),
             groups.join(QStringLiteral(", ")), current ? QString::number(current->id) : QStringLiteral("null"));
}

} // namespace zanth::promotional_rates
