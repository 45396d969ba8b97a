// The users picker: its store's matching rule, the sheet over the directory on the stand, the
// results' skeleton row that asks for one more page, and the chips.

#include "app/zanth_common/stores/people_stand.h"
#include "common/manual_timers.h"
#include "app/zanth_common/ui/components/stand_line.h"
#include "support/ui/manual_animation_driver.h"
#include "support/ui/surface_taps.h"
#include "zanth_common/models/user/user_filter.h"
#include "zanth_common/stores/contacts_state.h"
#include "zanth_common/stores/favorites/favorite_contacts_state.h"
#include "zanth_common/stores/base/search_controller.h"
#include "zanth_common/ui/components/search_input.h"
#include "zanth_common/ui/components/user_selection.h"
#include "zanth_common/ui/components/user_selection_results.h"
#include "zanth_common/ui/components/users_chips.h"
#include "zanth_common/ui/components/users_picker.h"
#include "zanth_common/ui/components/users_picker_state_local.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_chip.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/virtual_list.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QScrollBar>
#include <gtest/gtest.h>

using namespace zanth;
using namespace testing_support;
using namespace std::chrono_literals;

namespace {

ZanthUser employee(std::optional<QString> upn, std::optional<QString> email,
                   QString surname = QStringLiteral("Петров"), QString name = QStringLiteral("Иван")) {
    ZanthUser u;
    u.upn = std::move(upn);
    u.email = std::move(email);
    u.surname = std::move(surname);
    u.name = std::move(name);
    return u;
}

} // namespace

TEST(UsersPickerStateLocal, OneRuleForChosenAndRemoved) {
    struct Case {
        ZanthUser chosen;
        ZanthUser asked;
        bool same;
    };
    const Case cases[] = {
        {employee(QStringLiteral("a@x"), QStringLiteral("a@x")),
         employee(QStringLiteral("a@x"), std::nullopt), true},
        {employee(QStringLiteral("a@x"), QStringLiteral("m@x")),
         employee(QStringLiteral("b@x"), QStringLiteral("m@x")), false}, // two logins decide
        {employee(std::nullopt, QStringLiteral("Olga@X.ru")),
         employee(std::nullopt, QStringLiteral("olga@x.ru")), true},
        {employee(QStringLiteral("a@x"), QStringLiteral("Olga@X.ru")),
         employee(std::nullopt, QStringLiteral("olga@x.ru")),
         true}, // one login only: the e-mail, ignoring case
        {employee(std::nullopt, std::nullopt), employee(std::nullopt, std::nullopt), false},
    };
    for (const Case& c : cases) {
        UsersPickerStateLocal state(nullptr);
        runSync(state.initialize({c.chosen}));
        EXPECT_EQ(state.contains(c.asked), c.same);
        state.triggerUser(c.asked); // removes a match, else adds
        EXPECT_EQ(state.selectedUsers().size(), c.same ? 0 : 2);
    }
}

TEST(UsersPickerStateLocal, FieldTextConfirmAndReset) {
    QList<QList<ZanthUser>> confirmed;
    UsersPickerStateLocal state(nullptr, [&](const QList<ZanthUser>& users) { confirmed << users; });
    runSync(state.initialize());
    EXPECT_TRUE(state.controller().text().isEmpty());
    state.setConfirmed(true);
    EXPECT_TRUE(confirmed.isEmpty()); // nobody chosen
    const ZanthUser first = employee(QStringLiteral("a@x"), std::nullopt, QStringLiteral("Петров"));
    const ZanthUser second =
        employee(QStringLiteral("b@x"), std::nullopt, QStringLiteral("Смирнова"), QStringLiteral("Ольга"));
    state.setUsers({first, second});
    EXPECT_EQ(state.controller().text(), first.fullName());
    state.addUserIfNotContains(first);
    EXPECT_EQ(state.selectedUsers().size(), 2);
    state.setConfirmed(true);
    ASSERT_EQ(confirmed.size(), 1);
    EXPECT_EQ(confirmed.first().size(), 2);
    state.reset();
    EXPECT_TRUE(state.selectedUsers().isEmpty());
    EXPECT_TRUE(state.controller().text().isEmpty());
    EXPECT_FALSE(state.confirmed());
    state.setUsers({});
    EXPECT_TRUE(state.controller().text().isEmpty());
}

TEST(UsersChips, LabelsByFormatAndLockedChipsStay) {
    const ZanthUser named = [] {
        ZanthUser u = employee(QStringLiteral("a@x"), QStringLiteral("a@x.ru"), QStringLiteral("Петров"));
        u.patronymic = QStringLiteral("Сергеевич");
        return u;
    }();
    const ZanthUser mailOnly =
        employee(QStringLiteral("b@x"), QStringLiteral("b@x.ru"), QString(), QString());
    EXPECT_EQ(UsersChips::chipLabel(named, UsersChipsNameFormat::firstName), QStringLiteral("Иван"));
    EXPECT_EQ(UsersChips::chipLabel(named, UsersChipsNameFormat::shortName), named.shortName());
    EXPECT_EQ(UsersChips::chipLabel(named, UsersChipsNameFormat::fullName), named.fullName());
    EXPECT_EQ(UsersChips::chipLabel(mailOnly, UsersChipsNameFormat::shortName), QStringLiteral("b@x.ru"));

    KitContext kit;
    QProperty<QList<ZanthUser>> users(QList<ZanthUser>{named, mailOnly});
    QList<ZanthUser> removed;
    UsersChips::Settings s;
    s.locked = {mailOnly};
    s.onRemove = [&](const ZanthUser& u) { removed << u; };
    UsersChips chips(kit, QBindable<QList<ZanthUser>>(&users), s);
    ASSERT_EQ(chips.chips().size(), 2);
    EXPECT_EQ(chips.height(), UsersChips::kHeight);
    ASSERT_NE(chips.chips().at(0)->removeButton(), nullptr);
    EXPECT_EQ(chips.chips().at(1)->removeButton(), nullptr);
    QTest::mouseClick(chips.chips().at(0)->removeButton()->surface(), Qt::LeftButton);
    ASSERT_EQ(removed.size(), 1);
    users = QList<ZanthUser>{mailOnly};
    EXPECT_EQ(chips.chips().size(), 1);
}

namespace {

// The line's directory: 25 employees, 12 of them favourites of the signed-in user.
class PickerOnStand : public SignedInStand {
protected:
    PickerOnStand() : SignedInStand(ui_testing::standWithTheLinesDirectory()) {}

    void SetUp() override {
        SignedInStand::SetUp();
        contacts = std::make_unique<ContactsState>(usersRepository());
        runSync(contacts->initialize());
        ASSERT_TRUE(waitUntil([&] { return !contacts->isLoading() && !contacts->favorites().isLoading(); }));
        window.resize(800, 900);
        host = new ZanthOverlayHost(kit, &window);
        modals = std::make_unique<ZanthModals>(kit, *host);
        picker = std::make_unique<UsersPickerStateLocal>(contacts.get());
        runSync(picker->initialize());
        UsersPicker::Settings s;
        s.label = QStringLiteral("Исполнитель");
        field = new UsersPicker(kit, *picker, *contacts, modals.get(), s, &window);
        field->setGeometry(24, 24, 400, 64);
        window.show();
        stand.clearRequests();
    }
    void TearDown() override {
        modals.reset();
        picker.reset();
        contacts.reset();
        SignedInStand::TearDown();
    }
    void run() {
        animations.advanceBy(400ms);
        testsupport::settle();
    }
    UserSelection* sheet() const { return window.findChild<UserSelection*>(); }

    ManualTimers timers;
    testsupport::ManualAnimationDriver animations;
    KitContext kit;
    QWidget window;
    ZanthOverlayHost* host = nullptr;
    std::unique_ptr<ZanthModals> modals;
    std::unique_ptr<ContactsState> contacts;
    std::unique_ptr<UsersPickerStateLocal> picker;
    UsersPicker* field = nullptr;
};

bool hasTitle(const UserSelectionResults& results) {
    return std::any_of(results.rows().cbegin(), results.rows().cend(),
                       [](const auto& r) { return r.kind == UserSelectionResults::RowKind::title; });
}

} // namespace

TEST_F(PickerOnStand, SheetFiltersShowsFavouritesSearchesAndChooses) {
    field->tap();
    run();
    ASSERT_NE(sheet(), nullptr);
    ASSERT_TRUE(contacts->userFilter());
    EXPECT_TRUE(contacts->userFilter()->canBeAssigned.value());
    UserSelectionResults* results = sheet()->results();
    EXPECT_FALSE(results->showsSearchResults());
    EXPECT_TRUE(hasTitle(*results));
    // The first page of the 12 favourites; the rest on asking.
    EXPECT_EQ(contacts->favorites().usersTotalCount(), std::optional<qint64>(12));
    EXPECT_EQ(contacts->favorites().users().size(), 10);
    EXPECT_TRUE(contacts->favorites().canLoadMore());

    // Typing switches to the results before any request goes out.
    sheet()->searchInput()->lineEdit()->setFocus();
    QTest::keyClicks(sheet()->searchInput()->lineEdit(), QStringLiteral("pet"));
    testsupport::settle();
    EXPECT_TRUE(results->showsSearchResults());
    EXPECT_FALSE(hasTitle(*results));
    contacts->searchController().setText(QString());
    testsupport::settle();

    // Choosing a favourite and "Выбрать" fill the field with the full name.
    const ZanthUser chosen = contacts->favorites().users().first();
    sheet()->toggle(chosen);
    testsupport::settle();
    EXPECT_EQ(sheet()->workingCopy().size(), 1);
    EXPECT_EQ(sheet()->confirmButton()->property("key").toString(), QStringLiteral("ConfirmButtonKey"));
    testsupport::tap(sheet()->confirmButton());
    run();
    EXPECT_EQ(host->count(), 0);
    EXPECT_EQ(field->lineEdit()->text(), chosen.fullName());
    EXPECT_FALSE(contacts->userFilter() && contacts->userFilter()->canBeAssigned.value()); // cleared
}

TEST_F(PickerOnStand, BarrierCloseKeepsTheChoiceAndResetDoesNotOpen) {
    const ZanthUser old = contacts->favorites().users().first();
    picker->setUsers({old});
    field->tap();
    run();
    ASSERT_NE(sheet(), nullptr);
    sheet()->toggle(old); // unticked in the sheet only
    testsupport::settle();
    EXPECT_TRUE(sheet()->workingCopy().isEmpty());
    host->routes().back()->close();
    run();
    EXPECT_EQ(picker->selectedUsers().size(), 1);
    EXPECT_EQ(field->lineEdit()->text(), old.fullName());
    EXPECT_FALSE(contacts->userFilter() && contacts->userFilter()->canBeAssigned.value()); // cleared

    ZanthIconButton* reset = field->resetButton();
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->objectName(), QStringLiteral("@idReset"));
    testsupport::tap(reset);
    field->tap(); // the same press reaching the field
    run();
    EXPECT_TRUE(picker->selectedUsers().isEmpty());
    EXPECT_TRUE(field->lineEdit()->text().isEmpty());
    EXPECT_EQ(host->count(), 0);
    EXPECT_EQ(field->resetButton(), nullptr);
}

TEST_F(PickerOnStand, TheSkeletonRowAsksForTheNextPageOnce) {
    ASSERT_TRUE(contacts->canLoadMore());
    UserSelectionResults::Settings s;
    s.alwaysShowSearchResults = true;
    s.height = 300;
    s.rowBuilder = [](const ZanthUser& u) {
        auto* row = new QWidget;
        row->setObjectName(u.upn.value_or(QString()));
        return row;
    };
    auto* results = new UserSelectionResults(kit, *contacts, s, &window);
    results->setGeometry(0, 200, 400, 300);
    results->show();
    testsupport::settle();
    ASSERT_EQ(results->rows().back().kind, UserSelectionResults::RowKind::skeleton);
    EXPECT_TRUE(stand.requests(kEmployeeSearchPath).empty()); // not built yet: below the view
    // The next page (and the skeletons while it loads) reach the list as rows, never as a reset.
    QAbstractItemModel* model = results->list()->model();
    int resets = 0;
    QObject::connect(model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QScrollBar* bar = results->list()->verticalScrollBar();
    bar->setValue(bar->maximum());
    testsupport::settle();
    bar->setValue(bar->maximum() - 1);
    bar->setValue(bar->maximum());
    ASSERT_TRUE(waitUntil([&] { return !contacts->isLoading() && contacts->allUsers().size() == 20; }));
    testsupport::settle();
    EXPECT_EQ(stand.requests(kEmployeeSearchPath).size(), 1u);
    EXPECT_TRUE(contacts->canLoadMore()) << "5 of 25 still to come";
    EXPECT_EQ(results->rows().back().kind, UserSelectionResults::RowKind::skeleton);
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(model->rowCount(), 21);
}
