#pragma once

#include "zanth_motivation/models/campaign_models.h"

namespace zanth::motivation {

struct MotivationProduct {
    std::int64_t id = 0;
    std::int64_t number = 0;
    QString name;
    std::int64_t price = 0;
    // A product the reply does not call available is not.
    bool isUnavailable = true;
    QList<MotivationCampaign> selectedCampaigns;
    std::optional<QString> description;
    std::optional<QString> characteristics;
    std::optional<QString> termsOfReceipt;
    std::optional<ZanthUser> author;
    std::optional<QDateTime> createDate;
    QList<StorageFile> filesInfo;
    bool isViewed = false;
    bool isFavorite = false;
    bool isLiked = false;
    std::int64_t viewsCount = 0;
    std::int64_t likesCount = 0;
    std::int64_t shareCount = 0;

    static MotivationProduct fromJson(const boost::json::object& o);
    boost::json::object toJson() const;

    QList<StorageFile> images() const;
    std::optional<StorageFile> firstImage() const { return firstImageOf(filesInfo); }
    // "Этот товар доступен только при участии в кампании «A»".
    QString unavailableText() const;

    bool operator==(const MotivationProduct& other) const;
};

struct MotivationMarketProduct {
    std::int64_t id = 0;
    MotivationProduct product;
    std::int64_t count = 0;
    std::optional<QDateTime> createDate;

    static MotivationMarketProduct fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
    bool operator==(const MotivationMarketProduct& other) const = default;
};

enum class MotivationOrderStatus { all, created, rejected, delivery, delivered };

QString orderStatusCode(MotivationOrderStatus status);
QString orderStatusLabel(MotivationOrderStatus status);
std::optional<MotivationBadge> orderStatusBadge(MotivationOrderStatus status);
std::optional<MotivationOrderStatus> orderStatusFromCode(const QString& code);

struct MotivationOrderHistoryItem {
    std::int64_t id = 0;
    // Local time, like every date the module shows.
    std::optional<QDateTime> date;
    MotivationOrderStatus status = MotivationOrderStatus::created;

    // Throws json::ReadError on an unknown status or a date that does not parse.
    static MotivationOrderHistoryItem fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
    bool operator==(const MotivationOrderHistoryItem&) const = default;
};

struct MotivationOrder {
    std::int64_t id = 0;
    MotivationProduct product;
    std::optional<ZanthUser> author;
    // Newest first: the first entry is the order's status.
    QList<MotivationOrderHistoryItem> orderHistories;
    std::optional<QDateTime> createDate;
    std::optional<QDateTime> editDate;

    static MotivationOrder fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
    // Absent for an order without history.
    std::optional<MotivationOrderStatus> currentStatus() const;
    bool operator==(const MotivationOrder& other) const {
        return id == other.id && product == other.product && editDate == other.editDate;
    }
};

} // namespace zanth::motivation
