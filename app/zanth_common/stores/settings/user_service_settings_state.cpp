/*
 * Loads the user's settings groups from the server, copies them into the local settings and drives
 * four on/off rows. A load goes from initialize through loadSettings to updateUserServiceSettings,
 * which feeds the rows without sending anything back. A change meant for the server goes through
 * onRowChanged, which saves it and, when the answer comes, either applies the new value or returns
 * to the previous one. Both paths end in applyLocally, the one place where a row's value reaches
 * the local settings and the optional collaborators.
 */
#include "user_service_settings_state.h"

#include "zanth_common/models/user_preferences.h"
#include "zanth_common/services/repositories/dynamic_configs_repository.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/desktop/disable_windows_local_notifications_state.h"
#include "zanth_common/stores/desktop/windows_optimized_graphics_mode_state.h"
#include "zanth_common/stores/theme_state.h"
#include "zanth_common/utils/async/spawn.h"

#include <boost/json/serialize.hpp>

#include <stdexcept>

namespace zanth {

namespace {

const QString kHomeGroup = QStringLiteral("HOME_GROUP");
const QString kExtendedGroup = QStringLiteral("EXTENDED");

struct RowKey {
    QString group;
    QString key;
};

// Gives the server's group and key for a row. onRowChanged passes the Row enum cast to int, so
// these numbers have to follow the order of that enum; reordering it would save a switch under
// another key. Anything but 0, 1 and 2 gets the notifications key.
RowKey keyOf(int row) {
    switch (row) {
    case 0:
        return {kHomeGroup, QStringLiteral("ANIMATED_BACKGROUND")};
    case 1:
        return {kExtendedGroup, QStringLiteral("EXPERIMENTAL")};
    case 2:
        return {kExtendedGroup, QStringLiteral("OPTIMIZED_GRAPHICS_MODE")};
    default:
        return {kExtendedGroup, QStringLiteral("DISABLE_WINDOWS_LOCAL_NOTIFICATIONS")};
    }
}

// Reads a number sent as text: "12" gives 12, while a missing text, an empty one, "abc" or a
// number too large for int gives 0.
int introNumber(const std::optional<QString>& text) {
    bool ok = false;
    const int value = text ? text->toInt(&ok) : 0;
    return ok ? value : 0;
}

// Picks one optional field of the push group through a pointer to member, so one function serves
// all seven notification settings. A missing group and a missing field both give an empty object,
// never nullopt, so the setting is overwritten rather than left as it was.
std::optional<boost::json::object> pushOptions(const std::optional<PushTogglesGroup>& push,
                                               std::optional<NoticeSettingsGroupOptions> PushTogglesGroup::*field) {
    if (push && (*push).*field)
        return ((*push).*field)->toJson();
    return boost::json::object();
}

} // namespace

UserServiceSettingsState::UserServiceSettingsState(UserSettingsRepository& repository,
                                                   Collaborators collaborators, QObject* parent)
    : UserParamsState(repository, parent), m_collaborators(collaborators) {
    // Checked before the rows are built, since the first one already reads the settings and later
    // methods dereference the pointer unchecked. The other collaborators may be null and are
    // tested at each use.
    if (!m_collaborators.settings)
        throw std::invalid_argument("UserServiceSettingsState needs the settings");
    // Builds one callback per row, with the row bound in, so that all four share onRowChanged. The
    // callbacks hold a bare this, which works because this object owns the rows that keep them.
    const auto handler = [this](Row row) {
        return [this, row](bool value, bool sendToBackend) { onRowChanged(row, value, sendToBackend); };
    };
    m_animatedBackground = std::make_unique<SettingData>(
        QString(), QStringLiteral("Анимированный фон"), handler(Row::animatedBackground),
        m_collaborators.settings->animatedBackgroundAtHomePage());
    m_experimental = std::make_unique<SettingData>(QString(), QStringLiteral("Экспериментальные функции"),
                                                   handler(Row::experimental), false);
    m_optimizedGraphics =
        std::make_unique<SettingData>(QString(), QStringLiteral("Оптимизированный графический режим"),
                                      handler(Row::optimizedGraphics), false);
    m_disableNotifications =
        std::make_unique<SettingData>(QString(), QStringLiteral("Отключение уведомлений Windows"),
                                      handler(Row::disableNotifications), false);
}

UserServiceSettingsState::~UserServiceSettingsState() = default;

SettingData& UserServiceSettingsState::row(Row row) {
    switch (row) {
    case Row::animatedBackground:
        return *m_animatedBackground;
    case Row::experimental:
        return *m_experimental;
    case Row::optimizedGraphics:
        return *m_optimizedGraphics;
    case Row::disableNotifications:
        break;
    }
    return *m_disableNotifications;
}

// Only the background row starts from its stored setting; the other three start off until a load
// brings their values.
void UserServiceSettingsState::resetRows() {
    m_animatedBackground->bindableIsEnabled().setValue(
        m_collaborators.settings->animatedBackgroundAtHomePage());
    m_experimental->bindableIsEnabled().setValue(false);
    m_optimizedGraphics->bindableIsEnabled().setValue(false);
    m_disableNotifications->bindableIsEnabled().setValue(false);
}

QCoro::Task<void> UserServiceSettingsState::initialize() {
    resetRows();
    // The load's own task is returned, so awaiting initialize waits for the load too. This is a
    // plain function and not a coroutine: the rows are reset during the call itself.
    return loadSettings();
}

QCoro::Task<void> UserServiceSettingsState::loadSettings() {
    const auto guard = m_lifetime.guard();
    begin();
    auto loading = repository().loadSettings();
    const LoadResult<UsersSettingsGroups> result = co_await std::move(loading);
    // The store's run may have ended during the wait, so the guard is asked before any member is
    // used. The retry below asks it again, as it can run much later.
    if (!guard.alive())
        co_return;
    // Nothing is applied from a failed load: the rows keep their start values.
    if (!finish(result, [this, guard] {
            if (guard.alive())
                spawn(this, loadSettings(), "UserServiceSettingsState::loadSettings");
        }))
        co_return;
    // A load can succeed without data; the rows and the settings then stay as they are.
    if (result.data)
        updateUserServiceSettings(*result.data);
}

// Spreads one server answer over the local settings. Each group may be missing, and the fallback
// differs by setting: some keep the stored value, others go to a fixed default, so a new setting
// needs a deliberate choice between the two.
void UserServiceSettingsState::updateUserServiceSettings(const UsersSettingsGroups& groups) {
    Settings& settings = *m_collaborators.settings;
    const std::optional<QString> mainOnBoarding =
        groups.onBoarding ? groups.onBoarding->mainOnBoarding : std::nullopt;
    // No value shows both the onboarding and the welcome notification, and so does "0". "1" shows
    // neither. Another value, such as "2", shows the onboarding but not the welcome.
    settings.setShowOnBoarding(mainOnBoarding != QStringLiteral("1"));
    settings.setShowWelcomeNotification(!mainOnBoarding || *mainOnBoarding == QStringLiteral("0"));

    // The false is for the handler's sendToBackend: a value that has just come from the server is
    // not saved there again. Without a group, each of the four rows takes its stored setting.
    m_animatedBackground->triggerEnabled(groups.home ? groups.home->animatedBackground
                                                     : settings.animatedBackgroundAtHomePage(),
                                         false);
    const std::optional<ExtendedSettingsGroup>& extended = groups.extended;
    m_experimental->triggerEnabled(extended ? extended->experimental : settings.isExperimentalFunctionsEnabled(),
                                   false);
    m_optimizedGraphics->triggerEnabled(extended ? extended->optimizedGraphicsMode
                                                 : settings.isWindowsOptimizedGraphicsModeEnabled(),
                                        false);
    m_disableNotifications->triggerEnabled(extended ? extended->disableWindowsLocalNotifications
                                                    : settings.isDisableWindowsLocalNotificationsEnabled(),
                                           false);

    const std::optional<CalendarSettingsGroup>& calendar = groups.calendar;
    settings.setCalendarType(
        CalendarSettingsGroup::viewTypeCode(calendar ? calendar->viewType : CalendarView::TIMETABLE));
    // Without a calendar group the reminder flag is on for every app except vesk, and the
    // scheduler below becomes an empty object.
    settings.setCalendarPushAvailable(calendar ? calendar->reminder : settings.app() != App::vesk);
    settings.setCalendarScheduler(calendar && calendar->reminderOptions ? calendar->reminderOptions->toJson()
                                                                        : boost::json::object());

    const std::optional<PushTogglesGroup>& push = groups.pushToggles;
    settings.setNotificationsSettingsAll(pushOptions(push, &PushTogglesGroup::all));
    settings.setNotificationsSettingsMotivation(pushOptions(push, &PushTogglesGroup::motivation));
    settings.setNotificationsSettingsNews(pushOptions(push, &PushTogglesGroup::news));
    settings.setNotificationsSettingsQuizes(pushOptions(push, &PushTogglesGroup::quizes));
    settings.setNotificationsSettingsIdeas(pushOptions(push, &PushTogglesGroup::ideas));
    settings.setNotificationsSettingsMessenger(pushOptions(push, &PushTogglesGroup::messenger));
    settings.setNotificationsSettingsClaims(pushOptions(push, &PushTogglesGroup::claims));

    const FeatureTogglingSettingsGroup toggles = groups.featureToggling.value_or(FeatureTogglingSettingsGroup{});
    settings.setMailEnabled(toggles.mail);
    settings.setVacationEnabled(toggles.vacation);
    settings.setPayslipEnabled(toggles.payslip);
    settings.setDepartmentsOrgStructure(toggles.departmentsOrgStructure);
    settings.setManagerServiceEnabled(toggles.managerService);

    settings.setMyBoardEnabled(groups.home ? groups.home->myBoard : true);
    // Stays empty without a calendar group and is still written, so it replaces the places stored
    // before.
    std::vector<CalendarPlace> places;
    if (calendar)
        places.assign(calendar->places.begin(), calendar->places.end());
    settings.setCalendarPlaces(std::move(places));

    // A missing group acts like one with default fields, so all three keys are written whatever
    // the server sent.
    const IntroSettingsGroup intro = groups.intro.value_or(IntroSettingsGroup{});
    boost::json::object intros{{"MESSENGER_INTRO", introNumber(intro.messengerIntro)},
                               {"CALENDAR_INTRO", introNumber(intro.calendarIntro)},
                               {"SCORES_INTRO", introNumber(intro.scoresIntro)}};
    settings.setPassedSteps(extended ? int(extended->employeeSteps.value_or(0)) : 0);
    settings.setIntrosCompleted(std::move(intros));

    // Without a messenger group the theme is still told, with nullopt, so that a scale from an
    // earlier load is not silently kept.
    if (m_collaborators.theme) {
        if (groups.messenger)
            m_collaborators.theme->changeScale(groups.messenger->fontSize);
        else
            m_collaborators.theme->changeScale(std::nullopt);
    }
    settings.setLegacyQuizzesEnabled(toggles.legacyQuizzes);
    settings.setQuizzesEnabled(toggles.quizzes);
}

// Handles a row's change on two paths: applied at once when it need not be sent, otherwise saved
// first and applied from the save's callback. Switching the experimental row off sets the light
// theme before the paths part, so it happens on both.
void UserServiceSettingsState::onRowChanged(Row changed, bool value, bool sendToBackend) {
    if (changed == Row::experimental && !value && m_collaborators.theme)
        m_collaborators.theme->setThemeMode(ThemeMode::light);
    if (!sendToBackend) {
        applyLocally(changed, value);
        return;
    }
    // The row still shows the value before this change: a refused save goes back to it.
    const bool previous = row(changed).isEnabled();
    const RowKey key = keyOf(int(changed));
    // Copied into the callback, which runs after the request and must not touch this object once
    // its run has ended.
    const auto guard = m_lifetime.guard();
    auto saving = changeSetting(key.group, key.key, value ? "ENABLE" : "DISABLE",
                                [this, guard, changed, value, previous] {
                                    if (!guard.alive())
                                        return;
                                    // Without a connection the error stays empty and the new
                                    // value holds while the retry waits; a refusal sets it.
                                    if (error().isEmpty()) {
                                        applyLocally(changed, value);
                                        return;
                                    }
                                    // Both steps are needed, as applyLocally writes the settings
                                    // and collaborators but not the row. If a row was on and
                                    // switching it off is refused, previous is true: the setting
                                    // is written as true and the row shows on again.
                                    applyLocally(changed, previous);
                                    row(changed).bindableIsEnabled().setValue(previous);
                                });
    // The row's handler is an ordinary function and cannot await, so the save is handed to spawn.
    spawn(this, std::move(saving), "UserServiceSettingsState::changeSetting");
}

void UserServiceSettingsState::applyLocally(Row changed, bool value) {
    Settings& settings = *m_collaborators.settings;
    switch (changed) {
    case Row::animatedBackground:
        settings.setAnimatedBackgroundAtHomePage(value);
        return;
    case Row::experimental:
        settings.setExperimentalFunctionsEnabled(value);
        return;
    case Row::optimizedGraphics:
        settings.setWindowsOptimizedGraphicsModeEnabled(value);
        // The setting alone only records the choice; the collaborator, when there is one, is told
        // in the same step so the two agree.
        if (m_collaborators.optimizedGraphics)
            m_collaborators.optimizedGraphics->setEnable(value);
        return;
    case Row::disableNotifications:
        settings.setDisableWindowsLocalNotificationsEnabled(value);
        if (m_collaborators.disableNotifications)
            m_collaborators.disableNotifications->setEnable(value);
        return;
    }
}

} // namespace zanth
