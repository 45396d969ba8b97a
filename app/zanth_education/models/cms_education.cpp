/*
 * Turns the content service's JSON into the education page's item and the training offers. Both
 * types take the same two steps: readBase runs first, then readRest puts the type's own defaults
 * where a key is absent or null and attaches the parsed attributes. The getters read only what
 * these steps left, so an item without attributes or dates gives an empty list or no value.
 */
#include "cms_education.h"

#include "zanth_common/utils/ext_date_time.h"

namespace zanth::education {

namespace {

std::shared_ptr<UserActionsSummary> emptySummary(UserActionsObjType type) {
    auto summary = std::make_shared<UserActionsSummary>();
    summary->objType = type;
    return summary;
}

// The attributes, and the model's own defaults where the item leaves them out.
void readRest(const boost::json::object& o, BaseCmsModel& item, CmsContentType defaultType,
              UserActionsObjType summaryType) {
    // A missing key and an explicit null count the same. A type that is present stays as readBase
    // left it, so this has to run after readBase.
    if (const auto* type = o.if_contains("type"); !type || type->is_null())
        item.contentType = defaultType;
    if (const auto* summary = o.if_contains("summary"); !summary || summary->is_null())
        item.summary = emptySummary(summaryType);
    // Without the key the pointer stays null, which is why the getters test it before use.
    if (const auto* attributes = o.if_contains("additionalAttributes"); attributes && !attributes->is_null())
        item.attributes = std::make_shared<const CmsAttributes>(
            CmsAttributes::fromJson(cmsjson::asObject(*attributes, "additionalAttributes")));
}

} // namespace

CmsEducation::CmsEducation() {
    contentType = CmsContentType::education;
    summary = emptySummary(UserActionsObjType::education);
}

CmsEducation CmsEducation::fromJson(const boost::json::object& json) {
    // A lone item gets a reading of its own, which lives just for this call.
    cmsjson::DateReading dates;
    return fromJson(json, dates);
}

CmsEducation CmsEducation::fromJson(const boost::json::object& json, cmsjson::DateReading& dates) {
    CmsEducation item;
    readBase(json, item, {true, true, true}, &dates);
    readRest(json, item, CmsContentType::education, UserActionsObjType::education);
    return item;
}

QList<ZanthUser> CmsEducation::contacts() const {
    return attributes ? attributes->contacts : QList<ZanthUser>();
}

CmsTraining::CmsTraining() { summary = emptySummary(UserActionsObjType::unknown); }

CmsTraining CmsTraining::fromJson(const boost::json::object& json) {
    cmsjson::DateReading dates;
    return fromJson(json, dates);
}

CmsTraining CmsTraining::fromJson(const boost::json::object& json, cmsjson::DateReading& dates) {
    CmsTraining item;
    readBase(json, item, {true, true, true}, &dates);
    // An offer without a type stays unknown and is not taken for an internal or external one here.
    readRest(json, item, CmsContentType::unknown, UserActionsObjType::unknown);
    return item;
}

std::optional<Phone> CmsTraining::mobilePhone() const {
    if (!attributes)
        return std::nullopt;
    if (attributes->coordinatorDto && attributes->coordinatorDto->phone)
        return attributes->coordinatorDto->phone;
    return attributes->mobilePhone;
}

std::optional<QString> CmsTraining::createdAtString() const {
    if (!createdAt)
        return std::nullopt;
    return QStringLiteral("Дата публикации ") + ExtDateTime::ruDayMonthNameYear(*createdAt);
}

std::optional<QString> CmsTraining::expiredDateString() const {
    if (!expiratedAt)
        return std::nullopt;
    return QStringLiteral("Срок окончания предложения до ") + ExtDateTime::ruDayMonthNameYear(*expiratedAt);
}

} // namespace zanth::education
