// The profile page: its title by environment, the header to the own card, the manager's row and
// the help rows by flavour.
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/kit/zanth_style.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_profile/profile/pages/profile_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>

#include <memory>

using namespace zanth;
using namespace zanth::profile;

namespace {

// Builds a ProfilePage from a context of plain values and callbacks and checks which rows it makes
// and what they call. The callbacks write short words into one list, so a single comparison covers
// both which actions ran and their order. Tests change the context before they construct the page,
// since flavour, user and flags are handed over at construction. The last test instead paints the
// page and compares a pixel with the theme.
class ProfilePageTest : public ::testing::Test {
protected:
    // Gives a fresh context with a user already set, so a test may write through c.user at once.
    // The callbacks capture the fixture and stay valid for the length of the test.
    ProfilePagesContext context() {
        ProfilePagesContext c;
        c.kit = &kit;
        ZanthUser user;
        user.upn = QStringLiteral("ivan.petrov@go.lumo.test");
        user.surname = QStringLiteral("Петров");
        user.name = QStringLiteral("Иван");
        c.user = user;
        c.openOwnCard = [this](QString upn) { opened << upn; };
        c.openSettings = [this] { opened << QStringLiteral("settings"); };
        c.openBoss = [this] { opened << QStringLiteral("boss"); };
        c.writeToUs = [this] { opened << QStringLiteral("write"); };
        // Reads the member when the page asks, not when the context is made, so a test can still
        // change the answer after calling context().
        c.isChatBotReady = [this] { return botReady; };
        c.showAbout = [this](AboutApp about) -> QCoro::Task<void> {
            abouts << about.name + QStringLiteral("|") + about.version;
            co_return;
        };
        c.about = {QStringLiteral("Брайтдеск"), QStringLiteral("4.2.1"), QStringLiteral("…")};
        return c;
    }
    // Looks through the tiles at any depth by accessible name, so it finds rows whatever their
    // object names are.
    bool hasRow(ProfilePage& page, const QString& title) {
        for (auto* tile : page.findChildren<ZanthListTile*>())
            if (tile->accessibleName() == title)
                return true;
        return false;
    }

    KitContext kit;
    QStringList opened, abouts;
    bool botReady = false;
};

TEST_F(ProfilePageTest, TheTitleNamesTheEnvironmentOutsideProduction) {
    // No environment gives the bare title; a named one is added in brackets.
    EXPECT_EQ(ProfilePage::titleFor(std::nullopt), QStringLiteral("Кабинет"));
    EXPECT_EQ(ProfilePage::titleFor(QStringLiteral("mtest")), QStringLiteral("Кабинет (mtest)"));
    auto c = context();
    c.environment = QStringLiteral("mtest");
    ProfilePage page(c);
    EXPECT_EQ(page.findChild<ZanthAppBar*>()->titleView()->text(), QStringLiteral("Кабинет (mtest)"));
}

TEST_F(ProfilePageTest, TheHeaderOpensTheOwnCardAndTheRowsTheirPages) {
    ProfilePage page(context());
    ASSERT_TRUE(page.findChild<QWidget*>(QStringLiteral("@idAvatarText")));
    EXPECT_EQ(page.findChild<TextView*>(QStringLiteral("@idFIOText"))->text(), QStringLiteral("Петров Иван"));
    EXPECT_EQ(page.findChild<TextView*>(QStringLiteral("@idMyDataText"))->text(), QStringLiteral("Мои данные"));
    // Triggers the surfaces directly, so the page need not be shown and no mouse position matters.
    page.findChild<InkSurface*>(QStringLiteral("ProfileHeader"))->trigger();
    page.findChild<InkSurface*>(QStringLiteral("@idSettingsBtn"))->trigger();
    page.findChild<InkSurface*>(QStringLiteral("ProfileWriteToUsRow"))->trigger();
    // The order matters here: the header passes the user's own upn, then come the two rows in the
    // order they were triggered.
    EXPECT_EQ(opened, QStringList({QStringLiteral("ivan.petrov@go.lumo.test"), QStringLiteral("settings"),
                                   QStringLiteral("write")}));
    page.findChild<InkSurface*>(QStringLiteral("@idInfoAppBtn"))->trigger();
    EXPECT_EQ(abouts, QStringList{QStringLiteral("Брайтдеск|4.2.1")});
}

TEST_F(ProfilePageTest, TheManagersRowAndTheBotRowShowOnlyWhenTheyApply) {
    // The first five columns go into the page, the last two are the rows expected. In the third
    // case boss, enabled and bot are all true, yet vesk hides both rows; in the fourth, market
    // alone hides the manager's row; in the fifth, the service being off does.
    struct Case {
        bool boss, vesk, market, enabled, bot;
        bool bossRow, botRow;
    } cases[] = {
        {true, false, false, true, true, true, true},
        {false, false, false, true, false, false, false},
        {true, true, false, true, true, false, false},
        {true, false, true, true, false, false, false},
        {true, false, false, false, false, false, false},
    };
    for (const Case& k : cases) {
        auto c = context();
        c.user->isBoss = k.boss;
        c.isVesk = k.vesk;
        c.isMarketPlaceUser = k.market;
        c.managerServiceEnabled = k.enabled;
        // Set before the page is built, so the page sees this case's answer and not the one left
        // by the case before.
        botReady = k.bot;
        ProfilePage page(c);
        EXPECT_EQ(hasRow(page, QStringLiteral("Кабинет руководителя")), k.bossRow) << k.boss << k.vesk << k.market << k.enabled;
        EXPECT_EQ(hasRow(page, QStringLiteral("Виртуальный ассистент")), k.botRow) << k.vesk << k.bot;
    }
}

TEST_F(ProfilePageTest, WithoutAStoredUserThereIsNoHeader) {
    auto c = context();
    // Only the header depends on the user: the settings row must still be there.
    c.user.reset();
    ProfilePage page(c);
    EXPECT_FALSE(page.findChild<QWidget*>(QStringLiteral("ProfileHeader")));
    EXPECT_TRUE(hasRow(page, QStringLiteral("Настройки")));
}

} // namespace

// The rows' ground is the theme's page in both themes, built in either and after every switch:
// the content handed to the scroll area paints nothing of its own, and what shows through is the
// theme's, not Qt's light grey, even for a page not under the window's root yet.
TEST_F(ProfilePageTest, TheRowsLieOnTheThemesPageInBothThemesAndAfterASwitch) {
    // The program's window makes the application's palette follow the theme; the tests after this
    // one get Qt's back.
    struct KeptPalette {
        QPalette before = QApplication::palette();
        // A destructor, so the palette also comes back when a failed ASSERT leaves the test early.
        ~KeptPalette() { QApplication::setPalette(before); }
    } kept;
    // The page below is not made a child of this widget, so it has to get its colours from the kit
    // or the application palette, not from a parent.
    QWidget root;
    followThemePalette(&root, kit);
    followThemeInApplication(&root, kit);
    for (const Brightness built : {Brightness::light, Brightness::dark}) {
        kit.setBrightness(built);
        ProfilePage page(context());
        page.resize(400, 800);
        page.show();
        // Shows the theme it was built in, then the other, then the first again: built light gives
        // light, dark, light. That covers one switch each way for both starts.
        for (const Brightness shown : {built, built == Brightness::light ? Brightness::dark : Brightness::light, built}) {
            kit.setBrightness(shown);
            // Lets queued theme and palette changes arrive before the picture is taken.
            QCoreApplication::processEvents();
            auto* content = page.findChild<QWidget*>(QStringLiteral("ProfileContent"));
            ASSERT_TRUE(content);
            // Grabs the whole page and not the content alone, so what lies behind an unpainted
            // content is in the picture. The point is therefore mapped from the content to the
            // page.
            const QImage image = page.grab().toImage();
            // Below the last row, where the free space stays.
            const QPoint below = content->mapTo(&page, QPoint(content->width() / 2, content->height() - 4));
            EXPECT_EQ(QColor(image.pixel(below)), qcolor(kit.theme().colors().background))
                << "built " << (built == Brightness::dark ? "dark" : "light") << ", shown "
                << (shown == Brightness::dark ? "dark" : "light");
        }
    }
}
