// The mail row: its name, its date against the day, its read mark and where a tap leads.

#include "zanth_common/models/mail/mailbox_message.h"
#include "zanth_common/ui/components/mail/mail_message_tile.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace zanth;

namespace {

// A fixed moment, so the expected dates do not depend on the day the tests run. The first two
// tests call the helpers for the date and the name directly; the other two build whole tiles in
// the compact and the list form. They read the weight, dot and panes from the tile, and change the
// read state through setRead() to see those follow.
const QDateTime kNow(QDate(2024, 3, 20), QTime(15, 0));

TEST(MailMessageTile, TheDateReadsTheTimeTodayTheDayThisYearAndTheFullDateBefore) {
    struct Case {
        QDateTime date;
        const char* shown;
    };
    // One case for each form against 20 March 2024: the same day gives the time, the same year the
    // day and month, an earlier year the full date. The hour and the short day have no leading
    // zero, the full date does.
    const Case cases[] = {
        {QDateTime(QDate(2024, 3, 20), QTime(9, 5)), "9:05"},
        {QDateTime(QDate(2024, 3, 5), QTime(9, 5)), "5 мар."},
        {QDateTime(QDate(2023, 3, 5), QTime(9, 5)), "05.03.2023"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mailTileDate(c.date, kNow), QString::fromUtf8(c.shown)) << c.shown;
}

TEST(MailMessageTile, TheNameIsTheSendersElseTheRecipientsElseNone) {
    MailboxMessage message;
    EXPECT_EQ(mailSenderName(message), QString());
    message.to = MailboxUser{QStringLiteral("Петров Иван"), {}, {}, {}};
    EXPECT_EQ(mailSenderName(message), QStringLiteral("Петров Иван"));
    // A sender with an address but an empty name does not count as named, so the recipient's name
    // still wins.
    message.from = MailboxUser{QString(), QStringLiteral("noreply@lumo.test"), {}, {}};
    EXPECT_EQ(mailSenderName(message), QStringLiteral("Петров Иван"));
    message.from = MailboxUser{QStringLiteral("Соколова Анна"), {}, {}, {}};
    EXPECT_EQ(mailSenderName(message), QStringLiteral("Соколова Анна"));
}

TEST(MailMessageTile, ACompactRowKeepsTheNormalWeightOpensItsAddressAndAnEmptyOneNothing) {
    KitContext kit;
    QStringList opened;
    MailMessageTile::Settings settings;
    settings.compact = true;
    settings.now = kNow;
    settings.onOpen = [&opened](const QString& href) { opened << href; };
    MailboxMessage message;
    message.subject = QString(1 << 20, QLatin1Char('x')); // a 1 MB subject
    message.href = QStringLiteral("/mail/1");
    message.from = MailboxUser{QString(10 * 1024, QChar(0x0416)), {}, {}, {}};
    message.date = QDateTime(QDate(2024, 3, 20), QTime(9, 5));
    MailMessageTile tile(kit, message, settings);
    tile.resize(360, 64);
    EXPECT_TRUE(tile.showsUnreadDot());
    EXPECT_EQ(tile.nameView()->style().weight, 400);
    EXPECT_EQ(tile.dateView()->text(), QStringLiteral("9:05"));
    EXPECT_EQ(tile.panes(), nullptr);
    // The subject has 1 << 20 = 1048576 characters; the view receives at most 512 of them, so a
    // huge one does not reach text layout.
    EXPECT_LE(tile.subjectView()->text().size(), 512);
    tile.setRead(true);
    EXPECT_FALSE(tile.showsUnreadDot());
    QTest::mouseClick(tile.surface(), Qt::LeftButton, Qt::NoModifier, tile.surface()->rect().center());
    EXPECT_EQ(opened, QStringList({"/mail/1"}));

    // Without an address the row has nowhere to lead: its surface is not interactive, and the
    // click leaves the list at the one entry from before.
    message.href.clear();
    MailMessageTile inert(kit, message, settings);
    inert.resize(360, 64);
    EXPECT_FALSE(inert.surface()->isInteractive());
    QTest::mouseClick(inert.surface(), Qt::LeftButton, Qt::NoModifier, inert.surface()->rect().center());
    EXPECT_EQ(opened.size(), 1);
}

TEST(MailMessageTile, AListRowOfAnUnreadMessageIsBoldAndOffersItsReadPane) {
    KitContext kit;
    int marked = 0;
    MailMessageTile::Settings settings;
    settings.onMarkAsRead = [&marked] { ++marked; };
    MailboxMessage message;
    message.subject = QStringLiteral("Отчёт");
    message.from = MailboxUser{QStringLiteral("анна"), {}, {}, {}};
    MailMessageTile tile(kit, message, settings);
    // Unread is weight 500 in the list form and 400 once read; the compact form above stays at 400
    // even while unread.
    EXPECT_EQ(tile.nameView()->style().weight, 500);
    EXPECT_NE(tile.panes(), nullptr);
    // The message has no date, so the tile has no date view; check for null before using it.
    EXPECT_EQ(tile.dateView(), nullptr);
    tile.setRead(true);
    EXPECT_EQ(tile.nameView()->style().weight, 400);
}

} // namespace
