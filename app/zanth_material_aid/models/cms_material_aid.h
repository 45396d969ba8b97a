#pragma once

#include "zanth_common/models/content/cms_base.h"

#include <QList>
#include <QString>

#include <boost/json/object.hpp>

#include <memory>
#include <optional>

namespace zanth::material_aid {

// One kind of material aid: who gets it, how much, on which grounds, and an optional button.
struct CmsMaterialAidAttributesItem {
    std::optional<QString> id;
    std::optional<QString> note;
    std::optional<QString> buttonLink;
    std::optional<QString> buttonName;
    std::optional<QString> basisPayment;
    std::optional<QString> amountPayment;
    std::optional<QString> categoryWorkers;
    std::optional<QString> buttonMoneyedAssistance;

    // Throws json::ReadError on a value that is no text.
    static CmsMaterialAidAttributesItem fromJson(const boost::json::object& json);
    // Only the keys set.
    boost::json::object toJson() const;
    bool operator==(const CmsMaterialAidAttributesItem&) const = default;
};

class CmsMaterialAidAttributes : public CmsAttributes {
public:
    QList<CmsMaterialAidAttributesItem> items;

    static CmsMaterialAidAttributes fromJson(const boost::json::object& json);
    boost::json::object toJson() const override;
    bool equals(const CmsAttributes& other) const override;
};

// The material aid information: a content item of the search type help.
class CmsMaterialAidContent : public BaseCmsModel {
public:
    // The same object as the item's general attributes; null without any.
    std::shared_ptr<const CmsMaterialAidAttributes> additionalAttributes;

    // Throws json::ReadError without an integer "id" or on a value of the wrong type.
    static CmsMaterialAidContent fromJson(const boost::json::object& json);

    // The coordinator record's mobile phone, else the attributes' own.
    std::optional<Phone> mobilePhone() const;
    bool operator==(const CmsMaterialAidContent& other) const { return BaseCmsModel::operator==(other); }
};

using CmsMaterialAidResponse = CmsListResponse<CmsMaterialAidContent>;

} // namespace zanth::material_aid
