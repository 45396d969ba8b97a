// The employee record: its full and short JSON forms, derived texts, equality and the
// observable fields.

#include "common/qt_printers.h"
#include "support/json_compare.h"
#include "user_fixtures.h"
#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/utils/clock.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <gtest/gtest.h>

#include <QTimeZone>

using namespace zanth;

namespace {

// The model's reader takes a JSON value, not text, so the tests parse first. The text must hold an
// object at its top level.
boost::json::object parseUser(std::string_view text) {
    return boost::json::parse(text).as_object();
}

// Compact serialised form for literal comparison: texts keep their quotes, and the key order
// counts.
std::string text(const boost::json::value& v) {
    return boost::json::serialize(v);
}

// A Boost.JSON object is walked in the order its keys were inserted, so the result shows the order
// in which the writer added them.
QStringList keysOf(const boost::json::object& o) {
    QStringList keys;
    for (const auto& entry : o)
        keys << json::toQString(entry.key());
    return keys;
}

// Pins the clock for one test.
struct PinnedClock {
    // The time is copied into the function, which therefore does not depend on the constructor's
    // argument after it returns.
    explicit PinnedClock(QDateTime at) {
        clock::setNow([at] { return at; });
    }
    // Runs also when a failed assertion leaves the test early, so the pinned time does not carry
    // over into later tests.
    ~PinnedClock() { clock::setNow({}); }
};

} // namespace

TEST(ZanthUserRecord, ReadsEveryKeyOfTheFullRecord) {
    const ZanthUser u = ZanthUser::fromJson(parseUser(users_test::kFullRecord));
    EXPECT_EQ(u.guid, "0f6b1c9e-2a44-4d1b-9a57-3e2d7c1b5a01");
    EXPECT_EQ(u.createdAt, QDateTime(QDate(2021, 4, 12), QTime(7, 30), Qt::UTC).toLocalTime());
    // Equality of QDateTime compares the moment, not the zone it is expressed in, so the
    // conversion to local time needs this check of its own.
    EXPECT_EQ(u.createdAt->timeSpec(), Qt::LocalTime);
    EXPECT_EQ(u.upn, "ivan.petrov@go.lumo.test");
    ASSERT_TRUE(u.region);
    EXPECT_EQ(u.region->sName, "Москва");
    EXPECT_EQ(u.name, "Иван");
    EXPECT_EQ(u.surname, "Петров");
    EXPECT_EQ(u.patronymic, "Сергеевич");
    // The field names and the JSON keys cross here: the role field holds titleDisplay, while the
    // JSON key role feeds participantRole.
    EXPECT_EQ(u.role, "Ведущий инженер");
    ASSERT_TRUE(u.absencePeriods);
    ASSERT_EQ(u.absencePeriods->size(), 1);
    EXPECT_EQ(u.absencePeriods->at(0).typeAbsence, "0100");
    EXPECT_EQ(u.absenceStatus, AbsenceStatus::vacation);
    // This text has no zone mark, so midnight means local midnight; reading it as UTC would shift
    // the absence outside that zone.
    EXPECT_EQ(u.absenceBeginDate, QDateTime(QDate(2025, 1, 9), QTime(0, 0), Qt::LocalTime));
    EXPECT_EQ(u.participantRole, ParticipantRole::required);
    EXPECT_EQ(u.vacancy, "Инженер 1 категории");
    // Comes from the persa key. The type of the department itself is a different value, read from
    // the nested unit.
    EXPECT_EQ(u.departmentType, "0000");
    EXPECT_EQ(u.birthDate, QDate(1985, 3, 5));
    EXPECT_EQ(u.status, UserStatus::ACTIVE);
    EXPECT_EQ(u.internalNumber, "000123");
    EXPECT_EQ(u.marriageStatus, UserMarriageStatus::MARRIED);
    ASSERT_TRUE(u.phone);
    EXPECT_EQ(u.phone->phone(), "79161234567");
    ASSERT_TRUE(u.director);
    EXPECT_EQ(u.director->surname, "Смирнова");
    EXPECT_EQ(u.director->gender, Gender::FEMALE);
    EXPECT_TRUE(u.director->isBoss);
    ASSERT_TRUE(u.department);
    EXPECT_EQ(u.department->departmentType, DepartmentType::d);
    ASSERT_EQ(u.badges().size(), 1);
    EXPECT_EQ(u.badges().at(0).name(), "Наставник");
    ASSERT_TRUE(u.badges().at(0).fileInfo);
    EXPECT_EQ(u.departmentId, "dep-it");
    EXPECT_EQ(u.offsetTimeZone, "+03:00");
    EXPECT_EQ(u.participationStatus, DazezEventParticipationStatus::ACCEPTED);
    EXPECT_EQ(u.workPlaceNumber(), "5-214");
    EXPECT_FALSE(u.isFavorite());
}

TEST(ZanthUserRecord, WritesAllKeysInOrderAndReadsItsOwnOutputBack) {
    const ZanthUser u = ZanthUser::fromJson(parseUser(users_test::kFullRecord));
    const boost::json::object written = u.toJson();
    // Compares names and order at once, so a key that is missing, added or moved fails here.
    EXPECT_EQ(keysOf(written), users_test::fullRecordKeys());
    EXPECT_EQ(text(written.at("localDateCreate")), "\"2021-04-12T07:30:00.000Z\"");
    EXPECT_EQ(text(written.at("birthDate")), "\"05.03.1985\"");
    // A local time is written without a zone mark but with milliseconds, whereas the creation date
    // goes back to UTC and ends in Z.
    EXPECT_EQ(text(written.at("beginDate")), "\"2025-01-09T00:00:00.000\"");
    EXPECT_EQ(text(written.at("status")), "\"ACCEPTED\"");

    ZanthUser reread = ZanthUser::fromJson(written);
    // The participation status survives the writer's upper-case spelling.
    EXPECT_EQ(reread.participationStatus, DazezEventParticipationStatus::ACCEPTED);
    EXPECT_TRUE(testsupport::jsonEquals(text(written), text(reread.toJson())));
    // Regions compare by identity: a second reading has its own.
    EXPECT_NE(reread, u);
    // Once both records hold the same region object, the rest must match. Equal users also have to
    // give equal hashes, or hashed containers would not find them.
    reread.region = u.region;
    EXPECT_EQ(reread, u);
    EXPECT_EQ(qHash(reread), qHash(u));
}

TEST(ZanthUserRecord, TextAndOtherValuesGiveBareUsers) {
    // A plain text stands for a user known by guid alone, and the remaining fields take their
    // defaults. Values of other kinds, such as 42, do not throw but give a user with an empty
    // guid.
    const ZanthUser byGuid = ZanthUser::fromJson(boost::json::value("f1c2"));
    EXPECT_EQ(byGuid.guid, "f1c2");
    EXPECT_EQ(byGuid.name, "");
    EXPECT_EQ(byGuid.surname, "");
    EXPECT_EQ(byGuid.status, UserStatus::ACTIVE);
    EXPECT_EQ(byGuid.gender, Gender::MALE);
    EXPECT_EQ(byGuid.participantRole, ParticipantRole::required);
    EXPECT_TRUE(byGuid.rsvp);
    EXPECT_TRUE(byGuid.badges().isEmpty());
    EXPECT_EQ(ZanthUser::fromJson(boost::json::value(42)).guid, "");

    // The boss goes through the same rule, so a text in its place becomes a director with just a
    // guid.
    const ZanthUser withTextBoss = ZanthUser::fromJson(parseUser(R"({"boss": "b-1"})"));
    ASSERT_TRUE(withTextBoss.director);
    EXPECT_EQ(withTextBoss.director->guid, "b-1");
    // Shows which keys are written even when nothing was read: those whose fields have a default
    // value. Optional fields without a value are left out, and the two dates are present because a
    // missing one is filled from the clock.
    const boost::json::object empty = ZanthUser::fromJson(boost::json::object()).toJson();
    EXPECT_EQ(keysOf(empty), QStringList({"localDateCreate", "localDateUpdate", "firstName", "lastName",
                                          "role", "rsvp", "hasExternalData", "state", "materialStatus",
                                          "gender", "isBoss", "badges", "isFavourite", "isVip"}));
}

// One row of the name table. The patronymic and the email are optional so that a row can leave
// them absent, while name and surname are plain texts that may be empty.
struct NameCase {
    const char* name;
    const char* surname;
    std::optional<QString> patronymic;
    std::optional<QString> email;
    const char* fullName;
    const char* shortName;
    const char* initials;
};

class ZanthUserNames : public ::testing::TestWithParam<NameCase> {};

// Sets the fields directly, without JSON, so the table checks how the derived names are put
// together and nothing of the reader.
TEST_P(ZanthUserNames, NameFormsAndInitials) {
    const NameCase& c = GetParam();
    ZanthUser u;
    u.name = QString::fromUtf8(c.name);
    u.surname = QString::fromUtf8(c.surname);
    u.patronymic = c.patronymic;
    u.email = c.email;
    EXPECT_EQ(u.fullName(), QString::fromUtf8(c.fullName));
    EXPECT_EQ(u.shortName(), QString::fromUtf8(c.shortName));
    EXPECT_EQ(u.initials(), QString::fromUtf8(c.initials));
    EXPECT_EQ(u.nameSurname(), u.surname + " " + u.name);
}

// The full name loses blanks at its ends, the short name does not: with an empty surname, "иван"
// and "петрович" give "иван петрович" but " и. п.", and the initials turn to upper case. With the
// name parts empty, the email stands in as full name and the initials become "@", while the short
// name stays empty.
INSTANTIATE_TEST_SUITE_P(
    Table, ZanthUserNames,
    ::testing::Values(
        NameCase{"Иван", "Петров", "Сергеевич", std::nullopt, "Петров Иван Сергеевич", "Петров И. С.", "ПИ"},
        NameCase{"Анна", "Ли", std::nullopt, std::nullopt, "Ли Анна", "Ли А.", "ЛА"},
        NameCase{"", "Петров", std::nullopt, "p@x.test", "Петров", "Петров", "П"},
        NameCase{"", "", std::nullopt, "p@x.test", "p@x.test", "", "@"},
        NameCase{"", "", std::nullopt, std::nullopt, "", "", ""},
        NameCase{"иван", "", QString("петрович"), std::nullopt, "иван петрович", " и. п.", "ИП"},
        // An empty middle part leaves two spaces inside; initials skip the blank part.
        NameCase{"", "Орлов", QString("Ильич"), std::nullopt, "Орлов  Ильич", "Орлов И.", "ОИ"}));

TEST(ZanthUserRecord, SafeFullNameNeverGivesTheEmail) {
    ZanthUser u;
    u.email = "only@mail.test";
    // The two calls differ just in the fall-back: fullName shows the email when there is no name,
    // safeFullName stays empty, which suits places where an address must not appear.
    EXPECT_EQ(u.fullName(), "only@mail.test");
    EXPECT_EQ(u.safeFullName(), "");
}

TEST(ZanthUserShortForms, TaskAndShareFormsRoundTrip) {
    const ZanthUser full = ZanthUser::fromJson(parseUser(users_test::kFullRecord));
    // The task form spells the login upn, not userPrincipalName as in the full record, so it has
    // to be read back by fromTaskMinData. It carries the identity and the name parts and nothing
    // else.
    EXPECT_EQ(text(full.taskUserJson()),
              R"({"guid":"0f6b1c9e-2a44-4d1b-9a57-3e2d7c1b5a01","upn":"ivan.petrov@go.lumo.test",)"
              R"("firstName":"Иван","lastName":"Петров","middleName":"Сергеевич"})");
    const ZanthUser task = ZanthUser::fromTaskMinData(full.taskUserJson());
    EXPECT_EQ(task.guid, full.guid);
    EXPECT_EQ(task.upn, full.upn);
    EXPECT_EQ(task.fullName(), full.fullName());

    // The shared form has a third set of keys: id, login, name, surname and patronymic. It is a
    // text ready for a message, and the phone travels as its normalised digits.
    const QString shared = full.matrixShareUserJsonEncoded();
    EXPECT_EQ(
        shared.toStdString(),
        R"({"id":"0f6b1c9e-2a44-4d1b-9a57-3e2d7c1b5a01","login":"ivan.petrov@go.lumo.test","name":"Иван",)"
        R"("surname":"Петров","patronymic":"Сергеевич","image":"https://img.lumo.test/avatars/ivan.png",)"
        R"("phone":"79161234567"})");
    const ZanthUser back = ZanthUser::fromShareMatrixMessage(shared);
    EXPECT_EQ(back.guid, full.guid);
    EXPECT_EQ(back.upn, full.upn);
    EXPECT_EQ(back.image, full.image);
    EXPECT_EQ(back.phone, full.phone);
    // The comparison is on the encoded text, so both the key order and the values must survive the
    // trip.
    EXPECT_EQ(back.matrixShareUserJsonEncoded(), shared);

    // Values of other types come as their text form; a shared contact always has a phone.
    const ZanthUser numbers = ZanthUser::fromShareMatrixMessage(R"({"id": 17, "name": true})");
    EXPECT_EQ(numbers.guid, "17");
    EXPECT_EQ(numbers.name, "true");
    ASSERT_TRUE(numbers.phone);
    EXPECT_FALSE(numbers.phone->phone());

    // The rating service sends a numeric id, which is turned into the text guid "5".
    const ZanthUser rating = ZanthUser::fromMotivationRatingData(
        parseUser(R"({"id": 5, "userPrincipalName": "a@b.test", "firstName": "А", "lastName": "Б"})"));
    EXPECT_EQ(rating.guid, "5");
    EXPECT_EQ(rating.upn, "a@b.test");
    // The nullable converters pass absence through: null or none in gives none out, not an empty
    // user or an empty object.
    EXPECT_FALSE(taskUserJson2UserNullable(nullptr));
    EXPECT_FALSE(user2TaskUserJsonNullable(std::nullopt));
    EXPECT_EQ(user2Upn(full), full.upn);
}

TEST(ZanthUserShortForms, CalendarParticipantForms) {
    ZanthUser u(QString("g"));
    u.name = "Анна";
    u.surname = "Ли";
    u.participantRole = ParticipantRole::chair;
    u.distinguishedName = "CN=Ли";
    // Without a participation status the object has no status key, while the unset upn and email
    // are written as null. Here role follows middleName.
    EXPECT_EQ(text(user2MinUserJson(u)),
              R"({"lastName":"Ли","firstName":"Анна","middleName":null,"role":"chair",)"
              R"("userPrincipalName":null,"email":null,"distinguishedName":"CN=Ли"})");
    u.participationStatus = DazezEventParticipationStatus::NEEDS_ACTION;
    // The nullable writer uses another key order, with role and status at the end, so the two
    // outputs match as objects but not as text. The status is in the lower-case wire spelling,
    // unlike the upper-case one of toJson.
    EXPECT_EQ(
        text(user2MinUserJsonNullable(u).value()),
        R"({"lastName":"Ли","firstName":"Анна","middleName":null,"userPrincipalName":null,"email":null,)"
        R"("distinguishedName":"CN=Ли","role":"chair","status":"needs-action"})");
    // An unknown status differs from an absent one: the key stays and carries an empty text.
    u.participationStatus = DazezEventParticipationStatus::UNKNOWN;
    EXPECT_EQ(text(user2MinUserJson(u).at("status")), "\"\"");
    EXPECT_FALSE(user2MinUserJsonNullable(std::nullopt));
    EXPECT_EQ(users2MinUsersJson({u, u}).size(), 2u);
}

TEST(ZanthUserDerived, PhonesDatesAndOffice) {
    ZanthUser u;
    u.workPhone = "+7 (495) 111-22-33";
    EXPECT_EQ(u.workPhoneDigits(), "74951112233");
    // Letters and blanks are dropped but full stops are kept, so the one after the abbreviation
    // remains in front: "доб. 1.350" gives ".1.350".
    u.workPhone = "доб. 1.350";
    EXPECT_EQ(u.workPhoneDigits(), ".1.350");
    u.workPhone.reset();
    EXPECT_EQ(u.workPhoneDigits(), "");

    EXPECT_FALSE(u.absenceNiceDates());
    // With one end known the text is open-ended, "по" before an end date and "с" before a begin
    // date. With both known it is a range, and with neither there is no text at all.
    u.absenceEndDate = QDateTime(QDate(2025, 1, 9), QTime(0, 0));
    EXPECT_EQ(u.absenceNiceDates(), "по 09.01.2025");
    u.absenceBeginDate = QDateTime(QDate(2024, 12, 30), QTime(0, 0));
    EXPECT_EQ(u.absenceNiceDates(), "30.12.2024 - 09.01.2025");
    u.absenceEndDate.reset();
    EXPECT_EQ(u.absenceNiceDates(), "с 30.12.2024");

    EXPECT_FALSE(u.isMainOffice());
    // The code is compared as a whole text: three zeros are not the main office, and neither is an
    // unset code.
    u.departmentType = "000";
    EXPECT_FALSE(u.isMainOffice());
    u.departmentType = "0000";
    EXPECT_TRUE(u.isMainOffice());

    EXPECT_FALSE(u.matrixUpn());
    // Each at sign is replaced, not just the first.
    u.upn = "a@b@c";
    EXPECT_EQ(u.matrixUpn(), "a_b_c");

    EXPECT_FALSE(u.hasPhone());
    u.phone = Phone(QString("8 (916) 123-45-67"));
    EXPECT_TRUE(u.hasPhone());
    // The phone is set here, yet hasPhone says no: it asks for a valid number, not merely a
    // present one.
    u.phone = Phone(QString("12345"));
    EXPECT_FALSE(u.hasPhone());
}

TEST(ZanthUserDates, MissingCreationDateIsNowRoundedUpToFiveMinutes) {
    const QDate day(2024, 5, 14);
    {
        // The next five-minute mark after 10:41:30 is 10:45. The clock has to be pinned, or the
        // expected value would depend on when the test runs.
        PinnedClock pinned(QDateTime(day, QTime(10, 41, 30)));
        EXPECT_EQ(ZanthUser::fromJson(boost::json::object()).createdAt, QDateTime(day, QTime(10, 45)));
        // Unreadable texts take the same fall-back.
        EXPECT_EQ(ZanthUser::fromJson(parseUser(R"({"localDateUpdate": "soon"})")).updatedAt,
                  QDateTime(day, QTime(10, 45)));
    }
    {
        // The seconds do not count: 10:45 is already on a mark, so 10:45:30 goes back to 10:45 and
        // not on to 10:50. The result can thus lie slightly in the past.
        PinnedClock pinned(QDateTime(day, QTime(10, 45, 30)));
        EXPECT_EQ(ZanthUser::fromJson(boost::json::object()).createdAt, QDateTime(day, QTime(10, 45)));
    }
    {
        // Rounding 23:58 up passes midnight, so the date has to move on as well.
        PinnedClock pinned(QDateTime(day, QTime(23, 58, 0)));
        EXPECT_EQ(ZanthUser::fromJson(boost::json::object()).createdAt,
                  QDateTime(day.addDays(1), QTime(0, 0)));
    }
}

TEST(ZanthUserDates, BirthDateConverters) {
    // A part that is absent counts as 1, so "7.3" falls in year 1, whereas a year that is present
    // but not a number becomes 1960. Parts out of range roll over: 31 June is 1 July, day 0 is the
    // last day of the month before, month 13 is January of the next year, and 29 February 2023 is
    // 1 March.
    const std::vector<std::pair<const char*, QDate>> cases{
        {"7.3", QDate(1, 3, 7)},
        {"07.03.x", QDate(1960, 3, 7)},
        {"31.06.1990", QDate(1990, 7, 1)},
        {"x.y.2001", QDate(2001, 1, 1)},
        {"", QDate(1, 1, 1)},
        {"0.1.2000", QDate(1999, 12, 31)},
        {"1.13.2000", QDate(2001, 1, 1)},
        {"29.02.2023", QDate(2023, 3, 1)},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(str2BirthDate(QString(input)), expected) << input;
    EXPECT_FALSE(str2BirthDate(std::nullopt));
    EXPECT_EQ(birthDate2Str(QDate(1985, 3, 5)), "05.03.1985");
    // Day and month are padded to two digits but the year is not, so year 12 is written as "12".
    EXPECT_EQ(birthDate2Str(QDate(12, 11, 10)), "10.11.12");
    EXPECT_FALSE(birthDate2Str(std::nullopt));
}

TEST(ZanthUserEnumerations, ReadersOfEachEnumerationKey) {
    // Builds a record with a single key, so the outcome depends on that key and the defaults
    // alone.
    const auto read = [](const char* key, const char* value) {
        boost::json::object o;
        o[key] = value;
        return ZanthUser::fromJson(o);
    };
    // Roles match with case: "CHAIR" is not recognised and, like an empty text, becomes the
    // required role.
    const std::vector<std::pair<const char*, ParticipantRole>> roles{
        {"chair", ParticipantRole::chair},
        {"CHAIR", ParticipantRole::required},
        {"opt-participant", ParticipantRole::optional},
        {"non-participant", ParticipantRole::non},
        {"req-participant", ParticipantRole::required},
        {"", ParticipantRole::required}};
    for (const auto& [wire, role] : roles) {
        EXPECT_EQ(read("role", wire).participantRole, role) << wire;
        // Texts that ended in the fall-back cannot be written back as they came, so the reverse
        // direction is checked just for exact wire spellings.
        if (role != ParticipantRole::required || QString(wire) == "req-participant") {
            EXPECT_EQ(participantRoleWire(role), wire);
        }
    }
    using S = DazezEventParticipationStatus;
    // The record accepts the lower-case wire form and the upper-case form of its own output, but
    // not a mixture: "Accepted" is unknown. An unrecognised text gives UNKNOWN, while a missing
    // key gives no status and writes none.
    const std::vector<std::pair<const char*, S>> statuses{
        {"accepted", S::ACCEPTED},   {"needs-action", S::NEEDS_ACTION}, {"declined", S::DECLINED},
        {"delegated", S::DELEGATED}, {"tentative", S::TENTATIVE},       {"Accepted", S::UNKNOWN},
        {"TENTATIVE", S::TENTATIVE}, {"UNKNOWN", S::UNKNOWN},           {"maybe", S::UNKNOWN}};
    for (const auto& [wire, status] : statuses)
        EXPECT_EQ(read("status", wire).participationStatus, status) << wire;
    EXPECT_FALSE(ZanthUser::fromJson(boost::json::object()).participationStatus);
    EXPECT_FALSE(ZanthUser::fromJson(boost::json::object()).toJson().contains("status"));
    // This lookup knows the wire spelling alone; the upper-case form is accepted by the record's
    // reader, not here.
    EXPECT_EQ(DazezEventParticipationStatusName::statusByName(QString("TENTATIVE")), S::UNKNOWN);
    EXPECT_FALSE(DazezEventParticipationStatusName::statusByName(std::nullopt));

    EXPECT_EQ(read("state", "FIRED").status, UserStatus::FIRED);
    EXPECT_EQ(read("state", "gone").status, UserStatus::ACTIVE);
    EXPECT_EQ(read("materialStatus", "WIDOW").marriageStatus, UserMarriageStatus::WIDOW);
    EXPECT_EQ(read("materialStatus", "??").marriageStatus, UserMarriageStatus::SINGLE);
    EXPECT_EQ(read("gender", "FEMALE").gender, Gender::FEMALE);
    // Walks the wire table, so an added status is covered too. The temporary UTF-8 bytes live
    // until the end of the statement, long enough for read to use the pointer.
    for (const auto& [status, wire] : absenceStatusWire())
        EXPECT_EQ(read("absenceStatus", wire.toUtf8().constData()).absenceStatus, status)
            << wire.toStdString();
}

TEST(ZanthUserEquality, IgnoresTimeZoneAndParticipationOnly) {
    // Both dates are given because missing ones come from the clock, and two readings on either
    // side of a five-minute mark would then differ.
    const auto object = parseUser(R"({"guid": "g", "localDateCreate": "2024-01-01T00:00:00Z",
                                        "localDateUpdate": "2024-01-01T00:00:00Z"})");
    const ZanthUser a = ZanthUser::fromJson(object);
    ZanthUser b = ZanthUser::fromJson(object);
    EXPECT_EQ(a, b);
    // The offset and the participation status take no part in equality, so two records that differ
    // in them are still the same user. The favourite flag does count.
    b.offsetTimeZone = "+05:00";
    b.participationStatus = DazezEventParticipationStatus::DECLINED;
    EXPECT_EQ(a, b);
    b.setFavorite(true);
    EXPECT_NE(a, b);

    auto withRegion = object;
    // Regions compare by identity and each reading creates its own, so even two readings of the
    // same JSON are unequal once a region is present.
    withRegion["region"] = boost::json::object{{"id", "77"}};
    EXPECT_NE(ZanthUser::fromJson(withRegion), ZanthUser::fromJson(withRegion));
}

TEST(ZanthUserObservables, CopiesShareThemAndCopyWithDoesNot) {
    ZanthUser original(QString("g"));
    original.setWorkPlaceNumber(QString("1-100"));
    // A plain copy stays linked to the original through its observable fields, whereas copyWith
    // takes over their present values and then goes its own way. The choice between the two
    // decides whether a later change is seen by both.
    ZanthUser copy = original;
    ZanthUser fresh = original.copyWith(QString("new-guid"));

    int notified = 0;
    // The notifier must be kept in a variable: Qt ends the subscription when this object is
    // destroyed, and the count below would stay 0.
    const auto watcher = original.bindableIsFavorite().addNotifier([&] { ++notified; });
    // The change is made through the copy but seen by the original and its watcher, which shows
    // that both use one property. The fresh user keeps its old value.
    copy.setFavorite(true);
    EXPECT_TRUE(original.isFavorite());
    EXPECT_EQ(notified, 1);
    EXPECT_FALSE(fresh.isFavorite());
    EXPECT_EQ(fresh.guid, "new-guid");
    EXPECT_EQ(fresh.workPlaceNumber(), "1-100");

    QProperty<QString> label;
    // The binding records which property it reads while it runs, so a later change of the
    // favourite flag makes the label recompute. It captures the original by reference, so the user
    // has to outlive the label's use.
    label.setBinding([&] { return original.isFavorite() ? QString("★") : QString("☆"); });
    original.setFavorite(false);
    EXPECT_EQ(label.value(), "☆");
    // The line break and four blanks at the end belong to the printed form, so trimming it would
    // fail this comparison.
    EXPECT_EQ(original.toString(), "badges: [],\nworkPlaceNumber: 1-100,\nisFavorite: false\n    ");
}
