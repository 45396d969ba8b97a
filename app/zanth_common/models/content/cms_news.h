#pragma once

#include "cms_base.h"

namespace zanth {

struct CmsNewsAttributes {
    QString content;
    std::optional<StorageFile> imageHeader;
    std::optional<ContentMainImage> meshImageHeader;
    QList<StorageFile> attachments;

    static CmsNewsAttributes fromJson(const boost::json::object& json);
    boost::json::object toJson() const;
    bool operator==(const CmsNewsAttributes& other) const {
        return content == other.content && imageHeader == other.imageHeader &&
               attachments == other.attachments;
    }
};

// A news item; it has its own shape rather than the content base.
class CmsNews {
public:
    std::int64_t id = 0;
    QString title;
    QString section;
    QStringList sections;
    std::optional<QString> author;
    std::optional<QString> url;
    std::optional<QString> comment;
    bool isPinned = false;
    bool isImportant = false;
    QStringList tags;
    std::optional<std::int64_t> readingTime;
    CmsContentType contentType = CmsContentType::unknown;
    CmsPublishStatus status = CmsPublishStatus::draft;
    std::optional<CmsNewsAttributes> additionalAttributes;
    QDateTime createdAt;
    QDateTime updatedAt;
    QDateTime publishedAt;
    QDateTime expiratedAt;
    bool canHaveComments = false;
    bool canBeShared = false;
    std::shared_ptr<UserActionsSummary> summary = std::make_shared<UserActionsSummary>();
    std::optional<QByteArray> blurHashBytes;

    // Throws json::ReadError without an integer "id" or on a wrongly typed value.
    static CmsNews fromJson(const boost::json::object& json);
    // As above, with the dates of a reply of many items read through one reading.
    static CmsNews fromJson(const boost::json::object& json, cmsjson::DateReading& dates);
    boost::json::object toJson() const;

    // A stored picture's address is under the storage service (storageBase).
    std::optional<QString> imageUrl(const QString& storageBase) const;
    // Image links of the body, relative ones completed with base.
    QStringList attachedImages(const QString& base) const;
    QList<StorageFile> attachments() const;
    std::optional<QString> excerpt() const;

    bool operator==(const CmsNews& other) const;
};

using CmsNewsResponse = CmsListResponse<CmsNews>;

} // namespace zanth
