// The employee card over the stand: what it shows for another employee and for the signed-in
// user, its actions, its load failure and the employee it leaves behind when it closes.
#include "app/zanth_common/stores/people_stand.h"
#include "zanth_common/services/repositories/legacy_users_repository.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/favorites/favorite_contacts_state.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/theme_palette.h"
#include "zanth_profile/stores/user_state.h"
#include "zanth_profile/user_details/pages/user_details_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <memory>

using namespace zanth;
using namespace zanth::profile;
using namespace testing_support;

namespace {

// The own card sends this request and another employee's card does not, so the stand's log of it
// tells the two kinds of card apart.
constexpr const char* kCardVacationPath = "/lumo-user-auth/api/v1/mobile/vacationByPersNum";

class CardStand : public SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        if (HasFatalFailure())
            return;
        auto& registry = ServiceRegistry::instance();
        favorites = std::make_unique<FavoriteContactsState>(registry.get<UsersRepository>());
        UserState::Collaborators c;
        c.settings = settings.get();
        c.users = &registry.get<UsersRepository>();
        c.legacyUsers = &registry.get<LegacyUsersRepository>();
        // Looks the favourites up when asked and hands over a plain pointer; the fixture stays the
        // owner.
        c.favorites = [this] { return favorites.get(); };
        user = std::make_unique<UserState>(std::move(c));
        runSync(user->initialize());
    }
    // Runs against the order of creation: the page points at both stores and the user store
    // reaches the favourites, so each goes before what it uses. Resetting a null pointer after a
    // failed SetUp does nothing.
    void TearDown() override {
        page.reset();
        user.reset();
        favorites.reset();
        SignedInStand::TearDown();
    }

    // Several contexts may be made in one test, and they all record into the same lists, so two
    // cards over each other add to the same counts.
    UserDetailsPagesContext context(const QString& upn) {
        UserDetailsPagesContext c;
        c.kit = &ServiceRegistry::instance().get<KitContext>();
        c.user = user.get();
        c.favorites = favorites.get();
        c.navigation.upn = upn;
        c.matrixServerId = QStringLiteral("lumo.test");
        c.basePhoneNumber = QStringLiteral("70000000000");
        // Reads chatOutcome at the moment of the call, so a test can change the answer between two
        // presses on one card. The user id is taken by value and therefore lives in the
        // coroutine's own frame.
        c.createDirectChat = [this](QString userId) -> QCoro::Task<DirectChatOutcome> {
            chatsAsked << userId;
            co_return chatOutcome;
        };
        c.openRoom = [this](QString roomId) { roomsOpened << roomId; };
        c.shareContact = [this](ZanthUser shared) { sharedUpns << shared.upn.value_or(QString()); };
        c.openUser = [this](QString upn) { usersOpened << upn; };
        c.callTo = [this](QString number, QString extension) {
            calls << number + QStringLiteral(",,") + extension;
            return true;
        };
        // Completes at once, as if the user had pressed the button immediately. Whatever the card
        // does after its alert therefore follows without a click from the test.
        c.showAlert = [this](CardAlert alert) -> QCoro::Task<void> {
            alerts << alert.title + QStringLiteral("|") + alert.button;
            co_return;
        };
        c.close = [this] { ++closes; };
        // Asked at the time of need and not when the card is made, so a test can set cardBeneath
        // just before a card is destroyed.
        c.state.cardBeneath = [this] { return cardBeneath; };
        return c;
    }

    // The fixture keeps the page, and the returned pointer is good until the next open() or a
    // reset.
    UserDetailsPage* open(const QString& upn) {
        page = std::make_unique<UserDetailsPage>(context(upn));
        page->resize(420, 900);
        page->show();
        return page.get();
    }

    // Asks that the content exists, not that it is visible. The store's loading flag alone would
    // not do, as the card builds its rows from the record afterwards.
    bool settled() {
        return waitUntil([this] { return !user->isLoading() && page->findChild<QWidget*>(QStringLiteral("UserDetailsContent")); });
    }

    // Cuts the accessible name at the first ": ", so "ФИО: Гусев Иван Андреевич" gives "ФИО". A
    // name without the separator comes back whole.
    QStringList rowTitles() const {
        QStringList titles;
        for (auto* tile : page->findChildren<ZanthListTile*>())
            titles << tile->accessibleName().section(QStringLiteral(": "), 0, 0);
        return titles;
    }

    // Null when the card has no such tile. The favourite tile carries its state in its name,
    // ending in "false" or "true", so looking it up also checks the state.
    InkSurface* tile(const QString& id) const { return page->findChild<InkSurface*>(id); }

    std::unique_ptr<FavoriteContactsState> favorites;
    std::unique_ptr<UserState> user;
    std::unique_ptr<UserDetailsPage> page;
    // The first value is the room to open. With it present the card goes to the room; a test
    // replaces the whole outcome with one that has no room to get the refusal.
    DirectChatOutcome chatOutcome{QStringLiteral("!direct:lumo.test"), {}, {}};
    QStringList chatsAsked, roomsOpened, sharedUpns, usersOpened, calls, alerts;
    int closes = 0;
    bool cardBeneath = false;
};

TEST_F(CardStand, AnotherEmployeesCardShowsTheirDataAndTheThreeActions) {
    open(QStringLiteral("emp01@go.lumo.test"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(page->findChild<ZanthAppBar*>()->titleView()->text(), QStringLiteral("Данные пользователя"));
    EXPECT_EQ(page->findChild<ZanthListTile*>(QStringLiteral("@idFIOText"))->accessibleName(),
              QStringLiteral("ФИО: Гусев Иван Андреевич"));
    EXPECT_TRUE(tile(QStringLiteral("@idContactSend")));
    EXPECT_TRUE(tile(QStringLiteral("@idContactFavoritefalse")));
    EXPECT_TRUE(tile(QStringLiteral("@idContactShare")));
    const QStringList titles = rowTitles();
    for (const char* title : {"Должность", "Корпоративная почта", "Рабочий телефон", "Департамент / Подразделение",
                              "Номер рабочего места"})
        EXPECT_TRUE(titles.contains(QString::fromUtf8(title))) << title << " in " << titles.join('|').toStdString();
    // The personnel number is a row of the own card, so here its absence matters as much as the
    // presence of the titles above.
    EXPECT_FALSE(titles.contains(QStringLiteral("Табельный номер")));
    EXPECT_EQ(user->user()->upn, QStringLiteral("emp01@go.lumo.test"));
    EXPECT_TRUE(stand.requests(kCardVacationPath).empty());
}

// In both themes each action's caption reads on its grey tile, the green "Написать" too (2.7:1 on
// the light grey in the design's green, 3.3:1 on the dark one).
TEST_F(CardStand, TheActionCaptionsReadOnTheirTilesInBothThemes) {
    KitContext& kit = ServiceRegistry::instance().get<KitContext>();
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
        kit.setBrightness(brightness);
        // Each theme gets a freshly built card, so this checks the colours a card starts with and
        // not how an open one follows a switch.
        open(QStringLiteral("emp01@go.lumo.test"));
        ASSERT_TRUE(settled());
        for (const char* id : {"@idContactSend", "@idContactFavoritefalse", "@idContactShare"}) {
            InkSurface* action = tile(QString::fromUtf8(id));
            ASSERT_TRUE(action) << id;
            const QList<TextView*> captions = action->findChildren<TextView*>();
            // Without this an action that had lost its caption would pass, as the loop below would
            // have nothing to compare.
            ASSERT_FALSE(captions.isEmpty()) << id;
            // 4.5:1 is the WCAG AA minimum for text of normal size. It is measured against the
            // tile's own fill and not the page behind it.
            for (TextView* caption : captions)
                EXPECT_GE(contrastRatio(caption->style().colour.rgba(), kit.theme().colors().chipFill), 4.5)
                    << id << " " << caption->style().colour.name().toStdString() << (kit.theme().isDark() ? " dark" : " light");
        }
    }
    // The kit comes from the service registry and not from this test, so the theme is put back at
    // the end.
    kit.setBrightness(Brightness::light);
}

TEST_F(CardStand, TheOwnCardHasNoActionsAndShowsThePersonnelNumberAndTheManager) {
    open(QStringLiteral("ivan.petrov@go.lumo.test"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(page->findChild<ZanthAppBar*>()->titleView()->text(), QStringLiteral("Мои данные"));
    EXPECT_FALSE(tile(QStringLiteral("@idContactSend")));
    // The container itself is missing, not merely its tiles, so no empty strip is left above the
    // rows.
    EXPECT_FALSE(page->findChild<QWidget*>(QStringLiteral("UserDetailsActions")));
    const QStringList titles = rowTitles();
    EXPECT_TRUE(titles.contains(QStringLiteral("Табельный номер")));
    EXPECT_TRUE(titles.contains(QStringLiteral("Рабочий телефон")));
    EXPECT_TRUE(titles.contains(QStringLiteral("Руководитель")));
    EXPECT_TRUE(titles.contains(QStringLiteral("Адрес офиса")));
    // This request is not tied to the content being ready, so it is awaited instead of being read
    // straight after settled().
    ASSERT_TRUE(waitUntil([this] { return !stand.requests(kCardVacationPath).empty(); }));
}

TEST_F(CardStand, WritingOpensTheDirectChatOrShowsWhyNot) {
    open(QStringLiteral("emp01@go.lumo.test"));
    ASSERT_TRUE(settled());
    tile(QStringLiteral("@idContactSend"))->trigger();
    ASSERT_TRUE(waitUntil([this] { return !roomsOpened.isEmpty(); }));
    EXPECT_EQ(chatsAsked, QStringList{QStringLiteral("@emp01_go.lumo.test:lumo.test")});
    EXPECT_EQ(roomsOpened, QStringList{QStringLiteral("!direct:lumo.test")});

    chatOutcome = {std::nullopt, QStringLiteral("Отказано"), QStringLiteral("req-1")};
    tile(QStringLiteral("@idContactSend"))->trigger();
    ASSERT_TRUE(waitUntil([this] { return !alerts.isEmpty(); }));
    // The title is the card's own wording; the refusal text "Отказано" does not appear in it.
    EXPECT_EQ(alerts, QStringList{QStringLiteral("Не удалось создать чат|Хорошо")});
    // The one room is from the first press. Neither the opened chat nor the refusal closes the
    // card.
    EXPECT_EQ(roomsOpened.size(), 1);
    EXPECT_EQ(closes, 0);
}

TEST_F(CardStand, FavourAndShareActOnTheShownEmployee) {
    open(QStringLiteral("emp01@go.lumo.test"));
    ASSERT_TRUE(settled());
    tile(QStringLiteral("@idContactFavoritefalse"))->trigger();
    // The tile answers under a new name once the change has gone through, so it has to be looked
    // up again instead of keeping the earlier pointer.
    ASSERT_TRUE(waitUntil([this] { return tile(QStringLiteral("@idContactFavoritetrue")) != nullptr; }));
    EXPECT_TRUE(user->isUserFavorite());
    // Its icon reads as the button does.
    EXPECT_TRUE(tile(QStringLiteral("@idContactFavoritetrue"))->findChild<QWidget*>(QStringLiteral("@idContactFavoritetrueIcon")));
    tile(QStringLiteral("@idContactShare"))->trigger();
    EXPECT_EQ(sharedUpns, QStringList{QStringLiteral("emp01@go.lumo.test")});
}

// A pointer meets the tile that the card draws where it points: each action answers a click at its
// own centre, and its icon and caption sit inside it.
TEST_F(CardStand, EachActionTileAnswersAClickAtItsOwnPlace) {
    open(QStringLiteral("emp01@go.lumo.test"));
    ASSERT_TRUE(settled());
    // Positions are read next, so pending layout has to run first.
    QApplication::processEvents();
    // childAt gives the deepest widget, usually an icon or a caption, so the walk climbs to the
    // nearest InkSurface. When there is none it returns the hit itself, and the comparison with
    // the expected tile fails.
    const auto tileUnder = [this](QWidget* tile) -> QWidget* {
        const QPoint centre = tile->mapTo(page.get(), tile->rect().center());
        QWidget* hit = page->childAt(centre);
        for (QWidget* w = hit; w; w = w->parentWidget())
            if (qobject_cast<InkSurface*>(w))
                return w;
        return hit;
    };
    // Sends the click to whatever lies at that point of the page, in that widget's own
    // coordinates, and not to the tile directly. A neighbour drawn over the tile would therefore
    // take the click and be found out.
    const auto clickCentre = [this](QWidget* tile) {
        const QPoint centre = tile->mapTo(page.get(), tile->rect().center());
        QWidget* hit = page->childAt(centre);
        ASSERT_TRUE(hit);
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(page.get(), centre));
    };
    for (const char* id : {"@idContactSend", "@idContactFavoritefalse", "@idContactShare"}) {
        InkSurface* action = tile(QString::fromUtf8(id));
        ASSERT_TRUE(action) << id;
        EXPECT_EQ(tileUnder(action), action) << id;
        // Global coordinates make parts at any depth of nesting comparable with the tile's
        // rectangle.
        const QRect own(action->mapToGlobal(QPoint(0, 0)), action->size());
        for (QWidget* part : action->findChildren<QWidget*>()) {
            const QRect at(part->mapToGlobal(QPoint(0, 0)), part->size());
            EXPECT_TRUE(own.contains(at)) << id << " part " << part->metaObject()->className() << " at "
                                          << at.x() << "," << at.y() << " of tile at " << own.x() << "," << own.y();
        }
    }

    clickCentre(tile(QStringLiteral("@idContactSend")));
    ASSERT_TRUE(waitUntil([this] { return !roomsOpened.isEmpty(); }));
    EXPECT_EQ(chatsAsked, QStringList{QStringLiteral("@emp01_go.lumo.test:lumo.test")});
    // The favourite stays untouched while the other two tiles are clicked, which shows that those
    // clicks did not land on it. It is clicked last because that changes both its state and its
    // name.
    EXPECT_FALSE(user->isUserFavorite());
    clickCentre(tile(QStringLiteral("@idContactShare")));
    EXPECT_EQ(sharedUpns, QStringList{QStringLiteral("emp01@go.lumo.test")});
    EXPECT_FALSE(user->isUserFavorite());
    clickCentre(tile(QStringLiteral("@idContactFavoritefalse")));
    ASSERT_TRUE(waitUntil([this] { return tile(QStringLiteral("@idContactFavoritetrue")) != nullptr; }));
    EXPECT_EQ(chatsAsked.size(), 1);
    EXPECT_EQ(sharedUpns.size(), 1);
}

TEST_F(CardStand, AFailedLoadShowsTheErrorAndItsButtonClosesTheCard) {
    // The stand has no such employee, so the load fails. The alert completes at once and the card
    // then asks to be closed, which gives exactly one close and one alert.
    open(QStringLiteral("nobody@go.lumo.test"));
    ASSERT_TRUE(waitUntil([this] { return closes == 1; }));
    EXPECT_EQ(alerts, QStringList{QStringLiteral("Произошла ошибка|Понятно")});
    // The store outlives the card, so no error may be left in it for the next card.
    EXPECT_FALSE(user->hasNetworkError());
}

TEST_F(CardStand, ClosingACardOverAnotherPutsThatEmployeeBack) {
    open(QStringLiteral("emp01@go.lumo.test"));
    ASSERT_TRUE(settled());
    // The upper card is not shown; building it is enough to load emp02 into the shared store in
    // place of emp01.
    auto upper = std::make_unique<UserDetailsPage>(context(QStringLiteral("emp02@go.lumo.test")));
    ASSERT_TRUE(waitUntil([this] { return user->user() && user->user()->upn == QStringLiteral("emp02@go.lumo.test"); }));
    // Set just before the destruction, when the card asks whether another lies under it. If so, it
    // puts back the employee it found, and the check follows without any wait.
    cardBeneath = true;
    upper.reset();
    EXPECT_EQ(user->user()->upn, QStringLiteral("emp01@go.lumo.test"));
    // With no card beneath, closing the last one leaves the store's employee as it is.
    cardBeneath = false;
    page.reset();
    EXPECT_EQ(user->user()->upn, QStringLiteral("emp01@go.lumo.test"));
}

TEST_F(CardStand, AWindowClosingWithTwoCardsInItTearsThemDown) {
    auto holder = std::make_unique<QWidget>();
    // The holder owns both cards, and the fixture's own page stays null in this test.
    auto* lower = new UserDetailsPage(context(QStringLiteral("emp01@go.lumo.test")), holder.get());
    // The second card must find emp01 in the store when it is made, as that is the record it gives
    // back on closing.
    ASSERT_TRUE(waitUntil([this] { return user->user() && user->user()->upn == QStringLiteral("emp01@go.lumo.test"); }));
    new UserDetailsPage(context(QStringLiteral("emp02@go.lumo.test")), holder.get());
    holder->show();
    ASSERT_TRUE(waitUntil([this] { return user->user() && user->user()->upn == QStringLiteral("emp02@go.lumo.test"); }));
    ASSERT_TRUE(waitUntil([lower] { return lower->findChild<QWidget*>(QStringLiteral("UserDetailsContent")) != nullptr; }));
    cardBeneath = true;
    // Qt deletes children in the order of its list, so the lower card goes first and the upper one
    // still has a record to restore. It must manage that without reaching into the card below.
    holder.reset();
    // Runs what the teardown may have queued while the store still exists, so late work would show
    // up here.
    drainEvents();
    EXPECT_EQ(user->user()->upn, QStringLiteral("emp01@go.lumo.test"));
}

// "1350" is short, so the main number is dialled with it as the extension. "8 (495) 111-22-33"
// keeps its eleven digits, the leading 8 becomes 7, and there is no extension. "2-100" loses its
// hyphen and, being short, becomes extension 2100.
TEST(UserDetailsCalls, AWorkPhoneIsCalledDirectlyOrAsAnExtensionOfTheMainNumber) {
    struct Case {
        const char* phone;
        const char* number;
        const char* extension;
    } cases[] = {
        {"1350", "70000000000", "1350"},
        {"8 (495) 111-22-33", "74951112233", ""},
        {"2-100", "70000000000", "2100"},
    };
    for (const Case& c : cases) {
        const auto [number, extension] = UserDetailsPage::callTarget(QString::fromUtf8(c.phone), QStringLiteral("70000000000"));
        EXPECT_EQ(number, QString::fromUtf8(c.number)) << c.phone;
        EXPECT_EQ(extension, QString::fromUtf8(c.extension)) << c.phone;
    }
}

TEST(UserDetailsBirthday, TheGreetingGoesByDayAndMonthInAnyYear) {
    // The current day is passed in, so the result does not depend on when the test runs. Only day
    // and month count: 1985 and 2026 both match on 5 March, 6 March does not, and an unknown birth
    // date gives no greeting.
    const QDate today(2026, 3, 5);
    EXPECT_TRUE(UserDetailsPage::isBirthday(QDate(1985, 3, 5), today));
    EXPECT_TRUE(UserDetailsPage::isBirthday(QDate(2026, 3, 5), today));
    EXPECT_FALSE(UserDetailsPage::isBirthday(QDate(1985, 3, 6), today));
    EXPECT_FALSE(UserDetailsPage::isBirthday(std::nullopt, today));
}

} // namespace
