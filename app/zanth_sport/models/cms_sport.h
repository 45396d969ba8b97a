#pragma once

#include "zanth_common/models/content/cms_base.h"
#include "zanth_common/models/content/cms_publication.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <boost/json/object.hpp>

#include <optional>

namespace zanth::sport {

// One text about corporate sport: a content item of the search type sport.
class CmsSport : public BaseCmsModel, public CmsPublication {
public:
    CmsSport();

    // Throws json::ReadError without an integer "id" or on a value of the wrong type.
    static CmsSport fromJson(const boost::json::object& json);
    boost::json::object toJson() const override;

    // Its discussion room; none when the item names none or an empty one.
    std::optional<QString> discussionRoom() const;

    bool operator==(const CmsSport& other) const;
};

using CmsSportResponse = CmsListResponse<CmsSport>;

// The search of the sport texts: the type alone.
struct CmsSportFilter : CmsBaseFilter {
    CmsSportFilter() { type = CmsContentType::sport; }
};

} // namespace zanth::sport
