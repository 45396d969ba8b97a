/*
 * Turns products, market products, orders and order history items into structs from JSON and back,
 * and supplies the code, label and badge of an order status. Reading nests: an order reads its
 * product and its history items, a product reads its campaigns, and an exception from a nested
 * read ends the whole read, so the caller gets a complete object or none. One constant table backs
 * the status functions, and history items use it in both directions.
 */
#include "market_models.h"

#include "zanth_common/utils/dates.h"

namespace zanth::motivation {

namespace {

// One status with what is shown for it. An icon of 0 means the status has no badge, and its color
// is then not used.
struct OrderStatusRow {
    MotivationOrderStatus value;
    const char* code;
    const char* label;
    char32_t icon;
    QRgb color;
};

// The codes are read as Latin-1 and must stay ASCII; the labels are Cyrillic and are read as
// UTF-8. A new enum value needs a row here, or it takes the texts of the first row.
const OrderStatusRow kOrderStatuses[] = {
    {MotivationOrderStatus::all, "ALL", "Все", 0, 0},
    {MotivationOrderStatus::created, "NEW", "Новый", 0xE8F9, 0xFFFF881B},
    {MotivationOrderStatus::rejected, "REJECT", "Отменен", 0xE895, 0xFFF23030},
    {MotivationOrderStatus::delivery, "AWAITING_DELIVERY", "Готов к получению", 0xE813, 0xFF6DABF3},
    {MotivationOrderStatus::delivered, "DELIVERED", "Получен", 0xE85B, 0xFF42AB44},
};

const OrderStatusRow& rowOf(MotivationOrderStatus status) {
    for (const OrderStatusRow& row : kOrderStatuses)
        if (row.value == status)
            return row;
    // Reached just for a value without a row. The first row has no icon, so such a status also
    // gets no badge.
    return kOrderStatuses[0];
}

} // namespace

MotivationProduct MotivationProduct::fromJson(const boost::json::object& o) {
    MotivationProduct p;
    p.id = detail::requiredId(o);
    p.number = json::integer(o, "number", 0);
    p.name = json::string(o, "name");
    p.price = json::integer(o, "price", 0);
    p.isUnavailable = json::boolean(o, "isUnavailable", true);
    // Without a list the product keeps an empty one. A single entry that is no object rejects the
    // whole product instead of being dropped.
    if (const boost::json::array* campaigns = json::optionalArray(o, "selectedCampaigns")) {
        for (const boost::json::value& c : *campaigns) {
            if (!c.is_object())
                throw json::ReadError("selectedCampaigns holds a value that is no object");
            p.selectedCampaigns.append(MotivationCampaign::fromJson(c.get_object()));
        }
    }
    p.description = json::optionalString(o, "description");
    p.characteristics = json::optionalString(o, "characteristics");
    p.termsOfReceipt = json::optionalString(o, "termsOfReceipt");
    p.author = detail::user(o, "author");
    p.createDate = detail::localDate(o, "createDate");
    p.filesInfo = detail::files(o, "filesInfo");
    p.isViewed = json::boolean(o, "isViewed", false);
    p.isFavorite = json::boolean(o, "isFavorite", false);
    p.isLiked = json::boolean(o, "isLiked", false);
    p.viewsCount = json::integer(o, "viewsCount", 0);
    p.likesCount = json::integer(o, "likesCount", 0);
    p.shareCount = json::integer(o, "shareCount", 0);
    return p;
}

// Campaigns and files are written even when their lists are empty, while the author's key is left
// out when there is no author.
boost::json::object MotivationProduct::toJson() const {
    boost::json::object o;
    o["id"] = id;
    o["number"] = number;
    o["name"] = json::fromQString(name);
    o["price"] = price;
    o["isUnavailable"] = isUnavailable;
    boost::json::array campaigns;
    for (const MotivationCampaign& c : selectedCampaigns)
        campaigns.push_back(c.toJson());
    o["selectedCampaigns"] = std::move(campaigns);
    detail::putText(o, "description", description);
    detail::putText(o, "characteristics", characteristics);
    detail::putText(o, "termsOfReceipt", termsOfReceipt);
    if (author)
        o["author"] = author->toJson();
    detail::putDate(o, "createDate", createDate);
    o["filesInfo"] = detail::filesJson(filesInfo);
    o["isViewed"] = isViewed;
    o["isFavorite"] = isFavorite;
    o["isLiked"] = isLiked;
    o["viewsCount"] = viewsCount;
    o["likesCount"] = likesCount;
    o["shareCount"] = shareCount;
    return o;
}

// Passes each file alone to firstImageOf, so this list and firstImage() share one notion of what
// an image is. The order of filesInfo is kept.
QList<StorageFile> MotivationProduct::images() const {
    QList<StorageFile> out;
    for (const StorageFile& f : filesInfo)
        if (firstImageOf({f}))
            out.append(f);
    return out;
}

// Two campaigns titled A and B end the text with "в кампаниях «A», «B»". Without campaigns the
// singular word is used, and trimmed() removes the space it leaves at the end.
QString MotivationProduct::unavailableText() const {
    QStringList names;
    for (const MotivationCampaign& c : selectedCampaigns)
        names << QStringLiteral("«") + c.title + QStringLiteral("»");
    const QString word = selectedCampaigns.size() <= 1 ? QStringLiteral("кампании ") : QStringLiteral("кампаниях ");
    return (QStringLiteral("Этот товар доступен только при участии в ") + word + names.join(QStringLiteral(", ")))
        .trimmed();
}

// Number, isUnavailable, campaigns, characteristics, author, createDate and files take no part, so
// products that differ just in those compare equal. The comparisons of market products, orders and
// wallet transactions build on this one.
bool MotivationProduct::operator==(const MotivationProduct& other) const {
    return id == other.id && name == other.name && price == other.price && description == other.description &&
           termsOfReceipt == other.termsOfReceipt && isViewed == other.isViewed && isFavorite == other.isFavorite &&
           isLiked == other.isLiked && viewsCount == other.viewsCount && likesCount == other.likesCount &&
           shareCount == other.shareCount;
}

MotivationMarketProduct MotivationMarketProduct::fromJson(const boost::json::object& o) {
    MotivationMarketProduct m;
    m.id = detail::requiredId(o);
    m.product = MotivationProduct::fromJson(json::requiredObject(o, "product"));
    m.count = json::integer(o, "count", 0);
    m.createDate = detail::localDate(o, "createDate");
    return m;
}

boost::json::object MotivationMarketProduct::toJson() const {
    boost::json::object o{{"id", id}, {"product", product.toJson()}, {"count", count}};
    detail::putDate(o, "createDate", createDate);
    return o;
}

QString orderStatusCode(MotivationOrderStatus status) {
    return QString::fromLatin1(rowOf(status).code);
}

QString orderStatusLabel(MotivationOrderStatus status) {
    return QString::fromUtf8(rowOf(status).label);
}

// The "ALL" row has icon 0 and gives no badge; created, for example, gives icon 0xE8F9 with the
// opaque color 0xFFFF881B.
std::optional<MotivationBadge> orderStatusBadge(MotivationOrderStatus status) {
    const OrderStatusRow& row = rowOf(status);
    if (!row.icon)
        return std::nullopt;
    return MotivationBadge{row.icon, row.color};
}

// The match is exact and case-sensitive: "NEW" gives created, "new" gives nothing. There is no
// fallback row here, so the caller can tell an unknown code from a known one.
std::optional<MotivationOrderStatus> orderStatusFromCode(const QString& code) {
    for (const OrderStatusRow& row : kOrderStatuses)
        if (code == QLatin1String(row.code))
            return row.value;
    return std::nullopt;
}

MotivationOrderHistoryItem MotivationOrderHistoryItem::fromJson(const boost::json::object& o) {
    MotivationOrderHistoryItem item;
    item.id = detail::requiredId(o);
    // An absent date is allowed and stays unset; a text that is there must parse, so bad data is
    // not mistaken for a missing date.
    if (const std::optional<QString> text = json::optionalString(o, "date")) {
        item.date = dates::str2DateTimeLocalNullable(*text);
        if (!item.date)
            throw json::ReadError("an order history date that does not parse");
    }
    // Without a status the item keeps the struct's default, created.
    if (const std::optional<QString> status = json::optionalString(o, "status")) {
        const std::optional<MotivationOrderStatus> read = orderStatusFromCode(*status);
        if (!read)
            throw json::ReadError("unknown order status \"" + status->toStdString() + "\"");
        item.status = *read;
    }
    return item;
}

boost::json::object MotivationOrderHistoryItem::toJson() const {
    boost::json::object o{{"id", id}};
    detail::putDate(o, "date", date);
    o["status"] = json::fromQString(orderStatusCode(status));
    return o;
}

MotivationOrder MotivationOrder::fromJson(const boost::json::object& o) {
    MotivationOrder order;
    order.id = detail::requiredId(o);
    order.product = MotivationProduct::fromJson(json::requiredObject(o, "product"));
    order.author = detail::user(o, "author");
    // Items are appended in the order of the reply and are not sorted. currentStatus() depends on
    // that order, since it takes the first item.
    if (const boost::json::array* history = json::optionalArray(o, "orderHistories")) {
        for (const boost::json::value& h : *history) {
            if (!h.is_object())
                throw json::ReadError("orderHistories holds a value that is no object");
            order.orderHistories.append(MotivationOrderHistoryItem::fromJson(h.get_object()));
        }
    }
    order.createDate = detail::localDate(o, "createDate");
    order.editDate = detail::localDate(o, "editDate");
    return order;
}

boost::json::object MotivationOrder::toJson() const {
    boost::json::object o{{"id", id}, {"product", product.toJson()}};
    if (author)
        o["author"] = author->toJson();
    boost::json::array history;
    for (const MotivationOrderHistoryItem& h : orderHistories)
        history.push_back(h.toJson());
    o["orderHistories"] = std::move(history);
    detail::putDate(o, "createDate", createDate);
    detail::putDate(o, "editDate", editDate);
    return o;
}

std::optional<MotivationOrderStatus> MotivationOrder::currentStatus() const {
    // first() may not be called on an empty list, so this check has to come before it. A history
    // of delivery, then created, gives delivery.
    if (orderHistories.isEmpty())
        return std::nullopt;
    return orderHistories.first().status;
}

} // namespace zanth::motivation
