/*
 * Turns content items, their attribute records and the filters that search for them from JSON into
 * objects and back, and answers the questions asked of a loaded item. Reading starts in
 * BaseCmsModel::readBase and CmsAttributes::readCommon, which lean on the cmsjson helpers: a date
 * that is not text is left out, while a list entry or nested record of the wrong kind throws
 * json::ReadError. Writing goes through the toJson methods, which leave out keys for values that
 * are not set. The contact getters of BaseCmsModel combine the free-form attributes with the
 * coordinator's user record, and that record goes first. Two tables tie the enums to their texts
 * by position, so the order of their rows matters.
 */
#include "cms_base.h"

#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/dates.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_common/utils/helpers.h"

#include <array>
#include <typeinfo>

namespace zanth {

namespace {

// One content type in its three spellings: the name used in a filter's key, the text written to
// JSON, and the text recognised when reading. A null `read` means that no incoming text selects
// the row directly.
struct TypeText {
    const char* name;
    const char* written;
    const char* read;
};

// The row index is the numeric value of CmsContentType, so the rows must stay in the enum's order
// and number; retirementPlan, for example, is value 7 and row 7. A type added to the enum needs
// its row at the same place, or the casts below pick a neighbour's texts or run past the end. The
// written and read texts need not agree: promotionalRates is written as "offers" but recognised as
// "PROMOTIONAL_RATES".
constexpr std::array<TypeText, 17> kTypes = {{
    {"news", "news", "news"},
    {"stories", "stories", "stories"},
    {"banner", "BANNER", "BANNER"},
    {"simpleInstruction", "simpleInstruction", "simpleInstruction"},
    {"sport", "sport", "sport"},
    {"events", "events", "events"},
    {"volunteering", "volunteering", "volunteering"},
    {"retirementPlan", "RETIREMENT_PLAN", "RETIREMENT_PLAN"},
    {"unknown", "UNKNOWN", nullptr},
    {"moneyedAssistance", "MONEYED_ASSISTANCE", "MONEYED_ASSISTANCE"},
    {"promotionalRates", "offers", "PROMOTIONAL_RATES"},
    {"discounts", "discounts", "discounts"},
    {"needHelp", "needHelp", "needHelp"},
    {"externalTraining", "externalTraining", "externalTraining"},
    {"internalTraining", "internalTraining", "internalTraining"},
    {"health", "health", "health"},
    {"education", "education", "education"},
}};

// Indexed by CmsPublishStatus in the same way, so the order must be draft, publish, archive.
constexpr std::array<const char*, 3> kPublishStatuses = {"DRAFT", "PUBLISH", "ARCHIVE"};

QString latin1Text(const char* latin1) {
    return QString::fromLatin1(latin1);
}

std::optional<Phone> phoneFrom(const boost::json::object& o, boost::json::string_view key) {
    return Phone::fromJson(json::optionalString(o, key));
}

} // namespace

// Indexes the table unchecked, so the value must be one of the declared enumerators.
QString cmsContentTypeText(CmsContentType type) {
    return latin1Text(kTypes[static_cast<std::size_t>(type)].written);
}

QString cmsContentTypeName(CmsContentType type) {
    return latin1Text(kTypes[static_cast<std::size_t>(type)].name);
}

// Scans for an exact, case-sensitive match and casts the row number back to the enum: "BANNER"
// stops at row 2 and gives banner, whereas "banner" matches no row.
CmsContentType CmsContentTypeExt::fromType(const QString& value) {
    for (std::size_t i = 0; i < kTypes.size(); ++i)
        if (kTypes[i].read && value == QLatin1String(kTypes[i].read))
            return static_cast<CmsContentType>(i);
    // The text "UNKNOWN" also ends here, because its row has no read text and is passed over.
    return CmsContentType::unknown;
}

QString cmsPublishStatusText(CmsPublishStatus status) {
    return latin1Text(kPublishStatuses[static_cast<std::size_t>(status)]);
}

// The comparison is exact, so "PUBLISH" gives publish but "publish" falls through to draft. The
// lower-case spellings belong to the separate PublishStatus pair below.
CmsPublishStatus cmsPublishStatusFromText(const QString& value) {
    for (std::size_t i = 0; i < kPublishStatuses.size(); ++i)
        if (value == QLatin1String(kPublishStatuses[i]))
            return static_cast<CmsPublishStatus>(i);
    return CmsPublishStatus::draft;
}

QString publishStatusText(PublishStatus status) {
    return status == PublishStatus::draft ? QStringLiteral("draft") : QStringLiteral("publish");
}

// Unlike the CmsPublishStatus reader, an unfamiliar text gives no value here, so the caller can
// tell it from a draft.
std::optional<PublishStatus> publishStatusFromText(const QString& value) {
    if (value == QLatin1String("draft"))
        return PublishStatus::draft;
    if (value == QLatin1String("publish"))
        return PublishStatus::publish;
    return std::nullopt;
}

namespace cmsjson {

// The result refers into `value` and is not a copy, so the value must outlive its use. `what`
// names the key in the error, as in "attachments: an object expected".
const boost::json::object& asObject(const boost::json::value& value, const char* what) {
    if (!value.is_object())
        throw json::ReadError(std::string(what) + ": an object expected");
    return value.as_object();
}

// Without a list the result is empty, but one entry that is not text, null included, fails the
// whole read; entries are not skipped one by one.
QStringList stringList(const boost::json::object& o, boost::json::string_view key) {
    QStringList out;
    if (const auto* list = json::optionalArray(o, key))
        for (const auto& v : *list) {
            if (!v.is_string())
                throw json::ReadError(std::string(key) + ": a text expected");
            out.push_back(json::toQString(v.as_string()));
        }
    return out;
}

// A missing key, a null or a number gives no date instead of an error, so a bad date alone does
// not cost the item.
std::optional<QDateTime> date(const boost::json::object& o, boost::json::string_view key) {
    const auto* v = o.if_contains(key);
    if (!v || !v->is_string())
        return std::nullopt;
    return dates::str2DateTimeLocalNullable(json::toQString(v->as_string()));
}

// Takes the system zone once; a change of zone during the object's life is not picked up by the
// dates it reads.
DateReading::DateReading() : m_zone(QTimeZone::systemTimeZone()) {}

std::optional<QDateTime> DateReading::date(const boost::json::object& o, boost::json::string_view key) const {
    const auto* v = o.if_contains(key);
    if (!v || !v->is_string())
        return std::nullopt;
    const boost::json::string& text = v->get_string();
    // The quick path parses the bytes in place, without building a QString, and places the instant
    // in the held zone. It needs a valid zone; text it cannot take goes on to the general parser
    // below.
    if (m_zone.isValid())
        if (const std::optional<qint64> msecs = dates::utcIso8601Msecs(std::string_view(text.data(), text.size())))
            return QDateTime::fromMSecsSinceEpoch(*msecs, m_zone);
    return dates::str2DateTimeInZoneNullable(json::toQString(text), m_zone);
}

// Not const, because the first item without a readable date fixes the moment that later ones
// reuse. Two undated items of one reply therefore get equal dates, even if the clock passes a
// five-minute mark between them.
QDateTime DateReading::dateOrNow(const boost::json::object& o, boost::json::string_view key) {
    if (std::optional<QDateTime> read = date(o, key))
        return *read;
    // The clock is read only when a date is first missing.
    if (!m_now)
        m_now = ExtDateTime::round5Minutes(clock::now());
    return *m_now;
}

// An absent date leaves the key out; no null is written.
void putDate(boost::json::object& out, boost::json::string_view key, const std::optional<QDateTime>& value) {
    if (value)
        out[key] = json::fromQString(dates::dateTime2UtcIso8601(*value));
}

void putOptional(boost::json::object& out, boost::json::string_view key,
                 const std::optional<QString>& value) {
    if (value)
        out[key] = json::fromQString(*value);
}

boost::json::array strings(const QStringList& list) {
    boost::json::array out;
    for (const auto& s : list)
        out.push_back(json::fromQString(s));
    return out;
}

std::optional<ZanthUser> optionalUser(const boost::json::object& o, boost::json::string_view key) {
    if (const auto* user = json::optionalObject(o, key))
        return ZanthUser::fromJson(*user);
    return std::nullopt;
}

} // namespace cmsjson

// Only "url" is required. The colour is text in JSON and a QRgb in memory, and toJson converts it
// back.
ContentMainImage ContentMainImage::fromJson(const boost::json::object& o) {
    ContentMainImage image;
    image.url = json::requiredString(o, "url");
    image.dominateColor = helpers::hex2Color(json::optionalString(o, "dominateColor"));
    image.title = json::optionalString(o, "title");
    return image;
}

boost::json::object ContentMainImage::toJson() const {
    boost::json::object o{{"url", json::fromQString(url)}};
    cmsjson::putOptional(o, "dominateColor", helpers::color2Hex(dominateColor));
    cmsjson::putOptional(o, "title", title);
    return o;
}

boost::json::object Attachment::toJson() const {
    boost::json::object o;
    cmsjson::putOptional(o, "title", title);
    o["url"] = json::fromQString(url);
    return o;
}

CmsRegion CmsRegion::fromJson(const boost::json::object& o) {
    return CmsRegion{json::requiredString(o, "code"), json::requiredString(o, "name")};
}

boost::json::object CmsRegion::toJson() const {
    return boost::json::object{{"code", json::fromQString(code)}, {"name", json::fromQString(name)}};
}

// Both values go in through one arg call, which replaces the markers in a single pass, so a "%2"
// inside the code stays as it is and does not take the name.
QString CmsRegion::toString() const {
    return QStringLiteral("{\n  \"code\": \"%1\",\n  \"name\": \"%2\"\n}").arg(code, name);
}

// An empty object has to be caught here, since ContentMainImage::fromJson would throw for its
// missing "url". An object that has other keys but no "url" still throws.
std::optional<ContentMainImage> CmsAttributes::oldImageFromJson(const boost::json::object* json) {
    if (!json || json->empty())
        return std::nullopt;
    return ContentMainImage::fromJson(*json);
}

// Attachments are appended to what `a` already holds, so pass a freshly made record. Derived
// classes can call this for the shared keys and then read their own.
void CmsAttributes::readCommon(const boost::json::object& o, CmsAttributes& a) {
    a.space = json::string(o, "space");
    a.address = json::string(o, "address");
    a.content = json::string(o, "content");
    a.iosUrl = json::string(o, "iosUrl");
    a.huaweiUrl = json::string(o, "huaweiUrl");
    a.androidUrl = json::string(o, "androidUrl");
    a.participationRules = json::string(o, "participationRules");
    a.coordinator = json::string(o, "coordinator");
    a.coordinatorDto = cmsjson::optionalUser(o, "coordinatorDto");
    if (const auto* image = json::optionalObject(o, "imageHeader"))
        a.imageHeader = StorageFile::fromJson(*image);
    a.meshImageHeader = oldImageFromJson(json::optionalObject(o, "meshImageHeader"));
    if (const auto* list = json::optionalArray(o, "attachments"))
        for (const auto& file : *list)
            a.attachments.push_back(StorageFile::fromJson(cmsjson::asObject(file, "attachments")));
    a.workPhone = phoneFrom(o, "workPhone");
    a.mobilePhone = phoneFrom(o, "mobilePhone");
}

CmsAttributes CmsAttributes::fromJson(const boost::json::object& o) {
    CmsAttributes a;
    readCommon(o, a);
    if (const auto* list = json::optionalArray(o, "contacts"))
        for (const auto& user : *list)
            a.contacts.push_back(ZanthUser::fromJson(cmsjson::asObject(user, "contacts")));
    return a;
}

// Text fields are written even when empty, and "attachments" and "contacts" appear as [] when
// there are none; the optional parts are left out.
boost::json::object CmsAttributes::toJson() const {
    boost::json::object o{{"space", json::fromQString(space)},
                          {"address", json::fromQString(address)},
                          {"content", json::fromQString(content)},
                          {"iosUrl", json::fromQString(iosUrl)},
                          {"huaweiUrl", json::fromQString(huaweiUrl)},
                          {"androidUrl", json::fromQString(androidUrl)},
                          {"participationRules", json::fromQString(participationRules)},
                          {"coordinator", json::fromQString(coordinator)}};
    if (coordinatorDto)
        o["coordinatorDto"] = coordinatorDto->toJson();
    // Goes through the virtual image() and oldImage() instead of the fields, so a derived class
    // that overrides them also changes what is written under these keys.
    if (const auto file = image())
        o["imageHeader"] = file->toJson();
    if (const auto old = oldImage())
        o["meshImageHeader"] = old->toJson();
    boost::json::array files;
    for (const auto& f : attachments)
        files.push_back(f.toJson());
    o["attachments"] = std::move(files);
    if (workPhone)
        cmsjson::putOptional(o, "workPhone", workPhone->phone());
    if (mobilePhone)
        cmsjson::putOptional(o, "mobilePhone", mobilePhone->phone());
    boost::json::array people;
    for (const auto& c : contacts)
        people.push_back(c.toJson());
    o["contacts"] = std::move(people);
    return o;
}

// Pictures are compared through the virtual getters, as they are written in toJson.
bool CmsAttributes::commonEquals(const CmsAttributes& b) const {
    return space == b.space && address == b.address && content == b.content && coordinator == b.coordinator &&
           coordinatorDto == b.coordinatorDto && participationRules == b.participationRules &&
           workPhone == b.workPhone && mobilePhone == b.mobilePhone && image() == b.image() &&
           oldImage() == b.oldImage() && attachments == b.attachments && androidUrl == b.androidUrl &&
           huaweiUrl == b.huaweiUrl && iosUrl == b.iosUrl;
}

// typeid looks at the run-time class, so a plain CmsAttributes never equals a derived record, even
// when the common fields agree. A derived override can rely on the same check before casting
// `other`.
bool CmsAttributes::equals(const CmsAttributes& other) const {
    return typeid(*this) == typeid(other) && commonEquals(other);
}

// The coordinator record's address wins only when it is present and not empty; otherwise the
// item's own address is used, and without attributes the result is empty.
QString BaseCmsModel::address() const {
    if (!attributes)
        return {};
    if (attributes->coordinatorDto && attributes->coordinatorDto->address &&
        !attributes->coordinatorDto->address->isEmpty())
        return *attributes->coordinatorDto->address;
    return attributes->address;
}

// Same preference as address(): an empty number in the coordinator's record does not hide the
// item's own work phone.
std::optional<Phone> BaseCmsModel::workPhone() const {
    if (!attributes)
        return std::nullopt;
    const auto& dto = attributes->coordinatorDto;
    if (dto && dto->workPhone && !dto->workPhone->isEmpty())
        return Phone(*dto->workPhone);
    return attributes->workPhone;
}

// Here the mere presence of the record decides: its full name is returned even if empty, and the
// plain `coordinator` text is used only without a record.
QString BaseCmsModel::coordinator() const {
    if (!attributes)
        return {};
    if (attributes->coordinatorDto)
        return attributes->coordinatorDto->fullName();
    return attributes->coordinator;
}

// Checks the name, address and work phone through the getters above, so their preferences apply
// here too. Phones count only when valid; any non-empty name or address is enough.
bool BaseCmsModel::hasContacts() const {
    if (!coordinator().isEmpty() || !address().isEmpty())
        return true;
    if (const auto phone = workPhone(); phone && phone->isValid())
        return true;
    // The getters cope with missing attributes themselves, but the mobile check below reads the
    // fields directly and needs this guard.
    if (!attributes)
        return false;
    // A phone in the coordinator's record replaces the item's own mobile before validity is
    // tested, so an invalid one there is not made up for by a valid `mobilePhone`.
    std::optional<Phone> mobile = attributes->mobilePhone;
    if (attributes->coordinatorDto && attributes->coordinatorDto->phone)
        mobile = attributes->coordinatorDto->phone;
    return mobile && mobile->isValid();
}

std::optional<QDateTime> BaseCmsModel::startDateEvent() const {
    return eventDate ? eventDate->startDateEvent() : std::nullopt;
}

std::optional<QDateTime> BaseCmsModel::endDateEvent() const {
    return eventDate ? eventDate->endDateEvent() : std::nullopt;
}

// `keys` turns on the keys that only some item kinds read; a key left off keeps the default in
// `m`. An error can leave `m` partly filled, so drop it when this throws.
void BaseCmsModel::readBase(const boost::json::object& o, BaseCmsModel& m, ReadKeys keys,
                            const cmsjson::DateReading* dates) {
    // Checked ahead of json::integer because that call is given 0 as a fallback, and an item
    // without an id must fail instead. Boost.JSON keeps integers as signed or unsigned, so both
    // kinds pass; the text "12" and the number 12.0 do not.
    const auto* id = o.if_contains("id");
    if (!id || !(id->is_int64() || id->is_uint64()))
        throw json::ReadError("id: an integer expected");
    m.id = json::integer(o, "id", 0);
    m.title = json::string(o, "title");
    m.section = json::string(o, "section");
    m.author = json::optionalString(o, "author");
    m.comment = json::optionalString(o, "comment");
    m.isImportant = json::boolean(o, "isImportant", false);
    m.tags = cmsjson::stringList(o, "tags");
    m.canBeShared = json::boolean(o, "canBeShared", false);
    // Without a type the item keeps the value it came with, unknown by default; the same goes for
    // the status below, where the default is draft.
    if (const auto type = json::optionalString(o, "type"))
        m.contentType = CmsContentTypeExt::fromType(*type);
    if (const auto status = json::optionalString(o, "status"))
        m.publishStatus = cmsPublishStatusFromText(*status);
    const auto date = [&](boost::json::string_view key) {
        return dates ? dates->date(o, key) : cmsjson::date(o, key);
    };
    m.createdAt = date("createAt");
    m.updatedAt = date("updateAt");
    m.publishedAt = date("publishDate");
    m.expiratedAt = date("expirationDate");
    if (keys.eventDate)
        if (const auto* ev = o.if_contains("eventDate"); ev && !ev->is_null())
            m.eventDate = EventDate::fromJson(cmsjson::asObject(*ev, "eventDate"));
    // An absent or null summary is passed on as a null pointer, while a summary of another kind,
    // such as a number, throws.
    const auto* summary = o.if_contains("summary");
    UserActionsSummary::readInto(m.summary,
                                 summary && !summary->is_null() ? &cmsjson::asObject(*summary, "summary") : nullptr);
    if (keys.isMainPage)
        m.isMainPage = json::boolean(o, "isMainPage", false);
    if (keys.messengerAndVersion) {
        m.messengerChannelId = json::optionalString(o, "messengerChannelId");
        m.mobileAppVersion = json::optionalString(o, "mobileAppVersion");
    }
}

// "summary" is written through the pointer without a check, so `summary` must never be set to
// null.
boost::json::object BaseCmsModel::toJson() const {
    boost::json::object o{
        {"id", id}, {"title", json::fromQString(title)}, {"section", json::fromQString(section)}};
    cmsjson::putOptional(o, "author", author);
    cmsjson::putOptional(o, "comment", comment);
    o["isImportant"] = isImportant;
    o["tags"] = cmsjson::strings(tags);
    o["canBeShared"] = canBeShared;
    if (attributes)
        o["additionalAttributes"] = attributes->toJson();
    if (eventDate)
        o["eventDate"] = eventDate->toJson();
    o["type"] = json::fromQString(cmsContentTypeText(contentType));
    cmsjson::putDate(o, "createAt", createdAt);
    cmsjson::putDate(o, "updateAt", updatedAt);
    cmsjson::putDate(o, "publishDate", publishedAt);
    cmsjson::putDate(o, "expirationDate", expiratedAt);
    o["summary"] = summary->toJson();
    o["status"] = json::fromQString(cmsPublishStatusText(publishStatus));
    cmsjson::putOptional(o, "messengerChannelId", messengerChannelId);
    o["isMainPage"] = isMainPage;
    cmsjson::putOptional(o, "mobileAppVersion", mobileAppVersion);
    return o;
}

// Items of different run-time classes are unequal whatever their fields say. Attributes and
// summaries are compared by pointer first and by content only when the pointers differ; two items
// without attributes match by the null pointers.
bool BaseCmsModel::operator==(const BaseCmsModel& b) const {
    if (typeid(*this) != typeid(b))
        return false;
    // Lists share their items' parts: the same object is equal without reading it through.
    const bool sameAttributes = attributes == b.attributes || (attributes && b.attributes && attributes->equals(*b.attributes));
    return id == b.id && title == b.title && section == b.section && author == b.author &&
           comment == b.comment && isImportant == b.isImportant && tags == b.tags &&
           contentType == b.contentType && publishStatus == b.publishStatus && createdAt == b.createdAt &&
           updatedAt == b.updatedAt && publishedAt == b.publishedAt && expiratedAt == b.expiratedAt &&
           canBeShared == b.canBeShared && (summary == b.summary || *summary == *b.summary) &&
           messengerChannelId == b.messengerChannelId && isMainPage == b.isMainPage && sameAttributes &&
           eventDate == b.eventDate && mobileAppVersion == b.mobileAppVersion;
}

// A flag that is set to false is still sent, which differs from one not set: isImportant = false
// gives "isImportant": false, and an unset one gives no key.
boost::json::object CmsBaseFilter::toJson() const {
    boost::json::object o{{"type", json::fromQString(cmsContentTypeText(type))}};
    if (isImportant)
        o["isImportant"] = *isImportant;
    if (isMainPage)
        o["isMainPage"] = *isMainPage;
    cmsjson::putOptional(o, "section", section);
    cmsjson::putOptional(o, "tag", tag);
    if (isFavoriteContent)
        o["isFavoriteContent"] = *isFavoriteContent;
    return o;
}

// Builds the text key of a search from its fields, with "null" for each unset one, so unset and
// false give different keys. The type appears by its name, not its JSON text: a banner search
// starts with "typeCmsContentType.banner..contIdsnull..dtOrdernull". Changing a label or the order
// changes every key.
QString CmsBaseFilter::uId() const {
    const auto flag = [](const std::optional<bool>& v) {
        return v ? (*v ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("null");
    };
    const auto textOf = [](const std::optional<QString>& v) { return v.value_or(QStringLiteral("null")); };
    return QStringLiteral("typeCmsContentType.") + cmsContentTypeName(type) +
           QStringLiteral("..contIdsnull") + QStringLiteral("..dtOrder") + textOf(dateOrder) +
           QStringLiteral("..isImp") + flag(isImportant) + QStringLiteral("..isMP") + flag(isMainPage) +
           QStringLiteral("..sec") + textOf(section) + QStringLiteral("..tags") + textOf(tag) +
           QStringLiteral("..contStatnull..periodnull+null") + QStringLiteral("..isFavoriteContent") +
           flag(isFavoriteContent);
}

CmsBaseFilter cmsStoriesFilter() {
    CmsBaseFilter f;
    f.type = CmsContentType::stories;
    return f;
}

// As in CmsListResponse, an absent or null reply is an empty page and any other non-object throws.
// Here "data" holds plain texts, so one entry of another kind rejects the reply.
CmsCategoriesResponse CmsCategoriesResponse::fromJson(const boost::json::value* json) {
    CmsCategoriesResponse r;
    if (!json || json->is_null())
        return r;
    if (!json->is_object())
        throw json::ReadError("the reply is not a JSON object");
    readListEnvelope(json->as_object(), r);
    r.data = cmsjson::stringList(json->as_object(), "data");
    return r;
}

} // namespace zanth
