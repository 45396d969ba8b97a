// The calendar tour over the mock calendar page in a 1280 by 720 window: each step's element,
// background, focus, bubble side and text, step by step through the running overlay.
#include "support/ui/manual_animation_driver.h"
#include "zanth_calendar/pages/mock_calendar_page.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_core/intro/calendar_intro.h"
#include "zanth_core/intro/intro_state.h"
#include "zanth_core/intro/zanth_intro.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <boost/json/parse.hpp>

#include <functional>
#include <memory>

namespace zanth::intro {
namespace {

using namespace std::chrono_literals;
using calendar::MockCalendarPage;

// Runs the calendar tour with the real ZanthIntro overlay in a window that is laid out but kept
// off the desktop. Animations move only when a test advances the manual clock.
class CalendarIntroTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The registry is shared by the whole process, so it is emptied before the test's
        // KitContext goes in and again at the end.
        ServiceRegistry::instance().reset();
        ServiceRegistry::instance().registerSingleton<KitContext>(kitShared);
        // The preferences file lies in this test's temporary folder, so a tour recorded here is
        // unknown to the next test.
        settings = std::make_unique<ZanthSettings>(SettingsStores{dir.filePath("prefs.ini"), nullptr});
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.resize(1280, 720);
        host = new ZanthOverlayHost(*kitShared, &window);
        window.show();
        IntroState::Collaborators c;
        c.settings = settings.get();
        c.overlayView = [this](IntroState& state) -> QWidget* { return new ZanthIntro(*kitShared, state); };
        store = std::make_unique<IntroState>(c);
    }
    void TearDown() override {
        // The store holds a raw pointer to the settings, so it goes while they are still alive.
        store.reset();
        ServiceRegistry::instance().reset();
    }
    void initialize(bool showAll) {
        // The result is kept until the end of the call but not waited for; the tests read the
        // steps right after this returns.
        auto initializing = store->initialize(IntroModule::calendar, showAll);
        Q_UNUSED(initializing);
    }
    // The bubble of the step shown.
    ZanthIntroMessage* bubble() const {
        return store->mainLayer() ? store->mainLayer()->findChild<ZanthIntroMessage*>() : nullptr;
    }

    // Members are destroyed in reverse order, so the window goes before the clock, the settings
    // and the KitContext that the overlay views hold by reference.
    std::shared_ptr<KitContext> kitShared = std::make_shared<KitContext>();
    QTemporaryDir dir;
    std::unique_ptr<Settings> settings;
    testsupport::ManualAnimationDriver clock;
    QWidget window;
    ZanthOverlayHost* host = nullptr;
    std::unique_ptr<IntroState> store;
};

TEST_F(CalendarIntroTest, AnUnrecordedTourHasSixStepsAndARecordedOneNone) {
    // The record alone decides the check, whatever showAll says: none or 2 gives true, 1 gives
    // false. The steps need either no record or showAll, so a record of 2 passes the check and
    // still has no steps.
    struct Case {
        const char* map;
        bool showAll;
        bool check;
        int steps;
    };
    for (const Case& c : {Case{"{}", false, true, 6}, Case{R"({"CALENDAR_INTRO": 1})", false, false, 0},
                          Case{R"({"CALENDAR_INTRO": 2})", false, true, 0},
                          Case{R"({"CALENDAR_INTRO": 1})", true, false, 6}}) {
        SCOPED_TRACE(c.map);
        settings->setIntrosCompleted(boost::json::parse(c.map).as_object());
        initialize(c.showAll);
        EXPECT_EQ(store->checkStartIntro(IntroModule::calendar), c.check);
        EXPECT_EQ(store->steps().size(), c.steps);
    }
    // Nothing set up: nothing shows.
    settings->setIntrosCompleted(boost::json::parse(R"({"CALENDAR_INTRO": 2})").as_object());
    // With 2 recorded and showAll off there are no steps, so start has nothing to run and puts no
    // overlay into the window.
    initialize(false);
    store->start(&window);
    EXPECT_FALSE(store->isRunning());
    EXPECT_EQ(window.findChild<ZanthIntro*>(), nullptr);
}

TEST_F(CalendarIntroTest, EachStepPointsAtItsElementWithItsFocusSideAndText) {
    using Focus = std::function<QRectF(const QRectF& b)>;
    // Turns the element's box into the expected focus. For a box at (100, 50) of 80 by 40 the
    // first row gives (97.5, 55) of 85 by 30. The event row gives (88, 38) of 104 by 28, which
    // ends at 66, 24 above the element's bottom edge at 90.
    struct Row {
        QString key;
        CalendarView view;
        bool menu;
        Focus focus;
        double radius;
        PositionTriangle pointer;
        QString text;
    };
    const Row rows[] = {
        {MockCalendarPage::calendarIntroViewModeKey, CalendarView::TIMETABLE, false,
         [](const QRectF& b) { return QRectF(b.x() - 2.5, b.y() + 5, b.width() + 5, b.height() - 10); }, 60,
         PositionTriangle::top, "Здесь вы можете выбрать способ просмотра событий."},
        {MockCalendarPage::calendarIntroMenuKey, CalendarView::TIMETABLE, true, [](const QRectF& b) { return b; }, 24,
         PositionTriangle::bottom,
         "Здесь вы можете посмотреть список событий в ленте, расписание на день или неделю, открыть "
         "производственный календарь."},
        {MockCalendarPage::calendarIntroSelectedDayKey, CalendarView::TIMETABLE, false,
         [](const QRectF& b) { return b.adjusted(-5, -5, 5, 5); }, 60, PositionTriangle::top,
         "Коснитесь даты, чтобы увидеть ленту событий выбранного дня."},
        {MockCalendarPage::calendarIntroEventKey, CalendarView::TIMETABLE, false,
         [](const QRectF& b) { return QRectF(b.x() - 12, b.y() - 12, b.width() + 24, b.height() - 12); }, 5,
         PositionTriangle::top,
         "Здесь вы можете ознакомиться с деталями встречи, принять, отклонить, делегировать встречу или "
         "предложить другое время."},
        {MockCalendarPage::calendarIntroActionButtonKey, CalendarView::TIMETABLE, false,
         [](const QRectF& b) { return b.adjusted(-12, -12, 12, 12); }, 60, PositionTriangle::bottom,
         "Здесь вы можете создать новую встречу."},
        {MockCalendarPage::calendarIntroNewLongTapEvent, CalendarView::DAY, false, [](const QRectF& b) { return b; }, 5,
         PositionTriangle::bottom,
         "Чтобы создать новую встречу, нажмите и удерживайте любую область рабочего пространства."},
    };
    // showAll gives all six steps without regard to what is recorded.
    initialize(true);
    store->start(&window);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key.toStdString());
        // Lets the step's animations run out, so that the geometry below is read at rest.
        clock.advanceBy(1000ms);
        ASSERT_TRUE(store->isRunning());
        ASSERT_EQ(store->currentStep()->targetKey, row.key);
        // Asked for anew in each round, because the view and the menu of the page differ from step
        // to step.
        auto* mock = qobject_cast<MockCalendarPage*>(store->substrateLayer());
        ASSERT_TRUE(mock);
        EXPECT_EQ(mock->view(), row.view);
        EXPECT_EQ(mock->menuShown(), row.menu);
        if (row.menu) {
            EXPECT_EQ(keyedWidget(mock, MockCalendarPage::calendarIntroActionButtonKey), nullptr)
                << "no new-meeting button under the open menu";
        }
        // A null box would still yield some rectangle through row.focus, so it is ruled out before
        // the comparison.
        const QRectF box = keyedBox(mock, row.key);
        ASSERT_FALSE(box.isNull());
        EXPECT_EQ(store->rRectFocus(), (IntroRRect{row.focus(box), row.radius}));
        ASSERT_TRUE(bubble());
        EXPECT_EQ(bubble()->settings().text, row.text);
        EXPECT_EQ(bubble()->settings().positionTriangle, row.pointer);
        // Below the focus the column starts at its bottom edge; above it ends over its top.
        const QRect column = bubble()->parentWidget()->geometry();
        const QRectF focus = store->rRectFocus().rect;
        // The one pixel of tolerance covers the step from the focus's fractional edges to whole
        // widget pixels; QRect::bottom() is also one less than top plus height.
        if (row.pointer == PositionTriangle::top)
            EXPECT_NEAR(column.top(), focus.bottom(), 1);
        else
            EXPECT_LE(column.bottom(), focus.top() + 1);
        store->next();
    }
    // The sixth next has ended the tour; the clock moves on a little before the state is read.
    clock.advanceBy(100ms);
    EXPECT_FALSE(store->isRunning());
}

// The first step's pointer is given by the window's x (the focus's centre, the window's width); the
// bubble stands beside the rail from 640, so the pointer is drawn at those window points, on the
// bubble's top edge, at every width.
TEST_F(CalendarIntroTest, TheFirstStepsPointerPointsAtTheFocusAndStaysOnTheBubble) {
    // 639 and 640 lie on either side of the width where the layout changes.
    for (const int width : {639, 640, 1280}) {
        SCOPED_TRACE(width);
        window.resize(width, 720);
        initialize(true);
        // The end of the range is left out, so 0 to 1 runs the first step alone.
        store->start(&window, {}, 0, 1);
        clock.advanceBy(1000ms);
        ASSERT_TRUE(store->isRunning());
        ASSERT_TRUE(bubble());
        const double cx = store->rRectFocus().rect.center().x();
        const PointsTriangle& p = bubble()->settings().pointsTriangle;
        const double left = bubble()->mapTo(&window, QPoint(0, 0)).x();
        // The pointer's points are in the bubble's own coordinates; adding its left edge gives
        // window positions. At a width of 1280 with the focus centred on 1000, the tip is at 988,
        // the right base point at 1244 and the left one at 2 * 988 - 1244 = 732, so the tip stands
        // midway between them.
        EXPECT_DOUBLE_EQ(left + p.tip.x(), cx - 12);
        EXPECT_EQ(p.tip.y(), 3);
        EXPECT_DOUBLE_EQ(left + p.baseRight.x(), width - 36);
        EXPECT_EQ(p.baseRight.y(), 12);
        EXPECT_DOUBLE_EQ(left + p.baseLeft.x(), 2 * (cx - 12) - (width - 36));
        for (const QPointF& point : {p.baseLeft, p.tip, p.baseRight}) {
            EXPECT_GE(point.x(), 12) << "on the bubble's straight edge";
            EXPECT_LE(point.x(), bubble()->width() - 12);
        }
        // Ends this width's tour, so that the next width starts with nothing running.
        store->finish();
        clock.advanceBy(100ms);
    }
}

} // namespace
} // namespace zanth::intro
