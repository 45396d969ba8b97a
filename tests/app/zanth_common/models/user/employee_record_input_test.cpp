// Employee records from outside input (replies, chat messages): every malformed value fails the
// reading of that record with a ReadError, and nothing else happens.

#include "common/qt_printers.h"
#include "user_fixtures.h"
#include "zanth_common/models/user/user_responses.h"
#include "zanth_common/models/user/zanth_user.h"

#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

using namespace zanth;

namespace {

// Parses the fixture anew at each call, so a test may alter its object without changing what the
// next one sees.
boost::json::object fullRecord() {
    return boost::json::parse(users_test::kFullRecord).as_object();
}

// The full record with one key's value replaced by a JSON text.
boost::json::object withValue(const char* key, const char* jsonValue) {
    boost::json::object o = fullRecord();
    // The value is parsed as JSON, so a text needs its own quotes: "17" replaces the field with a
    // number, "\"77\"" with a text. Indexing adds a key the record lacks, so a misspelt key would
    // leave the real field as it was and the expected error would not come.
    o[key] = boost::json::parse(jsonValue);
    return o;
}

// Nests the given number of bosses under a root record. The first loop leaves its objects open and
// the second closes them, so bossChain(2) gives {"guid": "root", "boss": {"guid": "b0", "boss":
// {"guid": "b1"}}}.
std::string bossChain(int levels) {
    std::string text = R"({"guid": "root")";
    for (int i = 0; i < levels; ++i)
        text += R"(, "boss": {"guid": "b)" + std::to_string(i) + "\"";
    for (int i = 0; i < levels; ++i)
        text += "}";
    return text + "}";
}

// One replacement for withValue: a top-level key of the record and the JSON text to put there. The
// pointers refer to string literals, so the copies made by the test framework stay valid.
struct BadValue {
    const char* key;
    const char* value;
};

class EmployeeRecordBadValue : public ::testing::TestWithParam<BadValue> {};

} // namespace

TEST_P(EmployeeRecordBadValue, FailsTheReadingWithAReadError) {
    const BadValue& c = GetParam();
    // The exception type matters: a row whose value is not valid JSON would throw a parser error
    // from withValue instead and fail the test.
    EXPECT_THROW(ZanthUser::fromJson(withValue(c.key, c.value)), json::ReadError)
        << c.key << " = " << c.value;
}

// Some rows place the wrong type one level down, as in a boss with a numeric lastName or a badge
// with a text id. The nested reader's error has to travel up through ZanthUser::fromJson; dropping
// the nested value quietly would fail these rows.
INSTANTIATE_TEST_SUITE_P(
    WrongTypes, EmployeeRecordBadValue,
    ::testing::Values(BadValue{"guid", "17"}, BadValue{"firstName", "[\"Иван\"]"}, BadValue{"lastName", "{}"},
                      BadValue{"region", "\"77\""}, BadValue{"region", R"({"id": 77})"},
                      BadValue{"absencePeriods", "{}"}, BadValue{"absencePeriods", "[1]"},
                      BadValue{"absencePeriods", R"([{"beginDate": 5}])"}, BadValue{"absenceStatus", "1"},
                      BadValue{"role", "true"}, BadValue{"rsvp", "\"yes\""}, BadValue{"hasExternalData", "1"},
                      BadValue{"birthDate", "19850305"}, BadValue{"state", "0"}, BadValue{"gender", "false"},
                      BadValue{"mobilePhone", "79161234567"}, BadValue{"isBoss", "\"false\""},
                      BadValue{"boss", R"({"lastName": 1})"}, BadValue{"unit", "[]"},
                      BadValue{"unit", R"({"hasChild": "no"})"}, BadValue{"badges", "{}"},
                      BadValue{"badges", "[\"gold\"]"}, BadValue{"badges", R"([{"name": "no id"}])"},
                      BadValue{"badges", R"([{"id": "7"}])"},
                      BadValue{"badges", R"([{"id": 7, "fileInfo": 1}])"}, BadValue{"status", "1"},
                      BadValue{"officeName", "214"}, BadValue{"isFavourite", "0"},
                      BadValue{"localDateCreate", "1700000000"}));

// These two keys match whole spellings, case included: the fixture's "MALE" and "VACATION" read,
// while "male" and "vacation" throw. The keys state and materialStatus behave differently and fall
// back to a default.
INSTANTIATE_TEST_SUITE_P(UnknownTexts, EmployeeRecordBadValue,
                         ::testing::Values(BadValue{"gender", "\"male\""}, BadValue{"gender", "\"\""},
                                           BadValue{"absenceStatus", "\"ON_VACATION\""},
                                           BadValue{"absenceStatus", "\"vacation\""}));

// Badge ids must be whole and in range: 7.5 is not rounded, and 18446744073709551615 lies above
// the signed 64-bit maximum. The last row is a well-formed date, but midnight at +14:00 is 10:00
// of the previous day in UTC, which falls before year 1.
INSTANTIATE_TEST_SUITE_P(
    AbsurdNumbersAndDates, EmployeeRecordBadValue,
    ::testing::Values(BadValue{"badges", R"([{"id": 1e300}])"}, BadValue{"badges", R"([{"id": 7.5}])"},
                      BadValue{"badges", R"([{"id": 18446744073709551615}])"},
                      BadValue{"beginDate", "\"2024-13-45\""}, BadValue{"beginDate", "\"yesterday\""},
                      BadValue{"endDate", "\"2024-02-30T10:00:00\""}, BadValue{"endDate", "\"\""},
                      BadValue{"beginDate", "\"0001-01-01T00:00:00+14:00\""}));

// Placeholders such as "00.00.0000" and dates no calendar holds are no birth date; the record,
// and the page it came on, stand.
TEST(EmployeeRecordInput, BirthDateOutsideTheCalendarReadsAsNone) {
    // Parts past their range roll over in this reader, so "32.12.9999" would land in year 10000
    // and "0.1.1" on the day before year 1 begins. The rows with 9223372036854775807, the largest
    // signed 64-bit number, cover sums that would overflow if days or months were added unchecked.
    for (const char* text :
         {"00.00.0000", "01.01.0000", "1.1.0", "0.1.1", "1.1.10000", "32.12.9999", "1.1.99999999999999999",
          "9223372036854775807.1.2000", "1.-9223372036854775807.2000", "1.1.-5"}) {
        SCOPED_TRACE(text);
        const std::string value = std::string("\"") + text + "\"";
        const ZanthUser u = ZanthUser::fromJson(withValue("birthDate", value.c_str()));
        EXPECT_FALSE(u.birthDate);
        EXPECT_EQ(u.surname, "Петров");
        // A missing birth date is left out of the output, not written as null.
        EXPECT_FALSE(u.toJson().contains("birthDate"));

        boost::json::object record = fullRecord();
        record["birthDate"] = text;
        // Boost.JSON makes an object of a brace list when its elements are pairs led by a text,
        // and an array otherwise. The outer list thus becomes the reply object and the inner one
        // an array of two employees.
        const boost::json::value page = {{"success", true},
                                         {"data", {boost::json::object{{"guid", "a"}}, record}}};
        const UserListResponse list = UserListResponse::fromJson(&page);
        ASSERT_EQ(list.data.size(), 2);
        EXPECT_FALSE(list.data.at(1).birthDate);
    }
    // The last day the calendar holds still reads.
    EXPECT_EQ(ZanthUser::fromJson(withValue("birthDate", "\"31.12.9999\"")).birthDate, QDate(9999, 12, 31));
}

TEST(EmployeeRecordInput, BossChainsNestToABoundedDepth) {
    // The limit counts bosses, not records: the root is not included, so the deepest accepted
    // document holds kMaxBossDepth + 1 records. One boss more makes the whole reading throw; the
    // chain is not cut short.
    const ZanthUser deepest = ZanthUser::fromJson(boost::json::parse(bossChain(ZanthUser::kMaxBossDepth)));
    int levels = 0;
    // The walk borrows pointers owned by the record below, so deepest has to outlive it. An empty
    // director marks the top of the chain.
    for (const ZanthUser* u = &deepest; u->director; u = u->director.get())
        ++levels;
    EXPECT_EQ(levels, ZanthUser::kMaxBossDepth);
    EXPECT_THROW(ZanthUser::fromJson(boost::json::parse(bossChain(ZanthUser::kMaxBossDepth + 1))),
                 json::ReadError);

    // An unclosed document of any depth never becomes a value at all.
    std::string deep(100000, '[');
    EXPECT_FALSE(json::parse(QByteArray::fromStdString(deep)));
    // A valid one nested past that limit is read with its deepest parts as null, so no walk of it
    // goes deeper than the limit.
    std::string deepShare = R"({"id": )" + std::string(5000, '[') + std::string(5000, ']') + "}";
    EXPECT_NO_THROW(ZanthUser::fromShareMatrixMessage(QString::fromStdString(deepShare)));
}

TEST(EmployeeRecordInput, SharedContactsThatAreNoObjectFail) {
    // The texts cover broken JSON, a document cut short, and valid JSON whose top level is a list,
    // a text or null.
    for (const char* text : {"", "not json", "[1, 2]", "\"id\"", "{\"id\": 1", "null"})
        EXPECT_THROW(ZanthUser::fromShareMatrixMessage(QString(text)), json::ReadError) << text;
    // Values of any type inside an object only become texts.
    const ZanthUser odd = ZanthUser::fromShareMatrixMessage(
        R"({"id": {"x": [1e308]}, "phone": [], "name": null, "login": 1e308})");
    EXPECT_EQ(odd.name, "");
    // An empty list still gives a Phone object, one whose text does not pass validation, so a
    // reader must ask isValid and not just whether the phone is present.
    ASSERT_TRUE(odd.phone);
    EXPECT_FALSE(odd.phone->isValid());
}

TEST(EmployeeRecordInput, LenientValuesKeepTheirDefaults) {
    // A null is treated here like a missing key, and unknown or empty texts for state and
    // materialStatus do not throw. This is the counterpart of the strict tables above, and moving
    // a key from one group to the other changes which replies are accepted.
    const ZanthUser u = ZanthUser::fromJson(boost::json::parse(R"({
        "guid": null, "firstName": null, "rsvp": null, "badges": null, "boss": null, "role": null,
        "state": "RETIRED", "materialStatus": "", "mobilePhone": "", "birthDate": "a.b.c",
        "absencePeriods": [{"beginDate": "not a date"}], "localDateCreate": null})"));
    EXPECT_FALSE(u.guid);
    EXPECT_EQ(u.name, "");
    EXPECT_TRUE(u.rsvp);
    EXPECT_TRUE(u.badges().isEmpty());
    EXPECT_FALSE(u.director);
    EXPECT_EQ(u.status, UserStatus::ACTIVE);
    EXPECT_FALSE(u.phone);
    // Parts that are not numbers take defaults: day 1, month 1 and year 1960.
    EXPECT_EQ(u.birthDate, QDate(1960, 1, 1));
    ASSERT_TRUE(u.absencePeriods);
    // Inside an absence period an unreadable text gives no date, whereas the record's own
    // beginDate throws for "yesterday". A number in this place throws in both.
    EXPECT_FALSE(u.absencePeriods->at(0).beginDate);
    EXPECT_TRUE(u.createdAt);
}

TEST(EmployeeRecordInput, OneBadEmployeeFailsTheWholeReply) {
    // The first employee is well formed, yet no partial list comes back: the unknown gender in the
    // second one ends the whole reading.
    const auto reply = boost::json::parse(R"({"success": true, "data": [{"guid": "a"}, {"gender": "X"}]})");
    EXPECT_THROW(UserListResponse::fromJson(&reply), json::ReadError);
    const auto numbers = boost::json::parse(R"({"success": true, "page": 1.5})");
    EXPECT_THROW(UserListResponse::fromJson(&numbers), json::ReadError);
}
