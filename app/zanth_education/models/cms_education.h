#pragma once

#include "zanth_common/models/content/cms_activity.h"

#include <boost/json/object.hpp>

#include <optional>

namespace zanth::education {

// The education page's own content item: its Markdown text, its contacts and its discussion room.
class CmsEducation : public BaseCmsActivity {
public:
    CmsEducation();

    // Throws json::ReadError without an integer "id" or with a value of the wrong type.
    static CmsEducation fromJson(const boost::json::object& json);
    // As above, with the dates of a reply of many items read through one reading.
    static CmsEducation fromJson(const boost::json::object& json, cmsjson::DateReading& dates);

    // The attributes' contacts; empty without attributes.
    QList<ZanthUser> contacts() const;
};

// One internal or external training offer.
class CmsTraining : public BaseCmsActivity {
public:
    CmsTraining();

    static CmsTraining fromJson(const boost::json::object& json);
    static CmsTraining fromJson(const boost::json::object& json, cmsjson::DateReading& dates);

    // The coordinator's mobile phone when the attributes carry a coordinator with one, else the
    // attributes' own.
    std::optional<Phone> mobilePhone() const;
    // "Дата публикации 5 марта 2024"; none without "createAt".
    std::optional<QString> createdAtString() const;
    // "Срок окончания предложения до 31 декабря 2026"; none without "expirationDate".
    std::optional<QString> expiredDateString() const;
};

using CmsEducationResponse = CmsListResponse<CmsEducation>;
using CmsTrainingResponse = CmsListResponse<CmsTraining>;

} // namespace zanth::education
