/*
 * Pages through the shop's products, loads one product with its pictures and orders it. The list
 * grows page by page without repeating an id, and a generation number raised by refresh keeps a
 * late page of the old list out of the new one. A single product is loaded first, and its pictures
 * are then handed to the image view state it owns. A successful order is put into the profile
 * state, if there is one, whose wallet is reloaded, so that the balance isOrderAvailable reads
 * follows the purchase.
 */
#include "motivation_market_states.h"

#include "zanth_common/stores/base/property_batch.h"
#include "zanth_motivation/services/motivation_repository.h"
#include "zanth_motivation/stores/motivation_profile_state.h"

#include <QSet>

namespace zanth::motivation {

int MotivationImageViewState::setImageIndex(int index) {
    m_imageIndex = index;
    return index;
}

// The index and the list are set separately, so the range is checked here, on reading. With three
// pictures, 0 to 2 give a picture, while -1 and 3 give nothing.
std::optional<StorageFile> MotivationImageViewState::imageAtCurrentIndex() const {
    const QList<StorageFile>& images = m_images.value();
    const int index = m_imageIndex;
    if (images.isEmpty() || index < 0 || index >= images.size())
        return std::nullopt;
    return images.at(index);
}

QList<QUrl> MotivationImageViewState::imagesUrls(const QString& storageBase) const {
    QList<QUrl> out;
    for (const StorageFile& f : m_images.value())
        out.append(f.url(storageBase));
    return out;
}

void MotivationImageViewState::initialize(const std::optional<QList<StorageFile>>& files) {
    m_images = files.value_or(QList<StorageFile>());
}

// The pictures stay until the next initialize replaces them; just the index goes back to the
// first.
void MotivationImageViewState::dispose() {
    m_imageIndex = 0;
}

MotivationProductsState::MotivationProductsState(MotivationServices services, bool firstPageOnly, QObject* parent)
    : NetworkState(parent), m_services(std::move(services)), m_firstPageOnly(firstPageOnly) {
    // The binding is evaluated again when a property it reads changes. Before a first total is
    // known there is more to ask for; with a total of 45, 40 listed products give true and 45 give
    // false.
    m_canLoadMore.setBinding([this] {
        if (m_pagingEnded.value())
            return false;
        const std::optional<std::int64_t> total = m_total.value();
        return !total || m_products.value().size() < *total;
    });
}

QCoro::Task<void> MotivationProductsState::initialize() {
    // Lets a store that was disposed be used again: the lifetime must run before loadProducts
    // takes its guard.
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    auto refreshing = refresh();
    co_await std::move(refreshing);
}

QCoro::Task<void> MotivationProductsState::refresh() {
    {
        PropertyBatch batch;
        m_products = QList<MotivationMarketProduct>();
        m_pagingEnded = false;
        // Raised along with the emptying, so a page still on its way for the old list no longer
        // matches in loadProducts and is not appended to the new one.
        ++m_generation;
    }
    auto loading = loadProducts();
    co_await std::move(loading);
}

QCoro::Task<void> MotivationProductsState::loadProducts() {
    const auto guard = m_lifetime.guard();
    MotivationRepository* repository = m_services.repo();
    begin();
    const quint64 generation = m_generation;
    // The next page follows from the number listed, by integer division. If a page held 20, an
    // empty list would ask for page 0 and 40 products for page 2.
    const std::int64_t page = m_firstPageOnly ? 0 : m_products.value().size() / kProductsPageSize;
    ListLoadResult<MotivationMarketProduct> result = ListLoadResult<MotivationMarketProduct>::failure(noServiceText());
    if (repository) {
        auto fetching = repository->fetchProducts(page);
        result = co_await std::move(fetching);
    }
    if (!guard.alive())
        co_return;
    if (result.isSuccess() && generation == m_generation) {
        PropertyBatch batch;
        QList<MotivationMarketProduct> list = m_products;
        // Ids join the set as their products are appended, so a repeat within the new page is
        // skipped as well as one from an earlier page.
        QSet<std::int64_t> ids;
        for (const MotivationMarketProduct& p : list)
            ids.insert(p.id);
        const qsizetype before = list.size();
        for (const MotivationMarketProduct& p : result.items.value_or(QList<MotivationMarketProduct>())) {
            if (!ids.contains(p.id)) {
                ids.insert(p.id);
                list.append(p);
            }
        }
        m_total = result.total;
        // Say 40 are listed, the total is 45 and the page held known ids only: the count stays 40,
        // the next call would work out the same page number, and loading would go round in
        // circles.
        if (list.size() == before && list.size() < result.total)
            m_pagingEnded = true;
        m_products = list;
    }
    // Reached for an outdated page too; what is skipped for it is the list and the total.
    finish(result, retryOf(this, [](MotivationProductsState& s) { return s.loadProducts(); },
                           "MotivationProductsState::loadProducts"),
           false);
}

void MotivationProductsState::dispose() {
    m_lifetime.end();
    setLoading(false);
}

MotivationProductState::MotivationProductState(MotivationServices services, std::int64_t productId,
                                               std::function<MotivationProfileState*()> profile, QObject* parent)
    : NetworkState(parent), m_services(std::move(services)), m_productId(productId), m_profile(std::move(profile)),
      m_imageViewState(new MotivationImageViewState(this)) {}

// A balance equal to the price is enough: 500 points cover a price of 500, 499 do not. Without a
// profile or a wallet the balance counts as 0.
bool MotivationProductState::isOrderAvailable() const {
    const std::int64_t price = m_product.value() ? m_product.value()->price : 0;
    MotivationProfileState* profile = m_profile ? m_profile() : nullptr;
    const std::optional<MotivationWallet> wallet = profile ? profile->wallet() : std::nullopt;
    return (wallet ? wallet->totalAvailable : 0) >= price;
}

// The pictures come from the loaded product, so they have to wait for it. Without a product the
// viewer gets an empty list.
QCoro::Task<void> MotivationProductState::initialize() {
    const auto guard = m_lifetime.guard();
    auto loading = loadProduct();
    co_await std::move(loading);
    if (!guard.alive())
        co_return;
    const std::optional<MotivationProduct> product = m_product;
    m_imageViewState->initialize(product ? std::optional<QList<StorageFile>>(product->images()) : std::nullopt);
}

QCoro::Task<void> MotivationProductState::loadProduct() {
    const auto guard = m_lifetime.guard();
    MotivationRepository* repository = m_services.repo();
    setLoading(true);
    LoadResult<MotivationProduct> result = LoadResult<MotivationProduct>::failure(noServiceText());
    if (repository) {
        auto fetching = repository->fetchProductById(m_productId);
        result = co_await std::move(fetching);
    }
    if (!guard.alive())
        co_return;
    if (result.isSuccess())
        m_product = result.data;
    finish(result, retryOf(this, [](MotivationProductState& s) { return s.loadProduct(); },
                           "MotivationProductState::loadProduct"));
}

QCoro::Task<void> MotivationProductState::orderProduct() {
    // A second confirmation, or the no-connection page's retry, while one order runs would
    // spend the points twice.
    if (m_isConfirmInProcess)
        co_return;
    const auto guard = m_lifetime.guard();
    MotivationRepository* repository = m_services.repo();
    // Nothing suspends between the check at the top and this line, so two calls cannot both get
    // past the check.
    m_isConfirmInProcess = true;
    LoadResult<MotivationOrder> result = LoadResult<MotivationOrder>::failure(noServiceText());
    if (repository) {
        auto ordering = repository->orderProduct(m_productId);
        result = co_await std::move(ordering);
    }
    if (!guard.alive())
        co_return;
    if (result.isSuccess() && result.data) {
        m_orderSuccess = true;
        if (MotivationProfileState* profile = m_profile ? m_profile() : nullptr) {
            // The order goes into the profile's list directly, without fetching the orders again.
            // The wallet is spawned on the profile and not awaited, so the confirmation does not
            // wait for the new balance.
            profile->insertOrder(*result.data);
            spawn(profile, profile->loadWallet(), "MotivationProfileState::loadWallet");
        }
        m_isConfirmInProcess = false;
        co_return;
    }
    if (result.noConnection) {
        EventBus::instance().post(NoInternetConnectionException::make(retryOf(
            this, [](MotivationProductState& s) { return s.orderProduct(); }, "MotivationProductState::orderProduct")));
    } else {
        setError(result.errorMessage());
        setRequestId(result.requestId.value_or(QString()));
    }
    m_isConfirmInProcess = false;
}

void MotivationProductState::dispose() {
    m_lifetime.end();
    setLoading(false);
    // An order cut short by its guard returns without lowering the flag, so it is lowered here.
    m_isConfirmInProcess = false;
    m_product = std::nullopt;
    m_imageViewState->dispose();
}

} // namespace zanth::motivation
