/*
 * Checks the page's app bar from its measured height to its navigation. Bars are built from a
 * settings struct, resized and shown where geometry or clicks matter, and then read through
 * accessors or found by object name. Navigation leaves the bar through hooks created on the same
 * kit, which the tests replace with lambdas that record the call, so the hooks have to be filled
 * in before a click. Fonts are registered before the first test because several expectations
 * depend on measured text.
 */
#include "zanth_common/ui/kit/app_bar_back.h"
#include "zanth_common/ui/kit/app_bar_central_notifications.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_kit_hooks.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/app_fonts.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace zanth;

namespace {

class AppBarTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerAppFonts(); }

    static ZanthAppBar::Settings titled(const QString& title) {
        ZanthAppBar::Settings s;
        s.title = title;
        return s;
    }
    // The fixed size keeps the layout from stretching the box, so the width of the actions area
    // can be predicted exactly.
    static QWidget* box(int height) {
        auto* w = new QWidget;
        w->setFixedSize(30, height);
        return w;
    }

    KitContext kit;
};

TEST_F(AppBarTest, ReportsTheToolbarPlusTheBottomPartsHeight) {
    ZanthAppBar plain(kit, titled(QStringLiteral("Заголовок")));
    EXPECT_EQ(plain.preferredHeight(), 56);
    ZanthAppBar::Settings s = titled(QStringLiteral("Заголовок"));
    auto* bottom = new QWidget;
    bottom->setFixedHeight(48);
    s.bottom = bottom;
    ZanthAppBar tabbed(kit, s);
    // The toolbar's 56 and the bottom part's 48 make 104, and the bottom part then starts at y =
    // 56 across the full width.
    EXPECT_EQ(tabbed.preferredHeight(), 104);
    EXPECT_EQ(tabbed.sizeHint().height(), 104);
    tabbed.resize(360, 104);
    tabbed.show();
    EXPECT_EQ(tabbed.bottom()->geometry(), QRect(0, 56, 360, 48));
}

TEST_F(AppBarTest, ActionsGetATrailingGapOnlyWhenThereAreSome) {
    ZanthAppBar none(kit, titled(QStringLiteral("Т")));
    EXPECT_EQ(none.actionsBox(), nullptr);
    ZanthAppBar::Settings s = titled(QStringLiteral("Т"));
    s.actions = {box(20)};
    ZanthAppBar one(kit, s);
    one.resize(360, 56);
    one.show();
    ASSERT_NE(one.actionsBox(), nullptr);
    // The 30 px box is followed by a gap of 8. QRect::right() is left + width - 1, so 359 is the
    // last column of a 360 px bar and the gap lies inside the actions box.
    EXPECT_EQ(one.actionsBox()->width(), 30 + 8);
    EXPECT_EQ(one.actionsBox()->geometry().right(), 359);
}

TEST_F(AppBarTest, SecondLineKeepsTheTitleToOneLineAndTheTitleStaysCentred) {
    ZanthAppBar::Settings s =
        titled(QStringLiteral("Очень длинный заголовок страницы, который не помещается"));
    // Three lines are asked for, but a second title line takes priority and limits the title
    // itself to one. The other bar below has the same setting without a second line and keeps all
    // three.
    s.titleMaxLines = 3;
    s.secondTitleLine = new TextView(QStringLiteral("вторая строка"), {});
    ZanthAppBar bar(kit, s);
    EXPECT_EQ(bar.titleView()->box().maxLines(), 1);
    EXPECT_EQ(bar.findChild<QWidget*>(QStringLiteral("@idTitleText")), bar.titleColumn());
    ZanthAppBar::Settings three = titled(QStringLiteral("Заголовок"));
    three.titleMaxLines = 3;
    ZanthAppBar centred(kit, three);
    centred.resize(360, 56);
    centred.show();
    EXPECT_EQ(centred.titleView()->box().maxLines(), 3);
    const QRect title = centred.titleColumn()->geometry();
    // The middle of the 360 px bar is 180, with 1 px allowed for whole-pixel rounding. The back
    // button stands on the left with no actions opposite, so a title centred in the remaining
    // space would miss this.
    EXPECT_NEAR(title.center().x(), 180, 1);
}

TEST_F(AppBarTest, ShadowColourFollowsTheThemeAndTheFlag) {
    for (Brightness b : {Brightness::light, Brightness::dark}) {
        // The brightness is set before the bars are built, and each bar is a temporary that lives
        // for a single check.
        kit.setBrightness(b);
        ZanthAppBar::Settings s = titled(QStringLiteral("Т"));
        s.shadow = false;
        EXPECT_EQ(ZanthAppBar(kit, s).shadowColour().alpha(), 0);
        s.shadow = true;
        const QColor on = ZanthAppBar(kit, s).shadowColour();
        // The light shadow is white at alpha 0xB2, which is 178 of 255 or about 70 percent; the
        // dark one is opaque black.
        EXPECT_EQ(on.rgba(), b == Brightness::light ? 0xB2FFFFFFu : 0xFF000000u);
    }
    // The calculation gives no colour for the dark theme, so the black expected from a dark bar
    // above does not come from this function.
    EXPECT_FALSE(ZanthAppBar::calculateShadowColor(ZanthTheme::dark()).has_value());
}

TEST_F(AppBarTest, ToolbarHeightFitsTheTitleWithinTheScreenLessThePadding) {
    const ZanthTheme& theme = ZanthTheme::light();
    EXPECT_DOUBLE_EQ(ZanthAppBar::calculateToolbarHeight(theme, 400, QStringLiteral("Заявки"), 2), 56);
    // Fits in 400 - 8, but not in 400 - 140: the second line adds its 24 px.
    TextBox measure;
    measure.setStyle(theme.text(TextRole::headlineSmall));
    QString title = QStringLiteral("Заявка");
    // The comma operator sets the text before each measurement. The title grows word by word until
    // it is at least 300 px wide, which is more than 400 - 140 = 260; the assertion after the loop
    // makes sure that it still fits in 392.
    while (measure.setText(title), measure.sizeForWidth().width() < 300)
        title += QStringLiteral(" ещё");
    ASSERT_LT(measure.sizeForWidth().width(), 392);
    EXPECT_DOUBLE_EQ(ZanthAppBar::calculateToolbarHeight(theme, 400, title, 2), 56);
    // A padding of 70 counts on both sides, 2 * 70 = 140, so the title needs a second line and 56
    // + 24 = 80. With one line allowed, the next check stays at 56 although the title does not
    // fit.
    EXPECT_DOUBLE_EQ(ZanthAppBar::calculateToolbarHeight(theme, 400, title, 2, 70), 80);
    EXPECT_DOUBLE_EQ(ZanthAppBar::calculateToolbarHeight(theme, 400, title, 1, 70), 56);
}

TEST_F(AppBarTest, BackArrowRunsTheCallbackElsePopsThroughTheHooks) {
    int backs = 0;
    QList<QWidget*> popped;
    auto* hooks = new ZanthKitHooks(kit);
    // The hook records the widget it was given, so the test can check both that it ran and who
    // asked.
    hooks->pop = [&](QWidget* context) { popped << context; };

    ZanthAppBar::Settings s = titled(QStringLiteral("Т"));
    s.onBack = [&] { ++backs; };
    s.backButtonKey = QStringLiteral("backKey");
    ZanthAppBar withCallback(kit, s);
    withCallback.resize(360, 56);
    withCallback.show();
    auto* back = withCallback.findChild<AppBarBack*>(QStringLiteral("@idBackBtn"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->property("key").toString(), QStringLiteral("backKey"));
    EXPECT_EQ(back->button()->settings().icon, AppBarBack::backGlyph);
    QTest::mouseClick(back->button()->surface(), Qt::LeftButton);
    EXPECT_EQ(backs, 1);
    // The callback replaces the pop. If both ran, one click would go back twice.
    EXPECT_TRUE(popped.isEmpty());

    ZanthAppBar popping(kit, titled(QStringLiteral("Т")));
    popping.resize(360, 56);
    popping.show();
    QTest::mouseClick(popping.backButton()->button()->surface(), Qt::LeftButton);
    ASSERT_EQ(popped.size(), 1);
    // The back button passes itself as the context, not the bar.
    EXPECT_EQ(popped.front(), popping.backButton());

    ZanthAppBar::Settings hidden = titled(QStringLiteral("Т"));
    hidden.hideBackButton = true;
    // Hiding means that no button is created, so callers of backButton() have to expect null.
    EXPECT_EQ(ZanthAppBar(kit, hidden).backButton(), nullptr);
}

TEST_F(AppBarTest, BellOpensTheNotificationsPageOnItsTab) {
    QStringList opened;
    auto* hooks = new ZanthKitHooks(kit);
    // The tab name given to the bell has to arrive here unchanged. Comparing the whole list also
    // shows that one click opens the page once.
    hooks->goToCentralNotificationsPage = [&](QWidget*, const QString& tab) { opened << tab; };
    AppBarCentralNotifications bell(kit, QStringLiteral("news"));
    bell.show();
    EXPECT_EQ(bell.button()->settings().icon, AppBarCentralNotifications::bellGlyph);
    QTest::mouseClick(bell.button()->surface(), Qt::LeftButton);
    EXPECT_EQ(opened, QStringList{QStringLiteral("news")});
}

} // namespace
