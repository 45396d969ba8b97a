#pragma once

#include "zanth_common/models/content/cms_base.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <boost/json/object.hpp>

#include <memory>
#include <optional>

namespace zanth::promotional_rates {

// One rate line of an offer: its label and the texts of its own page.
struct CmsPromotionalRatesItem {
    QString id;
    QString buttonBankRate;
    std::optional<QString> bankRateComment;
    std::optional<QString> bankRateInformation;
    std::optional<QString> initialFeeInformation;

    // Throws json::ReadError on a value of the wrong type.
    static CmsPromotionalRatesItem fromJson(const boost::json::object& json);
    boost::json::object toJson() const;
    bool operator==(const CmsPromotionalRatesItem&) const = default;
};

class CmsPromotionalRatesAttributes : public CmsAttributes {
public:
    QList<CmsPromotionalRatesItem> items;
    QString termsRegistration;
    QString initialFee;
    QString bankRate;
    // Kept in UTC as the service wrote it.
    std::optional<QDateTime> offerTerm;

    static CmsPromotionalRatesAttributes fromJson(const boost::json::object& json);
    boost::json::object toJson() const override;
    bool equals(const CmsAttributes& other) const override;

    // The last minute of the term's day, that calendar day taken as it stands in UTC: the service
    // marks a day's end as the evening before in UTC+3, which must not slide a day in other zones.
    std::optional<QDateTime> displayOfferTermDate() const;
};

// One preferential offer for employees: a content item of type offers.
class CmsPromotionalRates : public BaseCmsModel {
public:
    // The same object as the item's general attributes; null without any.
    std::shared_ptr<const CmsPromotionalRatesAttributes> additionalAttributes;

    // Throws json::ReadError without an integer "id" or on a value of the wrong type.
    static CmsPromotionalRates fromJson(const boost::json::object& json);

    // The coordinator record's mobile phone, else the attributes' own.
    std::optional<Phone> mobilePhone() const;
    // The section's picture in the storage service; none for an offer without a section.
    std::optional<QString> iconImageUrl(const QString& storageBase) const;
    // The picture's name of a section; empty for a section not listed.
    static QString iconName(const QString& section);

    bool operator==(const CmsPromotionalRates& other) const { return BaseCmsModel::operator==(other); }
};

using CmsPromotionalRatesResponse = CmsListResponse<CmsPromotionalRates>;

} // namespace zanth::promotional_rates
