#include "zanth_common/ui/kit/alert_message.h"
#include "zanth_common/ui/kit/bottom_action_wrapper.h"
#include "zanth_common/ui/kit/flat_text_button.h"
#include "zanth_common/ui/kit/imaged_button.h"
#include "zanth_common/ui/kit/story_small.h"
#include "zanth_common/ui/kit/zanth_dashboard_section.h"
#include "zanth_common/ui/kit/zanth_generated_menu_list_tile.h"
#include "zanth_common/ui/kit/zanth_how_to_steps.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/kit/zanth_statistic.h"
#include "zanth_common/ui/kit/zanth_stats.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/theme_palette.h"
#include "zanth_common/ui/theme/app_fonts.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace zanth;

namespace {

class InfoRowsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerAppFonts(); }
    KitContext kit;
};

TEST_F(InfoRowsTest, HowToStepsNumbersEachStepAndJoinsThemWithLines) {
    ZanthHowToSteps one(kit, QStringLiteral("Шаги"), {{QStringLiteral("Один"), QStringLiteral("Описание")}});
    EXPECT_EQ(one.numbers()->height(), 24);
    ZanthHowToSteps three(kit, QStringLiteral("Шаги"),
                          {{QStringLiteral("А"), QStringLiteral("а")},
                           {QStringLiteral("Б"), QStringLiteral("б")},
                           {QStringLiteral("В"), QStringLiteral("в")}});
    EXPECT_EQ(three.numbers()->height(), 3 * 24 + 2 * 48);
    ASSERT_EQ(three.stepRows().size(), 3);
    EXPECT_EQ(three.stepRows()[1]->valueView()->text(), QStringLiteral("Б"));
    EXPECT_EQ(three.stepRows()[1]->subTitleView()->text(), QStringLiteral("б"));
}

TEST_F(InfoRowsTest, OneLineTestComparesOneAndTwoLineLayouts) {
    const ZanthTheme& theme = kit.theme();
    EXPECT_TRUE(ZanthHowToSteps::isOneLineHeader5Title(theme, 400, QStringLiteral("Коротко")));
    QString longText;
    for (int i = 0; i < 20; ++i)
        longText += QStringLiteral("слово ");
    EXPECT_FALSE(ZanthHowToSteps::isOneLineHeader5Title(theme, 400, longText));
    EXPECT_FALSE(ZanthHowToSteps::isOneLineHeader5Title(theme, 400, longText, 84,
                                                        theme.text(TextRole::titleLarge).withSize(12)));
}

TEST_F(InfoRowsTest, StatsColourTheirGlyphsByTheFlags) {
    ZanthStats::Settings s;
    s.likesCount = 7;
    s.liked = true;
    s.favouriteChanging = true;
    s.onLike = s.onFavourite = s.onShare = [] {};
    ZanthStats stats(kit, s);
    EXPECT_EQ(stats.likeButton()->shownIconColour(), QColor(0xFF42AB44));
    EXPECT_EQ(stats.favouriteButton()->shownIconColour(), QColor(Qt::white));
    EXPECT_TRUE(stats.favouriteButton()->settings().loading);
    EXPECT_EQ(stats.likesText()->text(), QStringLiteral("7"));
    EXPECT_EQ(stats.shareButton()->settings().icon, ZanthStats::shareGlyph);
}

TEST_F(InfoRowsTest, EstimateBoxAndStatisticTexts) {
    kit.setBrightness(Brightness::light);
    EstimateTimeBox box(kit, 5);
    EXPECT_EQ(box.textView()->text(), QStringLiteral("5 МИН"));
    EXPECT_EQ(box.height(), 24);
    // The box follows the theme while it is shown, and its text reads on it in both.
    for (Brightness b : {Brightness::light, Brightness::dark, Brightness::light}) {
        kit.setBrightness(b);
        const QColor ink = box.textView()->style().colour;
        EXPECT_EQ(ink, QColor::fromRgba(b == Brightness::light ? 0xFF161616 : 0xFFFFFFFF));
        EXPECT_EQ(box.clock()->colour(), ink);
        EXPECT_EQ(box.fill(), QColor::fromRgba(b == Brightness::light ? 0xFFF5F7F9 : 0xFF585757));
        EXPECT_GE(contrastRatio(ink.rgba(), box.fill().rgba(), 0xFF000000), 4.5) << int(b);
        const QImage painted = box.grab().toImage();
        EXPECT_EQ(painted.pixelColor(2, painted.height() / 2), box.fill()) << int(b);
    }
    ZanthStatistic::Settings s;
    s.icon = 59400;
    s.text = QStringLiteral("12");
    s.semanticLabel = QStringLiteral("@idLikes");
    for (Brightness b : {Brightness::light, Brightness::dark}) {
        kit.setBrightness(b);
        ZanthStatistic statistic(kit, s);
        EXPECT_EQ(statistic.colour(), QColor::fromRgba(b == Brightness::light ? 0xFF585757 : 0xFFF5F5F5));
        EXPECT_EQ(statistic.objectName(), QStringLiteral("@idLikes"));
    }
}

TEST_F(InfoRowsTest, DashboardSectionShowsOnlyTheGivenParts) {
    ZanthDashboardSection::Settings s;
    s.afterTitle = new QWidget;
    ZanthDashboardSection bare(kit, s);
    EXPECT_EQ(bare.titleView(), nullptr);
    EXPECT_EQ(bare.action(), nullptr);
    int taps = 0;
    s.afterTitle = nullptr;
    s.title = QStringLiteral("Афиша");
    s.actionText = QStringLiteral("Все");
    s.onAction = [&] { ++taps; };
    ZanthDashboardSection full(kit, s);
    full.resize(360, full.heightForWidth(360));
    full.show();
    EXPECT_EQ(full.findChild<TextView*>(QStringLiteral("@idBlock")), full.titleView());
    QTest::mouseClick(full.action(), Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    // The action's text ends at the section's right edge.
    EXPECT_EQ(full.action()->geometry().right(), 359);
}

TEST_F(InfoRowsTest, GeneratedMenuPicksColourAndPictureByIndex) {
    struct Case {
        int index;
        QRgb colour;
        int picture;
    };
    for (const Case& c : {Case{0, 0xFF7DC15D, 1}, Case{7, 0xFFCDB5F9, 2}, Case{-1, 0xFFDADDFD, 3}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(ZanthGeneratedMenuListTile::paletteColour(ZanthTheme::light(), c.index).rgba(), c.colour);
        EXPECT_EQ(ZanthGeneratedMenuListTile::picturePath(c.index),
                  QStringLiteral("packages/zanth_common/assets/images/information/doc%1.png").arg(c.picture));
    }
    EXPECT_EQ(ZanthGeneratedMenuListTile::paletteColour(ZanthTheme::dark(), -1).rgba(), 0xFF6DABF3u);
}

TEST_F(InfoRowsTest, BottomWrapperSitsOnItsParentsBottomEdgeWith16Below) {
    QWidget page;
    page.resize(360, 400);
    auto* child = new QWidget;
    child->setFixedHeight(48);
    BottomActionWrapper::Settings s;
    s.child = child;
    auto* wrapper = new BottomActionWrapper(kit, s, &page);
    page.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(wrapper->geometry(), QRect(0, 400 - (12 + 48 + 16), 360, 12 + 48 + 16));
    EXPECT_EQ(child->geometry().bottom() + 1 + 16, wrapper->height());
    page.resize(500, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(wrapper->geometry().bottom(), 299);
    EXPECT_EQ(wrapper->width(), 500);
    EXPECT_EQ(BottomActionWrapper::calculateBottomPadding(0), 16);
    EXPECT_EQ(BottomActionWrapper::calculateBottomPadding(20), 36);
}

TEST_F(InfoRowsTest, StorySmallBreaksTheTitleAndRingsByTheViewedFlag) {
    EXPECT_EQ(StorySmall::shownTitle(QStringLiteral("Новые\\nвакансии")), QStringLiteral("Новые\nвакансии"));
    CmsStory story;
    story.title = QStringLiteral("Новые\\nвакансии");
    story.publishStatus = CmsPublishStatus::draft;
    StorySmall small(kit, {story, QString(), nullptr, std::nullopt});
    EXPECT_EQ(small.button()->bottomText()->text(), QStringLiteral("Новые\nвакансии"));
    EXPECT_NE(small.button()->draftMark(), nullptr);
    EXPECT_EQ(small.ringColour(), QColor(0xFF42AB44));
    story.summary->setIsViewed(true); // the stores change the shared summary in place
    EXPECT_EQ(small.ringColour(), QColor(Qt::white));
}

TEST_F(InfoRowsTest, AlertMessageOnTheOrangeCard) {
    AlertMessage alert(kit, QStringLiteral("Внимание"));
    alert.resize(300, alert.heightForWidth(300));
    alert.show();
    QCoreApplication::processEvents();
    const QImage image = alert.grab().toImage();
    EXPECT_EQ(image.pixel(150, 3), 0xFFFDF1E5u);
    EXPECT_EQ(alert.textView()->style().colour, QColor(0xFF1C1C1C));
}

} // namespace
