/*
 * Converts ideas and their parts between JSON and the model types, and answers what a page may
 * show or allow for an idea. A reply passes from the envelope check through the list check to each
 * element's fromJson(); a broken required part throws a ReadError, which ends the read of the
 * whole reply. The questions on status, finish and rating are worked out from the progress steps
 * on each call, so they depend on the order of those steps. The economic texts appear only when
 * their numbers pass the checks here.
 */
#include "idea.h"

#include "idea_json.h"

#include "zanth_common/models/user/user_json_support.h"
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/dates.h"
#include "zanth_common/utils/helpers.h"
#include "zanth_common/utils/json.h"

#include <QTimeZone>

#include <boost/json/serialize.hpp>

namespace zanth::ideas {

namespace bj = boost::json;

namespace {

using ideajson::putDate;
using ideajson::readDate;

// For dates that the model holds as plain values: when readDate() gives none, the dates helper
// supplies a default and the read goes on.
QDateTime readDateOrNow(const bj::object& o, bj::string_view key, const QTimeZone& zone) {
    if (auto date = readDate(o, key, zone))
        return *date;
    return dates::str2DateTimeLocal(QString());
}

// Keeps "not sent" apart from 0. The default of 0 is not used for an absent key, because that case
// has already returned.
std::optional<std::int64_t> optionalInteger(const bj::object& o, bj::string_view key) {
    if (json::isAbsent(json::find(o, key)))
        return std::nullopt;
    return json::integer(o, key, 0);
}

// A missing key counts as absent too, so the pointer is not null when it is read below.
std::optional<ZanthUser> optionalUser(const bj::object& o, bj::string_view key) {
    const bj::value* v = json::find(o, key);
    if (json::isAbsent(v))
        return std::nullopt;
    return ZanthUser::fromJson(*v);
}

// A missing list reads as an empty one, but a single element that is no object fails the whole
// list. The reader passed in therefore deals only with objects.
template <typename T, typename Read> QList<T> readList(const bj::object& o, bj::string_view key, Read read) {
    QList<T> items;
    const bj::array* list = json::optionalArray(o, key);
    if (!list)
        return items;
    items.reserve(static_cast<qsizetype>(list->size()));
    for (const bj::value& element : *list) {
        if (!element.is_object())
            throw json::ReadError(std::string("an element of \"") + std::string(key) + "\" is no object");
        items.append(read(element.as_object()));
    }
    return items;
}

// An empty optional leaves its key out rather than writing null.
void putOptional(bj::object& o, bj::string_view key, const std::optional<QString>& value) {
    if (value)
        o[key] = json::fromQString(*value);
}

void putOptional(bj::object& o, bj::string_view key, const std::optional<std::int64_t>& value) {
    if (value)
        o[key] = *value;
}

// Text made only of blanks counts as empty.
bool nonEmpty(const std::optional<QString>& text) { return text && !text->trimmed().isEmpty(); }

// Digits in threes with blanks between them.
QString groupedDigits(std::int64_t value) {
    // The sign is taken off first so that it is not counted as a digit. Blanks go in from the
    // right, which leaves the positions still to come unmoved: 1234567 becomes "1234 567", then "1
    // 234 567". With three digits or fewer the loop does not run.
    QString digits = QString::number(value < 0 ? -value : value);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(' '));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

// Gives no text unless the check passed and the sum is there; 12500 gives "12 500 рублей".
std::optional<QString> roubles(bool valid, const std::optional<std::int64_t>& sum) {
    if (!valid || !sum)
        return std::nullopt;
    return groupedDigits(*sum) + QStringLiteral(" рублей");
}

// An absent number fails just as zero or a negative one does.
bool positive(const std::optional<std::int64_t>& v) { return v && *v > 0; }

} // namespace

IdeaProgress IdeaProgress::fromJson(const bj::object& o, const QTimeZone& zone) {
    IdeaProgress p;
    p.date = readDateOrNow(o, "date", zone);
    p.status = groupedStatusFromWire(json::optionalString(o, "status"));
    p.title = json::optionalString(o, "title");
    return p;
}

bj::object IdeaProgress::toJson() const {
    bj::object o;
    putDate(o, "date", date);
    o["status"] = json::fromQString(groupedStatusWire(status));
    putOptional(o, "title", title);
    return o;
}

IdeaPreliminaryAnswer IdeaPreliminaryAnswer::fromJson(const bj::object& o, const QTimeZone& zone) {
    IdeaPreliminaryAnswer a;
    // Checked by hand because integer() is given a default of 0, which would let an answer without
    // an id pass as number 0.
    if (json::isAbsent(json::find(o, "id")))
        throw json::ReadError("a preliminary answer without \"id\"");
    a.id = json::integer(o, "id", 0);
    a.employee = optionalUser(o, "employee");
    a.plannedResponseDate = readDateOrNow(o, "dPlannedResponseDate", zone);
    a.createdDate = readDateOrNow(o, "createdDate", zone);
    a.task = json::optionalString(o, "task");
    return a;
}

bj::object IdeaPreliminaryAnswer::toJson() const {
    bj::object o;
    o["id"] = id;
    if (employee)
        o["employee"] = employee->toJson();
    putDate(o, "dPlannedResponseDate", plannedResponseDate);
    putDate(o, "createdDate", createdDate);
    putOptional(o, "task", task);
    return o;
}

bool IdeaPreliminaryAnswer::operator==(const IdeaPreliminaryAnswer& other) const {
    return id == other.id && employee == other.employee && plannedResponseDate == other.plannedResponseDate &&
           createdDate == other.createdDate && task == other.task;
}

IdeaCategory IdeaCategory::fromJson(const bj::object& o) {
    IdeaCategory c;
    if (json::isAbsent(json::find(o, "id")))
        throw json::ReadError("a category without \"id\"");
    c.id = json::integer(o, "id", 0);
    // Level and order fall back to 1, while the id and the name are required and fail the read
    // when missing.
    c.level = json::integer(o, "level", 1);
    c.order = json::integer(o, "order", 1);
    c.parentId = optionalInteger(o, "parentId");
    c.name = json::requiredString(o, "sName");
    if (const bj::object* file = json::optionalObject(o, "fileInfo"))
        c.fileInfo = StorageFile::fromJson(*file);
    return c;
}

bj::object IdeaCategory::toJson() const {
    bj::object o;
    o["id"] = id;
    o["level"] = level;
    o["order"] = order;
    // The parent and the file are written as null when missing, so both keys are present in the
    // output. The other types here leave such keys out through putOptional().
    o["parentId"] = parentId ? bj::value(*parentId) : bj::value(nullptr);
    o["sName"] = json::fromQString(name);
    o["fileInfo"] = fileInfo ? bj::value(fileInfo->toJson()) : bj::value(nullptr);
    return o;
}

// A file without an id has no address to build, so it counts as no icon.
std::optional<QString> IdeaCategory::iconUrl(const QString& storageBase) const {
    if (!fileInfo || !fileInfo->id)
        return std::nullopt;
    return fileInfo->url(storageBase).toString();
}

bool IdeaCategory::operator==(const IdeaCategory& other) const {
    return id == other.id && name == other.name && parentId == other.parentId && level == other.level &&
           order == other.order && fileInfo == other.fileInfo;
}

// Nothing is required here: the numbers that are missing stay unset, and the checks below decide
// whether the effect can be shown.
IdeaEconomicEffect IdeaEconomicEffect::fromJson(const bj::object& o) {
    IdeaEconomicEffect e;
    e.operationPerDay = optionalInteger(o, "operationPerDay");
    e.timePerOperation = optionalInteger(o, "timePerOperation");
    e.resourceName = json::optionalString(o, "resourceName");
    e.consumptionPerDay = optionalInteger(o, "consumptionPerDay");
    e.consumptionPrice = optionalInteger(o, "consumptionPrice");
    e.calculatedEconomy = optionalInteger(o, "calculatedEconomy");
    e.calculatedResourceEconomy = optionalInteger(o, "calculatedResourceEconomy");
    e.totalEconomy = optionalInteger(o, "totalEconomy");
    return e;
}

bj::object IdeaEconomicEffect::toJson() const {
    bj::object o;
    putOptional(o, "operationPerDay", operationPerDay);
    putOptional(o, "timePerOperation", timePerOperation);
    putOptional(o, "resourceName", resourceName);
    putOptional(o, "consumptionPerDay", consumptionPerDay);
    putOptional(o, "consumptionPrice", consumptionPrice);
    putOptional(o, "calculatedEconomy", calculatedEconomy);
    putOptional(o, "calculatedResourceEconomy", calculatedResourceEconomy);
    putOptional(o, "totalEconomy", totalEconomy);
    return o;
}

// All three numbers must be above zero. With 10 operations, a time of 5 and no calculated economy,
// the time part does not count.
bool IdeaEconomicEffect::isTimeEffectValidated() const {
    return positive(operationPerDay) && positive(timePerOperation) && positive(calculatedEconomy);
}

bool IdeaEconomicEffect::isResourceEconomyValidated() const {
    return positive(consumptionPerDay) && positive(consumptionPrice) && positive(calculatedResourceEconomy);
}

// One complete part is enough, but the total must be positive as well. The total is not compared
// with the sum of the parts.
bool IdeaEconomicEffect::isValidated() const {
    return (isTimeEffectValidated() || isResourceEconomyValidated()) && positive(totalEconomy);
}

// The total needs the whole effect to pass, while the two texts below need only their own part. A
// valid time part with no total therefore still gives its own text.
std::optional<QString> IdeaEconomicEffect::prettifyTotalEconomy() const { return roubles(isValidated(), totalEconomy); }
std::optional<QString> IdeaEconomicEffect::prettifyTimeEconomy() const {
    return roubles(isTimeEffectValidated(), calculatedEconomy);
}
std::optional<QString> IdeaEconomicEffect::prettifyResourceEconomy() const {
    return roubles(isResourceEconomyValidated(), calculatedResourceEconomy);
}

// Fills only what a voting's idea supplies; the other fields keep their defaults. Without a
// summary the idea is not liked and has 0 likes. The creation date is the moment of this call, so
// two conversions of the same source can compare as different.
Idea Idea::fromVoteIdea(const VoteIdea& source) {
    Idea idea;
    idea.id = source.id;
    idea.name = source.name;
    idea.description = source.description;
    idea.isLiked = source.summary && source.summary->isLiked();
    idea.likesCount = source.summary ? source.summary->likesCount() : 0;
    idea.createdDate = clock::now();
    return idea;
}

Idea Idea::fromJson(const bj::object& o) { return fromJson(o, QTimeZone::systemTimeZone()); }

// The zone is passed in so that a list can look it up once for all its ideas. The author cache may
// be null, and then each author is parsed separately.
Idea Idea::fromJson(const bj::object& o, const QTimeZone& zone, AuthorCache* authors) {
    Idea idea;
    idea.id = json::integer(o, "id", 0);
    idea.createdDate = readDateOrNow(o, "dCreatedDate", zone);
    idea.name = json::string(o, "sName");
    idea.description = json::string(o, "sDescription");
    idea.expectedEffect = json::optionalString(o, "sExpected");
    if (const bj::value* author = json::find(o, "author"); authors && author && author->is_object()) {
        // The key is the author's whole JSON text, so a user is reused only when every field was
        // sent alike. An author that differs in one field gets an entry of its own.
        const std::string key = bj::serialize(*author);
        auto found = authors->find(key);
        if (found == authors->end())
            found = authors->emplace(key, ZanthUser::fromJson(*author)).first;
        idea.author = found->second;
    } else {
        // Reached without a cache, or when the author is missing, null or no object.
        idea.author = optionalUser(o, "author");
    }
    idea.progress = readList<IdeaProgress>(o, "progress", [&zone](const bj::object& p) {
        return IdeaProgress::fromJson(p, zone);
    });
    idea.isMyRegion = json::boolean(o, "isMyRegion", false);
    idea.comment = json::optionalString(o, "comment");
    idea.files = readList<StorageFile>(o, "filesInfo", [](const bj::object& f) { return StorageFile::fromJson(f); });
    idea.likesCount = json::integer(o, "likesCount", 0);
    idea.isFavorite = json::boolean(o, "isFavorite", false);
    idea.shareCount = json::integer(o, "shareCount", 0);
    idea.isViewed = json::boolean(o, "isViewed", false);
    idea.isLiked = json::boolean(o, "isLiked", false);
    idea.viewsCount = json::integer(o, "viewsCount", 0);
    // Any value other than "draft" is stored as "publish"; an absent one leaves the field
    // untouched.
    if (auto publish = json::optionalString(o, "publishStatus"))
        idea.publishStatus = *publish == QLatin1String("draft") ? *publish : QStringLiteral("publish");
    // Kept optional because canEstimate() takes a missing rating as "not rated yet".
    idea.estimateRating = optionalInteger(o, "answerPointsByAuthor");
    idea.estimateComment = json::optionalString(o, "answerPointsByAuthorNote");
    idea.autoPointsAnswer = json::boolean(o, "autoPointsAnswer", false);
    if (const bj::object* region = json::optionalObject(o, "region"))
        idea.region = Region::fromJson(*region);
    // This is the status as sent. What status() returns comes mostly from the progress steps
    // instead.
    idea.rawStatus = ideaStatusFromWire(json::optionalString(o, "status"));
    idea.effectType = effectTypeFromWire(json::optionalString(o, "effectType"));
    if (const bj::object* effect = json::optionalObject(o, "economicEffect"))
        idea.economicEffect = IdeaEconomicEffect::fromJson(*effect);
    idea.finalDecision = json::optionalString(o, "sFinalDecision");
    idea.preliminaryAnswers = readList<IdeaPreliminaryAnswer>(o, "biPreliminaryAnswers", [&zone](const bj::object& a) {
        return IdeaPreliminaryAnswer::fromJson(a, zone);
    });
    if (const bj::object* category = json::optionalObject(o, "category"))
        idea.category = IdeaCategory::fromJson(*category);
    idea.endDate = readDate(o, "dEndDate", zone);
    return idea;
}

// Uses the same keys as fromJson(), so a new field has to be added in both. The lists are written
// even when empty, while unset optional values are left out.
bj::object Idea::toJson() const {
    bj::object o;
    o["id"] = id;
    o["sName"] = json::fromQString(name);
    o["sDescription"] = json::fromQString(description);
    o["status"] = json::fromQString(ideaStatusWire(rawStatus));
    putOptional(o, "sExpected", expectedEffect);
    putOptional(o, "comment", comment);
    if (region)
        o["region"] = region->toJson();
    bj::array filesJson;
    for (const StorageFile& file : files)
        filesJson.push_back(file.toJson());
    o["filesInfo"] = std::move(filesJson);
    if (author)
        o["author"] = author->toJson();
    o["effectType"] = json::fromQString(effectTypeWire(effectType));
    if (economicEffect)
        o["economicEffect"] = economicEffect->toJson();
    putDate(o, "dCreatedDate", createdDate);
    putOptional(o, "publishStatus", publishStatus);
    putOptional(o, "sFinalDecision", finalDecision);
    putOptional(o, "answerPointsByAuthor", estimateRating);
    putOptional(o, "answerPointsByAuthorNote", estimateComment);
    o["autoPointsAnswer"] = autoPointsAnswer;
    o["isMyRegion"] = isMyRegion;
    o["isViewed"] = isViewed;
    o["viewsCount"] = viewsCount;
    o["isLiked"] = isLiked;
    o["likesCount"] = likesCount;
    o["shareCount"] = shareCount;
    o["isFavorite"] = isFavorite;
    if (category)
        o["category"] = category->toJson();
    bj::array progressJson;
    for (const IdeaProgress& step : progress)
        progressJson.push_back(step.toJson());
    o["progress"] = std::move(progressJson);
    putDate(o, "dEndDate", endDate);
    bj::array answers;
    for (const IdeaPreliminaryAnswer& answer : preliminaryAnswers)
        answers.push_back(answer.toJson());
    o["biPreliminaryAnswers"] = std::move(answers);
    return o;
}

// A draft stays a draft whatever its progress says. Otherwise the last step in the list decides,
// so the steps must be in order of time; with no steps the idea is under review.
IdeaGroupedStatus Idea::status() const {
    if (rawStatus == IdeaStatus::draft)
        return IdeaGroupedStatus::draft;
    return progress.isEmpty() ? IdeaGroupedStatus::review : progress.last().status;
}

std::optional<IdeaProgress> Idea::lastProgress() const {
    if (progress.isEmpty())
        return std::nullopt;
    return progress.last();
}

// An idea without an author belongs to nobody.
bool Idea::isMine(const IdeaViewer& viewer) const {
    return author && author->isCurrentUser(viewer.upn, viewer.email);
}

QList<AttachedFile> Idea::attachedImages(const QString& storageBase) const {
    QList<AttachedFile> images;
    // A file without a type is passed over, since it cannot be known to be an image.
    for (const StorageFile& file : files)
        if (file.fileType && helpers::isImageFileType(*file.fileType))
            images.append(file.asAttachedFile(storageBase));
    return images;
}

// The index counts images only: for a document, a.png and b.png, the place of b.png is 1. A file
// that is no image or is not found gives 0, the same as the first image, so the result does not
// tell whether it was found.
int Idea::indexAtImages(const AttachedFile& file, const QString& storageBase) const {
    if (file.type != AttachedFileType::image)
        return 0;
    const qsizetype at = attachedImages(storageBase).indexOf(file);
    return at < 0 ? 0 : static_cast<int>(at);
}

// The finish is dated by the last progress step, so a finished idea without steps has no date.
std::optional<QDateTime> Idea::finishedDate() const {
    if (!isFinished() || progress.isEmpty())
        return std::nullopt;
    return progress.last().date;
}

bool Idea::isEstimateExpired() const {
    const std::optional<QDateTime> finished = finishedDate();
    // Without a finish date the time counts as expired, which makes canEstimate() refuse.
    if (!finished)
        return true;
    // The author rates within a week of the finish, counted to today's midnight.
    const QDateTime midnight(clock::now().date(), QTime(0, 0));
    // Counting to midnight keeps the whole last day open. An idea finished on 1 March at 15:00 is
    // 6 days and 9 hours old at midnight on 8 March and can be rated all that day; a day later it
    // is 7 days and 9 hours and has expired. Exactly 7 days is still in time.
    return finished->msecsTo(midnight) > qint64(7) * 24 * 3600 * 1000;
}

// Only the author may rate, only once, and only within the week after the finish.
bool Idea::canEstimate(const IdeaViewer& viewer) const {
    return isMine(viewer) && isFinished() && !estimateRating && !isEstimateExpired();
}

// The test is whether a rating is present, not its value, so a rating of 0 is shown. One marked by
// autoPointsAnswer is not.
bool Idea::showEstimate(const IdeaViewer& viewer) const {
    return isMine(viewer) && estimateRating && !autoPointsAnswer;
}

// The effect type picks between this and showEconomicEffect(), so the two are never both true.
bool Idea::showExpectedEffect() const { return effectType == IdeaEffectType::quality && nonEmpty(expectedEffect); }

bool Idea::showEconomicEffect() const {
    return effectType == IdeaEffectType::economy && economicEffect && economicEffect->isValidated();
}

// Compares the worked-out status() rather than the raw one. The effect type, economic effect,
// category, end date and preliminary answers take no part, so ideas that differ only in those
// count as equal.
bool Idea::operator==(const Idea& o) const {
    return id == o.id && createdDate == o.createdDate && name == o.name && description == o.description &&
           expectedEffect == o.expectedEffect && author == o.author && progress == o.progress &&
           isMyRegion == o.isMyRegion && comment == o.comment && files == o.files && likesCount == o.likesCount &&
           isFavorite == o.isFavorite && shareCount == o.shareCount && isViewed == o.isViewed &&
           isLiked == o.isLiked && viewsCount == o.viewsCount && publishStatus == o.publishStatus &&
           ideajson::sameRegion(region, o.region) && status() == o.status() && finalDecision == o.finalDecision &&
           estimateComment == o.estimateComment && estimateRating == o.estimateRating &&
           autoPointsAnswer == o.autoPointsAnswer;
}

SuccessIdea SuccessIdea::fromJson(const bj::object& o) {
    SuccessIdea s;
    if (json::isAbsent(json::find(o, "id")))
        throw json::ReadError("a success story without \"id\"");
    s.id = json::integer(o, "id", 0);
    s.title = json::requiredString(o, "title");
    // A missing date is accepted, but one that is sent and cannot be parsed fails the read.
    if (auto text = json::optionalString(o, "releaseDate")) {
        s.releaseDate = dates::parseIso8601(*text);
        if (!s.releaseDate)
            throw json::ReadError("\"releaseDate\" is no ISO-8601 date");
    }
    s.votes = json::integer(o, "votes", 0);
    return s;
}

bj::object SuccessIdea::toJson() const {
    bj::object o;
    o["id"] = id;
    o["title"] = json::fromQString(title);
    if (releaseDate)
        o["releaseDate"] = json::fromQString(releaseDate->toString(Qt::ISODateWithMs));
    o["votes"] = votes;
    return o;
}

// A null pointer is refused like any other reply that is no object. The result refers into the
// caller's JSON, which must outlive it.
const bj::object& envelopeObject(const bj::value* json) {
    if (!json || !json->is_object())
        throw json::ReadError("the reply is not a JSON object");
    return json->as_object();
}

// Checks every element before one is parsed, so callers can use as_object() without a test of
// their own. Null means there was no list, and the response then keeps its empty data.
const bj::array* dataList(const bj::object& o) {
    const bj::array* list = json::optionalArray(o, "data");
    if (list)
        for (const bj::value& element : *list)
            if (!element.is_object())
                throw json::ReadError("an element of \"data\" is no object");
    return list;
}

YourIdeasListResponse YourIdeasListResponse::fromJson(const bj::value* json) {
    const bj::object& o = envelopeObject(json);
    YourIdeasListResponse r;
    readListEnvelope(o, r);
    if (const bj::array* list = dataList(o)) {
        const QTimeZone zone = QTimeZone::systemTimeZone();
        // The cache lives for this one reply, so authors repeated within the list are parsed once
        // and nothing is carried over to the next load.
        Idea::AuthorCache authors;
        // The authors' missing dates read as one moment, not one question to the clock each.
        const userjson::ReadingNow now;
        r.data.reserve(static_cast<qsizetype>(list->size()));
        for (const bj::value& element : *list)
            r.data.append(std::make_shared<const Idea>(Idea::fromJson(element.as_object(), zone, &authors)));
    }
    return r;
}

YourIdeasSuccessListResponse YourIdeasSuccessListResponse::fromJson(const bj::value* json) {
    const bj::object& o = envelopeObject(json);
    YourIdeasSuccessListResponse r;
    readListEnvelope(o, r);
    if (const bj::array* list = dataList(o))
        for (const bj::value& element : *list)
            r.data.append(SuccessIdea::fromJson(element.as_object()));
    return r;
}

FetchCategoriesResponse FetchCategoriesResponse::fromJson(const bj::value* json) {
    const bj::object& o = envelopeObject(json);
    FetchCategoriesResponse r;
    readListEnvelope(o, r);
    if (const bj::array* list = dataList(o))
        for (const bj::value& element : *list)
            r.data.append(IdeaCategory::fromJson(element.as_object()));
    return r;
}

GetIdeaResponse GetIdeaResponse::fromJson(const bj::value* json) {
    const bj::object& o = envelopeObject(json);
    GetIdeaResponse r;
    readEnvelope(o, r);
    // Without "data" the pointer stays null, so the caller has to test it. A single idea is read
    // in the system's zone and without an author cache.
    if (const bj::object* data = json::optionalObject(o, "data"))
        r.data = std::make_shared<const Idea>(Idea::fromJson(*data));
    return r;
}

} // namespace zanth::ideas
