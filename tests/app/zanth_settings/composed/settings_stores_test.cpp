// The settings stores against the stand: the push switches per section, the calendar's reminders,
// the meeting places and the messenger's text size; flips in sequence, with scripted delays and
// refusals, until screen, preferences and stand agree.
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "app/zanth_common/stores/people_stand.h"
#include "zanth_common/services/repositories/dynamic_configs_repository.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/settings/calendar_notice_settings_state.h"
#include "zanth_common/stores/settings/places_state.h"
#include "zanth_common/stores/theme_state.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_settings/stores/calendar_meet_places_state_local.h"
#include "zanth_settings/stores/messenger_settings_state.h"
#include "zanth_settings/stores/notices_settings_state.h"

#include <boost/json.hpp>

#include <gtest/gtest.h>

#include <memory>

using namespace zanth;
using namespace zanth::settings;
using namespace testing_support;

namespace {

// Drives the settings stores directly, with no pages, and compares the store, the local settings
// and what the stand received or now holds. Notices and reminders share one calendar state, which
// must be initialized before the notices are built. Scripted replies delay or refuse a save, so a
// test can look at a store while the request is under way. Requests add up over a test, and waits
// are therefore written against running totals.
const QString kParamsSave = QStringLiteral("/lumo-user-params/api/v1/save");
// Reads what the stand itself has stored, which shows the end result apart from the requests that
// were sent.
const char* const kIvanGroups = "/_stand/user-params/settings/ivan.petrov@go.lumo.test";

// Returns a copy, so the result does not depend on the request. Malformed JSON makes the parser
// throw, which fails the test.
boost::json::object bodyOf(const testsupport::RecordedRequest& request) {
    return boost::json::parse(request.body.toStdString()).as_object();
}

// Builds a reply for a save: 200 reports success and any other status carries an error body. A
// delay keeps the save open long enough for a test to act in the meantime.
testsupport::StandScript saveReply(int status, int delayMs = 0) {
    testsupport::StandScript script;
    script.method = "PATCH";
    script.path = kParamsSave;
    script.status = status;
    script.delayMs = delayMs;
    script.json = status == 200 ? R"({"success": true, "errors": []})"
                                : R"({"success": false, "errors": [{"code": "CRP-E0500", "message": "Сервис недоступен"}]})";
    return script;
}

// Creates the reminders without initializing them, so a test can first write the settings that
// initialize() is to read.
class SettingsStoresStand : public SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        if (HasFatalFailure())
            return;
        repository = &ServiceRegistry::instance().get<UserSettingsRepository>();
        CalendarNoticeSettingsState::Collaborators c;
        c.repository = repository;
        c.storage = settings.get();
        reminders = std::make_unique<CalendarNoticeSettingsState>(c);
    }
    void TearDown() override {
        // The notices hold a pointer to the reminders and must be released first.
        notices.reset();
        reminders.reset();
        SignedInStand::TearDown();
    }

    // Initializes the reminders before the notices that use them. A second call replaces the
    // notices state, so section references from an earlier call are no longer valid.
    NoticesSettingsState& openNotices() {
        runSync(reminders->initialize());
        NoticesSettingsGroupState::Collaborators c;
        c.repository = repository;
        c.storage = settings.get();
        c.calendar = reminders.get();
        notices = std::make_unique<NoticesSettingsState>(c);
        notices->initialize();
        return *notices;
    }
    // Usable only after openNotices(), since it goes through the notices state without a check.
    NoticesSettingsGroupState& section(AppEntryType entry) { return *notices->tab(entry); }
    // The count is the total since the requests were last cleared, not the number of new ones. The
    // idle check is needed as well, because a request can be recorded before its reply has been
    // handled.
    bool savesDone(std::size_t count, NetworkState& store) {
        return waitUntil([&] { return stand.requests(kParamsSave).size() >= count && !store.isLoading(); }, 8000);
    }
    boost::json::object standGroup(const char* group) {
        // The parsed value is kept in a variable because at() returns a reference into it; the
        // group is then returned as a copy.
        const boost::json::value groups = boost::json::parse(stand.control("GET", kIvanGroups).toStdString());
        return groups.at(group).as_object();
    }
    // Lists only the finer switches in their display order; the section's main switch is not
    // included.
    static QList<bool> finer(const NoticeSettingsGroupOptions& options) {
        QList<bool> out;
        for (const NoticeSettingsGroup& group : options.groups())
            out << group.enabled();
        return out;
    }

    // Borrowed from the service registry, so TearDown does not release it.
    UserSettingsRepository* repository = nullptr;
    std::unique_ptr<CalendarNoticeSettingsState> reminders;
    std::unique_ptr<NoticesSettingsState> notices;
};

// Covers missing, unknown and wrongly typed stored data, each of which must leave the affected
// switches on.
TEST_F(SettingsStoresStand, SectionsReadTheirStoredSwitchesAndFallBackToAllOn) {
    settings->setNotificationsSettingsMessenger(boost::json::parse(
        R"({"enabled": false, "groups": [{"name": "invite_group", "enabled": false}]})").as_object());
    boost::json::array many;
    // None of the 500 names belongs to a known switch, so the section must still show its own
    // four, all on.
    for (int i = 0; i < 500; ++i)
        many.push_back(boost::json::object{{"name", "unknown_" + std::to_string(i)}, {"enabled", false}});
    settings->setNotificationsSettingsIdeas(boost::json::object{{"enabled", true}, {"groups", many}});
    // The value for enabled is a string and groups is a number, so neither has the expected type.
    settings->setNotificationsSettingsNews(boost::json::parse(R"({"enabled": "yes", "groups": 7})").as_object());
    openNotices();
    ASSERT_EQ(notices->tabs().size(), 8);
    const NoticeSettingsGroupOptions messenger = section(AppEntryType::messenger).noticesSettingsGroup();
    EXPECT_FALSE(messenger.enabled());
    // Only the second switch was stored, as off. The other four have no entry and fall back to on.
    EXPECT_EQ(finer(messenger), (QList<bool>{true, false, true, true, true}));
    EXPECT_EQ(messenger.title(), QStringLiteral("Все уведомления мессенджера"));
    EXPECT_EQ(finer(section(AppEntryType::ideas).noticesSettingsGroup()), (QList<bool>{true, true, true, true}));
    EXPECT_TRUE(section(AppEntryType::news).isEnabled()); // unreadable: the defaults
    for (NoticesSettingsGroupState* tab : notices->tabs()) {
        if (tab->section() != AppEntryType::messenger) {
            EXPECT_TRUE(tab->isEnabled()) << AppEntryTypeName::name(tab->section()).toStdString();
        }
    }
    // The messenger is off, yet this stays false, so one section being off is not taken as
    // everything being off.
    EXPECT_FALSE(notices->allNotificationsDisabled());

    struct Index {
        const char* key;
        int index;
    };
    // With eight tabs the indexes run from 0 to 7. A key without a tab gives 0, the same as an
    // empty one.
    for (const Index& c : {Index{"claims", 7}, Index{"", 0}, Index{"tasks", 0}, Index{"../x", 0}, Index{"quizes", 1},
                           Index{"calendar", 6}})
        EXPECT_EQ(NoticesSettingsState::getIndex(QString::fromLatin1(c.key)), c.index) << c.key;
}

// Runs once with reminders on and once with them off; both passes must end in the same state.
TEST_F(SettingsStoresStand, SwitchingEverythingOffWarnsSavesAndTurnsRemindersOffWhateverTheyWere) {
    for (const bool remindersBefore : {true, false}) {
        settings->setCalendarPushAvailable(remindersBefore);
        settings->setCalendarScheduler(std::nullopt);
        // Both passes share one stand, so the totals have to start again from zero.
        stand.clearRequests();
        openNotices();
        NoticesSettingsGroupState& all = section(AppEntryType::all);
        all.toggleNoticeOptionAll();
        // These checks come before any wait: the warning and both stores change at once, ahead of
        // the server's answer.
        EXPECT_TRUE(all.showAlertDialog());
        EXPECT_TRUE(notices->allNotificationsDisabled());
        EXPECT_FALSE(reminders->reminder()) << remindersBefore;
        // With reminders on, two groups change and two saves go out. With reminders already off,
        // only the push switches are saved.
        ASSERT_TRUE(savesDone(remindersBefore ? 2 : 1, all));
        ASSERT_TRUE(waitUntil([&] { return !reminders->isLoading(); }));
        const auto saves = stand.requests(kParamsSave);
        ASSERT_EQ(saves.size(), remindersBefore ? 2u : 1u);
        bool sawAll = false;
        // The two saves may arrive in either order, so each is recognized by its group and not by
        // its position.
        for (const auto& save : saves) {
            const boost::json::object body = bodyOf(save);
            if (body.at("paramGroup") == "PUSH_TOGGLES") {
                sawAll = true;
                EXPECT_EQ(body.at("params").at("all").at("enabled"), false);
            } else {
                EXPECT_EQ(body.at("params").at("REMINDER"), "DISABLE");
            }
        }
        EXPECT_TRUE(sawAll);
        EXPECT_FALSE(settings->isCalendarPushAvailable());
        EXPECT_EQ(settings->notificationsSettingsAll().at("enabled"), false);
        // Called once the warning has been shown; it takes the flag down so the warning is not
        // raised again.
        all.setShowAlert();
        EXPECT_FALSE(all.showAlertDialog());

        // On again: the reminders come back on with it.
        all.toggleNoticeOptionAll();
        EXPECT_FALSE(all.showAlertDialog());
        // Reminders come on even in the pass where they were off before, so the earlier state is
        // not restored.
        EXPECT_TRUE(reminders->reminder());
        // Turning on changes both groups in either pass, so the totals become 2 + 2 = 4 and 1 + 2
        // = 3.
        ASSERT_TRUE(savesDone(saves.size() + 2, all));
        ASSERT_TRUE(waitUntil([&] { return !reminders->isLoading(); }));
        EXPECT_TRUE(settings->isCalendarPushAvailable());
    }
}

// Only one save is under way at a time, and flips made meanwhile wait their turn behind it.
TEST_F(SettingsStoresStand, FlipsDuringASaveAreSentInOrderAndARefusalReturnsToTheAcceptedState) {
    openNotices();
    NoticesSettingsGroupState& messenger = section(AppEntryType::messenger);
    // The first reply takes 300 ms, so the next flips arrive while that save is still open.
    stand.script(saveReply(200, 300));
    messenger.toggleNoticeOptionGroup(QStringLiteral("invite_group"));
    messenger.toggleNoticeOptionGroup(QStringLiteral("new_message_group"));
    // An unknown name changes no switch and adds no save, which is why the total below is 2.
    messenger.toggleNoticeOptionGroup(QStringLiteral("no_such_switch"));
    EXPECT_EQ(finer(messenger.noticesSettingsGroup()), (QList<bool>{true, false, true, false, true}));
    ASSERT_TRUE(savesDone(2, messenger));
    auto saves = stand.requests(kParamsSave);
    ASSERT_EQ(saves.size(), 2u);
    auto sentGroups = [](const testsupport::RecordedRequest& save) {
        QList<bool> out;
        const boost::json::object body = bodyOf(save);
        for (const auto& group : body.at("params").at("messenger").at("groups").as_array())
            out << group.at("enabled").as_bool();
        return out;
    };
    // The first save holds the state at the first flip, with only the second switch off. The next
    // one holds both changes, so later flips do not alter a save already sent.
    EXPECT_EQ(sentGroups(saves[0]), (QList<bool>{true, false, true, true, true}));
    EXPECT_EQ(sentGroups(saves[1]), (QList<bool>{true, false, true, false, true}));
    QList<bool> atStand;
    // Kept in a variable because the loop walks a reference into it; a temporary could be
    // destroyed before the first step.
    const boost::json::object pushToggles = standGroup("PUSH_TOGGLES");
    for (const auto& group : pushToggles.at("messenger").at("groups").as_array())
        atStand << group.at("enabled").as_bool();
    EXPECT_EQ(atStand, finer(messenger.noticesSettingsGroup()));
    // The local settings are parsed again, which shows that the stored form matches the screen as
    // well as the stand.
    EXPECT_EQ(finer(NoticeSettingsGroupOptions::fromJson(settings->notificationsSettingsMessenger())),
              finer(messenger.noticesSettingsGroup()));

    // A refused save, with a flip waiting behind it: both return to what the stand holds.
    stand.script(saveReply(500, 200));
    messenger.toggleNoticeOptionAll();
    messenger.toggleNoticeOptionGroup(QStringLiteral("invite_channel"));
    EXPECT_FALSE(messenger.isEnabled());
    ASSERT_TRUE(savesDone(3, messenger));
    ASSERT_TRUE(waitUntil([&] { return !messenger.isLoading(); }));
    // Exactly three in all: the flip that was waiting is dropped with the refused save. Sending it
    // would have made four.
    EXPECT_EQ(stand.requests(kParamsSave).size(), 3u);
    EXPECT_TRUE(messenger.isEnabled());
    // The flip of invite_channel is undone too, so the switches match the last save the server
    // accepted.
    EXPECT_EQ(finer(messenger.noticesSettingsGroup()), (QList<bool>{true, false, true, false, true}));
    EXPECT_FALSE(messenger.error().isEmpty());
}

// Steps through one reminders state, with running totals of 1 to 4 saves marking each step.
TEST_F(SettingsStoresStand, ReminderTimesAreReadSavedWholeAndClearedByTheMainSwitch) {
    settings->setCalendarScheduler(boost::json::parse(R"({"AT_THE_TIME": "ENABLE"})").as_object());
    runSync(reminders->initialize());
    // A stored object with a single time is valid; the times it does not mention read as off.
    EXPECT_TRUE(reminders->isRemindOptionChecked(CalendarNoticeRemindType::enableAtTheTime));
    EXPECT_FALSE(reminders->isRemindOptionChecked(CalendarNoticeRemindType::enable15minRemind));
    EXPECT_FALSE(reminders->isRemindOptionChecked(CalendarNoticeRemindType::enableHourRemind));

    settings->setCalendarScheduler(std::nullopt);
    runSync(reminders->initialize());
    runSync(reminders->toggleRemindOption(CalendarNoticeRemindType::enable15minRemind));
    EXPECT_TRUE(reminders->isRemindOptionChecked(CalendarNoticeRemindType::enable15minRemind));
    ASSERT_TRUE(savesDone(1, *reminders));
    // All three times are sent even though one changed, the others as DISABLE, so the server
    // receives the complete choice.
    EXPECT_EQ(bodyOf(stand.requests(kParamsSave).at(0)),
              boost::json::parse(R"({"serviceName": "mobile-app", "paramGroup": "CALENDAR", "params":
                  {"REMINDER_OPTIONS": {"BEFORE_15_MIN": "ENABLE", "BEFORE_60_MIN": "DISABLE", "AT_THE_TIME": "DISABLE"}}})"));

    // A refused "REMINDER" brings back the times the switch cleared, and the push flag.
    stand.script(saveReply(500));
    // The switch clears the times and the push flag before the reply, so all of them have to come
    // back when the save is refused.
    reminders->toggleNoticeOption();
    EXPECT_FALSE(reminders->reminder());
    EXPECT_FALSE(reminders->delays().has_value());
    EXPECT_FALSE(settings->isCalendarPushAvailable());
    ASSERT_TRUE(savesDone(2, *reminders));
    EXPECT_TRUE(reminders->reminder());
    EXPECT_TRUE(reminders->isRemindOptionChecked(CalendarNoticeRemindType::enable15minRemind));
    EXPECT_TRUE(settings->isCalendarPushAvailable());

    reminders->toggleNoticeOption();
    ASSERT_TRUE(savesDone(3, *reminders));
    // Turning reminders off sends that one parameter alone; the times are cleared locally and are
    // not part of the request.
    EXPECT_EQ(bodyOf(stand.requests(kParamsSave).at(2)).at("params"), boost::json::parse(R"({"REMINDER": "DISABLE"})"));
    EXPECT_FALSE(reminders->delays().has_value());
    EXPECT_FALSE(settings->isCalendarPushAvailable());
    reminders->toggleNoticeOption();
    ASSERT_TRUE(savesDone(4, *reminders));
    EXPECT_TRUE(reminders->reminder());
    // Turning reminders on again does not bring back the earlier choice of times.
    EXPECT_FALSE(reminders->delays().has_value());

    runSync(reminders->dispose());
    // The state can still be read after dispose(), and it shows reminders on with no times chosen.
    EXPECT_TRUE(reminders->reminder());
    EXPECT_FALSE(reminders->delays().has_value());
}

// Takes places through the form into the shared state and checks the ids, the saved list and the
// stand.
TEST_F(SettingsStoresStand, PlacesAreAddedTrimmedWithDistinctIdsAndSavedWhole) {
    settings->setCalendarPlaces(std::nullopt);
    PlacesState places(*repository, *settings);
    runSync(places.initialize());
    EXPECT_FALSE(places.hasPlaces());
    CalendarMeetPlacesStateLocal form(places);
    runSync(form.initialize());
    struct Entry {
        const char* name;
        const char* link;
        bool valid;
    };
    // A field of spaces counts as empty. The last entry is valid with spaces around it, and they
    // are removed when the place is added.
    for (const Entry& e : {Entry{"", "", false}, Entry{"   ", "https://x", false}, Entry{"Байкал", "  ", false},
                           Entry{"  Байкал ", " https://meet.lumo.test/a ", true}}) {
        form.nameField().setText(QString::fromUtf8(e.name));
        form.linkField().setText(QString::fromUtf8(e.link));
        EXPECT_EQ(form.isValidForm(), e.valid) << e.name << "|" << e.link;
    }
    runSync(form.addPlace());
    ASSERT_EQ(places.places().size(), 1);
    EXPECT_EQ(places.places()[0].name, QStringLiteral("Байкал"));
    EXPECT_EQ(places.places()[0].link, QStringLiteral("https://meet.lumo.test/a"));
    // A successful add empties the form, which makes it ready for the next place.
    EXPECT_TRUE(form.nameField().text().isEmpty());
    for (const char* name : {"Енисей", "Ладога"}) {
        form.nameField().setText(QString::fromUtf8(name));
        form.linkField().setText(QStringLiteral("https://meet.lumo.test/") + QString::fromUtf8(name));
        runSync(form.addPlace());
    }
    ASSERT_TRUE(waitUntil([&] { return !places.isLoading(); }));
    // Removing the first of three leaves a list whose length no longer matches its highest id.
    runSync(places.removePlace(places.places().first()));
    form.nameField().setText(QString(10000, QChar(u'ы')));
    form.linkField().setText(QStringLiteral("https://meet.lumo.test/long"));
    runSync(form.addPlace());
    ASSERT_TRUE(waitUntil([&] { return !places.isLoading(); }));
    QList<qint64> ids;
    for (const CalendarPlace& place : places.places())
        ids << place.id;
    // The two places that were kept have 1 and 2, and the new one gets 3. Using the list length,
    // 2, would have given two places the same id.
    EXPECT_EQ(ids, (QList<qint64>{1, 2, 3}));
    const boost::json::value sent = bodyOf(stand.requests(kParamsSave).back()).at("params").at("PLACES");
    ASSERT_EQ(sent.as_array().size(), 3u);
    // The JSON string is measured in bytes: each of the 10000 letters takes two in UTF-8, giving
    // 20000. Equal sizes show that nothing was cut off.
    EXPECT_EQ(sent.as_array()[2].at("name").as_string().size(), QString(10000, QChar(u'ы')).toUtf8().size());
    EXPECT_EQ(standGroup("CALENDAR").at("PLACES"), sent);
}

// Unlike the push switches, the text size is not shown ahead of the reply.
TEST_F(SettingsStoresStand, TheTextSizeChangesOnlyAfterTheServerTookIt) {
    ThemeState theme(*settings);
    MessengerSettingsState::Collaborators c;
    c.repository = repository;
    c.theme = &theme;
    c.ownUserId = QStringLiteral("@ivan.petrov:lumo.test");
    c.serverName = QStringLiteral("lumo.test");
    MessengerSettingsState store(c);
    ASSERT_EQ(store.messages().size(), 4);
    EXPECT_EQ(store.messages()[0].senderId(), QStringLiteral("@preview-colleague:lumo.test"));
    EXPECT_EQ(store.messages()[3].senderId(), QStringLiteral("@ivan.petrov:lumo.test"));
    // Both sides are built in local time, so the comparison holds in whatever time zone the test
    // runs.
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(store.messages()[2].originServerTsMs()), QDateTime(QDate(2023, 1, 1), QTime(19, 26)));

    // Regular is already the current size, so there is nothing to save.
    runSync(store.saveScale(MessengerScale::regular));
    EXPECT_TRUE(stand.requests(kParamsSave).empty());

    stand.script(saveReply(200, 300));
    // Started without waiting, because the next checks must run while the delayed save is still
    // open.
    spawn(&store, store.saveScale(MessengerScale::medium), "test: medium");
    ASSERT_TRUE(waitUntil([&] { return store.isLoading(); }));
    // The save has begun but has not been answered, so the theme must still hold the old size.
    EXPECT_EQ(theme.messengerScale(), MessengerScale::regular);
    ASSERT_TRUE(savesDone(1, store));
    EXPECT_EQ(theme.messengerScale(), MessengerScale::medium);
    EXPECT_EQ(bodyOf(stand.requests(kParamsSave).at(0)),
              boost::json::parse(R"({"serviceName": "mobile-app", "paramGroup": "MESSENGER", "params": {"FONT_SIZE": "MEDIUM"}})"));

    // With full crash reports on, the refusal names the request the user can quote.
    settings->setFullSentryCoverage(true);
    stand.script(saveReply(500));
    runSync(store.saveScale(MessengerScale::large));
    // The refused size was never applied, so the theme stays at the medium accepted before and
    // needs no step back.
    EXPECT_EQ(theme.messengerScale(), MessengerScale::medium);
    EXPECT_FALSE(store.error().isEmpty());
    EXPECT_FALSE(store.requestId().isEmpty());
    EXPECT_EQ(store.requestId(), stand.requests(kParamsSave).back().header(u"x-request-id"));
}

} // namespace
