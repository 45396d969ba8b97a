// The insurance values as the service sends them and as they are written back.
#include "app/zanth_common/utils/frozen_time.h"
#include "zanth_dms_and_insurance/models/dms_models.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

namespace zanth::dms {
namespace {

// Checks how insurance values are read from JSON and written back, and how the insurance kinds map
// to route values, titles and images. Values go through fromJson, are compared as objects, and are
// then serialized and compared as exact text, so key order and number format count too. The clock
// is frozen because missing dates are filled from the current time. A value of the wrong JSON type
// must throw json::ReadError, while a missing one gets a default or stays absent.
class DmsValues : public testing_support::FrozenTimeTest {};

TEST_F(DmsValues, APolicyOfAProgrammeNameAloneFillsTheRestWithDefaults) {
    freezeAt(local(2025, 3, 5, 10, 41, 30));
    const Dms read = Dms::fromJson(boost::json::parse(R"({"program": {"name": "Бизнес"}})").as_object());
    ASSERT_TRUE(read.dmsProgram);
    EXPECT_EQ(*read.dmsProgram, (DmsProgram{0, QStringLiteral("Бизнес"), 0}));
    EXPECT_FALSE(read.id || read.userPrincipalName || read.personnelNumber || read.policyNumber || read.location ||
                 read.status);
    // Missing dates come from the frozen clock, but not as it stands: 10:41:30 gives 10:45 with no
    // seconds.
    EXPECT_EQ(read.startDate, local(2025, 3, 5, 10, 45));
    EXPECT_EQ(read.endDate, local(2025, 3, 5, 10, 45));

    // Written back: no key for what is absent, the dates in UTC.
    const boost::json::object written = read.toJson();
    // Local time here is three hours ahead of UTC, so 10:45 is written as 07:45. The cost is a
    // double, which Boost.JSON prints with an exponent, hence 0E0, while the id stays a plain
    // integer.
    EXPECT_EQ(boost::json::serialize(written),
              R"({"startDate":"2025-03-05T07:45:00.000Z","endDate":"2025-03-05T07:45:00.000Z",)"
              R"("program":{"id":0,"name":"Бизнес","cost":0E0}})");
}

TEST_F(DmsValues, ACostIsAnyJsonNumberAndNothingElse) {
    struct Case {
        const char* json;
        double cost;
    };
    // Boost.JSON keeps 40000, 40000.0 and 18446744073709551615 as three different number kinds:
    // signed, double and unsigned. The reader has to accept all three. Null and a missing key both
    // give 0.
    for (const Case& c : {Case{R"({"cost": 40000})", 40000.0}, Case{R"({"cost": 40000.0})", 40000.0},
                          Case{R"({"cost": 18446744073709551615})", 18446744073709551615.0},
                          Case{R"({"cost": 48500.5})", 48500.5}, Case{R"({"cost": null})", 0}, Case{R"({})", 0}}) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(DmsProgram::fromJson(boost::json::parse(c.json).as_object()).cost, c.cost);
    }
    EXPECT_EQ(DmsProgram::fromJson(boost::json::parse(R"({"id": 4, "name": "Бизнес", "cost": 60000})").as_object()),
              (DmsProgram{4, QStringLiteral("Бизнес"), 60000.0}));
    // Nothing is coerced: text made of digits, a boolean and an array all throw.
    for (const char* wrong : {R"({"cost": "40000"})", R"({"cost": true})", R"({"cost": [1]})"}) {
        SCOPED_TRACE(wrong);
        EXPECT_THROW(DmsProgram::fromJson(boost::json::parse(wrong).as_object()), json::ReadError);
    }
}

TEST_F(DmsValues, AFullPolicyReadsAndWritesBackTheSame) {
    // Written in the exact form the writer produces, with its key order and 4E4 for 40000, so that
    // the text can be compared after the round trip.
    const char* text = R"({"id":501,"userPrincipalName":"ivan.petrov@go.lumo.test","personnelNumber":"000125",)"
                       R"("startDate":"2025-01-01T00:00:00.000Z","endDate":"2025-12-31T00:00:00.000Z",)"
                       R"("policyNumber":"ДМС-1","program":{"id":2,"name":"Стандарт","cost":4E4},)"
                       R"("location":"Москва","status":"ACTIVE"})";
    const Dms read = Dms::fromJson(boost::json::parse(text).as_object());
    // The text is in UTC but the value is held in local time: midnight on 1 January becomes 03:00.
    EXPECT_EQ(read.startDate.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(read.startDate, local(2025, 1, 1, 3, 0));
    EXPECT_EQ(boost::json::serialize(read.toJson()), text);
    EXPECT_EQ(Dms::fromJson(read.toJson()), read);

    // The envelopes: without "success" a success, "data" only when there is a policy.
    const boost::json::value empty = boost::json::object();
    const DmsResponse none = DmsResponse::fromJson(&empty);
    EXPECT_TRUE(none.success);
    EXPECT_FALSE(none.data);
    // An absent policy leaves out the "data" key altogether instead of writing null, while the
    // counters are written as 0.
    EXPECT_EQ(boost::json::serialize(none.toJson()), R"({"success":true,"errors":[],"page":0,"total":0,"limit":0})");
    const boost::json::value list = boost::json::parse(R"({"data": [{"id": 1, "name": "Стандарт РФ", "cost": 35000}]})");
    const DmsProgramsResponse programs = DmsProgramsResponse::fromJson(&list);
    EXPECT_EQ(boost::json::serialize(programs.toJson()),
              R"({"success":true,"errors":[],"data":[{"id":1,"name":"Стандарт РФ","cost":3.5E4}]})");
    const boost::json::value array = boost::json::parse(R"({"data": [1, 2]})");
    // The policy envelope takes an object under "data"; the list that suits the programmes
    // envelope is an error here.
    EXPECT_THROW(DmsResponse::fromJson(&array), json::ReadError);
}

TEST(DmsKinds, RouteValuesMapBackExactlyAndAnyOtherIsTravel) {
    for (DmsAndInsuranceType type : kDmsAndInsuranceTypes)
        EXPECT_EQ(dmsAndInsuranceFromRouteValue(dmsAndInsuranceRouteValue(type)), type);
    // Matching is exact: upper case, a leading space and an empty string are not recognised and
    // fall back to travel insurance without an error.
    for (const char* other : {"DMS-POLICY", "", "travel", " dms-policy"})
        EXPECT_EQ(dmsAndInsuranceFromRouteValue(QString::fromUtf8(other)), DmsAndInsuranceType::travelInsurance) << other;
    EXPECT_EQ(dmsAndInsuranceTitle(DmsAndInsuranceType::accidentInsurance), QStringLiteral("Страхование от несчастных случаев"));
    EXPECT_EQ(dmsAndInsuranceImage(DmsAndInsuranceType::lifeInsurance),
              QStringLiteral("packages/zanth_common/assets/images/menu/lifeInsurance.png"));
}

} // namespace
} // namespace zanth::dms
