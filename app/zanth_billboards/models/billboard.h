#pragma once

#include "zanth_common/models/base_response.h"
#include "zanth_common/models/files/picked_file.h"
#include "zanth_common/models/files/storage_file.h"
#include "zanth_common/models/user/user_responses.h"
#include "zanth_common/models/user/zanth_user.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QProperty>
#include <QString>

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>

class QTimeZone;

namespace zanth::billboards {

// Whether an ad gives something away or asks for something.
enum class OfferType { give, accept, unknown };

// "GIVE", "ACCEPT"; "unknown" for the third.
QString offerTypeText(OfferType type);
// Any text but the two gives unknown.
OfferType offerTypeFromText(const QString& text);
// "Отдаю", "Приму", "Неизвестно".
QString offerTypeLabel(OfferType type);

enum class BillBoardStatus { active, archive, rejected, moderation, unknown };

// "ACTIVE", "ARCHIVED " (the service's own spelling, with its trailing blank), "REJECTED",
// "MODERATION"; "unknown" for the last.
QString billBoardStatusText(BillBoardStatus status);
BillBoardStatus billBoardStatusFromText(const QString& text);

// An ad's category; the board compares them by value.
struct BillboardCategory {
    std::optional<std::int64_t> id;
    std::optional<std::int64_t> categoryLevel;
    std::optional<QString> name;
    std::optional<std::int64_t> parentId;

    // Throws json::ReadError on a value of the wrong type.
    static BillboardCategory fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
    bool operator==(const BillboardCategory&) const = default;
};

// The picture an ad shows first: picked on this machine, or already kept by the file storage.
using BillboardCover = std::variant<PickedFile, StorageFile>;

// One ad. A list row and the ad's page hold the same object, so an edit shows in both at once;
// the fields the stores change are bindable.
class Billboard : public QObject {
    Q_OBJECT
public:
    explicit Billboard(std::optional<std::int64_t> id = std::nullopt, OfferType offerType = OfferType::unknown,
                       std::optional<ZanthUser> author = std::nullopt, QObject* parent = nullptr);

    // Throws json::ReadError on a value of the wrong type (a "billboardFiles" that is no list
    // among them). `zone` turns "created" into local time.
    static std::shared_ptr<Billboard> fromJson(const boost::json::object& o, const QTimeZone& zone);
    static std::shared_ptr<Billboard> fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
    std::shared_ptr<Billboard> clone() const;

    std::optional<std::int64_t> id() const { return m_id; }
    const std::optional<ZanthUser>& author() const { return m_author; }

    QString title() const { return m_title.value(); }
    void setTitle(const QString& v) { m_title = v; }
    QBindable<QString> bindableTitle() { return &m_title; }
    std::optional<BillboardCategory> category() const { return m_category.value(); }
    void setCategory(const std::optional<BillboardCategory>& v) { m_category = v; }
    QBindable<std::optional<BillboardCategory>> bindableCategory() { return &m_category; }
    QString description() const { return m_description.value(); }
    void setDescription(const QString& v) { m_description = v; }
    QBindable<QString> bindableDescription() { return &m_description; }
    std::optional<QDateTime> created() const { return m_created.value(); }
    void setCreated(const std::optional<QDateTime>& v) { m_created = v; }
    QBindable<std::optional<QDateTime>> bindableCreated() { return &m_created; }
    BillBoardStatus status() const { return m_status.value(); }
    void setStatus(BillBoardStatus v) { m_status = v; }
    QBindable<BillBoardStatus> bindableStatus() { return &m_status; }
    OfferType offerType() const { return m_offerType.value(); }
    void setOfferType(OfferType v) { m_offerType = v; }
    QBindable<OfferType> bindableOfferType() { return &m_offerType; }
    std::optional<std::int64_t> coverId() const { return m_coverId.value(); }
    void setCoverId(const std::optional<std::int64_t>& v) { m_coverId = v; }
    QBindable<std::optional<std::int64_t>> bindableCoverId() { return &m_coverId; }
    std::optional<City> city() const { return m_city.value(); }
    void setCity(const std::optional<City>& v) { m_city = v; }
    QBindable<std::optional<City>> bindableCity() { return &m_city; }
    std::optional<QList<StorageFile>> billboardFiles() const { return m_billboardFiles.value(); }
    void setBillboardFiles(const std::optional<QList<StorageFile>>& v) { m_billboardFiles = v; }
    QBindable<std::optional<QList<StorageFile>>> bindableBillboardFiles() { return &m_billboardFiles; }

    // Derived, and followed by bindings that read them.
    bool hasPhotos() const { return m_hasPhotos.value(); }
    QBindable<bool> bindableHasPhotos() { return &m_hasPhotos; }
    // The first file carrying coverId; never guessed from the other photos.
    std::optional<StorageFile> coverPhoto() const { return m_coverPhoto.value(); }
    QBindable<std::optional<StorageFile>> bindableCoverPhoto() { return &m_coverPhoto; }
    bool hasCover() const { return m_coverPhoto.value().has_value(); }

    // Over id, title, category, description, author, created, status, offerType, coverId, city
    // and billboardFiles.
    bool sameValue(const Billboard& other) const;

private:
    std::optional<std::int64_t> m_id;
    std::optional<ZanthUser> m_author;
    QProperty<QString> m_title;
    QProperty<std::optional<BillboardCategory>> m_category;
    QProperty<QString> m_description;
    QProperty<std::optional<QDateTime>> m_created;
    QProperty<BillBoardStatus> m_status{BillBoardStatus::unknown};
    QProperty<OfferType> m_offerType;
    QProperty<std::optional<std::int64_t>> m_coverId;
    QProperty<std::optional<City>> m_city;
    QProperty<std::optional<QList<StorageFile>>> m_billboardFiles;
    QProperty<bool> m_hasPhotos;
    QProperty<std::optional<StorageFile>> m_coverPhoto;
};

using BillboardPtr = std::shared_ptr<Billboard>;

// Two ads, or two empty pointers, of one value.
bool sameBillboard(const BillboardPtr& a, const BillboardPtr& b);

struct BillboardResponse : BaseResponse {
    BillboardPtr data;
    static BillboardResponse fromJson(const boost::json::value* json);
};

struct BillboardsResponse : BaseListResponse {
    QList<BillboardPtr> data;
    static BillboardsResponse fromJson(const boost::json::value* json);
};

struct BillboardsCategoriesResponse : BaseListResponse {
    QList<BillboardCategory> data;
    static BillboardsCategoriesResponse fromJson(const boost::json::value* json);
};

} // namespace zanth::billboards

Q_DECLARE_METATYPE(zanth::billboards::BillboardPtr)
