#pragma once

#include "zanth_common/models/content/cms_base.h"

#include <boost/json/object.hpp>

namespace zanth::information {

// One instruction of the content service: a content item whose text is the Markdown "content" of
// its attributes.
class CmsInstruction : public BaseCmsModel {
public:
    CmsInstruction();

    // Throws json::ReadError without an integer "id" or with a value of the wrong type.
    static CmsInstruction fromJson(const boost::json::object& json);
    boost::json::object toJson() const override;

    // The entry every list begins with; it opens the new employee's first steps, not the reader.
    static constexpr const char* kFirstStepsTitle = "Первые шаги в Компании";
    static CmsInstruction firstSteps(CmsPublishStatus status = CmsPublishStatus::draft);
    bool isFirstSteps() const { return title == QString::fromUtf8(kFirstStepsTitle); }
};

using CmsInstructionsResponse = CmsListResponse<CmsInstruction>;

} // namespace zanth::information
