// The small types around the employee record: phones, departments, badges, filters and the
// score-motivation records.

#include "common/qt_printers.h"
#include "zanth_common/models/user/department.h"
#include "zanth_common/models/user/phone.h"
#include "zanth_common/models/user/user_filter.h"
#include "zanth_common/models/user/user_score_info.h"
#include "zanth_common/models/user/zanth_badge.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <gtest/gtest.h>

using namespace zanth;

namespace {

// Returns the object by value, so it owns its data after the parsed document is gone. The text
// must have an object at its top level.
boost::json::object parseObject(std::string_view text) {
    return boost::json::parse(text).as_object();
}

// One row of the phone table: the raw input, the text that Phone keeps, whether it counts as a
// full number, and the display form. Rows that are not valid expect "-" as display form.
struct PhoneCase {
    const char* input;
    const char* normalised;
    bool valid;
    const char* formatted;
};

class PhoneTable : public ::testing::TestWithParam<PhoneCase> {};

} // namespace

TEST_P(PhoneTable, NormalisesValidatesAndFormats) {
    const PhoneCase& c = GetParam();
    // The literals are converted from UTF-8 explicitly, so the full-width digit in one row reaches
    // Phone as a single character.
    const Phone phone{QString::fromUtf8(c.input)};
    EXPECT_EQ(phone.phone(), QString::fromUtf8(c.normalised));
    EXPECT_EQ(phone.isValid(), c.valid);
    EXPECT_EQ(phone.format(), QString::fromUtf8(c.formatted));
}

// In the first row the leading 8 becomes 7 and the punctuation goes, leaving eleven digits. In
// "8-800" the 8 is swapped as well, but the hyphen stays because no full number is recognised. The
// rows ending in a line break and in a full-width digit check that the match covers the whole text
// and takes ASCII digits.
INSTANTIATE_TEST_SUITE_P(
    Table, PhoneTable,
    ::testing::Values(PhoneCase{"8 (495) 111-22-33", "74951112233", true, "+7 (495) 111-22-33"},
                      PhoneCase{"+7 916 1234567", "79161234567", true, "+7 (916) 123-45-67"},
                      PhoneCase{"79161234567", "79161234567", true, "+7 (916) 123-45-67"},
                      PhoneCase{"495-111-22-33", "495-111-22-33", false, "-"},
                      PhoneCase{"8-800", "7-800", false, "-"},
                      PhoneCase{"+7 916 1234567\n", "+7 916 1234567\n", false, "-"},
                      PhoneCase{"+7 916 123456７", "+7 916 123456７", false, "-"},
                      PhoneCase{"", "", false, "-"}));

TEST(PhoneValue, AbsentTextsAndEquality) {
    // A null text and a missing one both give no Phone at all, which differs from the default
    // Phone below: that one exists but carries no number.
    EXPECT_FALSE(Phone::fromJson(QString()));
    EXPECT_FALSE(Phone::fromJson(std::nullopt));
    const Phone none;
    EXPECT_FALSE(none.phone());
    EXPECT_FALSE(none.isValid());
    // Equality compares the normalised text, so the 8 and +7 spellings are one number. The hashes
    // have to agree as well, or a hashed container could hold the same phone twice.
    EXPECT_EQ(Phone(QString("8 916 123 45 67")), Phone(QString("+79161234567")));
    EXPECT_EQ(qHash(Phone(QString("8 916 123 45 67"))), qHash(Phone(QString("79161234567"))));
    EXPECT_EQ(Phone(QString("79161234567")).toString(), "+7 (916) 123-45-67");
}

TEST(DepartmentModel, TypesReadAndWriteTheirWireStrings) {
    // Walks the wire table itself, so a type added there is covered without a change here. Both
    // directions are checked, which also catches two types sharing one text.
    for (const auto& [type, wire] : departmentTypeWire()) {
        boost::json::object o{{"guid", "g"}, {"departmentType", json::fromQString(wire)}};
        const Department d = Department::fromJson(o);
        EXPECT_EQ(d.departmentType, type) << wire.toStdString();
        EXPECT_EQ(json::toQString(d.toJson().at("departmentType").as_string()), wire);
    }
    // An unknown text is accepted but not kept: "ZZ" is written back as "UNKNOWN". Missing guid
    // and name come out as empty texts, not as null.
    const Department other = Department::fromJson(parseObject(R"({"departmentType": "ZZ"})"));
    EXPECT_EQ(other.departmentType, DepartmentType::unknown);
    EXPECT_EQ(boost::json::serialize(other.toJson()),
              R"({"guid":"","name":"","departmentType":"UNKNOWN","hasChild":false})");
    // The enumerator cannot be spelled like its wire text in lower case, because do is a C++
    // keyword.
    EXPECT_EQ(Department::fromJson(parseObject(R"({"departmentType": "DO"})")).departmentType,
              DepartmentType::doo);
    // Unknown texts are tolerated, but a value of another type is still an error.
    EXPECT_THROW(Department::fromJson(parseObject(R"({"departmentType": 3})")), json::ReadError);
}

TEST(DepartmentModel, DepartmentFilterForms) {
    EXPECT_EQ(DepartmentFilter::filterName(), "Отдел");
    // The reader takes a pointer, and null means that no filter was sent: the result is an empty
    // filter, not an error.
    const DepartmentFilter empty = DepartmentFilter::fromJson(nullptr);
    EXPECT_EQ(empty.id, "");
    const auto o = parseObject(R"({"id": "d-1", "name": "ИТ"})");
    // The writer has its own key order, name before id, whatever the input had. The comparison is
    // on serialised text, so swapping the two would fail here.
    EXPECT_EQ(boost::json::serialize(DepartmentFilter::fromJson(&o).toJson()), R"({"name":"ИТ","id":"d-1"})");
}

TEST(BadgeModel, ReadsWritesAndRequiresAnId) {
    // The record has no name, which reads as an empty text. The date keeps its UTC mark and gains
    // milliseconds on the way out.
    const ZanthBadge badge = ZanthBadge::fromJson(parseObject(
        R"({"id": 3, "upn": "a@b", "description": "d", "assignedDate": "2024-06-01T10:00:00Z"})"));
    EXPECT_EQ(badge.name(), "");
    EXPECT_EQ(badge.toString(), "name: ,\ndescription: d");
    EXPECT_EQ(
        boost::json::serialize(badge.toJson()),
        R"({"id":3,"upn":"a@b","name":"","description":"d","assignedDate":"2024-06-01T10:00:00.000Z"})");
    EXPECT_EQ(ZanthBadge::fromJson(badge.toJson()), badge);
    // Unlike the name, the id has no default: a missing key and an explicit null both throw.
    EXPECT_THROW(ZanthBadge::fromJson(parseObject(R"({"name": "n"})")), json::ReadError);
    EXPECT_THROW(ZanthBadge::fromJson(parseObject(R"({"id": null})")), json::ReadError);
}

// The picture is a stored file: read, compared and written as one.
TEST(BadgeModel, PictureIsAStoredFile) {
    const ZanthBadge badge =
        ZanthBadge::fromJson(parseObject(R"({"id": 3, "assignedDate": "2024-06-01T10:00:00Z",
        "fileInfo": {"fileStatus": "DONE", "fileType": "png", "id": 501, "extra": 1, "filename": "m.png"}})"));
    ASSERT_TRUE(badge.fileInfo);
    EXPECT_EQ(badge.fileInfo->id, 501);
    EXPECT_EQ(badge.fileInfo->fileStatus, FileStatus::done);
    EXPECT_EQ(badge.fileInfo->type(), AttachedFileType::image);
    // The file's own writer: its keys in its order, unknown ones gone.
    EXPECT_EQ(boost::json::serialize(badge.toJson().at("fileInfo")),
              R"({"id":501,"filename":"m.png","fileType":"png","fileStatus":"DONE"})");
    EXPECT_EQ(ZanthBadge::fromJson(badge.toJson()), badge);

    // Made by a fresh reading, so the change below touches its own file and equality has to look
    // inside fileInfo to notice it.
    ZanthBadge other = ZanthBadge::fromJson(badge.toJson());
    other.fileInfo->fileStatus = FileStatus::rejected;
    EXPECT_FALSE(other == badge);
    // A text id inside the picture fails the whole badge, while a null picture just means there is
    // none.
    EXPECT_THROW(ZanthBadge::fromJson(parseObject(R"({"id": 3, "fileInfo": {"id": "501"}})")),
                 json::ReadError);
    EXPECT_FALSE(ZanthBadge::fromJson(parseObject(R"({"id": 3, "fileInfo": null})")).fileInfo);
}

TEST(UserFilterModel, StartsEmptyAndWritesItsSixKeys) {
    // The constructor's argument ends up in canBeAssigned, the one flag that is true in the output
    // below.
    UserFilter filter(true);
    EXPECT_EQ(boost::json::serialize(filter.toJson()),
              R"({"isMyTeam":false,"isFavorite":false,"isRecent":false,"canBeAssigned":true,)"
              R"("canBeAuthor":false,"searchInput":""})");
    filter.searchInput = "Пет";
    // The printed form lists project as null although the JSON form has no such key, so the two
    // writers must not be taken as equivalent.
    EXPECT_EQ(filter.toString(),
              "isMyTeam: false,\nisFavorite: false,\nisRecent: false,\ncanBeAssigned: true,\n"
              "canBeAuthor: false,\nsearchInput: Пет,\nproject: null");
}

TEST(ContactsTabs, IndexesOfTheTabList) {
    // Indexes count from 0, so the three tabs take 0 to 2. An index outside the list, such as 7,
    // gives the all tab and does not fail.
    EXPECT_EQ(ContactsTabTypeExt::getViewTabList().size(), 3);
    EXPECT_EQ(ContactsTabTypeExt::getIndex(ContactsTabType::favorites), 1);
    EXPECT_EQ(ContactsTabTypeExt::typeByIndex(2), ContactsTabType::departments);
    EXPECT_EQ(ContactsTabTypeExt::typeByIndex(7), ContactsTabType::all);
}

TEST(ScoreMotivation, PositionAndSummaryForms) {
    // Unset positionName and extId are written as null, not left out. The id and the motivation
    // type are required, and an unknown type throws here, unlike an unknown department type.
    const UserPosition retail =
        UserPosition::fromJson(parseObject(R"({"id": 4, "motivationType": "RETAIL"})"));
    EXPECT_EQ(retail.motivationType, MotivationType::retail);
    EXPECT_EQ(boost::json::serialize(retail.toJson()),
              R"({"id":4,"positionName":null,"extId":null,"motivationType":"RETAIL"})");
    EXPECT_THROW(UserPosition::fromJson(parseObject(R"({"id": 4, "motivationType": "OTHER"})")),
                 json::ReadError);
    EXPECT_THROW(UserPosition::fromJson(parseObject(R"({"id": 4})")), json::ReadError);
    EXPECT_THROW(UserPosition::fromJson(parseObject(R"({"motivationType": "RETAIL"})")), json::ReadError);

    // The starting summary already carries its full set of 18 keys. Its motivation type is written
    // as a list even for a single entry, whereas a position writes it as a plain text.
    const boost::json::object summary = UserScoreInfo::initial().toJson();
    EXPECT_EQ(summary.size(), 18u);
    EXPECT_EQ(boost::json::serialize(summary.at("motivationType")), R"(["RETAIL"])");
    EXPECT_EQ(boost::json::serialize(summary.at("positionType")), "\"Должность\"");
}
