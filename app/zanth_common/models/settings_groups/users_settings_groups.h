#pragma once

#include "zanth_common/models/base_response.h"
#include "zanth_common/models/calendar/calendar_place.h"
#include "zanth_common/models/calendar/calendar_view.h"
#include "zanth_common/models/notifications/notice_settings.h"

#include <QList>
#include <QString>

#include <optional>

namespace zanth {

// The messenger's text scale; its code travels in "MESSENGER" "FONT_SIZE".
enum class MessengerScale { regular, medium, large };

struct MessengerScaleName {
    static QString code(MessengerScale scale);  // "REGULAR"
    static QString label(MessengerScale scale); // "Обычный"
    static QString toString(MessengerScale scale);
    // None for any other code.
    static std::optional<MessengerScale> fromCode(const QString& code);
};

struct HomeSettingsGroup {
    bool animatedBackground = false;
    bool myBoard = true;

    // Exactly "ENABLE" is true; a value that is not text throws json::ReadError.
    static bool boolFromString(const boost::json::object& o, boost::json::string_view key, bool fallback);
    static QString boolToString(bool value);

    static HomeSettingsGroup fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
    bool operator==(const HomeSettingsGroup&) const = default;
};

struct OnBoardingSettingsGroup {
    std::optional<QString> mainOnBoarding;

    static OnBoardingSettingsGroup fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
    bool operator==(const OnBoardingSettingsGroup&) const = default;
};

struct IntroSettingsGroup {
    std::optional<QString> messengerIntro;
    std::optional<QString> calendarIntro;
    std::optional<QString> scoresIntro;

    static IntroSettingsGroup fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
    bool operator==(const IntroSettingsGroup&) const = default;
};

struct ExtendedSettingsGroup {
    bool experimental = false;
    // 0 when the key is absent, none when its text is no whole number.
    std::optional<std::int64_t> employeeSteps = 0;
    bool optimizedGraphicsMode = false;
    bool disableWindowsLocalNotifications = false;

    static ExtendedSettingsGroup fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
    bool operator==(const ExtendedSettingsGroup&) const = default;
};

struct CalendarReminderOptions {
    bool before15min = false;
    bool before60min = false;
    bool atTheTime = false;

    // None for a null or empty object.
    static std::optional<CalendarReminderOptions> fromJson(const boost::json::object* o);
    boost::json::object toJson() const;
    QString toJsonString() const;
    CalendarReminderOptions copyWith(std::optional<bool> before15min, std::optional<bool> before60min,
                                     std::optional<bool> atTheTime) const;
    bool operator==(const CalendarReminderOptions&) const = default;
};

struct CalendarSettingsGroup {
    CalendarView viewType = CalendarView::TIMETABLE;
    QList<CalendarPlace> places;
    bool reminder = true;
    std::optional<CalendarReminderOptions> reminderOptions;

    static QString viewTypeCode(CalendarView type);
    // TIMETABLE for any other code.
    static CalendarView viewTypeFromCode(const QString& code);

    static CalendarSettingsGroup fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
    bool operator==(const CalendarSettingsGroup&) const = default;
};

struct MessengerSettingsGroup {
    MessengerScale fontSize = MessengerScale::large;

    // A code outside the three throws json::ReadError.
    static MessengerSettingsGroup fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
    bool operator==(const MessengerSettingsGroup&) const = default;
};

struct FeatureTogglingSettingsGroup {
    bool mail = true;
    bool vacation = true;
    bool payslip = true;
    bool legacyQuizzes = false;
    bool quizzes = true;
    bool managerService = true;
    bool departmentsOrgStructure = true;

    static FeatureTogglingSettingsGroup fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
    bool operator==(const FeatureTogglingSettingsGroup&) const = default;
};

struct PushTogglesGroup {
    std::optional<NoticeSettingsGroupOptions> motivation;
    std::optional<NoticeSettingsGroupOptions> quizes;
    std::optional<NoticeSettingsGroupOptions> ideas;
    std::optional<NoticeSettingsGroupOptions> news;
    std::optional<NoticeSettingsGroupOptions> messenger;
    std::optional<NoticeSettingsGroupOptions> claims;
    std::optional<NoticeSettingsGroupOptions> all;

    static PushTogglesGroup fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
    bool operator==(const PushTogglesGroup&) const = default;
};

struct UsersSettingsGroups {
    bool success = true;
    QList<BaseResponseError> errors;
    std::optional<HomeSettingsGroup> home;
    std::optional<OnBoardingSettingsGroup> onBoarding;
    std::optional<IntroSettingsGroup> intro;
    std::optional<ExtendedSettingsGroup> extended;
    std::optional<CalendarSettingsGroup> calendar;
    std::optional<MessengerSettingsGroup> messenger;
    std::optional<FeatureTogglingSettingsGroup> featureToggling;
    std::optional<PushTogglesGroup> pushToggles;

    // A null value reads as an empty object; throws json::ReadError on a wrong shape.
    static UsersSettingsGroups fromJson(const boost::json::value* json);
    boost::json::object toJson() const;
};

struct UsersSettingsGroupsResponse : BaseResponse {
    std::optional<UsersSettingsGroups> data;
    static UsersSettingsGroupsResponse fromJson(const boost::json::value* json);
};

} // namespace zanth
