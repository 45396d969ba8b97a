// The profile's settings in the whole program against the stand: the list, the PIN change, the
// theme, the home page's settings, the memory, the text sizes, the notifications per tab and the
// meeting places. What a shot changes on the stand it puts back.

#include "program_at_stand.h"
#include "shots.h"

#include "zanth_common/pages/lock_screen/lock_screen.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/cache_size_state.h"
#include "zanth_common/stores/logs_state.h"
#include "zanth_common/stores/settings/places_state.h"
#include "zanth_common/stores/theme_state.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_settings/module/settings_routes.h"
#include "zanth_settings/pages/cache_memory_page.h"
#include "zanth_settings/pages/home_tab_settings_page.h"
#include "zanth_settings/pages/notices_settings_page.h"
#include "zanth_settings/pages/pin_change_pages.h"
#include "zanth_settings/pages/profile_setting_page.h"
#include "zanth_settings/stores/notices_settings_state.h"

#include <QTest>

using namespace zanth;
using namespace zanth::settings;

namespace screens {

namespace {

// Prefix of most locations below. The memory page is the exception: it sits beside the settings,
// under /home/profile.
const QString kSettings = QStringLiteral("/home/profile/settings");

// The common start of the shots here: unlocks the program, sets the width and goes to the
// location. Only the width of `size` is used. It waits for the route and not for a page's data, so
// shots that need the data wait for it themselves.
ProgramAtStand& atLocation(ScreensEnv& env, QSize size, const QString& location) {
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(size.width());
    program.router().go(location);
    program.reach(location);
    return program;
}

// Runs a store's action to its end.
void finish(QObject* owner, QCoro::Task<void> task) {
    // Shared with the coroutine by reference: it is set after the task has completed, and the wait
    // below watches it.
    bool done = false;
    // The lambda is mutable because the task is moved twice, first into the capture and then into
    // co_await; a const capture could not be moved from.
    spawn(owner, [&done, task = std::move(task)]() mutable -> QCoro::Task<void> {
        co_await std::move(task);
        done = true;
    }, "a settings shot");
    // This wait is also what drives the task, as its continuations run from the event loop that
    // settleUntil turns. It gives up after 10000 ms of the program's clock, so a task that never
    // ends cannot hang the run.
    settleUntil([&done] { return done; }, 10000);
}

QImage settingsList(ScreensEnv& env, QSize size, bool withLogs) {
    ProgramAtStand& program = atLocation(env, size, kSettings);
    auto& logs = ServiceRegistry::instance().get<LogsState>();
    // Taps the label until the store says the logs are on, so the number of taps it asks for need
    // not be known here. If they are on already, no tap is made.
    if (withLogs)
        while (!logs.isViewLogs())
            logs.tapLabel();
    program.waitFor<ProfileSettingPage>();
    QImage shot = program.grab();
    // Undone after the grab, so that the plain settings_list comes out the same whether it is
    // taken before or after this one.
    if (withLogs)
        logs.hideLogs();
    return shot;
}

// `key` is the last part of the route and picks the tab, as with "all" in /notices-settings/all.
QImage noticesTab(ScreensEnv& env, QSize size, const QString& key) {
    ProgramAtStand& program = atLocation(env, size, kSettings + QStringLiteral("/notices-settings/") + key);
    program.waitFor<NoticesSettingsPage>();
    return program.grab();
}

// The "all" switch of the shown notification page flipped, and its save waited for.
void flipAll(ProgramAtStand& program) {
    auto* page = program.waitFor<NoticesSettingsPage>();
    // Takes the "all" group from the page's store whichever tab is open, so a call from the
    // messenger's tab flips the same switch. Without a page the pointer stays null and nothing is
    // flipped.
    NoticesSettingsGroupState* all = page ? page->store()->tab(AppEntryType::all) : nullptr;
    if (!all)
        return;
    // A toggle, not a set: callers call flipAll twice, once to switch everything off for the shot
    // and once to bring it back. A lone call would leave the stand changed.
    all->toggleNoticeOptionAll();
    // The save has to be over before the next flip or navigation; isLoading() covers it, for at
    // most 10000 ms.
    settleUntil([all] { return !all->isLoading(); }, 10000);
}

// Can be called whether or not a dialog is up: with none found, no key is sent and only the settle
// is left. Escape goes to the dialog itself, so it does not depend on where the focus is.
void closeSettingsDialog(ProgramAtStand& program) {
    if (auto* dialog = program.find<ZanthAlertDialog>())
        QTest::keyClick(dialog, Qt::Key_Escape);
    settle(400);
}

} // namespace

// Each shot starts by going to its own location, so none relies on the page that the one before
// left open.
void addSettingsShots(QList<Shot>& shots, ScreensEnv& env) {
    shots.append({QStringLiteral("settings_list"), QStringLiteral("Настройки"), kWide,
                  [&env](QSize size) { return settingsList(env, size, false); }});
    shots.append({QStringLiteral("settings_list_logs"), QStringLiteral("Настройки: с логированием запросов"), kWide,
                  [&env](QSize size) { return settingsList(env, size, true); }});
    shots.append({QStringLiteral("settings_pin_old"), QStringLiteral("Смена пин-кода: старый код"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand& program = atLocation(env, size, kSettings + QStringLiteral("/edit-pin"));
                      program.waitFor<CheckOldPinPage>();
                      return program.grab();
                  }});
    shots.append({QStringLiteral("settings_pin_error"), QStringLiteral("Смена пин-кода: неверный код"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand& program = atLocation(env, size, kSettings + QStringLiteral("/edit-pin"));
                      auto* page = program.waitFor<CheckOldPinPage>();
                      // Five digits meant to differ from ProgramAtStand::kPin. With the right code
                      // the page would move on to the new PIN and the error state would not come.
                      ProgramAtStand::typeDigits(page ? page->screen() : nullptr, QStringLiteral("11111"));
                      // Waits for the store's error state and not for a fixed time, with 5000 ms
                      // as the limit.
                      settleUntil([page] { return page && page->screen()->store().baseCurrentState() == PinState::error; },
                                  5000);
                      // Takes the window directly, as soon as the error state has been seen, where
                      // the other shots go through program.grab().
                      QImage shot = program.window().grab().toImage();
                      // The wrong code above counts as an attempt. Reset here, attempts do not add
                      // up over repeated shots.
                      program.settings().setPinChangeAttempts(0);
                      // Goes back off the PIN page, with time for the transition, so that the next
                      // visit to it starts with an empty code.
                      program.router().pop();
                      settle(1200);
                      return shot;
                  }});
    shots.append({QStringLiteral("settings_pin_new"), QStringLiteral("Смена пин-кода: новый код"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand& program = atLocation(env, size, kSettings + QStringLiteral("/edit-pin"));
                      auto* page = program.waitFor<CheckOldPinPage>();
                      // The right code takes the flow to its second step, which is the page waited
                      // for next.
                      ProgramAtStand::typeDigits(page ? page->screen() : nullptr, QString::fromLatin1(ProgramAtStand::kPin));
                      program.waitFor<SetNewPinPage>();
                      QImage shot = program.grab();
                      // Nothing typed on the second step: the PIN stays the one the other shots unlock with.
                      program.router().go(kSettings);
                      // Waits until the PIN flow has really been left before the next shot goes
                      // on.
                      program.reach(kSettings);
                      return shot;
                  }});
    shots.append({QStringLiteral("settings_theme"), QStringLiteral("Настройки темы"), kWide, [&env](QSize size) {
                      return atLocation(env, size, kSettings + QStringLiteral("/theme-settings")).grab();
                  }});
    shots.append({QStringLiteral("settings_home_office"), QStringLiteral("Настройки главной"), kWide,
                  [&env](QSize size) { return atLocation(env, size, kSettings + QStringLiteral("/home")).grab(); }});
    shots.append({QStringLiteral("settings_home_vesk"), QStringLiteral("Настройки главной: Вескполис"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand& program = atLocation(env, size, kSettings + QStringLiteral("/home"));
                      auto* shown = program.waitFor<HomeTabSettingsPage>();
                      // This context belongs to the shot. Setting isVesk on it affects only the
                      // page built from it, and neither the program's own page nor the registry's
                      // services are told of another office.
                      SettingsPagesContext context = settingsPagesContext(ServiceRegistry::instance());
                      context.isVesk = true;
                      // A second page under the same parent and at the same geometry, so the
                      // program's frame around it stays as it is. The first page is hidden while
                      // this one is grabbed.
                      auto* vesk = new HomeTabSettingsPage(std::move(context), shown->parentWidget());
                      vesk->setGeometry(shown->geometry());
                      shown->hide();
                      vesk->show();
                      vesk->raise();
                      QImage shot = program.grab();
                      // Deleted by hand, since its parent would otherwise keep it on top of the
                      // page that is shown again next.
                      delete vesk;
                      shown->show();
                      return shot;
                  }});
    shots.append({QStringLiteral("settings_memory_measuring"), QStringLiteral("Использование памяти: подсчёт"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand& program = atLocation(env, size, QStringLiteral("/home/profile/cache-memory-page"));
                      auto* page = program.waitFor<CacheMemoryPage>();
                      // Lets the page's real measuring finish first. If it were still running, its
                      // end could clear the flag that is set by hand below before the picture is
                      // taken.
                      settleUntil([page] { return page && !page->store()->isLoading(); }, 5000);
                      // The measuring state is held by hand, because the real one may be over
                      // before a grab can catch it.
                      page->store()->setLoading(true);
                      QImage shot = program.grab();
                      page->store()->setLoading(false);
                      return shot;
                  }});
    shots.append({QStringLiteral("settings_memory_cleared"), QStringLiteral("Использование памяти: кеш очищен"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand& program = atLocation(env, size, QStringLiteral("/home/profile/cache-memory-page"));
                      auto* page = program.waitFor<CacheMemoryPage>();
                      settleUntil([page] { return page && !page->store()->isLoading(); }, 5000);
                      // Runs the clearing to its end, and the wait after it covers any new
                      // measuring that the clearing sets off, so the shot shows the final size.
                      finish(page->store(), page->store()->clearCache());
                      settleUntil([page] { return !page->store()->isLoading(); }, 5000);
                      return program.grab();
                  }});
    // The first of each pair ends up in the shot's name, giving settings_text_regular,
    // settings_text_medium and settings_text_large.
    const std::pair<const char*, MessengerScale> sizes[] = {
        {"regular", MessengerScale::regular}, {"medium", MessengerScale::medium}, {"large", MessengerScale::large}};
    for (const auto& [name, scale] : sizes) {
        // A plain copy for the lambda to capture, as a structured binding cannot be captured
        // before C++20.
        const MessengerScale shown = scale;
        shots.append({QStringLiteral("settings_text_") + QString::fromLatin1(name),
                      QStringLiteral("Мессенджер: размер текста ") + QString::fromLatin1(name), kWide,
                      [&env, shown](QSize size) {
                          ProgramAtStand& program =
                              atLocation(env, size, kSettings + QStringLiteral("/messenger-scale-settings"));
                          auto& theme = ServiceRegistry::instance().get<ThemeState>();
                          theme.changeScale(shown);
                          QImage shot = program.grab();
                          // The scale is kept in a shared store, so it goes back to regular or the
                          // shots after this one would have larger text.
                          theme.changeScale(MessengerScale::regular);
                          return shot;
                      }});
    }
    // One shot for each tab key, so a key added to the store gets its picture without a change
    // here. The lambda copies `key`, because the loop's reference is gone when the shot is taken.
    for (const QString& key : NoticesSettingsState::tabKeys()) {
        shots.append({QStringLiteral("settings_notices_") + key, QStringLiteral("PUSH-уведомления: ") + key, kWide,
                      [&env, key](QSize size) { return noticesTab(env, size, key); }});
    }
    shots.append({QStringLiteral("settings_notices_warning"), QStringLiteral("PUSH-уведомления: всё отключено, предупреждение"),
                  kWide, [&env](QSize size) {
                      ProgramAtStand& program = atLocation(env, size, kSettings + QStringLiteral("/notices-settings/all"));
                      // Switching everything off is what brings up the warning that the next line
                      // waits for.
                      flipAll(program);
                      program.waitFor<ZanthAlertDialog>();
                      QImage shot = program.grab();
                      // Dismissed before the second flip, so that the switch is turned back with
                      // no dialog over the page.
                      closeSettingsDialog(program);
                      flipAll(program);
                      return shot;
                  }});
    shots.append({QStringLiteral("settings_notices_all_off"), QStringLiteral("PUSH-уведомления: всё отключено, Мессенджер"),
                  kWide, [&env](QSize size) {
                      ProgramAtStand& program =
                          atLocation(env, size, kSettings + QStringLiteral("/notices-settings/messenger"));
                      flipAll(program);
                      // The warning comes up on this flip too, and here it is closed before the
                      // grab, because the shot is of the messenger's tab with everything off.
                      closeSettingsDialog(program);
                      QImage shot = program.grab();
                      flipAll(program);
                      return shot;
                  }});
    shots.append({QStringLiteral("settings_places_two"), QStringLiteral("Настройки календаря: две комнаты"), kWide,
                  [&env](QSize size) {
                      return atLocation(env, size, kSettings + QStringLiteral("/calendar-view-settings")).grab();
                  }});
    shots.append({QStringLiteral("settings_places_empty"), QStringLiteral("Настройки календаря: комнат нет"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand& program = atLocation(env, size, kSettings + QStringLiteral("/calendar-view-settings"));
                      auto& places = ServiceRegistry::instance().get<PlacesState>();
                      // A copy, not a reference: the removals below change the store's list, and
                      // this one is needed whole to add the rooms back.
                      const QList<CalendarPlace> kept = places.places();
                      // One at a time, each removal run to its end before the next begins, so two
                      // saves do not overlap.
                      for (const CalendarPlace& place : kept)
                          finish(&places, places.removePlace(place));
                      QImage shot = program.grab();
                      // Added back in the order they were listed; with two rooms that is two
                      // removals, the grab and two additions.
                      for (const CalendarPlace& place : kept)
                          finish(&places, places.addPlace(place));
                      return shot;
                  }});
}

// Registered before main() like the other areas. Areas of equal rank are taken by name, and
// neither this one nor "score" gives a rank, so "score" comes before "settings".
const ShotsArea kSettingsShotsArea(QStringLiteral("settings"), addSettingsShots);

} // namespace screens
