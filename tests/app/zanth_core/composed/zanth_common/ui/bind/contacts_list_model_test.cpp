#include "app/zanth_common/stores/people_stand.h"
#include "common/manual_timers.h"
#include "zanth_common/stores/contacts_state.h"
#include "zanth_common/ui/bind/list_model.h"

#include <QItemSelectionModel>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace zanth;
using namespace testing_support;

namespace {

class ContactsListModel : public SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        contacts = std::make_unique<ContactsState>(usersRepository());
    }
    void TearDown() override {
        contacts.reset();
        SignedInStand::TearDown();
    }

    testing_support::ManualTimers timers;
    std::unique_ptr<ContactsState> contacts;
    ContactsState& state() { return *contacts; }
    ListModel<ZanthUser, QString> model{[](const ZanthUser& user) { return user.upn.value_or(QString()); }};
};

} // namespace

TEST_F(ContactsListModel, ASecondPageIsInsertedAndTheSelectionStays) {
    model.follow(state().bindableAllUsers());
    runSync(state().initialize());
    ASSERT_TRUE(waitUntil([&] { return !state().isLoading(); }));
    ASSERT_EQ(model.rowCount(), 10);

    QItemSelectionModel selection(&model);
    selection.select(model.index(3), QItemSelectionModel::Select);
    const ZanthUser selected = model.item(3);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);

    runSync(state().loadMore());
    ASSERT_EQ(state().allUsers().size(), 20);
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 10);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), 19);
    EXPECT_EQ(reset.count() + removed.count() + moved.count(), 0);
    EXPECT_EQ(model.items(), state().allUsers());
    EXPECT_EQ(selection.selectedRows(), QModelIndexList{model.index(3)});
    EXPECT_EQ(model.item(3).upn, selected.upn);
}
