#pragma once

#include "user_actions.h"

#include "zanth_common/models/base_response.h"
#include "zanth_common/models/event_date.h"
#include "zanth_common/models/files/storage_file.h"
#include "zanth_common/models/user/phone.h"
#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/utils/json.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <memory>
#include <optional>

namespace zanth {

enum class CmsContentType {
    news,
    stories,
    banner,
    simpleInstruction,
    sport,
    events,
    volunteering,
    retirementPlan,
    unknown,
    moneyedAssistance,
    promotionalRates,
    discounts,
    needHelp,
    externalTraining,
    internalTraining,
    health,
    education,
};

// The text writers put under "type".
QString cmsContentTypeText(CmsContentType type);
// The value's own name, sent where a request names the type.
QString cmsContentTypeName(CmsContentType type);

namespace CmsContentTypeExt {
CmsContentType fromType(const QString& text);
}

enum class CmsPublishStatus { draft, publish, archive };
QString cmsPublishStatusText(CmsPublishStatus status);
CmsPublishStatus cmsPublishStatusFromText(const QString& text); // draft for any other text

enum class PublishStatus { draft, publish };
QString publishStatusText(PublishStatus status);
std::optional<PublishStatus> publishStatusFromText(const QString& text);

// The older form of a content picture.
struct ContentMainImage {
    QString url;
    std::optional<QRgb> dominateColor;
    std::optional<QString> title;

    // Throws json::ReadError without a "url" text.
    static ContentMainImage fromJson(const boost::json::object& json);
    boost::json::object toJson() const;
    bool operator==(const ContentMainImage&) const = default;
};

// A document shown in the PDF viewer.
struct Attachment {
    std::optional<QString> title;
    QString url;

    boost::json::object toJson() const;
    bool operator==(const Attachment& other) const { return url == other.url; }
};

struct CmsRegion {
    QString code;
    QString name;

    static CmsRegion fromJson(const boost::json::object& json);
    boost::json::object toJson() const;
    QString toString() const;
    bool operator==(const CmsRegion&) const = default;
};

// The free-form attribute record of content items.
class CmsAttributes {
public:
    virtual ~CmsAttributes() = default;

    QString space;
    QString address;
    QString content;
    QString iosUrl;
    QString huaweiUrl;
    QString androidUrl;
    QString participationRules;
    QString coordinator;
    std::optional<ZanthUser> coordinatorDto;
    std::optional<StorageFile> imageHeader;
    std::optional<ContentMainImage> meshImageHeader;
    QList<StorageFile> attachments;
    std::optional<Phone> workPhone;
    std::optional<Phone> mobilePhone;
    QList<ZanthUser> contacts;

    static CmsAttributes fromJson(const boost::json::object& json);
    // None for an absent or empty object.
    static std::optional<ContentMainImage> oldImageFromJson(const boost::json::object* json);

    virtual std::optional<StorageFile> image() const { return imageHeader; }
    virtual std::optional<ContentMainImage> oldImage() const { return meshImageHeader; }
    virtual boost::json::object toJson() const;
    // Same class and equal properties.
    virtual bool equals(const CmsAttributes& other) const;

protected:
    // Every common key but "contacts".
    static void readCommon(const boost::json::object& json, CmsAttributes& into);
    bool commonEquals(const CmsAttributes& other) const;
};

namespace cmsjson {
class DateReading;
}

// What every content item shares.
class BaseCmsModel {
public:
    virtual ~BaseCmsModel() = default;

    std::int64_t id = 0;
    QString title;
    QString section;
    std::optional<QString> author;
    std::optional<QString> comment;
    bool isImportant = false;
    QStringList tags;
    bool canBeShared = false;
    std::shared_ptr<const CmsAttributes> attributes;
    std::optional<EventDate> eventDate;
    CmsContentType contentType = CmsContentType::unknown;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QDateTime> publishedAt;
    std::optional<QDateTime> expiratedAt;
    // Kept for the item's whole life; stores change its fields in place.
    std::shared_ptr<UserActionsSummary> summary = std::make_shared<UserActionsSummary>();
    CmsPublishStatus publishStatus = CmsPublishStatus::draft;
    std::optional<QString> messengerChannelId;
    bool isMainPage = false;
    std::optional<QString> mobileAppVersion;

    bool isLiked() const { return summary->isLiked(); }
    std::int64_t likesCount() const { return summary->likesCount(); }
    bool isViewed() const { return summary->isViewed(); }
    std::int64_t viewsCount() const { return summary->viewsCount(); }

    QString address() const;
    std::optional<Phone> workPhone() const;
    QString coordinator() const;
    bool hasContacts() const;
    std::optional<QDateTime> startDateEvent() const;
    std::optional<QDateTime> endDateEvent() const;

    virtual boost::json::object toJson() const;
    bool operator==(const BaseCmsModel& other) const;

protected:
    struct ReadKeys {
        bool eventDate = true;
        bool isMainPage = false;
        bool messengerAndVersion = false;
    };
    // The common keys except "additionalAttributes"; throws json::ReadError on a wrong type. The dates
    // through `dates`, one reading for a reply of many items; without it each as local time.
    static void readBase(const boost::json::object& json, BaseCmsModel& into, ReadKeys keys,
                         const cmsjson::DateReading* dates = nullptr);
};

// One content search's "contentInfo".
struct CmsBaseFilter {
    CmsContentType type = CmsContentType::unknown;
    std::optional<bool> isImportant;
    std::optional<bool> isMainPage;
    std::optional<QString> section;
    std::optional<QString> tag;
    std::optional<bool> isFavoriteContent;
    // Never set by any search; kept for equality and the key.
    std::optional<QString> contentIds;
    std::optional<QString> dateOrder;
    std::optional<QString> contentStatus;
    std::optional<QString> period;

    boost::json::object toJson() const;
    QString uId() const;
    bool operator==(const CmsBaseFilter&) const = default;
};

using CmsStoriesFilter = CmsBaseFilter;
CmsBaseFilter cmsStoriesFilter();

namespace cmsjson {
const boost::json::object& asObject(const boost::json::value& value, const char* what);
QStringList stringList(const boost::json::object& json, boost::json::string_view key);
std::optional<QDateTime> date(const boost::json::object& json, boost::json::string_view key);
void putDate(boost::json::object& out, boost::json::string_view key, const std::optional<QDateTime>& value);
void putOptional(boost::json::object& out, boost::json::string_view key, const std::optional<QString>& value);
boost::json::array strings(const QStringList& list);
std::optional<ZanthUser> optionalUser(const boost::json::object& json, boost::json::string_view key);

// The dates of a reply of many items, read through the system zone and the present moment taken once
// for the reply: a conversion to local time asks the C library, which reads the zone file again
// each time when TZ is unset. The values are those a reading as local time gives (the same instant,
// date and wall clock), held in the system zone.
class DateReading {
public:
    DateReading();
    // The text at `key`; absent without a readable one.
    std::optional<QDateTime> date(const boost::json::object& json, boost::json::string_view key) const;
    // As above; without a readable text, now rounded up to five minutes, the same for the whole reply.
    QDateTime dateOrNow(const boost::json::object& json, boost::json::string_view key);

private:
    QTimeZone m_zone;
    std::optional<QDateTime> m_now;
};
} // namespace cmsjson

// A paged reply of a content search; "data" read by T::fromJson.
template <typename T> struct CmsListResponse : BaseListResponse {
    QList<T> data;

    // Throws json::ReadError when the reply is no object or any item is malformed: feeds are
    // strict. An absent or null reply is an empty page.
    static CmsListResponse fromJson(const boost::json::value* json) {
        CmsListResponse r;
        if (!json || json->is_null())
            return r;
        if (!json->is_object())
            throw json::ReadError("the reply is not a JSON object");
        const auto& o = json->as_object();
        readListEnvelope(o, r);
        const auto* list = json::optionalArray(o, "data");
        if (!list)
            return r;
        if constexpr (requires(cmsjson::DateReading& dates) { T::fromJson(o, dates); }) {
            cmsjson::DateReading dates;
            for (const auto& item : *list)
                r.data.push_back(T::fromJson(cmsjson::asObject(item, "data"), dates));
        } else {
            for (const auto& item : *list)
                r.data.push_back(T::fromJson(cmsjson::asObject(item, "data")));
        }
        return r;
    }
};

struct CmsCategoriesResponse : BaseListResponse {
    QStringList data;
    static CmsCategoriesResponse fromJson(const boost::json::value* json);
};

// Content items that arrive in other people's chat messages: a malformed item is dropped alone.
template <typename T> std::optional<T> readChatItem(const boost::json::value& value) {
    try {
        if (!value.is_object())
            return std::nullopt;
        return T::fromJson(value.as_object());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

template <typename T> std::optional<T> readChatItem(const QString& body) {
    const auto parsed = json::parse(body.toUtf8());
    if (!parsed)
        return std::nullopt;
    return readChatItem<T>(*parsed);
}

template <typename T> QList<T> readChatItems(const boost::json::array& list) {
    QList<T> items;
    for (const auto& value : list)
        if (auto item = readChatItem<T>(value))
            items.push_back(std::move(*item));
    return items;
}

} // namespace zanth
