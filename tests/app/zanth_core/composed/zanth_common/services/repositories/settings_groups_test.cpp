/*
 * Checks how the user's settings groups are read from JSON, written back, and loaded and saved
 * through the repository. The first tests work on literal texts: absent keys take defaults, some
 * unknown values fall back, and wrong shapes throw. The write tests pin the form of the output and
 * read it again. The last tests run signed in against the stand, where a reading error has to
 * arrive as a failed load with a user-facing message and no data.
 */
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "zanth_common/models/settings_groups/users_settings_groups.h"
#include "zanth_common/services/repositories/dynamic_configs_repository.h"

#include <gtest/gtest.h>

using namespace zanth;

namespace {

// Returns the object by value, so it does not depend on the parsed temporary. The text must hold a
// JSON object.
boost::json::object object(std::string_view text) {
    return boost::json::parse(text).as_object();
}

// The reader takes a pointer to the value, which lives only until this function returns, so the
// groups must hold their own data.
UsersSettingsGroups groupsOf(std::string_view text) {
    const boost::json::value json = boost::json::parse(text);
    return UsersSettingsGroups::fromJson(&json);
}

} // namespace

// The fallback applies only to null or an absent key. Any text other than ENABLE is false even
// with a fallback of true, and case and spaces count.
TEST(SettingsGroupsFlags, OnlyExactEnableIsTrueAndOnlyTextIsReadable) {
    struct Case {
        const char* value;
        bool fallback;
        bool expected;
    };
    const Case cases[] = {
        {R"("ENABLE")", false, true},  {R"("enable")", true, false}, {R"("Enable")", true, false},
        {R"("DISABLE")", true, false}, {R"("")", true, false},       {R"(" ENABLE")", true, false},
        {"null", true, true},          {"null", false, false},
    };
    for (const Case& c : cases) {
        const auto o = object(std::string(R"({"F": )") + c.value + "}");
        EXPECT_EQ(HomeSettingsGroup::boolFromString(o, "F", c.fallback), c.expected) << c.value;
    }
    EXPECT_EQ(HomeSettingsGroup::boolFromString(object("{}"), "F", true), true);
    // The fallback is true here and still does not hide a value of the wrong type, not even a JSON
    // true.
    for (const char* wrong : {"true", "1", "[]", "{}"})
        EXPECT_THROW(
            HomeSettingsGroup::boolFromString(object(std::string(R"({"F": )") + wrong + "}"), "F", true),
            json::ReadError)
            << wrong;
}

TEST(SettingsGroupsRead, DefaultsAndCodes) {
    const auto empty = groupsOf("{}");
    EXPECT_TRUE(empty.success);
    EXPECT_FALSE(empty.home || empty.onBoarding || empty.intro || empty.extended || empty.calendar ||
                 empty.messenger || empty.featureToggling || empty.pushToggles);
    // A null pointer is accepted and reads like an object without groups.
    EXPECT_FALSE(UsersSettingsGroups::fromJson(nullptr).home);

    // Each group here has a value that is unknown, incomplete or null, to show which fallback it
    // takes.
    const auto groups = groupsOf(R"({
        "HOME_GROUP": {"MY_BOARD": "enable"},
        "EXTENDED": {"EMPLOYEE_STEPS": "x3"},
        "CALENDAR": {"VIEWTYPE": "YEAR", "REMINDER_OPTIONS": {"AT_THE_TIME": "ENABLE"}},
        "MESSENGER": {},
        "FEATURE_TOGGLING": {},
        "PUSH_TOGGLES": {"ideas": {"groups": [{"name": "vote", "enabled": false}]}, "news": null}
    })");
    EXPECT_FALSE(groups.home->myBoard);
    EXPECT_FALSE(groups.home->animatedBackground);
    // Text that is no number leaves the steps unset, while an absent key gives 0, as the next
    // check shows. The two cases must stay apart.
    EXPECT_FALSE(groups.extended->employeeSteps.has_value());
    EXPECT_EQ(groupsOf(R"({"EXTENDED": {}})").extended->employeeSteps, 0);
    // YEAR is no known view, so the timetable is taken and the record does not fail.
    EXPECT_EQ(groups.calendar->viewType, CalendarView::TIMETABLE);
    // The reminder is on when its key is absent, unlike the flags of the home group above.
    EXPECT_TRUE(groups.calendar->reminder);
    // The options are given in the order 15 minutes, 60 minutes, at the time, and the absent ones
    // are false.
    EXPECT_EQ(groups.calendar->reminderOptions, (CalendarReminderOptions{false, false, true}));
    // An empty object means no options at all, not three options that are false.
    EXPECT_FALSE(groupsOf(R"({"CALENDAR": {"REMINDER_OPTIONS": {}}})").calendar->reminderOptions);
    EXPECT_EQ(groups.messenger->fontSize, MessengerScale::large);
    EXPECT_EQ(groups.featureToggling, FeatureTogglingSettingsGroup{});
    EXPECT_FALSE(groups.featureToggling->legacyQuizzes);
    ASSERT_TRUE(groups.pushToggles->ideas);
    EXPECT_FALSE(groups.pushToggles->ideas->groups().at(0).enabled());
    EXPECT_FALSE(groups.pushToggles->news);
}

// An unknown font size throws, unlike an unknown calendar view, and its case counts too. A flag
// must be text, a group an object, and places a list of objects.
TEST(SettingsGroupsRead, WrongShapesFailTheWholeRecord) {
    for (const char* text :
         {R"({"MESSENGER": {"FONT_SIZE": "HUGE"}})", R"({"MESSENGER": {"FONT_SIZE": "large"}})",
          R"({"HOME_GROUP": {"MY_BOARD": true}})", R"({"HOME_GROUP": "ENABLE"})",
          R"({"CALENDAR": {"PLACES": {}}})", R"({"CALENDAR": {"PLACES": [1]}})"})
        EXPECT_THROW(groupsOf(text), json::ReadError) << text;
}

TEST(SettingsGroupsWrite, RecordsWriteTheirWireForms) {
    const auto groups = groupsOf(R"({
        "EXTENDED": {"EMPLOYEE_STEPS": "4"},
        "CALENDAR": {"VIEWTYPE": "WEEK7", "PLACES": [{"id": 7, "name": "n", "link": ""}],
                     "REMINDER": "DISABLE", "REMINDER_OPTIONS": {"BEFORE_15_MIN": "ENABLE"}}
    })");
    // The input had only the steps, yet the flags are written as well, with DISABLE for false. The
    // steps go out as text, as they came in.
    EXPECT_TRUE(testsupport::jsonEquals(R"({"EXPERIMENTAL": "DISABLE", "EMPLOYEE_STEPS": "4",
        "OPTIMIZED_GRAPHICS_MODE": "DISABLE", "DISABLE_WINDOWS_LOCAL_NOTIFICATIONS": "DISABLE"})",
                                        json::serialize(groups.extended->toJson()).toStdString()));
    // The options came in as an object but are written as a string that holds JSON. The expected
    // text is therefore serialized as a string value, which escapes its quotes.
    const QString options = R"({"BEFORE_15_MIN":"ENABLE","BEFORE_60_MIN":"DISABLE","AT_THE_TIME":"DISABLE"})";
    EXPECT_TRUE(testsupport::jsonEquals(
        (R"({"VIEWTYPE": "WEEK7", "PLACES": [{"id": 7, "name": "n", "link": ""}], "REMINDER": "DISABLE",
            "REMINDER_OPTIONS": )" +
         json::serialize(boost::json::value(json::fromQString(options))) + "}")
            .toStdString(),
        json::serialize(groups.calendar->toJson()).toStdString()));
    // Unset steps are written as null and not left out, so they cannot be taken for an absent key,
    // which reads as 0.
    EXPECT_TRUE(testsupport::jsonEquals(
        R"({"EXPERIMENTAL": "DISABLE", "EMPLOYEE_STEPS": null,
        "OPTIMIZED_GRAPHICS_MODE": "DISABLE", "DISABLE_WINDOWS_LOCAL_NOTIFICATIONS": "DISABLE"})",
        json::serialize(ExtendedSettingsGroup{false, std::nullopt, false, false}.toJson()).toStdString()));
    // An unset argument keeps the field's value, so only the second flag changes.
    EXPECT_EQ(CalendarReminderOptions{}.copyWith(std::nullopt, true, std::nullopt),
              (CalendarReminderOptions{false, true, false}));
    EXPECT_EQ(MessengerScaleName::toString(MessengerScale::medium), "MessengerScale.medium");
    EXPECT_EQ(MessengerScaleName::label(MessengerScale::large), "Крупный");
}

// The record writes the reminder options as their JSON text: what it wrote reads back to the same
// options, and a text that holds no object fails like another wrong shape.
TEST(SettingsGroupsWrite, AWrittenCalendarGroupReadsBack) {
    // Between the two sets each flag is once true and once false.
    for (const CalendarReminderOptions& options :
         {CalendarReminderOptions{true, false, true}, CalendarReminderOptions{false, true, false}}) {
        CalendarSettingsGroup calendar;
        calendar.viewType = CalendarView::MONTH;
        calendar.reminderOptions = options;
        const CalendarSettingsGroup read = CalendarSettingsGroup::fromJson(calendar.toJson());
        ASSERT_TRUE(read.reminderOptions);
        EXPECT_EQ(*read.reminderOptions, options);
        EXPECT_EQ(read.viewType, CalendarView::MONTH);
    }
    // The options are read first from an object and then, after writing, from text, so both forms
    // have to be accepted. Writing the second record must give the same JSON as the first.
    UsersSettingsGroups groups = groupsOf(R"({"CALENDAR": {"REMINDER_OPTIONS": {"AT_THE_TIME": "ENABLE"}}})");
    const boost::json::value written(groups.toJson());
    EXPECT_EQ(UsersSettingsGroups::fromJson(&written).toJson(), groups.toJson());
    // Text holding an empty object also means no options, like the empty object itself.
    EXPECT_FALSE(CalendarSettingsGroup::fromJson(object(R"({"REMINDER_OPTIONS": "{}"})")).reminderOptions);
    for (const char* text : {R"({"REMINDER_OPTIONS": "ENABLE"})", R"({"REMINDER_OPTIONS": "[1]"})",
                             R"({"REMINDER_OPTIONS": ""})"})
        EXPECT_THROW(CalendarSettingsGroup::fromJson(object(text)), json::ReadError) << text;
}

// Uses the signed-in stand of the shared fixture and adds only the lookup of the settings
// repository.
class SettingsGroupsStand : public testing_support::SignedInStand {
protected:
    UserSettingsRepository& repository() { return ServiceRegistry::instance().get<UserSettingsRepository>(); }
};

TEST_F(SettingsGroupsStand, LoadsTheGroupsAndReadsBackASavedValue) {
    const auto loaded = testing_support::runSync(repository().loadSettings());
    ASSERT_TRUE(loaded.isSuccess()) << loaded.errorMessage().toStdString();
    ASSERT_TRUE(loaded.data && loaded.data->calendar && loaded.data->messenger);
    EXPECT_EQ(loaded.data->calendar->viewType, CalendarView::WEEK5);
    EXPECT_EQ(loaded.data->calendar->places.size(), 2);
    EXPECT_EQ(loaded.data->messenger->fontSize, MessengerScale::regular);

    CalendarReminderOptions options{true, false, false};
    // A single value is sent, named by its group and key. It goes out as a JSON object, not as the
    // text the calendar group writes.
    const auto saved = testing_support::runSync(
        repository().changeUserSetting("CALENDAR", "REMINDER_OPTIONS", options.toJson()));
    ASSERT_TRUE(saved.isSuccess()) << saved.errorMessage().toStdString();
    const auto saves = stand.requests("/lumo-user-params/api/v1/save");
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_TRUE(testsupport::jsonEquals(R"({"serviceName": "mobile-app", "paramGroup": "CALENDAR", "params":
        {"REMINDER_OPTIONS": {"BEFORE_15_MIN": "ENABLE", "BEFORE_60_MIN": "DISABLE", "AT_THE_TIME": "DISABLE"}}})",
                                        saves[0].body));
    // The settings are loaded again because the earlier result is a separate copy that the save
    // does not change.
    const auto again = testing_support::runSync(repository().loadSettings());
    ASSERT_TRUE(again.isSuccess());
    EXPECT_EQ(again.data->calendar->reminderOptions, options);
}

TEST_F(SettingsGroupsStand, AnUnknownFontSizeFailsTheLoad) {
    // The home group is valid, so the font size alone makes the load fail, and no part of the
    // settings is returned.
    stand.control("PUT", "/_stand/user-params/settings/ivan.petrov@go.lumo.test",
                  R"({"HOME_GROUP": {"MY_BOARD": "ENABLE"}, "MESSENGER": {"FONT_SIZE": "HUGE"}})");
    const auto loaded = testing_support::runSync(repository().loadSettings());
    EXPECT_FALSE(loaded.data);
    ASSERT_TRUE(loaded.error);
    // The whole message is compared here, so nothing may follow it.
    EXPECT_EQ(*loaded.error, "Не удалось загрузить ваши настройки с сервера") << "the reader's English goes to the log";
}
