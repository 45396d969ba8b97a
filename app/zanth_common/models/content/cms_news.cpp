/*
 * Reads and writes news items and works out what is shown from them: the picture's address, the
 * excerpt, the attachments and the links in the body. The body, header pictures and attachments
 * sit in the optional additionalAttributes, so each of these helpers first deals with an item that
 * has none. The blurhash bytes are derived while reading and are not written back, so they exist
 * on an item only after fromJson or when a caller sets them.
 */
#include "cms_news.h"

#include "zanth_common/utils/helpers.h"
#include "zanth_common/utils/text_utils.h"

namespace zanth {

namespace {

// Counted in QString's UTF-16 units over the raw body, before the text is cleaned.
constexpr qsizetype kExcerptLength = 200;

} // namespace

CmsNewsAttributes CmsNewsAttributes::fromJson(const boost::json::object& o) {
    CmsNewsAttributes a;
    a.content = json::string(o, "content");
    if (const auto* image = json::optionalObject(o, "imageHeader"))
        a.imageHeader = StorageFile::fromJson(*image);
    a.meshImageHeader = CmsAttributes::oldImageFromJson(json::optionalObject(o, "meshImageHeader"));
    if (const auto* list = json::optionalArray(o, "attachments"))
        for (const auto& file : *list)
            a.attachments.push_back(StorageFile::fromJson(cmsjson::asObject(file, "attachments")));
    return a;
}

boost::json::object CmsNewsAttributes::toJson() const {
    boost::json::object o{{"content", json::fromQString(content)}};
    if (imageHeader)
        o["imageHeader"] = imageHeader->toJson();
    if (meshImageHeader)
        o["meshImageHeader"] = meshImageHeader->toJson();
    // Written even when empty, unlike the two header pictures, whose keys appear only when they
    // are set.
    boost::json::array files;
    for (const auto& f : attachments)
        files.push_back(f.toJson());
    o["attachments"] = std::move(files);
    return o;
}

CmsNews CmsNews::fromJson(const boost::json::object& o) {
    // A reading of its own for a single item; the reader of a list passes one reading through all
    // its items instead.
    cmsjson::DateReading dates;
    return fromJson(o, dates);
}

CmsNews CmsNews::fromJson(const boost::json::object& o, cmsjson::DateReading& dates) {
    // Checked by hand because json::integer below has a default, and an item without an id must
    // fail rather than become item 0. A number written as 5.0 is refused too, since Boost.JSON
    // holds it as a double.
    const auto* id = o.if_contains("id");
    if (!id || !(id->is_int64() || id->is_uint64()))
        throw json::ReadError("id: an integer expected");
    CmsNews n;
    n.id = json::integer(o, "id", 0);
    n.title = json::string(o, "title");
    n.section = json::string(o, "section");
    n.sections = cmsjson::stringList(o, "sections");
    n.author = json::optionalString(o, "author");
    n.url = json::optionalString(o, "url");
    n.comment = json::optionalString(o, "comment");
    n.isPinned = json::boolean(o, "isPinned", false);
    n.isImportant = json::boolean(o, "isImportant", false);
    n.tags = cmsjson::stringList(o, "tags");
    // Absent and null stay unset, so an unknown reading time is not shown as 0.
    if (const auto* v = o.if_contains("readingTime"); v && !v->is_null())
        n.readingTime = json::integer(o, "readingTime", 0);
    // Without these two keys the item keeps the member defaults, unknown and draft.
    if (const auto type = json::optionalString(o, "contentType"))
        n.contentType = CmsContentTypeExt::fromType(*type);
    if (const auto status = json::optionalString(o, "status"))
        n.status = cmsPublishStatusFromText(*status);
    if (const auto* v = o.if_contains("additionalAttributes"); v && !v->is_null())
        n.additionalAttributes = CmsNewsAttributes::fromJson(cmsjson::asObject(*v, "additionalAttributes"));
    // The keys are "createAt" and "updateAt", without the "d" of the members. toJson uses the same
    // spelling, and the two must change together or a written item loses its dates on reading.
    n.createdAt = dates.dateOrNow(o, "createAt");
    n.updatedAt = dates.dateOrNow(o, "updateAt");
    n.publishedAt = dates.dateOrNow(o, "publishDate");
    n.expiratedAt = dates.dateOrNow(o, "expirationDate");
    n.canHaveComments = json::boolean(o, "canHaveComments", false);
    n.canBeShared = json::boolean(o, "canBeShared", false);
    const auto* summary = o.if_contains("summary");
    // n.summary was made with the item and has no other holder, so a present object is read into
    // it in place. A missing or null summary gives a default one, so the pointer is set either
    // way.
    UserActionsSummary::readInto(n.summary,
                                 summary && !summary->is_null() ? &cmsjson::asObject(*summary, "summary") : nullptr);
    // Must come after additionalAttributes is read. Only the stored picture carries a blurhash
    // here; an item with just meshImageHeader gets no bytes.
    if (n.additionalAttributes && n.additionalAttributes->imageHeader)
        n.blurHashBytes = helpers::bytesFromBlurhash(n.additionalAttributes->imageHeader->blurhash);
    return n;
}

boost::json::object CmsNews::toJson() const {
    boost::json::object o{{"id", id},
                          {"title", json::fromQString(title)},
                          {"section", json::fromQString(section)},
                          {"sections", cmsjson::strings(sections)}};
    cmsjson::putOptional(o, "author", author);
    cmsjson::putOptional(o, "url", url);
    cmsjson::putOptional(o, "comment", comment);
    o["isPinned"] = isPinned;
    o["isImportant"] = isImportant;
    o["tags"] = cmsjson::strings(tags);
    if (readingTime)
        o["readingTime"] = *readingTime;
    o["contentType"] = json::fromQString(cmsContentTypeText(contentType));
    o["status"] = json::fromQString(cmsPublishStatusText(status));
    if (additionalAttributes)
        o["additionalAttributes"] = additionalAttributes->toJson();
    cmsjson::putDate(o, "createAt", createdAt);
    cmsjson::putDate(o, "updateAt", updatedAt);
    cmsjson::putDate(o, "publishDate", publishedAt);
    cmsjson::putDate(o, "expirationDate", expiratedAt);
    o["canHaveComments"] = canHaveComments;
    o["canBeShared"] = canBeShared;
    // Dereferenced without a check: summary must point to an object, as the default member and
    // fromJson both ensure.
    o["summary"] = summary->toJson();
    return o;
}

std::optional<QString> CmsNews::imageUrl(const QString& storageBase) const {
    if (!additionalAttributes)
        return std::nullopt;
    // The older picture wins when both are present, and its address is used as it is. The stored
    // one is completed with storageBase.
    if (additionalAttributes->meshImageHeader)
        return additionalAttributes->meshImageHeader->url;
    if (additionalAttributes->imageHeader)
        return additionalAttributes->imageHeader->url(storageBase).toString();
    return std::nullopt;
}

QStringList CmsNews::attachedImages(const QString& base) const {
    return helpers::extractMarkdownImageUrls(additionalAttributes ? additionalAttributes->content : QString(),
                                             base);
}

QList<StorageFile> CmsNews::attachments() const {
    return additionalAttributes ? additionalAttributes->attachments : QList<StorageFile>();
}

std::optional<QString> CmsNews::excerpt() const {
    const QString body = additionalAttributes ? additionalAttributes->content : QString();
    if (body.isEmpty())
        return std::nullopt;
    // A body of exactly 200 units is used whole. One of 201 is cut to 200 and gets " ...", so 204
    // units go into the cleaning.
    if (body.size() <= kExcerptLength)
        return text::cleanString(body);
    return text::cleanString(body.left(kExcerptLength) + QStringLiteral(" ..."));
}

// The summaries are compared by value, not by pointer, so two items read separately from the same
// data can be equal. Both pointers must be set.
bool CmsNews::operator==(const CmsNews& b) const {
    return id == b.id && title == b.title && section == b.section && author == b.author && url == b.url &&
           comment == b.comment && contentType == b.contentType && status == b.status &&
           additionalAttributes == b.additionalAttributes && createdAt == b.createdAt &&
           updatedAt == b.updatedAt && publishedAt == b.publishedAt && expiratedAt == b.expiratedAt &&
           canBeShared == b.canBeShared && *summary == *b.summary && canHaveComments == b.canHaveComments;
}

} // namespace zanth
