/*
 * Supplies the screenshots of the claims screens as a list of named scenes, each a function that
 * drives the running program to one state and returns the grabbed picture. A scene signs in, sets
 * the width and opens the self-services workspace, then goes on to its page through the router or
 * a navigation helper, waits until the page shows what it should, and grabs. Where a scene needs a
 * particular answer, it scripts the stand before the step that sends the request. The scenes share
 * the program and the claims store held by the service registry, so a scene that holds a reply
 * back or opens a dialog releases or closes it after the grab. The order is the same throughout:
 * script, navigate, wait, grab, clean up.
 */
#include "program_at_stand.h"
#include "shots.h"

#include "zanth_claims/comments/ui/claim_comments_dialogs.h"
#include "zanth_claims/forms/pages/mat_aid_creation_page.h"
#include "zanth_claims/forms/pages/request8888_creation_page.h"
#include "zanth_claims/forms/pages/supply_claim_creation_page.h"
#include "zanth_claims/forms/stores/mat_aid_creation_local_state.h"
#include "zanth_claims/forms/stores/request8888_claim_creation_local_state.h"
#include "zanth_claims/forms/stores/supply_claim_creation_local_state.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_claims/pages/claims_page.h"
#include "zanth_claims/ui/claim_submit_handler.h"
#include "zanth_claims/ui/claims_dialogs.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/primitives/overlay_layer.h"
#include "zanth_claims/router/claims_navigation.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_claims/ui/claim_creation_page_dropdown.h"
#include "zanth_common/ui/components/zanth_dropdown.h"
#include "zanth_media/stores/attach_files_state.h"
#include "zanth_common/ui/primitives/ink_surface.h"

#include <QCoreApplication>
#include "zanth_common/utils/clock.h"
#include <QKeyEvent>
#include <QTest>
#include "zanth_claims/stores/claims_state.h"
#include "zanth_claims/ui/claim_skeleton.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/router/zanth_navigator.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"

#include <boost/json/serialize.hpp>

#include <tuple>

namespace screens {

namespace {

// scriptList matches on this path, together with the POST method. The lists of claims and the
// draft search of the creation forms both meet replies scripted for it.
constexpr const char* kClaimsList = "/lumo-requests/api/v1/request/list";
// Scenes pass the same string to go and to reach, so the location waited for cannot drift from the
// one opened.
const QString kDeskList = QStringLiteral("/services/self-services/request-8888?type=all");

// The next list request of the claims service answers with this reply.
void scriptList(ProgramAtStand& program, const QString& reply) {
    // The reply is a run of JSON members, not a whole object, because it is spliced in after the
    // path. A reply of "status": 500, "json": {...} gives {"method": "POST", "path":
    // "/lumo-requests/api/v1/request/list", "status": 500, "json": {...}}. Both placeholders are
    // filled by one arg call, so a percent sign inside the reply is not taken for a placeholder.
    program.stand().control("POST", QStringLiteral("/_stand/script"),
                            QStringLiteral(R"({"method": "POST", "path": "%1", %2})")
                                .arg(QString::fromLatin1(kClaimsList), reply)
                                .toUtf8());
}

// A page of service-desk claims, one per status, newest first.
QString claimsOfStatuses(const QStringList& statuses) {
    // For the statuses IN_WORK and COMPLETED the first claim gets id 200, the date 2024-07-09 and
    // the incident INC04530200, the second id 201, 2024-07-08 and INC04530201. The day is one
    // digit written after a fixed zero, so 9 - i has to stay between 1 and 9, which allows nine
    // statuses at most.
    QStringList claims;
    for (int i = 0; i < statuses.size(); ++i)
        claims << QStringLiteral(R"({"id": %1, "created": "2024-07-0%2T09:30:00.000Z", "status": "%3",)"
                                 R"( "claimType": "WORKPLACE", "zetra_incident_id": "INC04530%1"})")
                      .arg(200 + i)
                      .arg(9 - i)
                      .arg(statuses[i]);
    // The total equals the number of entries in data, so the page holds everything it announces.
    // The joined claims go in with the last arg call, after the total has taken its place.
    return QStringLiteral(R"("json": {"success": true, "errors": [], "page": 0, "total": %1, "limit": 10, "data": [%2]})")
        .arg(statuses.size())
        .arg(claims.join(QStringLiteral(", ")));
}

// The topmost layer of the program's window once it has played its entrance; null before.
zanth::OverlayRoute* settledLayer(ProgramAtStand& program) {
    // Only the last route of a layer is looked at, since that is the one on top. It counts when it
    // is open and both its opacity and its scale have reached 1, so a dialog that is still fading
    // or growing in does not pass. A layer that fails the test is skipped and the next one is
    // tried. The returned pointer stays owned by the layer's route; the callers here only test it
    // for null.
    for (zanth::OverlayLayer* layer : program.window().findChildren<zanth::OverlayLayer*>()) {
        const auto routes = layer->routes();
        if (!routes.empty() && routes.back()->isOpen() && routes.back()->opacity() >= 1.0 &&
            routes.back()->scale() >= 1.0)
            return routes.back().get();
    }
    // Null stands for three cases alike: no layer in the window, layers without routes, and a top
    // route that is still moving or already closing. That makes the result fit for polling in
    // settleUntil.
    return nullptr;
}

// No page of the window slides in or out.
bool pagesStill(ProgramAtStand& program) {
    // Hidden navigators are passed over, as their pages are not in the picture. A visible one is
    // at rest when it has no incoming page and its list of leaving pages is empty; both are
    // checked, because a page on its way out would still be drawn over or beside the new one.
    for (zanth::ZanthNavigator* navigator : program.window().findChildren<zanth::ZanthNavigator*>())
        if (navigator->isVisible() && (navigator->incomingPage() || !navigator->leavingPages().isEmpty()))
            return false;
    // A window without a visible navigator also counts as still.
    return true;
}

// Every layer of the window gone at once, so that the next shot of the program meets none.
void closeLayers(ProgramAtStand& program) {
    // Closes every route of every layer, not just the top one, so a dialog opened over another
    // dialog leaves nothing behind. With no routes open the loops do nothing, which lets scenes
    // call this whether or not a dialog appeared.
    for (zanth::OverlayLayer* layer : program.window().findChildren<zanth::OverlayLayer*>())
        for (const auto& route : layer->routes())
            route->closeNow();
    // The layers are polled until their counts are zero rather than taken as empty once closeNow
    // has returned. They are looked up afresh at each check, so no pointer is kept while events
    // run.
    settleUntil([&program] {
        for (zanth::OverlayLayer* layer : program.window().findChildren<zanth::OverlayLayer*>())
            if (layer->count() > 0)
                return false;
        return true;
    });
}

// The next draft search of a form meets no unfinished claim, or the one given, without touching
// the stand's claims that the other shots show.
QString listOf(const QString& claims) {
    // Builds a reply for scriptList. The total is 1 for any non-empty text, so the argument must
    // be the JSON object of a single claim. An empty string gives "total": 0 and "data": [], the
    // answer for a user without an unfinished claim.
    return QStringLiteral(R"("json": {"success": true, "errors": [], "page": 0, "total": %1, "limit": 10, "data": [%2]})")
        .arg(claims.isEmpty() ? 0 : 1)
        .arg(claims);
}

// The item of the dropdown's menu clicked as the user does.
bool pickFromDropdown(zanth::ZanthDropdown* dropdown, int index) {
    // The caller may pass the dropdown of a form that was not found; that, a menu that does not
    // appear and an index without an item all end in false without a click.
    if (!dropdown)
        return false;
    dropdown->open();
    // The menu is waited for before it is searched, because its items can be found only once it
    // exists.
    settleUntil([dropdown] { return dropdown->menu() != nullptr; });
    if (!dropdown->menu())
        return false;
    // Items are found by object name, built from the index: index 1 looks for DropdownItem-1. The
    // numbering starts at 0, as the material-aid scenes use it.
    QWidget* item = dropdown->menu()->findChild<QWidget*>(QStringLiteral("DropdownItem-%1").arg(index));
    if (!item)
        return false;
    // The click must land on the widget that reacts to it. The item itself is the fallback, the
    // first interactive surface inside it is better, and the loop stops at that first one.
    QWidget* target = item;
    for (auto* surface : item->findChildren<zanth::InkSurface*>())
        if (surface->isInteractive()) {
            target = surface;
            break;
        }
    // When the item is itself an interactive surface it wins over any surface nested in it, so
    // this check comes after the search and overrides its result.
    if (auto* surface = qobject_cast<zanth::InkSurface*>(item); surface && surface->isInteractive())
        target = item;
    // A real mouse event at the target's centre, in the target's own coordinates, so the choice
    // goes through the same event handling as a user's click instead of a direct change of the
    // store.
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    settle(20);
    // True says that a click was sent, not that the form has taken the choice. The caller still
    // has to wait for what the choice brings up.
    return true;
}

// Lets a dialog's coroutine run on without anyone waiting for its answer. The scene has to go on
// at once to wait for the dialog and grab it, while the task finishes only after the dialog is
// closed.
template <typename Result> void dropAnswer(QCoro::Task<Result> shown) {
    // The shot closes its dialog itself; what the dialog answers is not needed.
    auto dropped = [](QCoro::Task<Result> task) -> QCoro::Task<void> { co_await std::move(task); };
    // The task is handed over as a parameter, so it lives in the coroutine's own frame. Captured
    // by the lambda it would be gone when this function returns, while the dialog may still be
    // open. A QCoro coroutine starts at the call and is not ended when its Task object goes out of
    // scope.
    auto running = dropped(std::move(shown));
}

} // namespace

// Appends the scenes without running them. Each one runs later, when this function's locals no
// longer exist, so the helpers and loop values are captured by value. The environment is the
// exception: it is held by reference and must outlive the list of shots.
void addClaimsShots(QList<Shot>& shots, ScreensEnv& env) {
    // The common start of the scenes. Returns a pointer to the program that the environment holds,
    // so callers must not delete it, and what one scene leaves open or pending is met by the next.
    const auto at = [&env](QSize size, const QString& location) {
        ProgramAtStand& program = env.use<ProgramAtStand>();
        program.signedInAndUnlocked();
        // Only the width of the requested size is used. It is set before the navigation, so the
        // page is laid out at that width from the start.
        program.setWidth(size.width());
        program.router().go(location);
        program.reach(location);
        return &program;
    };
    shots.append({QStringLiteral("self_services_workspace"), QStringLiteral("Заявки и справки: четыре плитки"), kWide,
                  [at](QSize size) {
                      ProgramAtStand* program = at(size, QStringLiteral("/services/self-services"));
                      // The text 8888 is the sign that the workspace has been filled. Later scenes
                      // wait for the same text before they leave the workspace for their own page.
                      settleUntil([program] { return program->showsText(QStringLiteral("8888")); });
                      // A text can be found before the page has come to rest, so a fixed pause
                      // stands between the wait and the grab. The same pairing recurs through the
                      // scenes below.
                      settle(300);
                      return program->grab();
                  }});
    shots.append({QStringLiteral("claims_workspace"), QStringLiteral("Заявки: меню"), kWide, [at](QSize size) {
                      ProgramAtStand* program = at(size, QStringLiteral("/services/self-services"));
                      settleUntil([program] { return program->showsText(QStringLiteral("8888")); });
                      program->router().go(QStringLiteral("/services/self-services/claims"));
                      program->reach(QStringLiteral("/services/self-services/claims"));
                      // The wait names a text of the menu itself. The text 8888 would not do here,
                      // as it was already met on the page before.
                      settleUntil([program] { return program->showsText(QStringLiteral("Заявки на снабжение")); });
                      return program->grab();
                  }});
    shots.append({QStringLiteral("claims_list_8888"), QStringLiteral("8888: шесть вкладок и карточки"), kWide,
                  [at](QSize size) {
                      ProgramAtStand* program = at(size, QStringLiteral("/services/self-services"));
                      settleUntil([program] { return program->showsText(QStringLiteral("8888")); });
                      program->router().go(QStringLiteral("/services/self-services/request-8888?type=all"));
                      program->reach(QStringLiteral("/services/self-services/request-8888?type=all"));
                      // The store is the one the pages work with, taken from the registry, so the
                      // scene can watch the data arrive instead of guessing from the window.
                      auto& state = zanth::ServiceRegistry::instance().get<zanth::claims::ClaimsState>();
                      // Waits for the store to hold claims under the all filter, which needs at
                      // least one claim on the stand. The cards are drawn after the data has come,
                      // hence the pause that follows.
                      settleUntil([&state] { return !state.claimsOf(zanth::claims::ClaimFilterType::all).isEmpty(); });
                      settle(300);
                      return program->grab();
                  }});
    shots.append({QStringLiteral("claims_list_certificates"), QStringLiteral("Справки: три вкладки"), kWide,
                  [at](QSize size) {
                      ProgramAtStand* program = at(size, QStringLiteral("/services/self-services"));
                      settleUntil([program] { return program->showsText(QStringLiteral("8888")); });
                      program->router().go(QStringLiteral("/services/self-services/work-and-salary?type=all"));
                      program->reach(QStringLiteral("/services/self-services/work-and-salary?type=all"));
                      auto& state = zanth::ServiceRegistry::instance().get<zanth::claims::ClaimsState>();
                      // The certificates are read from the same store and under the same all
                      // filter as the service-desk list; only the location differs.
                      settleUntil([&state] { return !state.claimsOf(zanth::claims::ClaimFilterType::all).isEmpty(); });
                      settle(300);
                      return program->grab();
                  }});
    // Opens the service-desk list with a scripted reply, or with the stand's own claims when the
    // reply is empty. It waits for no content, since each caller expects something different: a
    // skeleton, an empty list, cards or an error.
    const auto atDesk = [at](QSize size, const QString& reply) {
        ProgramAtStand* program = at(size, QStringLiteral("/services/self-services"));
        settleUntil([program] { return program->showsText(QStringLiteral("8888")); });
        // The script is placed after the workspace is up and before the list is opened, so that
        // the request sent by the list is the one to meet it. Placed after the navigation, it
        // could come too late for that request.
        if (!reply.isEmpty())
            scriptList(*program, reply);
        program->router().go(kDeskList);
        program->reach(kDeskList);
        return program;
    };
    shots.append({QStringLiteral("claims_list_skeleton"), QStringLiteral("8888: первая страница загружается"), kWide,
                  [atDesk](QSize size) {
                      // The delay keeps the reply away while the skeleton is looked for and
                      // grabbed. The reply itself is a valid empty page, which gives the later
                      // wait a known text to look for.
                      ProgramAtStand* program = atDesk(size, QStringLiteral(R"("delayMs": 6000, "json": {"success": true, "errors": [], "page": 0, "total": 0, "limit": 10, "data": []})"));
                      settleUntil([program] { return program->find<zanth::ZanthSkeletonCards>(QStringLiteral("ClaimsLoading")); }, 5000);
                      settle(300);
                      // The picture is taken before the release, because the released reply
                      // replaces the skeleton with the finished list.
                      const QImage shot = program->grab();
                      program->stand().control("POST", QStringLiteral("/_stand/release"));
                      // The held reply lands here, not on a later shot's list.
                      settleUntil([program] { return program->showsText(QStringLiteral("Заявки не найдены")); }, 10000);
                      return shot;
                  }});
    shots.append({QStringLiteral("claims_list_page_skeleton"), QStringLiteral("8888: типы заявок загружаются"), kWide,
                  [at](QSize size) {
                      ProgramAtStand* program = at(size, QStringLiteral("/services/self-services"));
                      settleUntil([program] { return program->showsText(QStringLiteral("8888")); });
                      // Leaving the workspace resets the store: the list, opened by itself, asks for the
                      // offered types again, and they come late, the same as before.
                      auto& state = zanth::ServiceRegistry::instance().get<zanth::claims::ClaimsState>();
                      // The types are copied out of the store while it still has them, before the
                      // step to /services below clears it. Sending the same codes and descriptions
                      // back leaves the store as it was once the late reply has landed.
                      boost::json::array types;
                      // As the service lists them: a model's code and description each.
                      for (const zanth::claims::ClaimTypeModel& type : state.types())
                          types.push_back(boost::json::object{
                              {"code", zanth::claims::claimType2Str(type.type).toStdString()},
                              {"description", type.description.toStdString()}});
                      // Going up to /services leaves the workspace. Without this step the types
                      // would still be in the store and the list would have no reason to show its
                      // page skeleton.
                      program->router().go(QStringLiteral("/services"));
                      program->reach(QStringLiteral("/services"));
                      // The literal opens two objects, the script and its json member, the
                      // serialized array fills data, and the closing braces end both. The text is
                      // joined as bytes because the descriptions are UTF-8 already.
                      program->stand().control(
                          "POST", QStringLiteral("/_stand/script"),
                          QByteArray(R"({"method": "GET", "path": "/lumo-requests/api/v1/request/types", "delayMs": 3000,)"
                                     R"( "json": {"success": true, "errors": [], "data": )") +
                              QByteArray::fromStdString(boost::json::serialize(types)) + "}}");
                      // The list is opened straight from /services and not through the workspace,
                      // so that the list itself has to ask for the types.
                      program->router().go(kDeskList);
                      program->reach(kDeskList);
                      settleUntil([program] { return program->find<zanth::claims::ClaimSkeleton>(); }, 3000);
                      settle(300);
                      QImage shot = program->grab();
                      program->stand().control("POST", QStringLiteral("/_stand/release"));
                      // The scene ends only when the store is initialized again, so the delayed
                      // types are taken in here and the next scene starts with a filled store.
                      settleUntil([&state] { return state.isInitialized(); }, 6000);
                      return shot;
                  }});
    shots.append({QStringLiteral("claims_list_empty"), QStringLiteral("8888: заявок нет"), kWide, [atDesk](QSize size) {
                      ProgramAtStand* program = atDesk(size, QStringLiteral(R"("json": {"success": true, "errors": [], "page": 0, "total": 0, "limit": 10, "data": []})"));
                      // An empty list has its own text, so the wait can tell the answered page
                      // from one that is still loading.
                      settleUntil([program] { return program->showsText(QStringLiteral("Заявки не найдены")); });
                      settle(300);
                      return program->grab();
                  }});
    // Seven statuses spread over rows of three, three and one, each row a picture of its own. In
    // the first row CHECK becomes claim 200 of 9 July, CONTAINS_VIRUSES 201 of 8 July and NEW 202
    // of 7 July.
    const QList<QStringList> tagRows{{QStringLiteral("CHECK"), QStringLiteral("CONTAINS_VIRUSES"), QStringLiteral("NEW")},
                                     {QStringLiteral("IN_WORK"), QStringLiteral("COMPLETED"), QStringLiteral("REJECTED")},
                                     {QStringLiteral("CLOSED")}};
    for (int i = 0; i < tagRows.size(); ++i) {
        // Copied out of the table so that the lambda can keep its own list; the table and the
        // index are gone when the scene runs. The pictures are numbered from 1: claims_list_tags_1
        // to claims_list_tags_3.
        const QStringList statuses = tagRows[i];
        shots.append({QStringLiteral("claims_list_tags_%1").arg(i + 1),
                      QStringLiteral("8888: статусы ") + statuses.join(QStringLiteral(", ")), kWide,
                      [atDesk, statuses](QSize size) {
                          ProgramAtStand* program = atDesk(size, claimsOfStatuses(statuses));
                          // Either outcome ends the wait: the list widget or the text for an empty
                          // result. The picture then shows whichever of the two the page came to.
                          settleUntil([program] { return program->showsText(QStringLiteral("Заявки не найдены")) ||
                                                         program->find<QWidget>(QStringLiteral("ClaimsList")); });
                          settle(400);
                          return program->grab();
                      }});
    }
    shots.append({QStringLiteral("claims_list_drafts"), QStringLiteral("8888: вкладка черновиков"), kWide,
                  [atDesk](QSize size) {
                      // The empty reply means that nothing is scripted, so the drafts shown are
                      // the stand's own.
                      ProgramAtStand* program = atDesk(size, {});
                      auto& state = zanth::ServiceRegistry::instance().get<zanth::claims::ClaimsState>();
                      // The first tab is left to load before the switch, so that its reply does
                      // not arrive in the middle of the change of tabs.
                      settleUntil([&state] { return !state.claimsOf(zanth::claims::ClaimFilterType::all).isEmpty(); });
                      // The tab is chosen by position; the wait below checks the draft filter in
                      // the store. If the tabs are ever reordered, this index has to follow.
                      if (auto* page = program->find<zanth::claims::ClaimsPage>())
                          page->selectTab(2);
                      settleUntil([&state] { return !state.claimsOf(zanth::claims::ClaimFilterType::draft).isEmpty(); });
                      settle(400);
                      return program->grab();
                  }});
    shots.append({QStringLiteral("claims_list_error"), QStringLiteral("8888: список не загрузился"), kWide,
                  [atDesk](QSize size) {
                      // The script member status sets the HTTP code of the answer, here 500, next
                      // to a body that reports failure too.
                      ProgramAtStand* program = atDesk(size, QStringLiteral(R"("status": 500, "json": {"success": false, "errors": []})"));
                      settleUntil([program] { return program->showsText(QStringLiteral("Произошла ошибка")); });
                      settle(400);
                      // Grabbed before the layers are closed, since the error text is part of a
                      // dialog that closing removes.
                      const QImage shot = program->grab();
                      // The next shot of the same program meets no dialog.
                      closeLayers(*program);
                      return shot;
                  }});

    // A claim's own pages: the workspace first, so that the types have their names.
    const auto atClaim = [at](QSize size, const QString& location, const QString& shown) {
        // Starts from the workspace and goes on to any location, waiting for a text that proves
        // the page has its content. Scenes use it for claim pages and also for lists, where the
        // caption of the create button serves as that text.
        ProgramAtStand* program = at(size, QStringLiteral("/services/self-services"));
        settleUntil([program] { return program->showsText(QStringLiteral("8888")); });
        program->router().go(location);
        program->reach(location);
        // The text must be one that the page before does not show; otherwise the wait would end at
        // once and the picture could catch the page half loaded.
        settleUntil([program, shown] { return program->showsText(shown); });
        settle(400);
        return program;
    };
    // One row for each plain page scene. The members point to string literals, which live as long
    // as the program, so rows can be copied freely.
    struct Page {
        const char* name;
        const char* title;
        const char* location;
        // The text that ends the wait. It is Cyrillic in UTF-8, so it is read with fromUtf8, while
        // the names are plain Latin.
        const char* shown;
    };
    // The number in the location is the claim's id on the stand and reappears in the awaited
    // title: details/101 goes with "Заявка №101". The row for 4242 awaits the failure text
    // instead, so it needs an id that the stand does not load.
    const QList<Page> pages{
        {"claim_detail_8888", "8888: заявка в работе с историей общения", "/services/self-services/request-8888/details/101?type=all",
         "Заявка №101"},
        {"claim_detail_8888_completed", "8888: исполненная заявка, подтверждение и возврат",
         "/services/self-services/request-8888/details/103?type=all", "Заявка №103"},
        {"claim_detail_8888_draft", "8888: черновик, изменить и удалить", "/services/self-services/request-8888/details/105?type=all",
         "Заявка №105"},
        {"claim_detail_8888_rejected", "8888: отклонённая заявка с причиной",
         "/services/self-services/request-8888/details/108?type=all", "Заявка №108"},
        {"claim_detail_supply", "Снабжение: исполненная заявка", "/services/self-services/claims/supply/details/114?type=all",
         "Заявка №114"},
        {"claim_detail_trip", "Снабжение: поездка", "/services/self-services/claims/supply/details/116?type=all", "Заявка №116"},
        {"claim_detail_mat_aid", "Материальная помощь: исполненная заявка",
         "/services/self-services/claims/material-aid/details/125?type=all", "Заявка №125"},
        {"claim_detail_certificate", "Справки: справка с места работы", "/services/self-services/work-and-salary/details/131?type=all",
         "Заявка №131"},
        {"claim_detail_failure", "Заявка не загрузилась", "/services/self-services/request-8888/details/4242?type=all",
         "Не удалось загрузить данные заявки"},
        {"claim_comment_create", "8888: подготовка ответа",
         "/services/self-services/request-8888/details/101/comment-creation?mode=create&type=all", "Подготовка ответа"},
    };
    // The texts are turned into QString here, once per row, and the lambda captures those copies
    // instead of the row.
    for (const Page& page : pages) {
        const QString location = QString::fromUtf8(page.location);
        const QString shown = QString::fromUtf8(page.shown);
        // The whole name is compared, so claim_detail_8888_completed and the other longer names do
        // not match. Only the scene of claim 101 opens the history.
        const bool thread = QString::fromLatin1(page.name) == QLatin1String("claim_detail_8888");
        shots.append({QString::fromLatin1(page.name), QString::fromUtf8(page.title), kWide, [atClaim, location, shown, thread](QSize size) {
                          ProgramAtStand* program = atClaim(size, location, shown);
                          if (thread) {
                              // The header is triggered directly, without a mouse event. If the
                              // header is not found, the page is grabbed as it stands.
                              if (auto* header = program->find<zanth::InkSurface>(QStringLiteral("ClaimCommentsHistoryHeader")))
                                  header->trigger();
                              settle(400);
                          }
                          return program->grab();
                      }});
    }
    shots.append({QStringLiteral("claim_confirm_execution"), QStringLiteral("8888: подтверждение исполнения"), kWide,
                  [atClaim](QSize size) {
                      ProgramAtStand* program =
                          atClaim(size, QStringLiteral("/services/self-services/request-8888/details/103?type=all"),
                                  QStringLiteral("Заявка №103"));
                      // The button is found in two steps: the named widget of the main action,
                      // then the first ink surface inside it, which is the part that reacts. Claim
                      // 103 is used because it is completed and so offers the confirmation.
                      if (auto* main = program->find<QWidget>(QStringLiteral("ClaimDetailMainAction"))) {
                          auto* surface = main->findChild<zanth::InkSurface*>();
                          if (surface)
                              surface->trigger();
                      }
                      settleUntil([program] { return program->showsText(QStringLiteral("Подтвердить")); });
                      settle(500);
                      // The picture is kept aside first, because the Escape below takes the dialog
                      // off the window.
                      const QImage shot = program->grab();
                      // The next shot of the same program meets no dialog.
                      if (auto* dialog = program->find<zanth::ZanthAlertDialog>()) {
                          // The event can live on the stack because sendEvent delivers it before
                          // returning and does not take ownership. postEvent would need one made
                          // with new.
                          QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                          QCoreApplication::sendEvent(dialog, &escape);
                          // Gives the dialog time to leave the window before the scene ends.
                          settle(500);
                      }
                      return shot;
                  }});
    shots.append({QStringLiteral("claim_return_to_work"), QStringLiteral("8888: возврат в работу"), kWide, [atClaim](QSize size) {
                      ProgramAtStand* program =
                          atClaim(size, QStringLiteral("/services/self-services/request-8888/details/103?type=all"),
                                  QStringLiteral("Заявка №103"));
                      // Opening the page of claim 103 has made it the store's current claim, and
                      // the next step hands that claim to the navigation. This is why the scene
                      // goes through the claim's page first.
                      auto& state = zanth::ServiceRegistry::instance().get<zanth::claims::ClaimsState>();
                      zanth::claims::goToClaimReturnToWork(program->router(), state.currentClaim(), true);
                      settleUntil([program] { return program->showsText(QStringLiteral("Вернуть заявку в работу")); });
                      settle(400);
                      return program->grab();
                  }});
    // Each row holds the shot's name, the route of a list, the caption of its create button and a
    // text of the selection page. From /services/self-services/claims/supply the scene opens that
    // route with ?type=all, waits for the button, then goes to the same route with
    // /entry-selections added.
    for (const auto& [name, list, button, shown] : QList<std::tuple<QString, QString, QString, QString>>{
             {QStringLiteral("claim_entry_8888"), QStringLiteral("/services/self-services/request-8888"),
              QStringLiteral("Создать заявку"), QStringLiteral("Выберите тему обращения")},
             {QStringLiteral("claim_entry_work_and_salary"), QStringLiteral("/services/self-services/work-and-salary"),
              QStringLiteral("Заказать справку"), QStringLiteral("О трудовой деятельности")},
             {QStringLiteral("claim_entry_supply"), QStringLiteral("/services/self-services/claims/supply"),
              QStringLiteral("Создать заявку"), QStringLiteral("Выберите заявку")}}) {
        // The bindings refer to a temporary list that ends with the loop, so the lambda copies the
        // strings it needs.
        shots.append({name, QStringLiteral("Выбор заявки: ") + shown, kWide, [atClaim, list, button, shown](QSize size) {
                          ProgramAtStand* program = atClaim(size, list + QStringLiteral("?type=all"), button);
                          program->router().go(list + QStringLiteral("/entry-selections"));
                          program->reach(list + QStringLiteral("/entry-selections"));
                          settleUntil([program, shown] { return program->showsText(shown); });
                          settle(400);
                          return program->grab();
                      }});
    }
    // The page while its claim loads: the stand holds the reply back.
    shots.append({QStringLiteral("claim_detail_loading"), QStringLiteral("Заявка загружается"), kWide, [at](QSize size) {
                      ProgramAtStand* program = at(size, QStringLiteral("/services/self-services"));
                      settleUntil([program] { return program->showsText(QStringLiteral("8888")); });
                      // The id 4300 in the scripted path has to match the one in the location
                      // below, or the page's request would pass the script by. The answer is a 404
                      // on purpose: once released, it leads to the failure text, which marks the
                      // end of the exchange.
                      program->stand().control(
                          "POST", QStringLiteral("/_stand/script"),
                          QByteArray(R"({"method": "GET", "path": "/lumo-requests/api/v1/request/4300", "delayMs": 6000,)"
                                     R"( "status": 404, "json": {"success": false, "errors": ["Заявка не найдена"]}})"));
                      const QString location = QStringLiteral("/services/self-services/request-8888/details/4300?type=all");
                      program->router().go(location);
                      program->reach(location);
                      // No pause is needed for the data here, as the loading text stays until the
                      // held reply comes or is released.
                      settleUntil([program] { return program->showsText(QStringLiteral("Загрузка...")); });
                      const QImage shot = program->grab();
                      // Released after the grab, so the scene need not sit out the rest of the
                      // delay.
                      program->stand().control("POST", QStringLiteral("/_stand/release"));
                      // The held reply lands here, not on a later shot's page.
                      settleUntil([program] { return program->showsText(QStringLiteral("Не удалось загрузить данные заявки")); });
                      return shot;
                  }});
    // The answer of the user's own last comment opened again: edited, and a draft with its question.
    for (const auto& [name, title, status, shown] : QList<std::tuple<QString, QString, zanth::claims::ClaimCommentStatus, QString>>{
             {QStringLiteral("claim_comment_edit"), QStringLiteral("8888: редактирование ответа"),
              zanth::claims::ClaimCommentStatus::rejected, QStringLiteral("Редактирование ответа")},
             {QStringLiteral("claim_comment_draft"), QStringLiteral("8888: неотправленный ответ и вопрос о нём"),
              zanth::claims::ClaimCommentStatus::draft, QStringLiteral("Не удалось отправить комментарий")}}) {
        // Opens claim 101 first and then the answer's page over it, so the claim that the comment
        // belongs to is already loaded.
        shots.append({name, title, kWide, [atClaim, status, shown](QSize size) {
                          ProgramAtStand* program = atClaim(size, QStringLiteral("/services/self-services/request-8888/details/101?type=all"),
                                                            QStringLiteral("Заявка №101"));
                          // The comment is built here and handed to the navigation, not fetched
                          // from the stand. Its status decides which page appears: rejected gives
                          // the editing title, draft gives the question about the unsent answer.
                          zanth::claims::ClaimComment comment;
                          comment.id = 900;
                          comment.itsMine = true;
                          comment.status = status;
                          comment.author = QStringLiteral("Иван Петров");
                          comment.text = QStringLiteral("Монитор подключён, но изображения нет");
                          // The claim id passed here is that of the page opened above.
                          zanth::claims::goToClaimCommentCreationPage(program->router(), 101, QStringLiteral("all"), comment);
                          settleUntil([program, shown] { return program->showsText(shown); });
                          // Only the draft brings a dialog, so only that scene may wait for one;
                          // the other would wait for something that does not come.
                          const bool dialog = status == zanth::claims::ClaimCommentStatus::draft;
                          // Three things must hold at the same moment: the comment's text is
                          // shown, no page is sliding and, for the draft, the dialog has finished
                          // its entrance. The heading checked before can be there while the page
                          // is still moving.
                          settleUntil([program, dialog] {
                              return program->showsText(QStringLiteral("Монитор подключён, но изображения нет")) &&
                                     pagesStill(*program) && (!dialog || settledLayer(*program));
                          });
                          const QImage shot = program->grab();
                          closeLayers(*program);
                          return shot;
                      }});
    }
    // The forms' dialogs, each over the completed claim's page.
    using zanth::claims::ClaimsDialogs;
    using zanth::claims::ClaimsDialogsContext;
    using Show = std::function<void(ClaimsDialogsContext, zanth::claims::ClaimPtr)>;
    // Makes a function for the table below from a claim type. The words come from the submit
    // handler's own notice for that type, so the picture follows the program's texts and does not
    // repeat them here.
    const auto notice = [](zanth::claims::ClaimType type) {
        return [type](ClaimsDialogsContext c, zanth::claims::ClaimPtr) {
            const zanth::claims::ClaimCreatedNotice said = zanth::claims::ClaimSubmitHandlerMixin::noticeFor(type);
            dropAnswer(ClaimsDialogs::claimSuccessfullyCompleted(c, said.text, said.title));
        };
    };
    // Each row pairs a shot with a function that opens one dialog and drops its answer. The
    // functions share one signature so that a single loop can run them; only the one for returning
    // to work uses the claim it is given.
    const QList<std::tuple<QString, QString, Show>> dialogs{
        {QStringLiteral("claim_dialog_created"), QStringLiteral("Заявка создана"), notice(zanth::claims::ClaimType::vdi8888)},
        {QStringLiteral("claim_dialog_request_sent"), QStringLiteral("Справка: запрос отправлен"),
         notice(zanth::claims::ClaimType::ndfl2)},
        {QStringLiteral("claim_dialog_create_failed"), QStringLiteral("Заявка не создана"),
         [](ClaimsDialogsContext c, zanth::claims::ClaimPtr) {
             dropAnswer(ClaimsDialogs::showCreateClaimFailed(c, QStringLiteral("Сервис заявок временно недоступен")));
         }},
        {QStringLiteral("claim_dialog_draft"), QStringLiteral("Найден черновик заявки"),
         [](ClaimsDialogsContext c, zanth::claims::ClaimPtr) { dropAnswer(ClaimsDialogs::claimDraftAlert(c, {})); }},
        {QStringLiteral("claim_dialog_infected"), QStringLiteral("Заявка с заражёнными файлами"),
         [](ClaimsDialogsContext c, zanth::claims::ClaimPtr) { dropAnswer(ClaimsDialogs::infectedFileAlert(c, {})); }},
        {QStringLiteral("claim_dialog_virus_file"), QStringLiteral("Подозрительный файл отклонён"),
         [](ClaimsDialogsContext c, zanth::claims::ClaimPtr) { dropAnswer(ClaimsDialogs::virusFileAlert(c)); }},
        {QStringLiteral("claim_dialog_failed_files"), QStringLiteral("Фотографии не добавлены"),
         [](ClaimsDialogsContext c, zanth::claims::ClaimPtr) { dropAnswer(ClaimsDialogs::failedToLoadFilesAlert(c)); }},
        {QStringLiteral("claim_dialog_file_not_loaded"), QStringLiteral("Файлы не загружены"),
         [](ClaimsDialogsContext c, zanth::claims::ClaimPtr) {
             // The file names come as one string, each followed by a space.
             dropAnswer(ClaimsDialogs::failedToLoadAlert(c, QStringLiteral("a.png b.png "), {}));
         }},
        {QStringLiteral("claim_dialog_return_to_work"), QStringLiteral("Вернуть в работу?"),
         [](ClaimsDialogsContext c, zanth::claims::ClaimPtr claim) { dropAnswer(ClaimsDialogs::showReturnToWork(c, claim, {})); }},
        {QStringLiteral("claim_dialog_birth_question"), QStringLiteral("Материальная помощь: вопрос о стаже"),
         [](ClaimsDialogsContext c, zanth::claims::ClaimPtr) { dropAnswer(ClaimsDialogs::showMAidsBirthConfirm(c)); }},
        {QStringLiteral("claim_dialog_birth_refused"), QStringLiteral("Материальная помощь: оформить нельзя"),
         [](ClaimsDialogsContext c, zanth::claims::ClaimPtr) { dropAnswer(ClaimsDialogs::showMAidsBirthConfirmFailed(c)); }},
        {QStringLiteral("claim_comment_dialog_infected"), QStringLiteral("Ответ с заражёнными файлами"),
         [](ClaimsDialogsContext c, zanth::claims::ClaimPtr) {
             dropAnswer(zanth::claims::ClaimCommentsDialogs::commentsContainsVirusesAlert(c, {}, {}));
         }},
    };
    for (const auto& [name, title, show] : dialogs) {
        shots.append({name, QStringLiteral("Диалог: ") + title, kWide, [atClaim, show](QSize size) {
                          // Claim 103 gives the dialogs a loaded page as background and fills the
                          // store's current claim, which is passed to the function below.
                          ProgramAtStand* program = atClaim(size, QStringLiteral("/services/self-services/request-8888/details/103?type=all"),
                                                            QStringLiteral("Заявка №103"));
                          auto& registry = zanth::ServiceRegistry::instance();
                          auto& state = registry.get<zanth::claims::ClaimsState>();
                          // The dialogs are called directly, without the form that would normally
                          // raise them, so their context is put together here from the registry:
                          // the kit context, the modals and the claims store.
                          show({&registry.get<zanth::KitContext>(), registry.find<zanth::ZanthModals>(), &state},
                               state.currentClaim());
                          // The dialogs have no text in common, so the wait looks at the layer
                          // itself. It also holds the grab back until the entrance has been played
                          // to its end.
                          settleUntil([program] { return settledLayer(*program) != nullptr; });
                          const QImage shot = program->grab();
                          closeLayers(*program);
                          return shot;
                      }});
    }
    // The service desk's appeal form: empty, the portal app's with its fixed cause, and ivan's
    // office equipment draft met by its question.
    for (const auto& [name, title, type, draft] : QList<std::tuple<QString, QString, zanth::claims::ClaimType, bool>>{
             {QStringLiteral("claim_form_8888"), QStringLiteral("8888: новое обращение"), zanth::claims::ClaimType::vdi8888, false},
             {QStringLiteral("claim_form_8888_brightdesk"), QStringLiteral("8888: обращение о приложении, причина «Ошибка»"),
              zanth::claims::ClaimType::brightdesk8888, false},
             {QStringLiteral("claim_form_8888_draft"), QStringLiteral("8888: найден черновик обращения"),
              zanth::claims::ClaimType::officeEquipment8888, true}}) {
        shots.append({name, title, kWide, [atClaim, type, draft](QSize size) {
                          // The form is opened from the desk list, once its create button is
                          // shown.
                          ProgramAtStand* program = atClaim(size, kDeskList, QStringLiteral("Создать заявку"));
                          zanth::claims::goToRequest8888CreationPage(program->router(), type);
                          // The form is looked up at each check, since it does not exist until the
                          // navigation has made it. It is ready when its store is initialized and
                          // not loading and no page is sliding; for the draft the question must
                          // also stand fully open.
                          settleUntil([program, draft] {
                              auto* form = program->find<zanth::claims::Request8888CreationPage>();
                              return form && form->store().isInitialized() && !form->store().isLoading() &&
                                     pagesStill(*program) && (!draft || settledLayer(*program));
                          });
                          const QImage shot = program->grab();
                          // Also called for the forms without a question, where there is nothing
                          // to close.
                          closeLayers(*program);
                          return shot;
                      }});
    }
    // The material-aid form over ivan's unfinished claim: its question, and the claim kept with its
    // reason's documents and notice.
    for (const auto& [name, title, kept] : QList<std::tuple<QString, QString, bool>>{
             {QStringLiteral("claim_form_mat_aid_found"), QStringLiteral("Материальная помощь: найдена неоконченная заявка"), false},
             {QStringLiteral("claim_form_mat_aid"), QStringLiteral("Материальная помощь: основание, документы и срок"), true}}) {
        shots.append({name, title, kWide, [at, kept](QSize size) {
                          // Nothing is scripted here, so the form's search for an unfinished claim
                          // meets the stand's own data.
                          ProgramAtStand* program = at(size, QStringLiteral("/services/self-services"));
                          settleUntil([program] { return program->showsText(QStringLiteral("8888")); });
                          zanth::claims::goToMatAidCreationPage(program->router());
                          // Both scenes wait for the question, including the one that shows the
                          // form without it. If the layers were closed earlier, the question could
                          // still come up afterwards and cover the form.
                          settleUntil([program] {
                              auto* form = program->find<zanth::claims::MatAidCreationPage>();
                              return form && form->store().isInitialized() && pagesStill(*program) && settledLayer(*program);
                          });
                          if (kept) {
                              // "Продолжить" keeps the claim; the shot waits for the form without the question.
                              closeLayers(*program);
                              // The form is filled after the question is gone, so the wait asks
                              // for a chosen reason in the store and for the documents' text on
                              // the page. The space at the end belongs to the text looked for.
                              settleUntil([program] {
                                  auto* form = program->find<zanth::claims::MatAidCreationPage>();
                                  return form && form->store().option() && program->showsText(QStringLiteral("Прикрепите документы "));
                              });
                          }
                          const QImage shot = program->grab();
                          closeLayers(*program);
                          return shot;
                      }});
    }
    // The material-aid form of a user with no unfinished claim: no reason yet, death with its
    // documents, birth with its question, and the refusal after "Нет".
    enum class MatAidStep { none, death, birthQuestion, birthRefused };
    // The steps build on one another: birthQuestion picks birth and stops at the question,
    // birthRefused picks birth too and then answers it. The step none leaves the form untouched.
    for (const auto& [name, title, step] : QList<std::tuple<QString, QString, MatAidStep>>{
             {QStringLiteral("claim_form_mat_aid_new"), QStringLiteral("Материальная помощь: основание не выбрано"), MatAidStep::none},
             {QStringLiteral("claim_form_mat_aid_death"), QStringLiteral("Материальная помощь: смерть родственника"), MatAidStep::death},
             {QStringLiteral("claim_form_mat_aid_birth_question"), QStringLiteral("Материальная помощь: рождение, вопрос о стаже"),
              MatAidStep::birthQuestion},
             {QStringLiteral("claim_form_mat_aid_birth_refused"), QStringLiteral("Материальная помощь: рождение, оформить нельзя"),
              MatAidStep::birthRefused}}) {
        shots.append({name, title, kWide, [at, step](QSize size) {
                          ProgramAtStand* program = at(size, QStringLiteral("/services/self-services"));
                          settleUntil([program] { return program->showsText(QStringLiteral("8888")); });
                          // An empty list is scripted before the form is opened, so its search
                          // finds no unfinished claim and the question of the scenes above does
                          // not appear.
                          scriptList(*program, listOf(QString()));
                          zanth::claims::goToMatAidCreationPage(program->router());
                          // No layer is asked for here, because with an empty search result the
                          // form comes up without a dialog.
                          settleUntil([program] {
                              auto* form = program->find<zanth::claims::MatAidCreationPage>();
                              return form && form->store().isInitialized() && !form->store().isLoading() && pagesStill(*program);
                          });
                          // The page is looked up again after the wait, and the dropdown is
                          // searched inside it by object name. A missing page gives a null reason,
                          // which skips the choice below.
                          auto* form = program->find<zanth::claims::MatAidCreationPage>();
                          auto* reason = form ? form->findChild<zanth::claims::ClaimCreationPageDropdown*>(
                                                    QStringLiteral("MatAidCreationPage__dropdown"))
                                              : nullptr;
                          if (step != MatAidStep::none && reason) {
                              // The reasons are birth, then death.
                              pickFromDropdown(reason->dropdown(), step == MatAidStep::death ? 1 : 0);
                              // The two reasons answer differently: death adds the documents to
                              // the form itself, birth raises a dialog. Each branch waits for its
                              // own sign.
                              if (step == MatAidStep::death)
                                  settleUntil([program] { return program->showsText(QStringLiteral("Прикрепите документы ")); });
                              else
                                  settleUntil([program] { return settledLayer(*program) != nullptr; });
                          }
                          if (step == MatAidStep::birthRefused) {
                              // Escape answers the question as "Нет" does.
                              if (auto* question = program->window().findChild<QWidget*>(QStringLiteral("ClaimMAidsBirthDialog")))
                                  QTest::keyClick(question, Qt::Key_Escape);
                              // The second dialog is asked for by name. A settled layer alone
                              // would not prove anything, as the question just answered could
                              // still be the one on top.
                              settleUntil([program] {
                                  return program->window().findChild<QWidget*>(QStringLiteral("ClaimMAidsBirthFailedDialog")) &&
                                         settledLayer(*program);
                              });
                          }
                          // A short pause for all four steps, including none, which has no wait of
                          // its own after the form is ready.
                          settle(100);
                          const QImage shot = program->grab();
                          closeLayers(*program);
                          return shot;
                      }});
    }
    // ivan's office equipment draft continued with the photo it was saved with.
    shots.append({QStringLiteral("claim_form_8888_draft_photos"), QStringLiteral("8888: продолжен черновик с фотографией"), kWide,
                  [atClaim](QSize size) {
                      // The desk list is opened before the reply is scripted. The list sends a
                      // request to the same path, so scripted earlier the reply would be spent on
                      // the list and the form's search would not meet it.
                      ProgramAtStand* program = atClaim(size, kDeskList, QStringLiteral("Создать заявку"));
                      // One draft with one file. Its claimType is the office equipment type that
                      // the form is opened for below, and the file's objId repeats the claim's id,
                      // 105. The file name is the text that the last wait looks for.
                      scriptList(*program,
                                 listOf(QStringLiteral(
                                     R"({"id": 105, "created": "2024-06-10T09:00:00.000Z", "status": "DRAFT",)"
                                     R"( "claimType": "OFFICE_EQUIPMENT", "vspNumber": "4f1c2a9e-7b3d-4e21-9a55-0c6d8e1f2b30",)"
                                     R"( "description": "Не печатает принтер в кабинете 204", "zetra_incident_id": "",)"
                                     R"( "fileInfo": [{"id": 5501, "filename": "monitor.jpg", "fileType": "jpg", "size": 48211,)"
                                     R"( "objType": "REQUEST", "objId": 105, "fileStatus": "ACTIVE"}]})")));
                      zanth::claims::goToRequest8888CreationPage(program->router(), zanth::claims::ClaimType::officeEquipment8888);
                      // The question has to be fully open before it is closed. Closing earlier
                      // would find no layer, and the question would then appear over the form.
                      settleUntil([program] {
                          auto* form = program->find<zanth::claims::Request8888CreationPage>();
                          return form && form->store().isInitialized() && !form->store().isLoading() && pagesStill(*program) &&
                                 settledLayer(*program);
                      });
                      // "Продолжить" keeps the draft; the shot waits for its photo on the form.
                      closeLayers(*program);
                      // The photo is checked twice, in the attachments of the store and as a name
                      // on the page, because the data can be there before it is drawn.
                      settleUntil([program] {
                          auto* form = program->find<zanth::claims::Request8888CreationPage>();
                          return form && !form->store().attachState().storageFiles().isEmpty() &&
                                 program->showsText(QStringLiteral("monitor.jpg"));
                      });
                      settle(200);
                      const QImage shot = program->grab();
                      closeLayers(*program);
                      return shot;
                  }});
    // The supply form of every subtype, empty and filled in, and the recruitment request with a
    // listed vacancy and with "OTHER".
    using zanth::claims::ClaimType;
    using zanth::claims::SupplyClaimCreationLocalState;
    using zanth::claims::SupplyClaimCreationPage;
    // Fills a supply form through its store, by the form's own type. The form is used at once, so
    // it must not be null. The vacancy matters only for recruitment; the other types are passed an
    // empty string.
    const auto fill = [](SupplyClaimCreationPage* form, const char* vacancy) {
        SupplyClaimCreationLocalState& store = form->store();
        // Looks an option up by its code, so the choice does not depend on the order of the list.
        // An empty code takes the first option, and an unknown code or an empty list gives an
        // empty optional. Both returns must have the same type, since the lambda's return type is
        // deduced from them.
        const auto first = [&store](zanth::claims::ClaimSubtype subtype, const QString& code) {
            for (const auto& option : store.subtypeOptions(subtype))
                if (code.isEmpty() || option.model.code == code)
                    return std::optional(option);
            return std::optional<zanth::claims::ClaimModelDropdownOption>();
        };
        // A field keeps its text in two places, the state and the controller. Both are set, so
        // that they agree.
        const auto write = [](zanth::ZanthTextFieldStateLocal& field, const QString& text) {
            field.setText(text);
            field.setControllerText(text);
        };
        // Types without a case have no fields of their own to fill here and get only the comment
        // written after the switch.
        switch (form->type()) {
        case ClaimType::businessCard:
            write(store.addressState(), QStringLiteral("г. Москва, ул. Вавилова, д. 19"));
            break;
        case ClaimType::trip:
            write(store.tripFromState(), QStringLiteral("Офис на Вавилова, 19"));
            write(store.tripToState(), QStringLiteral("Аэропорт Шереметьево"));
            // The date is counted from the program's clock and lies one day ahead at 09:30: a
            // clock on 30 June gives 1 July, as addDays carries over the end of the month.
            store.setTripDateTime(QDateTime(zanth::clock::now().date().addDays(1), QTime(9, 30)));
            store.setAmount(3);
            break;
        case ClaimType::payingCard:
            // The three choices depend on one another and must be made in this order: the paying
            // system brings the card types, and the card type brings the currencies. Each list is
            // waited for before front is called on it, because front needs a list with at least
            // one entry.
            store.setPayingSystemTypeOption(first(zanth::claims::ClaimSubtype::payingSystem, QStringLiteral("MIR")));
            settleUntil([&store] { return !store.payingCardTypeOptions().isEmpty(); });
            store.setPayingCardTypeOption(store.payingCardTypeOptions().front());
            settleUntil([&store] { return !store.payingCardCurrencyTypeOptions().isEmpty(); });
            store.setPayingCardCurrencyTypeOption(store.payingCardCurrencyTypeOptions().front());
            store.setAmount(20);
            break;
        case ClaimType::promo:
            // The category is chosen by its code before the size and the amount are given.
            store.setPromoCategoryOption(first(zanth::claims::ClaimSubtype::promo, QStringLiteral("POSTERS_IN_HOLDERS")));
            write(store.promoSizeState(), QStringLiteral("A2"));
            store.setAmount(5);
            break;
        case ClaimType::recruitment:
            // The code comes from the table of shots: VAC_1 takes a listed vacancy, OTHER the
            // entry for one that is not listed.
            store.setVacancyOption(first(zanth::claims::ClaimSubtype::vacancy, QString::fromLatin1(vacancy)));
            // Only OTHER has the two free texts, the duties and the requirements; with a listed
            // vacancy they are left alone.
            if (QString::fromLatin1(vacancy) == QStringLiteral("OTHER")) {
                write(store.vacancyCandidateFunctionality(), QStringLiteral("Сопровождение сделок с недвижимостью"));
                write(store.vacancyCandidateRequirements(), QStringLiteral("Опыт работы в банке от двух лет"));
            }
            break;
        default:
            break;
        }
        // Lets the form take in the choices made above before it is asked whether it has a comment
        // field, as the answer may depend on them.
        settle(50);
        if (store.isCommentAvailable())
            write(store.commentState(), QStringLiteral("Нужно к понедельнику, спасибо"));
    };
    // The second value goes into the shot's name and need not match the type's name: postcash
    // becomes pos and tko becomes bulky. Recruitment is left out because its two scenes need a
    // vacancy and are added below.
    const QList<std::tuple<ClaimType, const char*>> supplyForms{
        {ClaimType::businessCard, "business_card"}, {ClaimType::postcash, "pos"},      {ClaimType::chancery, "stationery"},
        {ClaimType::furniture, "furniture"},        {ClaimType::cleaning, "cleaning"}, {ClaimType::fixing, "maintenance"},
        {ClaimType::trip, "trip"},                  {ClaimType::tko, "bulky"},         {ClaimType::other, "other"},
        {ClaimType::payingCard, "paying_card"},     {ClaimType::promo, "promo"},
    };
    // One scene of a supply form. The vacancy points to a string literal, so the copy captured by
    // the scene stays valid.
    struct SupplyShot {
        ClaimType type;
        QString name;
        const char* vacancy;
        // False shows the form as it opens, true runs the filling function first.
        bool filled;
    };
    QList<SupplyShot> supplyShots;
    // Every type gives two scenes: trip becomes claim_form_supply_trip_empty and
    // claim_form_supply_trip. Eleven types make 22 scenes, and the two for recruitment bring the
    // list to 24.
    for (const auto& [type, name] : supplyForms) {
        supplyShots << SupplyShot{type, QStringLiteral("claim_form_supply_%1_empty").arg(QString::fromLatin1(name)), "", false};
        supplyShots << SupplyShot{type, QStringLiteral("claim_form_supply_%1").arg(QString::fromLatin1(name)), "", true};
    }
    supplyShots << SupplyShot{ClaimType::recruitment, QStringLiteral("claim_form_recruitment_vacancy"), "VAC_1", true};
    supplyShots << SupplyShot{ClaimType::recruitment, QStringLiteral("claim_form_recruitment_other"), "OTHER", true};
    for (const SupplyShot& shot : supplyShots) {
        // The row is captured by copy, since the list it comes from ends with this function.
        shots.append({shot.name, QStringLiteral("Заявка: ") + shot.name, kWide, [at, shot, fill](QSize size) {
                          ProgramAtStand* program = at(size, QStringLiteral("/services/self-services"));
                          settleUntil([program] { return program->showsText(QStringLiteral("8888")); });
                          zanth::claims::goToSupplyClaimCreationPage(program->router(), shot.type);
                          // The form has to be initialized before it is filled, because the
                          // options searched by code come from its store. Waiting for the pages to
                          // stand still keeps the slide out of the picture.
                          settleUntil([program] {
                              auto* form = program->find<SupplyClaimCreationPage>();
                              return form && form->store().isInitialized() && pagesStill(*program);
                          });
                          auto* form = program->find<SupplyClaimCreationPage>();
                          // The filling function holds waits of its own for the dependent lists,
                          // so it can take a while for the paying card.
                          if (shot.filled)
                              fill(form, shot.vacancy);
                          settleUntil([form] { return !form->findChild<QWidget*>(QStringLiteral("SupplyClaimCreationPage__sections")) ||
                                                      form->store().isInitialized(); });
                          settle(100);
                          return program->grab();
                      }});
    }
}

// Built during static initialization, this object hands over the area's name and the function that
// adds its scenes. The scenes are appended only when that function is called with a list and an
// environment.
const ShotsArea kClaimsShotsArea(QStringLiteral("claims"), addClaimsShots);

} // namespace screens
