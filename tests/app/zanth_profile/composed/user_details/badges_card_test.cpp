// The employee card's achievements over the stand: the grid collapsed and expanded by its own
// button, the award history on the own card only, the badge count written for the signed-in user
// alone, the history page and the badge's dialog, and records the back end gets wrong.
#include "app/zanth_common/stores/people_stand.h"
#include "zanth_common/services/repositories/legacy_users_repository.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/profile/profile_sources.h"
#include "zanth_common/ui/kit/flat_text_button.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_profile/stores/user_state.h"
#include "zanth_profile/user_details/pages/badges_history_page.h"
#include "zanth_profile/user_details/pages/user_details_page.h"
#include "zanth_profile/user_details/stores/badges_state_local.h"
#include "zanth_profile/user_details/ui/badge_alert_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProperty>

#include <memory>

using namespace zanth;
using namespace zanth::profile;
using namespace testing_support;

namespace {

// Badge i gets id 100 + i and the name number i + 1, so badgesOf(5) ends with id 104 and "Награда
// 5". All share one description and the date 5 March 2024 at noon, which the history and dialog
// tests read back as text. No picture file is set, and a count of 0 gives an empty list.
QList<ZanthBadge> badgesOf(int count) {
    QList<ZanthBadge> badges;
    for (int i = 0; i < count; ++i) {
        ZanthBadge badge(100 + i);
        badge.setName(QStringLiteral("Награда %1").arg(i + 1));
        badge.setDescription(QStringLiteral("За заслуги"));
        badge.assignedDate = QDateTime(QDate(2024, 3, 5), QTime(12, 0));
        badges << badge;
    }
    return badges;
}

// An insurance store of the test's own: the policy arrives when the test says.
class FakeInsurance : public ProfileInsuranceSource {
public:
    // Records the flag of each call and finishes at once without touching the two properties.
    // Asking for the policy and receiving it thus stay separate steps, and a test plays the second
    // one by assigning number.
    QCoro::Task<void> loadDms(bool lazyLoading) override {
        loads << lazyLoading;
        co_return;
    }
    // Hands out a bindable over the test's own property, so a later plain assignment to number
    // notifies whatever the card has bound to it.
    QBindable<QString> bindablePolicyNumber() override { return &number; }
    QBindable<QString> bindableProgramName() override { return &program; }

    QProperty<QString> number;
    QProperty<QString> program;
    QList<bool> loads;
};

// Puts one UserState under a card and swaps the card's outward actions for lists that the tests
// read. A test opens the page, changes the record that the store holds, lets the event loop turn,
// and then compares the widgets or the lists. The page and the store refer to each other's data by
// raw pointer, so the page has to go first.
class BadgesCard : public SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone. Without this check
        // the registry would be used although the stand had not come up.
        if (HasFatalFailure())
            return;
        auto& registry = ServiceRegistry::instance();
        UserState::Collaborators c;
        c.settings = settings.get();
        c.users = &registry.get<UsersRepository>();
        c.legacyUsers = &registry.get<LegacyUsersRepository>();
        user = std::make_unique<UserState>(std::move(c));
        runSync(user->initialize());
    }
    // The page's context holds user.get(), so the page goes before the store, and both go before
    // the stand that serves them. After an early return from SetUp the pointers are still null and
    // the resets do nothing.
    void TearDown() override {
        page.reset();
        user.reset();
        SignedInStand::TearDown();
    }

    // With no upn the card shows the record the store already holds, which after SetUp is the
    // signed-in user. With a upn the card loads that employee.
    UserDetailsPagesContext context(const std::optional<QString>& upn) {
        UserDetailsPagesContext c;
        c.kit = &ServiceRegistry::instance().get<KitContext>();
        c.user = user.get();
        c.navigation.upn = upn;
        c.badges.openBadge = [this](ZanthBadge badge) { opened << badge.name(); };
        c.badges.openHistory = [this](QList<ZanthBadge> badges) { histories << badges; };
        c.writeTotalBadges = [this](int count) { written << count; };
        // Hands the card the fake as a plain pointer. The fixture keeps ownership, and TearDown
        // drops the page before the members are destroyed, so the card does not outlive the fake.
        c.insurance = [this]() -> ProfileInsuranceSource* { return insurance.get(); };
        // The flag true comes from here and not from the card, so what insurance->loads tells
        // about the card is how many times it asked.
        c.state.loadInsurance = [this] { runSync(insurance->loadDms(true)); };
        return c;
    }

    // The page must really be shown, because settle() asks for isVisible(), which is false while
    // any ancestor is hidden. The width of 420 gives the grid its five columns.
    void open(const std::optional<QString>& upn) {
        page = std::make_unique<UserDetailsPage>(context(upn));
        page->resize(420, 2000);
        page->show();
    }

    // The card shows the held record with these many badges, laid out.
    void hold(int count) {
        // held is a copy and is not handed back to the store. The change still reaches the card,
        // so copies of a ZanthUser must share their badges; with a deep copy the waits on
        // badgeCount() would time out.
        std::optional<ZanthUser> held = user->user();
        ASSERT_TRUE(held);
        held->setBadges(badgesOf(count));
        ASSERT_TRUE(settle());
    }

    // Waits for both the end of the load and a visible content widget, since either can come
    // without the other. It does not wait for the badge grid, so tests that read the grid wait for
    // that separately. A page must be open.
    bool settle() {
        return waitUntil([this] {
            auto* content = page->findChild<QWidget*>(QStringLiteral("UserDetailsContent"));
            return !user->isLoading() && content && content->isVisible();
        });
    }

    // Null until the card has built its grid, which is why the waits test grid() before asking it
    // for a count.
    BadgesGrid* grid() const { return page->findChild<BadgesGrid*>(); }
    // Counts cells by isVisibleTo, so a cell that still exists but was hidden by collapsing is
    // left out. The total number of cells made is a different figure, which the test with 500
    // badges reads through findChildren.
    int shownCells() const {
        int shown = 0;
        for (QWidget* cell : page->findChildren<QWidget*>(QStringLiteral("BadgeCell")))
            shown += cell->isVisibleTo(page.get()) ? 1 : 0;
        return shown;
    }
    bool buttonShown() const {
        auto* button = page->findChild<InkSurface*>(QStringLiteral("BadgesExpandBtn"));
        return button && button->isVisibleTo(page.get());
    }
    // A held record with new badges: the reaction writes after this.
    void setBadges(int count) {
        std::optional<ZanthUser> held = user->user();
        held->setBadges(badgesOf(count));
        drainEvents();
    }

    std::unique_ptr<UserState> user;
    std::unique_ptr<UserDetailsPage> page;
    std::unique_ptr<FakeInsurance> insurance = std::make_unique<FakeInsurance>();
    QStringList opened;
    // One entry for each opening of the history, holding the whole list passed to it: the outer
    // size counts the openings and the inner one the badges.
    QList<QList<ZanthBadge>> histories;
    // Keeps the counts in the order they were written, so a repeated or an extra write shows up as
    // well as a wrong number.
    QList<int> written;
};

// The cases sit on both sides of the limit: 4 badges fit without a button, while 5 already
// collapse to 4 cells plus the button. One page serves all the cases, so each must leave the grid
// as it found it.
TEST_F(BadgesCard, TheGridShowsFourBadgesAndTheButtonExpandsTheRest) {
    open(std::nullopt);
    struct Case {
        int badges;
        int collapsed;
        bool button;
        int expanded;
    } cases[] = {{1, 1, false, 1}, {4, 4, false, 4}, {5, 4, true, 5}, {12, 4, true, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.badges);
        hold(c.badges);
        ASSERT_TRUE(waitUntil([&] { return grid() && grid()->badgeCount() == c.badges; }));
        EXPECT_EQ(shownCells(), c.collapsed);
        EXPECT_EQ(buttonShown(), c.button);
        if (!c.button)
            continue;
        InkSurface* button = page->findChild<InkSurface*>(QStringLiteral("BadgesExpandBtn"));
        EXPECT_EQ(button->accessibleName(), QStringLiteral("Показать все достижения"));
        button->trigger();
        ASSERT_TRUE(waitUntil([&] { return shownCells() == c.expanded; })) << shownCells();
        EXPECT_TRUE(buttonShown());
        EXPECT_TRUE(page->badges().showBadges());
        // The button stays after the last badge, on the grid and on Tab.
        const QList<QWidget*> cells = grid()->shownBadges();
        // With 5 badges the first row is full and the button starts the second; with 12 it follows
        // two badges in the third row. In both cases it lies lower than the first cell.
        EXPECT_GT(button->y(), cells.front()->y());
        QWidget* next = cells.last()->nextInFocusChain();
        // Skips widgets that Tab does not stop at. The focus chain is a ring, so the walk comes
        // back to the last cell at worst, and the comparison below then fails instead of the loop
        // hanging.
        while (next != cells.last() && !(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        EXPECT_EQ(next, button);
        // Collapses the grid again. Otherwise the case of 12 would begin expanded and its first
        // count would be 12 instead of 4.
        page->findChild<InkSurface*>(QStringLiteral("BadgesExpandBtn"))->trigger();
        ASSERT_TRUE(waitUntil([&] { return shownCells() == c.collapsed; }));
    }
}

TEST_F(BadgesCard, TheOwnCardListsTheHistoryAndAnotherCardOnlyTheGrid) {
    open(QStringLiteral("ivan.petrov@go.lumo.test"));
    ASSERT_TRUE(settle());
    // The stand's own record: six badges, the first three in the history.
    ASSERT_TRUE(waitUntil([this] { return grid() != nullptr; }));
    EXPECT_EQ(shownCells(), 4);
    EXPECT_TRUE(buttonShown());
    const QList<BadgesHistoryItem*> rows = page->findChildren<BadgesHistoryItem*>();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.front()->accessibleName(), QStringLiteral("Наставник, 01.06.2024"));
    auto* all = page->findChild<InkSurface*>(QStringLiteral("BadgesAllBtn"));
    ASSERT_TRUE(all);
    all->trigger();
    ASSERT_EQ(histories.size(), 1);
    // The button passes on all six badges, not just the three that the card lists.
    EXPECT_EQ(histories.front().size(), 6);
    // One press on a history row and one on a grid cell go to the same openBadge, and the order of
    // the names in opened shows which press gave which badge.
    rows.at(1)->trigger();
    qobject_cast<InkSurface*>(grid()->shownBadges().at(2))->trigger();
    EXPECT_EQ(opened, (QStringList{QStringLiteral("Новатор"), QStringLiteral("Командный игрок")}));

    // open() builds the new page before its assignment destroys the old one. Resetting first keeps
    // the two cards from existing together over the same store.
    page.reset();
    open(QStringLiteral("emp01@go.lumo.test"));
    // The store may still hold the previous employee when the new card appears, so the upn is
    // awaited before settle() is trusted.
    ASSERT_TRUE(waitUntil([this] { return user->user() && user->user()->upn == QStringLiteral("emp01@go.lumo.test"); }));
    ASSERT_TRUE(settle());
    // Five badges are enough for the grid to have its button, so the missing history below is due
    // to whose card it is and not to a short list.
    setBadges(5);
    ASSERT_TRUE(waitUntil([this] { return grid() && grid()->badgeCount() == 5; }));
    EXPECT_EQ(shownCells(), 4);
    EXPECT_TRUE(buttonShown());
    EXPECT_FALSE(page->findChild<QWidget*>(QStringLiteral("BadgesHistoryRow")));
    EXPECT_FALSE(page->findChild<QWidget*>(QStringLiteral("BadgesAllBtn")));
    EXPECT_TRUE(page->findChildren<BadgesHistoryItem*>().isEmpty());
}

TEST_F(BadgesCard, OnlyTheSignedInUsersBadgesAreCountedAndOnlyAfterTheCardOpened) {
    open(std::nullopt);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(written.isEmpty()) << "the reaction ran at its start";
    setBadges(3);
    setBadges(7);
    EXPECT_EQ(written, (QList<int>{3, 7}));

    // Another employee's record, and changes of it, write nothing.
    written.clear();
    runSync(user->loadUserByUpn(QStringLiteral("emp01@go.lumo.test"), true));
    setBadges(9);
    EXPECT_TRUE(written.isEmpty());
    // No employee at all writes nothing either; the disposed store no longer follows.
    user->setUser(std::nullopt);
    drainEvents();
    EXPECT_TRUE(written.isEmpty());
    // Coming back to the own record counts as a change too: its six badges are written although
    // nobody edited the list.
    runSync(user->loadUserByUpn(QStringLiteral("ivan.petrov@go.lumo.test"), true));
    EXPECT_EQ(written, QList<int>{6});
    // After the dispose a change to 2 badges must leave the list at the single 6 written before
    // it.
    page->badges().dispose();
    setBadges(2);
    EXPECT_EQ(written, QList<int>{6});
}

TEST_F(BadgesCard, TheOwnCardLoadsTheInsuranceAndShowsItsRowsOnceKnown) {
    open(QStringLiteral("ivan.petrov@go.lumo.test"));
    ASSERT_TRUE(settle());
    ASSERT_TRUE(waitUntil([this] { return !insurance->loads.isEmpty(); }));
    EXPECT_EQ(insurance->loads, QList<bool>{true});
    auto* rows = page->findChild<QWidget*>(QStringLiteral("UserDetailsInsurance"));
    ASSERT_TRUE(rows);
    // The rows widget exists from the start but stays hidden while the policy number and the
    // program name are both empty.
    EXPECT_FALSE(rows->isVisibleTo(page.get()));
    insurance->number = QStringLiteral("ДМС-0042");
    ASSERT_TRUE(waitUntil([rows, this] { return rows->isVisibleTo(page.get()); }));
    QStringList titles;
    for (auto* tile : rows->findChildren<ZanthListTile*>())
        titles << tile->accessibleName();
    // The program name is still empty, so exactly one row is expected: a value that has not
    // arrived gets no row of its own.
    EXPECT_EQ(titles, QStringList{QStringLiteral("Номер страхового полиса: ДМС-0042")});

    // Another employee's card has no insurance and loads none.
    page.reset();
    // Forgets the own card's request, so that the empty list at the end speaks of the second card
    // alone.
    insurance->loads.clear();
    open(QStringLiteral("emp01@go.lumo.test"));
    ASSERT_TRUE(waitUntil([this] { return user->user() && user->user()->upn == QStringLiteral("emp01@go.lumo.test"); }));
    ASSERT_TRUE(settle());
    EXPECT_FALSE(page->findChild<QWidget*>(QStringLiteral("UserDetailsInsurance")));
    EXPECT_TRUE(insurance->loads.isEmpty());
}

TEST_F(BadgesCard, BadRecordsNeitherCrashNorBuildEveryHiddenBadge) {
    open(std::nullopt);
    hold(500);
    ASSERT_TRUE(waitUntil([this] { return grid() && grid()->badgeCount() == 500; }));
    // Collapsed, only the four shown are made; expanded, all of them.
    EXPECT_EQ(page->findChildren<QWidget*>(QStringLiteral("BadgeCell")).size(), 4);
    page->findChild<InkSurface*>(QStringLiteral("BadgesExpandBtn"))->trigger();
    ASSERT_TRUE(waitUntil([this] { return shownCells() == 500; }));
    // 500 badges and the button make 501 tiles, which at five columns is 100 full rows and one
    // more. 101 rows of 50 and the 100 gaps of 8 between them give 5050 + 800 = 5850.
    EXPECT_EQ(grid()->heightForWidth(420), 101 * 50 + 100 * 8);

    // A record without names, with a placeholder birth date and a nameless badge.
    const char* record = R"({"guid": "g-1", "userPrincipalName": "ivan.petrov@go.lumo.test",
        "birthDate": "00.00.0000", "badges": [{"id": 1}, {"id": 2, "name": "Наставник", "fileInfo": {"id": 501}}]})";
    user->setUser(ZanthUser::fromJson(boost::json::parse(record)));
    ASSERT_TRUE(settle());
    // The new record's cells are made on a later turn than its count.
    ASSERT_TRUE(waitUntil([this] { return grid() && grid()->badgeCount() == 2 && shownCells() == 2; })) << shownCells();
    // The first badge has an id and no name, so its cell must fall back to a general word instead
    // of an empty accessible name.
    EXPECT_EQ(page->findChildren<QWidget*>(QStringLiteral("BadgeCell")).front()->accessibleName(),
              QStringLiteral("Достижение"));
    // "00.00.0000" is not a valid date, so the birthday row has to be missing altogether.
    for (auto* tile : page->findChildren<ZanthListTile*>())
        EXPECT_FALSE(tile->accessibleName().startsWith(QStringLiteral("День рождения")));
}

// Needs no page: the store loads both employees and the pictures are fetched directly from the
// addresses their badges give.
TEST_F(BadgesCard, TheStandServesEveryBadgeOfItsEmployeesAsASmallPicture) {
    QNetworkAccessManager network;
    QSet<qint64> seen;
    for (const char* upn : {"ivan.petrov@go.lumo.test", "emp01@go.lumo.test"}) {
        runSync(user->loadUserByUpn(QString::fromUtf8(upn), true));
        ASSERT_TRUE(user->user()) << upn;
        ASSERT_FALSE(user->user()->badges().isEmpty()) << upn;
        for (const ZanthBadge& badge : user->user()->badges()) {
            ASSERT_TRUE(badge.fileInfo && badge.fileInfo->id) << badge.name().toStdString();
            // A picture that occurs more than once is fetched once, so the final count is of
            // different files and not of badges.
            if (seen.contains(*badge.fileInfo->id))
                continue;
            seen.insert(*badge.fileInfo->id);
            QNetworkReply* reply =
                network.get(QNetworkRequest(badge.fileInfo->url(stand.url(QStringLiteral("/storage/api/v1")).toString())));
            QEventLoop loop;
            QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
            // The finished signal is delivered from the event loop, so connecting after get()
            // loses nothing, and this local loop holds the test until the reply is complete.
            loop.exec();
            const QByteArray bytes = reply->readAll();
            reply->deleteLater();
            // Naming the format makes any other body, such as an error text, decode to a null
            // image.
            const QImage picture = QImage::fromData(bytes, "PNG");
            EXPECT_FALSE(picture.isNull()) << badge.name().toStdString();
            EXPECT_LE(bytes.size(), 4096) << badge.name().toStdString();
        }
    }
    EXPECT_GE(seen.size(), 6);
}

TEST(BadgesGridLayout, FiveColumnsFillTheRowAndANarrowPaneTakesFewerWithoutCuttingAnyOff) {
    // At 298 five columns still fit with nothing left between them. At 250 the count drops to
    // three and the spare width becomes gaps of 26, and at 151 the single column has no gap.
    struct Case {
        int width, columns, gap;
    } cases[] = {{420, 5, 30}, {298, 5, 0}, {250, 3, 26}, {151, 1, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(BadgesGrid::columnsFor(c.width), c.columns) << c.width;
        EXPECT_EQ(BadgesGrid::columnGap(c.width), c.gap) << c.width;
    }
    KitContext kit;
    BadgesViewContext context;
    context.kit = &kit;
    for (const int width : {420, 200}) {
        BadgesGrid grid(context, badgesOf(9), true, [] {});
        // The grid gets exactly the height it asks for at this width, so a height reckoned too
        // small would leave the last cells or the button outside its rectangle.
        grid.resize(width, grid.heightForWidth(width));
        grid.show();
        // Lets pending layout work run before the geometry is read.
        QCoreApplication::processEvents();
        QList<QWidget*> cells = grid.shownBadges();
        cells << grid.expandButton();
        for (QWidget* cell : cells)
            EXPECT_TRUE(grid.rect().contains(cell->geometry())) << width << " " << cell->x() << "," << cell->y();
    }
}

TEST(BadgesSectionTheme, TheSectionFollowsASwitchOfTheTheme) {
    KitContext kit;
    BadgesViewContext context;
    context.kit = &kit;
    BadgesSection::Values values;
    values.badges = badgesOf(6);
    // The button that opens the whole history belongs to the own card, so without this flag the
    // lookup of BadgesAllBtn would give null.
    values.isCurrentUser = true;
    BadgesSection section(context, values);
    auto* all = section.findChild<FlatTextButton*>(QStringLiteral("BadgesAllBtn"));
    auto* title = section.findChild<TextView*>(QStringLiteral("BadgesTitle"));
    ASSERT_TRUE(all && title);
    // Both colours are saved before the switch, as the same widgets are read again afterwards: the
    // section must recolour what it has already built.
    const QColor lightAccent = all->label()->style().colour;
    const QColor lightTitle = title->style().colour;
    kit.setBrightness(Brightness::dark);
    EXPECT_EQ(all->label()->style().colour, qcolor(kit.theme().colors().accentText));
    EXPECT_NE(all->label()->style().colour, lightAccent);
    EXPECT_NE(title->style().colour, lightTitle);
}

TEST(BadgesHistory, TheRouteGivesOnlyABadgeListAndTheDatesReadInRussian) {
    KitContext kit;
    BadgesViewContext context;
    context.kit = &kit;
    // No value, a number, a string and a list of another element type must each give an empty page
    // that still has its title.
    for (const QVariant& extra : {QVariant(), QVariant(42), QVariant(QStringLiteral("badges")),
                                  QVariant::fromValue(QList<int>{1, 2})}) {
        BadgesHistoryPage page(context, BadgesHistoryPage::badgesOf(extra));
        EXPECT_TRUE(page.findChildren<BadgesHistoryItem*>().isEmpty());
        EXPECT_EQ(page.findChild<ZanthAppBar*>()->titleView()->text(), QStringLiteral("История награждений"));
    }
    BadgesHistoryPage listed(context, BadgesHistoryPage::badgesOf(QVariant::fromValue(badgesOf(5))));
    const QList<BadgesHistoryItem*> rows = listed.findChildren<BadgesHistoryItem*>();
    ASSERT_EQ(rows.size(), 5);
    // The last row is the fifth badge, so the page keeps the order of the list, and the date is
    // padded to two digits.
    EXPECT_EQ(rows.last()->accessibleName(), QStringLiteral("Награда 5, 05.03.2024"));

    BadgeAlertDialog dialog(context, badgesOf(1).front());
    EXPECT_EQ(dialog.findChild<TextView*>(QStringLiteral("BadgeDialogDate"))->text(), QStringLiteral("5 марта 2024"));
    // An hour before midnight on the last day of the year, a shift of time zone would show up as
    // another day, month and year.
    EXPECT_EQ(BadgeAlertDialog::dateText(QDateTime(QDate(2023, 12, 31), QTime(23, 0))), QStringLiteral("31 декабря 2023"));
    EXPECT_EQ(dialog.findChild<TextView*>(QStringLiteral("BadgeDialogDescription"))->text(), QStringLiteral("За заслуги"));
}

} // namespace
