/*
 * Reads votings and their ideas from the service's JSON, writes them back, compares them by
 * content and shortens their counts for display. Reading runs from the response types down through
 * Vote and VoteIdea to VoteIdeaSummary, and a wrongly typed list element stops the whole read with
 * an exception. Votes and summaries are created as shared objects because their observable
 * properties cannot be copied, and their changing values go through setters so that bindings are
 * told.
 */
#include "vote.h"

#include "idea_json.h"

#include "zanth_common/utils/dates.h"
#include "zanth_common/utils/json.h"
#include "zanth_ideas/models/idea.h"

namespace zanth::ideas {

namespace bj = boost::json;

namespace {

// The system's zone is passed for reading, while putDate writes UTC, so a date's text may change
// on a round trip.
std::optional<QDateTime> readVoteDate(const bj::object& o, bj::string_view key) {
    return ideajson::readDate(o, key, QTimeZone::systemTimeZone());
}

using ideajson::putDate;

QList<VoteIdea> readVoteIdeas(const bj::object& o, bj::string_view key) {
    QList<VoteIdea> ideas;
    // An absent list gives an empty result. The key is part of the error text because this reader
    // serves both "ideasFull" and "winners".
    if (const bj::array* list = json::optionalArray(o, key))
        for (const bj::value& element : *list) {
            if (!element.is_object())
                throw json::ReadError(std::string("an element of \"") + std::string(key) + "\" is no object");
            ideas.append(VoteIdea::fromJson(element.as_object()));
        }
    return ideas;
}

bj::array writeVoteIdeas(const QList<VoteIdea>& ideas) {
    bj::array list;
    for (const VoteIdea& idea : ideas)
        list.push_back(idea.toJson());
    return list;
}

} // namespace

// Counts below 1000 stay as they are. Larger ones are divided by a thousand or a million and
// rounded to one decimal: 1500 gives "1.5" and then "1,5K", while 1049 gives "1.0" and then "1K".
QString compactCount(std::int64_t count) {
    if (count < 1000)
        return QString::number(count);
    const bool millions = count >= 1000000;
    const double quotient = double(count) / (millions ? 1000000.0 : 1000.0);
    QString text = QString::number(quotient, 'f', 1);
    // A text ending in ".0" means the quotient lies close to a whole number, so rounding it yields
    // the same digits without the decimal.
    if (text.endsWith(QLatin1String(".0")))
        text = QString::number(qRound64(quotient));
    else
        text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text + (millions ? QLatin1Char('M') : QLatin1Char('K'));
}

std::shared_ptr<VoteIdeaSummary> VoteIdeaSummary::fromJson(const bj::object& o) {
    auto s = std::make_shared<VoteIdeaSummary>();
    s->objId = json::string(o, "objId", QStringLiteral("0"));
    s->objType = json::string(o, "objType");
    s->setLikesCount(json::integer(o, "likesCount", 0));
    s->setIsLiked(json::boolean(o, "isLiked", false));
    return s;
}

bj::object VoteIdeaSummary::toJson() const {
    return bj::object{{"objId", json::fromQString(objId)},
                      {"objType", json::fromQString(objType)},
                      {"likesCount", likesCount()},
                      {"isLiked", isLiked()}};
}

bool VoteIdeaSummary::operator==(const VoteIdeaSummary& o) const {
    return objId == o.objId && objType == o.objType && likesCount() == o.likesCount() && isLiked() == o.isLiked();
}

VoteIdea VoteIdea::fromJson(const bj::object& o) {
    VoteIdea idea;
    idea.id = json::integer(o, "id", 0);
    idea.name = json::string(o, "name");
    idea.description = json::string(o, "description");
    idea.sendVote = json::boolean(o, "sendVote", true);
    idea.isVote = json::boolean(o, "isVote", true);
    // Without a summary the pointer stays null, so users of an idea must check it, as
    // likesCountCompact() does by showing "0".
    if (const bj::object* summary = json::optionalObject(o, "summary"))
        idea.summary = VoteIdeaSummary::fromJson(*summary);
    return idea;
}

bj::object VoteIdea::toJson() const {
    bj::object o{{"id", id},
                 {"name", json::fromQString(name)},
                 {"description", json::fromQString(description)},
                 {"sendVote", sendVote},
                 {"isVote", isVote}};
    if (summary)
        o["summary"] = summary->toJson();
    return o;
}

QString VoteIdea::likesCountCompact() const { return summary ? compactCount(summary->likesCount()) : QStringLiteral("0"); }

bool VoteIdea::operator==(const VoteIdea& o) const {
    // Equal pointers settle it at once and also cover two missing summaries. Otherwise both must
    // exist and match in content, so ideas read from two separate replies can still be equal.
    const bool sameSummary = summary == o.summary || (summary && o.summary && *summary == *o.summary);
    return id == o.id && name == o.name && description == o.description && sendVote == o.sendVote &&
           isVote == o.isVote && sameSummary;
}

std::shared_ptr<Vote> Vote::fromJson(const bj::object& o) {
    auto v = std::make_shared<Vote>();
    v->id = json::integer(o, "id", 0);
    v->name = json::string(o, "name");
    v->description = json::string(o, "description");
    v->comment = json::string(o, "comment");
    v->status = voteStatusFromWire(json::optionalString(o, "status"));
    v->type = voteTypeFromWire(json::optionalString(o, "type"));
    v->prizePlaces = json::integer(o, "prizePlaces", 0);
    v->setTotalLikes(json::integer(o, "totalLikes", 0));
    v->isAllPrizePlaces = json::boolean(o, "isAllPrizePlaces", true);
    // The author goes to the user's reader as a raw value, without the object check that the
    // region gets from optionalObject.
    if (const bj::value* author = json::find(o, "author"); !json::isAbsent(author))
        v->author = ZanthUser::fromJson(*author);
    if (const bj::object* region = json::optionalObject(o, "region"))
        v->region = Region::fromJson(*region);
    v->department = json::optionalString(o, "department");
    if (const bj::array* ids = json::optionalArray(o, "ideas"))
        for (const bj::value& id : *ids) {
            // Numbers with a fraction part or written as floating point are refused here. An
            // unsigned value too large for int64 passes this check, but to_number then throws
            // instead of wrapping.
            if (!id.is_int64() && !id.is_uint64())
                throw json::ReadError("an element of \"ideas\" is no integer");
            v->ideaIds.append(id.to_number<std::int64_t>());
        }
    // "ideas" holds bare ids and "ideasFull" the ideas themselves; the two are stored separately
    // and not matched against each other. Ideas and winners are parsed independently, so an idea
    // in both lists has two summary objects, and changing the likes of one leaves the other as it
    // was.
    v->setIdeas(readVoteIdeas(o, "ideasFull"));
    v->setWinners(readVoteIdeas(o, "winners"));
    v->createdDate = readVoteDate(o, "createdDate");
    v->dateStart = readVoteDate(o, "dateStart");
    v->dateEnd = readVoteDate(o, "dateEnd");
    return v;
}

bj::object Vote::toJson() const {
    bj::object o;
    o["id"] = id;
    o["name"] = json::fromQString(name);
    o["description"] = json::fromQString(description);
    o["comment"] = json::fromQString(comment);
    o["status"] = json::fromQString(voteStatusWire(status));
    o["type"] = json::fromQString(voteTypeWire(type));
    o["prizePlaces"] = prizePlaces;
    o["totalLikes"] = totalLikes();
    o["isAllPrizePlaces"] = isAllPrizePlaces;
    if (author)
        o["author"] = author->toJson();
    if (region)
        o["region"] = region->toJson();
    if (department)
        o["department"] = json::fromQString(*department);
    bj::array ids;
    // The loop variable hides the voting's own id inside this loop; that id was already written
    // above.
    for (std::int64_t id : ideaIds)
        ids.push_back(id);
    o["ideas"] = std::move(ids);
    o["ideasFull"] = writeVoteIdeas(ideas());
    o["winners"] = writeVoteIdeas(winners());
    putDate(o, "createdDate", createdDate);
    putDate(o, "dateStart", dateStart);
    putDate(o, "dateEnd", dateEnd);
    return o;
}

QString Vote::totalLikesCompact() const { return compactCount(totalLikes()); }

// Compares content, not identity, down to the like counts inside the ideas. Regions need the
// helper because they have no equality of their own.
bool Vote::operator==(const Vote& o) const {
    return id == o.id && name == o.name && description == o.description && comment == o.comment &&
           prizePlaces == o.prizePlaces && totalLikes() == o.totalLikes() && isAllPrizePlaces == o.isAllPrizePlaces &&
           author == o.author && ideajson::sameRegion(region, o.region) && department == o.department && ideaIds == o.ideaIds &&
           ideas() == o.ideas() && winners() == o.winners() && status == o.status && type == o.type &&
           createdDate == o.createdDate && dateStart == o.dateStart && dateEnd == o.dateEnd;
}

VotesListResponse VotesListResponse::fromJson(const bj::value* json) {
    const bj::object& o = envelopeObject(json);
    VotesListResponse r;
    readListEnvelope(o, r);
    // A total that is null or a text counts as not named, just like a missing one.
    r.hasTotal = o.if_contains("total") && o.at("total").is_number();
    if (const bj::array* list = dataList(o))
        for (const bj::value& element : *list)
            r.data.append(Vote::fromJson(element.as_object()));
    return r;
}

VoteResponse VoteResponse::fromJson(const bj::value* json) {
    const bj::object& o = envelopeObject(json);
    VoteResponse r;
    readEnvelope(o, r);
    // A reply without data is accepted and leaves the pointer null, so callers must check it.
    if (const bj::object* data = json::optionalObject(o, "data"))
        r.data = Vote::fromJson(*data);
    return r;
}

} // namespace zanth::ideas
