// The contacts section over the stand: its tabs and their locations, the debounced search, the
// paging of its lists, the department tree and the failures it shows.
#include "app/zanth_common/stores/people_stand.h"
#include "common/manual_timers.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/base/tab_controller.h"
#include "zanth_common/stores/contacts_state.h"
#include "zanth_common/ui/components/search_input.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/kit/zanth_tab_bar.h"
#include "zanth_common/ui/primitives/focus_order.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_workspace/contacts/pages/contacts_tab_page.h"
#include "zanth_workspace/contacts/pages/departments_page.h"
#include "zanth_workspace/contacts/pages/favorite_contact_list.h"
#include "zanth_workspace/contacts/ui/contacts_rows_list.h"
#include "zanth_workspace/module/contacts_wiring.h"
#include "zanth_workspace/workspace_module.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <QWheelEvent>

#include <memory>
#include <string>
#include <vector>

using namespace zanth;
using namespace zanth::workspace;
using namespace testing_support;
using testsupport::StandScript;
using namespace std::chrono_literals;

namespace {

// Used both to script the reply for a level of departments and to count how often a level was
// asked for.
constexpr const char* kChildrenPath = "/lumo-user-auth/api/v1/department/children";

// Splits the recorded employee searches by the mark in their body, keeping their order. A mark
// that is absent, not a boolean or false counts as not favourite, so passing false returns
// everything except the favourites requests.
std::vector<testsupport::RecordedRequest> searches(testsupport::TestStand& stand, bool favourites) {
    std::vector<testsupport::RecordedRequest> found;
    for (const auto& request : stand.requests(kEmployeeSearchPath)) {
        const auto body = bodyOf(request);
        const auto* mark = body.if_contains("isFavourite");
        if ((mark && mark->is_bool() && mark->as_bool()) == favourites)
            found.push_back(request);
    }
    return found;
}

// The searches that start a list over (page 0), as against the next pages of one.
std::vector<testsupport::RecordedRequest> listStarts(testsupport::TestStand& stand) {
    std::vector<testsupport::RecordedRequest> found;
    for (const auto& request : searches(stand, false))
        if (pageOf(request) == 0)
            found.push_back(request);
    return found;
}

// A missing query and a query that is no string both give the empty text, so this can't tell them
// from an emptied field. The result is UTF-8, so its size counts bytes and not letters.
std::string queryOf(const testsupport::RecordedRequest& request) {
    const auto body = bodyOf(request);
    const auto* query = body.if_contains("query");
    return query && query->is_string() ? std::string(query->as_string()) : std::string();
}

// The tiles a list has built, by their accessible names.
QStringList builtNames(ContactsRowsList* rows) {
    // Rows outside the built range are absent, so a count of names depends on the window's height.
    // Taking direct children alone keeps surfaces nested inside a tile, such as a round button's,
    // out of the names.
    QStringList names;
    VirtualList* list = rows->list();
    for (const int row : list->builtRows()) {
        QWidget* holder = list->widgetForRow(row);
        for (auto* surface : holder->findChildren<InkSurface*>(Qt::FindDirectChildrenOnly))
            names << surface->accessibleName();
    }
    return names;
}

// The built row of that name; of a kind when `kind` names its object.
InkSurface* builtRow(ContactsRowsList* rows, const QString& name, const QString& kind = {}) {
    // A null list gives a null row, so the result of departmentsPart() can be passed straight in.
    // The kind is needed where a department's title and its row carry the same name.
    if (!rows)
        return nullptr;
    VirtualList* list = rows->list();
    for (const int row : list->builtRows()) {
        for (auto* surface : list->widgetForRow(row)->findChildren<InkSurface*>(Qt::FindDirectChildrenOnly)) {
            if (surface->accessibleName() == name && (kind.isEmpty() || surface->objectName() == kind))
                return surface;
        }
    }
    return nullptr;
}

// Key presses with the text of each character, as a keyboard layout of any language sends them.
void typeInto(QWidget* field, const QString& text) {
    // The events go directly to the field, so typing works even when the field has no focus. The
    // key code is unknown on purpose: the field has to take the character from the event's text.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &release);
    }
}

void click(QWidget* widget) {
    // A fatal assertion leaves this helper alone, not the test that called it. A click on a row
    // that wasn't found is therefore recorded as a failure, and the test runs on to its next
    // check.
    ASSERT_TRUE(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Puts a contacts store over the stand and opens the page on it. The page's callbacks write into
// string lists, so a test can check which locations, employees and failures the page reported, and
// how many times.
class ContactsPage : public SignedInStand {
protected:
    // The store is built from usersRepository(), so the base set-up has to run first.
    void SetUp() override {
        SignedInStand::SetUp();
        contacts = std::make_unique<ContactsState>(usersRepository());
    }
    // The page holds a plain pointer to the store and has to go before it; the store in turn goes
    // before the stand it was built over.
    void TearDown() override {
        page.reset();
        contacts.reset();
        SignedInStand::TearDown();
    }

    void initialize() {
        // Waiting for loading to end would not do alone, because nothing is loading before the
        // first request either; the answered mark closes that gap. Clearing the log afterwards
        // lets a test count its own requests from zero.
        runSync(contacts->initialize());
        ASSERT_TRUE(waitUntil([&] { return contacts->listAnswered() && !contacts->isLoading(); }));
        stand.clearRequests();
    }
    // The window's height decides how many rows are built: 400 leaves the skeleton of a first
    // page unbuilt, so no page is asked that a test did not ask for.
    ContactsTabPage& open(ContactsTabType type, bool showDepartments = true, int height = 400) {
        // The context points at the fixture's kit and store, and its callbacks capture the
        // fixture, so all of these must outlive the page.
        ContactsPagesContext context;
        context.kit = &kit;
        context.contacts = contacts.get();
        context.showDepartments = showDepartments;
        context.replaceTab = [this](ContactsTabType t) { replaced << ContactsTabPage::textOf(t); };
        context.openUser = [this](const QString& upn) { opened << upn; };
        context.showFailure = [this](const QString& error, const QString& requestId) {
            failures << error;
            failureIds << requestId;
        };
        // On a second call the new page is built before the old one is destroyed, so for a moment
        // both are attached to the same store.
        page = std::make_unique<ContactsTabPage>(std::move(context), type);
        page->resize(1280, height);
        page->show();
        // An expectation and not a fatal assertion, because this function returns a reference and
        // a fatal one needs a void function.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        return *page;
    }
    // The list inside the structure tab changes between levels, employees and search results, so
    // tests ask for it again after a step and don't keep the pointer. Null when the page has no
    // structure view or the view has no part yet.
    ContactsRowsList* departmentsPart() {
        return page->departments() ? page->departments()->part() : nullptr;
    }
    // Asks for the rows mode as well as a built row, so a list still showing something else
    // doesn't pass. A null list fails once the wait is over.
    bool settledRows(ContactsRowsList* rows) {
        return waitUntil([&] {
            return rows && rows->mode() == ContactsRowsList::Mode::rows && !rows->list()->builtRows().empty();
        });
    }

    KitContext kit;
    // Timed pauses pass when a test advances them, so the search delay can be checked to the
    // millisecond without real waiting.
    ManualTimers timers;
    // Declared before the page, so it is destroyed after the page even without the explicit
    // resets.
    std::unique_ptr<ContactsState> contacts;
    std::unique_ptr<ContactsTabPage> page;
    QStringList replaced, opened, failures, failureIds;
};

} // namespace

TEST_F(ContactsPage, OpensTheTabItsLocationNamesWithTheTitleHighlightedAtOnce) {
    struct Case {
        const char* type;
        bool showDepartments;
        int tabs;
        int highlighted;
        ContactsTabType current;
    };
    // A name that is no tab falls back to the first one. So does the structure tab when it is not
    // offered: two tabs remain, and index 2 would point past them.
    const Case cases[] = {
        {"all", true, 3, 0, ContactsTabType::all},
        {"favorites", true, 3, 1, ContactsTabType::favorites},
        {"departments", true, 3, 2, ContactsTabType::departments},
        {"nonsense", true, 3, 0, ContactsTabType::all},
        {"departments", false, 2, 0, ContactsTabType::all},
        {"favorites", false, 2, 1, ContactsTabType::favorites},
    };
    const QColor grey = qcolor(kit.theme().colors().hintText);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.showDepartments ? " with" : " without") + " the structure");
        ContactsTabPage& shown = open(ContactsTabPage::typeOf(c.type), c.showDepartments);
        EXPECT_EQ(shown.tabBar()->tabCount(), c.tabs);
        EXPECT_EQ(shown.highlightedIndex(), c.highlighted);
        EXPECT_EQ(shown.controller()->index(), c.highlighted);
        EXPECT_EQ(shown.body()->currentIndex(), c.highlighted);
        EXPECT_EQ(contacts->currentContactsTab(), c.current);
        for (int i = 0; i < c.tabs; ++i) {
            // Comparing the two truths checks both directions at once: the highlighted title must
            // not be grey, and every other one must be.
            EXPECT_EQ(shown.tabBar()->title(i)->style().colour == grey, i != c.highlighted) << "tab " << i;
            // The mask picks out the Tab bit, so a policy that also takes focus by click passes.
            EXPECT_EQ(shown.tabBar()->tab(i)->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
            EXPECT_EQ(shown.tabBar()->tab(i)->accessibleName(),
                      ContactsTabPage::tabTitles(c.showDepartments).at(i));
        }
        EXPECT_TRUE(replaced.isEmpty()) << "opening replaces no location";
    }
}

TEST_F(ContactsPage, ATabChangeReplacesTheLocationOnceAndTellsTheStore) {
    ContactsTabPage& shown = open(ContactsTabType::all);
    // A sideways swipe over the lists moves one tab on, twice.
    for (int i = 0; i < 2; ++i) {
        // The pixel delta is empty, so the page has to go by the angle: 120 is one notch of a
        // common wheel, and minus 120 sideways leads to the tab on the right.
        QWheelEvent swipe(QPointF(400, 400), shown.body()->mapToGlobal(QPointF(400, 400)), QPoint(),
                          QPoint(-120, 0), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(shown.body(), &swipe);
    }
    // Both swipes are sent without a wait between them, so the second has to count from the tab
    // the first one chose: index 0 to 1 to 2, with one location reported for each.
    ASSERT_TRUE(waitUntil([&] { return replaced.size() == 2; }));
    EXPECT_EQ(replaced, (QStringList{"favorites", "departments"}));
    EXPECT_EQ(shown.highlightedIndex(), 2);
    EXPECT_EQ(shown.body()->currentWidget(), shown.departments());
    EXPECT_EQ(contacts->currentContactsTab(), ContactsTabType::departments);
    EXPECT_EQ(shown.tabBar()->title(2)->style().colour, kit.theme().text(TextRole::bodyLarge).colour);

    // The tap jumps over the middle tab. One more location must come, the target's, with none for
    // the favourites tab in between.
    click(shown.tabBar()->tab(0));
    ASSERT_TRUE(waitUntil([&] { return replaced.size() == 3; }));
    EXPECT_EQ(replaced.last(), "all");
    EXPECT_EQ(contacts->currentContactsTab(), ContactsTabType::all);
}

TEST_F(ContactsPage, TypingSearchesOnceAPauseAfterThreeLettersAndClearingSearchesAgain) {
    initialize();
    ContactsTabPage& shown = open(ContactsTabType::all);
    QLineEdit* field = shown.search()->lineEdit();
    ASSERT_EQ(shown.search()->objectName(), "@idSearchFIO");
    field->setFocus();
    // Two seconds is longer than the pause, so it is the length of the text that holds the search
    // back here, not the time.
    typeInto(field, "Ив");
    timers.advance(2s);
    drainEvents();
    EXPECT_TRUE(listStarts(stand).empty()) << "two letters search nothing";

    // Now the field holds four letters. The pause is one second after the last of them: 999 ms
    // send nothing, and the next millisecond sends the search.
    typeInto(field, "ан");
    timers.advance(999ms);
    drainEvents();
    EXPECT_TRUE(listStarts(stand).empty()) << "not before the pause is over";
    timers.advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return !contacts->isLoading() && contacts->listAnswered(); }));
    ASSERT_EQ(listStarts(stand).size(), 1u);
    // The text was typed with a capital letter, yet the query goes out in lower case.
    EXPECT_EQ(queryOf(listStarts(stand).front()), "иван");
    ASSERT_TRUE(settledRows(shown.allContacts()));
    // The found names still have the capital letter, so the lower case concerns the query and not
    // what is shown.
    for (const ZanthUser& user : contacts->allUsers())
        EXPECT_TRUE(user.fullName().contains("Иван")) << user.fullName().toStdString();
    EXPECT_GE(contacts->allUsers().size(), 3);

    // Tapping an employee takes the focus from the field first.
    ASSERT_TRUE(field->hasFocus());
    const QString someone = contacts->allUsers().first().fullName();
    click(builtRow(shown.allContacts(), someone));
    EXPECT_FALSE(field->hasFocus());
    EXPECT_EQ(opened, QStringList{*contacts->allUsers().first().upn});

    // Drops the search for the typed text from the log, so the count below covers the emptied
    // field alone.
    stand.clearRequests();
    ASSERT_TRUE(shown.search()->clearButton());
    click(shown.search()->clearButton()->surface());
    timers.advance(2s);
    // At least ten and not exactly ten, because the open list may ask for further pages by itself.
    // The count of searches below looks at page 0 for the same reason.
    ASSERT_TRUE(waitUntil([&] { return !contacts->isLoading() && contacts->allUsers().size() >= 10; }))
        << contacts->isLoading() << " " << contacts->allUsers().size() << " " << listStarts(stand).size()
        << " '" << field->text().toStdString() << "'";
    drainEvents();
    ASSERT_EQ(listStarts(stand).size(), 1u) << "one search for the emptied field";
    // An empty field is not treated like a text that is too short: it sends a search with an empty
    // query, which brings the whole list back.
    EXPECT_EQ(queryOf(listStarts(stand).front()), "");
    EXPECT_TRUE(field->text().isEmpty());
}

TEST_F(ContactsPage, OnTheFavouritesTabATextChangesNothingAndTwelveFavouritesComeInTwoPages) {
    // The steps of initialize() are repeated without clearing the log, because the check of the
    // pages below needs the request for page 0 that is sent here.
    runSync(contacts->initialize());
    ASSERT_TRUE(waitUntil([&] { return contacts->listAnswered() && !contacts->isLoading(); }));
    EXPECT_EQ(contacts->favorites().users().size(), 10) << "the first page only";
    // At 1400 the ten loaded rows don't fill the window, so the skeleton below them gets built,
    // and that is what asks for the next page.
    ContactsTabPage& shown = open(ContactsTabType::favorites, true, 1400);
    // The skeleton under the first page asks for the second once it shows.
    ASSERT_TRUE(waitUntil([&] { return contacts->favorites().users().size() == 12; }));
    ASSERT_TRUE(waitUntil([&] { return !contacts->favorites().isLoading(); }));
    drainEvents();
    std::vector<std::int64_t> pages;
    for (const auto& request : searches(stand, true))
        pages.push_back(pageOf(request));
    // Ten and two make the twelve. A third request would mean that the short second page didn't
    // end the paging.
    EXPECT_EQ(pages, (std::vector<std::int64_t>{0, 1}));
    EXPECT_FALSE(contacts->favorites().canLoadMore());
    ASSERT_TRUE(waitUntil([&] { return builtNames(shown.favorites()->rows()).size() == 12; }));

    stand.clearRequests();
    const QList<ZanthUser> before = contacts->favorites().users();
    typeInto(shown.search()->lineEdit(), "Иван");
    timers.advance(2s);
    drainEvents();
    // A condition that never holds turns the wait into a plain pause, which gives an unwanted late
    // request the time to show up. Its result is ignored on purpose.
    waitUntil([] { return false; }, 200);
    EXPECT_TRUE(stand.requests(kEmployeeSearchPath).empty());
    EXPECT_EQ(contacts->favorites().users(), before);
}

TEST_F(ContactsPage, APageThatAddsNobodyNewEndsThePaging) {
    initialize();
    // The second page repeats the first one's employees only.
    std::vector<std::string> repeated;
    for (const ZanthUser& user : contacts->allUsers())
        repeated.push_back(user.upn->toStdString());
    // Scripted after the first page has loaded, so the reply goes to the second page and holds the
    // same ten employees again.
    stand.script(scriptedSearch(employeesReply(repeated, 60)));
    ContactsTabPage& shown = open(ContactsTabType::all, true, 1400);
    ASSERT_TRUE(waitUntil([&] { return stand.requests(kEmployeeSearchPath).size() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return !contacts->isLoading(); }));
    waitUntil([] { return false; }, 300);
    // The list stays at ten, so the skeleton would stay in view and ask again without end if a
    // page with nobody new did not close the paging.
    EXPECT_EQ(stand.requests(kEmployeeSearchPath).size(), 1u) << "no page asked again and again";
    EXPECT_FALSE(contacts->canLoadMore());
    EXPECT_EQ(contacts->allUsers().size(), 10);
    ASSERT_TRUE(waitUntil([&] { return !shown.allContacts()->rows().isEmpty(); }));
    EXPECT_NE(shown.allContacts()->rows().last().kind, ContactsRow::Kind::skeleton) << "no placeholder left";
}

TEST_F(ContactsPage, NextPagesFollowThePagesAskedWhenAPageRepeatsSomeone) {
    initialize();
    // One employee already listed and one new: the list grows from 10 to 11.
    std::vector<std::string> mixed = {contacts->allUsers().at(3).upn->toStdString(), "extra@go.lumo.test"};
    stand.script(scriptedSearch(employeesReply(mixed, 60)));
    runSync(contacts->loadMore());
    EXPECT_EQ(contacts->allUsers().size(), 11);
    // The script served one request, so this page comes from the stand itself and adds ten: 11
    // becomes 21.
    runSync(contacts->loadMore());
    // The page number has to come from the pages asked and not from the list's length: 11
    // employees at ten a page would give page 1 again, where page 2 is due.
    EXPECT_EQ(pagesAsked(stand), (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(contacts->allUsers().size(), 21);
}

TEST_F(ContactsPage, AFailedFavouritesLoadShowsTheDialogOnceWithItsRequestId) {
    StandScript failing =
        scriptedSearch(R"({"success": false, "errors": [{"code": "500", "message": "boom"}]})");
    failing.status = 500;
    stand.script(failing);
    // With full tracing every request carries an id of its own, which the dialog offers to copy.
    settings->setFullSentryCoverage(true);
    // The page is opened before the load starts, so it is there to receive the failure when the
    // reply arrives.
    ContactsTabPage& shown = open(ContactsTabType::favorites);
    runSync(contacts->initialize());
    ASSERT_TRUE(waitUntil([&] { return failures.size() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return !contacts->favorites().isLoading(); }));
    drainEvents();
    // The first failure has already come; this pause is there to catch a second dialog or a retry.
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(failures.size(), 1);
    EXPECT_TRUE(contacts->favorites().error().isEmpty()) << "cleared with the dialog";
    const auto sent = searches(stand, true);
    ASSERT_FALSE(sent.empty());
    QString sentId;
    // Header names are compared without regard to case, as HTTP treats them.
    for (const auto& [name, value] : sent.front().headers)
        if (name.compare("x-request-id", Qt::CaseInsensitive) == 0)
            sentId = value;
    EXPECT_FALSE(sentId.isEmpty());
    EXPECT_EQ(failureIds.first(), sentId);
    EXPECT_EQ(sent.size(), 1u) << "no retry on its own";
    // After a failure the list ends up empty and doesn't stay on its placeholders, which would
    // look like a load still going on.
    ASSERT_TRUE(
        waitUntil([&] { return shown.favorites()->rows()->mode() == ContactsRowsList::Mode::empty; }));
}

TEST_F(ContactsPage, TheStructureWalksLevelsAndEmployeesAndComesBackToLoadedLevels) {
    initialize();
    ContactsTabPage& shown = open(ContactsTabType::departments);
    ASSERT_TRUE(settledRows(departmentsPart()));
    EXPECT_EQ(shown.departments()->partName(), "departments");
    EXPECT_EQ(builtNames(departmentsPart()), (QStringList{"Головной офис", "Региональная сеть"}));

    click(builtRow(departmentsPart(), "Головной офис"));
    // The part's name is the same for every level, so the wait looks for a name found on the next
    // level and not on this one.
    ASSERT_TRUE(waitUntil([&] { return builtNames(departmentsPart()).contains("Департамент ИТ"); }));
    click(builtRow(departmentsPart(), "Департамент ИТ"));
    ASSERT_TRUE(waitUntil([&] { return builtNames(departmentsPart()).contains("Отдел разработки"); }));
    // Below the top level the first tile is the title of the open department, with the name of the
    // row that led there; the sub-departments follow it.
    EXPECT_EQ(builtNames(departmentsPart()),
              (QStringList{"Департамент ИТ", "Отдел разработки", "Отдел тестирования"}));
    InkSurface* title = builtRow(departmentsPart(), "Департамент ИТ");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->objectName(), "DepartmentsPage__title");
    auto* glyph = title->findChild<GlyphIcon*>("DepartmentsTitleBack");
    ASSERT_TRUE(glyph);
    EXPECT_EQ(glyph->codePoint(), ContactsRowsList::kBackGlyph);
    EXPECT_EQ(ContactsRowsList::kBackGlyph, 59717u);

    // A department without sub-departments opens its employees.
    click(builtRow(departmentsPart(), "Отдел разработки"));
    ASSERT_TRUE(waitUntil([&] { return shown.departments()->partName() == "departmentUsers"; }));
    // The title and seven employees. The title is counted because it is a tile with a name like
    // the others.
    ASSERT_TRUE(waitUntil([&] { return builtNames(departmentsPart()).size() == 8; }));
    EXPECT_EQ(builtNames(departmentsPart()).first(), "Отдел разработки");
    // Index 0 is the title, so the first employee is at 1.
    const QString someone = builtNames(departmentsPart()).at(1);
    click(builtRow(departmentsPart(), someone));
    ASSERT_EQ(opened.size(), 1);

    // Back shows the level from what was loaded.
    const auto levelsAsked = stand.requests(kChildrenPath).size();
    // Pressing the title goes one level up. The kind is given so that the press can't land on a
    // department's row with the same name.
    click(builtRow(departmentsPart(), "Отдел разработки", "DepartmentsPage__title"));
    ASSERT_TRUE(waitUntil([&] { return shown.departments()->partName() == "departments"; }));
    ASSERT_TRUE(settledRows(departmentsPart()));
    EXPECT_EQ(builtNames(departmentsPart()),
              (QStringList{"Департамент ИТ", "Отдел разработки", "Отдел тестирования"}));
    // An unchanged count shows that the level was drawn from the loaded data and not asked for
    // again.
    EXPECT_EQ(stand.requests(kChildrenPath).size(), levelsAsked);

    // The round button opens a department's employees though it has sub-departments.
    click(builtRow(departmentsPart(), "Департамент ИТ", "DepartmentsPage__title"));
    // The pressed department's name is on both levels, as title below and as row above, so the
    // wait uses a neighbour that is on the upper level alone.
    ASSERT_TRUE(waitUntil([&] { return builtNames(departmentsPart()).contains("Дополнительный офис"); }));
    InkSurface* it = builtRow(departmentsPart(), "Департамент ИТ", "DepartmentRow");
    ASSERT_TRUE(it);
    auto* round = it->findChild<ZanthIconButton*>("@idDepartmentAllUsers");
    ASSERT_TRUE(round);
    EXPECT_EQ(round->settings().icon, 59703u);
    click(round->surface());
    ASSERT_TRUE(waitUntil([&] { return shown.departments()->partName() == "departmentUsers"; }));
    // The title may stand there by itself while the employees load, so more than one name is
    // needed before the request is checked.
    ASSERT_TRUE(waitUntil([&] {
        return !contacts->departmentsState().isLoading() && builtNames(departmentsPart()).size() > 1;
    }));
    // Employees of a department come from the same search path as the other lists; the parent id
    // in the body limits them to that department.
    EXPECT_EQ(bodyOf(stand.requests(kEmployeeSearchPath).back()).at("parentId"), "dep-it");
}

TEST_F(ContactsPage, ADepartmentSearchGroupsByTypeWithCountsAndSkipsNamelessOnes) {
    initialize();
    ContactsTabPage& shown = open(ContactsTabType::departments);
    // The same field serves this tab, but the text leads to a search among departments, shown as a
    // part of its own in place of the levels.
    typeInto(shown.search()->lineEdit(), "отдел");
    timers.advance(1s);
    ASSERT_TRUE(waitUntil([&] { return shown.departments()->partName() == "search"; }));
    ASSERT_TRUE(waitUntil(
        [&] { return !contacts->departmentsState().isLoading() && settledRows(departmentsPart()); }));
    QStringList headers;
    for (const ContactsRow& row : departmentsPart()->rows())
        if (row.kind == ContactsRow::Kind::header)
            headers << row.text;
    // The number in a heading is the count of departments under it.
    EXPECT_EQ(headers, QStringList{"Отделы (2)"});

    // The fixed order of types, a type without results left out, a nameless department unshown.
    QList<Department> found;
    // The input is deliberately out of order, with the type that is shown third coming first.
    // Three entries have type o, but the one whose name is blank is neither shown nor counted, so
    // its heading says 2.
    found << Department{"a", "Касса", DepartmentType::okbky, false}
          << Department{"b", "Отдел", DepartmentType::o, false}
          << Department{"c", "  ", DepartmentType::o, false}
          << Department{"d", "Офис", DepartmentType::oo, false}
          << Department{"e", "Отдел 2", DepartmentType::o, false}
          << Department{"f", "Что-то", DepartmentType::unknown, false};
    QStringList shownRows;
    for (const ContactsRow& row : DepartmentsPage::searchRows(found)) {
        if (row.kind == ContactsRow::Kind::header)
            shownRows << row.text;
        else if (row.kind == ContactsRow::Kind::department)
            shownRows << row.department.name;
    }
    // The group for unknown types comes last, so a department with an unrecognised type is still
    // shown. Inside a group the order of the input is kept.
    EXPECT_EQ(shownRows,
              (QStringList{"Операционные офисы (1)", "Офис", "Отделы (2)", "Отдел", "Отдел 2",
                           "Внешние операционные кассы (1)", "Касса", "Неизвестно (1)", "Что-то"}));
}

TEST_F(ContactsPage, BadRepliesAndInputsNeitherCrashNorLoopRequests) {
    initialize();
    ContactsTabPage& shown = open(ContactsTabType::all);
    // The pages the open list asks for by itself come first.
    waitUntil([] { return false; }, 300);
    // A scripted reply goes to the next search that matches, whoever sends it. If the list were
    // still asking for its own pages, one of them would use up the script meant for the typed
    // text.
    ASSERT_TRUE(waitUntil([&] { return !contacts->isLoading(); }));
    // An employee without names shows the e-mail.
    stand.script(scriptedSearch(R"({"success": true, "errors": [], "page": 0, "total": 1, "limit": 10,
        "data": [{"userPrincipalName": "noname@go.lumo.test", "email": "noname@go.lumo.test"}]})"));
    typeInto(shown.search()->lineEdit(), "noname");
    timers.advance(1s);
    // The text after the assertion is built when it fails and not otherwise. It lists the bodies
    // sent, which shows whether the search went out at all.
    ASSERT_TRUE(waitUntil([&] { return contacts->allUsers().size() == 1; })) << [&] {
        std::string sent;
        for (const auto& r : stand.requests(kEmployeeSearchPath))
            sent += r.body.toStdString() + "\n";
        return sent;
    }();
    ASSERT_TRUE(settledRows(shown.allContacts()));
    VirtualList* list = shown.allContacts()->list();
    // Exactly one row, so no skeleton stands under a result that is already complete.
    ASSERT_EQ(list->builtRows().size(), 1u);
    auto* name = list->widgetForRow(list->builtRows().front())->findChild<TextView*>("@idFIOContact");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), "noname@go.lumo.test");

    // A directory reply that is no object: the failure once, no request after it.
    stand.clearRequests();
    stand.script(scriptedSearch(R"(["not", "an", "object"])"));
    // The field still holds the earlier text, and typing would add to it, so it is emptied first
    // to leave exactly 2000 letters.
    shown.search()->lineEdit()->clear();
    typeInto(shown.search()->lineEdit(), QString(2000, QChar(u'я')));
    timers.advance(1s);
    ASSERT_TRUE(waitUntil([&] { return failures.size() == 1; }));
    waitUntil([] { return false; }, 300);
    // A failed reply leaves the list without rows, and that must not start the request again by
    // itself.
    EXPECT_EQ(stand.requests(kEmployeeSearchPath).size(), 1u);
    EXPECT_EQ(failures.size(), 1);
    // Each of the 2000 letters takes two bytes in UTF-8, which makes 4000; a smaller number would
    // mean that the text was cut on the way.
    EXPECT_EQ(queryOf(stand.requests(kEmployeeSearchPath).front()).size(), 4000u)
        << "the whole text, in UTF-8";

    // A level of 5,000 departments builds only what shows.
    std::string many = R"({"success": true, "errors": [], "data": [)";
    // The comma goes before each entry but the first, so the array stays valid JSON. Each
    // department says it has children.
    for (int i = 0; i < 5000; ++i)
        many += (i ? "," : "") + std::string(R"({"guid": "g)") + std::to_string(i) +
                R"(", "name": "Подразделение )" + std::to_string(i) +
                R"(", "departmentType": "O", "hasChild": true})";
    many += "]}";
    StandScript level;
    level.method = "GET";
    level.path = kChildrenPath;
    level.json = many;
    stand.script(level);
    // The top level was loaded by initialize(), so opening the tab doesn't use up the script; the
    // press on the department below does.
    click(shown.tabBar()->tab(2));
    ASSERT_TRUE(settledRows(departmentsPart()));
    click(builtRow(departmentsPart(), "Головной офис"));
    // More than 5000, because the title and the other rows around the level are counted too.
    ASSERT_TRUE(waitUntil([&] { return departmentsPart() && departmentsPart()->rows().size() > 5000; }));
    ASSERT_TRUE(settledRows(departmentsPart()));
    // The limit is on widgets ever created, not on those alive now, so building many rows and
    // dropping them again would fail as well.
    EXPECT_LT(departmentsPart()->list()->createdWidgetCount(), 100);
}

TEST_F(ContactsPage, TabReadsLikeThePageAndTheKeyboardOpensRows) {
    initialize();
    ContactsTabPage& shown = open(ContactsTabType::all);
    ASSERT_TRUE(settledRows(shown.allContacts()));
    // The faults are compared with an empty list and not merely counted, so a failure prints what
    // is wrong with the order.
    EXPECT_EQ(tabOrderFaults(&shown), QStringList());
    const QList<QWidget*> stops = tabStops(&shown);
    VirtualList* list = shown.allContacts()->list();
    // The list is a single stop as a whole; the arrow keys move between its rows.
    EXPECT_TRUE(stops.contains(list));
    EXPECT_TRUE(stops.contains(shown.search()->lineEdit()));
    for (int i = 0; i < shown.tabBar()->tabCount(); ++i)
        EXPECT_TRUE(stops.contains(shown.tabBar()->tab(i)));

    // Enter on the current row opens that employee; in the structure it opens a level, the menu
    // key a department's employees.
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_EQ(opened.size(), 1);
    // The row is read from the list, so the test doesn't depend on where the first press of Down
    // lands. In this list row numbers and positions in allUsers() match, with nothing above the
    // first employee.
    EXPECT_EQ(opened.first(), *contacts->allUsers().at(list->currentRow()).upn);
    EXPECT_EQ(list->widgetForRow(list->currentRow())->accessibleName(),
              contacts->allUsers().at(list->currentRow()).fullName())
        << "a screen reader names the row by the employee";

    click(shown.tabBar()->tab(2));
    ASSERT_TRUE(settledRows(departmentsPart()));
    VirtualList* tree = departmentsPart()->list();
    tree->setFocus(Qt::TabFocusReason);
    tree->setCurrentRow(1); // after the gap above the level: "Головной офис"
    // The menu key does what the round button does with the mouse: it opens the employees even
    // though this department has sub-departments, where Enter would open the level.
    QTest::keyClick(tree, Qt::Key_Menu);
    ASSERT_TRUE(waitUntil([&] { return shown.departments()->partName() == "departmentUsers"; }));
    EXPECT_EQ(bodyOf(stand.requests(kEmployeeSearchPath).back()).at("parentId"), "dep-root");
}

TEST_F(ContactsPage, TheStructureTabNeedsThePreferenceAndAnEmployeeOtherThanTheDemonstrationAccount) {
    EXPECT_TRUE(showsDepartmentsTab(*settings)) << "on by default";
    settings->setDepartmentsOrgStructure(false);
    EXPECT_FALSE(showsDepartmentsTab(*settings));
    // The preference is switched back on, so the refusal at the end can come from the account
    // alone.
    settings->setDepartmentsOrgStructure(true);
    settings->setUser(boost::json::object{{"userPrincipalName", "ivan.petrov@go.lumo.test"}});
    EXPECT_TRUE(showsDepartmentsTab(*settings));
    // The login is joined with the domain, as a full user name has to be recognised and not just
    // the bare login.
    settings->setUser(boost::json::object{
        {"userPrincipalName", (Settings::marketPlaceLogin() + "@go.lumo.test").toStdString()}});
    EXPECT_FALSE(showsDepartmentsTab(*settings));
}

TEST_F(ContactsPage, APressOutsideAControlTakesTheFocusFromTheField) {
    ContactsTabPage& shown = open(ContactsTabType::all);
    QLineEdit* field = shown.search()->lineEdit();
    field->setFocus();
    // The focus arrives once the window is active, so it is awaited; otherwise the check after the
    // press could pass without the field ever having had it.
    ASSERT_TRUE(waitUntil([&] { return field->hasFocus(); }));
    // The bar's title is no control.
    QWidget* title = shown.appBar()->titleView();
    QTest::mouseClick(title, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_FALSE(field->hasFocus());
}

TEST_F(ContactsPage, TheDemonstrationAccountSignsInWithARecordOfItsOwn) {
    auto& registry = ServiceRegistry::instance();
    const QString login = Settings::marketPlaceLogin() + "@go.lumo.test";
    const auto signedIn = runSync(registry.get<AuthRepository>().login(login, "Market-Demo5"));
    ASSERT_TRUE(signedIn.isSuccess()) << signedIn.errorMessage().toStdString();
    const auto user = runSync(usersRepository().loadCurrentUser());
    // The data is optional and is dereferenced in the next step, so a missing record has to stop
    // the test here.
    ASSERT_TRUE(user.isSuccess() && user.data) << user.errorMessage().toStdString();
    EXPECT_EQ(user.data->upn, login);
}

TEST_F(ContactsPage, TheWorkspaceStartsTheDirectoryAfterTheUnlockAndLetsItGoAtLogout) {
    auto& registry = ServiceRegistry::instance();
    // Takes from the module's rows the one for the contacts store and registers nothing else. The
    // store this creates is separate from the fixture's own, which plays no part in this test.
    const WorkspaceModule module;
    for (const RegistryRow& row : module.rows(ModuleContext{}))
        if (row.name == "ContactsState")
            row.add(registry);
    ASSERT_TRUE(registry.isRegistered<ContactsState>());
    StartUpSteps steps;
    module.addStartUpSteps(steps, registry);
    // Checked first because at() throws on a missing name.
    ASSERT_EQ(steps.otherStates.count("ContactsState"), 1u);
    runSync(steps.otherStates.at("ContactsState")());
    ContactsState& directory = registry.get<ContactsState>();
    // The start-up step brings all three parts of the directory: a first page of ten employees,
    // ten favourites and the two departments of the top level.
    ASSERT_TRUE(waitUntil([&] { return directory.listAnswered() && !directory.isLoading(); }));
    EXPECT_EQ(directory.allUsers().size(), 10);
    EXPECT_EQ(directory.favorites().users().size(), 10);
    EXPECT_EQ(directory.departmentsState().departments().size(), 2);

    LogoutSteps logout;
    module.addLogoutSteps(logout, registry);
    // Calling an empty step would throw, so its presence is asserted before the call.
    ASSERT_TRUE(logout.disposeInitializedStates);
    logout.disposeInitializedStates();
    // The store is emptied and not destroyed at logout, which is why the reference taken earlier
    // is still read here.
    ASSERT_TRUE(
        waitUntil([&] { return directory.allUsers().isEmpty() && directory.favorites().users().isEmpty(); }));
    // The path walked through the structure goes too, so the next user doesn't begin at a level
    // the previous one had opened.
    EXPECT_TRUE(directory.departmentsState().localRoutHierarchy().isEmpty());
}
