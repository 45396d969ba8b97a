/*
 * Reads and writes stories, their attributes and their slides, and picks the picture address for
 * each. CmsStory::fromJson reads the base, then the attributes, which read the slides in turn, so
 * an error in one slide fails the whole story. Pictures come in two forms, an older one with its
 * own address and a stored one completed with storageBase, and the older is preferred. Enum values
 * and their JSON texts are matched by index into the arrays below.
 */
#include "cms_story.h"

#include "zanth_common/utils/helpers.h"

#include <array>

namespace zanth {

namespace {

// Indexed by ContentPosition, so the order must follow the enumerators. "bottonLeft" at index 6
// and "bottomLeft" at index 9 are separate entries; removing the first would shift every name
// after it.
constexpr std::array<const char*, 10> kPositions = {
    "topLeft",     "topCenter",  "topRight",     "centerLeft",  "center",
    "centerRight", "bottonLeft", "bottomCenter", "bottomRight", "bottomLeft"};
// In the order of StoriesCategory, whose last value, undefined, has no text here and must not be
// used as an index.
constexpr std::array<const char*, 4> kCategories = {"volunteering", "competitions", "news", "events"};

// "news" is found at index 2 and becomes StoriesCategory::news. No text or an unlisted one gives
// undefined instead of an error, so a new category on the server does not break reading.
StoriesCategory categoryFrom(const std::optional<QString>& text) {
    for (std::size_t i = 0; text && i < kCategories.size(); ++i)
        if (*text == QLatin1String(kCategories[i]))
            return static_cast<StoriesCategory>(i);
    return StoriesCategory::undefined;
}

// The background in the older form: {"image": {...}} from the back end; the picture's own object
// as the writer leaves it, so that an item shared into a chat keeps its picture.
std::optional<ContentMainImage> oldBackgroundFrom(const boost::json::object& o) {
    const auto* v = json::optionalObject(o, "meshStoryItemBackground");
    if (!v)
        return std::nullopt;
    // An "image" key decides the matter even when it is null: a "url" beside it is then not looked
    // at.
    if (const auto* inner = v->if_contains("image")) {
        if (inner->is_null())
            return std::nullopt;
        return CmsAttributes::oldImageFromJson(&cmsjson::asObject(*inner, "meshStoryItemBackground.image"));
    }
    if (v->contains("url"))
        return ContentMainImage::fromJson(*v);
    return std::nullopt;
}

} // namespace

QString contentPositionName(ContentPosition position) {
    // There is no range check, so the value has to be one of the ten.
    return QString::fromLatin1(kPositions[static_cast<std::size_t>(position)]);
}

ContentPosition contentPositionFromName(const QString& name) {
    for (std::size_t i = 0; i < kPositions.size(); ++i)
        if (name == QLatin1String(kPositions[i]))
            return static_cast<ContentPosition>(i);
    // Unlike an unknown category, an unknown position is an error.
    throw json::ReadError("contentPosition: unknown value " + name.toStdString());
}

CmsStoryItem CmsStoryItem::fromJson(const boost::json::object& o) {
    CmsStoryItem item;
    item.id = json::string(o, "id");
    item.title = json::string(o, "title");
    item.description = json::string(o, "description");
    // The three links are optional members, but json::string yields a plain text, so after reading
    // they are set even when empty.
    item.iosUrl = json::string(o, "iosUrl");
    item.androidUrl = json::string(o, "androidUrl");
    item.huaweiUrl = json::string(o, "huaweiUrl");
    // A missing colour keeps the default white, while any text other than "white" gives black,
    // "grey" included.
    if (const auto color = json::optionalString(o, "contentColor"))
        item.contentColor = *color == QLatin1String("white") ? StoryItemContentColorType::white
                                                             : StoryItemContentColorType::black;
    QString position;
    if (const auto* v = o.if_contains("contentPosition"); v && !v->is_null())
        position = json::textForm(*v);
    // A missing, null or empty position falls back to bottomLeft, and only then is the name looked
    // up. An unlisted name therefore still throws.
    item.contentPosition =
        contentPositionFromName(position.isEmpty() ? QStringLiteral("bottomLeft") : position);
    item.showStoryItemAction = json::boolean(o, "showStoryItemAction", false);
    item.storyItemActionText = json::string(o, "storyItemActionText");
    item.storyItemActionUrl = json::string(o, "storyItemActionUrl");
    if (const auto* image = json::optionalObject(o, "storyItemBackgroundImage"))
        item.image = StorageFile::fromJson(*image);
    item.oldImage = oldBackgroundFrom(o);
    // Taken from the stored picture only, even though imageUrl prefers the older one when both are
    // set.
    if (item.image)
        item.blurHashBytes = helpers::bytesFromBlurhash(item.image->blurhash);
    return item;
}

boost::json::object CmsStoryItem::toJson() const {
    boost::json::object o{{"id", json::fromQString(id)},
                          {"title", json::fromQString(title)},
                          {"description", json::fromQString(description)}};
    cmsjson::putOptional(o, "iosUrl", iosUrl);
    cmsjson::putOptional(o, "androidUrl", androidUrl);
    cmsjson::putOptional(o, "huaweiUrl", huaweiUrl);
    o["contentColor"] = contentColor == StoryItemContentColorType::white ? "white" : "black";
    o["contentPosition"] = json::fromQString(contentPositionName(contentPosition));
    o["showStoryItemAction"] = showStoryItemAction;
    o["storyItemActionText"] = json::fromQString(storyItemActionText);
    o["storyItemActionUrl"] = json::fromQString(storyItemActionUrl);
    if (image)
        o["storyItemBackgroundImage"] = image->toJson();
    if (oldImage)
        o["meshStoryItemBackground"] = oldImage->toJson();
    return o;
}

// The fallback is for display only: toJson still writes the empty text.
QString CmsStoryItem::trueTitle() const {
    return storyItemActionText.isEmpty() ? QStringLiteral("Перейти") : storyItemActionText;
}

std::optional<QString> CmsStoryItem::imageUrl(const QString& storageBase) const {
    if (oldImage)
        return oldImage->url;
    if (image)
        return image->url(storageBase).toString();
    return std::nullopt;
}

CmsStoryAttributes CmsStoryAttributes::fromJson(const boost::json::object& o) {
    CmsStoryAttributes a;
    // Fills the part shared by all attributes; the lines after it add what only a story has.
    readCommon(o, a);
    a.description = json::string(o, "description");
    a.category = categoryFrom(json::optionalString(o, "category"));
    if (const auto* list = json::optionalArray(o, "items"))
        for (const auto& item : *list)
            a.items.push_back(CmsStoryItem::fromJson(cmsjson::asObject(item, "items")));
    if (const auto* image = json::optionalObject(o, "previewImage"))
        a.previewImage = StorageFile::fromJson(*image);
    // May be set together with previewImage; CmsStory::imageUrl chooses between them.
    a.meshPreviewImage = oldImageFromJson(json::optionalObject(o, "meshPreviewImage"));
    return a;
}

boost::json::object CmsStoryAttributes::toJson() const {
    boost::json::object o = CmsAttributes::toJson();
    o["description"] = json::fromQString(description);
    // Besides leaving out an empty meaning, this guards the index: undefined is 4 and the array
    // ends at 3. Without the key the reader gives undefined again.
    if (category != StoriesCategory::undefined)
        o["category"] = kCategories[static_cast<std::size_t>(category)];
    boost::json::array slides;
    for (const auto& item : items)
        slides.push_back(item.toJson());
    o["items"] = std::move(slides);
    if (previewImage)
        o["previewImage"] = previewImage->toJson();
    if (meshPreviewImage)
        o["meshPreviewImage"] = meshPreviewImage->toJson();
    return o;
}

bool CmsStoryAttributes::equals(const CmsAttributes& other) const {
    const auto* b = dynamic_cast<const CmsStoryAttributes*>(&other);
    // The cast alone would accept a class derived from this one, and the answer could then depend
    // on which side was asked. Requiring the same exact type prevents that.
    return b && typeid(*this) == typeid(other) && description == b->description && category == b->category;
}

CmsStory CmsStory::fromJson(const boost::json::object& o) {
    CmsStory s;
    readBase(o, s, ReadKeys{true, true, false});
    if (const auto* v = o.if_contains("additionalAttributes"); v && !v->is_null()) {
        // One object held through two pointers: storyAttributes keeps the story's type so that
        // imageUrl needs no cast, and attributes serves code that knows only the base. It is set
        // after readBase so that the base ends up with this object.
        s.storyAttributes = std::make_shared<const CmsStoryAttributes>(
            CmsStoryAttributes::fromJson(cmsjson::asObject(*v, "additionalAttributes")));
        s.attributes = s.storyAttributes;
    }
    return s;
}

std::optional<QString> CmsStory::imageUrl(const QString& storageBase) const {
    if (!storyAttributes)
        return std::nullopt;
    if (storyAttributes->meshPreviewImage)
        return storyAttributes->meshPreviewImage->url;
    if (storyAttributes->previewImage)
        return storyAttributes->previewImage->url(storageBase).toString();
    return std::nullopt;
}

} // namespace zanth
