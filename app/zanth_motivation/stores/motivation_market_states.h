/*
 * Declares the states behind the shop: a paged product list, a single product with its order, and
 * the picture viewer that the product state owns. Their values live in QProperty members and are
 * handed out as plain values and as bindables, so a view can bind to them and follow changes. The
 * product state reaches the profile through a callback, reading the wallet from it and handing new
 * orders to it.
 */
#pragma once

#include "zanth_common/utils/async/lifetime.h"
#include "zanth_motivation/models/market_models.h"
#include "zanth_motivation/stores/motivation_services.h"

#include <QProperty>

namespace zanth::motivation {

class MotivationProfileState;

// The pictures of one product and the one shown.
class MotivationImageViewState : public QObject {
public:
    using QObject::QObject;

    QList<StorageFile> images() const { return m_images; }
    QBindable<QList<StorageFile>> bindableImages() { return &m_images; }
    int imageIndex() const { return m_imageIndex; }
    QBindable<int> bindableImageIndex() { return &m_imageIndex; }
    // Stores any index as given and returns it; imageAtCurrentIndex does the range check.
    int setImageIndex(int index);
    std::optional<StorageFile> imageAtCurrentIndex() const;
    QList<QUrl> imagesUrls(const QString& storageBase) const;

    // No files and an empty list come to the same: nothing to show.
    void initialize(const std::optional<QList<StorageFile>>& files);
    void dispose();

private:
    QProperty<QList<StorageFile>> m_images;
    QProperty<int> m_imageIndex{0};
};

// The shop's pages of products, without two of one id.
class MotivationProductsState : public NetworkState {
public:
    // pageOnly: the module's first page, which never asks for another.
    explicit MotivationProductsState(MotivationServices services, bool firstPageOnly = false,
                                     QObject* parent = nullptr);

    QList<MotivationMarketProduct> products() const { return m_products; }
    QBindable<QList<MotivationMarketProduct>> bindableProducts() { return &m_products; }
    // Empty until a first page has loaded, which differs from a total of 0: with no total
    // canLoadMore can be true, with 0 it is false.
    std::optional<std::int64_t> totalProducts() const { return m_total; }
    bool canLoadMore() const { return m_canLoadMore; }
    QBindable<bool> bindableCanLoadMore() { return &m_canLoadMore; }

    QCoro::Task<void> initialize();
    QCoro::Task<void> refresh();
    QCoro::Task<void> loadProducts();
    void dispose();

private:
    MotivationServices m_services;
    bool m_firstPageOnly = false;
    Lifetime m_lifetime;
    QProperty<QList<MotivationMarketProduct>> m_products;
    QProperty<std::optional<std::int64_t>> m_total;
    // Set when a page brought no new id although the total promised more; refresh takes it back.
    // As a property it makes the binding of m_canLoadMore react.
    QProperty<bool> m_pagingEnded{false};
    // Bound in the constructor. Assigning a value to it would remove the binding, so change what
    // it is computed from instead.
    QProperty<bool> m_canLoadMore;
    quint64 m_generation = 0;
};

// The product page's product and its order.
class MotivationProductState : public NetworkState {
public:
    MotivationProductState(MotivationServices services, std::int64_t productId,
                           std::function<MotivationProfileState*()> profile, QObject* parent = nullptr);

    std::int64_t productId() const { return m_productId; }
    MotivationImageViewState& imageViewState() { return *m_imageViewState; }
    std::optional<MotivationProduct> product() const { return m_product; }
    QBindable<std::optional<MotivationProduct>> bindableProduct() { return &m_product; }
    bool isConfirmInProcess() const { return m_isConfirmInProcess; }
    QBindable<bool> bindableIsConfirmInProcess() { return &m_isConfirmInProcess; }
    bool orderSuccess() const { return m_orderSuccess; }
    // orderProduct sets the flag to true and nothing in this class puts it back, so the caller
    // that has shown the success does that here.
    void setOrderSuccess(bool value) { m_orderSuccess = value; }
    QBindable<bool> bindableOrderSuccess() { return &m_orderSuccess; }
    // The balance covers the price.
    bool isOrderAvailable() const;

    QCoro::Task<void> initialize();
    // Orders the product once: a call while an order runs returns at once.
    QCoro::Task<void> orderProduct();
    void dispose();

private:
    QCoro::Task<void> loadProduct();

    MotivationServices m_services;
    std::int64_t m_productId = 0;
    // May be empty or return null; both count as having no profile.
    std::function<MotivationProfileState*()> m_profile;
    // A QObject child of this state, which deletes it.
    MotivationImageViewState* m_imageViewState;
    Lifetime m_lifetime;
    QProperty<std::optional<MotivationProduct>> m_product;
    QProperty<bool> m_isConfirmInProcess{false};
    QProperty<bool> m_orderSuccess{false};
};

} // namespace zanth::motivation
