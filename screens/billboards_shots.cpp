/*
 * Brings the program to chosen states of the ads board, from the list and its filters to single
 * ads, own ads, the creation wizard and the edit form, and grabs a picture of each. The helpers
 * build on one another: boardPage signs in and opens the board, boardAlone, adPage and ownPage go
 * on from there, and creationShot and editPage run a callback that puts their page into the wanted
 * state. The shots share the board's state in the service registry and the stand's delay and
 * failure settings. Requests are spawned, and the code then polls the state until it shows the
 * result. What a shot slows down, empties or opens over the page is undone after its picture is
 * taken, so that later shots start from a usable board.
 */
#include "program_at_stand.h"
#include "screens_paths.h"
#include "shots.h"

#include "zanth_billboards/pages/billboard_create_page.h"
#include "zanth_billboards/pages/billboard_edit_page.h"
#include "zanth_billboards/pages/billboard_page.h"
#include "zanth_billboards/stores/billboard_create_state.h"
#include "zanth_billboards/stores/billboard_editing_state.h"
#include "zanth_billboards/pages/billboards_main_page.h"
#include "zanth_billboards/services/billboards_repository.h"
#include "zanth_billboards/stores/billboard_state.h"
#include "zanth_billboards/stores/billboards_my_state.h"
#include "zanth_billboards/stores/billboards_state.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/ui/kit/bottom_sheet_page_wrapper.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/utils/async/spawn.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace screens {

namespace {

using zanth::billboards::BillboardsState;

// Looked up on each call, so no reference to the state is kept here between shots.
BillboardsState& board() { return zanth::ServiceRegistry::instance().get<BillboardsState>(); }

// Finds the first visible widget of the type, in whichever window it sits, so dialogs and sheets
// with a window of their own are found as well. Without a name, widgets of any name match. The
// windows themselves are not tested, only their descendants. Null means that none is visible now,
// which lets callers poll with it while a page is being built.
template <typename T> T* shown(const QString& name = {}) {
    for (QWidget* top : QApplication::topLevelWidgets())
        for (T* widget : top->findChildren<T*>(name))
            if (widget->isVisible())
                return widget;
    return nullptr;
}

// The board from the services grid's route, its first page in.
ProgramAtStand* boardPage(ScreensEnv& env, QSize size, const QByteArray& delay = "0") {
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(size.width());
    // Sent before the board is opened, so that the delay already holds for its requests. The
    // default also clears a delay left by an earlier shot. The bytes are pasted in as a bare
    // number: "3000" gives {"ms": 3000}.
    program.stand().control("PUT", QStringLiteral("/_stand/billboards/delay"), "{\"ms\": " + delay + "}");
    zanth::nav::goToBillboardsPage(program.router());
    program.reach(QStringLiteral("/services/billboards"));
    // With a delay the loading state is itself the picture, so the wait is skipped. Otherwise
    // three things have to hold: a total has come, no load is running, and the categories are in,
    // which the creation wizard later picks from.
    if (delay == "0")
        settleUntil([] { return board().totalCount().has_value() && !board().isLoading() && !board().availableCategory().isEmpty(); });
    settle(400);
    return &program;
}

void closeOverlay(ProgramAtStand& program) {
    // The key goes to the focused widget, as a real key press would, and to the main window when
    // nothing has the focus.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &program.window(), Qt::Key_Escape);
    settle(400);
}

// One ad's page: the first of another's or of one's own from the list.
ProgramAtStand* adPage(ScreensEnv& env, QSize size, bool own) {
    // Each call starts from the board, because the ad is chosen from the list the board has
    // loaded.
    ProgramAtStand* program = boardPage(env, size);
    if (own) {
        // One's own ad need not be on the first page of the list, so a search by its title brings
        // it in.
        board().searchController().setText(QStringLiteral("Велосипед складной"));
        zanth::spawn(nullptr, board().search(), "the shots' search");
        settleUntil([] { return !board().isLoading() && !board().billboards().isEmpty(); });
    }
    // A copy of the list, so a reload of the board cannot change it under the loop below.
    const QList<zanth::billboards::BillboardPtr> ads = board().billboards();
    zanth::billboards::BillboardPtr chosen;
    // Comparing the author test with `own` serves both cases: with true the signed-in account's
    // ads pass, with false everyone else's. Ads without an author or without photos are passed
    // over in either case.
    for (const auto& ad : ads)
        if (ad->author() && (ad->author()->upn == QStringLiteral("ivan.petrov@go.lumo.test")) == own && ad->hasPhotos()) {
            chosen = ad;
            break;
        }
    // Author and photos are a preference, not a condition: if no ad meets them, the first of the
    // list is opened.
    if (!chosen && !ads.isEmpty())
        chosen = ads.first();
    auto* main = shown<zanth::billboards::BillboardsMainPage>();
    Q_UNUSED(main);
    // An ad with id 101 gives the path /services/billboards/billboard/101. An empty list gives -1,
    // so the navigation still takes place, with an id that came from no ad.
    program->router().go(QStringLiteral("/services/billboards/billboard/") + QString::number(chosen ? *chosen->id() : -1));
    // The page is looked up again in each round, since the navigation may not have built it yet.
    // Having stopped loading is not enough: a load that brought no ad would pass as well, so the
    // ad itself is asked for too.
    settleUntil([] {
        auto* page = shown<zanth::billboards::BillboardPage>();
        return page && !page->state().isLoading() && page->state().billboard();
    });
    settle(600);
    return program;
}

// The board alone, so that the own ads open anew after an earlier shot of them.
ProgramAtStand* boardAlone(ScreensEnv& env, QSize size) {
    ProgramAtStand* program = boardPage(env, size);
    program->router().go(QStringLiteral("/services/billboards"));
    settle(300);
    return program;
}

// The own ads from the board's "Мои объявления", with the stand's replies `delay` ms late.
ProgramAtStand* ownPage(ScreensEnv& env, QSize size, const QByteArray& delay = "0") {
    // The board is opened without a delay first. Only then is the delay set, so it slows the own
    // ads' requests and not the sign-in or the board.
    ProgramAtStand* program = boardAlone(env, size);
    program->stand().control("PUT", QStringLiteral("/_stand/billboards/delay"), "{\"ms\": " + delay + "}");
    program->router().go(QStringLiteral("/services/billboards/billboards-my"));
    auto& own = zanth::ServiceRegistry::instance().get<zanth::billboards::BillboardsMyState>();
    // As on the board, a delayed page is drawn while it loads, so only the undelayed one is waited
    // for.
    if (delay == "0")
        settleUntil([&own] { return own.totalCount().has_value() && !own.isLoading(); });
    settle(600);
    return program;
}

// The creation opened anew from the board, walked by `walk` before the shot.
QImage creationShot(ScreensEnv& env, QSize size, const std::function<void(zanth::billboards::BillboardCreatePage&)>& walk) {
    // Starting from the board closes a wizard that an earlier shot left half filled.
    ProgramAtStand* program = boardAlone(env, size);
    program->router().go(QStringLiteral("/services/billboards/create-billboard"));
    settleUntil([] { return shown<zanth::billboards::BillboardCreatePage>() != nullptr; });
    settle(400);
    // Without a visible wizard `walk` is left out and the window is drawn as it stands. The
    // callback runs to its end before the picture, so it may use references to the caller's
    // locals.
    if (auto* wizard = shown<zanth::billboards::BillboardCreatePage>()) {
        walk(*wizard);
        settle(600);
    }
    return program->grab();
}

// Up to the photos: a category, the texts, Москва and "Отдаю".
void toPhotos(zanth::billboards::BillboardCreatePage& wizard, const QString& title) {
    using zanth::billboards::BillboardCreateSteps;
    // Works on the wizard's state directly and not through clicks, so the shots do not depend on
    // where the buttons of each step are.
    auto& state = wizard.state();
    const auto categories = board().availableCategory();
    if (!categories.isEmpty())
        state.setBillboardCategory(categories.first());
    // The step is opened before its fields are used, because titleField() can be null. The texts
    // are then left out, and the other choices are still made.
    state.setStep(BillboardCreateSteps::titleAndDescriptionStep);
    settle(200);
    if (state.titleField()) {
        // The one check above stands for both fields, so the title and the description have to
        // exist together.
        state.titleField()->controller()->setText(title);
        state.descriptionField()->controller()->setText(QStringLiteral("Складной, колёса 20 дюймов, почти не ездил."));
    }
    state.setBillboardCity(zanth::City{1, QStringLiteral("77"), QStringLiteral("Москва")});
    // Comes after both texts and the city are in, so the state takes over finished values and not
    // half-typed ones.
    state.setTitleAndDescription();
    state.setOfferType(zanth::billboards::OfferType::give);
    // The wizard is left at the photos. Callers that want another step set it after this call,
    // either back to the texts or on to the preview.
    state.setStep(BillboardCreateSteps::attachPhotosStep);
}

// Two of the stand's drawn photos, as if picked.
QList<zanth::PickedFile> standPhotos() {
    // The photos are found relative to the folder of the showcase file. If that were
    // /data/world/main.json, the first photo would be
    // /data/world/../billboards/photos/photo03.png.
    const QDir fixtures = QFileInfo(QString::fromUtf8(screens_paths::showcaseWorld())).dir();
    QList<zanth::PickedFile> files;
    for (const char* name : {"photo03.png", "photo12.png"})
        files << zanth::PickedFile::fromPath(fixtures.absoluteFilePath(QStringLiteral("../billboards/photos/") + QString::fromUtf8(name)));
    return files;
}

// The own ad's edit page from its pencil, its form filled, walked by `walk` before the shot.
ProgramAtStand* editPage(ScreensEnv& env, QSize size, const std::function<void(zanth::billboards::BillboardEditPage&)>& walk) {
    using zanth::billboards::BillboardEditPage;
    // Only one's own ad will do here, hence the `true`, which makes adPage search for it.
    ProgramAtStand* program = adPage(env, size, true);
    if (auto* page = shown<zanth::billboards::BillboardPage>())
        page->openEditing();
    // The form is ready once its title field exists and the categories have come. A `walk` called
    // earlier could meet a null field.
    settleUntil([] {
        auto* edit = shown<BillboardEditPage>();
        return edit && edit->state().titleField() && edit->categories();
    });
    if (auto* edit = shown<BillboardEditPage>())
        walk(*edit);
    // The photos' pictures in, stored and picked alike.
    settleUntil([] {
        auto* edit = shown<BillboardEditPage>();
        if (!edit)
            return true;
        for (auto* tile : edit->findChildren<QWidget*>(QStringLiteral("BillboardEditPhoto")))
            for (auto* picture : tile->findChildren<zanth::UIImageView*>())
                if (picture->state() == zanth::UIImageView::State::loading)
                    return false;
        return true;
    });
    settle(500);
    return program;
}

// The edit page with an alert of the photo rules over it; the alert is closed after the shot.
QImage photoRuleShot(ScreensEnv& env, QSize size, QList<zanth::PickedFile> picked) {
    // The callback keeps its own copy of the picked files. It waits for the alert and not for the
    // adding to finish, because the alert is what has to be in the picture.
    ProgramAtStand* program = editPage(env, size, [picked](zanth::billboards::BillboardEditPage& edit) {
        zanth::spawn(nullptr, edit.state().addPhotos(picked), "the shots' photos");
        settleUntil([] { return shown<zanth::ZanthAlertDialog>() != nullptr; });
    });
    // Grabbed before Escape is sent, since closing takes the alert out of the window.
    QImage shot = program->grab();
    closeOverlay(*program);
    return shot;
}

} // namespace

void addBillboardEditShots(QList<Shot>& shots, ScreensEnv& env) {
    using zanth::billboards::BillboardEditPage;
    // The callback is empty because the form as it was loaded is the picture.
    shots.append({QStringLiteral("billboard_edit"), QStringLiteral("Редактирование объявления"), kWide,
                  [&env](QSize size) { return editPage(env, size, [](BillboardEditPage&) {})->grab(); }});
    shots.append({QStringLiteral("billboard_edit_invalid"), QStringLiteral("Редактирование: короткое название, нет обложки"), kWide,
                  [&env](QSize size) {
                      return editPage(env, size, [](BillboardEditPage& edit) {
                          // Three letters make a title too short for the form, and the cover is
                          // taken away below, so both complaints can be seen in one picture.
                          edit.state().titleField()->controller()->setText(QStringLiteral("Вел"));
                          if (const auto cover = edit.state().coverPhoto())
                              edit.state().deletePhoto(*cover);
                          // Both changes have to have reached the state before the picture: the
                          // cover gone and the form no longer valid.
                          settleUntil([&edit] { return !edit.state().coverPhoto() && !edit.state().isValid(); });
                      })->grab();
                  }});
    shots.append({QStringLiteral("billboard_edit_photos"), QStringLiteral("Редактирование: новые и сохранённые фото"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand* program = editPage(env, size, [](BillboardEditPage& edit) {
                          zanth::spawn(nullptr, edit.state().addPhotos(standPhotos()), "the shots' photos");
                          // standPhotos gives two files, so a size of 2 means that both are
                          // attached. Until then first() below could be called on an empty list.
                          settleUntil([&edit] { return edit.state().attachedFiles().size() == 2; });
                          edit.state().setCoverPhoto(edit.state().attachedFiles().first());
                          settleUntil([&edit] { return edit.state().isValid(); });
                      });
                      // Down to the photos, once the grid is in.
                      if (auto* frame = shown<zanth::BottomSheetPageWrapper>(QStringLiteral("BillboardEditFrame"))) {
                          QScrollBar* bar = frame->scrollView()->verticalScrollBar();
                          // A scroll bar cuts values off at its range. Before the page is laid out
                          // the maximum is 0, and scrolling to the end would leave the view at the
                          // top.
                          settleUntil([bar] { return bar->maximum() > 0; });
                          bar->setValue(bar->maximum());
                          settleUntil([bar] { return bar->value() == bar->maximum(); });
                          settle(300);
                      }
                      return program->grab();
                  }});
    shots.append({QStringLiteral("billboard_photos_limit_dialog"), QStringLiteral("Превышен лимит фото"), kWide,
                  [&env](QSize size) {
                      QList<zanth::PickedFile> eleven;
                      // Photos are added in pairs, so the size goes 0, 2, 4 and so on to 10, which
                      // is still below 11. One more pair follows, and the list ends at 12 files.
                      while (eleven.size() < 11)
                          eleven << standPhotos();
                      return photoRuleShot(env, size, eleven);
                  }});
    shots.append({QStringLiteral("billboard_photos_format_dialog"), QStringLiteral("Фото не того формата"), kWide,
                  [&env](QSize size) {
                      // A single file, so the number of photos cannot be what raises the alert.
                      // Its .gif ending sets it apart from the .png files the other shots pick.
                      return photoRuleShot(env, size, {zanth::PickedFile::fromPath(QStringLiteral("/tmp/moving.gif"))});
                  }});
}

void addBillboardsShots(QList<Shot>& shots, ScreensEnv& env) {
    shots.append({QStringLiteral("billboards_main"), QStringLiteral("Доска объявлений: первая страница"), kWide,
                  [&env](QSize size) { return boardPage(env, size)->grab(); }});
    shots.append({QStringLiteral("billboards_main_loading"), QStringLiteral("Доска объявлений: загрузка"), kWide,
                  [&env](QSize size) {
                      // boardPage returns without waiting for the list when a delay is given, so
                      // the grab that follows catches the loading state.
                      ProgramAtStand* program = boardPage(env, size, "3000");
                      QImage shot = program->grab();
                      // The delay is cleared before the release, so that requests sent from then
                      // on are not held up again.
                      program->stand().control("PUT", QStringLiteral("/_stand/billboards/delay"), R"({"ms": 0})");
                      program->stand().control("POST", QStringLiteral("/_stand/release"));
                      return shot;
                  }});
    shots.append({QStringLiteral("billboards_main_empty"), QStringLiteral("Доска объявлений: ничего не найдено"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand* program = boardPage(env, size);
                      board().searchController().setText(QStringLiteral("ничего такого нет"));
                      zanth::spawn(nullptr, board().search(), "the shots' search");
                      // Unlike in adPage, the wait does not ask for a filled list, since an empty
                      // one is the aim here.
                      settleUntil([] { return !board().isLoading(); });
                      settle(400);
                      return program->grab();
                  }});
    shots.append({QStringLiteral("billboards_main_error"), QStringLiteral("Доска объявлений: список не загрузился"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand* program = boardPage(env, size);
                      // Set once the board has loaded, so the one failure falls on the refresh
                      // below and not on the requests that open the board.
                      program->stand().control("PUT", QStringLiteral("/_stand/billboards/fail"), R"({"count": 1})");
                      zanth::spawn(nullptr, board().refresh(), "the shots' refresh");
                      settleUntil([] { return !board().isLoading(); });
                      settle(400);
                      return program->grab();
                  }});
    shots.append({QStringLiteral("billboards_filter_sheet"), QStringLiteral("Доска объявлений: фильтры"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand* program = boardPage(env, size);
                      shown<zanth::billboards::BillboardsMainPage>()->openFilter();
                      settle(800);
                      QImage shot = program->grab();
                      // The sheet lies over the board and would otherwise still be there in the
                      // next shot.
                      closeOverlay(*program);
                      return shot;
                  }});
    shots.append({QStringLiteral("billboards_filter_cities"), QStringLiteral("Доска объявлений: города"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand* program = boardPage(env, size);
                      // Opened by its route, so the filter sheet need not be opened first.
                      program->router().go(QStringLiteral("/services/billboards/billboards-filter-cities"));
                      settle(600);
                      return program->grab();
                  }});
    shots.append({QStringLiteral("billboards_info"), QStringLiteral("Доска объявлений: правила"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand* program = boardPage(env, size);
                      program->router().go(QStringLiteral("/services/billboards/info"));
                      settle(600);
                      return program->grab();
                  }});
    shots.append({QStringLiteral("billboard_page"), QStringLiteral("Объявление коллеги"), kWide,
                  [&env](QSize size) { return adPage(env, size, false)->grab(); }});
    shots.append({QStringLiteral("billboard_page_own"), QStringLiteral("Своё объявление"), kWide,
                  [&env](QSize size) { return adPage(env, size, true)->grab(); }});
    shots.append({QStringLiteral("billboard_page_missing"), QStringLiteral("Объявление не найдено"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand* program = boardPage(env, size);
                      // "abc" is no number, so no ad can have it as its id. The wait below
                      // therefore asks only for the end of loading: waiting for an ad, as adPage
                      // does, would run to its limit.
                      program->router().go(QStringLiteral("/services/billboards/billboard/abc"));
                      settleUntil([] {
                          auto* page = shown<zanth::billboards::BillboardPage>();
                          return page && !page->state().isLoading();
                      });
                      settle(400);
                      return program->grab();
                  }});
    shots.append({QStringLiteral("billboard_page_loading"), QStringLiteral("Объявление загружается"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand* program = boardPage(env, size);
                      // Comes after boardPage, which has loaded the board at full speed, so only
                      // the ad's own request is slow.
                      program->stand().control("PUT", QStringLiteral("/_stand/billboards/delay"), R"({"ms": 3000})");
                      program->router().go(QStringLiteral("/services/billboards/billboard/101"));
                      // This pause has to stay well below the delay of 3000 ms, or the ad would be
                      // in before the picture is taken.
                      settle(500);
                      QImage shot = program->grab();
                      program->stand().control("PUT", QStringLiteral("/_stand/billboards/delay"), R"({"ms": 0})");
                      program->stand().control("POST", QStringLiteral("/_stand/release"));
                      return shot;
                  }});
    shots.append({QStringLiteral("billboard_delete_dialog"), QStringLiteral("Удаление своего объявления"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand* program = adPage(env, size, true);
                      // This only brings up the question. It is closed with Escape after the
                      // picture and never confirmed, so the ad stays for the other shots of one's
                      // own ads.
                      if (auto* page = shown<zanth::billboards::BillboardPage>())
                          page->askToDelete();
                      settle(700);
                      QImage shot = program->grab();
                      closeOverlay(*program);
                      return shot;
                  }});
}

void addOwnBillboardsShots(QList<Shot>& shots, ScreensEnv& env) {
    shots.append({QStringLiteral("billboards_my"), QStringLiteral("Мои объявления"), kWide,
                  [&env](QSize size) { return ownPage(env, size)->grab(); }});
    shots.append({QStringLiteral("billboards_my_loading"), QStringLiteral("Мои объявления: загрузка"), kWide,
                  [&env](QSize size) {
                      // Here the delay is still in force when the picture is taken. The calls
                      // after the grab lift it and let the held replies go, so the next shot does
                      // not start behind them.
                      ProgramAtStand* program = ownPage(env, size, "3000");
                      QImage shot = program->grab();
                      program->stand().control("PUT", QStringLiteral("/_stand/billboards/delay"), R"({"ms": 0})");
                      program->stand().control("POST", QStringLiteral("/_stand/release"));
                      return shot;
                  }});
    // A first load that failed shows the place for a first ad, as having none does.
    shots.append({QStringLiteral("billboards_my_empty"), QStringLiteral("Мои объявления: пусто"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand* program = boardAlone(env, size);
                      // Set between opening the board and going to the own ads, so the failure
                      // hits their first load.
                      program->stand().control("PUT", QStringLiteral("/_stand/billboards/fail"), R"({"count": 1})");
                      program->router().go(QStringLiteral("/services/billboards/billboards-my"));
                      auto& own = zanth::ServiceRegistry::instance().get<zanth::billboards::BillboardsMyState>();
                      // Only the end of loading is waited for. ownPage also asks for a total,
                      // which a failed load does not bring.
                      settleUntil([&own] { return !own.isLoading(); });
                      settle(600);
                      return program->grab();
                  }});
}

void addBillboardCreationShots(QList<Shot>& shots, ScreensEnv& env) {
    using zanth::billboards::BillboardCreatePage;
    using zanth::billboards::BillboardCreateSteps;
    shots.append({QStringLiteral("billboard_create_categories"), QStringLiteral("Создание объявления: категория"), kWide,
                  [&env](QSize size) {
                      return creationShot(env, size, [](BillboardCreatePage& wizard) {
                          const auto categories = board().availableCategory();
                          // Takes the third category, and only if there are at least three. With
                          // fewer, the step is drawn with nothing chosen.
                          if (categories.size() > 2)
                              wizard.state().setBillboardCategory(categories[2]);
                      });
                  }});
    shots.append({QStringLiteral("billboard_create_no_categories"), QStringLiteral("Создание объявления: категорий нет"), kWide,
                  [&env](QSize size) {
                      // Declared outside the callback, because the categories are saved while the
                      // wizard is open and needed again after creationShot has returned.
                      QList<zanth::billboards::BillboardCategory> held;
                      QImage shot = creationShot(env, size, [&held](BillboardCreatePage&) {
                          held = board().availableCategory();
                          // Emptied only once the wizard is open: boardPage waits for categories
                          // on the way there, and with none it would wait to its limit.
                          board().bindableAvailableCategory().setValue({});
                          settleUntil([] { return shown<QWidget>(QStringLiteral("BillboardCreateCategories")) &&
                                                  board().availableCategory().isEmpty(); });
                      });
                      // The board's categories come back for the shots after this one.
                      board().bindableAvailableCategory().setValue(held);
                      return shot;
                  }});
    shots.append({QStringLiteral("billboard_create_texts_invalid"), QStringLiteral("Создание объявления: короткое название"), kWide,
                  [&env](QSize size) {
                      return creationShot(env, size, [](BillboardCreatePage& wizard) {
                          toPhotos(wizard, QStringLiteral("Вел"));
                          // toPhotos ends at the photos, so the step is set back to show the short
                          // title that it has filled in.
                          wizard.state().setStep(BillboardCreateSteps::titleAndDescriptionStep);
                      });
                  }});
    shots.append({QStringLiteral("billboard_create_photos"), QStringLiteral("Создание объявления: фото и обложка"), kWide,
                  [&env](QSize size) {
                      return creationShot(env, size, [](BillboardCreatePage& wizard) {
                          toPhotos(wizard, QStringLiteral("Велосипед складной"));
                          zanth::spawn(nullptr, wizard.state().addPhotos(standPhotos()), "the shots' photos");
                          settle(200);
                          // A cover can only be chosen from attached files, so the choice is left
                          // out if none has come in yet. Taking the last one shows that the cover
                          // need not be the first photo.
                          if (!wizard.state().attachFiles().isEmpty())
                              wizard.state().setCoverPhoto(wizard.state().attachFiles().last());
                      });
                  }});
    shots.append({QStringLiteral("billboard_create_preview"), QStringLiteral("Создание объявления: предпросмотр"), kWide,
                  [&env](QSize size) {
                      return creationShot(env, size, [](BillboardCreatePage& wizard) {
                          toPhotos(wizard, QStringLiteral("Велосипед складной"));
                          zanth::spawn(nullptr, wizard.state().addPhotos(standPhotos()), "the shots' photos");
                          settle(200);
                          if (!wizard.state().attachFiles().isEmpty())
                              wizard.state().setCoverPhoto(wizard.state().attachFiles().first());
                          // Set last, so that the preview is built with the photos and the cover
                          // already in the state.
                          wizard.state().setStep(BillboardCreateSteps::previewStep);
                      });
                  }});
    shots.append({QStringLiteral("billboard_create_sending"), QStringLiteral("Создание объявления: отправка"), kWide,
                  [&env](QSize size) {
                      return creationShot(env, size, [](BillboardCreatePage& wizard) {
                          toPhotos(wizard, QStringLiteral("Велосипед складной"));
                          wizard.state().setStep(BillboardCreateSteps::previewStep);
                          // The sending as the page shows it, without an ad left on the stand.
                          wizard.state().setLoading(true);
                          // The button may not exist yet or may not have followed the state, so
                          // both are checked before the picture is taken.
                          settleUntil([&wizard] { return wizard.button() && wizard.button()->settings().loading; });
                      });
                  }});
    shots.append({QStringLiteral("billboard_create_success"), QStringLiteral("Объявление отправлено на проверку"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand* program = nullptr;
                      QImage shot = creationShot(env, size, [](BillboardCreatePage& wizard) {
                          toPhotos(wizard, QStringLiteral("Велосипед складной"));
                          wizard.state().setStep(BillboardCreateSteps::previewStep);
                          // Sending waits until the state counts as valid. The dialog waited for
                          // below appears only once an ad has been created.
                          settleUntil([&wizard] { return wizard.state().isValid(); });
                          // This really sends the ad, so the stand holds one ad more until the
                          // removal below.
                          wizard.next();
                          settleUntil([] { return shown<zanth::ZanthAlertDialog>(QStringLiteral("BillboardCreatedDialog")) != nullptr; });
                      });
                      program = &env.use<ProgramAtStand>();
                      // creationShot has already taken the picture, so the dialog can go. Once it
                      // is closed, the program is expected at the new ad's page, and its path
                      // gives the id.
                      closeOverlay(*program);
                      // The new ad goes again, so that the own ads draw the same in any order of shots.
                      const QString at = QStringLiteral("/services/billboards/billboard/");
                      settleUntil([program, at] { return program->router().location().startsWith(at); });
                      bool ok = false;
                      // Cuts the id out of the path: from
                      // /services/billboards/billboard/215?tab=1, mid() leaves 215?tab=1 and
                      // section() leaves 215. If the rest is no number, `ok` is false and nothing
                      // is removed.
                      const qint64 id = program->router().location().mid(at.size()).section(QLatin1Char('?'), 0, 0).toLongLong(&ok);
                      if (ok) {
                          auto& ads = zanth::ServiceRegistry::instance().get<zanth::billboards::BillboardsRepository>();
                          bool removed = false;
                          zanth::spawn(nullptr, [&ads, id, &removed]() -> QCoro::Task<void> {
                              auto removing = ads.removeBillboard(id);
                              co_await std::move(removing);
                              // Reached only after the removal has finished, so the flag means
                              // that the ad is gone and not merely that the request was sent.
                              removed = true;
                          }, "the shots' cleanup");
                          // Besides waiting for the removal, this keeps `removed` alive while the
                          // spawned task still holds a reference to it.
                          settleUntil([&removed] { return removed; });
                      }
                      return shot;
                  }});
}

// The four areas of this file are constructed in the order in which they are written: edit,
// creation, own ads, board.
const ShotsArea kBillboardEditShotsArea(QStringLiteral("billboard_edit"), addBillboardEditShots);

const ShotsArea kBillboardCreationShotsArea(QStringLiteral("billboard_create"), addBillboardCreationShots);

const ShotsArea kOwnBillboardsShotsArea(QStringLiteral("billboards_my"), addOwnBillboardsShots);

const ShotsArea kBillboardsShotsArea(QStringLiteral("billboards"), addBillboardsShots);

} // namespace screens
