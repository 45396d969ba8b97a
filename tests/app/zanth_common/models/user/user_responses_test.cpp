// The reply models of the user and organisation service.

#include "common/qt_printers.h"
#include "zanth_common/models/user/user_responses.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <gtest/gtest.h>

using namespace zanth;

namespace {

// The reply readers take a pointer to the parsed value, so callers keep the result in a named
// variable that outlives the call.
boost::json::value parse(std::string_view text) {
    return boost::json::parse(text);
}

} // namespace

TEST(UserReplies, EnvelopesWithoutData) {
    // Without a data key, list replies give an empty list and single-object replies give none,
    // while the page counters read as 0. None of this is an error.
    const auto onlySuccess = parse(R"({"success": true})");
    const UserListResponse list = UserListResponse::fromJson(&onlySuccess);
    EXPECT_TRUE(list.data.isEmpty());
    EXPECT_EQ(list.page, 0);
    EXPECT_EQ(list.total, 0);
    EXPECT_EQ(list.limit, 0);
    EXPECT_FALSE(UserResponse::fromJson(&onlySuccess).data);
    EXPECT_FALSE(PayslipPeriodsResponse::fromJson(&onlySuccess).data);
    EXPECT_TRUE(CitiesResponse::fromJson(&onlySuccess).data.isEmpty());

    const auto failed = parse(R"({"success": false, "errors": [{"code": "USR-1", "message": "нет"}]})");
    // A reported failure is still a well-formed reply: the reader returns it with its errors and
    // without data. A throw is kept for replies of the wrong shape.
    const UserResponse user = UserResponse::fromJson(&failed);
    EXPECT_FALSE(user.success);
    ASSERT_EQ(user.errors.size(), 1);
    EXPECT_EQ(user.errors[0].code, "USR-1");
    EXPECT_FALSE(user.data);
}

TEST(UserReplies, WrongShapesFail) {
    // A missing data key is accepted, but a data object must hold a proper rlList: leaving it out,
    // setting it to null or filling it with numbers throws.
    for (const char* text : {R"({"data": {}})", R"({"data": {"rlList": null}})",
                             R"({"data": {"rlList": [1]}})", R"({"data": []})"}) {
        const auto reply = parse(text);
        EXPECT_THROW(PayslipPeriodsResponse::fromJson(&reply), json::ReadError) << text;
    }
    // The errors sit at different depths, from the reply not being an object to one field inside a
    // list entry, and each has to end in the same exception.
    for (const char* text :
         {R"({"data": [1]})", R"({"data": {}})", R"([])", R"({"data": [{"hasChild": 1}]})"}) {
        const auto reply = parse(text);
        EXPECT_THROW(DepartmentsListResponse::fromJson(&reply), json::ReadError) << text;
    }
    const auto cityText = parse(R"({"data": [{"id": "1"}]})");
    EXPECT_THROW(CitiesResponse::fromJson(&cityText), json::ReadError);
    const auto vacation = parse(R"({"data": {"vacationLimits": [{"limit": "5"}]}})");
    EXPECT_THROW(UserVacationResponse::fromJson(&vacation), json::ReadError);
}

TEST(UserReplies, RegionCityAndAbsenceForms) {
    const Region region = Region::fromJson(parse(R"({"id": "77"})").as_object());
    EXPECT_EQ(region.sName, "");
    // A region writes its unset names as empty texts, while the city below leaves its unset fields
    // out.
    EXPECT_EQ(boost::json::serialize(region.toJson()), R"({"id":"77","sShortName":"","sName":""})");

    City city;
    city.cityName = "Казань";
    EXPECT_EQ(boost::json::serialize(city.toJson()), R"({"cityName":"Казань"})");
    CitiesResponse cities;
    cities.data = {city};
    EXPECT_EQ(boost::json::serialize(cities.toJson()),
              R"({"success":true,"errors":[],"page":0,"total":0,"limit":0,"data":[{"cityName":"Казань"}]})");

    const AbsencePeriod period = AbsencePeriod::fromJson(
        parse(R"({"beginDate": "вчера", "endDate": "2025-01-22T00:00:00Z"})").as_object());
    // An unreadable date reads as none and is written as null. Null reads as none again, which is
    // why the round trip below gives an equal period.
    EXPECT_FALSE(period.beginDate);
    EXPECT_EQ(boost::json::serialize(period.toJson()),
              R"({"personalNumber":"","nameAbsence":"","typeAbsence":"","beginDate":null,)"
              R"("endDate":"2025-01-22T00:00:00.000Z"})");
    EXPECT_EQ(AbsencePeriod::fromJson(period.toJson()), period);
}

TEST(UserReplies, PayslipPeriodFormsAndName) {
    const PayslipPeriod onlyBegin =
        PayslipPeriod::fromJson(parse(R"({"periodBeginDate": "2024-03-01T00:00:00"})").as_object());
    EXPECT_FALSE(onlyBegin.periodEndDate);
    // The missing end is left out, and the time of day is dropped from the begin date.
    EXPECT_EQ(boost::json::serialize(onlyBegin.toJson()), R"({"periodBeginDate":"2024-03-01"})");
    // Checks the start of the name and the year, leaving the text between them open.
    EXPECT_TRUE(onlyBegin.name().startsWith("Март"));
    EXPECT_TRUE(onlyBegin.name().contains("2024"));
    EXPECT_EQ(PayslipPeriod().name(), "");
}

TEST(UserReplies, EntryStatisticsDatesOnlyFromFractions) {
    const auto read = [](const char* text) {
        return UserEntryStatistics::fromJson(boost::json::parse(text).as_object());
    };
    // The number is seconds since the epoch and its fraction is dropped: 1700000000.75 gives
    // 1700000000 seconds, or 1700000000000 milliseconds.
    const auto withFraction = read(R"({"id": 1, "lastDate": 1700000000.75})");
    ASSERT_TRUE(withFraction.lastDate);
    EXPECT_EQ(withFraction.lastDate->toMSecsSinceEpoch(), 1700000000000);
    EXPECT_EQ(withFraction.lastDate->timeSpec(), Qt::LocalTime);
    // A whole number gives no date, although it would name the same second. A text and a number
    // too large for a date also give none without throwing; a text id, in contrast, fails the
    // reply.
    EXPECT_FALSE(read(R"({"lastDate": 1700000000})").lastDate);
    EXPECT_FALSE(read(R"({"lastDate": "1700000000.5"})").lastDate);
    EXPECT_FALSE(read(R"({"lastDate": 1e300})").lastDate);
    const auto reply = parse(R"({"success": true, "data": {"id": "x"}})");
    EXPECT_THROW(UserEntryStatisticsResponse::fromJson(&reply), json::ReadError);
}
