// The contacts section of the whole program against the stand: each tab loading, listed and
// empty, a level of the department tree, a department's employees, a grouped department search
// and the failure dialog.

#include "program_at_stand.h"
#include "shots.h"

#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/stores/contacts_state.h"
#include "zanth_common/ui/components/search_input.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_workspace/contacts/pages/contacts_tab_page.h"
#include "zanth_workspace/contacts/pages/departments_page.h"
#include "zanth_workspace/contacts/ui/contacts_rows_list.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <stdexcept>

using namespace zanth;
using namespace zanth::workspace;

namespace screens {

namespace {

// Both scripted shots insert this path into the stand's JSON through %1 exactly as it stands, so
// it must hold no quote or backslash.
const char* const kContactsSearch = "/lumo-user-auth/api/v1/mobile/employee/search";

// Does not return: it throws with the current location in the message, as in "screens: no contacts
// page at /contacts/all". pageOf and clickRow use their pointers right after the check and rely on
// this.
void contactsFail(ProgramAtStand& program, const QString& what) {
    throw std::runtime_error(("screens: " + what + " at " + program.location()).toStdString());
}

// Looked up in the registry at each call. atContacts asks env for the program and signs it in
// first, and the shots call this only after atContacts.
ContactsState& contactsOf() {
    return ServiceRegistry::instance().get<ContactsState>();
}

// The section at the tab's location with an empty field and the tree at its top.
ProgramAtStand& atContacts(ScreensEnv& env, int width, const QString& type) {
    // The program may come from an earlier shot with a term still in the field and a department
    // open, so the steps below undo both before the tab is shown.
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(width);
    ContactsState& contacts = contactsOf();
    // The wait asks for an empty lastTerm as well as an idle store: an idle store that still holds
    // the old term has not taken up the change yet. A field that is already empty skips the step.
    if (!contacts.searchController().text().isEmpty()) {
        contacts.searchController().setText(QString());
        settleUntil([&contacts] { return contacts.lastTerm().isEmpty() && !contacts.isLoading(); }, 5000);
    }
    auto* departments = &contacts.departmentsState();
    // One entry in the hierarchy is the top level; with any other count a refresh is started. Its
    // result is dropped here, and the wait on departmentsState().isLoading() further down covers
    // it.
    if (departments->localRoutHierarchy().size() != 1) {
        (void)departments->refresh();
    }
    // For type "all" the location is /contacts/all. A program already there is not sent again.
    const QString at = QStringLiteral("/contacts/") + type;
    if (program.location() != at) {
        program.router().go(at);
        program.reach(at);
    }
    // An idle store alone could mean that nothing was asked yet, so listAnswered is required too.
    // Favourites and departments are waited for whichever tab is opened.
    settleUntil([&contacts] { return contacts.listAnswered() && !contacts.isLoading(); }, 10000);
    settleUntil(
        [&contacts] { return !contacts.favorites().isLoading() && !contacts.departmentsState().isLoading(); },
        10000);
    settle(300);
    return program;
}

// Gives a page that is not null or throws, so callers chain on the result without a check.
ContactsTabPage* pageOf(ProgramAtStand& program) {
    auto* page = program.waitFor<ContactsTabPage>();
    if (!page)
        contactsFail(program, QStringLiteral("no contacts page"));
    return page;
}

// Replaces the field's text with one key press per character; QLineEdit inserts the event's text,
// so the unknown key code does not matter. sendEvent delivers at once, so the field is complete on
// return, but the search is not: callers wait for its outcome.
void type(ProgramAtStand& program, const QString& text) {
    QLineEdit* field = pageOf(program)->search()->lineEdit();
    field->setFocus();
    field->clear();
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
    }
}

// Clicks the built row of the structure with that name.
void clickRow(ProgramAtStand& program, const QString& name) {
    InkSurface* target = nullptr;
    settleUntil(
        [&] {
            // Page and list are looked up again at each poll, so no pointer from before a rebuild
            // is kept.
            ContactsTabPage* page = pageOf(program);
            ContactsRowsList* part = page->departments() ? page->departments()->part() : nullptr;
            if (!part)
                return false;
            // Only rows the list has built are searched. Direct children limit the match to the
            // row's own surfaces and leave out those nested deeper. The name has to match exactly,
            // and with two visible matches the last one wins.
            for (const int row : part->list()->builtRows())
                for (auto* s :
                     part->list()->widgetForRow(row)->findChildren<InkSurface*>(Qt::FindDirectChildrenOnly))
                    if (s->accessibleName() == name && s->isVisible())
                        target = s;
            return target != nullptr;
        },
        5000);
    // The wait can end without a match; this turns that into a failure naming the row before
    // target is used.
    if (!target)
        contactsFail(program, QStringLiteral("no row ") + name);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    settle(600); // the next step loads and fades in
}

// The store goes idle first, then the pause leaves time for the new level to fade in. In the other
// order the pause could be spent while the level is still loading.
void settleStructure() {
    auto& departments = contactsOf().departmentsState();
    settleUntil([&departments] { return !departments.isLoading(); }, 10000);
    settle(600);
}

} // namespace

// Only records the shots: their functions run later and hold env by reference, so env has to
// outlive them. Each starts with atContacts, which resets what an earlier contacts shot left. Of
// the size only the width is used.
void addContactsShots(QList<Shot>& shots, ScreensEnv& env) {
    shots.append({QStringLiteral("contacts_all"), QStringLiteral("Контакты: все сотрудники"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand& program = atContacts(env, size.width(), QStringLiteral("all"));
                      return program.grab();
                  }});
    shots.append(
        {QStringLiteral("contacts_all_loading"), QStringLiteral("Контакты: поиск загружается"), kWide,
         [&env](QSize size) {
             ProgramAtStand& program = atContacts(env, size.width(), QStringLiteral("all"));
             // Scripted after atContacts, whose waits are over by then, so that the typed search
             // gets this answer. The delay of 6000 is longer than the wait of up to 5000 and the
             // pause of 400 together, 5400, so the search is still open when the picture is taken.
             program.stand().control(
                 "POST", QStringLiteral("/_stand/script"),
                 QStringLiteral(
                     R"({"method": "POST", "path": "%1", "delayMs": 6000, "json": {"success": true, "errors": [], "page": 0, "total": 0, "limit": 10, "data": []}})")
                     .arg(kContactsSearch)
                     .toUtf8());
             type(program, QStringLiteral("Загрузка"));
             ContactsState& contacts = contactsOf();
             settleUntil([&contacts] { return contacts.isLoading() && contacts.allUsers().isEmpty(); }, 5000);
             settle(400);
             return program.grab();
         }});
    shots.append({QStringLiteral("contacts_all_empty"), QStringLiteral("Контакты: никого не нашлось"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand& program = atContacts(env, size.width(), QStringLiteral("all"));
                      type(program, QStringLiteral("Щщщщ"));
                      ContactsState& contacts = contactsOf();
                      // The term is typed with a capital and lastTerm is compared in lower case.
                      // Matching the term ties the idle store to this search and not to the list
                      // loaded before it.
                      settleUntil([&contacts] {
                          return contacts.lastTerm() == QStringLiteral("щщщщ") && !contacts.isLoading();
                      });
                      settle(400);
                      return program.grab();
                  }});
    shots.append({QStringLiteral("contacts_favorites"), QStringLiteral("Контакты: избранное"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand& program = atContacts(env, size.width(), QStringLiteral("favorites"));
                      return program.grab();
                  }});
    shots.append({QStringLiteral("contacts_departments"),
                  QStringLiteral("Контакты: структура, верхний уровень"), kWide, [&env](QSize size) {
                      ProgramAtStand& program = atContacts(env, size.width(), QStringLiteral("departments"));
                      settleStructure();
                      return program.grab();
                  }});
    shots.append({QStringLiteral("contacts_department_level"),
                  QStringLiteral("Контакты: уровень подразделения"), kWide, [&env](QSize size) {
                      ProgramAtStand& program = atContacts(env, size.width(), QStringLiteral("departments"));
                      settleStructure();
                      // Each click waits for its row to be built, so the second finds its row once
                      // the first has opened the level that holds it.
                      clickRow(program, QStringLiteral("Головной офис"));
                      clickRow(program, QStringLiteral("Департамент ИТ"));
                      settleStructure();
                      return program.grab();
                  }});
    shots.append({QStringLiteral("contacts_department_users"), QStringLiteral("Контакты: сотрудники отдела"),
                  kWide, [&env](QSize size) {
                      ProgramAtStand& program = atContacts(env, size.width(), QStringLiteral("departments"));
                      settleStructure();
                      clickRow(program, QStringLiteral("Региональная сеть"));
                      clickRow(program, QStringLiteral("Северо-Западный филиал"));
                      clickRow(program, QStringLiteral("Единый сервисный центр"));
                      settleStructure();
                      return program.grab();
                  }});
    shots.append({QStringLiteral("contacts_departments_search"),
                  QStringLiteral("Контакты: поиск подразделений"), kWide, [&env](QSize size) {
                      ProgramAtStand& program = atContacts(env, size.width(), QStringLiteral("departments"));
                      settleStructure();
                      type(program, QStringLiteral("ент"));
                      auto& departments = contactsOf().departmentsState();
                      // A non-empty result is required because the store can also be idle before
                      // the search begins. The term stays in the field afterwards, and the next
                      // atContacts clears it.
                      settleUntil([&departments] {
                          return !departments.searchedDepartments().isEmpty() && !departments.isLoading();
                      });
                      settle(700);
                      return program.grab();
                  }});
    shots.append(
        {QStringLiteral("contacts_error_dialog"), QStringLiteral("Контакты: ошибка поиска"), kWide,
         [&env](QSize size) {
             ProgramAtStand& program = atContacts(env, size.width(), QStringLiteral("all"));
             // Scripted only once atContacts is done, so the page behind the dialog has loaded
             // normally and the typed search is the one that fails.
             program.stand().control(
                 "POST", QStringLiteral("/_stand/script"),
                 QStringLiteral(
                     R"({"method": "POST", "path": "%1", "status": 500, "json": {"success": false, "errors": [{"code": "500", "message": "Внутренняя ошибка"}]}})")
                     .arg(kContactsSearch)
                     .toUtf8());
             type(program, QStringLiteral("Ошибка"));
             // Without this check a search that raised no dialog would be saved as a plain picture
             // of the page.
             if (!program.waitFor<ZanthAlertDialog>())
                 contactsFail(program, QStringLiteral("no failure dialog"));
             settle(500);
             QImage shot = program.grab();
             // The dialog goes, so the next shot starts on the page.
             if (auto* dialog = program.find<ZanthAlertDialog>())
                 QTest::keyClick(dialog, Qt::Key_Escape);
             settle(300);
             return shot;
         }});
}

// Constructed during static initialisation, before main; this is the only use of addContactsShots
// in the file.
const ShotsArea kContactsShotsArea(QStringLiteral("contacts"), addContactsShots);

} // namespace screens
