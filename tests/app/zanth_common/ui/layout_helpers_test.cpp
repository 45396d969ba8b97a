/*
 * Checks the layout helpers, mostly plain functions from numbers to numbers, at their band edges,
 * clamps and empty inputs. The last test covers runBenchmarked, which wraps a coroutine, logs its
 * elapsed time and lets its error through. For that a process-wide Qt message handler is swapped
 * in to collect the log line, and it must be put back before the test ends.
 */
#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "zanth_common/ui/layout_helpers.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTimer>

#include <QCoroTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zanth::layout;

TEST(LayoutBandsTest, WidthBandsAndResponsiveFallbacks) {
    // The bands begin at 480, 640 and 768, and each lower edge belongs to the wider band.
    EXPECT_TRUE(isMinPhone(479.9));
    EXPECT_TRUE(isPhone(480));
    EXPECT_TRUE(isTablet(640));
    EXPECT_TRUE(isDesktop(768));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Comparisons with NaN are false, so a NaN width falls in no band.
    EXPECT_FALSE(isMinPhone(nan) || isPhone(nan) || isTablet(nan) || isDesktop(nan));

    ResponsiveParts<QString> phoneAndDesktop{.desktop = "desktop", .phone = "phone"};
    // 700 lies in the tablet band, which has no part here, so the phone part is used; 300 falls
    // back to it as well.
    EXPECT_EQ(responsive(700, phoneAndDesktop), "phone");
    EXPECT_EQ(responsive(1000, phoneAndDesktop), "desktop");
    EXPECT_EQ(responsive(300, phoneAndDesktop), "phone");
    ResponsiveParts<QString> desktopOnly{.desktop = "desktop"};
    // Below 480 the desktop part is not used as a fallback, whereas at 500 it is.
    EXPECT_FALSE(responsive(300, desktopOnly));
    EXPECT_EQ(responsive(500, desktopOnly), "desktop");
    EXPECT_EQ(responsive(500, ResponsiveParts<QString>{}), QString()); // the empty box
    EXPECT_EQ(responsive(nan, phoneAndDesktop), QString());
}

TEST(LayoutPaddingTest, BottomPaddingFollowsMenuOnWorkspacePages) {
    // Stands in for the router. Names other than the two real cases go under /nowhere/, so they
    // cannot match a tested path by accident.
    const auto locationOf = [](const QString& name) {
        if (name == QLatin1String("room_page"))
            return QStringLiteral("/messenger/room/");
        if (name == QLatin1String("payslips"))
            return QStringLiteral("/services/payslips");
        return QStringLiteral("/nowhere/") + name;
    };
    EXPECT_EQ(routesWithoutMainMenu().size(), 35);
    EXPECT_TRUE(isMainMenuViewedPhone(QStringLiteral("/messenger"), locationOf));
    // The room's location is a prefix of this path, which hides the menu; plain /messenger is
    // shorter than that prefix and keeps it.
    EXPECT_FALSE(isMainMenuViewedPhone(QStringLiteral("/messenger/room/!abc--server.org"), locationOf));
    EXPECT_FALSE(isMainMenuViewedPhone(QStringLiteral("/services/payslips/2024"), locationOf));
    EXPECT_FALSE(isMainMenuViewedPhone(QStringLiteral("/login"), locationOf));

    const bool onList = isMainMenuViewedPhone(QStringLiteral("/messenger"), locationOf);
    const bool inRoom = isMainMenuViewedPhone(QStringLiteral("/messenger/room/x"), locationOf);
    // Below the menu the padding is 32 + 60 = 92. A wide window stays at 32 whatever the flag
    // says, and the third argument is added on top: 92 + 10 = 102.
    EXPECT_EQ(defaultBottomPadding(500, onList), 92);
    EXPECT_EQ(defaultBottomPadding(500, inRoom), 32);
    EXPECT_EQ(defaultBottomPadding(1280, onList), 32);
    EXPECT_EQ(defaultBottomPadding(400, onList, 10), 102);
}

TEST(LayoutAlignmentTest, StoryContentPositions) {
    using A = AxisAlignment;
    using P = zanth::ContentPosition;
    // The first alignment is vertical and the second horizontal. bottonLeft and bottomLeft are
    // separate enumerators and must give the same result.
    const std::pair<P, ContentPositionAlignment> cases[] = {
        {P::topLeft, {A::start, A::start}},  {P::topCenter, {A::start, A::center}},
        {P::topRight, {A::start, A::end}},   {P::centerLeft, {A::center, A::start}},
        {P::center, {A::center, A::center}}, {P::centerRight, {A::center, A::end}},
        {P::bottonLeft, {A::end, A::start}}, {P::bottomCenter, {A::end, A::center}},
        {P::bottomRight, {A::end, A::end}},  {P::bottomLeft, {A::end, A::start}},
    };
    for (const auto& [position, expected] : cases)
        EXPECT_EQ(alignment(position), expected) << int(position);
}

TEST(LayoutScrollTest, PaginationFromOffsets) {
    // 350 of 1000 is 35 percent, and 35 percent of 10 pages is 3.5, which goes up to 4. Offsets
    // outside the range are clamped, and a zero extent gives zeros instead of a division by zero.
    EXPECT_EQ(calculateScrollPaginationData(350, 1000, 10), (ScrollPaginationData{4, 35}));
    EXPECT_EQ(calculateScrollPaginationData(1200, 1000, 10), (ScrollPaginationData{10, 100}));
    EXPECT_EQ(calculateScrollPaginationData(-50, 1000, 10), (ScrollPaginationData{0, 0}));
    EXPECT_EQ(calculateScrollPaginationData(0, 0, 10), (ScrollPaginationData{0, 0}));
    EXPECT_EQ(calculateScrollPaginationData(static_cast<const QScrollBar*>(nullptr), 10),
              (ScrollPaginationData{0, 0}));
    EXPECT_DOUBLE_EQ(calculateScrollOffsetByPercent(1000, 35), 350);

    QScrollBar bar;
    bar.setRange(0, 200);
    bar.setValue(50);
    // 50 of 200 is 25 percent, and a quarter of 8 pages is 2.
    EXPECT_EQ(calculateScrollPaginationData(&bar, 8), (ScrollPaginationData{2, 25}));
    EXPECT_DOUBLE_EQ(calculateScrollOffsetByPercent(&bar, 50), 100);
}

TEST(LayoutTextTest, TextSizes) {
    QFont font;
    font.setPixelSize(14);
    // Empty text has no width but keeps the height of one line, which serves as the unit for the
    // three-line check.
    const QSizeF empty = getTextWidgetSize(QString(), font);
    EXPECT_EQ(empty.width(), 0);
    EXPECT_NEAR(empty.height(), QFontMetricsF(font).height(), 1.0);

    const QString longText = QStringLiteral("слово ").repeated(40);
    const QSizeF oneLine = getTextWidgetSize(longText, font);
    // Three lines at most, each up to 100 px wide. Forty words need far more than that, so the
    // height reaches the limit.
    const QSizeF threeLines = getTextWidgetSize(longText, font, 3, 100);
    EXPECT_GT(oneLine.width(), 100);
    EXPECT_LE(threeLines.width(), 100);
    EXPECT_NEAR(threeLines.height(), 3 * empty.height(), 3.0);
}

namespace {

// A Qt message handler is a plain function pointer and cannot capture, so its state has to live in
// globals.
QtMessageHandler previousHandler = nullptr;
QStringList* capturedLines = nullptr;

// Keeps only the benchmark category and hands everything else to the earlier handler, so other
// messages are not lost during the test.
void captureMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (capturedLines && QLatin1String(context.category) == QLatin1String("lumo.benchmark"))
        capturedLines->append(message);
    else if (previousHandler)
        previousHandler(type, context, message);
}

QCoro::Task<int> waitAndAnswer(int delayMs) {
    // The timer lives in the coroutine frame, so it survives the suspension until its timeout
    // resumes the task.
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(delayMs);
    co_await timer;
    co_return 42;
}

QCoro::Task<int> failAfterWait() {
    auto waiting = waitAndAnswer(5);
    // Waits first, so the exception is thrown after a resume and has to travel through the
    // awaiting task.
    co_await std::move(waiting);
    throw std::runtime_error("broken");
}

} // namespace

TEST(LayoutBenchmarkTest, LogsElapsedMillisecondsAndPassesErrors) {
    QStringList lines;
    capturedLines = &lines;
    previousHandler = qInstallMessageHandler(captureMessages);

    auto measured = runBenchmarked(QStringLiteral("cold sync"), [] { return waitAndAnswer(60); });
    EXPECT_EQ(testing_support::runSync(std::move(measured)), 42);
    auto failing = runBenchmarked(QStringLiteral("restore"), [] { return failAfterWait(); });
    EXPECT_THROW(testing_support::runSync(std::move(failing)), std::runtime_error);

    // Restored before the first ASSERT, which could return early and leave the handler pointing at
    // the local list after it is gone.
    qInstallMessageHandler(previousHandler);
    capturedLines = nullptr;
    // Two runs but one line: the failing one throws and logs nothing.
    ASSERT_EQ(lines.size(), 1);
    const QRegularExpression pattern(QStringLiteral(R"(^<<< cold sync -> (\d+) ms$)"));
    const auto match = pattern.match(lines.first());
    ASSERT_TRUE(match.hasMatch()) << lines.first();
    // The lower bound is under the 60 ms wait because Qt's default coarse timer may fire up to 5
    // percent early; the upper one leaves room for a slow machine.
    EXPECT_GE(match.captured(1).toInt(), 55);
    EXPECT_LT(match.captured(1).toInt(), 2000);
}
