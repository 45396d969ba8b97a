// The score tour in a 1280 by 720 window: the first step over the mock home page, the others over
// the mock score screens, each with its focus, bubble side, pointer and text.
#include "support/ui/manual_animation_driver.h"
#include "zanth_common/stores/home/home_sources.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_core/intro/intro_state.h"
#include "zanth_core/intro/score_motivation_intro.h"
#include "zanth_core/intro/zanth_intro.h"
#include "zanth_score_motivation/pages/score_mock_pages.h"
#include "app/zanth_workspace/home/spy_home_sources.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <boost/json/parse.hpp>

#include <functional>
#include <memory>

namespace zanth::intro {
namespace {

using namespace std::chrono_literals;
namespace keys = score::mockKeys;

// Walks the score tour from its first step to past its last, and separately builds the mock home
// page from different sets of sources. Each test gets its own settings file, window and
// IntroState, while the service registry is shared by the whole process and so is refilled in
// SetUp and emptied in TearDown. A walk goes initialize, start, then for each step a clock
// advance, the checks and next(). The animation clock is advanced by hand, so geometry is read
// only after an advance has let the step settle.
class ScoreMotivationIntroTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServiceRegistry::instance().reset();
        ServiceRegistry::instance().registerSingleton<KitContext>(kitShared);
        // The preferences live in a temporary directory, so no test sees a tour recorded by
        // another.
        settings = std::make_unique<ZanthSettings>(SettingsStores{dir.filePath("prefs.ini"), nullptr});
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.resize(1280, 720);
        host = new ZanthOverlayHost(*kitShared, &window);
        window.show();
        IntroState::Collaborators c;
        c.settings = settings.get();
        // The callback keeps this fixture's address, and the state that holds it must not outlive
        // the fixture.
        c.overlayView = [this](IntroState& state) -> QWidget* { return new ZanthIntro(*kitShared, state); };
        store = std::make_unique<IntroState>(c);
    }
    void TearDown() override {
        // The store goes first, while the registry still holds the kit context, so nothing the
        // tour releases runs against an emptied registry.
        store.reset();
        ServiceRegistry::instance().reset();
    }
    // Searched again at each call, because the main layer belongs to the current step. Null when
    // there is no layer or no message in it, so callers assert before using it; do not keep the
    // result across next().
    ZanthIntroMessage* bubble() const {
        return store->mainLayer() ? store->mainLayer()->findChild<ZanthIntroMessage*>() : nullptr;
    }

    // Members are destroyed in reverse order: the window goes before the clock and the settings,
    // and the directory with the settings file outlasts both.
    std::shared_ptr<KitContext> kitShared = std::make_shared<KitContext>();
    QTemporaryDir dir;
    std::unique_ptr<Settings> settings;
    testsupport::ManualAnimationDriver clock;
    QWidget window;
    ZanthOverlayHost* host = nullptr;
    std::unique_ptr<IntroState> store;
};

TEST_F(ScoreMotivationIntroTest, AnUnrecordedTourHasEightStepsAndARecordedOneNone) {
    for (const auto& [map, check, steps] : {std::tuple{"{}", true, 8}, std::tuple{R"({"SCORES_INTRO": 1})", false, 0}}) {
        SCOPED_TRACE(map);
        settings->setIntrosCompleted(boost::json::parse(map).as_object());
        // The steps are read right after this call with no event loop run in between, so the test
        // relies on initialize having done its work by the time it returns. The result is held in
        // a local until the end of the pass.
        auto initializing = store->initialize(IntroModule::scoreMotivation, false);
        Q_UNUSED(initializing);
        EXPECT_EQ(store->checkStartIntro(IntroModule::scoreMotivation), check);
        EXPECT_EQ(store->steps().size(), steps);
    }
}

TEST_F(ScoreMotivationIntroTest, EachStepPointsAtItsElementWithItsFocusSidePointerAndText) {
    using Focus = std::function<QRectF(const QRectF& b)>;
    using Pointer = std::function<PointsTriangle(double cx)>;
    // Half a unit of 5 is added at each side and 5 is cut from top and bottom: a box at (100, 200)
    // of 300 by 100 gives a focus at (97.5, 205) of 305 by 90.
    const Focus card = [](const QRectF& b) { return QRectF(b.x() - 2.5, b.y() + 5, b.width() + 5, b.height() - 10); };
    const Focus icon = [](const QRectF& b) { return b.adjusted(-5, -5, 5, 5); };
    // Ignores the focus centre: these steps keep the pointer at a fixed window x, with its tip at
    // 1208 of the 1280 width.
    const Pointer nearRight = [](double) { return PointsTriangle{{1200, 12}, {1208, 3}, {1216, 12}}; };
    // The offset is captured by value because the returned function outlives this call. With an
    // offset of 24 and a focus centre at 600, the base runs from 576 to 592 and the tip is at 584.
    const auto onTop = [](double l) {
        return Pointer([l](double cx) { return PointsTriangle{{cx - l, 12}, {cx - l + 8, 3}, {cx - l + 16, 12}}; });
    };
    // The tip's y of 21 lies below the base's 12, so this pointer looks down, while the others
    // have their tip at 3 and look up.
    const Pointer atBottom = [](double cx) { return PointsTriangle{{cx - 20, 12}, {cx - 12, 21}, {cx - 4, 12}}; };
    struct Row {
        QString key;
        const char* substrate;
        Focus focus;
        double radius;
        PositionTriangle side;
        Pointer pointer;
        QString text;
        // Empty for a step that leaves the height to be measured from the text.
        std::optional<double> textHeight;
    };
    // The order matters: the loop calls next() once per row and expects the current step's key to
    // be that row's.
    const Row rows[] = {
        {MockScoreMotivationOnHomePage::mockScoreMotivationOnHomeWidgetKey, "MockScoreMotivationOnHomePage",
         [](const QRectF& b) { return QRectF(b.x(), b.y() + 5, b.width(), b.height() - 10); }, 16,
         PositionTriangle::top, nearRight,
         "Что означают цвета баллов?\n   • Зеленый — у вас достаточно\n   баллов, порог пройден\n"
         "   • Серый — пока не хватает\n   баллов, нужно заработать ещё",
         {}},
        {keys::infoIcon, "MockScoreMotivationMainPage", icon, 60, PositionTriangle::top, onTop(24),
         "Здесь вы можете увидеть адрес электронной почты к кому обращаться при наличии ошибок.", {}},
        {keys::infoCard, "MockScoreMotivationMainPage", card, 16, PositionTriangle::top, nearRight,
         "Здесь вы можете посмотреть расчёт начисленных баллов за месяц, порог и его статус, открыть страницу "
         "порогов по группе продуктов.",
         {}},
        {keys::infoMsbCard, "MockScoreMotivationMainPage", card, 16, PositionTriangle::top, nearRight,
         "Здесь вы можете ознакомиться с показателями по нормативам ОПП и КПР за месяц, порогами и их статусами.", {}},
        {keys::historyList, "MockScoreMotivationMainPage",
         [](const QRectF& b) { return QRectF(b.x() - 2.5, b.y() + 5, b.width() + 5, 205); }, 16,
         PositionTriangle::bottom, atBottom, "Здесь фиксируется ваша история начисления баллов.", {}},
        {keys::detailsSheet, "MockScoreMotivationMainPage", card, 16, PositionTriangle::bottom, atBottom,
         "Здесь вы можете ознакомиться с детальной информацией по начисленным баллам за продажу.", {}},
        {keys::filtersIcon, "MockScoreMotivationMainPage", icon, 60, PositionTriangle::top, onTop(20),
         "Коснитесь иконки, чтобы увидеть параметры фильтра, для поиска нужной информации.", {}},
        {keys::groupCards, "MockScoreMotivationThresholdsPage",
         [](const QRectF& b) { return QRectF(b.x() - 2.5, b.y() + 5, b.width() + 5, 270); }, 16,
         PositionTriangle::top, onTop(20),
         "Здесь вы можете посмотреть список порогов по группе продуктов, ознакомиться со статусом порога и "
         "посмотреть историю начисления баллов.",
         80.0},
    };
    auto initializing = store->initialize(IntroModule::scoreMotivation, true);
    Q_UNUSED(initializing);
    store->start(&window);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key.toStdString());
        // Lets the step's animations finish; the focus and the bubble are compared with their
        // final places.
        clock.advanceBy(1000ms);
        ASSERT_TRUE(store->isRunning());
        ASSERT_EQ(store->currentStep()->targetKey, row.key);
        QWidget* substrate = store->substrateLayer();
        ASSERT_TRUE(substrate);
        EXPECT_EQ(substrate->objectName(), QLatin1String(row.substrate));
        const QRectF box = keyedBox(substrate, row.key);
        // An element that is not found must stop the test here, or the focus would be compared
        // with a shifted empty box.
        ASSERT_FALSE(box.isNull());
        EXPECT_EQ(store->rRectFocus(), (IntroRRect{row.focus(box), row.radius}));
        ASSERT_TRUE(bubble());
        const auto& shown = bubble()->settings();
        EXPECT_EQ(shown.text, row.text);
        EXPECT_EQ(shown.positionTriangle, row.side);
        // The pointer is given by the window's x and drawn on the bubble's own edge.
        const PointsTriangle expected = row.pointer(store->rRectFocus().rect.center().x());
        // The bubble's left edge in window coordinates turns its local x into a window x: with the
        // edge at 500, a local 76 stands for 576.
        const double left = bubble()->mapTo(&window, QPoint(0, 0)).x();
        const PointsTriangle& p = shown.pointsTriangle;
        for (const auto& [got, want] : {std::pair{p.baseLeft, expected.baseLeft}, std::pair{p.tip, expected.tip},
                                        std::pair{p.baseRight, expected.baseRight}}) {
            EXPECT_DOUBLE_EQ(left + got.x(), want.x());
            EXPECT_EQ(got.y(), want.y());
            // All three points stay at least 12 from either side of the bubble.
            EXPECT_GE(got.x(), 12);
            EXPECT_LE(got.x(), bubble()->width() - 12);
        }
        EXPECT_EQ(shown.height, row.textHeight);
        if (row.textHeight) {
            EXPECT_EQ(bubble()->textHeight(), *row.textHeight) << "a given height is not measured";
        }
        const QRect column = bubble()->parentWidget()->geometry();
        // The column is in whole pixels while the focus may carry a fraction, hence the slack of 1
        // in the first comparison below.
        const QRectF focus = store->rRectFocus().rect;
        if (row.side == PositionTriangle::top)
            EXPECT_GE(column.top(), focus.bottom() - 1);
        else
            EXPECT_LE(column.top(), focus.top());
        // On the last row this call ends the tour, which the check after the loop relies on.
        store->next();
    }
    clock.advanceBy(100ms);
    EXPECT_FALSE(store->isRunning());
}

// The mock home shows the home's sections that the program's neighbours give, from their data as it
// stands: it asks none of them to load, and a neighbour not built leaves its section out.
TEST_F(ScoreMotivationIntroTest, TheMockHomeShowsTheGivenSectionsUnderTheCardAndLoadsNothing) {
    using namespace home_testing;
    struct Case {
        const char* name;
        bool calendar;
        bool news;
        QStringList sections;
    };
    const QString card = MockScoreMotivationOnHomePage::mockScoreMotivationOnHomeWidgetKey;
    const Case cases[] = {
        {"every neighbour", true, true,
         {"HomePage__stories", card, "HomeTabsSection", "HomeNewsSection", "HomeChannelsSection"}},
        {"no calendar", false, true, {"HomePage__stories", card, "HomeNewsSection", "HomeChannelsSection"}},
        {"no calendar, no news", false, false, {"HomePage__stories", card, "HomeChannelsSection"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Calls calls;
        auto news = std::make_shared<SpyNews>(calls);
        // Two items, so that the card looked up below by its numbered name exists.
        news->count = 2;
        // A source left null stands for a neighbour that was not built.
        FeatureSources sources;
        sources.stories = std::make_shared<SpyStories>(calls);
        if (c.news)
            sources.news = news;
        if (c.calendar)
            sources.calendar = std::make_shared<SpyCalendar>(calls);
        // Registered before the page is made, since the page is handed the registry in its
        // constructor.
        ServiceRegistry::instance().registerSingleton<FeatureSources>(std::make_shared<FeatureSources>(sources));
        MockScoreMotivationOnHomePage page(*kitShared, ServiceRegistry::instance());
        page.resize(1280, 720);
        page.show();
        // Delivers the pending layout requests alone, without running the rest of the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_EQ(page.sectionNames(), c.sections);
        if (c.news) {
            EXPECT_TRUE(page.findChild<QWidget*>(QStringLiteral("NewsCard1"))) << "the news' own cards";
        }
        // The spies share one log, so a single check covers the stories, the news and the
        // calendar.
        EXPECT_TRUE(calls.log.isEmpty()) << calls.log.join(", ").toStdString();
        // Clearing the registry drops the sources of this case but also the kit context, which is
        // put back for the next case and for the page built after the loop.
        ServiceRegistry::instance().reset();
        ServiceRegistry::instance().registerSingleton<KitContext>(kitShared);
    }
    // Alone, without any neighbour: the card and the channels.
    MockScoreMotivationOnHomePage alone(*kitShared, ServiceRegistry::instance());
    EXPECT_EQ(alone.sectionNames(), (QStringList{card, "HomeChannelsSection"}));
}

} // namespace
} // namespace zanth::intro
