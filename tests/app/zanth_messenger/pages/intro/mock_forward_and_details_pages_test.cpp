// The messenger tour's pictures of the chat picker, the group's details, the contact picker and
// the group form: their keys per configuration, the contact picker's app bar and found people,
// and the details page opened 250 down with only the media tab filled.
#include "app/zanth_messenger/models/messenger_fakes.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_checkbox.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_messenger/pages/intro/mock_forward_and_details_pages.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace zanth::messenger {
namespace {

// Looks the keys up as object names among the page's descendants at any depth, so a key set on the
// page itself would not be counted. isVisibleTo leaves out a widget that is hidden, or sits in a
// hidden parent, below the page. A key with no shown widget gets no entry, so comparing the map
// with once() catches a missing key, an unexpected one and a doubled one in a single check.
QMap<QString, int> keyCounts(const QWidget& page, const QStringList& keys) {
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

// The expected side of keyCounts: one shown widget for each listed key, and no entry for a key
// that must be absent.
QMap<QString, int> once(const QStringList& keys) {
    QMap<QString, int> out;
    for (const QString& key : keys)
        out.insert(key, 1);
    return out;
}

// The page goes through a real show without a window appearing. The size is set before the show,
// and the events are processed after it so that posted layout work is done before a test reads
// geometry or scroll values.
void showAt(QWidget& page, QSize size = {1280, 720}) {
    page.setAttribute(Qt::WA_DontShowOnScreen);
    page.resize(size);
    page.show();
    QCoreApplication::processEvents();
}

// The texts are kept whole, so contains() on the result matches a complete label and not a part of
// one.
QStringList shownTexts(const QWidget& root) {
    QStringList out;
    for (TextView* text : root.findChildren<TextView*>())
        if (text->isVisibleTo(&root))
            out << text->text();
    return out;
}

class MockForwardAndDetailsPages : public ::testing::Test {
protected:
    KitContext kit;
    messenger_testing::FakeRoot root;
};

TEST_F(MockForwardAndDetailsPages, EachPictureCarriesItsKeysOnceInItsConfiguration) {
    using S = MockRoomSelectionPage;
    using D = MockRoomDetailsPage;
    // Without the dialog just the page's own key may show; with it the full key list must.
    for (const bool dialog : {false, true}) {
        S page(kit, dialog);
        showAt(page);
        EXPECT_EQ(keyCounts(page, S::keys()),
                  once(dialog ? S::keys() : QStringList{S::messengerIntroRoomSelectionKey}));
        const QStringList texts = shownTexts(page);
        EXPECT_TRUE(texts.contains("#Аналитика ЛУМО") && texts.contains("#Разработка ЛУМО"));
        EXPECT_EQ(texts.contains("Вы действительно хотите переслать сообщение??"), dialog);
    }
    // The same scheme as for the chat picker: the tab bar's key alone without the card, the full
    // list with it.
    for (const bool card : {false, true}) {
        D page(kit, card);
        showAt(page);
        EXPECT_EQ(keyCounts(page, D::keys()), once(card ? D::keys() : QStringList{D::messengerIntroRoomDetailsTabBarKey}));
    }
    MockGroupCreateAndUpdatePage group(kit);
    showAt(group);
    EXPECT_EQ(keyCounts(group, MockGroupCreateAndUpdatePage::keys()), once(MockGroupCreateAndUpdatePage::keys()));
}

TEST_F(MockForwardAndDetailsPages, TheContactPickersBarAndResultsFollowItsFlags) {
    using C = MockContactSelectionPage;
    ASSERT_EQ(C::profiles().size(), 3);
    QStringList ids;
    for (const MatrixProfile& p : C::profiles()) {
        ids << p.userId;
        // A missing name becomes an empty string, which splits into one part, so it fails this
        // check instead of being read as a value.
        EXPECT_EQ(p.displayName.value_or(QString()).split(' ').size(), 3) << "surname, name and patronymic";
        EXPECT_FALSE(p.avatarUrl);
    }
    EXPECT_EQ(ids, (QStringList{"1", "2", "3"}));

    // Two opposite configurations: a typed search with nobody chosen, and three chosen people with
    // no search text. A flag left unset keeps its default.
    C::Flags search;
    search.searchText = QStringLiteral("Ста");
    search.title = QStringLiteral("Выберите пользователей");
    C::Flags chosen;
    chosen.showSelectedUsers = chosen.showFilterChips = chosen.showFoundUsers = true;
    chosen.title = QStringLiteral("Выберите пользователей (3)");
    {
        C page(kit, search);
        showAt(page);
        EXPECT_EQ(page.appBarBottomHeight(), 76);
        // The search configuration is the one that carries the full key list; the chosen one below
        // keeps two of the keys.
        EXPECT_EQ(keyCounts(page, C::keys()), once(C::keys()));
        const QStringList texts = shownTexts(page);
        for (const char* t : {"Департаменты (2)", "Регионы (1)", "Должности (4)", "Старший кассир",
                              "Старший клиентский менеджер", "Саратовский РФ"})
            EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
        // The command to clear the selection belongs to the chosen people, so it must be absent
        // here.
        EXPECT_FALSE(texts.contains("Снять выделение"));
    }
    {
        C page(kit, chosen);
        showAt(page);
        // 76 + 40 = 116, so the chips add to the bar's height rather than taking room from the
        // search part.
        EXPECT_EQ(page.appBarBottomHeight(), 116) << "40 more for the chosen people's chips";
        EXPECT_EQ(keyCounts(page, C::keys()),
                  once({C::messengerIntroSearchAppBarKey, C::messengerIntroGlobalSearchKey}));
        const QStringList texts = shownTexts(page);
        EXPECT_TRUE(texts.contains("Пользователи (3)"));
        EXPECT_TRUE(texts.contains("Снять выделение"));
        EXPECT_TRUE(texts.contains("Алтайский РФ") && texts.contains("Старший кассир"));
        const auto users = page.findChildren<ZanthListTile*>(QStringLiteral("MockContactSelectionPage__user"));
        // The count is asserted before the loop, since a loop over no rows would pass without
        // checking a single box.
        ASSERT_EQ(users.size(), 3);
        for (ZanthListTile* row : users) {
            auto* box = row->findChild<ZanthCheckbox*>();
            ASSERT_TRUE(box);
            EXPECT_TRUE(box->shownValue());
        }
        EXPECT_EQ(page.findChildren<QWidget*>(QStringLiteral("MockContactSelectionPage__chip")).size(), 3);
    }
}

TEST_F(MockForwardAndDetailsPages, TheDetailsPageOpens250DownWithOnlyTheMediaTabFilled) {
    // A wide window and a very small one, because the tabs' layout and the scroll range both
    // depend on the size.
    for (const QSize size : {QSize(1280, 720), QSize(320, 480)}) {
        SCOPED_TRACE(size.width());
        MockRoomDetailsPage page(kit, false);
        showAt(page, size);
        // A scroll bar clamps its value to its range, so this also proves that the content is at
        // least kStartScroll taller than the viewport at both sizes.
        EXPECT_EQ(page.scroll()->verticalScrollBar()->value(), MockRoomDetailsPage::kStartScroll);
        const QList<QWidget*> tabs = page.tabPages();
        ASSERT_EQ(tabs.size(), 4);
        // Direct children only, so that widgets nested inside a picture do not raise the count.
        EXPECT_EQ(tabs.first()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 8) << "the eight pictures";
        // Here the search goes to any depth: the other three tabs must hold no widget at all, not
        // even a hidden one.
        for (int i = 1; i < 4; ++i)
            EXPECT_TRUE(tabs[i]->findChildren<QWidget*>().isEmpty());
        const QStringList texts = shownTexts(page);
        for (const char* t : {"Медиа", "Аудио", "Ссылки", "Голос", "Сгенерировать ссылку", "ССЫЛКА"})
            EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
        EXPECT_FALSE(texts.contains("ОПИСАНИЕ")) << "an empty description shows nothing";
    }
}

} // namespace
} // namespace zanth::messenger
