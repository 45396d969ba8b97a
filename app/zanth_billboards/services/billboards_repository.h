#pragma once

#include "zanth_billboards/models/billboard.h"
#include "zanth_billboards/models/billboard_filter.h"
#include "zanth_common/models/load_result.h"

#include <QCoroTask>
#include <QList>

#include <cstdint>
#include <optional>

namespace zanth {
class ApiClient;
class StorageRepository;
class UserErrors;
} // namespace zanth

namespace zanth::billboards {

// The client of the ads-board service. Keeps no state; every call ends in a result, never throws.
class BillboardsRepository {
public:
    static constexpr int kPageSize = 10;

    // All three must outlive the repository and its calls.
    BillboardsRepository(ApiClient& api, const UserErrors& userErrors, StorageRepository& storage);

    // The back end's address + "/lumo-billboard/api/v1".
    QString baseUrl() const;

    QCoro::Task<ListLoadResult<BillboardPtr>> fetchBillboardsByFilters(QList<BillboardFilter> filters,
                                                                       std::int64_t page);
    QCoro::Task<LoadResult<BillboardPtr>> fetchBillboardById(std::int64_t id);
    QCoro::Task<ListLoadResult<BillboardCategory>> fetchCategories();
    // Marks the ad deleted; the service has no delete request.
    QCoro::Task<LoadResult<BillboardPtr>> removeBillboard(std::int64_t id);

    // Sends the new ad as MODERATION, then its photos and its cover. Once the ad is made the
    // result is a success; a failed photo or cover step is one entry of its errors. `photos` is
    // the caller's copy: a photo that is the cover is sent once, as the cover.
    QCoro::Task<LoadResult<BillboardPtr>> createBillboard(std::optional<BillboardCategory> category,
                                                          std::optional<City> city,
                                                          std::optional<BillboardCover> cover, QString description,
                                                          QList<PickedFile> photos, OfferType offerType,
                                                          QString title);
    // Sends the ad's fields, then drops the removed files, uploads the new photos and sets the
    // cover (or, without one, removes it on the server). Partial failures as for creation.
    QCoro::Task<LoadResult<BillboardPtr>> updateBillboard(QList<PickedFile> newPhotos, BillboardPtr billboard,
                                                          std::optional<BillboardCover> cover,
                                                          QList<StorageFile> removedFiles);
    QCoro::Task<LoadResult<BillboardPtr>> updateBillboardCover(BillboardPtr billboard, BillboardCover cover);
    QCoro::Task<LoadResult<bool>> removeBillboardCoverPhoto(std::int64_t id);

    QCoro::Task<LoadResult<QList<StorageFile>>> uploadFiles(BillboardPtr billboard, QList<PickedFile> files);
    QCoro::Task<LoadResult<bool>> deleteFiles(QStringList ids);

private:
    QString path(const QString& tail) const { return baseUrl() + tail; }

    ApiClient* m_api;
    const UserErrors* m_userErrors;
    StorageRepository* m_storage;
};

} // namespace zanth::billboards
