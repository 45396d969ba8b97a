// The smart filter page and the filters panel over the stand: naming and saving a filter, leaving
// an edit, deleting one (also refused), and the panel's switches and rows.
#include "app/zanth_tasks/composed/tasks_pages_stand.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_tasks/pages/smart_filter_page.h"
#include "zanth_tasks/pages/tasks_smart_filters.h"
#include "zanth_tasks/stores/setting_filters_state.h"
#include "zanth_common/services/settings/in_memory_secure_store.h"
#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/utils/async/spawn.h"

#include <gtest/gtest.h>

using namespace zanth;
using namespace zanth::tasks;
using namespace testing_support;

namespace {

const QString kFilterSavePath = QStringLiteral("/x-matrix/rest-api/smart-filter/save");

// Each test starts with the list of filters loaded and the record of requests empty. Pages under
// test edit through their own form, while stored() shows what the shared list holds, so the two
// can be compared.
class SmartFiltersStand : public TasksPagesStand {
protected:
    void SetUp() override {
        TasksPagesStand::SetUp();
        // A fatal failure inside the base SetUp returns only from that function, so it has to be
        // checked here before its unfinished set-up is used.
        if (HasFatalFailure())
            return;
        runSync(smart().loadAllFilters());
        // The requests of the load just made are dropped, so those a test finds are its own.
        stand.clearRequests();
    }
    static TaskSmartFiltersState& smart() { return ServiceRegistry::instance().get<TaskSmartFiltersState>(); }
    // Looks only in the list held in memory and asks the server nothing. Empty entries and entries
    // without a filter are skipped, and an id that is not held gives nullptr.
    static TaskFilterPtr stored(const QString& id) {
        for (const TaskFilterCountPtr& entry : smart().allFilters())
            if (entry && entry->filter() && entry->filter()->id() == id)
                return entry->filter();
        return nullptr;
    }
    // Without an id the page starts a new filter, with one it edits that filter. The title field
    // and save button may appear later than the page, so both are awaited. The check is an EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    SmartFilterPage* open(std::optional<QString> id = std::nullopt) {
        auto* page = show(new SmartFilterPage(context(), std::move(id)));
        EXPECT_TRUE(waitUntil([&] { return page->titleField() && page->saveButton(); }, 10000));
        return page;
    }
    // A save button that is not there yet counts as not savable, so this can be polled while the
    // page is being built.
    static bool savable(SmartFilterPage* page) { return page->saveButton() && page->saveButton()->showsEnabled(); }
};

TEST_F(SmartFiltersStand, ANewFilterNeedsANameAndSavingItPostsTheFormAndCloses) {
    // The page is put up by open(), not by this call. The router is set to the create address so
    // that closing the page can be seen as a change of location.
    router().go(QStringLiteral("/services/tasks/smart-filter/create"));
    ASSERT_TRUE(waitUntil([&] { return router().location() == QStringLiteral("/services/tasks/smart-filter/create"); }));
    SmartFilterPage* page = open();
    EXPECT_EQ(page->title(), "Новый смарт-фильтр");
    EXPECT_EQ(page->saveButton()->settings().text, std::optional<QString>("Создать"));
    EXPECT_EQ(page->deleteButton(), nullptr);
    EXPECT_FALSE(savable(page));
    typeInto(page->titleField()->editor(), QStringLiteral(" "));
    ASSERT_TRUE(waitUntil([&] { return savable(page); })) << "a name of spaces is a name";
    // The switch is moved so that the posted form carries a choice besides the name.
    testsupport::tap(page->importantSwitch()->knob());
    const qsizetype before = smart().allFilters().size();
    testsupport::tap(page->saveButton());
    ASSERT_TRUE(waitUntil([&] { return !stand.requests(kFilterSavePath).empty(); }));
    const auto body = bodyOf(stand.requests(kFilterSavePath).front());
    EXPECT_FALSE(body.contains("id"));
    // The body must be exactly what the form serialises to. The comparison comes before the wait
    // for closing, while the page and its store can still be read.
    EXPECT_EQ(boost::json::serialize(body), boost::json::serialize(page->store().form().smartFilter()->toJson()));
    EXPECT_TRUE(waitUntil([&] { return router().location() != QStringLiteral("/services/tasks/smart-filter/create"); }))
        << "the page closes";
    // The list is expected to grow by exactly one, and this is awaited since it need not happen in
    // the same moment as the closing.
    EXPECT_TRUE(waitUntil([&] { return smart().allFilters().size() == before + 1; }));
}

TEST_F(SmartFiltersStand, LeavingAnEditUnsavedChangesNothingAndAnUnknownIdOpensANewFilter) {
    {
        // The page pointer is confined to this block, because the page is given up right after it.
        SmartFilterPage* page = open(QStringLiteral("sf-1"));
        EXPECT_EQ(page->title(), "Изменить смарт-фильтр");
        EXPECT_EQ(page->saveButton()->settings().text, std::optional<QString>("Сохранить"));
        EXPECT_NE(page->deleteButton(), nullptr);
        EXPECT_EQ(page->titleField()->shownText(), "Важные в работе");
        EXPECT_TRUE(page->importantSwitch()->value());
        // The typed text is appended to the title already in the field, which gives the longer
        // title expected two lines below.
        typeInto(page->titleField()->editor(), QStringLiteral(" и срочные"));
        testsupport::tap(page->openSwitch()->knob());
        // The form has taken the edit at this point, so the unchanged filter found later shows
        // that the form works on a copy.
        EXPECT_EQ(page->store().form().smartFilter()->title(), std::optional<QString>("Важные в работе и срочные"));
    }
    pages.clear();
    // Anything the closing page might still start gets time to happen before the checks that
    // nothing was saved.
    testsupport::settle();
    ASSERT_TRUE(stored(QStringLiteral("sf-1")));
    EXPECT_EQ(stored(QStringLiteral("sf-1"))->title(), std::optional<QString>("Важные в работе"));
    EXPECT_TRUE(stored(QStringLiteral("sf-1"))->isOpen());
    EXPECT_TRUE(stand.requests(kFilterSavePath).empty());

    // An id that is not in the list is no error: the page falls back to an empty form for a new
    // filter, which cannot be saved before it has a name.
    SmartFilterPage* unknown = open(QStringLiteral("sf-404"));
    EXPECT_EQ(unknown->title(), "Новый смарт-фильтр");
    EXPECT_TRUE(unknown->titleField()->shownText().isEmpty());
    EXPECT_FALSE(savable(unknown));
}

TEST_F(SmartFiltersStand, ARefusedDeleteKeepsThePageAndClosesOnlyTheConfirmation) {
    SmartFilterPage* page = open(QStringLiteral("sf-2"));
    ASSERT_TRUE(page->deleteButton());
    testsupport::StandScript refusal;
    refusal.method = QStringLiteral("DELETE");
    refusal.path = QStringLiteral("/x-matrix/rest-api/smart-filter/delete/sf-2");
    // The refusal is told in the body, by success being false and an error entry, so the page must
    // read the reply and not only learn that one came.
    refusal.json = R"({"success":false,"errors":[{"code":"TSK-E0403","message":"Недостаточно прав"}]})";
    // The refusal is scripted before the button is tapped, so that the confirmed deletion cannot
    // meet the stand's ordinary answer.
    stand.script(refusal);
    testsupport::tap(page->deleteButton());
    ASSERT_TRUE(waitUntil([&] { return shown<ZanthAlertDialog>() != nullptr; }));
    EXPECT_FALSE(testsupport::textsShowing(&window, QStringLiteral("Удалить смарт-фильтр")).isEmpty());
    EXPECT_FALSE(testsupport::textsShowing(&window, QStringLiteral("Вы уверены что хотите удалить смарт-фильтр?")).isEmpty());
    EXPECT_TRUE(press(QStringLiteral("Удалить")));
    ASSERT_TRUE(waitUntil([&] { return page->isErrorDialogShowing(); }, 5000));
    EXPECT_FALSE(testsupport::textsShowing(&window, QStringLiteral("Произошла ошибка")).isEmpty());
    EXPECT_TRUE(press(QStringLiteral("Хорошо")));
    // Neither the confirmation nor the error dialog may remain, while the page under them stays
    // open.
    ASSERT_TRUE(waitUntil([&] { return shown<ZanthAlertDialog>() == nullptr; }));
    EXPECT_TRUE(page->isVisible());
    // The filter may leave the list while the deletion is under way, so its presence is awaited
    // and not checked once.
    EXPECT_TRUE(waitUntil([&] { return stored(QStringLiteral("sf-2")) != nullptr; })) << "the filter is back";
    // The error was shown by the page; it must not also stay behind in the store that the list is
    // drawn from.
    EXPECT_TRUE(smart().error().isEmpty());
}

TEST_F(SmartFiltersStand, ThePanelSwitchesTheStandardFiltersAndListsTheSmartOnesUpToTen) {
    auto* panel = show(new TasksSmartFilters(context()));
    ASSERT_TRUE(waitUntil([&] { return panel->filterRows().size() == smart().allFilters().size(); }));
    EXPECT_FALSE(testsupport::textsShowing(panel, QStringLiteral("Настройка смарт-фильтров")).isEmpty());
    QStringList headings;
    for (TextView* view : panel->findChildren<TextView*>(QStringLiteral("TasksSmartFilters__sectionTitle")))
        headings << view->accessibleName();
    EXPECT_EQ(headings, (QStringList{"ОБЩЕЕ", "МОИ СМАРТ-ФИЛЬТРЫ"}));
    // The count is asserted before the rows are used by index further down.
    ASSERT_EQ(panel->switchRows().size(), 4);
    QStringList titles;
    for (ZanthListTile* row : panel->switchRows())
        titles << row->valueView()->text();
    EXPECT_EQ(titles, (QStringList{"Мои задачи", "Истекает срок", "Назначил я", "Завершенные"}));

    // "Истекает срок" off: the setting follows at once.
    auto& standard = store<SettingFiltersState>();
    ASSERT_TRUE(standard.showFilterToday()->isEnabled());
    auto* toggle = panel->switchRows()[1]->findChild<ZanthSwitcher*>();
    ASSERT_TRUE(toggle);
    testsupport::tap(toggle->knob());
    EXPECT_TRUE(waitUntil([&] { return !standard.showFilterToday()->isEnabled(); }));
    // The switch is looked up again and the earlier pointer is not reused, because a changed
    // setting can rebuild the rows.
    testsupport::tap(panel->switchRows()[1]->findChild<ZanthSwitcher*>()->knob());
    EXPECT_TRUE(waitUntil([&] { return standard.showFilterToday()->isEnabled(); }));

    // Ten filters, one without title: no way to an eleventh, and an empty row for the nameless.
    ASSERT_NE(panel->createButton(), nullptr);
    // The panel started the store's first load; the list below replaces what it brought.
    ASSERT_TRUE(waitUntil([&] { return smart().isInitialized() && !smart().isLoading(); }));
    testsupport::settle();
    // This is a copy of the list, so adding to it changes nothing in the store until it is set as
    // the new value.
    QList<TaskFilterCountPtr> ten = smart().allFilters();
    while (ten.size() < TasksSmartFilters::kMaxSmartFilters) {
        auto filter = std::make_shared<TaskFilter>();
        filter->setId(QStringLiteral("local-%1").arg(ten.size()));
        // The position decides the title. If the list starts with two filters, the first one added
        // is local-2 and stays nameless, and the next is local-3 with the title "Фильтр 3". The
        // nameless one is the row at index 2 checked below.
        if (ten.size() > 2)
            filter->setTitle(QStringLiteral("Фильтр %1").arg(ten.size()));
        ten << std::make_shared<TaskFilterCount>(filter, 0);
    }
    // The store belongs to the registry and not to the panel, so its real list is kept to be put
    // back at the end.
    const QList<TaskFilterCountPtr> original = smart().allFilters();
    smart().bindableAllFilters().setValue(ten);
    ASSERT_TRUE(waitUntil([&] { return panel->filterRows().size() == 10; })) << panel->filterRows().size() << " of " << smart().allFilters().size();
    EXPECT_EQ(panel->createButton(), nullptr);
    // A row for a nameless filter may lack the text view altogether or have it empty; both are
    // accepted.
    EXPECT_TRUE(panel->filterRows()[2]->valueView() == nullptr || panel->filterRows()[2]->valueView()->text().isEmpty());
    // With nine filters the list is below the limit again, so the create button has to return.
    ten.removeLast();
    smart().bindableAllFilters().setValue(ten);
    EXPECT_TRUE(waitUntil([&] { return panel->createButton() != nullptr; }));
    smart().bindableAllFilters().setValue(original);
}

TEST_F(SmartFiltersStand, ASaveGoesThroughWhileTheListReloadsAndAfterALostConnectionOnlyOnRetry) {
    const QString createPath = QStringLiteral("/services/tasks/smart-filter/create");
    router().go(createPath);
    ASSERT_TRUE(waitUntil([&] { return router().location() == createPath; }));
    SmartFilterPage* page = open();
    typeInto(page->titleField()->editor(), QStringLiteral("Срочные"));
    ASSERT_TRUE(waitUntil([&] { return savable(page); }));

    // The list reloads slowly meanwhile; the save does not wait for it, and a second press sends nothing.
    testsupport::StandScript slow;
    slow.path = QStringLiteral("/x-matrix/rest-api/task-project/filterSearchCount");
    slow.delayMs = 1500;
    slow.json = R"({"success":true,"errors":[],"data":[]})";
    stand.script(slow);
    // The reload is spawned so that it is still running, held by the delay, when the save button
    // is pressed.
    spawn(&window, smart().loadAllFilters(), "a reload");
    ASSERT_TRUE(smart().isLoading());

    // First the connection is gone: the page stays with its values and shows nothing.
    std::function<void()> retry;
    // The event carries a callback that repeats the failed call. Keeping it lets the test choose
    // the moment of the retry, and its arrival also tells that the save has failed.
    auto listening = EventBus::instance().subscribe<NoInternetConnectionException>(
        nullptr, [&](const NoInternetConnectionException& e) { retry = e.callback; });
    // The script's id is kept because the dropping has to be lifted by hand.
    const std::int64_t dropping = dropAlways(kFilterSavePath);
    testsupport::tap(page->saveButton());
    testsupport::tap(page->saveButton());
    ASSERT_TRUE(waitUntil([&] { return bool(retry); }, 10000)) << "the save was held back or never failed";
    // The connection is restored before the retry, which would otherwise be dropped in the same
    // way.
    stand.removeScript(dropping);
    testsupport::settle();
    EXPECT_EQ(router().location(), createPath);
    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(page->isErrorDialogShowing());
    EXPECT_EQ(page->titleField()->shownText(), "Срочные");

    // "Обновить" sends it once and the page closes.
    stand.clearRequests();
    // The request record was emptied just before, so the single save counted below is the retry's
    // own, although the button had been pressed twice.
    retry();
    EXPECT_TRUE(waitUntil([&] { return router().location() != createPath; }, 10000));
    ASSERT_EQ(stand.requests(kFilterSavePath).size(), 1u);
    EXPECT_EQ(bodyOf(stand.requests(kFilterSavePath).front()).at("name").as_string(), "Срочные");
}

TEST_F(SmartFiltersStand, FiveHundredFiltersListWithoutAWayToMore) {
    auto* panel = show(new TasksSmartFilters(context()));
    // The panel's first load must be over before the list is replaced, or its reply could
    // overwrite the 500 filters set below.
    ASSERT_TRUE(waitUntil([&] { return smart().isInitialized() && !smart().isLoading(); }));
    testsupport::settle();
    QList<TaskFilterCountPtr> many;
    for (int i = 0; i < 500; ++i) {
        auto filter = std::make_shared<TaskFilter>();
        filter->setId(QStringLiteral("many-%1").arg(i));
        // The title contains markup on purpose, to see that a row shows it as characters and does
        // not format it.
        filter->setTitle(QStringLiteral("<b>Фильтр</b> %1").arg(i));
        many << std::make_shared<TaskFilterCount>(filter, i);
    }
    smart().bindableAllFilters().setValue(many);
    ASSERT_TRUE(waitUntil([&] { return panel->filterRows().size() == 500; }, 10000));
    // Five hundred is far above the limit of ten: the rows are all listed, and only the way to
    // create another is withheld.
    EXPECT_EQ(panel->createButton(), nullptr);
    // The numbering starts at 0, so the last of the 500 rows carries 499.
    EXPECT_EQ(panel->filterRows().last()->valueView()->text(), "<b>Фильтр</b> 499") << "markup shows as typed";
}

TEST_F(SmartFiltersStand, ThePanelsSwitchesGoByKeyboardAndSurviveARestart) {
    auto* panel = new TasksSmartFilters(context());
    // The popup may delete the panel when it closes. The guarded pointer then becomes null, where
    // the plain one would dangle.
    QPointer<TasksSmartFilters> guarded(panel);
    // The panel is shown as a popup here so that Escape has something to close. The call is
    // spawned because it is not expected to finish while the panel is open.
    spawn(&window, modals->showPopup(panel).then([](const QVariant&) {}), "the panel");
    ASSERT_TRUE(waitUntil([&] { return panel->isVisible() && panel->switchRows().size() == 4; }));
    // The knob is found anew at each call, since toggling rebuilds the rows and a pointer kept
    // from before could refer to a switch that is gone.
    const auto knob = [&](int row) { return panel->switchRows()[row]->findChild<ZanthSwitcher*>()->knob(); };
    auto& standard = store<SettingFiltersState>();

    // Space on the second switch turns "Истекает срок" off and the focus stays on that row.
    knob(1)->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(knob(1)->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return !standard.showFilterToday()->isEnabled(); }));
    // The rebuild has to be over before the focus is checked, otherwise the check could still see
    // the old row holding it.
    testsupport::settle();
    EXPECT_TRUE(waitUntil([&] { return knob(1)->hasFocus(); })) << "the focus went elsewhere after the rows were rebuilt";
    // Tab goes on to "Назначил я", whose Space turns it off in turn.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(knob(2)->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return !standard.showFilterAssignedByMe()->isEnabled(); }));
    // The two switches that were not touched must keep their state.
    EXPECT_TRUE(standard.showFilterAll()->isEnabled());
    EXPECT_TRUE(standard.showFilterCompleted()->isEnabled());

    // Escape closes the panel.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Closing may delete the panel or only hide it, and either one counts.
    EXPECT_TRUE(waitUntil([&] { return !guarded || !guarded->isVisible(); }));

    // A program started afresh over the same preferences reads the switches as they were left.
    const std::shared_ptr<Settings> again =
        testing_support::makeSettings(dir.filePath("prefs.ini"), std::make_shared<InMemorySecureStore>());
    // The new state reads the fixture's prefs.ini through a Settings object of its own, with a
    // fresh secure store, so the switches can only come from the preferences. The expected pattern
    // is on, off, off, on: just the two switched by keyboard are off.
    SettingFiltersState restarted(repository(), *again);
    EXPECT_TRUE(restarted.showFilterAll()->isEnabled());
    EXPECT_FALSE(restarted.showFilterToday()->isEnabled());
    EXPECT_FALSE(restarted.showFilterAssignedByMe()->isEnabled());
    EXPECT_TRUE(restarted.showFilterCompleted()->isEnabled());
}

} // namespace
