/*
 * Talks to the board's backend: searches and reads ads and categories, and creates, edits and
 * removes ads with their photos and cover. Plain calls build a JSON body and a URL and leave
 * sending, parsing and error texts to loadResult() or loadListResult(). Creating and updating are
 * chains: the ad's own request goes first and ends the chain if it fails, then the file steps run
 * one after another through the storage repository and the cover call. A failed upload, deletion
 * or cover change there is added to the result's errors without undoing the saved ad.
 */
#include "billboards_repository.h"

#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/load_result_mixin.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/repositories/storage_repository.h"
#include "zanth_common/utils/json.h"

namespace zanth::billboards {

namespace bj = boost::json;

namespace {

// Stricter success test for the create, update and cover requests: the flag alone is not enough,
// the reply must hold an ad too. createBillboard() and updateBillboard() read the ad out of the
// result right after checking for success.
std::optional<bool> successWithAd(const BillboardResponse& r) { return r.success && r.data != nullptr; }

// Turns a file step's message into an entry for the errors of an otherwise successful result; the
// first field stays empty.
BaseResponseError partialError(const QString& text) { return BaseResponseError{QString(), text}; }

// An absent value becomes JSON null, so the key is still sent rather than left out of the body.
bj::value categoryJson(const std::optional<BillboardCategory>& c) { return c ? bj::value(c->toJson()) : bj::value(); }
bj::value cityJson(const std::optional<City>& c) { return c ? bj::value(c->toJson()) : bj::value(); }

} // namespace

BillboardsRepository::BillboardsRepository(ApiClient& api, const UserErrors& userErrors, StorageRepository& storage)
    : m_api(&api), m_userErrors(&userErrors), m_storage(&storage) {}

QString BillboardsRepository::baseUrl() const { return m_api->backendUrl() + QStringLiteral("/lumo-billboard/api/v1"); }

QCoro::Task<ListLoadResult<BillboardPtr>> BillboardsRepository::fetchBillboardsByFilters(QList<BillboardFilter> filters,
                                                                                         std::int64_t page) {
    const bj::value body =
        bj::object{{"filters", filtersJson(filters)}, {"sorts", bj::array()}, {"page", page}, {"size", kPageSize}};
    const QString url = path(QStringLiteral("/billboard/search"));
    // This function is no coroutine: it returns the task and its locals are gone while the request
    // may still be running. The request lambda therefore holds copies of the pointer, the URL and
    // the body, and does not capture `this`. The other request lambdas here follow the same
    // pattern.
    ApiClient* api = m_api;
    return loadListResult<BillboardPtr, BillboardsResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить объявления"),
        [](const bj::value* json) { return BillboardsResponse::fromJson(json); },
        [api, url, body]() { return api->post(url, body); },
        [](const BillboardsResponse& r) {
            return ListLoadResult<BillboardPtr>::success(r.data, r.total, r.page, r.limit);
        },
        QStringLiteral("Загрузка объявлений с фильтрами"));
}

// Does not pass successWithAd, so the mapping hands r.data on whether or not it holds an ad.
QCoro::Task<LoadResult<BillboardPtr>> BillboardsRepository::fetchBillboardById(std::int64_t id) {
    const QString url = path(QStringLiteral("/billboard/") + QString::number(id));
    ApiClient* api = m_api;
    return loadResult<BillboardPtr, BillboardResponse>(
        *m_userErrors, QStringLiteral("Не удалить загрузить объявление"),
        [](const bj::value* json) { return BillboardResponse::fromJson(json); }, [api, url]() { return api->get(url); },
        [](const BillboardResponse& r) { return LoadResult<BillboardPtr>::success(r.data); },
        QStringLiteral("Загрузка объявления №") + QString::number(id));
}

QCoro::Task<ListLoadResult<BillboardCategory>> BillboardsRepository::fetchCategories() {
    const QString url = path(QStringLiteral("/categories/list"));
    ApiClient* api = m_api;
    return loadListResult<BillboardCategory, BillboardsCategoriesResponse>(
        *m_userErrors, QStringLiteral("Не удалить загрузить категории объявлений"),
        [](const bj::value* json) { return BillboardsCategoriesResponse::fromJson(json); },
        [api, url]() { return api->get(url); },
        [](const BillboardsCategoriesResponse& r) {
            return ListLoadResult<BillboardCategory>::success(r.data, r.total, r.page, r.limit);
        },
        QStringLiteral("Загрузка категорий объявлений"));
}

// Removal is an edit: a PATCH to the address that updates use, carrying just the id and the
// deleted flag.
QCoro::Task<LoadResult<BillboardPtr>> BillboardsRepository::removeBillboard(std::int64_t id) {
    const bj::value body = bj::object{{"id", id}, {"isDeleted", true}};
    const QString url = path(QStringLiteral("/billboard"));
    ApiClient* api = m_api;
    return loadResult<BillboardPtr, BillboardResponse>(
        *m_userErrors, QStringLiteral("Не удалось удалить объявление"),
        [](const bj::value* json) { return BillboardResponse::fromJson(json); },
        [api, url, body]() { return api->patch(url, body); },
        [](const BillboardResponse& r) { return LoadResult<BillboardPtr>::success(r.data); },
        QStringLiteral("Удаление объявления"));
}

// The mapping ignores what the reply holds: once it is reached, the result is true.
QCoro::Task<LoadResult<bool>> BillboardsRepository::removeBillboardCoverPhoto(std::int64_t id) {
    const QString url = path(QStringLiteral("/billboard/partial/remove/cover/") + QString::number(id));
    ApiClient* api = m_api;
    return loadResult<bool, BoolResponse>(
        *m_userErrors, QStringLiteral("Не удалось удалить обложку объявления"),
        [](const bj::value* json) { return BoolResponse::fromJson(json); }, [api, url]() { return api->get(url); },
        [](const BoolResponse&) { return LoadResult<bool>::success(true); },
        QStringLiteral("Удаление обложки объявления"));
}

QCoro::Task<LoadResult<QList<StorageFile>>> BillboardsRepository::uploadFiles(BillboardPtr billboard,
                                                                             QList<PickedFile> files) {
    // The storage ties files to an ad by its id as text, so id 57 gives "57". A null ad or one
    // without an id gives an empty string.
    const QString objId = billboard && billboard->id() ? QString::number(*billboard->id()) : QString();
    auto uploading = m_storage->uploadFiles(std::move(files), objId);
    FilesUploadResult uploaded = co_await std::move(uploading);
    LoadResult<QList<StorageFile>> result;
    // The two result types differ but share a base. Copying the base part carries over the outcome
    // and its error details; the file list is then set separately.
    static_cast<BaseLoadResult&>(result) = static_cast<const BaseLoadResult&>(uploaded);
    result.data = uploaded.data;
    co_return result;
}

QCoro::Task<LoadResult<bool>> BillboardsRepository::deleteFiles(QStringList ids) {
    auto deleting = m_storage->deleteFiles(std::move(ids));
    co_return co_await std::move(deleting);
}

// Sets the cover in up to two requests. A picked file is uploaded first and the id of the stored
// file is used; a file already in storage supplies its id directly. The ad is then patched with
// that id.
QCoro::Task<LoadResult<BillboardPtr>> BillboardsRepository::updateBillboardCover(BillboardPtr billboard,
                                                                                BillboardCover cover) {
    // Built up front because every failing exit uses it, including the request itself; a null ad
    // just leaves the title off.
    const QString failure =
        QStringLiteral("Не удалось установить обложку объявлению: ") + (billboard ? billboard->title() : QString());
    std::optional<std::int64_t> coverId;
    if (const auto* picked = std::get_if<PickedFile>(&cover)) {
        auto uploading = uploadFiles(billboard, {*picked});
        const LoadResult<QList<StorageFile>> uploaded = co_await std::move(uploading);
        // The upload's own message gives way to the cover text, but its request id and the
        // no-connection flag are kept for the caller.
        if (!uploaded.isSuccess())
            co_return LoadResult<BillboardPtr>::failure(failure, uploaded.requestId, uploaded.noConnection);
        if (uploaded.data && !uploaded.data->isEmpty())
            coverId = uploaded.data->first().id;
    } else {
        coverId = std::get<StorageFile>(cover).id;
    }
    // Also catches an upload that succeeded yet returned no file, or a file without an id.
    if (!coverId || !billboard || !billboard->id())
        co_return LoadResult<BillboardPtr>::failure(failure);
    // Only these two fields are sent: for ad 57 and an uploaded file 91 the body is {"id": 57,
    // "coverId": 91}.
    const bj::value body = bj::object{{"id", *billboard->id()}, {"coverId", *coverId}};
    const QString url = path(QStringLiteral("/billboard"));
    ApiClient* api = m_api;
    auto patching = loadResult<BillboardPtr, BillboardResponse>(
        *m_userErrors, failure, [](const bj::value* json) { return BillboardResponse::fromJson(json); },
        [api, url, body]() { return api->patch(url, body); },
        [](const BillboardResponse& r) { return LoadResult<BillboardPtr>::success(r.data); },
        QStringLiteral("Обновление облолжки объявления"), &successWithAd);
    co_return co_await std::move(patching);
}

// Posts the ad first, since photos and cover are attached by the id the server gives it. If the
// post fails, nothing is uploaded. Once it succeeds the result is a success even when a file step
// fails, so callers need to look at its errors as well.
QCoro::Task<LoadResult<BillboardPtr>> BillboardsRepository::createBillboard(
    std::optional<BillboardCategory> category, std::optional<City> city, std::optional<BillboardCover> cover,
    QString description, QList<PickedFile> photos, OfferType offerType, QString title) {
    // updateBillboardCover() uploads a picked cover itself, so it is taken out of the photos to
    // avoid sending it twice. With photos a.jpg and b.jpg and b.jpg as the cover, uploadFiles()
    // here gets a.jpg alone. Files are matched by path.
    if (cover)
        if (const auto* picked = std::get_if<PickedFile>(&*cover))
            photos.removeIf([picked](const PickedFile& f) { return f.path == picked->path; });
    bj::object body;
    body["title"] = json::fromQString(title);
    body["category"] = categoryJson(category);
    body["city"] = cityJson(city);
    body["description"] = json::fromQString(description);
    body["offerType"] = json::fromQString(offerTypeText(offerType));
    // A new ad goes out in the moderation status whatever the caller passes; there is no parameter
    // for it.
    body["status"] = json::fromQString(billBoardStatusText(BillBoardStatus::moderation));
    const bj::value sent = std::move(body);
    const QString url = path(QStringLiteral("/billboard/add"));
    ApiClient* api = m_api;
    auto posting = loadResult<BillboardPtr, BillboardResponse>(
        *m_userErrors, QStringLiteral("Не удалось создать объявление"),
        [](const bj::value* json) { return BillboardResponse::fromJson(json); },
        [api, url, sent]() { return api->post(url, sent); },
        [](const BillboardResponse& r) { return LoadResult<BillboardPtr>::success(r.data); },
        QStringLiteral("Создание объявления"), &successWithAd);
    LoadResult<BillboardPtr> created = co_await std::move(posting);
    if (!created.isSuccess())
        co_return created;
    const BillboardPtr ad = *created.data;
    QList<BaseResponseError> errors;
    if (!photos.isEmpty()) {
        auto uploading = uploadFiles(ad, photos);
        const auto uploaded = co_await std::move(uploading);
        if (!uploaded.isSuccess())
            errors.append(partialError(uploaded.errorMessage()));
    }
    // Runs even if the photos failed: the steps don't depend on each other, and each adds its own
    // error.
    if (cover) {
        auto covering = updateBillboardCover(ad, *cover);
        const auto covered = co_await std::move(covering);
        if (!covered.isSuccess())
            errors.append(partialError(covered.errorMessage()));
    }
    // Starts from a fresh success and adds the gathered errors and the id of the create request.
    // An entry in errors means the ad already exists, so calling createBillboard() again would
    // post another one.
    LoadResult<BillboardPtr> result = LoadResult<BillboardPtr>::success(ad);
    result.errors = errors;
    result.requestId = created.requestId;
    co_return result;
}

// Patches the ad's fields, then deletes the removed files, uploads the new photos and settles the
// cover, in that order. A null ad fails before any request, and a failed patch returns before any
// file is touched.
QCoro::Task<LoadResult<BillboardPtr>> BillboardsRepository::updateBillboard(QList<PickedFile> newPhotos,
                                                                           BillboardPtr billboard,
                                                                           std::optional<BillboardCover> cover,
                                                                           QList<StorageFile> removedFiles) {
    if (!billboard)
        co_return LoadResult<BillboardPtr>::failure(QStringLiteral("Не удалось обновить объявление"));
    bj::object body;
    body["id"] = billboard->id() ? bj::value(*billboard->id()) : bj::value();
    body["title"] = json::fromQString(billboard->title());
    body["category"] = categoryJson(billboard->category());
    body["city"] = cityJson(billboard->city());
    body["description"] = json::fromQString(billboard->description());
    body["offerType"] = json::fromQString(offerTypeText(billboard->offerType()));
    // Unlike creation, this sends the ad's current status, so a caller who wants another status
    // must set it on the ad beforehand.
    body["status"] = json::fromQString(billBoardStatusText(billboard->status()));
    const bj::value sent = std::move(body);
    const QString url = path(QStringLiteral("/billboard"));
    ApiClient* api = m_api;
    auto patching = loadResult<BillboardPtr, BillboardResponse>(
        *m_userErrors, QStringLiteral("Не удалось обновить объявление"),
        [](const bj::value* json) { return BillboardResponse::fromJson(json); },
        [api, url, sent]() { return api->patch(url, sent); },
        [](const BillboardResponse& r) { return LoadResult<BillboardPtr>::success(r.data); },
        QStringLiteral("Обновление объявления"), &successWithAd);
    LoadResult<BillboardPtr> updated = co_await std::move(patching);
    if (!updated.isSuccess())
        co_return updated;
    // As in creation, a picked cover leaves the photo list because the cover step uploads it.
    if (cover)
        if (const auto* picked = std::get_if<PickedFile>(&*cover))
            newPhotos.removeIf([picked](const PickedFile& f) { return f.path == picked->path; });
    QList<BaseResponseError> errors;
    if (!removedFiles.isEmpty()) {
        QStringList ids;
        // Files without an id are skipped: ids 4, none and 9 are sent as "4" and "9".
        for (const StorageFile& f : removedFiles)
            if (f.id)
                ids << QString::number(*f.id);
        auto deleting = deleteFiles(ids);
        const auto deleted = co_await std::move(deleting);
        if (!deleted.isSuccess())
            errors.append(partialError(deleted.errorMessage()));
    }
    if (!newPhotos.isEmpty()) {
        auto uploading = uploadFiles(billboard, newPhotos);
        const auto uploaded = co_await std::move(uploading);
        if (!uploaded.isSuccess())
            errors.append(partialError(uploaded.errorMessage()));
    }
    // No cover here means the ad should have none, not that the old one stays. To keep the current
    // cover the caller has to pass it as a StorageFile; its id is then simply patched in again.
    if (cover) {
        auto covering = updateBillboardCover(billboard, *cover);
        const auto covered = co_await std::move(covering);
        if (!covered.isSuccess())
            errors.append(partialError(covered.errorMessage()));
    } else if (billboard->id()) {
        // This result is not added to errors, unlike those of the other file steps.
        auto removing = removeBillboardCoverPhoto(*billboard->id());
        co_await std::move(removing);
    }
    // The ad handed back is the one from the patch reply, which was read before the file and cover
    // steps ran.
    LoadResult<BillboardPtr> result = LoadResult<BillboardPtr>::success(*updated.data);
    result.errors = errors;
    result.requestId = updated.requestId;
    co_return result;
}

} // namespace zanth::billboards
