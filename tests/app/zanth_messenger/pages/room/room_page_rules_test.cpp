// The chat screen's rules as tables: which screen a room shows, the app bar's height, the back
// badge's place, the bottom area, the Return key and the day dividers.

#include "zanth_messenger/pages/room/bottom_actions/room_input_bar.h"
#include "zanth_messenger/pages/room/room_page.h"
#include "zanth_messenger/ui/timeline/timeline_row.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace zanth::messenger;

// The rows pin the order of the checks. A store that initialises wins over a chat already on
// screen, that chat wins over the cold sync and over a missing room, and the cold sync wins over a
// known joined room.
TEST(RoomPageRules, ScreenFollowsTheStoresFirstMatchWins) {
    struct Case {
        RoomPageFacts facts;
        RoomPageScreen screen;
        const char* what;
    };
    // The facts are filled by position, so a member added or moved in the middle of RoomPageFacts
    // changes the meaning of these rows without an error. Rows with five values leave the last two
    // at their defaults.
    const Case cases[] = {
        {{true, false, true, false, true},
         RoomPageScreen::loading,
         "cold sync, even for a known joined room"},
        {{false, true, true, false, true}, RoomPageScreen::loading, "the store initialises"},
        {{false, false, false, false, false}, RoomPageScreen::notFound, "unknown room"},
        {{false, false, false, true, false}, RoomPageScreen::join, "public channel not in the list"},
        {{false, false, true, false, false}, RoomPageScreen::join, "archived room: available, not joined"},
        {{false, false, true, false, true}, RoomPageScreen::chat, "joined"},
        {{false, false, false, true, true}, RoomPageScreen::chat, "joined channel the list lost"},
        {{true, false, false, false, true, true, true},
         RoomPageScreen::chat,
         "a refresh with the chat on screen: it stays while the list is read again"},
        {{false, false, false, false, true, true, true},
         RoomPageScreen::chat,
         "the refresh before its cold sync, the list emptied"},
        {{true, false, true, false, true, false, true}, RoomPageScreen::loading, "the chat not shown yet"},
        {{true, true, true, false, true, true, true}, RoomPageScreen::loading, "the store itself initialises"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(roomPageScreenOf(c.facts), c.screen) << c.what;
}

TEST(RoomPageRules, AppBarHeightAndBackBadgeOffsets) {
    // The two extra parts add up independently: 56 + 54 = 110, 56 + 52 = 108, and both together 56
    // + 54 + 52 = 162.
    EXPECT_EQ(roomAppBarHeight(false, false), 56);
    EXPECT_EQ(roomAppBarHeight(true, false), 110);
    EXPECT_EQ(roomAppBarHeight(false, true), 108);
    EXPECT_EQ(roomAppBarHeight(true, true), 162);
    // The badge moves 4 to the left for each digit after the first and stops at three digits, so
    // 5000 stays at -8 like 100.
    const std::pair<long long, int> offsets[] = {{1, 0}, {9, 0}, {10, -4}, {99, -4}, {100, -8}, {5000, -8}};
    for (const auto& [count, offset] : offsets)
        EXPECT_EQ(backBadgeRightOffset(count), offset) << count;
}

TEST(RoomPageRules, BottomAreaSelectionThenSearchThenInput) {
    // Selection wins even while a search is open. The last argument chooses between the strip and
    // the navigator, and it has no effect once the search is closed, as the last line shows.
    EXPECT_EQ(roomBottomAreaOf(true, true, true), RoomBottomArea::selection);
    EXPECT_EQ(roomBottomAreaOf(false, true, false), RoomBottomArea::searchStrip);
    EXPECT_EQ(roomBottomAreaOf(false, true, true), RoomBottomArea::searchNavigator);
    EXPECT_EQ(roomBottomAreaOf(false, false, true), RoomBottomArea::inputBar);
}

TEST(RoomPageRules, ReturnSendsOnlyUnmodifiedAndNotHeld) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool repeat;
        const char* text;
        EnterDecision decision;
    };
    // A held key and a modifier are judged before the text: a repeated Return over an empty field
    // passes, while a single one is consumed. Text made of spaces and line breaks counts as empty.
    // Enter on the number pad arrives with KeypadModifier, so it passes too.
    const Case cases[] = {
        {Qt::Key_Return, Qt::NoModifier, false, "Привет", EnterDecision::send},
        {Qt::Key_Return, Qt::NoModifier, false, "  \n ", EnterDecision::consume},
        {Qt::Key_Return, Qt::NoModifier, false, "", EnterDecision::consume},
        {Qt::Key_Return, Qt::ShiftModifier, false, "Привет", EnterDecision::pass},
        {Qt::Key_Return, Qt::ControlModifier, false, "Привет", EnterDecision::pass},
        {Qt::Key_Enter, Qt::KeypadModifier, false, "Привет", EnterDecision::pass},
        {Qt::Key_Return, Qt::NoModifier, true, "Привет", EnterDecision::pass},
        {Qt::Key_Return, Qt::NoModifier, true, "", EnterDecision::pass},
        {Qt::Key_A, Qt::NoModifier, false, "Привет", EnterDecision::pass},
    };
    for (const Case& c : cases)
        EXPECT_EQ(roomInputEnterDecision(c.key, c.modifiers, c.repeat, QString::fromUtf8(c.text)), c.decision)
            << c.key << " " << int(c.modifiers) << " " << c.repeat << " '" << c.text << "'";
}

TEST(RoomPageRules, DayDividerTodayThisYearOtherYear) {
    // The present moment is handed in, so the result does not depend on the day the test is run.
    const QDateTime now(QDate(2026, 12, 17), QTime(12, 0), Qt::LocalTime);
    // One minute past midnight is almost twelve hours before now but on the same date, so the
    // calendar day is what counts.
    EXPECT_EQ(messageDateDividerText(QDateTime(QDate(2026, 12, 17), QTime(0, 1), Qt::LocalTime), now),
              "Сегодня");
    // Within the current year the year is left out, even for a day nine months back.
    EXPECT_EQ(messageDateDividerText(QDateTime(QDate(2026, 3, 5), QTime(10, 0), Qt::LocalTime), now),
              "5 марта");
    // ICU writes a no-break space before "г.", which a reader sees as a space.
    QString other = messageDateDividerText(QDateTime(QDate(2023, 3, 5), QTime(10, 0), Qt::LocalTime), now);
    // isSpace is also true for the no-break space, so both kinds become a plain one and the
    // comparison does not hang on which of them was written.
    for (QChar& c : other) {
        if (c.isSpace())
            c = QLatin1Char(' ');
    }
    EXPECT_EQ(other, "5 марта 2023 г.");
}
