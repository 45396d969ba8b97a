// The pieces of the messenger's home column that are plain values: initials, mention
// shortening, the avatar group's size, the status tick, member counts, the tab strip's
// target and which body the page shows.

#include "zanth_messenger/pages/main_page/global_search_view.h"
#include "zanth_messenger/pages/main_page/messenger_page.h"
#include "zanth_messenger/ui/avatars/messenger_avatar.h"
#include "zanth_messenger/ui/message_frame/message_outgoing_status.h"
#include "zanth_messenger/ui/summary/message_summary_view.h"

#include <gtest/gtest.h>

using namespace zanth::messenger;

// These tests call free and static functions with fixed inputs and compare the results, so they
// need no window, fixture or event loop. Larger sets of cases sit in local tables walked by a
// loop, where a failed row is recorded and the remaining rows still run. Rows are initialised by
// position, so the field order of a table's struct must match its data.
TEST(MessengerAvatarInitials, FirstLettersOfTheFirstWordsOrAt) {
    const struct {
        // No name, a null string and a string of blanks are separate inputs that must all end in
        // "@".
        std::optional<QString> name;
        int count;
        QString initials;
    } cases[] = {
        {QStringLiteral("иван петрович сидоров"), 2, QStringLiteral("ИП")},
        {QStringLiteral("иван петрович сидоров"), 1, QStringLiteral("И")},
        {QStringLiteral("  анна   соколова "), 2, QStringLiteral("АС")},
        {QStringLiteral("#Новости"), 1, QStringLiteral("#")},
        {QString(), 2, QStringLiteral("@")},
        {QStringLiteral("   "), 2, QStringLiteral("@")},
        {std::nullopt, 2, QStringLiteral("@")},
    };
    // In "  анна   соколова " the leading and repeated blanks yield no empty words, so two words
    // give "АС". The count is an upper limit on words, and a first character such as "#" is taken
    // as it stands.
    for (const auto& c : cases)
        EXPECT_EQ(initialsByDisplayName(c.name, c.count), c.initials) << c.name.value_or("<none>").toStdString();
}

TEST(SearchUserTags, EachMentionAloneAndTheServerLiterally) {
    const struct {
        QString text;
        QString server;
        QString shown;
    } cases[] = {
        {QStringLiteral("@u:srv(Иван) привет"), QStringLiteral("srv"), QStringLiteral("@Иван привет")},
        // Two mentions stay two, and the text between them stays.
        {QStringLiteral("@a:srv(Анна) и @b:srv(Борис), привет"), QStringLiteral("srv"),
         QStringLiteral("@Анна и @Борис, привет")},
        {QStringLiteral("@u:srv(Иван) привет"), QString(), QStringLiteral("@u:srv(Иван) привет")},
        // The dot of the server name is no wildcard.
        {QStringLiteral("@u:lumoXtest(Иван)"), QStringLiteral("lumo.test"), QStringLiteral("@u:lumoXtest(Иван)")},
        {QStringLiteral("@u:lumo.test(Иван)"), QStringLiteral("lumo.test"), QStringLiteral("@Иван")},
        {QStringLiteral("нет упоминаний (вообще)"), QStringLiteral("srv"), QStringLiteral("нет упоминаний (вообще)")},
    };
    // The two-mention row guards against a match running from the first "@" to the last bracket,
    // which would swallow "и" and merge both names. An empty server shortens nothing, and brackets
    // without a mention before them are left alone.
    for (const auto& c : cases)
        EXPECT_EQ(searchUserTags(c.text, c.server), c.shown) << c.text.toStdString();
}

TEST(MessengerAvatarGroup, WidthAndTheRestCircle) {
    // The numbers fit a first circle of 16 plus 11.2 for each further one: 16 + 2 * 11.2 = 38.4.
    // The comparison tolerates rounding, since 38.4 has no exact binary form.
    EXPECT_DOUBLE_EQ(MessengerAvatarGroup::widthFor(3, 16), 38.4);
    EXPECT_DOUBLE_EQ(MessengerAvatarGroup::widthFor(1, 16), 16);
    EXPECT_DOUBLE_EQ(MessengerAvatarGroup::circleSize(zanth::MessengerScale::large), 24);
    EXPECT_EQ(MessengerAvatarGroup::restText(3, std::nullopt), std::nullopt);
    // Six members leave two uncounted by the circles, so four are taken off.
    EXPECT_EQ(MessengerAvatarGroup::restText(6, std::nullopt), QStringLiteral("+2"));
    // A given total takes the place of the first number: 150 leaves far more than 99, and the text
    // stops at "+99".
    EXPECT_EQ(MessengerAvatarGroup::restText(4, 150), QStringLiteral("+99"));
}

TEST(MessageOutgoingStatus, OneMarkPerStatus) {
    using Mark = MessageOutgoingStatus::Mark;
    EXPECT_EQ(MessageOutgoingStatus::markFor(EventOutgoingStatus::failed), Mark::errorOutline);
    EXPECT_EQ(MessageOutgoingStatus::markFor(EventOutgoingStatus::pending), Mark::timer);
    EXPECT_EQ(MessageOutgoingStatus::markFor(EventOutgoingStatus::succeeded), Mark::check);
    EXPECT_EQ(MessageOutgoingStatus::markFor(EventOutgoingStatus::read), Mark::doubleCheck);
}

TEST(MembersCountText, GroupsWithPlainBlanksAndTheNounsForm) {
    // The noun follows Russian plural rules: 1234 ends in 4 and takes "участника", while 11 takes
    // "участников" although it ends in 1.
    EXPECT_EQ(membersCountText(1234), QStringLiteral("1 234 участника"));
    // Checks the separator by code, because a no-break space would look the same in the string
    // above.
    EXPECT_EQ(membersCountText(1234).at(1), QChar(0x20));
    EXPECT_EQ(membersCountText(1), QStringLiteral("1 участник"));
    EXPECT_EQ(membersCountText(11), QStringLiteral("11 участников"));
    EXPECT_EQ(membersCountText(1000000), QStringLiteral("1 000 000 участников"));
    EXPECT_EQ(membersCountText(0), QStringLiteral("0 участников"));
}

TEST(MessengerPageTabs, StripTargetIsTheNamesBeforePlusPaddingCappedAtTheEnd) {
    const QList<int> widths{50, 60, 70, 80};
    EXPECT_EQ(MessengerPage::tabStripTarget(widths, 0, 500), 0);
    // Tab 2 has 50 and 60 before it, plus 64 of padding, which makes 174 and stays below the limit
    // of 500. Tab 0 gets 0, without the padding.
    EXPECT_EQ(MessengerPage::tabStripTarget(widths, 2, 500), 50 + 60 + 64);
    EXPECT_EQ(MessengerPage::tabStripTarget(widths, 2, 100), 100);
    // The sum would be only 50 + 60 + 70 + 64 = 244, so the last tab is a case of its own and not
    // a result of the cap.
    EXPECT_EQ(MessengerPage::tabStripTarget(widths, 3, 500), 500) << "the last folder goes to the end";
}

TEST(MessengerPageBody, FirstMatchingStateWins) {
    using Body = MessengerPage::Body;
    const struct {
        // The flags stand in order of priority, which is also the argument order of bodyFor.
        bool skeletons, error, search, empty, folders;
        Body body;
    } cases[] = {
        {true, true, true, true, true, Body::skeleton},
        {false, true, true, true, true, Body::error},
        // A search shows even without rooms.
        {false, false, true, true, true, Body::search},
        {false, false, false, true, true, Body::empty},
        {false, false, false, false, true, Body::folders},
        {false, false, false, false, false, Body::list},
    };
    // Each row clears one more flag from the front and leaves the later ones set, so a changed
    // order of checks shows up as a wrong body.
    for (const auto& c : cases)
        EXPECT_EQ(MessengerPage::bodyFor(c.skeletons, c.error, c.search, c.empty, c.folders), c.body);
}

TEST(MessengerPageMenu, HeightByUserType) {
    EXPECT_EQ(MessengerPage::menuHeight(false), 212);
    // The flag makes the menu exactly 100 taller.
    EXPECT_EQ(MessengerPage::menuHeight(true), 312);
}
