/*
 * Converts the user's settings groups between JSON and typed records. A reply is unwrapped from
 * its envelope, its "data" goes to UsersSettingsGroups, and readGroup hands each group's object to
 * that group's own fromJson. Switches travel as the texts "ENABLE" and "DISABLE", and a missing
 * one takes the default named at its reading. A missing group stays unset and is written as null,
 * while a value of the wrong shape throws json::ReadError and ends the whole reading.
 */
#include "users_settings_groups.h"

#include "zanth_common/utils/json.h"

#include <array>

namespace zanth {

namespace {

// Folds everything json::isAbsent reports as absent into one null pointer, so callers make a
// single test and may then dereference.
const boost::json::value* present(const boost::json::object& o, boost::json::string_view key) {
    const boost::json::value* v = json::find(o, key);
    return json::isAbsent(v) ? nullptr : v;
}

bool flag(const boost::json::object& o, boost::json::string_view key, bool fallback) {
    return HomeSettingsGroup::boolFromString(o, key, fallback);
}

boost::json::string settingsFlagText(bool value) {
    return json::fromQString(HomeSettingsGroup::boolToString(value));
}

// An unset text keeps its key and gets the value null, so the written object has the same keys
// whatever is set.
boost::json::value optionalText(const std::optional<QString>& value) {
    if (value)
        return json::fromQString(*value);
    return nullptr;
}

// Empty text, a fraction, stray letters and a number beyond 64 bits all give no value: "8500"
// reads as 8500, "85.5" as nothing.
std::optional<std::int64_t> wholeNumber(const QString& text) {
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

// A missing group and an empty one differ. Without "HOME_GROUP" the result is unset, while
// "HOME_GROUP": {} gives a group holding the defaults, with myBoard true.
template <typename Group>
std::optional<Group> readGroup(const boost::json::object& o, boost::json::string_view key) {
    const boost::json::value* v = present(o, key);
    if (!v)
        return std::nullopt;
    if (!v->is_object())
        throw json::ReadError("settings group \"" + std::string(key) + "\" is not an object");
    return Group::fromJson(v->as_object());
}

template <typename Group> boost::json::value writeGroup(const std::optional<Group>& group) {
    if (group)
        return group->toJson();
    return nullptr;
}

// The scales fromCode searches. One that is missing here could still be written by code() but not
// read back.
constexpr std::array<MessengerScale, 3> kScales = {MessengerScale::regular, MessengerScale::medium,
                                                   MessengerScale::large};

} // namespace

// The large case leaves the switch to reach the final return, which gives every path a result.
// With no default label, a compiler can warn about an enumerator that is not handled; until it is,
// that one would be written as "LARGE".
QString MessengerScaleName::code(MessengerScale scale) {
    switch (scale) {
    case MessengerScale::regular:
        return QStringLiteral("REGULAR");
    case MessengerScale::medium:
        return QStringLiteral("MEDIUM");
    case MessengerScale::large:
        break;
    }
    return QStringLiteral("LARGE");
}

QString MessengerScaleName::label(MessengerScale scale) {
    switch (scale) {
    case MessengerScale::regular:
        return QStringLiteral("Обычный");
    case MessengerScale::medium:
        return QStringLiteral("Средний");
    case MessengerScale::large:
        break;
    }
    return QStringLiteral("Крупный");
}

// Derived from the wire code, so medium gives "MessengerScale.medium" and a changed code changes
// this name too.
QString MessengerScaleName::toString(MessengerScale scale) {
    return QStringLiteral("MessengerScale.") + code(scale).toLower();
}

// Compares against code() and keeps no second table, so both directions stay in step. The match is
// case-sensitive: "medium" finds nothing.
std::optional<MessengerScale> MessengerScaleName::fromCode(const QString& code) {
    for (MessengerScale scale : kScales) {
        if (MessengerScaleName::code(scale) == code)
            return scale;
    }
    return std::nullopt;
}

// The fallback covers a missing flag only. Any text other than "ENABLE" reads as false, even where
// the fallback is true, and a JSON true or false throws because it is not a text.
bool HomeSettingsGroup::boolFromString(const boost::json::object& o, boost::json::string_view key,
                                       bool fallback) {
    const boost::json::value* v = present(o, key);
    if (!v)
        return fallback;
    if (!v->is_string())
        throw json::ReadError("flag \"" + std::string(key) + "\" is not a text");
    return v->as_string() == "ENABLE";
}

QString HomeSettingsGroup::boolToString(bool value) {
    return value ? QStringLiteral("ENABLE") : QStringLiteral("DISABLE");
}

HomeSettingsGroup HomeSettingsGroup::fromJson(const boost::json::object& o) {
    HomeSettingsGroup group;
    // The defaults apply when the key is missing: the animated background is then off and the
    // board on.
    group.animatedBackground = flag(o, "ANIMATED_BACKGROUND", false);
    group.myBoard = flag(o, "MY_BOARD", true);
    return group;
}

boost::json::object HomeSettingsGroup::toJson() const {
    return {{"ANIMATED_BACKGROUND", settingsFlagText(animatedBackground)}, {"MY_BOARD", settingsFlagText(myBoard)}};
}

OnBoardingSettingsGroup OnBoardingSettingsGroup::fromJson(const boost::json::object& o) {
    return {json::optionalString(o, "MAIN_ON_BOARDING")};
}

boost::json::object OnBoardingSettingsGroup::toJson() const {
    return {{"MAIN_ON_BOARDING", optionalText(mainOnBoarding)}};
}

IntroSettingsGroup IntroSettingsGroup::fromJson(const boost::json::object& o) {
    IntroSettingsGroup group;
    group.messengerIntro = json::optionalString(o, "MESSENGER_INTRO");
    group.calendarIntro = json::optionalString(o, "CALENDAR_INTRO");
    group.scoresIntro = json::optionalString(o, "SCORES_INTRO");
    return group;
}

boost::json::object IntroSettingsGroup::toJson() const {
    return {{"MESSENGER_INTRO", optionalText(messengerIntro)},
            {"CALENDAR_INTRO", optionalText(calendarIntro)},
            {"SCORES_INTRO", optionalText(scoresIntro)}};
}

ExtendedSettingsGroup ExtendedSettingsGroup::fromJson(const boost::json::object& o) {
    ExtendedSettingsGroup group;
    group.experimental = flag(o, "EXPERIMENTAL", false);
    // The count arrives as text. One that is no whole number leaves the steps unset and does not
    // fail the group, in contrast to a flag of the wrong kind.
    if (const std::optional<QString> steps = json::optionalString(o, "EMPLOYEE_STEPS"))
        group.employeeSteps = wholeNumber(*steps);
    group.optimizedGraphicsMode = flag(o, "OPTIMIZED_GRAPHICS_MODE", false);
    group.disableWindowsLocalNotifications = flag(o, "DISABLE_WINDOWS_LOCAL_NOTIFICATIONS", false);
    return group;
}

boost::json::object ExtendedSettingsGroup::toJson() const {
    // Written back as text and not as a JSON number, because fromJson reads this key as text.
    // Unset steps become null.
    boost::json::value steps = nullptr;
    if (employeeSteps)
        steps = json::fromQString(QString::number(*employeeSteps));
    return {{"EXPERIMENTAL", settingsFlagText(experimental)},
            {"EMPLOYEE_STEPS", steps},
            {"OPTIMIZED_GRAPHICS_MODE", settingsFlagText(optimizedGraphicsMode)},
            {"DISABLE_WINDOWS_LOCAL_NOTIFICATIONS", settingsFlagText(disableWindowsLocalNotifications)}};
}

// Takes a pointer so that a missing object can be passed straight in. An empty object counts as no
// options too, whereas an object with just one flag gives a record whose other flags are false.
std::optional<CalendarReminderOptions> CalendarReminderOptions::fromJson(const boost::json::object* o) {
    if (!o || o->empty())
        return std::nullopt;
    CalendarReminderOptions options;
    options.before15min = flag(*o, "BEFORE_15_MIN", false);
    options.before60min = flag(*o, "BEFORE_60_MIN", false);
    options.atTheTime = flag(*o, "AT_THE_TIME", false);
    return options;
}

boost::json::object CalendarReminderOptions::toJson() const {
    return {{"BEFORE_15_MIN", settingsFlagText(before15min)},
            {"BEFORE_60_MIN", settingsFlagText(before60min)},
            {"AT_THE_TIME", settingsFlagText(atTheTime)}};
}

QString CalendarReminderOptions::toJsonString() const {
    return json::serialize(toJson());
}

// An argument that is set wins, and an unset one keeps the current value: copyWith(false,
// std::nullopt, std::nullopt) switches off the first reminder alone. The braces fill the members
// by position, so their order must match the declaration.
CalendarReminderOptions CalendarReminderOptions::copyWith(std::optional<bool> before15,
                                                          std::optional<bool> before60,
                                                          std::optional<bool> atTime) const {
    return {before15.value_or(before15min), before60.value_or(before60min), atTime.value_or(atTheTime)};
}

QString CalendarSettingsGroup::viewTypeCode(CalendarView type) {
    switch (type) {
    case CalendarView::DAY:
        return QStringLiteral("DAY");
    case CalendarView::WEEK5:
        return QStringLiteral("WEEK5");
    case CalendarView::WEEK7:
        return QStringLiteral("WEEK7");
    case CalendarView::MONTH:
        return QStringLiteral("MONTH");
    case CalendarView::TIMETABLE:
        break;
    }
    return QStringLiteral("TIMETABLE");
}

// TIMETABLE is left out of the search because it is the answer for everything unmatched, unknown
// codes included. A new view has to be added both to this list and to viewTypeCode, or it reads
// back as TIMETABLE.
CalendarView CalendarSettingsGroup::viewTypeFromCode(const QString& code) {
    for (CalendarView type :
         {CalendarView::DAY, CalendarView::WEEK5, CalendarView::WEEK7, CalendarView::MONTH}) {
        if (viewTypeCode(type) == code)
            return type;
    }
    return CalendarView::TIMETABLE;
}

CalendarSettingsGroup CalendarSettingsGroup::fromJson(const boost::json::object& o) {
    CalendarSettingsGroup group;
    group.viewType = viewTypeFromCode(json::string(o, "VIEWTYPE", QStringLiteral("TIMETABLE")));
    if (const boost::json::array* places = json::optionalArray(o, "PLACES")) {
        for (const boost::json::value& item : *places) {
            // Stays empty for an element that is no object, so that case and a place that could
            // not be read end in the same error below. One bad element fails the group; it is not
            // skipped, so no place disappears unnoticed.
            std::optional<CalendarPlace> place;
            if (item.is_object())
                place = CalendarPlace::fromJson(item.as_object());
            if (!place)
                throw json::ReadError("\"PLACES\" holds a value that is not a place");
            group.places.append(*place);
        }
    }
    group.reminder = flag(o, "REMINDER", true);
    // The server keeps the options as an object, and this record writes them as their JSON text:
    // a written record reads back, and a text that holds no object is a wrong shape like any other.
    if (const boost::json::value* options = o.if_contains("REMINDER_OPTIONS"); options && options->is_string()) {
        // The text is itself a JSON document and needs a second parse, from UTF-8 bytes. A text
        // that does not parse and one that parses to something else, such as "[]", are both
        // refused.
        const std::optional<boost::json::value> parsed = json::parse(json::toQString(options->get_string()).toUtf8());
        if (!parsed || !parsed->is_object())
            throw json::ReadError("\"REMINDER_OPTIONS\" is a text that holds no object");
        // The pointer refers into `parsed`, which outlives the call. The text "{}" is accepted and
        // gives no options, as an empty object does.
        group.reminderOptions = CalendarReminderOptions::fromJson(&parsed->get_object());
    } else {
        group.reminderOptions = CalendarReminderOptions::fromJson(json::optionalObject(o, "REMINDER_OPTIONS"));
    }
    return group;
}

boost::json::object CalendarSettingsGroup::toJson() const {
    // This local hides the member of the same name, hence `this->places` in the loop.
    boost::json::array places;
    for (const CalendarPlace& place : this->places)
        places.push_back(place.toJson());
    boost::json::value options = nullptr;
    // Put in as one string holding serialized JSON and not as a nested object, so the quotes
    // inside it are escaped on output. Unset options are written as null.
    if (reminderOptions)
        options = json::fromQString(reminderOptions->toJsonString());
    return {{"VIEWTYPE", json::fromQString(viewTypeCode(viewType))},
            {"PLACES", std::move(places)},
            {"REMINDER", settingsFlagText(reminder)},
            {"REMINDER_OPTIONS", std::move(options)}};
}

MessengerSettingsGroup MessengerSettingsGroup::fromJson(const boost::json::object& o) {
    MessengerSettingsGroup group;
    // A missing size keeps the group's initial value, but an unknown code throws. That is stricter
    // than the calendar's view type, which turns an unknown code into TIMETABLE.
    if (const std::optional<QString> code = json::optionalString(o, "FONT_SIZE")) {
        const std::optional<MessengerScale> scale = MessengerScaleName::fromCode(*code);
        if (!scale)
            throw json::ReadError("unknown \"FONT_SIZE\" code \"" + code->toStdString() + "\"");
        group.fontSize = *scale;
    }
    return group;
}

boost::json::object MessengerSettingsGroup::toJson() const {
    return {{"FONT_SIZE", json::fromQString(MessengerScaleName::code(fontSize))}};
}

// A missing key leaves the feature on, except for LEGACY_QUIZZES, which has to be enabled
// explicitly. A key that is present with a text other than "ENABLE" turns the feature off.
FeatureTogglingSettingsGroup FeatureTogglingSettingsGroup::fromJson(const boost::json::object& o) {
    FeatureTogglingSettingsGroup group;
    group.mail = flag(o, "MAIL", true);
    group.vacation = flag(o, "VACATION", true);
    group.payslip = flag(o, "PAYSLIP", true);
    group.legacyQuizzes = flag(o, "LEGACY_QUIZZES", false);
    group.quizzes = flag(o, "QUIZZES", true);
    group.managerService = flag(o, "MANAGER_SERVICE", true);
    group.departmentsOrgStructure = flag(o, "DEPARTMENTS_ORG_STRUCTURE", true);
    return group;
}

boost::json::object FeatureTogglingSettingsGroup::toJson() const {
    return {{"MAIL", settingsFlagText(mail)},
            {"VACATION", settingsFlagText(vacation)},
            {"PAYSLIP", settingsFlagText(payslip)},
            {"LEGACY_QUIZZES", settingsFlagText(legacyQuizzes)},
            {"QUIZZES", settingsFlagText(quizzes)},
            {"MANAGER_SERVICE", settingsFlagText(managerService)},
            {"DEPARTMENTS_ORG_STRUCTURE", settingsFlagText(departmentsOrgStructure)}};
}

// Each topic is an optional group of its own, so a topic that was not sent stays distinct from one
// sent with its switches off. "all" is read like the others and does not change them here. The
// keys are lower case, and "quizes" must keep this spelling to match what toJson writes.
PushTogglesGroup PushTogglesGroup::fromJson(const boost::json::object& o) {
    PushTogglesGroup group;
    group.motivation = readGroup<NoticeSettingsGroupOptions>(o, "motivation");
    group.quizes = readGroup<NoticeSettingsGroupOptions>(o, "quizes");
    group.ideas = readGroup<NoticeSettingsGroupOptions>(o, "ideas");
    group.news = readGroup<NoticeSettingsGroupOptions>(o, "news");
    group.messenger = readGroup<NoticeSettingsGroupOptions>(o, "messenger");
    group.claims = readGroup<NoticeSettingsGroupOptions>(o, "claims");
    group.all = readGroup<NoticeSettingsGroupOptions>(o, "all");
    return group;
}

boost::json::object PushTogglesGroup::toJson() const {
    return {{"motivation", writeGroup(motivation)},
            {"quizes", writeGroup(quizes)},
            {"ideas", writeGroup(ideas)},
            {"news", writeGroup(news)},
            {"messenger", writeGroup(messenger)},
            {"claims", writeGroup(claims)},
            {"all", writeGroup(all)}};
}

// The parameter shares its name with the json namespace. In `json::isAbsent` the name before :: is
// looked up as a namespace, while `json->` means the parameter, so both work side by side.
UsersSettingsGroups UsersSettingsGroups::fromJson(const boost::json::value* json) {
    UsersSettingsGroups groups;
    // Tested before the pointer is dereferenced. Absent settings are no error: the caller gets a
    // record with every group still at its initial state.
    if (json::isAbsent(json))
        return groups;
    if (!json->is_object())
        throw json::ReadError("the settings groups are not an object");
    const boost::json::object& o = json->as_object();
    // The envelope is read into a temporary, and its success flag and errors are then copied into
    // the record's own fields.
    BaseResponse envelope;
    BaseResponse::readEnvelope(o, envelope);
    groups.success = envelope.success;
    groups.errors = envelope.errors;
    // A group that throws ends the reading here, so the caller gets either all groups or an
    // exception and no partly filled record.
    groups.home = readGroup<HomeSettingsGroup>(o, "HOME_GROUP");
    groups.onBoarding = readGroup<OnBoardingSettingsGroup>(o, "ONBOARDING");
    groups.intro = readGroup<IntroSettingsGroup>(o, "INTRO");
    groups.extended = readGroup<ExtendedSettingsGroup>(o, "EXTENDED");
    groups.calendar = readGroup<CalendarSettingsGroup>(o, "CALENDAR");
    groups.messenger = readGroup<MessengerSettingsGroup>(o, "MESSENGER");
    groups.featureToggling = readGroup<FeatureTogglingSettingsGroup>(o, "FEATURE_TOGGLING");
    groups.pushToggles = readGroup<PushTogglesGroup>(o, "PUSH_TOGGLES");
    return groups;
}

// Every group key is written, with null for an unset group. `success` is a plain JSON boolean,
// unlike the switches inside the groups, and the error list is written even when it is empty.
boost::json::object UsersSettingsGroups::toJson() const {
    boost::json::array errorList;
    for (const BaseResponseError& error : errors)
        errorList.push_back(
            {{"code", json::fromQString(error.code)}, {"message", json::fromQString(error.message)}});
    return {{"success", success},
            {"errors", std::move(errorList)},
            {"HOME_GROUP", writeGroup(home)},
            {"ONBOARDING", writeGroup(onBoarding)},
            {"INTRO", writeGroup(intro)},
            {"EXTENDED", writeGroup(extended)},
            {"CALENDAR", writeGroup(calendar)},
            {"MESSENGER", writeGroup(messenger)},
            {"FEATURE_TOGGLING", writeGroup(featureToggling)},
            {"PUSH_TOGGLES", writeGroup(pushToggles)}};
}

// Reads two layers that each have an envelope: the reply's own, and the one inside "data" that
// UsersSettingsGroups::fromJson reads. Their success flags are kept apart, so one does not
// overwrite the other.
UsersSettingsGroupsResponse UsersSettingsGroupsResponse::fromJson(const boost::json::value* json) {
    UsersSettingsGroupsResponse response;
    if (json::isAbsent(json))
        return response;
    if (!json->is_object())
        throw json::ReadError("the reply is not an object");
    const boost::json::object& o = json->as_object();
    // The response is passed itself, so the envelope's fields land directly in it and need no
    // copying.
    BaseResponse::readEnvelope(o, response);
    // A reply without data, such as one that carries just errors, is accepted and leaves `data` at
    // its initial value.
    if (const boost::json::value* data = json::find(o, "data"); !json::isAbsent(data))
        response.data = UsersSettingsGroups::fromJson(data);
    return response;
}

} // namespace zanth
