/*
 * Reads claims, comments, reference lists and whole replies from JSON and checks what comes out,
 * mostly by writing it back and comparing keys or values. One path runs through most tests:
 * Claim::fromJson picks the kind from the type code, the kind reads its own fields, and toJson
 * writes its own set of keys. Unknown codes are tolerated, while missing or mistyped required
 * fields throw json::ReadError. Times that a claim lacks come from the clock, so the fixtures fix
 * the clock or the zone before anything is read.
 */
#include "app/zanth_common/utils/frozen_time.h"
#include "common/qt_printers.h"
#include "zanth_claims/models/claim.h"
#include "zanth_claims/models/claim_receiving_point.h"
#include "zanth_claims/models/claims_responses.h"
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/dates.h"
#include "zanth_common/utils/json.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <string>
#include <vector>

using namespace zanth;
using namespace zanth::claims;

namespace {

// Returns the object by value, so it outlives the parsed document it is taken from. A text that is
// no object throws.
boost::json::object object(const char* text) { return boost::json::parse(text).as_object(); }

// Boost.JSON walks an object in the order its keys were inserted, so comparing this list checks
// the order of writing too. The keys are copied into strings and don't depend on the object
// afterwards.
std::vector<std::string> keysOf(const boost::json::object& o) {
    std::vector<std::string> keys;
    for (const auto& entry : o)
        keys.emplace_back(entry.key());
    return keys;
}

// Holds the time at 10:42:31 on 5 March 2024, a moment that is not a multiple of five minutes, so
// the rounding of default times shows in the results.
class ClaimModels : public ::testing::Test {
protected:
    void SetUp() override {
        clock::setNow([] { return QDateTime(QDate(2024, 3, 5), QTime(10, 42, 31)); });
    }
    // Gives up the pinned time, so tests outside this fixture don't run in 2024.
    void TearDown() override { clock::setNow({}); }
};

} // namespace

TEST_F(ClaimModels, AMinimalClaimWithUnknownCodesReadsAsADraftOfTypeOther) {
    const ClaimPtr claim = Claim::fromJson(object(R"({"id": 3, "status": "LOST", "claimType": "TELEPORT"})"));
    // typeid looks at the object behind the pointer, so this excludes a derived kind, which a
    // dynamic_cast to the base would let through.
    EXPECT_EQ(typeid(*claim), typeid(Claim));
    EXPECT_EQ(claim->status, ClaimStatus::draft);
    EXPECT_EQ(claim->claimType, ClaimType::other);
    EXPECT_EQ(claim->description, "");
    EXPECT_EQ(claim->zetraIncidentId, "");
    EXPECT_EQ(claim->wasReturnInWork, 0);
    EXPECT_TRUE(claim->fileInfo.isEmpty());
    EXPECT_TRUE(claim->comments.isEmpty());
    // No creation time was sent, so it is now rounded up to five minutes: 10:42:31 becomes
    // 10:45:00.
    EXPECT_EQ(claim->created, QDateTime(QDate(2024, 3, 5), QTime(10, 45, 0)));

    const boost::json::object written = claim->toJson();
    EXPECT_EQ(keysOf(written), (std::vector<std::string>{"id", "created", "description", "status", "claimType",
                                                          "wasReturnInWork", "zetra_incident_id", "fileInfo",
                                                          "comments"}));
    // The unknown status and type are replaced for good: LOST and TELEPORT are not written back.
    EXPECT_EQ(written.at("status"), "DRAFT");
    EXPECT_EQ(written.at("claimType"), "OTHER");
}

TEST_F(ClaimModels, EachTypeReadsAsItsKind) {
    struct Row {
        const char* code;
        // A type_info can't be copied, so the row keeps a reference; the object behind it lives as
        // long as the program.
        const std::type_info& kind;
        ClaimType type;
    };
    const std::vector<Row> rows{
        {"POS", typeid(Claim), ClaimType::postcash},
        {"PASS_BLOCKING", typeid(Claim), ClaimType::passBlocking},
        {"SICK_LEAVE_182", typeid(WorkAndSalaryClaim), ClaimType::sickLeave182},
        {"NDFL2", typeid(WorkAndSalaryClaim), ClaimType::ndfl2},
        {"DEATH", typeid(MatAidClaim), ClaimType::death},
        {"CHILD_BIRTH", typeid(MatAidClaim), ClaimType::childBirth},
        {"VDI", typeid(Request8888Claim), ClaimType::vdi8888},
        {"FEEDBACK", typeid(FeedbackClaim), ClaimType::feedback},
        {"RECRUITMENT", typeid(ReqruitmentClaim), ClaimType::recruitment},
        {"PROMO", typeid(PromoClaim), ClaimType::promo},
        {"PAYING_CARD", typeid(PayingCardClaim), ClaimType::payingCard},
        {"AUTO", typeid(TripClaim), ClaimType::trip},
        {"BUSINESS_CARD", typeid(BusinessCardClaim), ClaimType::businessCard},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        boost::json::object o{{"id", 1}, {"status", "NEW"}, {"claimType", row.code}};
        const ClaimPtr claim = Claim::fromJson(o);
        EXPECT_EQ(typeid(*claim), row.kind);
        EXPECT_EQ(claim->claimType, row.type);
        // Writing and reading again keeps the kind and the type; kinds of a fixed type leave
        // the type out, and the service always sends it.
        boost::json::object written = claim->toJson();
        // Without its type the text could not be read again, since the code decides the kind. It
        // is put back for the kinds that omit it.
        if (!written.contains("claimType"))
            written["claimType"] = row.code;
        const ClaimPtr again = Claim::fromJson(written);
        EXPECT_EQ(typeid(*again), row.kind);
        // This equality covers few fields, so it doesn't show that every value survived the round
        // trip.
        EXPECT_EQ(*again, *claim);
    }
}

TEST_F(ClaimModels, KindsWriteOnlyTheBaseKeysTheyKeepInOrder) {
    const ClaimPtr aid = Claim::fromJson(object(
        R"({"id": 7, "status": "NEW", "claimType": "DEATH", "fio": "Иванов", "comments": [{"id": 1}],
            "fileInfo": [{"id": 5, "filename": "a.jpg"}]})"));
    const boost::json::object aidJson = aid->toJson();
    // Material aid writes its type after the common keys and its own name last. The comment it was
    // sent is dropped on reading, and the comments key is not written at all.
    EXPECT_EQ(keysOf(aidJson), (std::vector<std::string>{"id", "created", "description", "status",
                                                          "wasReturnInWork", "zetra_incident_id", "fileInfo",
                                                          "claimType", "fio"}));
    EXPECT_EQ(aidJson.at("claimType"), "DEATH");
    EXPECT_TRUE(aid->comments.isEmpty());

    const ClaimPtr card = Claim::fromJson(object(
        R"({"id": 8, "status": "NEW", "claimType": "BUSINESS_CARD", "fileInfo": [{"id": 5}], "comments": [{"id": 1}]})"));
    // A business card ignores files and comments even when the reply has them, and it also leaves
    // out its type when written.
    EXPECT_TRUE(card->fileInfo.isEmpty());
    EXPECT_TRUE(card->comments.isEmpty());
    const boost::json::object cardJson = card->toJson();
    for (const char* key : {"fileInfo", "comments", "claimType"})
        EXPECT_FALSE(cardJson.contains(key)) << key;
    EXPECT_EQ(keysOf(cardJson).back(), "email");

    const ClaimPtr feedback = Claim::fromJson(object(R"({"id": 9, "status": "NEW", "claimType": "FEEDBACK", "topic": "NOPE"})"));
    // The unchecked cast relies on FEEDBACK being read as this kind, which EachTypeReadsAsItsKind
    // checks. An unknown topic becomes other.
    EXPECT_EQ(static_cast<const FeedbackClaim&>(*feedback).topic, FeedbackType::other);
    EXPECT_FALSE(feedback->toJson().contains("comments"));
}

TEST_F(ClaimModels, WorkAndSalaryFieldsRoundTrip) {
    const ClaimPtr claim = Claim::fromJson(object(
        R"({"id": 4, "status": "IN_WORK", "claimType": "WORK_BOOK", "dataForReference": ["SALARY", "BOGUS", "VACATION"],
            "formReceipt": "BY_PIGEON", "dateBirth": "2023-05-17", "amount": 2,
            "receivingPoint": {"id": 3, "namePoint": "Офис", "claimType": ["WORK_BOOK"]}})"));
    const auto& work = static_cast<const WorkAndSalaryClaim&>(*claim);
    // The note getters answer from the list of items: SALARY and VACATION were sent, the other two
    // were not.
    EXPECT_TRUE(work.noteSalary());
    EXPECT_TRUE(work.noteVacation());
    EXPECT_FALSE(work.noteJobAddress());
    EXPECT_FALSE(work.noteExperience());
    // An unknown form of receipt is read as none and its key vanishes on writing. That differs
    // from the card codes further down, which are kept.
    EXPECT_FALSE(work.formReceipt.has_value());
    // A date without a time becomes midnight local time, and is written back as the bare date.
    EXPECT_EQ(work.dateBirth, QDateTime(QDate(2023, 5, 17), QTime(0, 0)));
    ASSERT_TRUE(work.receivingPoint);
    EXPECT_EQ(work.receivingPoint->namePoint, "Офис");
    const boost::json::object written = claim->toJson();
    // The unknown item is skipped without failing the claim, and the others keep their order.
    EXPECT_EQ(written.at("dataForReference"), (boost::json::array{"SALARY", "VACATION"}));
    EXPECT_FALSE(written.contains("formReceipt"));
    EXPECT_EQ(written.at("dateBirth"), "2023-05-17");
    EXPECT_EQ(written.at("amount"), 2);
}

TEST_F(ClaimModels, ATripWithoutTimeTakesNowRoundedUpToFiveMinutes) {
    const ClaimPtr trip = Claim::fromJson(object(R"({"id": 2, "status": "NEW", "claimType": "AUTO"})"));
    // The trip's own time follows the same rule as the creation time and gives 10:45:00.
    EXPECT_EQ(static_cast<const TripClaim&>(*trip).eventTime, QDateTime(QDate(2024, 3, 5), QTime(10, 45, 0)));
    EXPECT_EQ(static_cast<const TripClaim&>(*trip).amount, 1);
}

TEST_F(ClaimModels, BadInputFailsWithAReadErrorAndNeverCrashes) {
    // The rows cover a missing id, status or type, an id as text or as a fraction, and wrong
    // values inside nested lists. An unknown type is harmless in a claim but an error inside a
    // reception point, as the last row shows.
    const std::vector<const char*> bad{
        R"({"status": "NEW", "claimType": "POS"})",
        R"({"id": 1, "claimType": "POS"})",
        R"({"id": 1, "status": "NEW"})",
        R"({"id": "15", "status": "NEW", "claimType": "POS"})",
        R"({"id": 1.5, "status": "NEW", "claimType": "POS"})",
        R"({"id": 1, "status": "NEW", "claimType": "POS", "description": 5})",
        R"({"id": 1, "status": "NEW", "claimType": "POS", "comments": [{"text": "no id"}]})",
        R"({"id": 1, "status": "NEW", "claimType": "POS", "comments": [null]})",
        R"({"id": 1, "status": "NEW", "claimType": "POS", "fileInfo": [7]})",
        R"({"id": 1, "status": "NEW", "claimType": "RECRUITMENT", "candidateRequirements": [1]})",
        R"({"id": 1, "status": "NEW", "claimType": "WORK_BOOK", "receivingPoint": {"claimType": ["NOPE"]}})",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Claim::fromJson(object(text)), json::ReadError);
    }
    // A reply with one bad claim fails as a whole; a null entry is such a claim.
    EXPECT_THROW(FetchClaimsResponse::fromJson(object(R"({"data": [{"id": 1, "status": "NEW", "claimType": "POS"}, null]})")),
                 json::ReadError);
    // A reference entry needs its description as well as its code.
    EXPECT_THROW(ClaimModelsResponse::fromJson(object(R"({"data": [{"code": "A"}]})")), json::ReadError);
    EXPECT_THROW(ClaimModelsResponse::fromJson(object(R"({"data": [null]})")), json::ReadError);
}

// The services add cards, currencies and categories before the app knows them: such a claim
// reads whole, the code reads as unknown and is written back as it came.
TEST_F(ClaimModels, AnUnknownCodeReadsAsUnknownAndTheRestOfTheClaimStillReads) {
    // In each row one code is unknown and key names its field; the checks derive from that which
    // fields must be empty.
    struct Row {
        const char* name;
        const char* json;
        const char* key;
    };
    const std::vector<Row> rows{
        {"card", R"({"id": 9, "status": "NEW", "claimType": "PAYING_CARD", "description": "d", "amount": 3,
                     "payingCardType": "VISA_GOLD_2030", "currencyType": "RUB", "payingSystemType": "VISA"})",
         "payingCardType"},
        {"currency", R"({"id": 9, "status": "NEW", "claimType": "PAYING_CARD", "description": "d", "amount": 3,
                         "payingCardType": "MIR_INSTANT_CARD", "currencyType": "DOUBLOON", "payingSystemType": "MIR"})",
         "currencyType"},
        {"system", R"({"id": 9, "status": "NEW", "claimType": "PAYING_CARD", "description": "d", "amount": 3,
                       "payingCardType": "MIR_INSTANT_CARD", "currencyType": "RUB", "payingSystemType": "JCB"})",
         "payingSystemType"},
        {"promo category", R"({"id": 9, "status": "NEW", "claimType": "PROMO", "description": "d", "amount": 3,
                               "promoCategoryType": "BILLBOARD", "size": "A1"})",
         "promoCategoryType"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Declared outside the assertion because the macro runs its statement in a scope of its
        // own.
        ClaimPtr claim;
        ASSERT_NO_THROW(claim = Claim::fromJson(object(row.json)));
        EXPECT_EQ(claim->id, 9);
        EXPECT_EQ(claim->status, ClaimStatus::registered);
        EXPECT_EQ(claim->description, "d");
        // A second reading of the same text serves as the record of what was sent, for comparison
        // with what is written back.
        const boost::json::object sent = object(row.json);
        if (const auto* card = dynamic_cast<const PayingCardClaim*>(claim.get())) {
            EXPECT_EQ(card->amount, 3);
            // A field has a value exactly when it is not the row's unknown one. In the currency
            // row the card type and the system are set and the currency is empty.
            EXPECT_EQ(card->payingCardType.has_value(), std::string(row.key) != "payingCardType");
            EXPECT_EQ(card->currencyType.has_value(), std::string(row.key) != "currencyType");
            EXPECT_EQ(card->payingSystemType.has_value(), std::string(row.key) != "payingSystemType");
            // The raw text is kept under the name of its field, so DOUBLOON is found under
            // currencyType, and nothing is stored for the codes that were understood.
            EXPECT_EQ(card->unknownCodes.size(), 1);
            EXPECT_EQ(card->unknownCodes.value(QString::fromLatin1(row.key)),
                      QString::fromStdString(std::string(sent.at(row.key).as_string())));
        } else {
            const auto* promo = dynamic_cast<const PromoClaim*>(claim.get());
            // Must stop the test, since the checks after it read through the pointer.
            ASSERT_NE(promo, nullptr);
            EXPECT_FALSE(promo->promoCategoryType);
            EXPECT_EQ(promo->size, "A1");
            EXPECT_EQ(promo->amount, 3);
        }
        const boost::json::object written = claim->toJson();
        for (const char* key : {"payingCardType", "currencyType", "payingSystemType", "promoCategoryType"}) {
            // Limits the comparison to keys the row has, because at() throws on a missing one.
            if (sent.contains(key)) {
                EXPECT_EQ(written.at(key), sent.at(key)) << key;
            }
        }
    }
    // A claim type the app doesn't know reads as the base claim of type other.
    const ClaimPtr other = Claim::fromJson(object(R"({"id": 9, "status": "NEW", "claimType": "DRONE", "description": "d"})"));
    EXPECT_EQ(other->claimType, ClaimType::other);
    EXPECT_EQ(other->description, "d");
}

TEST_F(ClaimModels, EqualityLooksAtTheStateFieldsOnly) {
    const ClaimPtr a = Claim::fromJson(object(R"({"id": 1, "status": "NEW", "claimType": "POS", "description": "a"})"));
    const ClaimPtr b = Claim::fromJson(object(R"({"id": 1, "status": "NEW", "claimType": "POS", "description": "b"})"));
    // The descriptions differ and the claims are still equal, so a change of text alone can't be
    // noticed with ==. Equal claims must also hash alike, or hashed containers would keep both.
    EXPECT_EQ(*a, *b);
    EXPECT_EQ(qHash(*a), qHash(*b));
    // The copy takes the new status and the other fields of the original, which stays as it was.
    // Status counts for equality, so the two differ.
    const ClaimPtr checked = a->copyWith(ClaimStatus::check);
    EXPECT_NE(*checked, *a);
    EXPECT_EQ(checked->description, "a");
    EXPECT_EQ(a->status, ClaimStatus::registered);
}

TEST(ClaimComments, ReadDefaultsAndWriteDatesOnlyWhenPresent) {
    const ClaimComment bare = ClaimComment::fromJson(object(R"({"id": 5, "status": "WHATEVER"})"));
    // An unknown status falls back to draft, and flags that were not sent are false.
    EXPECT_EQ(bare.status, ClaimCommentStatus::draft);
    EXPECT_FALSE(bare.hasFiles || bare.isDeleted || bare.itsMine || bare.edited);
    const boost::json::object written = bare.toJson();
    // A missing date has no key at all, neither null nor the current time, unlike a claim's
    // creation time.
    EXPECT_FALSE(written.contains("statusUpdated"));
    EXPECT_FALSE(written.contains("itemDate"));
    EXPECT_EQ(keysOf(written), (std::vector<std::string>{"id", "hasFiles", "isDeleted", "itsMine", "edited", "status",
                                                          "fileInfo", "text", "author"}));

    const ClaimComment dated = ClaimComment::fromJson(object(R"({"id": 6, "itemDate": "2024-01-02T03:04:05.000Z"})"));
    // The time leaves in UTC with milliseconds, exactly as it came, whatever the zone of the
    // machine.
    EXPECT_EQ(dated.toJson().at("itemDate"), "2024-01-02T03:04:05.000Z");
    EXPECT_EQ(ClaimComment::fromJson(dated.toJson()), dated);
}

TEST(ClaimsListRequest, BuildsTheFiltersOfTheTabAndTheEntry) {
    struct Row {
        const char* name;
        ClaimFilter filter;
        std::int64_t page;
        // No list and an empty list mean different things: without a list the entry's own types
        // are used, while an empty list asks for claims of no type.
        std::optional<QList<ClaimType>> offered;
        const char* expected;
    };
    // The rows show how the status filter follows the tab: in work asks for one status, all asks
    // for anything but drafts, and drafts also include CONTAINS_VIRUSES when the first flag is
    // set. A single chosen type wins over the entry, as the last row shows: the service desk entry
    // with a trip asks for AUTO alone. Without an entry no filters are sent.
    const std::vector<Row> rows{
        {"no entry", {}, 0, std::nullopt, R"({"pageInfo":{"page":0,"size":10}})"},
        {"service desk in work",
         {false, ClaimsEntryType::request8888, std::nullopt, ClaimFilterType::inWork},
         2,
         QList<ClaimType>{ClaimType::workplace8888, ClaimType::vdi8888},
         R"({"pageInfo":{"page":2,"size":10},"filters":[{"field":"status","operator":"IN","values":["IN_WORK"]},{"field":"claimType","operator":"IN","values":["WORKPLACE","VDI"]}]})"},
        {"material aid drafts with the flag",
         {true, ClaimsEntryType::materialAid, std::nullopt, ClaimFilterType::draft},
         0,
         std::nullopt,
         R"({"pageInfo":{"page":0,"size":10},"filters":[{"field":"status","operator":"IN","values":["DRAFT","CONTAINS_VIRUSES"]},{"field":"claimType","operator":"IN","values":["CHILD_BIRTH","DEATH"]}]})"},
        {"material aid drafts without the flag",
         {false, ClaimsEntryType::materialAid, std::nullopt, ClaimFilterType::draft},
         0,
         std::nullopt,
         R"({"pageInfo":{"page":0,"size":10},"filters":[{"field":"status","operator":"IN","values":["DRAFT"]},{"field":"claimType","operator":"IN","values":["CHILD_BIRTH","DEATH"]}]})"},
        {"supply with nothing offered",
         {false, ClaimsEntryType::supplyRequests, std::nullopt, ClaimFilterType::all},
         1,
         QList<ClaimType>{},
         R"({"pageInfo":{"page":1,"size":10},"filters":[{"field":"status","operator":"NOT_EQUAL","value":"DRAFT"},{"field":"claimType","operator":"IN","values":[]}]})"},
        {"one trip type",
         {false, ClaimsEntryType::request8888, ClaimType::trip, ClaimFilterType::completed},
         0,
         std::nullopt,
         R"({"pageInfo":{"page":0,"size":10},"filters":[{"field":"status","operator":"IN","values":["COMPLETED"]},{"field":"claimType","operator":"EQUAL","value":"AUTO"}]})"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The expected text includes the order of keys, and the page number is passed on
        // unchanged, starting from 0.
        EXPECT_EQ(boost::json::serialize(FetchClaimsRequest(row.filter, row.page, row.offered).toJson()),
                  std::string(row.expected));
    }
}

TEST(ClaimEnums, GroupsAndTabsFollowTheirTables) {
    EXPECT_EQ(supplyClaimTypes(),
              (QList<ClaimType>{ClaimType::businessCard, ClaimType::postcash, ClaimType::chancery, ClaimType::furniture,
                                ClaimType::cleaning, ClaimType::fixing, ClaimType::trip, ClaimType::tko,
                                ClaimType::other, ClaimType::payingCard, ClaimType::promo, ClaimType::sickLeave182}));
    EXPECT_EQ(request8888ClaimTypes().size(), 10);
    // A new claim type changes this count, and the loop after it then demands that its code can be
    // read back to the same type.
    EXPECT_EQ(allClaimTypes().size(), 33);
    for (ClaimType type : allClaimTypes())
        EXPECT_EQ(claimTypeFromString(claimType2Str(type)), type);
    EXPECT_FALSE(claimTypeFromString(QStringLiteral("NOPE")).has_value());
    // An empty segment opens the tab of claims in work, the same as its own name does.
    EXPECT_EQ(typeByUriSegment(QString()), ClaimFilterType::inWork);
    EXPECT_EQ(typeByUriSegment(QStringLiteral("inWork")), ClaimFilterType::inWork);
    EXPECT_EQ(typeByUriSegment(QStringLiteral("contains-viruses")), ClaimFilterType::containsViruses);
    EXPECT_EQ(typeByUriSegment(QStringLiteral("all")), ClaimFilterType::all);
    // The tab for all accepts a draft here, while the request built for that tab excludes drafts,
    // so the two can't stand in for each other.
    EXPECT_TRUE(isIncludeStatus(ClaimFilterType::all, ClaimStatus::draft));
    EXPECT_FALSE(isIncludeStatus(ClaimFilterType::check, ClaimStatus::draft));
    EXPECT_TRUE(isTerminalStatus(ClaimStatus::closed));
    EXPECT_FALSE(isTerminalStatus(ClaimStatus::check));
    EXPECT_EQ(claimsEntryType2Str(ClaimsEntryType::request8888), "request_8888");
    EXPECT_TRUE(ClaimFilter{}.toJson().empty());
}

TEST(ClaimModelsReplies, ReadTheEnvelopeAndWriteItInOrder) {
    const ClaimModelsResponse types = ClaimModelsResponse::fromJson(
        object(R"({"total": 2, "data": [{"code": "OTHER", "description": "Другое"}, {"code": "A", "description": "Б", "candidateFunctionality": ["x"]}]})"));
    ASSERT_EQ(types.data.size(), 2);
    EXPECT_TRUE(types.data[0].isOtherCategory());
    EXPECT_EQ(types.total, 2);
    // The envelope writes all its keys, also page and limit, which the reply didn't have.
    EXPECT_EQ(keysOf(types.toJson()), (std::vector<std::string>{"success", "errors", "page", "total", "limit", "data"}));
    // The requirements were never sent, yet their key is written next to the functionality that
    // was.
    EXPECT_EQ(keysOf(types.data[1].toJson()),
              (std::vector<std::string>{"code", "description", "candidateFunctionality", "candidateRequirements"}));
    EXPECT_EQ(ClaimModel::fromJson(types.data[1].toJson()), types.data[1]);

    const ClaimReceivingPointResponse points = ClaimReceivingPointResponse::fromJson(
        object(R"({"data": [{"id": null, "namePoint": "Офис", "claimType": ["NDFL2", "WORK_BOOK"]}]})"));
    ASSERT_EQ(points.data.size(), 1);
    // A null id is accepted for a point and becomes 0, while a claim without an id fails to read.
    EXPECT_EQ(points.data[0].id, 0);
    EXPECT_EQ(points.data[0].claimType, (QList<ClaimType>{ClaimType::ndfl2, ClaimType::workBook}));
    EXPECT_EQ(ClaimReceivingPoint::fromJson(points.data[0].toJson()), points.data[0]);
}

namespace {

// Berlin changes to summer time in the night to 30 March 2025.
class BerlinClaimReplies : public testing_support::FrozenTimeTest {
protected:
    // tzset() makes the C library take up the changed variable, and it must happen before the
    // first date is read, or the times would be those of the machine's own zone.
    void SetUp() override {
        FrozenTimeTest::SetUp();
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }
};

// A reply's claims read their dates through the system zone taken once: the same instants and wall
// clocks as a reading as local time, in the base record, its comments and a kind's own dates, on
// both sides of the change of time and of midnight.
TEST_F(BerlinClaimReplies, AReplyReadsItsDatesAsLocalTimeDoesAcrossTheChangeOfTime) {
    // Berlin jumps at 01:00 UTC, so 00:59Z reads as 01:59 and 01:00Z as 03:00. In October the
    // clock goes back: 00:59Z is 02:59 and 01:00Z is 02:00. The 22:59:59.999Z row is the last
    // millisecond of 29 March, 02:30 without a zone falls into the skipped hour, and 12:00+05:00
    // is 09:00.
    const char* texts[] = {"2025-03-30T00:59:00.000Z", "2025-03-30T01:00:00.000Z", "2025-03-29T22:59:59.999Z",
                           "2025-10-26T00:59:00.000Z", "2025-10-26T01:00:00.000Z", "2025-03-30T02:30:00",
                           "2025-03-30T12:00:00+05:00"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        boost::json::array data;
        const boost::json::array comments{boost::json::object{{"id", 9}, {"itemDate", text}, {"statusUpdated", text}}};
        data.push_back(boost::json::object{
            {"id", 1}, {"status", "NEW"}, {"claimType", "WORKPLACE"}, {"created", text}, {"comments", comments}});
        // This kind has a date of its own on top of the common ones, so its separate reading is
        // covered too.
        data.push_back(boost::json::object{
            {"id", 2}, {"status", "NEW"}, {"claimType", "NDFL2"}, {"created", text}, {"dateStatusInWork", text}});
        data.push_back(boost::json::object{{"id", 3}, {"status", "NEW"}, {"claimType", "POS"}, {"created", text},
                                           {"statusUpdated", text}});
        // The claims are read as one reply and not singly, since sharing the zone across a reply
        // is what is being tested.
        const FetchClaimsResponse reply =
            FetchClaimsResponse::fromJson(boost::json::object{{"success", true}, {"data", std::move(data)}});
        ASSERT_EQ(reply.data.size(), 3);
        const auto* desk = dynamic_cast<const Request8888Claim*>(reply.data[0].get());
        const auto* certificate = dynamic_cast<const WorkAndSalaryClaim*>(reply.data[1].get());
        ASSERT_TRUE(desk && certificate);
        ASSERT_EQ(desk->comments.size(), 1);
        // The yardstick is the reading of a single date as local time. The optional is opened
        // directly, so every text in the list must be a date that parses.
        const QDateTime local = *dates::str2DateTimeLocalNullable(QString::fromLatin1(text));
        for (const std::optional<QDateTime>& read :
             {std::optional<QDateTime>(desk->created), desk->comments[0].itemDate, desk->comments[0].statusUpdated,
              certificate->dateStatusInWork, reply.data[2]->statusUpdated}) {
            ASSERT_TRUE(read);
            // Instant and wall clock are both compared because neither is enough: on the October
            // night the hour from two to three comes twice, and one instant shows different times
            // in different zones.
            EXPECT_EQ(read->toMSecsSinceEpoch(), local.toMSecsSinceEpoch());
            EXPECT_EQ(read->date(), local.date());
            EXPECT_EQ(read->time(), local.time());
        }
        EXPECT_EQ(desk->formattedCreatedDate(), local.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
        // Two kinds given the same creation time must write it identically.
        EXPECT_EQ(desk->toJson().at("created"), reply.data[2]->toJson().at("created"));
    }
}

} // namespace
