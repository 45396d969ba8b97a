// The request log, the back-end gate and chooser, the assistants picker and the no-connection page
// of the whole program against the stand.

#include "program_at_stand.h"
#include "shots.h"

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/models/settings_groups/ui_value_models.h"
#include "zanth_common/pages/logs/log_entry_texts.h"
#include "zanth_common/pages/no_connection/game_page.h"
#include "zanth_common/pages/users_picker/users_picker_page.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/contacts_state.h"
#include "zanth_common/stores/logs_state.h"
#include "zanth_common/ui/components/code_cells_field.h"
#include "zanth_common/ui/components/search_input.h"
#include "zanth_common/ui/components/user_selection_results.h"
#include "zanth_core/pages/auth/backend_settings_pages.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTest>

#include <stdexcept>

using namespace zanth;

namespace screens {

namespace {

const QString kLogsAt = QStringLiteral("/logs");
const QString kGateAt = QStringLiteral("/login/backend-auth");
// Kept as a plain C string because it is joined with QByteArray pieces into the JSON body of the
// picker_loading script.
const char* const kEmployeeSearch = "/lumo-user-auth/api/v1/mobile/employee/search";

// Always throws, adding the program's location to the message, as in "screens: no gate at /login".
// It is not declared as never returning, so a function that must return a value still needs a
// return after the call.
void logsFail(ProgramAtStand& program, const QString& what) {
    throw std::runtime_error(("screens: " + what + " at " + program.location()).toStdString());
}

LogsState& logsOf() {
    return ServiceRegistry::instance().get<LogsState>();
}

// The request log of a signed-in, unlocked session, with what the sign-in and the start sent.
ProgramAtStand& atLogs(ScreensEnv& env, int width) {
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(width);
    // Drops a filter an earlier shot may have left in the shared LogsState, which would otherwise
    // hide rows from this picture.
    logsOf().search(QString());
    if (program.location() != kLogsAt) {
        program.router().go(kLogsAt);
        program.reach(kLogsAt);
    }
    settle(300);
    return program;
}

// An entry without a response is skipped, so whoever gets a non-empty result may read
// entry->response without a test. The empty LogEntry returned at the end tests false, and
// tokenEntry relies on that.
LogEntry findTokenEntry() {
    for (const LogEntry& entry : logsOf().allLogs())
        if (entry->request.url.contains(QStringLiteral("openid-connect/token")) && entry->response)
            return entry;
    return {};
}

// The sign-in request: the one whose password and tokens the log must hide. A run that started
// on the lock screen has none, so it signs in afresh.
LogEntry tokenEntry(ProgramAtStand& program) {
    if (LogEntry entry = findTokenEntry())
        return entry;
    // The restart loses the place atLogs had reached, so after signing in again the log has to be
    // opened once more before searching. Callers must therefore look the entry up before they
    // navigate to a page of their own.
    program.restart(true);
    program.signedInAndUnlocked();
    program.router().go(kLogsAt);
    program.reach(kLogsAt);
    if (LogEntry entry = findTokenEntry())
        return entry;
    logsFail(program, QStringLiteral("no sign-in request in the log"));
    // Not reached, since logsFail throws; it gives the function a value on every path.
    return {};
}

// The gate is a page for signed-out users, so a signed-in program is first brought to the sign-in
// page. When the program is already signed out and standing at the gate, both navigations are
// skipped and only the width changes. The wait near the end matters after gate_error, which leaves
// its message up: the digits of the next shot must go into an emptied field.
ProgramAtStand& atGate(ScreensEnv& env, int width) {
    ProgramAtStand& program = env.use<ProgramAtStand>();
    const bool signedOut = !program.settings().user().has_value();
    if (!signedOut || program.location() != kGateAt)
        program.atSignIn();
    program.setWidth(width);
    if (program.location() != kGateAt) {
        program.router().go(kGateAt);
        program.reach(kGateAt);
    }
    // A wrong entry empties itself after its second.
    settleUntil([&] { return !program.showsText(QStringLiteral("Пароль неверный")); }, 3000);
    settle(200);
    return program;
}

// logsFail throws when the gate never appears, so typeDigits always gets a real widget.
void typeIntoGate(ProgramAtStand& program, const QString& digits) {
    auto* gate = program.waitFor<BackendAuthPage>();
    if (!gate)
        logsFail(program, QStringLiteral("no gate"));
    ProgramAtStand::typeDigits(gate, digits);
}

// The picker opened from the signed-in workspace; its first page of people loaded unless
// `loaded` is false.
UsersPickerPage& openPicker(ScreensEnv& env, int width, bool loaded = true) {
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(width);
    // The directory is the app's: a search of an earlier shot would still be in its field.
    if (auto* contacts = ServiceRegistry::instance().find<ContactsState>();
        contacts && !contacts->searchController().text().isEmpty()) {
        // Clearing the field starts a new search, so the wait asks for both an empty last term and
        // the end of loading. With only the first, the people of the old search could still be
        // listed.
        contacts->searchController().setText(QString());
        settleUntil([contacts] { return contacts->lastTerm().isEmpty() && !contacts->isLoading(); }, 5000);
    }
    // The location is looked up by the route's name, so a changed path needs no change here.
    const QString at = program.router().routes().namedLocation(QStringLiteral("assistants_picker_page"));
    // When the picker is already open, going to its own location would not be a change of place.
    // The detour through the messenger makes the next step open it anew.
    if (program.location() == at) {
        program.router().go(QStringLiteral("/messenger"));
        settle(200);
    }
    program.router().go(at);
    program.reach(at);
    UsersPickerPage* page = nullptr;
    page = program.waitFor<UsersPickerPage>();
    if (!page)
        logsFail(program, QStringLiteral("no picker"));
    // With loaded false the rows are not waited for at all. picker_loading needs that: its search
    // is held back, so the wait would run out and logsFail would throw.
    if (loaded && !settleUntil([&] { return !page->results()->rows().isEmpty(); }, 10000))
        logsFail(program, QStringLiteral("no people in the picker"));
    settle(300);
    // The page belongs to the program, so the reference is good only until the router leaves the
    // picker.
    return *page;
}

// The caller's predicate decides what counts as the answer, since a search may end in a row for an
// e-mail or in an empty result. openPicker has waited for the first people by then, so the
// predicate is tested against a page that has finished loading.
QImage searchPicker(ScreensEnv& env, int width, const QString& text,
                    const std::function<bool(UsersPickerPage&)>& shown) {
    UsersPickerPage& page = openPicker(env, width);
    ProgramAtStand& program = env.use<ProgramAtStand>();
    QLineEdit* edit = page.searchInput()->lineEdit();
    edit->setFocus();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    if (!settleUntil([&] { return shown(page); }, 10000))
        logsFail(program, "no result for \"" + text + "\"");
    return program.grab();
}

ProgramAtStand& atNoConnection(ScreensEnv& env, int width) {
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(width);
    if (program.location() != QStringLiteral("/no-connect")) {
        // The page is reached by posting the exception on the event bus, not by the router, so the
        // picture also covers the program's own reaction to a lost connection.
        EventBus::instance().post(NoInternetConnectionException::make({}));
        program.reach(QStringLiteral("/no-connect"));
    }
    settle(400);
    return program;
}

} // namespace

// The order of the log shots matters. logs_empty wipes the log, so it follows the detail and JSON
// shots; run before them, it would leave no sign-in entry and make tokenEntry restart the program.
void addLogsShots(QList<Shot>& shots, ScreensEnv& env) {
    shots.append({QStringLiteral("logs_list"), QStringLiteral("request log"), kWide,
                  [&env](QSize size) { return atLogs(env, size.width()).grab(); }});
    shots.append(
        {QStringLiteral("logs_no_match"), QStringLiteral("request log, no match"), kWide, [&env](QSize size) {
             ProgramAtStand& program = atLogs(env, size.width());
             // The text in the field and the filter on the list are set separately, so both are
             // set here and both are cleared after the grab. atLogs resets only the filter, and a
             // leftover "zzz" would show in the field of the next log picture.
             logsOf().searchController().setText(QStringLiteral("zzz"));
             logsOf().search(QStringLiteral("zzz"));
             QImage image = program.grab();
             logsOf().searchController().setText(QString());
             logsOf().search(QString());
             return image;
         }});
    shots.append(
        {QStringLiteral("log_detail"), QStringLiteral("request detail, sign-in"), kWide, [&env](QSize size) {
             ProgramAtStand& program = atLogs(env, size.width());
             // Found first: finding it may start the program again.
             const LogEntry entry = tokenEntry(program);
             // The page receives a copy of the entry inside the QVariant, so it does not depend on
             // the log keeping it.
             program.router().go(QStringLiteral("/logs/log-detail"), QVariant::fromValue(*entry));
             program.reach(QStringLiteral("/logs/log-detail"));
             return program.grab();
         }});
    shots.append({QStringLiteral("log_json"), QStringLiteral("request JSON, sign-in reply"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand& program = atLogs(env, size.width());
                      const LogEntry entry = tokenEntry(program);
                      // Reading *entry->response is allowed because findTokenEntry returns only
                      // entries that have one.
                      program.router().go(QStringLiteral("/logs/log-detail/json"),
                                          QVariant::fromValue(PrettyJsonPageInit{
                                              QStringLiteral("Body"), logs::replyBody(*entry->response)}));
                      program.reach(QStringLiteral("/logs/log-detail/json"));
                      return program.grab();
                  }});
    shots.append(
        {QStringLiteral("logs_empty"), QStringLiteral("request log, empty"), kWide, [&env](QSize size) {
             ProgramAtStand& program = atLogs(env, size.width());
             logsOf().clear();
             return program.grab();
         }});
    shots.append({QStringLiteral("gate_639"), QStringLiteral("back-end gate, 639"), kNarrow,
                  [&env](QSize size) { return atGate(env, size.width()).grab(); }});
    shots.append({QStringLiteral("gate_1280"), QStringLiteral("back-end gate, 1280"), kWide,
                  [&env](QSize size) { return atGate(env, size.width()).grab(); }});
    shots.append(
        {QStringLiteral("gate_error"), QStringLiteral("back-end gate, wrong password"), kWide,
         [&env](QSize size) {
             ProgramAtStand& program = atGate(env, size.width());
             typeIntoGate(program, QStringLiteral("111111"));
             // The message disappears by itself after a while, so the picture is taken as soon as
             // it shows, with no settling in between.
             if (!settleUntil([&] { return program.showsText(QStringLiteral("Пароль неверный")); }, 3000))
                 logsFail(program, QStringLiteral("no wrong-password text"));
             return program.grab();
         }});
    shots.append(
        {QStringLiteral("backend_settings"), QStringLiteral("back-end settings"), kWide, [&env](QSize size) {
             ProgramAtStand& program = atGate(env, size.width());
             typeIntoGate(program, QStringLiteral("580947"));
             program.reach(QStringLiteral("/login/backend-settings"));
             settle(300);
             return program.grab();
         }});
    shots.append({QStringLiteral("picker_loading"), QStringLiteral("assistants picker, loading"), kWide,
                  [&env](QSize size) {
                      // The program is signed in here, although openPicker does it again, because
                      // the script has to be in place before the picker sends its first search.
                      ProgramAtStand& program = env.use<ProgramAtStand>();
                      program.signedInAndUnlocked();
                      // The first search never answers while the picture is taken.
                      const QByteArray answer =
                          program.stand().control("POST", QStringLiteral("/_stand/script"),
                                                  QByteArrayLiteral(R"({"path":")") + kEmployeeSearch +
                                                      QByteArrayLiteral(R"(","fault":"hang","times":0})"));
                      openPicker(env, size.width(), false);
                      settle(300);
                      QImage image = program.grab();
                      program.router().go(QStringLiteral("/messenger"));
                      settle(200);
                      // The stand's answer to the script request carries its id. The script is
                      // removed by that id once the picker has been left, or the searches of the
                      // picker shots after this one would hang as well.
                      const qint64 id = QJsonDocument::fromJson(answer).object().value("id").toInteger();
                      program.stand().control("DELETE", QStringLiteral("/_stand/script/%1").arg(id));
                      return image;
                  }});
    shots.append(
        {QStringLiteral("picker_content"), QStringLiteral("assistants picker"), kWide, [&env](QSize size) {
             openPicker(env, size.width());
             return env.use<ProgramAtStand>().grab();
         }});
    shots.append({QStringLiteral("picker_email"), QStringLiteral("assistants picker, unknown e-mail"), kWide,
                  [&env](QSize size) {
                      return searchPicker(env, size.width(), QStringLiteral("nobody.here@example.test"),
                                          [](UsersPickerPage& page) { return page.emailRow() != nullptr; });
                  }});
    shots.append({QStringLiteral("picker_empty"), QStringLiteral("assistants picker, nobody found"), kWide,
                  [&env](QSize size) {
                      return searchPicker(
                          env, size.width(), QStringLiteral("Zzzzzz"),
                          [](UsersPickerPage& page) { return page.results()->emptyResult() != nullptr; });
                  }});
    // Comes before the running shot: atNoConnection stays on the page when it is already there, so
    // a game started earlier would still be in this picture.
    shots.append({QStringLiteral("no_connection_stopped"), QStringLiteral("no connection, game stopped"),
                  kWide, [&env](QSize size) { return atNoConnection(env, size.width()).grab(); }});
    shots.append({QStringLiteral("no_connection_running"), QStringLiteral("no connection, game running"),
                  kWide, [&env](QSize size) {
                      ProgramAtStand& program = atNoConnection(env, size.width());
                      auto* game = program.waitFor<GamePage>();
                      if (!game)
                          logsFail(program, QStringLiteral("no game"));
                      // The click in the middle starts the game, and the pause after it lets the
                      // game run a little, so that the picture differs from the stopped one.
                      QTest::mouseClick(game, Qt::LeftButton, {}, game->rect().center());
                      settle(700);
                      return program.grab();
                  }});
}

const ShotsArea kLogsShotsArea(QStringLiteral("logs"), addLogsShots, 30);

} // namespace screens
