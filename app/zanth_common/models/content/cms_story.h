/*
 * Declares a story as a content model whose attributes hold a list of slides. The attributes
 * override the base's picture accessors and comparison, so code that holds only CmsAttributes
 * still gets the story's pictures. The older and the stored picture form exist side by side, both
 * on the slides and on the preview.
 */
#pragma once

#include "cms_base.h"

#include "zanth_common/models/content_position.h"

namespace zanth {

// The order matches the text array used for reading and writing; undefined stays last because it
// has no text.
enum class StoriesCategory { volunteering, competitions, news, events, undefined };
enum class StoryItemContentColorType { white, black };

// The inverse of contentPositionFromName.
QString contentPositionName(ContentPosition position);
// Throws json::ReadError for a text that is none of the ten names.
ContentPosition contentPositionFromName(const QString& name);

// One slide of a story.
struct CmsStoryItem {
    QString id;
    QString title;
    QString description;
    std::optional<QString> iosUrl;
    std::optional<QString> androidUrl;
    std::optional<QString> huaweiUrl;
    StoryItemContentColorType contentColor = StoryItemContentColorType::white;
    // The same position the reader takes when the key is missing or empty.
    ContentPosition contentPosition = ContentPosition::bottomLeft;
    bool showStoryItemAction = false;
    QString storyItemActionText;
    QString storyItemActionUrl;
    std::optional<StorageFile> image;
    // Takes precedence over image in imageUrl.
    std::optional<ContentMainImage> oldImage;
    // Derived from the blurhash of image on reading; not part of toJson.
    std::optional<QByteArray> blurHashBytes;

    static CmsStoryItem fromJson(const boost::json::object& json);
    boost::json::object toJson() const;
    QString trueTitle() const;
    // A stored picture's address is under the storage service (storageBase).
    std::optional<QString> imageUrl(const QString& storageBase) const;

    // Neither oldImage nor blurHashBytes takes part; the bytes follow from image in a read item.
    bool operator==(const CmsStoryItem& b) const {
        return id == b.id && title == b.title && description == b.description && iosUrl == b.iosUrl &&
               androidUrl == b.androidUrl && huaweiUrl == b.huaweiUrl && contentColor == b.contentColor &&
               contentPosition == b.contentPosition && showStoryItemAction == b.showStoryItemAction &&
               storyItemActionText == b.storyItemActionText && storyItemActionUrl == b.storyItemActionUrl &&
               image == b.image;
    }
};

class CmsStoryAttributes : public CmsAttributes {
public:
    QString description;
    StoriesCategory category = StoriesCategory::undefined;
    QList<CmsStoryItem> items;
    std::optional<StorageFile> previewImage;
    std::optional<ContentMainImage> meshPreviewImage;

    static CmsStoryAttributes fromJson(const boost::json::object& json);
    std::optional<StorageFile> image() const override { return previewImage; }
    std::optional<ContentMainImage> oldImage() const override { return meshPreviewImage; }
    boost::json::object toJson() const override;
    // Over description and category only.
    bool equals(const CmsAttributes& other) const override;
};

class CmsStory : public BaseCmsModel {
public:
    // Null when the reply has no additionalAttributes. Otherwise the same object as the base's
    // attributes, so replace both together.
    std::shared_ptr<const CmsStoryAttributes> storyAttributes;

    static CmsStory fromJson(const boost::json::object& json);
    // A stored picture's address is under the storage service (storageBase).
    std::optional<QString> imageUrl(const QString& storageBase) const;
};

using CmsStoriesResponse = CmsListResponse<CmsStory>;

} // namespace zanth
