/*
 * Builds creation requests field by field, writes each to JSON and compares the text, so the order
 * of the keys counts as much as their values. Every row goes through a pointer to the base
 * request, which leaves the choice of keys to the kind behind it. Several rows fill fields their
 * kind must not send, because an absent key proves little when the field was never set. The last
 * test goes the other way and reads the service's reply, good, failed and malformed.
 */
#include "zanth_claims/models/claim_creation_request.h"
#include "zanth_common/utils/json.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace zanth;
using namespace zanth::claims;

TEST(ClaimCreationBodies, WriteTheKeysOfTheirFamilyInOrder) {
    struct Row {
        const char* name;
        // Makes the request when the row runs and hands it over as the base type, so toJson() must
        // be virtual for the kind's own keys to appear.
        std::function<std::unique_ptr<ClaimCreationRequest>()> make;
        const char* expected;
    };
    const std::vector<Row> rows{
        {"furniture with a unit",
         [] {
             // The plain request writes its files flag even when false, but leaves out an id and a
             // description that were not set.
             auto r = std::make_unique<ClaimCreationRequest>();
             r->claimType = ClaimType::furniture;
             r->vspNumber = QStringLiteral("u-1");
             return r;
         },
         R"({"claimType":"FURNITURE","vspNumber":"u-1","hasFiles":false})"},
        {"material aid never sends the unit or the description",
         [] {
             // The unit and the description are filled on purpose: their absence from the text
             // then comes from the kind and not from empty fields.
             auto r = std::make_unique<MAidsClaimCreationRequest>();
             r->claimType = ClaimType::death;
             r->vspNumber = QStringLiteral("u-1");
             r->description = QStringLiteral("d");
             r->id = 12;
             r->hasFiles = true;
             return r;
         },
         R"({"claimType":"DEATH","id":12,"hasFiles":true})"},
        {"brightdesk ends with the error topic",
         [] {
             // Nothing here sets a topic; the claim type alone adds it as the last key.
             auto r = std::make_unique<Request8888CardClaimCreationRequest>();
             r->claimType = ClaimType::brightdesk8888;
             r->subType8888 = QStringLiteral("S");
             r->title = QStringLiteral("T");
             return r;
         },
         R"({"claimType":"BRIGHTDESK","hasFiles":false,"subType8888":"S","title":"T","topic":"ERROR"})"},
        {"vdi has no topic",
         [] {
             // The same class with another type writes no topic. The subtype and title were not
             // set and still go out as empty texts.
             auto r = std::make_unique<Request8888CardClaimCreationRequest>();
             r->claimType = ClaimType::vdi8888;
             return r;
         },
         R"({"claimType":"VDI","hasFiles":false,"subType8888":"","title":""})"},
        {"income certificate",
         [] {
             // The files flag is set to true and must not appear, unlike in the plain request.
             auto r = std::make_unique<WorkAndSalaryClaimCreationRequest>();
             r->claimType = ClaimType::ndfl2;
             r->vspNumber = QStringLiteral("u-1");
             r->amount = 2;
             r->year = 2023;
             r->hasFiles = true;
             return r;
         },
         R"({"claimType":"NDFL2","vspNumber":"u-1","amount":2,"year":2023})"},
        {"personnel reference items in their order",
         [] {
             // Neither unit nor amount is set, and both keys are missing: the amount of 1 seen
             // from the form is therefore not a default of this request.
             auto r = std::make_unique<WorkAndSalaryClaimCreationRequest>();
             r->claimType = ClaimType::personnelReference;
             r->dataForReference =
                 QList<PersonnelRequestRequiredInfo>{PersonnelRequestRequiredInfo::vacation,
                                                     PersonnelRequestRequiredInfo::salary};
             return r;
         },
         R"({"claimType":"PERSONNEL_REFERENCE","dataForReference":["VACATION","SALARY"]})"},
        {"a trip never sends an id or files",
         [] {
             // The trip's code on the wire is AUTO. Its time is written in UTC with milliseconds,
             // so 03:04:05 becomes 03:04:05.000Z.
             auto r = std::make_unique<TripClaimCreationRequest>();
             r->claimType = ClaimType::trip;
             r->id = 4;
             r->hasFiles = true;
             r->from = QStringLiteral("A");
             r->to = QStringLiteral("B");
             r->amount = 2;
             r->eventTime = QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), QTimeZone::utc());
             return r;
         },
         R"({"claimType":"AUTO","from":"A","to":"B","amount":2,"eventTime":"2024-01-02T03:04:05.000Z"})"},
        {"promo without a size",
         [] {
             // An unset size drops its key, while the amount has a default of 1 and is written.
             auto r = std::make_unique<PromoClaimCreationRequest>();
             r->claimType = ClaimType::promo;
             r->promoCategoryType = QStringLiteral("STICKERS");
             return r;
         },
         R"({"claimType":"PROMO","promoCategoryType":"STICKERS","amount":1})"},
        {"paying card writes its unset codes as null",
         [] {
             // Here an unset code keeps its key with null, where other kinds drop it.
             auto r = std::make_unique<PayingCardClaimCreationRequest>();
             r->claimType = ClaimType::payingCard;
             r->currencyType = QStringLiteral("RUB");
             return r;
         },
         R"({"claimType":"PAYING_CARD","payingCardType":null,"currencyType":"RUB","payingSystemType":null,"amount":1})"},
        {"pass blocking has no files flag",
         [] {
             auto r = std::make_unique<PassBlockingClaimCreationRequest>();
             r->claimType = ClaimType::passBlocking;
             r->subType = PassBlockingType::other;
             r->description = QStringLiteral("x");
             return r;
         },
         R"({"claimType":"PASS_BLOCKING","description":"x","subTypePassBlocking":"PASS_BLOCKING_OTHER"})"},
    };
    for (const Row& row : rows) {
        // Names the row in a failure message, as all rows fail on the same line.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(boost::json::serialize(row.make()->toJson()), std::string(row.expected));
    }
}

TEST(ClaimCreationReply, ReadsTheEnvelopeAndTheClaimAsItsKind) {
    // A reply without a body counts as success, so a null pointer is valid input.
    EXPECT_TRUE(ClaimCreationResponse::fromJson(nullptr).success);
    const boost::json::value failed =
        boost::json::parse(R"({"success": false, "errors": [{"message": "a"}, {"message": "b"}]})");
    const ClaimCreationResponse f = ClaimCreationResponse::fromJson(&failed);
    EXPECT_FALSE(f.success);
    EXPECT_EQ(f.errors.size(), 2);
    EXPECT_FALSE(f.data);

    const boost::json::value created =
        boost::json::parse(R"({"data": {"id": 3, "status": "CHECK", "claimType": "VDI", "subType8888": "S"}})");
    // This reply has no success key and is read as a success. Its claim comes back as the kind its
    // type calls for.
    const ClaimCreationResponse c = ClaimCreationResponse::fromJson(&created);
    ASSERT_TRUE(c.data);
    EXPECT_TRUE(dynamic_cast<const Request8888Claim*>(c.data.get()));
    // Compares the first 30 characters, up to the start of the data key. The claim after them has
    // a creation time the reply didn't give, so its text isn't fixed.
    EXPECT_EQ(boost::json::serialize(c.toJson()).substr(0, 30), R"({"success":true,"errors":[],"d)");

    // A wrong type in the envelope, a reply that is no object and a claim without a status all end
    // in the same error, so a caller has one kind to catch.
    for (const char* bad : {R"({"success": "yes"})", R"({"data": 5})", R"({"errors": [3]})", R"([1])",
                            R"({"data": {"id": 1, "claimType": "VDI"}})"}) {
        SCOPED_TRACE(bad);
        const boost::json::value v = boost::json::parse(bad);
        EXPECT_THROW(ClaimCreationResponse::fromJson(&v), json::ReadError);
    }
}
