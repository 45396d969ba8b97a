// The calendar tour's still picture: which of the tour's keys each configuration carries, the
// seven days from the frozen today with the one sample meeting, the new meeting's tile, and that
// neither a tap nor the keyboard does anything on it.
#include "app/zanth_common/utils/frozen_time.h"
#include "zanth_calendar/pages/mock_calendar_page.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_floating_action_button.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QTest>

#include <gtest/gtest.h>

namespace zanth::calendar {
namespace {

class MockCalendar : public testing_support::FrozenTimeTest {
protected:
    void SetUp() override {
        FrozenTimeTest::SetUp();
        // A Wednesday: the strip's days run past the weekend and the names still start on Monday.
        freezeAt(local(2024, 5, 15, 10, 30));
    }
    static QStringList texts(const QWidget& page, const QString& objectName) {
        QStringList out;
        for (TextView* view : page.findChildren<TextView*>(objectName))
            out << view->text();
        return out;
    }
    KitContext kit;
};

TEST_F(MockCalendar, EachKeyMarksOnePartInExactlyItsConfigurations) {
    const struct {
        CalendarView view;
        bool menu;
        QStringList present;
    } cases[] = {
        {CalendarView::TIMETABLE, false,
         {MockCalendarPage::calendarIntroViewModeKey, MockCalendarPage::calendarIntroSelectedDayKey,
          MockCalendarPage::calendarIntroEventKey, MockCalendarPage::calendarIntroActionButtonKey}},
        {CalendarView::TIMETABLE, true,
         {MockCalendarPage::calendarIntroViewModeKey, MockCalendarPage::calendarIntroSelectedDayKey,
          MockCalendarPage::calendarIntroEventKey, MockCalendarPage::calendarIntroMenuKey}},
        {CalendarView::DAY, false,
         {MockCalendarPage::calendarIntroViewModeKey, MockCalendarPage::calendarIntroSelectedDayKey,
          MockCalendarPage::calendarIntroActionButtonKey, MockCalendarPage::calendarIntroNewLongTapEvent}},
        // Another mode draws no content: the app bar's keys and the button only.
        {CalendarView::WEEK7, false,
         {MockCalendarPage::calendarIntroViewModeKey, MockCalendarPage::calendarIntroSelectedDayKey,
          MockCalendarPage::calendarIntroActionButtonKey}},
    };
    ASSERT_EQ(MockCalendarPage::keys().size(), 6);
    for (const auto& c : cases) {
        MockCalendarPage page(kit, c.view, c.menu);
        page.resize(420, 860);
        page.setAttribute(Qt::WA_DontShowOnScreen);
        page.show();
        QCoreApplication::processEvents();
        const std::string where = std::to_string(int(c.view)) + (c.menu ? " with the menu" : "");
        for (const QString& key : MockCalendarPage::keys()) {
            const QList<QWidget*> parts = page.findChildren<QWidget*>(key);
            EXPECT_EQ(parts.size(), c.present.contains(key) ? 1 : 0) << key.toStdString() << ", " << where;
            // The tour reads where the part stands: it must have a place and a size on the page.
            for (QWidget* part : parts) {
                const QRect onPage(part->mapTo(&page, QPoint(0, 0)), part->size());
                EXPECT_TRUE(part->isVisible()) << key.toStdString() << ", " << where;
                EXPECT_FALSE(onPage.isEmpty()) << key.toStdString() << ", " << where;
                EXPECT_TRUE(page.rect().contains(onPage)) << key.toStdString() << ", " << where;
            }
        }
    }
}

TEST_F(MockCalendar, TheListShowsSevenDaysFromTodayWithTheMeetingOnTodayOnly) {
    MockCalendarPage page(kit, CalendarView::TIMETABLE, false);
    page.resize(420, 860);
    EXPECT_EQ(page.today(), QDate(2024, 5, 15));
    EXPECT_EQ(texts(page, QStringLiteral("MockCalendarPage__heading")),
              (QStringList{"Сегодня, 15 мая", "Завтра, 16 мая", "Послезавтра, 17 мая", "Суббота, 18 мая",
                           "Воскресенье, 19 мая", "Понедельник, 20 мая", "Вторник, 21 мая"}));
    EXPECT_EQ(texts(page, QStringLiteral("MockCalendarPage__empty")), QStringList(6, "НЕТ СОБЫТИЙ"));
    // The meeting, its time and its three avatars stand in today's block, the one the tour shows.
    QWidget* today = page.findChild<QWidget*>(MockCalendarPage::calendarIntroEventKey);
    ASSERT_TRUE(today);
    EXPECT_EQ(texts(*today, QStringLiteral("MockCalendarPage__title")), QStringList{"Ежедневный утренний митап"});
    EXPECT_EQ(texts(*today, QStringLiteral("MockCalendarPage__time")), QStringList{"9:15 - 9:30 (15 минут)"});
    EXPECT_EQ(texts(page, QStringLiteral("MockCalendarPage__title")).size(), 1);
    QStringList avatars;
    for (QWidget* avatar : today->findChildren<QWidget*>(QStringLiteral("MockCalendarPage__avatar")))
        avatars << avatar->accessibleName();
    EXPECT_EQ(avatars, MockCalendarPage::sampleParticipants());
    EXPECT_TRUE(texts(*today, QStringLiteral("MockCalendarPage__empty")).isEmpty());
    // The strip: today and the six days after it, today ringed and named for a reader.
    auto* strip = page.findChild<MockCalendarAppBarBottomView*>();
    ASSERT_TRUE(strip);
    ASSERT_EQ(strip->days().size(), 7);
    EXPECT_EQ(strip->days().first(), QDate(2024, 5, 15));
    EXPECT_EQ(strip->days().last(), QDate(2024, 5, 21));
    EXPECT_EQ(strip->height(), MockCalendarPage::kStripHeight);
    QWidget* selected = page.findChild<QWidget*>(MockCalendarPage::calendarIntroSelectedDayKey);
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->accessibleName(), "15 мая 2024");
}

TEST_F(MockCalendar, TheDayShowsTheNewMeetingsTileWithTodaysDateAndNothingReacts) {
    MockCalendarPage page(kit, CalendarView::DAY, false);
    page.resize(420, 860);
    page.setAttribute(Qt::WA_DontShowOnScreen);
    page.show();
    QCoreApplication::processEvents();
    QWidget* tile = page.findChild<QWidget*>(MockCalendarPage::calendarIntroNewLongTapEvent);
    ASSERT_TRUE(tile);
    EXPECT_EQ(texts(*tile, QStringLiteral("MockCalendarPage__newMeeting")), QStringList{"Новая встреча"});
    const QStringList when = texts(*tile, QStringLiteral("MockCalendarPage__newMeetingTime"));
    ASSERT_EQ(when.size(), 1);
    EXPECT_TRUE(when.first().endsWith(" 12:15 - 13:00")) << when.first().toStdString();
    EXPECT_TRUE(when.first().contains("15")) << when.first().toStdString();
    EXPECT_TRUE(when.first().contains("2024")) << when.first().toStdString();
    // 150 from the grid's top and 35 from its right edge.
    EXPECT_EQ(tile->y(), 150);
    EXPECT_EQ(tile->parentWidget()->width() - tile->geometry().right() - 1, 35);
    EXPECT_TRUE(page.findChildren<TextView*>(QStringLiteral("MockCalendarPage__heading")).isEmpty());

    // No Tab stop anywhere, and the new-meeting button's press changes nothing on the page.
    for (QWidget* child : page.findChildren<QWidget*>())
        EXPECT_EQ(child->focusPolicy(), Qt::NoFocus) << child->objectName().toStdString();
    auto* action = page.findChild<ZanthFloatingActionButton*>(MockCalendarPage::calendarIntroActionButtonKey);
    ASSERT_TRUE(action);
    const qsizetype before = page.findChildren<QWidget*>().size();
    QTest::mouseClick(action, Qt::LeftButton);
    QTest::mouseClick(tile, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(page.findChildren<QWidget*>().size(), before);
    EXPECT_TRUE(page.isVisible());
}

} // namespace
} // namespace zanth::calendar
