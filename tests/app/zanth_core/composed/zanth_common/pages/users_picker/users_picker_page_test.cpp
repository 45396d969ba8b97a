#include "app/zanth_common/stores/people_stand.h"
#include "common/same_line.h"
#include "support/ui/surface_taps.h"
#include "zanth_common/pages/users_picker/users_picker_page.h"
#include "zanth_common/stores/contacts_state.h"
#include "zanth_common/stores/base/search_controller.h"
#include "zanth_common/ui/components/user_selection_results.h"
#include "zanth_common/ui/components/users_picker_state_local.h"
#include "zanth_common/ui/kit/app_bar_back.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/primitives/virtual_list.h"

#include <gtest/gtest.h>

#include <QScrollBar>

using namespace zanth;
using namespace testing_support;

namespace {

ZanthUser pickerEmployee(const QString& upn, const QString& surname) {
    ZanthUser u;
    u.upn = upn;
    u.email = upn + QStringLiteral(".mail");
    u.surname = surname;
    u.name = QStringLiteral("Иван");
    return u;
}

TEST(UsersPickerPagePlural, CountsTakeTheirRussianForm) {
    struct Case {
        qint64 count;
        const char* text;
    };
    for (const Case c :
         {Case{0, "0 человек"}, Case{1, "1 человек"}, Case{5, "5 человек"}, Case{11, "11 человек"},
          Case{21, "21 человек"}, Case{2, "2 человека"}, Case{3, "3 человека"}, Case{22, "22 человека"},
          Case{104, "104 человека"}, Case{12, "12 человек"}, Case{114, "114 человек"}}) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(UsersPickerPage::usersPluralForm(c.count), QString::fromUtf8(c.text));
    }
}

class PickerPageOnStand : public SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        contacts = std::make_unique<ContactsState>(usersRepository());
        runSync(contacts->initialize());
        ASSERT_TRUE(waitUntil([&] { return !contacts->isLoading() && !contacts->favorites().isLoading(); }));
        picker = std::make_unique<UsersPickerStateLocal>(contacts.get(), nullptr, true);
    }
    void TearDown() override {
        page.reset();
        picker.reset();
        contacts.reset();
        SignedInStand::TearDown();
    }
    void open(QList<ZanthUser> locked = {}) {
        UsersPickerPage::Settings settings;
        settings.lockedUsers = std::move(locked);
        settings.title = QStringLiteral("Выбор ассистента");
        settings.actionText = QStringLiteral("Выбрать");
        settings.searchHint = QStringLiteral("Поиск");
        settings.close = [this] { ++closes; };
        page = std::make_unique<UsersPickerPage>(kit, *picker, *contacts, settings);
        page->resize(800, 900);
        page->show();
        testsupport::settle();
    }
    void searchFor(const QString& text) {
        contacts->searchController().setText(text);
        runSync(contacts->search());
        ASSERT_TRUE(waitUntil([&] { return !contacts->isLoading(); }));
        testsupport::settle();
    }

    KitContext kit;
    std::unique_ptr<ContactsState> contacts;
    std::unique_ptr<UsersPickerStateLocal> picker;
    std::unique_ptr<UsersPickerPage> page;
    int closes = 0;
};

TEST_F(PickerPageOnStand, BackPutsTheOpeningSelectionBackInOrder) {
    const ZanthUser a = pickerEmployee("a@x", "Антонов");
    const ZanthUser b = pickerEmployee("b@x", "Борисов");
    picker->setUsers({a, b});
    open();
    EXPECT_EQ(page->titleView()->text(), QStringLiteral("Выбор ассистента"));
    const auto* back = page->findChild<AppBarBack*>();
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(onTheLineOf(*page->titleView(), *back));
    EXPECT_EQ(page->counterView()->text(), QStringLiteral("Всего: 2 человека"));
    picker->triggerUser(pickerEmployee("c@x", "Волков"));
    EXPECT_EQ(page->counterView()->text(), QStringLiteral("Всего: 3 человека"));
    page->back();
    EXPECT_EQ(closes, 1);
    ASSERT_EQ(picker->selectedUsers().size(), 2);
    EXPECT_EQ(picker->selectedUsers().at(0).upn, a.upn);
    EXPECT_EQ(picker->selectedUsers().at(1).upn, b.upn);
}

TEST_F(PickerPageOnStand, AConfirmedChoiceOutlivesARouteChange) {
    open();
    EXPECT_FALSE(page->actionButton()->settings().onTap) << "nothing chosen: the button is disabled";
    picker->triggerUser(pickerEmployee("c@x", "Волков"));
    ASSERT_TRUE(page->actionButton()->settings().onTap);
    page->confirm();
    EXPECT_TRUE(picker->confirmed());
    EXPECT_EQ(closes, 1);
    page.reset(); // the route changed
    testsupport::settle();
    ASSERT_EQ(picker->selectedUsers().size(), 1);

    // Unconfirmed, the same route change puts the selection back.
    picker->setConfirmed(false);
    open();
    picker->triggerUser(pickerEmployee("d@x", "Дмитриев"));
    page.reset();
    testsupport::settle();
    EXPECT_EQ(picker->selectedUsers().size(), 1);
}

TEST_F(PickerPageOnStand, LockedUsersHaveNoBoxAndAreNotCounted) {
    const ZanthUser me = pickerEmployee("ivan.petrov@go.lumo.test", "Петров");
    picker->setUsers({me});
    open({me});
    EXPECT_EQ(page->counterView()->text(), QStringLiteral("Всего: 0 человек"));
    EXPECT_TRUE(page->actionButton()->settings().onTap) << "a selection of locked users still enables it";
    EXPECT_TRUE(page->isLocked(me));
    ZanthUser mailOnly;
    mailOnly.email = me.email;
    EXPECT_TRUE(page->isLocked(mailOnly)) << "without a login the address decides";
    EXPECT_FALSE(page->isLocked(pickerEmployee("x@x", "X")));
}

TEST_F(PickerPageOnStand, AnUnknownAddressGivesOneRowAndANameWithoutResultsSaysSo) {
    open();
    searchFor(QStringLiteral("Nobody.Here@Example.test"));
    ASSERT_NE(page->emailRow(), nullptr);
    // At the top of the list's place, as high as it asks.
    EXPECT_EQ(page->emailRow()->y(), 8);
    EXPECT_EQ(page->emailRow()->height(), page->emailRow()->heightForWidth(page->emailRow()->width()));
    page->emailRow()->settings().onTap();
    ASSERT_EQ(picker->selectedUsers().size(), 1);
    EXPECT_EQ(picker->selectedUsers().first().email, QStringLiteral("nobody.here@example.test"));

    searchFor(QStringLiteral("Zzzzzz"));
    EXPECT_EQ(page->emailRow(), nullptr);
    ASSERT_NE(page->results()->emptyResult(), nullptr);
    EXPECT_EQ(page->results()->emptyResult()->titleView()->text(), QStringLiteral("Пользователи не найдены"));
}

// Each built row is as high as its tile asks, and the tile's lines stack without overlapping: the
// signed-in user's row has a job title, the name and a unit.
TEST_F(PickerPageOnStand, EveryRowFitsItsLines) {
    open();
    VirtualList* list = page->results()->list();
    int threeLineRows = 0;
    for (const int row : list->builtRows()) {
        SCOPED_TRACE(row);
        auto* tile = list->widgetForRow(row)->findChild<ZanthListTile*>();
        if (!tile)
            continue;
        const QRect rect = list->rowRect(row);
        EXPECT_EQ(rect.height(), tile->heightForWidth(rect.width()));
        std::vector<TextView*> lines;
        for (TextView* view : {tile->titleView(), tile->valueView(), tile->subTitleView()}) {
            if (view)
                lines.push_back(view);
        }
        if (lines.size() == 3)
            ++threeLineRows;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_GE(lines[i]->height(), lines[i]->heightForWidth(lines[i]->width()))
                << "line " << i << " cut";
            if (i > 0) {
                EXPECT_LE(lines[i - 1]->geometry().bottom(), lines[i]->geometry().top()) << "line " << i;
            }
        }
        ASSERT_FALSE(lines.empty());
        EXPECT_LE(lines.back()->geometry().bottom(), tile->rect().bottom());
    }
    EXPECT_GE(threeLineRows, 1) << "the stand's directory has a user with a job title and a unit";
}

// Until the directory's first page answered, an empty list is loading, not "nobody found".
TEST_F(PickerPageOnStand, AnEmptyListBeforeTheFirstAnswerShowsTheLoadingRows) {
    picker.reset();
    contacts = std::make_unique<ContactsState>(usersRepository());
    picker = std::make_unique<UsersPickerStateLocal>(contacts.get(), nullptr, true);
    open();
    EXPECT_EQ(page->results()->emptyResult(), nullptr);
    ASSERT_FALSE(page->results()->rows().isEmpty());
    for (const auto& row : page->results()->rows())
        EXPECT_EQ(row.kind, UserSelectionResults::RowKind::skeleton);

    runSync(contacts->initialize());
    ASSERT_TRUE(waitUntil([&] { return !contacts->isLoading(); }));
    testsupport::settle();
    EXPECT_EQ(page->results()->emptyResult(), nullptr);
    ASSERT_FALSE(page->results()->rows().isEmpty());
    EXPECT_EQ(page->results()->rows().first().kind, UserSelectionResults::RowKind::user);
}

TEST_F(PickerPageOnStand, TheListsEndLoadsTheNextPage) {
    ASSERT_TRUE(contacts->canLoadMore());
    stand.clearRequests();
    open();
    QScrollBar* bar = page->results()->list()->verticalScrollBar();
    for (int i = 0; i < 10 && contacts->canLoadMore(); ++i) {
        const auto asked = stand.requests(kEmployeeSearchPath).size();
        waitUntil([&] {
            bar->setValue(bar->maximum());
            return stand.requests(kEmployeeSearchPath).size() > asked;
        }, 2000);
        waitUntil([&] { return !contacts->isLoading(); }, 2000);
    }
    ASSERT_TRUE(waitUntil([&] { return !contacts->isLoading() && !contacts->canLoadMore(); }))
        << contacts->allUsers().size() << " listed after " << stand.requests(kEmployeeSearchPath).size() << " pages";
    EXPECT_GE(stand.requests(kEmployeeSearchPath).size(), 1u);
    EXPECT_EQ(contacts->allUsers().size(), 60);
}

} // namespace
