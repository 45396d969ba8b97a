#pragma once

#include "zanth_common/models/content/cms_base.h"
#include "zanth_common/models/content/cms_publication.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <boost/json/object.hpp>

#include <memory>
#include <optional>

namespace zanth::needs_help {

// The attributes of a help request: the shared ones, who receives the help and the card it goes to.
class NeedsHelpAttributes : public CmsAttributes {
public:
    std::optional<QString> recipient;
    std::optional<QString> bankCardNumber;

    // Throws json::ReadError on a value of the wrong type.
    static NeedsHelpAttributes fromJson(const boost::json::object& json);
    boost::json::object toJson() const override;
    bool equals(const CmsAttributes& other) const override;
};

// One help request (a good deed): a content item of type needHelp. It moves to the archive once
// its archive date lies before today.
class CmsNeedsHelpInfo : public BaseCmsModel, public CmsPublication {
public:
    // The same object as the item's general attributes; null without any.
    std::shared_ptr<const NeedsHelpAttributes> additionalAttributes;

    CmsNeedsHelpInfo() { contentType = CmsContentType::needHelp; }

    // Throws json::ReadError without an integer "id" or on a value of the wrong type.
    static CmsNeedsHelpInfo fromJson(const boost::json::object& json);
    boost::json::object toJson() const override;

    // The old-style picture's address, else the header file's; none without either.
    std::optional<QString> imageUrl(const QString& storageBase) const;
    // The creation day in digits as ru_RU writes it; none without a creation date. Worked out once.
    std::optional<QString> formatedCreatedDate() const;
    QString toString() const;

    bool operator==(const CmsNeedsHelpInfo& other) const;

private:
    // The text and the creation date it was made from: a copy keeps it, a changed date makes it anew.
    mutable std::optional<QString> m_formatted;
    mutable std::optional<QDateTime> m_formattedFrom;
    mutable bool m_hasFormatted = false;
};

// The content item of a section (volunteering): the common keys only, the shared attributes.
class CmsSectionContent : public BaseCmsModel {
public:
    // Throws json::ReadError without an integer "id" or on a value of the wrong type.
    static CmsSectionContent fromJson(const boost::json::object& json);
    // The header file's address; none without one.
    std::optional<QString> imageUrl(const QString& storageBase) const;
    bool operator==(const CmsSectionContent& other) const { return BaseCmsModel::operator==(other); }
};

using BaseSectionContent = CmsSectionContent;

// The help-request search's filter.
struct CmsNeedsHelpFilter : CmsBaseFilter {
    CmsNeedsHelpFilter() { type = CmsContentType::needHelp; }
};

using NeedsHelpListResponse = CmsListResponse<CmsNeedsHelpInfo>;
using CmsSectionContentResponse = CmsListResponse<CmsSectionContent>;

} // namespace zanth::needs_help

Q_DECLARE_METATYPE(zanth::needs_help::CmsNeedsHelpInfo)
