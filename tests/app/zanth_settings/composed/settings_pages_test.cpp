// The settings pages over the stand, driven by their own controls: the list with its hidden log row
// and its switches, the theme, the home page's settings, the memory page and the PIN change.
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "app/zanth_common/stores/people_stand.h"
#include "support/ui/surface_taps.h"
#include "zanth_common/pages/lock_screen/lock_screen.h"
#include "zanth_common/services/repositories/dynamic_configs_repository.h"
#include "zanth_common/services/settings/pin_hash.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/cache_size_state.h"
#include "zanth_common/stores/desktop/windows_optimized_graphics_mode_state.h"
#include "zanth_common/stores/logs_state.h"
#include "zanth_common/stores/settings/sentry_settings_state.h"
#include "zanth_common/stores/settings/user_service_settings_state.h"
#include "zanth_common/stores/theme_state.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_switcher.h"
#include "zanth_common/ui/primitives/accessible_role.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_settings/pages/cache_memory_page.h"
#include "zanth_settings/pages/calendar_view_settings_page.h"
#include "zanth_settings/pages/messenger_scale_settings_page.h"
#include "zanth_settings/stores/messenger_settings_state.h"
#include "zanth_settings/ui/calendar_meet_places.h"
#include "zanth_settings/stores/calendar_meet_places_state_local.h"
#include "zanth_common/stores/settings/calendar_notice_settings_state.h"
#include "zanth_common/stores/settings/places_state.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_settings/pages/home_tab_settings_page.h"
#include "zanth_settings/pages/notices_settings_page.h"
#include "zanth_settings/stores/notices_settings_state.h"
#include "zanth_settings/pages/pin_change_pages.h"
#include "zanth_settings/pages/profile_setting_page.h"
#include "zanth_settings/pages/theme_settings_page.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QLayout>
#include <QTest>

#include <memory>

using namespace zanth;
using namespace zanth::settings;
using namespace testing_support;

namespace {

// Opens one settings page at a time on a signed-in stand, works its widgets by tap, swipe or key,
// and then checks four places: the widget, the store behind it, the local settings and the
// requests the stand recorded. A fixture owns the shared stores and hands them to each page
// through a context of raw pointers and callbacks. Those callbacks only count or collect, so
// navigation and dialogs turn into plain values. Replies arrive asynchronously, so the tests wait
// for a condition before they compare. A second fixture adds the calendar reminders and the
// notices page on top of the first.
const QString kSave = QStringLiteral("/lumo-user-params/api/v1/save");
// The crash-report test runs initialize() again and then looks at the last request recorded under
// this path.
const QString kSearch = QStringLiteral("/lumo-user-params/api/v1/search");

// Owns the stores a page borrows, the page itself and the record of its callbacks. GoogleTest
// builds a new fixture object for each test, so counters, lists and the cache directory start
// fresh every time.
class SettingsPagesStand : public SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the stores would be built on a stand that did not come up.
        if (HasFatalFailure())
            return;
        theme = std::make_unique<ThemeState>(*settings);
        graphics = std::make_unique<WindowsOptimizedGraphicsModeState>(*settings);
        logs = std::make_unique<LogsState>();
        // The service state gets raw pointers to the theme and graphics states, so both must exist
        // before it and be released after it.
        UserServiceSettingsState::Collaborators c;
        c.settings = settings.get();
        c.theme = theme.get();
        c.optimizedGraphics = graphics.get();
        service = std::make_unique<UserServiceSettingsState>(ServiceRegistry::instance().get<UserSettingsRepository>(), c);
        runSync(service->initialize());
        // Start-up traffic is dropped here, so a test can state an exact number of saves, such as
        // one after a refusal or none after tapping the current text size.
        stand.clearRequests();
    }
    void TearDown() override {
        // The page goes first because its context points into the stores below. The service
        // follows, before the graphics and theme states it refers to, and the base comes last
        // because the stores were built on its settings.
        page.reset();
        service.reset();
        logs.reset();
        graphics.reset();
        theme.reset();
        SignedInStand::TearDown();
    }

    // Builds a fresh context on each call over the same stores. The lambdas capture the fixture,
    // so a page must not outlive it.
    SettingsPagesContext context() {
        SettingsPagesContext c;
        c.kit = &ServiceRegistry::instance().get<KitContext>();
        c.logs = logs.get();
        c.service = service.get();
        c.theme = theme.get();
        c.storage = settings.get();
        StorageSettings* storage = settings.get();
        // Each call makes a separate state over the same settings; the flag is shared through the
        // settings and not through the object.
        c.makeSentry = [storage] { return new SentrySettingsState(*storage); };
        // The cache state is pointed at the fixture's temporary directory, so measuring and
        // clearing touch only files that a test wrote.
        c.makeCacheMemory = [this] {
            return new CacheMemoryState([this]() -> std::optional<QString> { return cacheDir.path(); });
        };
        c.close = [this] { ++closes; };
        c.openLogs = [this] { ++logsOpened; };
        c.openCalendarViewSettings = [this] { ++calendarOpened; };
        c.openSetNewPin = [this] { ++newPinOpened; };
        c.closePinChange = [this] { ++pinChangeClosed; };
        c.showInfo = [this](QString text) { infos << text; };
        // Completes without suspending, like a dialog dismissed at once. Message and request id
        // are appended together, so equal positions in the two lists belong to the same error.
        c.showError = [this](QString error, QString requestId) -> QCoro::Task<void> {
            errors << error;
            requestIds << requestId;
            co_return;
        };
        return c;
    }
    // Replaces the current page. The new page is fully constructed before the assignment destroys
    // the old one, and pointers taken from the old page dangle afterwards. Further arguments go to
    // the page's constructor after the context.
    template <typename Page, typename... Extra> Page* open(SettingsPagesContext c, Extra&&... extra) {
        page = std::make_unique<Page>(std::move(c), std::forward<Extra>(extra)...);
        page->resize(420, 800);
        page->show();
        return static_cast<Page*>(page.get());
    }
    // Searches only the page opened last. Tests also use it to check absence, reading a null
    // result as the widget not being on screen.
    QWidget* shown(const QString& name) const { return testsupport::labelled(page.get(), name); }
    // Waits until the previous code has been cleared away before typing, since keys sent earlier
    // would meet a screen still busy with the last attempt. On a timeout the assertion leaves only
    // this helper, with nothing typed.
    void typeCode(LockScreen* screen, const QString& code) {
        ASSERT_TRUE(waitUntil([screen] {
            return screen->store().baseInputCodes().isEmpty() && screen->store().baseCurrentState() == PinState::empty;
        }));
        QTest::keyClicks(screen, code);
    }

    std::unique_ptr<ThemeState> theme;
    std::unique_ptr<WindowsOptimizedGraphicsModeState> graphics;
    std::unique_ptr<LogsState> logs;
    std::unique_ptr<UserServiceSettingsState> service;
    // Declared after the stores, so the reverse order of destruction also removes the page before
    // them.
    std::unique_ptr<QWidget> page;
    // Files stay here between pages opened in the same test, which lets the memory test build up
    // its contents step by step.
    QTemporaryDir cacheDir;
    int closes = 0, logsOpened = 0, calendarOpened = 0, newPinOpened = 0, pinChangeClosed = 0;
    QStringList infos, errors, requestIds;
};

// Four taps must leave the row hidden and the fifth must show it. The row is looked up again after
// each tap, so a row that appeared too early would be caught.
TEST_F(SettingsPagesStand, TheFifthTapOnTheSecurityHeaderShowsTheRequestLogRow) {
    open<ProfileSettingPage>(context());
    QWidget* header = shown(QStringLiteral("SettingsSecurityHeader"));
    ASSERT_TRUE(header);
    // Masking accepts any policy that includes Tab. Qt::StrongFocus, for example, is 11, and 11 &
    // 1 gives 1, which equals Qt::TabFocus.
    EXPECT_EQ(header->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    for (int tap = 1; tap <= 4; ++tap) {
        testsupport::tap(header);
        EXPECT_FALSE(shown(QStringLiteral("SettingsLogsRow"))) << "after tap " << tap;
    }
    testsupport::tap(header);
    QWidget* row = shown(QStringLiteral("SettingsLogsRow"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->accessibleName(), QStringLiteral("Логирование запросов"));
    testsupport::tap(row);
    EXPECT_EQ(logsOpened, 1);
}

// Follows one flag from the switch to the settings and on to the headers of a later request.
TEST_F(SettingsPagesStand, TheCrashReportSwitchStoresTheFlagAndTheNextRequestCarriesARequestId) {
    auto* list = open<ProfileSettingPage>(context());
    QWidget* knob = shown(QStringLiteral("SettingsSentryRowSwitch"));
    ASSERT_TRUE(knob);
    EXPECT_EQ(knob->accessibleName(), QStringLiteral("Отправлять отчёты разработчикам"));
    // Waiting for the flag to be off makes sure the tap below turns it on. The state pointer is
    // tested first because the page may not have it yet.
    ASSERT_TRUE(waitUntil([&] { return list->sentry() && !settings->fullSentryCoverage(); }));
    testsupport::tap(knob);
    ASSERT_TRUE(waitUntil([&] { return settings->fullSentryCoverage(); }));
    EXPECT_TRUE(list->sentry()->isFullDataOn());
    // The named widget is the knob that takes the tap; the on/off value belongs to the switcher
    // that is its parent.
    auto* toggle = qobject_cast<ZanthSwitcher*>(knob->parentWidget());
    ASSERT_TRUE(toggle);
    EXPECT_TRUE(toggle->value());
    // Sends a request after the flag was stored. The last recorded search is the one examined,
    // since earlier ones may have gone out while the flag was off.
    runSync(service->initialize());
    const auto searches = stand.requests(kSearch);
    ASSERT_FALSE(searches.empty());
    EXPECT_FALSE(searches.back().header(u"x-request-id").isEmpty());
}

// Covers both directions: a store change that moves the switch, and a tap that is shown first and
// taken back when the server refuses it.
TEST_F(SettingsPagesStand, ServiceSwitchesFollowTheStoreAndARefusalGoesBackWithTheErrorDialog) {
    open<ProfileSettingPage>(context());
    // Returns null when the row is not on screen, so the assertion below fails cleanly and nothing
    // is dereferenced.
    auto switchOf = [this](const char* row) {
        QWidget* knob = shown(QString::fromLatin1(row) + QStringLiteral("Switch"));
        return knob ? qobject_cast<ZanthSwitcher*>(knob->parentWidget()) : nullptr;
    };
    ZanthSwitcher* experimental = switchOf("SettingsExperimentalRow");
    ZanthSwitcher* graphicsSwitch = switchOf("SettingsGraphicsRow");
    ASSERT_TRUE(experimental && graphicsSwitch && switchOf("SettingsWindowsNoticesRow"));
    EXPECT_EQ(experimental->knob()->accessibleName(), QStringLiteral("Экспериментальные функции"));

    // The store changes the row: the switch follows without a tap.
    service->optimizedGraphicsMode().triggerEnabled(true, false);
    EXPECT_TRUE(graphicsSwitch->value());

    // The scripted reply is for the save request that the tap will send. The body carries an error
    // as well as the status, as a refusal from the service does.
    testsupport::StandScript refusal;
    refusal.method = "PATCH";
    refusal.path = kSave;
    refusal.status = 500;
    refusal.json = R"({"success": false, "errors": [{"code": "CRP-E0500", "message": "Сервис настроек недоступен"}]})";
    stand.script(refusal);
    // Set directly in the settings, so that the save carries a request id and the dialog has one
    // to pass on.
    settings->setFullSentryCoverage(true);
    testsupport::tap(experimental->knob());
    EXPECT_TRUE(experimental->value()); // shown at once
    ASSERT_TRUE(waitUntil([this] { return !errors.isEmpty(); }));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.front().startsWith(QStringLiteral("Не удалось сохранить ваши настройки"))) << errors.front().toStdString();
    // By the time the dialog is called, both the switch and the store must be back to off, and the
    // store's error must be cleared so it is not told again.
    EXPECT_FALSE(experimental->value());
    EXPECT_FALSE(service->experimentalFeaturesAtHomepage().isEnabled());
    EXPECT_TRUE(service->error().isEmpty());
    // Exactly one save shows that going back to the old value neither retries the request nor
    // sends a new one.
    ASSERT_EQ(stand.requests(kSave).size(), 1u);
    EXPECT_FALSE(requestIds.front().isEmpty());
    // The id given to the dialog has to be the one the server received, otherwise a user would
    // quote an id that matches no request.
    EXPECT_EQ(requestIds.front(), stand.requests(kSave).front().header(u"x-request-id"));
}

// Each tap is checked in the live theme, in the stored settings and in the row's accessible state.
TEST_F(SettingsPagesStand, EachThemeRowStoresItsMode) {
    open<ThemeSettingsPage>(context());
    // Each mode differs from the one before it, so the second and third taps have to change the
    // stored value to pass.
    const std::pair<const char*, ThemeMode> rows[] = {
        {"ThemeDarkRow", ThemeMode::dark}, {"ThemeSystemRow", ThemeMode::system}, {"ThemeLightRow", ThemeMode::light}};
    for (const auto& [name, mode] : rows) {
        QWidget* row = shown(QString::fromLatin1(name));
        ASSERT_TRUE(row) << name;
        EXPECT_EQ(row->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        testsupport::tap(row);
        EXPECT_EQ(theme->themeMode(), mode) << name;
        EXPECT_EQ(settings->themeMode(), mode) << name;
        EXPECT_TRUE(row->property(accessible::kChecked).toBool()) << name;
    }
}

// Runs the same page in both flavours. Only the pass with isVesk false has the link to tap, so the
// two passes together leave the counter at 1.
TEST_F(SettingsPagesStand, TheHomeSettingsOfferTheCalendarOnlyInTheOfficeFlavour) {
    for (const bool vesk : {false, true}) {
        SettingsPagesContext c = context();
        // The flag is set before the context is moved into the page; afterwards the local copy is
        // no longer usable.
        c.isVesk = vesk;
        open<HomeTabSettingsPage>(std::move(c));
        EXPECT_EQ(testsupport::textsShowing(page.get(), QStringLiteral("Календарь")).size(), vesk ? 0u : 1u);
        QWidget* link = shown(QStringLiteral("HomeSettingsCalendarLink"));
        EXPECT_EQ(link != nullptr, !vesk);
        if (link)
            testsupport::tap(link);
        // This row is expected in both flavours, which shows that only the calendar entry depends
        // on the flag.
        EXPECT_TRUE(shown(QStringLiteral("HomeSettingsBackgroundRowSwitch")));
    }
    EXPECT_EQ(calendarOpened, 1);
}

// Checks the size text on either side of the unit change, then clears the cache beside a database
// file that has to survive.
TEST_F(SettingsPagesStand, TheMemoryPageShowsTheSizeAndClearingKeepsTheMessengerDatabase) {
    struct Case {
        int bytes;
        const char* shows;
    };
    // 1536 bytes divided by 1024 gives 1.50 in the larger unit, while exactly 1024 is still
    // written in bytes, so the unit changes only above 1024.
    for (const Case& c : {Case{1536, "1.50 Кб"}, Case{1024, "1024.00 Б"}}) {
        QFile file(cacheDir.filePath(QStringLiteral("image.bin")));
        // WriteOnly truncates an existing file, so the second pass measures 1024 bytes and not the
        // sum of both passes.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(c.bytes, 'x'));
        file.close();
        // A new page with a new cache state takes the measurement again after the file has
        // changed.
        auto* memory = open<CacheMemoryPage>(context());
        auto* size = memory->findChild<TextView*>(QStringLiteral("CacheSizeText"));
        ASSERT_TRUE(size);
        EXPECT_TRUE(waitUntil([&] { return size->isVisibleTo(memory) && size->text() == QString::fromUtf8(c.shows); }))
            << size->text().toStdString();
    }
    QFile database(cacheDir.filePath(QStringLiteral("messenger_cache.sqlite")));
    ASSERT_TRUE(database.open(QIODevice::WriteOnly));
    // These ten bytes remain on disk after clearing. If they were counted, the final text could
    // not be zero.
    database.write(QByteArray(10, 'd'));
    database.close();
    auto* memory = open<CacheMemoryPage>(context());
    QWidget* button = shown(QStringLiteral("CacheClearBtn"));
    ASSERT_TRUE(button);
    // The first measurement has to finish before the tap, because the button must be enabled to
    // take it.
    ASSERT_TRUE(waitUntil([&] { return !memory->store()->isLoading() && button->isEnabled(); }));
    testsupport::tap(button);
    // Checked with no wait in between: the label has to change within the tap itself.
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Идет отчистка кеша..."));
    // Clearing is followed by another measurement, so both flags and the label are awaited.
    // Stopping after the first flag could leave the old size on screen for the last check.
    ASSERT_TRUE(waitUntil([&] {
        return !memory->store()->isCleanInProgress() && !memory->store()->isLoading() &&
               button->accessibleName() == QStringLiteral("Очистить кеш");
    }));
    EXPECT_FALSE(QFile::exists(cacheDir.filePath(QStringLiteral("image.bin"))));
    EXPECT_TRUE(QFile::exists(database.fileName()));
    // The size shown is what another clearing would remove: the kept database is not in it.
    EXPECT_EQ(memory->findChild<TextView*>(QStringLiteral("CacheSizeText"))->text(), QStringLiteral("0.00 Б"));
}

// The count of wrong codes is kept in the settings and not in the page, so closing and reopening
// the page gives no new attempts.
TEST_F(SettingsPagesStand, ThreeWrongOldPinsCloseThePageAndItOpensIntoTheAlertUntilARightUnlock) {
    settings->setPinCode(pin_hash::hash(QStringLiteral("13579")));
    // Kept as the exact stored string, so the comparison below would notice even a new hash of the
    // same PIN.
    const QString stored = settings->pinCode();
    auto* check = open<CheckOldPinPage>(context());
    for (int wrong = 0; wrong < 3; ++wrong)
        typeCode(check->screen(), QStringLiteral("11111"));
    ASSERT_TRUE(waitUntil([this] { return closes == 1; }));
    EXPECT_EQ(infos, QStringList{QString::fromUtf8(kPinAttemptsExhausted)});
    // The stored count of 3 is what makes the next page close at once.
    EXPECT_EQ(settings->pinChangeAttempts(), 3);
    EXPECT_EQ(settings->pinCode(), stored);
    EXPECT_EQ(newPinOpened, 0);

    // No key is typed here. The page closes by itself and the message is given a second time,
    // taking both counts to 2.
    open<CheckOldPinPage>(context());
    ASSERT_TRUE(waitUntil([this] { return closes == 2; }));
    EXPECT_EQ(infos.size(), 2);

    // A right unlock clears the count; two wrong ones then a right one go on to the new PIN.
    settings->setPinChangeAttempts(0);
    check = open<CheckOldPinPage>(context());
    typeCode(check->screen(), QStringLiteral("11111"));
    typeCode(check->screen(), QStringLiteral("22222"));
    typeCode(check->screen(), QStringLiteral("13579"));
    ASSERT_TRUE(waitUntil([this] { return newPinOpened == 1; }));
    EXPECT_EQ(closes, 2);
    // The two wrong codes raised the count to 2, below the limit of 3, and the right one put it
    // back to 0.
    EXPECT_EQ(settings->pinChangeAttempts(), 0);
}

// With no PIN stored, a code must count as a wrong attempt and must not lead on to choosing a new
// one.
TEST_F(SettingsPagesStand, AnEmptyStoredPinMatchesNoOldCode) {
    settings->setPinCode(QString());
    auto* check = open<CheckOldPinPage>(context());
    typeCode(check->screen(), QStringLiteral("00000"));
    ASSERT_TRUE(waitUntil([this] { return settings->pinChangeAttempts() == 1; }));
    EXPECT_EQ(newPinOpened, 0);
}

// Goes through a mismatch first and a matching pair second, checking after each what the settings
// hold.
TEST_F(SettingsPagesStand, TheNewPinIsStoredHashedOnlyWhenBothEntriesAgree) {
    settings->setPinCode(pin_hash::hash(QStringLiteral("13579")));
    auto* set = open<SetNewPinPage>(context());
    LockScreen* screen = set->screen();
    QTest::keyClicks(screen, QStringLiteral("24680"));
    ASSERT_TRUE(waitUntil([screen] { return screen->store().showRepeatPinPanel(); }));
    // Differs from the first entry in the last digit only, so a comparison of fewer digits would
    // let it through.
    QTest::keyClicks(screen, QStringLiteral("24681"));
    // After a mismatch the screen returns to the first entry with its digits cleared, so the next
    // attempt needs both entries again.
    ASSERT_TRUE(waitUntil([screen] { return !screen->store().showRepeatPinPanel() && screen->store().baseInputCodes().isEmpty(); }));
    EXPECT_TRUE(pin_hash::verify(settings->pinCode(), QStringLiteral("13579")));
    EXPECT_EQ(pinChangeClosed, 0);

    QTest::keyClicks(screen, QStringLiteral("24680"));
    ASSERT_TRUE(waitUntil([screen] { return screen->store().showRepeatPinPanel(); }));
    QTest::keyClicks(screen, QStringLiteral("24680"));
    // The stored value is read only after the page has asked to close, which marks the end of the
    // whole change.
    ASSERT_TRUE(waitUntil([this] { return pinChangeClosed == 1; }, 10000));
    // One check shows that the PIN itself was not stored as plain text, the other that the hash
    // belongs to the new code.
    EXPECT_TRUE(pin_hash::looksLikeHash(settings->pinCode()));
    EXPECT_TRUE(pin_hash::verify(settings->pinCode(), QStringLiteral("24680")));
}

} // namespace

namespace {

// Adds the reminders state, which is shared by the calendar tab and the notices groups, so a
// change made through one is seen by the other.
class NoticesPageStand : public SettingsPagesStand {
protected:
    void SetUp() override {
        SettingsPagesStand::SetUp();
        if (HasFatalFailure())
            return;
        CalendarNoticeSettingsState::Collaborators r;
        r.repository = &ServiceRegistry::instance().get<UserSettingsRepository>();
        r.storage = settings.get();
        reminders = std::make_unique<CalendarNoticeSettingsState>(r);
        // Reminders are loaded before a page opens, so its first display already rests on the
        // stored values.
        runSync(reminders->initialize());
    }
    void TearDown() override {
        // The page borrows the reminders, so it has to go before them. The base resets the page
        // again, which does nothing on an empty pointer.
        page.reset();
        reminders.reset();
        SettingsPagesStand::TearDown();
    }
    SettingsPagesContext noticesContext() {
        SettingsPagesContext c = context();
        NoticesSettingsGroupState::Collaborators n;
        n.repository = &ServiceRegistry::instance().get<UserSettingsRepository>();
        n.storage = settings.get();
        n.calendar = reminders.get();
        // The collaborators are captured by value, so the factory stays usable after this function
        // has returned.
        c.makeNotices = [n] { return new NoticesSettingsState(n); };
        c.calendarNotices = reminders.get();
        c.replaceNoticesTab = [this](QString key) { replacedTabs << key; };
        c.showAllOffWarning = [this]() -> QCoro::Task<void> {
            ++warnings;
            co_return;
        };
        c.showTooLateWarning = [this] { ++tooLate; };
        return c;
    }
    ZanthSwitcher* switchNamed(const QString& row) {
        QWidget* knob = shown(row + QStringLiteral("Switch"));
        return knob ? qobject_cast<ZanthSwitcher*>(knob->parentWidget()) : nullptr;
    }
    // Waits for a recorded save first and for idle stores second; idle stores alone would also be
    // true before the save began. The cast needs the open page to be a NoticesSettingsPage.
    // Requests are not cleared here, so an earlier save satisfies the first wait.
    bool saved() {
        return waitUntil([this] { return !stand.requests(QStringLiteral("/lumo-user-params/api/v1/save")).empty(); }) &&
               waitUntil([this] {
                   auto* p = static_cast<NoticesSettingsPage*>(page.get());
                   for (NoticesSettingsGroupState* tab : p->store()->tabs())
                       if (tab->isLoading())
                           return false;
                   return !reminders->isLoading();
               });
    }

    std::unique_ptr<CalendarNoticeSettingsState> reminders;
    QStringList replacedTabs;
    int warnings = 0;
    int tooLate = 0;
};

// Compares the ways of changing tabs: a swipe and a tap on a title report the new key, while a
// move that comes from the address does not.
TEST_F(NoticesPageStand, TheTabKeyOpensItsTabAndASwipeReplacesTheAddressWithTheNext) {
    struct Case {
        const char* key;
        int index;
    };
    // An unknown or empty key falls back to index 0. The empty one is last, so the swipe below
    // starts from the first tab.
    for (const Case& c : {Case{"calendar", 6}, Case{"../x", 0}, Case{"", 0}}) {
        auto* notices = open<NoticesSettingsPage>(noticesContext(), QString::fromLatin1(c.key));
        EXPECT_EQ(notices->currentIndex(), c.index) << c.key;
    }
    auto* notices = static_cast<NoticesSettingsPage*>(page.get());
    QWidget* body = notices->tabPage(0);
    // The drag starts 100 to the right of the centre and ends 160 further left, at 60 left of it.
    // Moving left leads to the next tab.
    const QPoint from = body->rect().center() + QPoint(100, 0);
    QTest::mousePress(body, Qt::LeftButton, {}, from);
    QTest::mouseMove(body, from - QPoint(150, 0));
    QTest::mouseRelease(body, Qt::LeftButton, {}, from - QPoint(160, 0));
    ASSERT_TRUE(waitUntil([&] { return notices->currentIndex() == 1; }));
    EXPECT_EQ(replacedTabs, QStringList{QStringLiteral("quizes")});
    // A tab's title does the same; the address naming another tab moves the page there without a replacement.
    testsupport::tap(shown(QStringLiteral("NoticesTab-claims")));
    EXPECT_EQ(notices->currentIndex(), 7);
    // The address has already changed in this case, so reporting the key back would replace it
    // once more. The list of replaced tabs therefore stays at two entries.
    notices->showTabKey(QStringLiteral("messenger"));
    EXPECT_EQ(notices->currentIndex(), 3);
    EXPECT_EQ(replacedTabs, (QStringList{QStringLiteral("quizes"), QStringLiteral("claims")}));
}

// The main switch overrides how the sections are shown without changing their own stored flags.
// The calendar is the exception, as it follows the reminders state.
TEST_F(NoticesPageStand, EverythingOffWarnsOnceAndLeavesTheSectionsOffAndDeafButNotTheCalendar) {
    auto* notices = open<NoticesSettingsPage>(noticesContext(), QStringLiteral("messenger"));
    EXPECT_TRUE(shown(QStringLiteral("NoticesGroups-messenger")));
    int finer = 0;
    // The visibility test relative to the page leaves out rows that belong to other tabs or are
    // hidden, so only the messenger's own rows are counted.
    for (ZanthListTile* row : page->findChildren<ZanthListTile*>()) {
        if (row->objectName().startsWith(QStringLiteral("NoticesGroupRow-")) && row->isVisibleTo(page.get()))
            ++finer;
    }
    EXPECT_EQ(finer, 5);

    notices->selectTab(0);
    testsupport::tap(switchNamed(QStringLiteral("NoticesMainRow-all"))->knob());
    ASSERT_TRUE(saved());
    EXPECT_TRUE(waitUntil([this] { return warnings == 1; }));
    // The wait above ends at the first warning; this pause gives a second one time to arrive
    // before the count is checked again.
    QTest::qWait(50);
    EXPECT_EQ(warnings, 1);

    notices->selectTab(3);
    ZanthSwitcher* messenger = switchNamed(QStringLiteral("NoticesMainRow-messenger"));
    ASSERT_TRUE(messenger);
    EXPECT_FALSE(messenger->value());
    EXPECT_FALSE(shown(QStringLiteral("NoticesGroups-messenger")));
    // The number of saves is taken before the tap and compared after a pause, which shows that the
    // overridden switch sent nothing.
    const std::size_t before = stand.requests(QStringLiteral("/lumo-user-params/api/v1/save")).size();
    testsupport::tap(messenger->knob());
    QTest::qWait(100);
    EXPECT_FALSE(messenger->value());
    // The section's own flag is still on although its switch shows off, so the section's choice is
    // not lost.
    EXPECT_TRUE(notices->store()->tab(AppEntryType::messenger)->isEnabled());
    EXPECT_EQ(stand.requests(QStringLiteral("/lumo-user-params/api/v1/save")).size(), before);

    // The calendar's tab follows its own store: off with everything, and it still takes a tap.
    notices->selectTab(6);
    ZanthSwitcher* calendar = switchNamed(QStringLiteral("NoticesCalendarRow"));
    ASSERT_TRUE(calendar);
    EXPECT_FALSE(calendar->value());
    EXPECT_FALSE(shown(QStringLiteral("CalendarReminderSection")));
    testsupport::tap(calendar->knob());
    EXPECT_TRUE(calendar->value());
    ASSERT_TRUE(shown(QStringLiteral("CalendarReminderSection")));
    QWidget* quarter = shown(QStringLiteral("Reminder15MinRow"));
    ASSERT_TRUE(quarter);
    // The starting state is read and not assumed, because the checks below depend on it.
    const bool checked = reminders->isRemindOptionChecked(CalendarNoticeRemindType::enable15minRemind);
    testsupport::tap(quarter);
    // Only ticking the option warns. If it was ticked at first, the first tap removes it with no
    // warning and the second gives one. If it was not, the first tap warns and the second adds
    // nothing. Both paths end at 1.
    EXPECT_EQ(tooLate, checked ? 0 : 1);
    testsupport::tap(quarter);
    EXPECT_EQ(tooLate, checked ? 1 : 1);
}

// The mark and the preview follow the size held by the theme, and that changes only once the
// server has accepted the save.
TEST_F(SettingsPagesStand, TheTextSizeButtonsMarkTheSizeTheServerTookAndARefusalIsToldOnce) {
    MessengerSettingsState::Collaborators m;
    m.repository = &ServiceRegistry::instance().get<UserSettingsRepository>();
    m.theme = theme.get();
    m.ownUserId = QStringLiteral("@ivan.petrov:lumo.test");
    m.serverName = QStringLiteral("lumo.test");
    auto* scale = open<MessengerScaleSettingsPage>(context(), new MessengerSettingsState(m));
    ASSERT_EQ(scale->previewMessages().size(), 4);
    // The height is measured at the regular size first, so the later comparison needs no fixed
    // number of pixels.
    const int regularHeight = scale->previewMessages().at(1)->sizeHint().height();
    QWidget* regular = shown(QStringLiteral("@idregularTextBtn"));
    QWidget* medium = shown(QStringLiteral("@idmediumTextBtn"));
    ASSERT_TRUE(regular && medium && shown(QStringLiteral("@idlargeTextBtn")));
    EXPECT_EQ(regular->accessibleName(), QStringLiteral("Обычный"));
    EXPECT_TRUE(regular->property(accessible::kChecked).toBool());
    // Tapping the size already in use must send nothing; the pause gives a wrong request time to
    // be recorded.
    testsupport::tap(regular);
    QTest::qWait(100);
    EXPECT_TRUE(stand.requests(kSave).empty());

    testsupport::tap(medium);
    ASSERT_TRUE(waitUntil([&] { return theme->messengerScale() == MessengerScale::medium; }));
    EXPECT_TRUE(medium->property(accessible::kChecked).toBool());
    EXPECT_FALSE(regular->property(accessible::kChecked).toBool());
    EXPECT_GT(scale->previewMessages().at(1)->sizeHint().height(), regularHeight);

    testsupport::StandScript refusal;
    refusal.method = "PATCH";
    refusal.path = kSave;
    refusal.status = 500;
    refusal.json = R"({"success": false, "errors": []})";
    stand.script(refusal);
    testsupport::tap(shown(QStringLiteral("@idlargeTextBtn")));
    ASSERT_TRUE(waitUntil([this] { return !errors.isEmpty(); }));
    // Allows time for a repeated dialog, since the wait above stops at the first error.
    QTest::qWait(100);
    EXPECT_EQ(errors.size(), 1);
    // After the refusal the size is the one accepted last, medium, and not the regular size the
    // page opened with.
    EXPECT_EQ(theme->messengerScale(), MessengerScale::medium);
    EXPECT_TRUE(medium->property(accessible::kChecked).toBool());
    EXPECT_TRUE(scale->store()->error().isEmpty());
}

// Adds one place through the form and removes it again, following the list as it appears and
// disappears.
TEST_F(SettingsPagesStand, MeetingPlacesListTheirRoomsAndTheAddButtonWaitsForBothFields) {
    settings->setCalendarPlaces(std::nullopt);
    PlacesState places(ServiceRegistry::instance().get<UserSettingsRepository>(), *settings);
    runSync(places.initialize());
    SettingsPagesContext c = context();
    c.places = &places;
    auto* calendar = open<CalendarViewSettingsPage>(std::move(c));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("CalendarPlaceAddBtn")) != nullptr; }));
    EXPECT_FALSE(shown(QStringLiteral("CalendarPlacesEarlier")));
    auto* add = qobject_cast<ZanthActionButton*>(shown(QStringLiteral("CalendarPlaceAddBtn")));
    ASSERT_TRUE(add);
    EXPECT_FALSE(add->showsEnabled());
    calendar->places()->form().nameField().setText(QStringLiteral("Байкал"));
    calendar->places()->form().linkField().setText(QStringLiteral("https://meet.lumo.test/b"));
    // Lets queued updates of the page run. The button is then looked up again, because the update
    // may have replaced the widget found earlier.
    QCoreApplication::processEvents();
    add = qobject_cast<ZanthActionButton*>(shown(QStringLiteral("CalendarPlaceAddBtn")));
    ASSERT_TRUE(add && add->showsEnabled());
    testsupport::tap(add->surface());
    ASSERT_TRUE(waitUntil([&] { return places.places().size() == 1 && !places.isLoading(); }));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("CalendarPlacesEarlier")) != nullptr; }));
    EXPECT_EQ(testsupport::textsShowing(page.get(), QStringLiteral("Байкал")).size(), 1u);
    QWidget* remove = shown(QStringLiteral("CalendarPlaceDeleteBtn"));
    ASSERT_TRUE(remove);
    // The accessible name includes the place, so that delete buttons in a longer list can be told
    // apart.
    EXPECT_EQ(remove->accessibleName(), QStringLiteral("Удалить Байкал"));
    testsupport::tap(remove);
    ASSERT_TRUE(waitUntil([&] { return places.places().isEmpty() && !places.isLoading(); }));
    EXPECT_TRUE(waitUntil([&] { return shown(QStringLiteral("CalendarPlacesEarlier")) == nullptr; }));
}

} // namespace
