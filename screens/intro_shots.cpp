/*
 * Registers the pictures of the guided tours, the pages listing them and the mock messenger pages
 * under the area "intro". addIntroShots only appends descriptions: the work happens later, when a
 * shot's function is called with a size and drives the signed-in program to a state, waits for it
 * and grabs it. The shots share that program, its router and the services in the registry, so the
 * helpers that start a tour finish it before returning. The mock pages stand apart: they are built
 * as separate widgets and need only the program's KitContext.
 */
#include "program_at_stand.h"
#include "shots.h"

#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_core/intro/intro_pages.h"
#include "zanth_core/intro/intro_replay.h"
#include "zanth_core/intro/intro_routes.h"
#include "zanth_core/intro/intro_state.h"
#include "zanth_core/intro/zanth_intro.h"
#include "zanth_messenger/pages/intro/mock_forward_and_details_pages.h"
#include "zanth_messenger/pages/intro/mock_messenger_page.h"
#include "zanth_messenger/pages/intro/mock_room_page.h"

#include <QApplication>
#include <QKeyEvent>

#include <functional>
#include <memory>

namespace screens {

namespace {

// Null means no bubble is up, which the polling conditions below read as "keep waiting".
// isVisible() also requires the parents to be shown, so a bubble inside a hidden page does not
// count.
zanth::intro::ZanthIntroMessage* shownBubble(QWidget& window) {
    for (auto* bubble : window.findChildren<zanth::intro::ZanthIntroMessage*>())
        if (bubble->isVisible())
            return bubble;
    return nullptr;
}

// One tour's step alone, over the signed-in program; the tour ends after the picture.
QImage tourStep(ScreensEnv& env, zanth::IntroModule module, QSize size, int index, bool optimized) {
    // Only the width of the size is applied here; the height plays no part in the picture.
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(size.width());
    auto& registry = zanth::ServiceRegistry::instance();
    auto& kit = registry.get<zanth::KitContext>();
    // The flag belongs to the KitContext shared by the whole program. It is set before the tour
    // starts, so the step is drawn with it from its first frame, and set back to false after the
    // picture so that later shots do not inherit it.
    kit.setOptimizedGraphics(optimized);
    auto& tour = registry.get<zanth::intro::IntroState>();
    auto initializing = tour.initialize(module, true);
    Q_UNUSED(initializing);
    // Passing index and index + 1 narrows the tour to one step: intro_calendar_5 passes 4 and 5.
    tour.start(&program.window(), {}, index, index + 1);
    // A visible bubble is not enough, since the fade and the move of the focus are still running
    // when it appears. Both progress values have to reach 1, or the picture would catch a
    // half-dimmed frame and differ from run to run. If the limit of 8000 runs out first, the
    // picture is taken of whatever is shown by then.
    settleUntil([&] {
        const auto step = tour.currentStep();
        return shownBubble(program.window()) && step && tour.fadeProgress() >= 1 && tour.focusProgress() >= 1;
    }, 8000);
    // The picture is taken before finish(), which takes the tour down.
    const QImage shot = program.grab();
    tour.finish();
    kit.setOptimizedGraphics(false);
    // Finishing does not have to remove the overlay at once. Waiting until the window has no
    // ZanthIntro child keeps this tour out of the next shot.
    settleUntil([&] { return !program.window().findChild<zanth::intro::ZanthIntro*>(); }, 3000);
    return shot;
}

QImage calendarStep(ScreensEnv& env, QSize size, int index, bool optimized) {
    return tourStep(env, zanth::IntroModule::calendar, size, index, optimized);
}

// The default covers the numbered and the narrow shots; intro_score_1_optimized is the one that
// passes true.
QImage scoreStep(ScreensEnv& env, QSize size, int index, bool optimized = false) {
    return tourStep(env, zanth::IntroModule::scoreMotivation, size, index, optimized);
}

// The tour list at its route; a variant (Vesk, no score this quarter) drawn in the office one's
// place, since the program runs the office flavour with a score.
QImage introsList(ScreensEnv& env, QSize size, const QString& location, bool messenger,
                  std::function<void(zanth::intro::IntrosPagesContext&)> variant = {}) {
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(size.width());
    // The location and the messenger flag have to agree: the flag picks the page type waited for
    // below, and the wait finds nothing when the route shows the other type.
    program.router().go(location);
    // The two page types are unrelated pointers to the conditional operator, so both branches are
    // cast to QWidget* to give it one type.
    QWidget* shown = messenger ? static_cast<QWidget*>(program.waitFor<zanth::intro::IntrosMessengerPage>())
                               : static_cast<QWidget*>(program.waitFor<zanth::intro::IntrosPage>());
    // An empty std::function tests false, so a call without a variant takes this short way and
    // pictures the program's own page. The same way is taken when the page did not appear, because
    // the code below needs its parent and geometry.
    if (!shown || !variant) {
        settle(300);
        QImage shot = program.grab();
        program.router().go(QStringLiteral("/home"));
        return shot;
    }
    // The variant edits this local context, which is then moved into the page built here. The page
    // the program opened keeps the one it was made with.
    zanth::intro::IntrosPagesContext context = zanth::intro::introsPagesContext(zanth::ServiceRegistry::instance());
    variant(context);
    auto* page = new zanth::intro::IntrosPage(std::move(context), shown->parentWidget());
    page->setGeometry(shown->geometry());
    // A child widget created under a parent that is already visible stays hidden until show() is
    // called, and raise() then puts it above its siblings.
    shown->hide();
    page->show();
    page->raise();
    settle(300);
    QImage shot = program.grab();
    // Deleting the widget also takes it out of its parent's children, so the parent will not
    // delete it a second time. The program's page is shown again before the router leaves it, so
    // the router finds it as it was.
    delete page;
    shown->show();
    program.router().go(QStringLiteral("/home"));
    return shot;
}

// A row of the list tapped: the real screen alone with its tour's first step over it.
QImage replayed(ScreensEnv& env, QSize size, const QString& row) {
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(size.width());
    program.router().go(QStringLiteral("/home/profile/intros"));
    auto* list = program.waitFor<zanth::intro::IntrosPage>();
    auto& tour = zanth::ServiceRegistry::instance().get<zanth::intro::IntroState>();
    // Rows are matched by their whole accessible name, so the text passed in has to equal it to
    // the letter, as "Календарь" does for the calendar. A row without a tap handler is passed over
    // rather than called.
    if (list)
        for (auto* tile : list->rows())
            if (tile->accessibleName() == row && tile->settings().onTap)
                tile->settings().onTap();
    // The tap opens a real screen before the tour can begin over it, and the limit here is 15000
    // against the 8000 of tourStep.
    settleUntil([&] {
        return shownBubble(program.window()) && tour.fadeProgress() >= 1 && tour.focusProgress() >= 1;
    }, 15000);
    // The hole's last frame painted.
    settle(300);
    const QImage shot = program.grab();
    tour.finish();
    // The replay page has to be gone before the router moves, or the program would be sent home
    // with the replay still open.
    settleUntil([&] { return !program.find<zanth::intro::IntroReplayPage>(); }, 3000);
    program.router().go(QStringLiteral("/home"));
    return shot;
}

// "Общее" of the messenger's list: the real messenger alone under its fixed title, the tour's first
// step over it.
QImage replayedMessenger(ScreensEnv& env, QSize size) {
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(size.width());
    program.router().go(QStringLiteral("/home/profile/intros/intros-messenger"));
    auto* list = program.waitFor<zanth::intro::IntrosMessengerPage>();
    // The row is taken by position, not by name: the first one replays the tour as a whole. The
    // emptiness test comes first because constFirst() must not be called on an empty list.
    if (list && !list->rows().isEmpty())
        list->rows().constFirst()->settings().onTap();
    auto& tour = zanth::ServiceRegistry::instance().get<zanth::intro::IntroState>();
    // The replay page itself is part of the condition, so a bubble shown without it does not end
    // the wait.
    settleUntil([&] {
        return program.find<zanth::intro::IntroReplayPage>() && shownBubble(program.window()) &&
               tour.fadeProgress() >= 1 && tour.focusProgress() >= 1;
    }, 15000);
    settle(300);
    const QImage shot = program.grab();
    tour.finish();
    // After a normal finish the page may already be gone, and then no key is sent.
    if (auto* page = program.find<zanth::intro::IntroReplayPage>()) {
        // A messenger that never got ready has no tour to step back: back leaves the replay.
        QKeyEvent back(QEvent::KeyPress, Qt::Key_Left, Qt::AltModifier);
        // sendEvent delivers at once and does not take ownership, which is why the event can live
        // on the stack. postEvent would need one allocated on the heap.
        QCoreApplication::sendEvent(page, &back);
    }
    settleUntil([&] { return !program.find<zanth::intro::IntroReplayPage>(); }, 3000);
    program.router().go(QStringLiteral("/home"));
    return shot;
}

QImage messengerStep(ScreensEnv& env, QSize size, int index) {
    return tourStep(env, zanth::IntroModule::messenger, size, index, false);
}

// One of the messenger tour's pictures alone, over the signed-in program (its own messages are the
// user's), once the part the tour reads last in it has its place.
QImage messengerMock(ScreensEnv& env, QSize size, const std::function<QWidget*(zanth::KitContext&)>& make,
                     const QString& lastKey) {
    // Called for its effect alone: the KitContext is taken from the registry once the program is
    // up and signed in. The program's window is not part of the picture.
    env.use<ProgramAtStand>().signedInAndUnlocked();
    auto& kit = zanth::ServiceRegistry::instance().get<zanth::KitContext>();
    // make returns a new widget without a parent, so the unique_ptr is its only owner and destroys
    // it on return, after the grab has been copied into an image.
    std::unique_ptr<QWidget> page(make(kit));
    // With this attribute show() still lays the page out and marks its children visible, which the
    // wait below tests, but no window appears on the screen.
    page->setAttribute(Qt::WA_DontShowOnScreen);
    page->resize(size);
    page->show();
    // Existing is not enough for the part named lastKey: it must be visible, have a width and lie
    // with its top edge at or below the page's top. A part still scrolled or slid above the page
    // maps to a negative y, and the wait goes on.
    settleUntil([&page, lastKey] {
        QWidget* part = page->findChild<QWidget*>(lastKey);
        return part && part->isVisible() && part->width() > 0 && part->mapTo(page.get(), QPoint(0, 0)).y() >= 0;
    }, 5000);
    settle(150);
    // The whole page is grabbed at the requested size, height included, unlike the shots of the
    // program's window.
    return page->grab().toImage();
}

// One row of the table below. name and label point at string literals, which live as long as the
// program, so copies of the struct can be kept freely; label holds UTF-8 text. make builds a fresh
// page on each call and hands it to the caller, and lastKey is the object name messengerMock waits
// for.
struct MessengerMockShot {
    const char* name;
    const char* label;
    std::function<QWidget*(zanth::KitContext&)> make;
    QString lastKey;
};

// Pairs each state of the mock pages with the key of a part that has to be in place in that state.
// A key that the state never shows would make messengerMock wait out its whole limit, so a changed
// flag may need a changed key.
QList<MessengerMockShot> messengerMockShots() {
    using zanth::messenger::MockContactSelectionPage;
    using zanth::messenger::MockGroupCreateAndUpdatePage;
    using zanth::messenger::MockMessengerPage;
    using zanth::messenger::MockRoomDetailsPage;
    using zanth::messenger::MockRoomPage;
    using zanth::messenger::MockRoomSelectionPage;
    // Returns a maker instead of a page: main(true, false) builds nothing until messengerMock
    // calls the result with a KitContext.
    const auto main = [](bool menu, bool folder) {
        return [menu, folder](zanth::KitContext& kit) -> QWidget* { return new MockMessengerPage(kit, menu, folder); };
    };
    // The flags are captured by value, because the locals they come from are gone by the time the
    // maker runs.
    const auto room = [](MockRoomPage::Flags flags) {
        return [flags](zanth::KitContext& kit) -> QWidget* { return new MockRoomPage(kit, flags); };
    };
    MockRoomPage::Flags highlight;
    highlight.highlightMessage = true;
    MockRoomPage::Flags forwarded;
    forwarded.forwardedMessage = true;
    // link and dialog both start as copies of forwarded, so they carry forwardedMessage as well as
    // their own flag. dialog is not built on link, so it leaves showLinkMessage at its default.
    MockRoomPage::Flags link = forwarded;
    link.showLinkMessage = true;
    MockRoomPage::Flags dialog = forwarded;
    dialog.showLinkDialog = true;
    MockRoomPage::Flags selected;
    selected.showSelectedMessage = true;
    MockRoomPage::Flags snack;
    snack.showFavoriteSnackBar = true;
    MockContactSelectionPage::Flags search;
    search.searchText = QStringLiteral("Ста");
    search.title = QStringLiteral("Выберите пользователей");
    MockContactSelectionPage::Flags chosen;
    chosen.showSelectedUsers = chosen.showFilterChips = chosen.showFoundUsers = true;
    chosen.title = QStringLiteral("Выберите пользователей (3)");
    const auto contacts = [](MockContactSelectionPage::Flags flags) {
        return [flags](zanth::KitContext& kit) -> QWidget* { return new MockContactSelectionPage(kit, flags); };
    };
    return {
        {"intro_mock_messenger", "Обучение по мессенджеру: главная страница", main(false, false),
         MockMessengerPage::messengerIntroFavoriteRoomKey},
        {"intro_mock_messenger_menu", "Обучение по мессенджеру: меню создания", main(true, false),
         MockMessengerPage::messengerIntroIconCreateExpandedKey},
        {"intro_mock_messenger_menu_folder", "Обучение по мессенджеру: меню создания с папкой", main(true, true),
         MockMessengerPage::messengerIntroIconCreateExpandedKey},
        {"intro_mock_room", "Обучение по мессенджеру: чат", room({}), MockRoomPage::messengerIntroForwardMessageKey},
        {"intro_mock_room_highlight", "Обучение по мессенджеру: подсвеченное сообщение", room(highlight),
         MockRoomPage::messengerIntroHighlightMessageKey},
        {"intro_mock_room_forwarded", "Обучение по мессенджеру: пересланное сообщение", room(forwarded),
         MockRoomPage::messengerIntroForwardMessageKey},
        {"intro_mock_room_link", "Обучение по мессенджеру: ссылка в чате", room(link),
         MockRoomPage::messengerIntroFollowingALinkKey},
        {"intro_mock_room_link_dialog", "Обучение по мессенджеру: переход по ссылке", room(dialog),
         MockRoomPage::messengerIntroFollowingALinkDialogKey},
        {"intro_mock_room_selected", "Обучение по мессенджеру: меню сообщения", room(selected),
         MockRoomPage::messengerIntroSelectedMessageKey},
        {"intro_mock_room_snack", "Обучение по мессенджеру: сообщение в избранном", room(snack),
         MockRoomPage::messengerIntroFavoriteSnackBarKey},
        {"intro_mock_room_selection", "Обучение по мессенджеру: выбор чатов для пересылки",
         [](zanth::KitContext& kit) -> QWidget* { return new MockRoomSelectionPage(kit, false); },
         MockRoomSelectionPage::messengerIntroRoomSelectionKey},
        {"intro_mock_room_selection_dialog", "Обучение по мессенджеру: подтверждение пересылки",
         [](zanth::KitContext& kit) -> QWidget* { return new MockRoomSelectionPage(kit, true); },
         MockRoomSelectionPage::messengerIntroForwardMessageDialogKey},
        {"intro_mock_room_details", "Обучение по мессенджеру: сведения о группе",
         [](zanth::KitContext& kit) -> QWidget* { return new MockRoomDetailsPage(kit, false); },
         MockRoomDetailsPage::messengerIntroRoomDetailsTabBarKey},
        {"intro_mock_room_details_card", "Обучение по мессенджеру: меню вложения",
         [](zanth::KitContext& kit) -> QWidget* { return new MockRoomDetailsPage(kit, true); },
         MockRoomDetailsPage::messengerIntroSelectedCardKey},
        {"intro_mock_contacts_search", "Обучение по мессенджеру: фильтры поиска участников", contacts(search),
         MockContactSelectionPage::messengerIntroFoundRoleKey},
        {"intro_mock_contacts_chosen", "Обучение по мессенджеру: выбранные участники", contacts(chosen),
         MockContactSelectionPage::messengerIntroGlobalSearchKey},
        {"intro_mock_group", "Обучение по мессенджеру: новая группа",
         [](zanth::KitContext& kit) -> QWidget* { return new MockGroupCreateAndUpdatePage(kit); },
         MockGroupCreateAndUpdatePage::messengerIntroInputGroupDescrKey},
    };
}

} // namespace

// The functions appended here run after this one has returned. They hold env by reference, so it
// has to outlive the list, and take indexes and strings by value, since those locals are gone by
// then.
void addIntroShots(QList<Shot>& shots, ScreensEnv& env) {
    // Steps count from 0 and names from 1: index 0 becomes intro_calendar_1 and index 5 becomes
    // intro_calendar_6. The upper bound has to stay within the number of steps the tour has.
    for (int index = 0; index < 6; ++index)
        shots.append({QStringLiteral("intro_calendar_%1").arg(index + 1),
                      QStringLiteral("Обучение по календарю: шаг %1").arg(index + 1), kWide,
                      [&env, index](QSize size) { return calendarStep(env, size, index, false); }});
    shots.append({QStringLiteral("intro_calendar_1_narrow"), QStringLiteral("Обучение по календарю в окне 639 точек"),
                  QSize(639, 900), [&env](QSize size) { return calendarStep(env, size, 0, false); }});
    // Index 4 is the step that intro_calendar_5 also shows, so the two pictures differ in the
    // graphics setting alone.
    shots.append({QStringLiteral("intro_calendar_5_optimized"),
                  QStringLiteral("Обучение по календарю без размытия (оптимизированная графика)"), kWide,
                  [&env](QSize size) { return calendarStep(env, size, 4, true); }});
    for (int index = 0; index < 8; ++index)
        shots.append({QStringLiteral("intro_score_%1").arg(index + 1),
                      QStringLiteral("Обучение по балльной мотивации: шаг %1").arg(index + 1), kWide,
                      [&env, index](QSize size) { return scoreStep(env, size, index); }});
    shots.append({QStringLiteral("intro_score_1_narrow"),
                  QStringLiteral("Обучение по балльной мотивации в окне 639 точек"), QSize(639, 900),
                  [&env](QSize size) { return scoreStep(env, size, 0); }});
    const QString list = QStringLiteral("/home/profile/intros");
    shots.append({QStringLiteral("intros_page"), QStringLiteral("Как пользоваться приложением"), kWide,
                  [&env, list](QSize size) { return introsList(env, size, list, false); }});
    shots.append({QStringLiteral("intros_page_vesk"), QStringLiteral("Как пользоваться приложением: Вескполис"), kWide,
                  [&env, list](QSize size) {
                      // The answer is replaced in the page's context only; the program itself goes
                      // on offering the calendar.
                      return introsList(env, size, list, false, [](zanth::intro::IntrosPagesContext& c) {
                          c.offersCalendar = [] { return false; };
                      });
                  }});
    shots.append({QStringLiteral("intros_page_no_score"),
                  QStringLiteral("Как пользоваться приложением без баллов за квартал"), kWide,
                  [&env, list](QSize size) {
                      return introsList(env, size, list, false, [](zanth::intro::IntrosPagesContext& c) {
                          c.haveScoreCurrentQuarter = [] { return false; };
                      });
                  }});
    shots.append({QStringLiteral("intros_messenger_page"), QStringLiteral("Как пользоваться мессенджером"), kWide,
                  [&env, list](QSize size) {
                      // The joined location is /home/profile/intros/intros-messenger, the one
                      // replayedMessenger opens too. true makes introsList wait for the
                      // messenger's page type.
                      return introsList(env, size, list + QStringLiteral("/intros-messenger"), true);
                  }});
    shots.append({QStringLiteral("intros_replay_calendar"), QStringLiteral("Повтор обучения по календарю"), kWide,
                  [&env](QSize size) { return replayed(env, size, QStringLiteral("Календарь")); }});
    shots.append({QStringLiteral("intros_replay_score"), QStringLiteral("Повтор обучения по балльной мотивации"), kWide,
                  [&env](QSize size) { return replayed(env, size, QStringLiteral("Балльная мотивация")); }});
    shots.append({QStringLiteral("intros_replay_messenger"), QStringLiteral("Повтор обучения по мессенджеру"), kWide,
                  [&env](QSize size) { return replayedMessenger(env, size); }});
    shots.append({QStringLiteral("intro_score_1_optimized"),
                  QStringLiteral("Обучение по балльной мотивации без размытия (оптимизированная графика)"), kWide,
                  [&env](QSize size) { return scoreStep(env, size, 0, true); }});
    for (int index = 0; index < 24; ++index)
        shots.append({QStringLiteral("intro_messenger_%1").arg(index + 1),
                      QStringLiteral("Обучение по мессенджеру: шаг %1").arg(index + 1), kWide,
                      [&env, index](QSize size) { return messengerStep(env, size, index); }});
    // The temporary list lives until the loop ends, but the shots are taken later, so each
    // function keeps its own copy of the row.
    for (const MessengerMockShot& mock : messengerMockShots())
        shots.append({QString::fromLatin1(mock.name), QString::fromUtf8(mock.label), kWide,
                      [&env, mock](QSize size) { return messengerMock(env, size, mock.make, mock.lastKey); }});
}

// Being at namespace scope, this object is constructed during static initialization, which hands
// over the area's name and the function that fills it. Nothing in this file calls addIntroShots
// directly.
const ShotsArea kIntroShotsArea(QStringLiteral("intro"), addIntroShots);

} // namespace screens
