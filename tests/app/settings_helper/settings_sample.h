/*
 * Carries a known value for the settings into storage through the setters, and turns what the
 * getters return into one flat JSON object. The two functions share nothing but the settings
 * object they are given, so one process can write the sample and another can read it back. The
 * dump's keys follow the getters' names, and Boost.JSON compares objects without regard to member
 * order, so two dumps are equal when their values are. A setting that has no line in the dump can
 * differ unnoticed.
 */
#pragma once

// One value for every settings accessor, and a dump of what the accessors read, shared by the
// settings helper program and the test that compares two processes.

#include "zanth_common/services/settings/settings.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>

#include <QString>

namespace testing_support {

// Boost.JSON holds strings as UTF-8, so Cyrillic goes through toUtf8. A null QString and an empty
// one both give "" here; only the overload for optional text can tell an absent value from an
// empty one.
inline boost::json::string jsonText(const QString& text) {
    // The bytes need a name of their own, because the view below only points into them until the
    // JSON string has copied them.
    const QByteArray utf8 = text.toUtf8();
    // The length is passed along, so a text with a zero character inside is not cut there.
    return boost::json::string(std::string_view(utf8.constData(), utf8.size()));
}

// An unset text becomes JSON null and an empty one "", so losing the difference between them in
// storage shows in the dump.
inline boost::json::value jsonText(const std::optional<QString>& text) {
    if (!text)
        return nullptr;
    // The dereferenced value is a QString, which picks the other overload; this is no recursion.
    return jsonText(*text);
}

// Every value differs from its default; lists of one and of two entries, texts with commas,
// quotes, "@" and Cyrillic, so that the preferences file's text forms are exercised.
inline void writeSample(zanth::StorageSettings& s) {
    s.setAccessToken(QStringLiteral("access.token,with \"quotes\""));
    s.setRefreshToken(QStringLiteral("refresh-token"));
    s.setPinCode(QStringLiteral("1234"));
    s.setPushToken(QStringLiteral("push"));
    s.setLogin(QStringLiteral("иван.петров"));
    s.setDomain(QStringLiteral("@rf.example.invalid"));
    s.setMatrixUserId(QStringLiteral("@me:stand"));
    s.setBackendUri(QUrl(QStringLiteral("https://elsewhere.example.invalid:8443")));
    s.setUseBiometricAuth(true);
    // as_object throws when the parsed value is anything but an object, so each literal handed to
    // it must have braces outermost.
    s.setUser(boost::json::parse(R"({"guid":"g-1","userPrincipalName":"me@example.invalid","name":"Иван"})")
                  .as_object());

    // A flag that is lost on its way reads back as its default, which is the opposite of the value
    // set here, and so shows up in the dump.
    s.setShowOnBoarding(true);
    s.setCalendarPushAvailable(false);
    s.setAnimatedBackgroundAtHomePage(false);
    s.setShowFilterAll(false);
    s.setShowFilterToday(false);
    s.setShowFilterAssignedByMe(false);
    s.setShowFilterCompleted(false);
    s.setMailEnabled(false);
    s.setMyBoardEnabled(false);
    s.setVacationEnabled(false);
    s.setManagerServiceEnabled(false);
    s.setDepartmentsOrgStructure(false);
    s.setLegacyQuizzesEnabled(true);
    s.setQuizzesEnabled(false);
    s.setShowWelcomeNotification(true);
    s.setExperimentalFunctionsEnabled(true);
    s.setWindowsOptimizedGraphicsModeEnabled(true);
    s.setDisableWindowsLocalNotificationsEnabled(true);
    s.setFullSentryCoverage(true);

    s.setIntrosCompleted(boost::json::parse(R"({"home":true,"chat":false})").as_object());
    s.setCalendarScheduler(boost::json::parse(R"({"remind":[5,10]})").as_object());
    s.setNotificationsSettingsAll(boost::json::parse(R"({"enabled":false})").as_object());
    s.setNotificationsSettingsMotivation(boost::json::parse(R"({"m":1})").as_object());
    s.setNotificationsSettingsQuizes(boost::json::parse(R"({"q":1})").as_object());
    s.setNotificationsSettingsNews(boost::json::parse(R"({"n":1})").as_object());
    s.setNotificationsSettingsIdeas(boost::json::parse(R"({"i":1})").as_object());
    // The comma sits in a string inside an array inside an object, so a reader that splits the
    // stored text at commas would break this value.
    s.setNotificationsSettingsMessenger(boost::json::parse(R"({"groups":[{"name":"a,b"}]})").as_object());
    s.setNotificationsSettingsClaims(boost::json::parse(R"({"c":"@x"})").as_object());
    // A list of one entry; its has_video is the text "true" and has to come back as a string, not
    // as a boolean.
    s.setCallsLog(std::vector{
        boost::json::parse(R"({"call_id":"c1","caller_name":"Пётр, И.","has_video":"true"})").as_object()});
    // The second place ends in an empty text, so an empty last field must survive as well as the
    // border between two entries.
    s.setCalendarPlaces(std::vector<zanth::CalendarPlace>{
        {1, "Room, 1", "https://example.invalid/a?b=1,2"}, {2, "@Hall \"B\"", ""}});
    s.setHighScoreGame(42);
    s.setMatrixRedactionTimeout(60000);
    s.setPassedSteps(3);
    s.setVersion(QStringLiteral("4.2.0"));
    s.setCalendarType(QStringLiteral("WEEK"));
    s.setThemeMode(zanth::ThemeMode::dark);
    s.setMotivationType(zanth::MotivationType::retail);
    s.setMatrixVoipSyncFilterId(QStringLiteral("7"));
}

// Assigning through operator[] adds a missing key and overwrites an existing one without a word,
// so each key here has to be unique.
inline boost::json::object dump(const zanth::Settings& s) {
    boost::json::object out;
    out["accessToken"] = jsonText(s.accessToken());
    out["refreshToken"] = jsonText(s.refreshToken());
    out["pinCode"] = jsonText(s.pinCode());
    out["pushToken"] = jsonText(s.pushToken());
    out["login"] = jsonText(s.login());
    out["domain"] = jsonText(s.domain());
    out["matrixUserId"] = jsonText(s.matrixUserId());
    // An absent address becomes null. The address is wrapped in std::optional so that both
    // branches have one type and reach the overload for optional text.
    out["backendUri"] = jsonText(s.backendUri() ? std::optional(s.backendUri()->toString()) : std::nullopt);
    // Dumped by name; writeSample makes no call that sets the backend by itself.
    out["backend"] = jsonText(zanth::BackendsName::name(s.backend()));
    out["useBiometricAuth"] = s.useBiometricAuth();
    // An object and nullptr have no common type, so both branches are wrapped in a JSON value.
    out["user"] = s.user() ? boost::json::value(*s.user()) : boost::json::value(nullptr);

    out["showOnBoarding"] = s.showOnBoarding();
    out["isCalendarPushAvailable"] = s.isCalendarPushAvailable();
    out["animatedBackgroundAtHomePage"] = s.animatedBackgroundAtHomePage();
    out["showFilterAll"] = s.showFilterAll();
    out["showFilterToday"] = s.showFilterToday();
    out["showFilterAssignedByMe"] = s.showFilterAssignedByMe();
    out["showFilterCompleted"] = s.showFilterCompleted();
    out["isMailEnabled"] = s.isMailEnabled();
    out["isMyBoardEnabled"] = s.isMyBoardEnabled();
    out["isVacationEnabled"] = s.isVacationEnabled();
    out["isManagerServiceEnabled"] = s.isManagerServiceEnabled();
    out["isDepartmentsOrgStructure"] = s.isDepartmentsOrgStructure();
    out["isLegacyQuizzesEnabled"] = s.isLegacyQuizzesEnabled();
    out["isQuizzesEnabled"] = s.isQuizzesEnabled();
    out["showWelcomeNotification"] = s.showWelcomeNotification();
    out["isExperimentalFunctionsEnabled"] = s.isExperimentalFunctionsEnabled();
    out["isWindowsOptimizedGraphicsModeEnabled"] = s.isWindowsOptimizedGraphicsModeEnabled();
    out["isDisableWindowsLocalNotificationsEnabled"] = s.isDisableWindowsLocalNotificationsEnabled();
    out["fullSentryCoverage"] = s.fullSentryCoverage();

    out["introsCompleted"] = s.introsCompleted();
    out["calendarScheduler"] = s.calendarScheduler();
    out["notificationsSettingsAll"] = s.notificationsSettingsAll();
    out["notificationsSettingsMotivation"] = s.notificationsSettingsMotivation();
    out["notificationsSettingsQuizes"] = s.notificationsSettingsQuizes();
    out["notificationsSettingsNews"] = s.notificationsSettingsNews();
    out["notificationsSettingsIdeas"] = s.notificationsSettingsIdeas();
    out["notificationsSettingsMessenger"] = s.notificationsSettingsMessenger();
    out["notificationsSettingsClaims"] = s.notificationsSettingsClaims();
    // JSON arrays compare element by element, so entries that come back in another order count as
    // a difference.
    boost::json::array calls;
    for (const auto& entry : s.callsLog())
        calls.push_back(entry);
    out["callsLog"] = std::move(calls);
    // The places are structs and go through their own toJson; a field which that leaves out is not
    // compared.
    boost::json::array places;
    for (const auto& place : s.calendarPlaces())
        places.push_back(place.toJson());
    out["calendarPlaces"] = std::move(places);
    out["highScoreGame"] = s.highScoreGame();
    out["matrixRedactionTimeout"] = s.matrixRedactionTimeout();
    out["passedSteps"] = s.passedSteps();
    out["version"] = jsonText(s.version());
    out["calendarType"] = jsonText(s.calendarType());
    // Enums are dumped as their numbers, so the dumps of two programs compare only while both
    // number the enumerators alike.
    out["themeMode"] = static_cast<int>(s.themeMode());
    out["motivationType"] = s.motivationType() ? boost::json::value(static_cast<int>(*s.motivationType()))
                                               : boost::json::value(nullptr);
    out["matrixVoipSyncFilterId"] = jsonText(s.matrixVoipSyncFilterId());
    return out;
}

} // namespace testing_support
