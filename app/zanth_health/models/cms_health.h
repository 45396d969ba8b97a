#pragma once

#include "zanth_common/models/content/cms_activity.h"

#include <QList>
#include <QString>

#include <boost/json/object.hpp>

#include <memory>
#include <optional>

namespace zanth::health {

// One methodical recommendation of an office.
struct CmsHealthItem {
    QString id;
    QString title;
    QString content;

    // Throws json::ReadError on a value that is no text.
    static CmsHealthItem fromJson(const boost::json::object& json);
    boost::json::object toJson() const;
    bool operator==(const CmsHealthItem&) const = default;
};

class CmsHealthAttributes : public CmsAttributes {
public:
    // The office's name; it also picks the office's picture.
    QString category;
    QList<CmsHealthItem> items;

    static CmsHealthAttributes fromJson(const boost::json::object& json);
    boost::json::object toJson() const override;
    bool equals(const CmsAttributes& other) const override;
};

// One health office: a content item of the search type health.
class CmsHealth : public BaseCmsActivity {
public:
    // The empty item: id 0, nothing else.
    CmsHealth();

    // The same object as the item's general attributes; null without any.
    std::shared_ptr<const CmsHealthAttributes> healthAttributes;

    // Throws json::ReadError without an integer "id" or on a value of the wrong type.
    static CmsHealth fromJson(const boost::json::object& json);

    // Empty without attributes.
    QString category() const { return healthAttributes ? healthAttributes->category : QString(); }
    QList<CmsHealthItem> items() const { return healthAttributes ? healthAttributes->items : QList<CmsHealthItem>(); }
    // The office's picture under the storage service (storageBase); none without a category.
    std::optional<QString> iconImageUrl(const QString& storageBase) const;

    bool operator==(const CmsHealth& other) const { return BaseCmsModel::operator==(other); }
};

using CmsHealthResponse = CmsListResponse<CmsHealth>;

// The search of the health offices: the type alone.
struct CmsHealthFilter : CmsBaseFilter {
    CmsHealthFilter() { type = CmsContentType::health; }
};

} // namespace zanth::health
