// The calendar and mail sections of the home tabs over spy sources: which face each state shows,
// which meetings and messages are listed, the update lines and where the controls lead.

#include "app/zanth_workspace/home/spy_home_sources.h"
#include "common/manual_timers.h"
#include "common/qt_printers.h"
#include "zanth_common/ui/components/mail/mail_message_tile.h"
#include "zanth_common/ui/kit/flat_text_button.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_dashboard_section.h"
#include "zanth_common/ui/kit/zanth_retry_view.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_workspace/home/ui/home_dazez_sections.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace zanth;
using namespace zanth::workspace;
using namespace home_testing;
using testing_support::ManualTimers;

// Named: the test program compiles its files in unity batches.
namespace home_dazez_sections_test {

// Shows the calendar and mail sections of the home tabs over sources whose state the tests set by
// hand, and checks the widgets that result. The rig holds those sources, a manual clock set to
// noon of a fixed day, and one log to which both the spies and the navigation callbacks write. A
// section is built once; a test then changes its source and calls settle(), which runs five rounds
// of the event loop, to let the section follow. The log is cleared before clicks and compared
// whole, so an extra call fails as surely as a missing one.
void settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Local times of the fake clock's day: the sections read the day where the user is.
QDateTime at(int hour, int minute = 0, int daysBack = 0) {
    // daysBack counts backwards from 20 March 2024: at(18, 40, 1) is 19 March, 18:40. The result
    // is in local time, so the clock, which is given UTC, needs toUTC().
    return QDateTime(QDate(2024, 3, 20).addDays(-daysBack), QTime(hour, minute));
}

void click(QWidget* widget) {
    // Leaves only this function, so a control that was not found is recorded as a failure and the
    // test goes on to compare the log.
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    settle();
}

QStringList texts(QWidget& root) {
    QStringList all;
    // isHidden() concerns the view itself: a text that was not hidden but sits inside a hidden
    // parent is still listed.
    for (auto* view : root.findChildren<TextView*>())
        if (!view->isHidden())
            all << view->text();
    return all;
}

// Returns the inner surface that takes the press, found by its object name. It is null when there
// is no retry view or the view has no button, and click() reports that.
QWidget* retrySurface(QWidget& root) {
    auto* retry = root.findChild<ZanthRetryView*>();
    return retry && retry->retryButton()
               ? retry->retryButton()->findChild<QWidget*>(QStringLiteral("ZanthIconButtonSurface"))
               : nullptr;
}

struct SectionRig : HomeRig {
    SectionRig() : timers(at(12, 0).toUTC()) {
        // The callbacks write to the same log as the spies, so the order between opening something
        // and navigating can be checked.
        navigation.push = [this](const QString& route) { calls.log << "push " + route; };
        navigation.calendarTab = [this] { calls.log << "calendar tab"; };
    }
    template <typename Section> void show(Section& section) {
        section.setAttribute(Qt::WA_DontShowOnScreen);
        section.resize(600, 600);
        section.show();
        settle();
    }
    ManualTimers timers;
    KitContext kit;
    HomeNavigation navigation;
};

TEST(HomeDazezSections, TheUpdateLineSaysWhenTheLastLoadSucceeded) {
    // lastUpdateText() is not given the current time, so this clock has to be alive during the
    // calls for "today" to mean the fixed day.
    ManualTimers timers(at(12, 0).toUTC());
    struct Case {
        QDateTime last;
        const char* shown;
    };
    // An invalid date reads as unknown. Counted from 20 March, the same day reads as today, one
    // day back as yesterday, and ten days back as 10 March. Hours have no leading zero but minutes
    // do, as in 9:05.
    const Case cases[] = {
        {QDateTime(), "Обновлено: неизвестно"},
        {at(9, 5), "Обновлено: Сегодня, 9:05"},
        {at(18, 40, 1), "Обновлено: Вчера, 18:40"},
        {at(8, 0, 10), "Обновлено: 10 марта, 8:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lastUpdateText(c.last), QString::fromUtf8(c.shown)) << c.shown;
}

TEST(HomeDazezSections, TheCalendarListsTheNextTwoMeetingsOfTheDayAndLeavesOutThoseThatEnded) {
    SectionRig rig;
    // At noon the first meeting, which ended at 10:00, is left out. Of the remaining three the
    // first two are shown in the order of this list, 12:30 before 11:30, not sorted by start, and
    // the one at 16:00 does not fit.
    rig.calendar->dayEvents = QList<HomeCalendarEvent>{
        {"1", "Планёрка", at(9), at(10), {}},
        {"2", "Обед с командой", at(12, 30), at(13, 30), {}},
        {"3", "Созвон с подрядчиком", at(11, 30), at(12, 15), {}}, // still running
        {"4", "Ретро", at(16), at(17), {}},
    };
    // Declared after the rig whose parts it is given, so it is destroyed before them.
    HomeDazezCalendarSection section(rig.kit, *rig.calendar, *rig.homeTabs, rig.navigation);
    rig.show(section);
    const QList<HomeCalendarEventItem*> items = section.findChildren<HomeCalendarEventItem*>();
    ASSERT_EQ(items.size(), 2);
    // Each is a Tab stop named by its title and hours.
    EXPECT_EQ(items.at(0)->surface()->accessibleName(), QStringLiteral("Обед с командой, 12:30 – 13:30"));
    EXPECT_EQ(items.at(1)->surface()->accessibleName(),
              QStringLiteral("Созвон с подрядчиком, 11:30 – 12:15"));
    EXPECT_EQ(items.at(0)->surface()->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    // Without other calendars the update line stands beside the (absent) title.
    EXPECT_TRUE(texts(section).contains(QStringLiteral("Обновлено: неизвестно")));
    EXPECT_EQ(section.findChild<QWidget*>("CalendarUserSelector"), nullptr);
    // Clears what building and showing the section may have logged, so the comparison covers only
    // the clicks.
    rig.calls.log.clear();
    click(items.at(0)->surface());
    // The right button asks for the meeting's details, where the left one opens the meeting.
    QTest::mouseClick(items.at(1)->surface(), Qt::RightButton, Qt::NoModifier,
                      items.at(1)->surface()->rect().center());
    settle();
    // The header's control accounts for the last two log entries: first the calendar is opened,
    // then its tab is chosen.
    click(section.findChild<ZanthDashboardSection*>()->action());
    EXPECT_EQ(rig.calls.log, QStringList({"open event 2", "event info 3", "open calendar", "calendar tab"}));
}

TEST(HomeDazezSections, TheCalendarShowsItsPlaceholderItsErrorWithARetryAndItsEmptyCard) {
    SectionRig rig;
    rig.calendar->hasCalendars = true;
    rig.calendar->loading = true;
    HomeDazezCalendarSection section(rig.kit, *rig.calendar, *rig.homeTabs, rig.navigation);
    rig.show(section);
    ASSERT_NE(section.findChild<DazezOnHomeSkeleton*>(), nullptr);
    // With other calendars the placeholder has the update line's bar on top of its two cards.
    EXPECT_EQ(section.findChild<DazezOnHomeSkeleton*>()->findChildren<SkeletonShapes*>().size(), 3);

    // The section is not rebuilt: changing the source's state and letting events run must be
    // enough to swap the placeholder for the error.
    rig.calendar->loading = false;
    rig.calendar->failed = true;
    rig.calendar->error = QStringLiteral("Не удалось загрузить события");
    settle();
    EXPECT_EQ(section.findChild<DazezOnHomeSkeleton*>(), nullptr);
    EXPECT_NE(section.findChild<QWidget*>("CalendarUserSelector"), nullptr);
    EXPECT_TRUE(texts(section).contains(QStringLiteral("Обновлено: неизвестно")));
    EXPECT_TRUE(texts(section).contains(QStringLiteral("Не удалось загрузить события")));
    rig.calls.log.clear();
    click(retrySurface(section));
    EXPECT_EQ(rig.calls.log, QStringList({"calendar preload no clear"}));

    // Every meeting of the day is over: the empty card and its button.
    rig.calendar->failed = false;
    // The day's list is not empty, but its only meeting ended two hours before the clock's noon,
    // so nothing is left to show.
    rig.calendar->dayEvents = QList<HomeCalendarEvent>{{"1", "Планёрка", at(9), at(10), {}}};
    settle();
    EXPECT_TRUE(section.findChildren<HomeCalendarEventItem*>().isEmpty());
    EXPECT_TRUE(texts(section).contains(QStringLiteral("На сегодня встречи не запланированы")));
    rig.calls.log.clear();
    click(section.findChild<ZanthActionButton*>("HomeDazezAddEvent")->surface());
    EXPECT_EQ(rig.calls.log, QStringList({"push dazez_calendar_create_event"}));
}

// The recipient may be left out. All messages get the same time, 9:05 on the fixed day, which is
// what the tile's date is checked against.
MailboxMessage message(QString subject, QString href, std::optional<MailboxUser> from,
                       std::optional<MailboxUser> to = std::nullopt) {
    MailboxMessage m;
    m.subject = std::move(subject);
    m.href = std::move(href);
    m.from = std::move(from);
    m.to = std::move(to);
    m.date = at(9, 5);
    return m;
}

TEST(HomeDazezSections, TheMailShowsTwoRecentMessagesItsFailureTextAndItsRetry) {
    SectionRig rig;
    // Three messages for a section that shows two. The first has no address and no sender, and a
    // subject of 1,048,576 characters, so one tile covers the fallback name, the shortened text
    // and the missing link.
    rig.mail->recent = QList<MailboxMessage>{
        message(QString(1 << 20, QLatin1Char('x')), QString(), std::nullopt, MailboxUser{"Петров Иван", {}, {}, {}}),
        message("Отчёт за март", "/mail/2", MailboxUser{"Соколова Анна", {}, {}, {}}),
        message("Третье", "/mail/3", MailboxUser{"Орлова Елена", {}, {}, {}}),
    };
    rig.mail->lastSuccess = at(9, 5);
    HomeMailSection section(rig.kit, *rig.mail);
    rig.show(section);
    const QList<MailMessageTile*> tiles = section.findChildren<MailMessageTile*>();
    ASSERT_EQ(tiles.size(), 2);
    // No sender: the recipient's name; a 1 MB subject is cut to one short line.
    EXPECT_EQ(tiles.at(0)->nameView()->text(), QStringLiteral("Петров Иван"));
    // The limit applies to the text handed to the view, so shortening it only while painting would
    // not pass.
    EXPECT_LE(tiles.at(0)->subjectView()->text().size(), 512);
    EXPECT_EQ(tiles.at(0)->dateView()->text(), QStringLiteral("9:05"));
    EXPECT_EQ(section.findChild<ZanthDashboardSection*>()->titleView()->text(),
              QStringLiteral("Обновлено: Сегодня, 9:05"));
    // A message without an address is no Tab stop and opens nothing; one with an address is.
    EXPECT_EQ(tiles.at(0)->surface()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(tiles.at(1)->surface()->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    EXPECT_EQ(tiles.at(1)->surface()->accessibleName(), QStringLiteral("Соколова Анна"));
    rig.calls.log.clear();
    click(tiles.at(0)->surface());
    click(tiles.at(1)->surface());
    click(section.findChild<ZanthDashboardSection*>()->action());
    // Three clicks give two entries: the tile without an address logs nothing.
    EXPECT_EQ(rig.calls.log, QStringList({"open message /mail/2", "open mailbox"}));

    rig.mail->loading = true;
    settle();
    ASSERT_NE(section.findChild<DazezOnHomeSkeleton*>(), nullptr);
    // Two shapes for the two messages, against three in the calendar's placeholder when there are
    // other calendars.
    EXPECT_EQ(section.findChild<DazezOnHomeSkeleton*>()->findChildren<SkeletonShapes*>().size(), 2)
        << "no update line's bar";

    rig.mail->loading = false;
    rig.mail->failed = true;
    rig.mail->error = QStringLiteral("Почтовый сервис недоступен");
    settle();
    EXPECT_TRUE(texts(section).contains(QStringLiteral("Почтовый сервис недоступен")));
    rig.calls.log.clear();
    click(retrySurface(section));
    EXPECT_EQ(rig.calls.log, QStringList({"mail preload"}));

    rig.mail->failed = false;
    // The source's error still holds the earlier text, but without a mailbox the section shows its
    // own wording and offers nothing to retry.
    rig.mail->hasMailbox = false;
    settle();
    EXPECT_TRUE(texts(section).contains(QStringLiteral("Не удалось загрузить почту")));
    EXPECT_EQ(section.findChild<ZanthRetryView*>(), nullptr) << "no retry without a mailbox";

    // An empty inbox: nothing under the header.
    rig.mail->hasMailbox = true;
    // An empty list is a valid result, so neither tiles nor the failure text may appear.
    rig.mail->recent = QList<MailboxMessage>{};
    settle();
    EXPECT_TRUE(section.findChildren<MailMessageTile*>().isEmpty());
    EXPECT_FALSE(texts(section).contains(QStringLiteral("Не удалось загрузить почту")));
}

} // namespace home_dazez_sections_test
