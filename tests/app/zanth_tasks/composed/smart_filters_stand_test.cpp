// The smart filter page and the filters panel over the stand: naming and saving a filter, leaving
// an edit, deleting one (also refused), and the panel's switches and rows.
#include "app/zanth_tasks/composed/tasks_pages_stand.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_tasks/pages/smart_filter_page.h"
#include "zanth_tasks/pages/tasks_smart_filters.h"

#include <gtest/gtest.h>

using namespace zanth;
using namespace zanth::tasks;
using namespace testing_support;

namespace {

const QString kFilterSavePath = QStringLiteral("/x-matrix/rest-api/smart-filter/save");

class SmartFiltersStand : public TasksPagesStand {
protected:
    void SetUp() override {
        TasksPagesStand::SetUp();
        if (HasFatalFailure())
            return;
        runSync(smart().loadAllFilters());
        stand.clearRequests();
    }
    static TaskSmartFiltersState& smart() { return ServiceRegistry::instance().get<TaskSmartFiltersState>(); }
    static TaskFilterPtr stored(const QString& id) {
        for (const TaskFilterCountPtr& entry : smart().allFilters())
            if (entry && entry->filter() && entry->filter()->id() == id)
                return entry->filter();
        return nullptr;
    }
    SmartFilterPage* open(std::optional<QString> id = std::nullopt) {
        auto* page = show(new SmartFilterPage(context(), std::move(id)));
        EXPECT_TRUE(waitUntil([&] { return page->titleField() && page->saveButton(); }, 10000));
        return page;
    }
    static bool savable(SmartFilterPage* page) { return page->saveButton() && page->saveButton()->showsEnabled(); }
};

TEST_F(SmartFiltersStand, ANewFilterNeedsANameAndSavingItPostsTheFormAndCloses) {
    router().go(QStringLiteral("/services/tasks/smart-filter/create"));
    ASSERT_TRUE(waitUntil([&] { return router().location() == QStringLiteral("/services/tasks/smart-filter/create"); }));
    SmartFilterPage* page = open();
    EXPECT_EQ(page->title(), "Новый смарт-фильтр");
    EXPECT_EQ(page->saveButton()->settings().text, std::optional<QString>("Создать"));
    EXPECT_EQ(page->deleteButton(), nullptr);
    EXPECT_FALSE(savable(page));
    typeInto(page->titleField()->editor(), QStringLiteral(" "));
    ASSERT_TRUE(waitUntil([&] { return savable(page); })) << "a name of spaces is a name";
    testsupport::tap(page->importantSwitch()->knob());
    const qsizetype before = smart().allFilters().size();
    testsupport::tap(page->saveButton());
    ASSERT_TRUE(waitUntil([&] { return !stand.requests(kFilterSavePath).empty(); }));
    const auto body = bodyOf(stand.requests(kFilterSavePath).front());
    EXPECT_FALSE(body.contains("id"));
    EXPECT_EQ(boost::json::serialize(body), boost::json::serialize(page->store().form().smartFilter()->toJson()));
    EXPECT_TRUE(waitUntil([&] { return router().location() != QStringLiteral("/services/tasks/smart-filter/create"); }))
        << "the page closes";
    EXPECT_TRUE(waitUntil([&] { return smart().allFilters().size() == before + 1; }));
}

TEST_F(SmartFiltersStand, LeavingAnEditUnsavedChangesNothingAndAnUnknownIdOpensANewFilter) {
    {
        SmartFilterPage* page = open(QStringLiteral("sf-1"));
        EXPECT_EQ(page->title(), "Изменить смарт-фильтр");
        EXPECT_EQ(page->saveButton()->settings().text, std::optional<QString>("Сохранить"));
        EXPECT_NE(page->deleteButton(), nullptr);
        EXPECT_EQ(page->titleField()->shownText(), "Важные в работе");
        EXPECT_TRUE(page->importantSwitch()->value());
        typeInto(page->titleField()->editor(), QStringLiteral(" и срочные"));
        testsupport::tap(page->openSwitch()->knob());
        EXPECT_EQ(page->store().form().smartFilter()->title(), std::optional<QString>("Важные в работе и срочные"));
    }
    pages.clear();
    testsupport::settle();
    ASSERT_TRUE(stored(QStringLiteral("sf-1")));
    EXPECT_EQ(stored(QStringLiteral("sf-1"))->title(), std::optional<QString>("Важные в работе"));
    EXPECT_TRUE(stored(QStringLiteral("sf-1"))->isOpen());
    EXPECT_TRUE(stand.requests(kFilterSavePath).empty());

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
    refusal.json = R"({"success":false,"errors":[{"code":"TSK-E0403","message":"Недостаточно прав"}]})";
    stand.script(refusal);
    testsupport::tap(page->deleteButton());
    ASSERT_TRUE(waitUntil([&] { return shown<ZanthAlertDialog>() != nullptr; }));
    EXPECT_FALSE(testsupport::textsShowing(&window, QStringLiteral("Удалить смарт-фильтр")).isEmpty());
    EXPECT_FALSE(testsupport::textsShowing(&window, QStringLiteral("Вы уверены что хотите удалить смарт-фильтр?")).isEmpty());
    EXPECT_TRUE(press(QStringLiteral("Удалить")));
    ASSERT_TRUE(waitUntil([&] { return page->isErrorDialogShowing(); }, 5000));
    EXPECT_FALSE(testsupport::textsShowing(&window, QStringLiteral("Произошла ошибка")).isEmpty());
    EXPECT_TRUE(press(QStringLiteral("Хорошо")));
    ASSERT_TRUE(waitUntil([&] { return shown<ZanthAlertDialog>() == nullptr; }));
    EXPECT_TRUE(page->isVisible());
    EXPECT_TRUE(waitUntil([&] { return stored(QStringLiteral("sf-2")) != nullptr; })) << "the filter is back";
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
    testsupport::tap(panel->switchRows()[1]->findChild<ZanthSwitcher*>()->knob());
    EXPECT_TRUE(waitUntil([&] { return standard.showFilterToday()->isEnabled(); }));

    // Ten filters, one without title: no way to an eleventh, and an empty row for the nameless.
    ASSERT_NE(panel->createButton(), nullptr);
    // The panel started the store's first load; the list below replaces what it brought.
    ASSERT_TRUE(waitUntil([&] { return smart().isInitialized() && !smart().isLoading(); }));
    testsupport::settle();
    QList<TaskFilterCountPtr> ten = smart().allFilters();
    while (ten.size() < TasksSmartFilters::kMaxSmartFilters) {
        auto filter = std::make_shared<TaskFilter>();
        filter->setId(QStringLiteral("local-%1").arg(ten.size()));
        if (ten.size() > 2)
            filter->setTitle(QStringLiteral("Фильтр %1").arg(ten.size()));
        ten << std::make_shared<TaskFilterCount>(filter, 0);
    }
    const QList<TaskFilterCountPtr> original = smart().allFilters();
    smart().bindableAllFilters().setValue(ten);
    ASSERT_TRUE(waitUntil([&] { return panel->filterRows().size() == 10; })) << panel->filterRows().size() << " of " << smart().allFilters().size();
    EXPECT_EQ(panel->createButton(), nullptr);
    EXPECT_TRUE(panel->filterRows()[2]->valueView() == nullptr || panel->filterRows()[2]->valueView()->text().isEmpty());
    ten.removeLast();
    smart().bindableAllFilters().setValue(ten);
    EXPECT_TRUE(waitUntil([&] { return panel->createButton() != nullptr; }));
    smart().bindableAllFilters().setValue(original);
}

} // namespace
