#pragma once

#include "cms_base.h"

#include <chrono>

namespace zanth {

// A content item that takes place somewhere at some time.
class BaseCmsActivity : public BaseCmsModel {
public:
    static BaseCmsActivity fromJson(const boost::json::object& json);

    std::optional<StorageFile> image() const;
    std::optional<ContentMainImage> oldImage() const;
    // A stored picture's address is under the storage service (storageBase).
    std::optional<QString> imageUrl(const QString& storageBase) const;
    QList<StorageFile> attachments() const;
    // End minus start; negative when the end lies before the start.
    std::optional<std::chrono::milliseconds> duration() const;

protected:
    static void readActivity(const boost::json::object& json, BaseCmsActivity& into);
};

using CmsActivitiesResponse = CmsListResponse<BaseCmsActivity>;

class CmsDiscountAttributes : public CmsAttributes {
public:
    QString amountOfDiscount;
    QString aboutPartner;
    QString note;
    QString contentTakeDiscount;

    static CmsDiscountAttributes fromJson(const boost::json::object& json);
    boost::json::object toJson() const override;
    bool equals(const CmsAttributes& other) const override;
};

class CmsDiscount : public BaseCmsActivity {
public:
    std::shared_ptr<const CmsDiscountAttributes> discountAttributes;

    static CmsDiscount fromJson(const boost::json::object& json);
    // "Истёк" once the end has passed, else "Действует до " and the date; none without an end.
    std::optional<QString> expireDateString() const;
};

using CmsDiscountsResponse = CmsListResponse<CmsDiscount>;

} // namespace zanth
