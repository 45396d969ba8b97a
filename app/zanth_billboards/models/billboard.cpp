/*
 * Turns the ads service's JSON into observable ads and categories, and back again. A reply goes
 * through its envelope first, then each element of "data" is checked to be an object and read by
 * the model's own fromJson. Wrong types in most fields throw json::ReadError and abandon the whole
 * reply, while unfamiliar offer types and statuses become `unknown`. The stored fields of an ad
 * are copied by clone() and compared by sameValue(), so a new field has to be added to both as
 * well as to the JSON pair.
 */
#include "billboard.h"

#include "zanth_common/models/user/user_json_support.h"
#include "zanth_common/utils/dates.h"
#include "zanth_common/utils/json.h"

#include <QTimeZone>

namespace zanth::billboards {

namespace bj = boost::json;

namespace {

// Tells a missing number from a wrong one: an absent key gives nullopt, while text, a boolean or a
// fraction throws. A number written as 5.0 parses as a double and so throws too.
std::optional<std::int64_t> optionalWhole(const bj::object& o, bj::string_view key) {
    const bj::value* v = o.if_contains(key);
    if (json::isAbsent(v))
        return std::nullopt;
    if (v->is_int64())
        return v->as_int64();
    if (v->is_uint64())
        return static_cast<std::int64_t>(v->as_uint64());
    throw json::ReadError(std::string("\"") + std::string(key) + "\" is no whole number");
}

// The lenient reader: a missing key, a null or a value of another type all give an empty string.
// An "offerType" of 3 therefore reads as `unknown` and does not fail the ad.
QString textOrEmpty(const bj::object& o, bj::string_view key) {
    const bj::value* v = o.if_contains(key);
    return v && v->is_string() ? json::toQString(v->as_string()) : QString();
}

// The body of a reply: an absent or null one is an empty envelope.
const bj::object& envelopeOf(const bj::value* json) {
    // Static because a reference to it is returned. In the other case the reference points into
    // the caller's value, which must outlive its use.
    static const bj::object empty;
    if (!json || json->is_null())
        return empty;
    if (!json->is_object())
        throw json::ReadError("the reply is not a JSON object");
    return json->as_object();
}

// Checks all the elements before any is read, so callers may use as_object() on them without a
// test of their own. A null element throws as well. The result is null when optionalArray finds no
// list, and callers must test for that.
const bj::array* objectList(const bj::object& o, bj::string_view key) {
    const bj::array* list = json::optionalArray(o, key);
    if (list)
        for (const bj::value& element : *list)
            if (!element.is_object())
                throw json::ReadError(std::string("an element of \"") + std::string(key) + "\" is no object");
    return list;
}

} // namespace

QString offerTypeText(OfferType type) {
    switch (type) {
    case OfferType::give:
        return QStringLiteral("GIVE");
    case OfferType::accept:
        return QStringLiteral("ACCEPT");
    case OfferType::unknown:
        break;
    }
    return QStringLiteral("unknown");
}

// An exact, case-sensitive match: "give" is `unknown`.
OfferType offerTypeFromText(const QString& text) {
    if (text == QLatin1String("GIVE"))
        return OfferType::give;
    if (text == QLatin1String("ACCEPT"))
        return OfferType::accept;
    return OfferType::unknown;
}

QString offerTypeLabel(OfferType type) {
    switch (type) {
    case OfferType::give:
        return QStringLiteral("Отдаю");
    case OfferType::accept:
        return QStringLiteral("Приму");
    case OfferType::unknown:
        break;
    }
    return QStringLiteral("Неизвестно");
}

QString billBoardStatusText(BillBoardStatus status) {
    switch (status) {
    case BillBoardStatus::active:
        return QStringLiteral("ACTIVE");
    case BillBoardStatus::archive:
        return QStringLiteral("ARCHIVED ");
    case BillBoardStatus::rejected:
        return QStringLiteral("REJECTED");
    case BillBoardStatus::moderation:
        return QStringLiteral("MODERATION");
    case BillBoardStatus::unknown:
        break;
    }
    return QStringLiteral("unknown");
}

// Searches through billBoardStatusText(), so each spelling is kept in one place and both
// directions agree. The match is exact: "ARCHIVED " with its blank gives `archive`, "ARCHIVED"
// gives `unknown`. A new status must be added to this list as well as to the switch.
BillBoardStatus billBoardStatusFromText(const QString& text) {
    for (BillBoardStatus s : {BillBoardStatus::active, BillBoardStatus::archive, BillBoardStatus::rejected,
                              BillBoardStatus::moderation})
        if (text == billBoardStatusText(s))
            return s;
    return BillBoardStatus::unknown;
}

BillboardCategory BillboardCategory::fromJson(const bj::object& o) {
    BillboardCategory c;
    c.id = optionalWhole(o, "id");
    c.categoryLevel = optionalWhole(o, "categoryLevel");
    c.name = json::optionalString(o, "name");
    c.parentId = optionalWhole(o, "parentId");
    return c;
}

// Leaves out the fields that are not set and writes no nulls, so a category read without a parent
// is written without one.
bj::object BillboardCategory::toJson() const {
    bj::object o;
    if (id)
        o["id"] = *id;
    if (categoryLevel)
        o["categoryLevel"] = *categoryLevel;
    if (name)
        o["name"] = json::fromQString(*name);
    if (parentId)
        o["parentId"] = *parentId;
    return o;
}

Billboard::Billboard(std::optional<std::int64_t> id, OfferType offerType, std::optional<ZanthUser> author,
                     QObject* parent)
    : QObject(parent), m_id(id), m_author(std::move(author)), m_offerType(offerType) {
    // Reading the property inside the binding makes the binding depend on it, so the flag follows
    // each setBillboardFiles(). A plain write to m_hasPhotos would remove the binding. No list and
    // an empty list both give false.
    m_hasPhotos.setBinding([this] {
        const auto files = m_billboardFiles.value();
        return files && !files->isEmpty();
    });
    // Follows both the files and the cover id, so the two may be set in either order. With cover
    // id 7 and files 5 and 9 there is no cover; once a file 7 is in the list it becomes the cover.
    m_coverPhoto.setBinding([this]() -> std::optional<StorageFile> {
        const auto files = m_billboardFiles.value();
        const auto cover = m_coverId.value();
        if (!files || !cover)
            return std::nullopt;
        for (const StorageFile& file : *files)
            if (file.id == cover)
                return file;
        return std::nullopt;
    });
}

std::shared_ptr<Billboard> Billboard::fromJson(const bj::object& o) {
    return fromJson(o, QTimeZone::systemTimeZone());
}

// Id and author have no setters, so both are read before the ad is made and go in through its
// constructor.
std::shared_ptr<Billboard> Billboard::fromJson(const bj::object& o, const QTimeZone& zone) {
    std::optional<ZanthUser> author;
    if (const bj::value* a = o.if_contains("author"); !json::isAbsent(a))
        author = ZanthUser::fromJson(*a);
    auto ad = std::make_shared<Billboard>(optionalWhole(o, "id"),
                                          offerTypeFromText(textOrEmpty(o, "offerType")), std::move(author));
    ad->setTitle(json::string(o, "title"));
    ad->setDescription(json::string(o, "description"));
    if (const bj::object* c = json::optionalObject(o, "category"))
        ad->setCategory(BillboardCategory::fromJson(*c));
    ad->setStatus(billBoardStatusFromText(textOrEmpty(o, "status")));
    ad->setCoverId(optionalWhole(o, "coverId"));
    if (const bj::object* c = json::optionalObject(o, "city"))
        ad->setCity(City::fromJson(*c));
    // With no list the property stays nullopt, which differs from an empty list: toJson() leaves
    // out the first and writes [] for the second.
    if (const bj::array* files = objectList(o, "billboardFiles")) {
        QList<StorageFile> list;
        list.reserve(qsizetype(files->size()));
        for (const bj::value& f : *files)
            list.append(StorageFile::fromJson(f.as_object()));
        ad->setBillboardFiles(list);
    }
    // A read ad always has a date: an unreadable one is now, rounded up to five minutes.
    const QString created = textOrEmpty(o, "created");
    if (auto local = dates::str2DateTimeInZoneNullable(created, zone))
        ad->setCreated(*local);
    else
        ad->setCreated(dates::str2DateTimeLocal(created));
    return ad;
}

// Title, description, offer type and status are written even when empty or `unknown`; the optional
// fields appear only when set. The derived photo properties are not written.
bj::object Billboard::toJson() const {
    bj::object o;
    if (m_id)
        o["id"] = *m_id;
    o["title"] = json::fromQString(title());
    if (const auto c = category())
        o["category"] = c->toJson();
    o["description"] = json::fromQString(description());
    o["offerType"] = json::fromQString(offerTypeText(offerType()));
    if (const auto c = coverId())
        o["coverId"] = *c;
    if (m_author)
        o["author"] = m_author->toJson();
    if (const auto c = created())
        o["created"] = json::fromQString(dates::dateTime2UtcIso8601(*c));
    o["status"] = json::fromQString(billBoardStatusText(status()));
    if (const auto c = city())
        o["city"] = c->toJson();
    if (const auto files = billboardFiles()) {
        bj::array list;
        for (const StorageFile& f : *files)
            list.push_back(f.toJson());
        o["billboardFiles"] = std::move(list);
    }
    return o;
}

// Copies field by field because a QObject cannot be copied. The constructor gives the copy
// bindings of its own, so its cover follows its own files and edits to it leave this ad alone. The
// copy has no parent; the shared pointer owns it.
std::shared_ptr<Billboard> Billboard::clone() const {
    auto copy = std::make_shared<Billboard>(m_id, offerType(), m_author);
    copy->setTitle(title());
    copy->setCategory(category());
    copy->setDescription(description());
    copy->setCreated(created());
    copy->setStatus(status());
    copy->setCoverId(coverId());
    copy->setCity(city());
    copy->setBillboardFiles(billboardFiles());
    return copy;
}

// Leaves out hasPhotos and coverPhoto, which follow from the files and the cover id compared here.
bool Billboard::sameValue(const Billboard& other) const {
    return m_id == other.m_id && title() == other.title() && category() == other.category() &&
           description() == other.description() && m_author == other.m_author && created() == other.created() &&
           status() == other.status() && offerType() == other.offerType() && coverId() == other.coverId() &&
           city() == other.city() && billboardFiles() == other.billboardFiles();
}

bool sameBillboard(const BillboardPtr& a, const BillboardPtr& b) {
    // Settles the same object and two null pointers. After it, one null pointer against an ad
    // gives false without a dereference.
    if (a == b)
        return true;
    return a && b && a->sameValue(*b);
}

BillboardResponse BillboardResponse::fromJson(const bj::value* json) {
    const bj::object& o = envelopeOf(json);
    BillboardResponse r;
    readEnvelope(o, r);
    // `data` stays null when the reply is empty or carries no ad, so callers must test it before
    // use.
    if (const bj::object* data = json::optionalObject(o, "data"))
        r.data = Billboard::fromJson(*data);
    return r;
}

BillboardsResponse BillboardsResponse::fromJson(const bj::value* json) {
    const bj::object& o = envelopeOf(json);
    BillboardsResponse r;
    readListEnvelope(o, r);
    if (const bj::array* list = objectList(o, "data")) {
        // Looked up once for the page; the overload without a zone would look it up for each ad.
        const QTimeZone zone = QTimeZone::systemTimeZone();
        // The authors' missing dates all read as one moment: the local clock is asked once a
        // page, not twice an ad.
        const userjson::ReadingNow now;
        r.data.reserve(qsizetype(list->size()));
        // The ads keep the reply's order. One that cannot be read throws out of the loop, so no
        // partial page is returned.
        for (const bj::value& element : *list)
            r.data.append(Billboard::fromJson(element.as_object(), zone));
    }
    return r;
}

BillboardsCategoriesResponse BillboardsCategoriesResponse::fromJson(const bj::value* json) {
    const bj::object& o = envelopeOf(json);
    BillboardsCategoriesResponse r;
    readListEnvelope(o, r);
    if (const bj::array* list = objectList(o, "data"))
        for (const bj::value& element : *list)
            r.data.append(BillboardCategory::fromJson(element.as_object()));
    return r;
}

} // namespace zanth::billboards
