// The profile page: its title by environment, the header to the own card, the manager's row and
// the help rows by flavour.
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_profile/profile/pages/profile_page.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zanth;
using namespace zanth::profile;

namespace {

class ProfilePageTest : public ::testing::Test {
protected:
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
        c.isChatBotReady = [this] { return botReady; };
        c.showAbout = [this](AboutApp about) -> QCoro::Task<void> {
            abouts << about.name + QStringLiteral("|") + about.version;
            co_return;
        };
        c.about = {QStringLiteral("Брайтдеск"), QStringLiteral("4.2.1"), QStringLiteral("…")};
        return c;
    }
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
    page.findChild<InkSurface*>(QStringLiteral("ProfileHeader"))->trigger();
    page.findChild<InkSurface*>(QStringLiteral("@idSettingsBtn"))->trigger();
    page.findChild<InkSurface*>(QStringLiteral("ProfileWriteToUsRow"))->trigger();
    EXPECT_EQ(opened, QStringList({QStringLiteral("ivan.petrov@go.lumo.test"), QStringLiteral("settings"),
                                   QStringLiteral("write")}));
    page.findChild<InkSurface*>(QStringLiteral("@idInfoAppBtn"))->trigger();
    EXPECT_EQ(abouts, QStringList{QStringLiteral("Брайтдеск|4.2.1")});
}

TEST_F(ProfilePageTest, TheManagersRowAndTheBotRowShowOnlyWhenTheyApply) {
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
        botReady = k.bot;
        ProfilePage page(c);
        EXPECT_EQ(hasRow(page, QStringLiteral("Кабинет руководителя")), k.bossRow) << k.boss << k.vesk << k.market << k.enabled;
        EXPECT_EQ(hasRow(page, QStringLiteral("Виртуальный ассистент")), k.botRow) << k.vesk << k.bot;
    }
}

TEST_F(ProfilePageTest, WithoutAStoredUserThereIsNoHeader) {
    auto c = context();
    c.user.reset();
    ProfilePage page(c);
    EXPECT_FALSE(page.findChild<QWidget*>(QStringLiteral("ProfileHeader")));
    EXPECT_TRUE(hasRow(page, QStringLiteral("Настройки")));
}

} // namespace
