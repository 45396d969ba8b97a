// The messenger tour's pictures of the main page and of the chat: which keys each configuration
// carries, the rows of the history, the forwarded picture's frame, the menu and the tiles' dates
// on a frozen clock.
#include "app/zanth_common/utils/frozen_time.h"
#include "app/zanth_messenger/models/messenger_fakes.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/theme/messenger_intro_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_messenger/pages/intro/messenger_intro_mocks.h"
#include "zanth_messenger/pages/intro/mock_messenger_page.h"
#include "zanth_messenger/pages/intro/mock_room_page.h"
#include "zanth_common/ui/kit/ui_image_view.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace zanth::messenger {
namespace {

using testing_support::FrozenTimeTest;

// Each key on the page: how many shown widgets carry it.
QMap<QString, int> keyCounts(const QWidget& page, const QStringList& keys) {
    // Counts by object name below the page and drops the keys that nobody shows, so an expected
    // map needs entries just for the keys that must be there. A key carried by two shown widgets
    // comes out as 2 and fails against an expected 1.
    QMap<QString, int> counts;
    for (const QString& key : keys) {
        int n = 0;
        for (QWidget* w : page.findChildren<QWidget*>(key))
            if (w->isVisibleTo(&page))
                ++n;
        if (n > 0)
            counts.insert(key, n);
    }
    return counts;
}

// Everything that needs a laid out page goes through here: the size first, then the show, then one
// pass over the events, so that geometry read afterwards is settled.
template <typename Page> void showAt(Page& page, QSize size) {
    page.setAttribute(Qt::WA_DontShowOnScreen);
    page.resize(size);
    page.show();
    QCoreApplication::processEvents();
}

// The base class supplies freezeAt and local, with which the date test sets the clock. The kit is
// declared before the tests' pages are made and outlives them, as each page is a local of its
// test.
class MockMessengerPages : public FrozenTimeTest {
protected:
    KitContext kit;
    messenger_testing::FakeRoot root;
};

TEST_F(MockMessengerPages, TheMainPageCarriesItsKeysOnceAndTheMenuOnlyWhenOpen) {
    using P = MockMessengerPage;
    // These five must show in all four cases below, so opening the menu may not hide or double one
    // of them.
    const QStringList always{P::messengerIntroIconCreateKey, P::messengerIntroFieldSearchKey,
                             P::messengerIntroInvitationsKey, P::messengerIntroRoomKey,
                             P::messengerIntroFavoriteRoomKey};
    const QStringList menu{P::messengerIntroCreateChannelKey, P::messengerIntroCreateGroupKey,
                           P::messengerIntroIconCreateExpandedKey};
    // The titles are compared as an ordered list: the folder's item has to come between the
    // channel's and the group's, not merely be present.
    const struct {
        bool showMenu;
        bool showCreateFolder;
        QStringList titles;
    } cases[] = {
        {false, false, {}},
        // The folder's item belongs to the menu: without the menu nothing of it shows.
        {false, true, {}},
        {true, false,
         {QStringLiteral("Создать канал"), QStringLiteral("Создать группу"), QStringLiteral("Отправить сообщение"),
          QStringLiteral("Архив")}},
        {true, true,
         {QStringLiteral("Создать канал"), QStringLiteral("Создать папку"), QStringLiteral("Создать группу"),
          QStringLiteral("Отправить сообщение"), QStringLiteral("Архив")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.showMenu << c.showCreateFolder);
        MockMessengerPage page(kit, c.showMenu, c.showCreateFolder);
        showAt(page, {1280, 720});
        QMap<QString, int> expected;
        for (const QString& key : always + (c.showMenu ? menu : QStringList()))
            expected.insert(key, 1);
        EXPECT_EQ(keyCounts(page, P::keys()), expected);
        EXPECT_EQ(page.menuTitles(), c.titles);
        // The menu must not exist at all when closed; a hidden one would still be found by its
        // name and fail here.
        EXPECT_EQ(page.findChild<QWidget*>(QStringLiteral("MockMessengerPage__menu")) != nullptr, c.showMenu);
        if (c.showMenu) {
            // The menu lies over the page under the bar, its items 50 high, the channel's and
            // the group's around the dimmed folder's.
            QWidget* channel = page.findChild<QWidget*>(P::messengerIntroCreateChannelKey);
            QWidget* group = page.findChild<QWidget*>(P::messengerIntroCreateGroupKey);
            EXPECT_EQ(channel->mapTo(&page, QPoint(0, 0)).y(), P::kMenuTop);
            EXPECT_EQ(channel->height(), P::kMenuItemHeight);
            // The group's item is the second without the folder and the third with it: kMenuTop +
            // 50 or kMenuTop + 100. Both positions are mapped to the page, so the menu's own
            // offset is included.
            EXPECT_EQ(group->mapTo(&page, QPoint(0, 0)).y(),
                      P::kMenuTop + P::kMenuItemHeight * (c.showCreateFolder ? 2 : 1));
        }
    }
}

TEST_F(MockMessengerPages, TheTilesDatesFollowTheClockInTheShortRussianForm) {
    // The favourite's date lies two days before the frozen 2 March: 28 February in 2023, but 29
    // February in the leap year 2024. The pair shows that the date is counted by the calendar and
    // not written down as a fixed text.
    const struct {
        int year;
        QString favorite;
    } cases[] = {{2023, QStringLiteral("28 февр.")}, {2024, QStringLiteral("29 февр.")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        // The clock is frozen before the page is built, so the dates come out the same whether
        // they are formed while building or while showing. At half past one at night even a few
        // hours' shift back would turn the contact's 2 March into the day before.
        freezeAt(local(c.year, 3, 2, 1, 30));
        MockMessengerPage page(kit, false, false);
        showAt(page, {1280, 720});
        auto* favorite = qobject_cast<MockMessengerRoomListTile*>(
            page.findChild<QWidget*>(MockMessengerPage::messengerIntroFavoriteRoomKey));
        auto* contact = qobject_cast<MockMessengerRoomListTile*>(
            page.findChild<QWidget*>(MockMessengerPage::messengerIntroRoomKey));
        // The casts give null both for a missing widget and for one of another class, so this
        // check has to stand before the first use.
        ASSERT_TRUE(favorite && contact);
        EXPECT_TRUE(favorite->isFavorite());
        EXPECT_EQ(favorite->title(), QStringLiteral("Избранное"));
        EXPECT_EQ(favorite->dateText(), c.favorite);
        EXPECT_EQ(contact->dateText(), QStringLiteral("2 мар."));
    }
}

TEST_F(MockMessengerPages, TheHistoryIsBuiltOnceWithTheFirstSignedInUsersOwnMessages) {
    // Held by reference on purpose: the address is compared at the end to prove that later calls
    // return the same list.
    const QList<Event>& messages = mockMessages();
    ASSERT_EQ(messages.size(), 8);
    QStringList ids;
    for (const Event& e : messages)
        ids << e.eventId();
    EXPECT_EQ(ids, (QStringList{"8", "7", "6", "5", "4", "3", "2", "1"}));
    // The user is read from the list and not from the fixture, because the list keeps whoever was
    // signed in when it was first built, and that may have happened in an earlier test of the same
    // process.
    const QString me = messages.at(3).senderId();
    // The list runs from the newest to the oldest, so index 3 is the event with the id 5, and it
    // is the link message.
    EXPECT_EQ(messages.at(3).eventId(), mockLinkMessage().eventId());
    // The space before the address is part of the body, so code that searches the text for a link
    // must not expect it at the first character.
    EXPECT_TRUE(mockLinkMessage().content().at("body").as_string().starts_with(" https://"));
    // Indexes 3, 4 and 5 are the events 5, 4 and 3; the remaining five come from the other person.
    for (int own : {3, 4, 5})
        EXPECT_EQ(messages.at(own).senderId(), me);
    for (int other : {0, 1, 2, 6, 7})
        EXPECT_EQ(messages.at(other).senderId(), kMockOtherUserId);
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(messages.at(0).originServerTsMs()).time(), QTime(19, 33));
    EXPECT_TRUE(messages.at(0).content().empty());
    // Another user signing in later changes nothing of the lists.
    root.me = QStringLiteral("@other:zanth.test");
    EXPECT_EQ(mockMessages().at(4).senderId(), me);
    // The same address, not just equal contents: the list was not built again for the new user.
    EXPECT_EQ(&mockMessages(), &messages);
    EXPECT_EQ(mockListImages().size(), 8);
}

TEST_F(MockMessengerPages, TheChatShowsItsRowsAndOverlaysByItsFlags) {
    using P = MockRoomPage;
    const QStringList frame{P::messengerIntroChatKey, P::messengerIntroChatAppBarKey, P::messengerIntroForwardMessageKey};
    // Starts from default flags and changes just what the case names, so a table row stays
    // readable and does not depend on the order of the struct's members.
    const auto flags = [](auto set) {
        P::Flags f;
        set(f);
        return f;
    };
    // A row count of 7 means that the flag adds a message to the history, as the highlight and the
    // shown link do. The dialog, the snack bar and the selection add a key but leave the 6 rows as
    // they are.
    const struct {
        const char* name;
        P::Flags flags;
        int rows;
        QStringList extra;
    } cases[] = {
        // The four texts, the link the user posted and the last picture.
        {"none", {}, 6, {}},
        {"highlight", flags([](P::Flags& f) { f.highlightMessage = true; }), 7, {P::messengerIntroHighlightMessageKey}},
        {"link", flags([](P::Flags& f) { f.forwardedMessage = f.showLinkMessage = true; }), 7,
         {P::messengerIntroFollowingALinkKey}},
        {"dialog", flags([](P::Flags& f) { f.forwardedMessage = f.showLinkDialog = true; }), 6,
         {P::messengerIntroFollowingALinkDialogKey}},
        {"snack", flags([](P::Flags& f) { f.showFavoriteSnackBar = true; }), 6, {P::messengerIntroFavoriteSnackBarKey}},
        {"selected", flags([](P::Flags& f) { f.showSelectedMessage = true; }), 6,
         {P::messengerIntroSelectedMessageKey}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MockRoomPage page(kit, c.flags);
        showAt(page, {1280, 720});
        // The rows and the keys are checked apart, since an extra row need not carry a key and an
        // overlay's key need not come with a row.
        EXPECT_EQ(page.historyRows().size(), c.rows);
        QMap<QString, int> expected;
        for (const QString& key : frame + c.extra)
            expected.insert(key, 1);
        EXPECT_EQ(keyCounts(page, P::keys()), expected);
    }
}

TEST_F(MockMessengerPages, TheForwardedPictureStandsInTheOwnFrameFromTheLeft) {
    for (const bool forwarded : {false, true}) {
        SCOPED_TRACE(forwarded);
        MockRoomPage::Flags flags;
        flags.forwardedMessage = forwarded;
        MockRoomPage page(kit, flags);
        showAt(page, {1280, 720});
        auto* last = qobject_cast<MockMessageImageView*>(
            page.findChild<QWidget*>(MockRoomPage::messengerIntroForwardMessageKey));
        ASSERT_TRUE(last);
        // The history's rows run from the top down, the reverse of mockMessages(), where the
        // newest comes first.
        EXPECT_EQ(page.historyRows().last(), last) << "the newest at the bottom";
        EXPECT_EQ(last->isForwarded(), forwarded);
        // Forwarding also switches the picture to the user's own side, so one flag decides both
        // answers.
        EXPECT_EQ(last->isMine(), forwarded);
        EXPECT_EQ(last->width(), last->parentWidget()->width()) << "the row spans the chat";
        const QRect content = last->contentRect();
        // The left edge moves from 14 to 34 when the picture is forwarded. The view itself still
        // spans the chat, so the shift is inside the row and not a move of the widget.
        EXPECT_EQ(content.left(), forwarded ? 14 + 20 : 14);
        EXPECT_LE(content.width(), 480);
        // An ordinary picture has a transparent frame, and a forwarded one takes the own frame's
        // colour from the theme in use.
        const QColor frame = forwarded ? qcolor(kit.theme().pick(kMessengerIntroStyle.ownForwardFrame)) : QColor(Qt::transparent);
        EXPECT_EQ(last->frameColour(), frame);
        // The layout must give the row exactly the height it asks for at its final width; a
        // difference would cut the picture or leave a gap.
        EXPECT_EQ(last->height(), last->heightForWidth(last->width()));
        // The picture is inside the content.
        EXPECT_TRUE(content.contains(last->picture()->geometry())) << last->picture()->geometry().x();
    }
}

TEST_F(MockMessengerPages, ANarrowWindowClampsEveryWidthAtZero) {
    // At 0 the left offset of 34 alone would make the content's width negative, and at 40 it
    // leaves no more than 6. Such widths do occur while a window is being laid out.
    for (const int width : {320, 40, 0}) {
        SCOPED_TRACE(width);
        MockMessageImageView view(kit, QStringLiteral("row"), mockListImages().at(1), true, false, true);
        EXPECT_GE(view.contentRectFor(width).width(), 0);
        EXPECT_GE(view.heightForWidth(width), 0);
        // The six flags are set together, so the extra messages and the overlays meet in the same
        // narrow window.
        MockRoomPage::Flags all{true, true, true, true, true, true};
        MockRoomPage page(kit, all);
        // The two pages have no expectations of their own: building them and laying them out at
        // these widths without a failure is what is tested.
        showAt(page, {width, 480});
        MockMessengerPage main(kit, true, true);
        showAt(main, {width, 480});
    }
}

} // namespace
} // namespace zanth::messenger
