// The home page over spy sources: which sections show in each flavour and state, the news
// section's four faces, the dashboards' layout and where the cards lead.

#include "app/zanth_common/stores/fake_audio_player.h"
#include "app/zanth_workspace/home/spy_home_sources.h"
#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "support/ui/theme_reading.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_dashboard_card.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_retry_view.h"
#include "zanth_common/ui/kit/zanth_tab_bar.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_messenger/stores/messenger_medias_state.h"
#include "zanth_workspace/home/pages/home_page.h"
#include "zanth_workspace/home/ui/dynamic_background.h"
#include "zanth_workspace/home/ui/home_ceo_banner_section.h"
#include "zanth_workspace/home/ui/home_news_section.h"
#include "zanth_workspace/home/ui/home_tabs_section.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace zanth;
using namespace zanth::workspace;
using namespace home_testing;
using zanth::messenger::MessengerKnownChannel;

namespace {

// Work posted while one pass runs may itself post more, so a layout or rebuild that takes several
// steps needs several passes. Nothing here waits: a timer that is not yet due does not fire.
void settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// The page over a rig, with what its controls asked for.
struct PageRig : HomeRig {
    // The base has already built its state and tabs when this body runs, so the context can take
    // raw pointers to them. Sources are changed after construction, through the rig, and before
    // open().
    explicit PageRig(bool vesk = false, bool showMail = true, bool myBoard = true, bool marketPlace = false)
        : HomeRig(vesk, showMail) {
        // Only a switched-off board needs another state. The rebuild has to come before home.get()
        // below, or the context would keep a pointer to the state just destroyed.
        if (!myBoard)
            rebuildHome(vesk, [] { return false; });
        context.kit = &kit;
        context.state = home.get();
        context.tabs = homeTabs.get();
        // Each request is logged as a kind, a space and its target, so one list shows both what
        // was asked and in what order. The callbacks hold this, so the rig must stay where it was
        // built.
        context.navigation.push = [this](const QString& route) { asked << "push " + route; };
        context.navigation.openRoom = [this](const QString& room) { asked << "room " + room; };
        context.navigation.openUrl = [this](const QString& url) { asked << "url " + url; };
        context.marketPlaceUser = marketPlace;
        // The room id is made from the channel's key, so an expected value such as
        // "!agrotechNews:stand" names the channel directly. One channel answers with an empty id
        // to play the part of a room that does not exist.
        context.channelRoomId = [](MessengerKnownChannel channel) -> QString {
            if (channel == MessengerKnownChannel::norvelRodnoe)
                return {}; // missing from the deployment
            return QStringLiteral("!") + QString::fromLatin1(messenger::knownChannelKey(channel)) +
                   QStringLiteral(":stand");
        };
    }

    // Replaces the state with one made from the present sources, which is how a test takes a
    // source away. The old state dies here and context.state is not updated, so a caller outside
    // the constructor must point it at the new home before open().
    void rebuildHome(bool vesk, std::function<bool()> myBoard) {
        HomePageState::Collaborators p;
        p.sources = sources;
        p.tabs = homeTabs.get();
        p.isVesk = vesk;
        // May be an empty function: the tests that pass {} still expect the office board to be
        // shown.
        p.showMyBoard = std::move(myBoard);
        home = std::make_unique<HomePageState>(std::move(p));
    }

    // The page is made here and not in the constructor, so a test can first change the sources,
    // the context and the kit's theme. A second call would destroy the first page and leave
    // references to it dangling.
    HomePage& open() {
        page = std::make_unique<HomePage>(context);
        // Lets show() lay the page out and mark it visible without a window appearing on the
        // screen, so geometry, focus and visibility can be checked.
        page->setAttribute(Qt::WA_DontShowOnScreen);
        // The width is part of the expected numbers: the banner test counts from 920.
        page->resize(920, 2400);
        page->show();
        settle();
        return *page;
    }

    KitContext kit;
    HomePagesContext context;
    QStringList asked;
    // Declared last so that it is destroyed first, while the kit, the context and the base's state
    // that it was built on still exist.
    std::unique_ptr<HomePage> page;
};

// The text must match exactly, line break included, as in "Заявки\nи справки". The first match
// wins, and nullptr means there is no such card, which some tests expect.
ZanthDashboardCard* cardTitled(QWidget& root, const QString& title) {
    for (auto* card : root.findChildren<ZanthDashboardCard*>())
        if (card->titleView()->text() == title)
            return card;
    return nullptr;
}

// The click goes to the card's inner surface, since QTest delivers it to the very widget it is
// given. A failed ASSERT leaves only this helper: the test is marked as failed, but its caller
// runs on.
void tap(ZanthDashboardCard* card) {
    ASSERT_NE(card, nullptr);
    QTest::mouseClick(card->surface(), Qt::LeftButton, Qt::NoModifier, card->surface()->rect().center());
}

// Each case sets the spies before the page opens, then compares the whole list of shown sections,
// so an extra, a missing or a misplaced section fails alike.
TEST(HomePageSections, EachFlavourAndStateShowsItsSectionsInOrder) {
    struct Case {
        const char* name;
        bool vesk;
        bool myBoard;
        int stories;
        bool storiesLoading;
        bool scoreQuarter;
        QStringList expected;
        QString title;
    };
    const Case cases[] = {
        {"office, everything present", false, true, 4, false, true,
         {"HomePage__stories", "HomeScoreMotivationSection", "HomeTabsSection", "HomeDashboardSectionZanth",
          "HomeNewsSection", "HomeActivitiesSection", "HomeChannelsSection"},
         "Брайтдеск"},
        // Loading stories keep their row; no score this quarter and "Моя доска" switched off leave theirs.
        {"office, stories loading, no score, no board", false, false, 0, true, false,
         {"HomePage__stories", "HomeTabsSection", "HomeNewsSection", "HomeActivitiesSection",
          "HomeChannelsSection"},
         "Брайтдеск"},
        {"office, no stories", false, true, 0, false, true,
         {"HomeScoreMotivationSection", "HomeTabsSection", "HomeDashboardSectionZanth", "HomeNewsSection",
          "HomeActivitiesSection", "HomeChannelsSection"},
         "Брайтдеск"},
        {"Vesk", true, true, 2, false, true,
         {"HomePage__stories", "HomeDashboardSectionVesk", "HomeNewsSection", "HomeChannelsSection"}, "Вескполис"},
    };
    // A neighbour not built has no section: with no source at all the boards and channels remain.
    {
        PageRig rig;
        // The state was built with the full set of sources, so emptying the rig's copy has no
        // effect until rebuildHome() hands it over.
        rig.sources = {};
        rig.rebuildHome(false, {});
        rig.context.state = rig.home.get();
        EXPECT_EQ(rig.open().shownSections(),
                  QStringList({"HomeDashboardSectionZanth", "HomeChannelsSection"}));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageRig rig(c.vesk, true, c.myBoard);
        // Set before open(), so the first build of the page already sees them.
        rig.stories->count = c.stories;
        rig.stories->loading = c.storiesLoading;
        rig.score->quarter = c.scoreQuarter;
        HomePage& page = rig.open();
        EXPECT_EQ(page.shownSections(), c.expected);
        auto* title = page.appBar()->findChild<TextView*>();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), c.title);
        // The stories row follows its store.
        rig.stories->count = 0;
        // Both values must go: as the "stories loading" case shows, a count of 0 with loading
        // still on keeps the row.
        rig.stories->loading = false;
        settle();
        EXPECT_FALSE(page.shownSections().contains("HomePage__stories"));
    }
}

// One section is led through its states by changing the spy under it, so the test also covers the
// passage from each state to the next, not only a fresh build.
TEST(HomePageSections, TheNewsShowPlaceholdersARetryAWordOrAtMostTheirCount) {
    PageRig rig;
    // Built without a page, over the rig's state. The last argument is the limit: with 3, five
    // news items give three cards, and loading gives three placeholders.
    HomeNewsSection section(rig.kit, *rig.home, rig.context.navigation, true, 3);
    section.setAttribute(Qt::WA_DontShowOnScreen);
    section.resize(600, 800);
    section.show();
    // Counts descendants by object name. The anchors keep the pattern from matching longer names,
    // and "\\d" accepts a single digit after NewsCard.
    const auto shown = [&section](const char* name) {
        return section.findChildren<QWidget*>(QRegularExpression(QString::fromLatin1(name))).size();
    };
    rig.news->loading = true;
    rig.news->count = 5;
    settle();
    EXPECT_EQ(shown("^HomeNewsSkeleton$"), 3);
    rig.news->loading = false;
    settle();
    EXPECT_EQ(shown("^HomeNewsSkeleton$"), 0);
    EXPECT_EQ(shown("^NewsCard\\d$"), 3);
    rig.news->count = 0;
    settle();
    ASSERT_EQ(shown("^HomeNewsEmpty$"), 1);
    EXPECT_TRUE(section.findChild<QWidget*>("HomeNewsEmpty")->findChild<TextView*>()->text() ==
                QStringLiteral("Новых новостей пока нет."));
    // The count is still 0 here, so a failure must win over the "no news yet" text.
    rig.news->failed = true;
    settle();
    auto* retry = section.findChild<ZanthRetryView*>();
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(retry->errorView()->text(), QStringLiteral("Не удалось получить новости"));
    ASSERT_NE(retry->retryButton(), nullptr);
    // Drops whatever the section asked for earlier, so the list compared below holds only what the
    // press caused: exactly one request for the news.
    rig.calls.log.clear();
    // The button takes its clicks on an inner widget, which is found by its object name.
    auto* surface = retry->retryButton()->findChild<QWidget*>(QStringLiteral("ZanthIconButtonSurface"));
    ASSERT_NE(surface, nullptr);
    QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, surface->rect().center());
    settle();
    EXPECT_EQ(rig.calls.log, QStringList({"news"}));
    // In the tabs: two at most.
    rig.news->failed = false;
    rig.news->count = 5;
    // A second section over the same state, with a limit of 2: five items now give two cards.
    HomeNewsSection inTabs(rig.kit, *rig.home, rig.context.navigation, false, 2);
    settle();
    EXPECT_EQ(inTabs.findChildren<QWidget*>(QRegularExpression("^NewsCard\\d$")).size(), 2);
}

// Columns are checked by equal x and rows by the order of y, so the test holds whatever the gaps
// and the page's margins are. Only the two heights are fixed numbers.
TEST(HomePageSections, TheOfficeBoardStandsInTwoColumnsAndItsCardsLeadToTheirPages) {
    PageRig rig;
    HomePage& page = rig.open();
    ZanthDashboardCard* requests = cardTitled(page, "Заявки\nи справки");
    ZanthDashboardCard* ideas = cardTitled(page, "Светлица");
    ZanthDashboardCard* tasks = cardTitled(page, "Задачи");
    ZanthDashboardCard* motivation = cardTitled(page, "Плюшки");
    ASSERT_TRUE(requests && ideas && tasks && motivation);
    EXPECT_EQ(requests->height(), 140);
    EXPECT_EQ(ideas->height(), 120);
    EXPECT_EQ(requests->x(), motivation->x());
    EXPECT_LT(requests->y(), motivation->y());
    EXPECT_EQ(ideas->x(), tasks->x());
    EXPECT_LT(ideas->y(), tasks->y());
    EXPECT_GT(ideas->x(), requests->x());
    EXPECT_EQ(requests->objectName(), QStringLiteral("@idSelfServicesCard"));
    // Cards are Tab stops named by their text.
    EXPECT_EQ(requests->surface()->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    // The title is broken over two lines on the card, but the accessible name has a space in place
    // of the break, so it is read as one phrase.
    EXPECT_EQ(requests->surface()->accessibleName(), QStringLiteral("Заявки и справки"));
    for (ZanthDashboardCard* card : {requests, ideas, tasks, motivation})
        tap(card);
    // The requests come in the order of the taps. Comparing the whole list also shows that each
    // tap asked for one page and no more.
    EXPECT_EQ(rig.asked, QStringList({"push self_services_workspace", "push your_ideas_page", "push tasks_page",
                                      "push motivation_workspace"}));
}

// Every card of the boards and the channels shows its picture: at its own size in the card's lower
// right corner, or, on the one card of no colour of its own, as the whole card.
TEST(HomePageSections, EveryBoardAndChannelCardShowsItsPictureInsideTheCard) {
    for (const bool vesk : {false, true}) {
        SCOPED_TRACE(vesk ? "Vesk" : "office");
        PageRig rig(vesk);
        HomePage& page = rig.open();
        QStringList titles;
        // A flavour has only one of the two boards, so a section that is not found is skipped. The
        // count of titles after the loop keeps the test from passing when too little was found.
        for (const char* section : {"HomeDashboardSectionZanth", "HomeDashboardSectionVesk", "HomeChannelsSection"}) {
            QWidget* holder = page.findChild<QWidget*>(QString::fromLatin1(section));
            if (!holder)
                continue;
            for (ZanthDashboardCard* card : holder->findChildren<ZanthDashboardCard*>()) {
                const QString title = card->titleView()->text();
                titles << title;
                // A card carries its picture either over its corner or as its background. The
                // first is preferred, and having neither ends the test.
                UIImageView* picture = card->overflowPicture() ? card->overflowPicture() : card->backgroundPicture();
                ASSERT_NE(picture, nullptr) << title.toStdString();
                EXPECT_EQ(picture->state(), UIImageView::State::loaded) << title.toStdString();
                // The picture may sit several widgets deep, so its corner is mapped into the
                // card's own coordinates before the two rectangles are compared.
                const QRect where(picture->mapTo(card, QPoint(0, 0)), picture->size());
                EXPECT_TRUE(card->rect().contains(where)) << title.toStdString();
                if (card->backgroundPicture()) {
                    EXPECT_EQ(where, card->rect()) << title.toStdString();
                    continue;
                }
                // The file is read again from the resources to learn its natural size. A card
                // without a source gives a path that loads nothing, and the empty size then fails
                // the comparison.
                const QImage image(QStringLiteral(":/") + picture->settings().source.value_or(QString()));
                EXPECT_EQ(where.size(), image.size()) << title.toStdString();
                // Both corners come from QRect, whose bottomRight() is one less than position plus
                // size, so equal values mean the edges are flush.
                EXPECT_EQ(where.bottomRight(), card->rect().bottomRight()) << title.toStdString();
            }
        }
        // Boards and channels together: 7 cards for Vesk, 9 for the office.
        EXPECT_EQ(titles.size(), vesk ? 7 : 9);
        const int backgrounds = int(std::count_if(titles.begin(), titles.end(), [&page](const QString& title) {
            return cardTitled(page, title)->backgroundPicture() != nullptr;
        }));
        EXPECT_EQ(backgrounds, vesk ? 0 : 1) << "only \"Норвель За городом\" has no colour of its own";
    }
}

// The tap goes through the context's channelRoomId and then openRoom, so the log shows which
// channel the card chose. For the channel with an empty id the expected list is empty: no room is
// asked for, not even one with an empty name.
TEST(HomePageSections, AChannelCardOpensItsRoomTheMarketplaceUsersTheirsAndAMissingOneNothing) {
    struct Case {
        const char* name;
        bool marketPlace;
        const char* card;
        QStringList expected;
    };
    const Case cases[] = {
        {"a channel", false, "Новости агротеха", {"room !agrotechNews:stand"}},
        {"the wide card", false, "Мы в цифре", {"room !weAreDigital:stand"}},
        {"the marketplace user", true, "На спорте", {"room !marketPlaceChannel:stand"}},
        {"missing from the deployment", false, "Норвель Родное", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageRig rig(false, true, true, c.marketPlace);
        HomePage& page = rig.open();
        tap(cardTitled(page, QString::fromUtf8(c.card)));
        EXPECT_EQ(rig.asked, c.expected);
    }
    // The other flavour has its own channel cards, and the office's agrotech card must be absent
    // from it.
    PageRig vesk(true);
    HomePage& page = vesk.open();
    tap(cardTitled(page, "Конкурсы\nс призами"));
    EXPECT_EQ(vesk.asked, QStringList({"room !veskCompetitions:stand"}));
    EXPECT_EQ(cardTitled(page, "Новости агротеха"), nullptr);
}

TEST(HomePageSections, TheTabsShowTheChosenSectionAndTheDazezNotesCardWithoutThePassword) {
    struct Case {
        const char* name;
        bool showMail;
        int tab;
        QStringList titles;
        const char* shown;
    };
    // The tab is a position among the shown tabs, not a fixed kind: 1 is the mail when the mail is
    // shown and the news when it is not. With two tabs left, 2 is past the end and is taken as 1.
    const Case cases[] = {
        {"calendar", true, 0, {"Календарь", "Почта", "Новости"}, "HomeDazezCalendarSection"},
        {"mail", true, 1, {"Календарь", "Почта", "Новости"}, "HomeMailSection"},
        {"news", true, 2, {"Календарь", "Почта", "Новости"}, "HomeNewsSection"},
        {"the second tab without mail", false, 1, {"Календарь", "Новости"}, "HomeNewsSection"},
        // A tab chosen before the mail was hidden falls back to the last shown.
        {"the news index without mail", false, 2, {"Календарь", "Новости"}, "HomeNewsSection"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageRig rig(false, c.showMail);
        // Choosing a tab is a task, run here to its end so that the section is built with the
        // choice already made.
        testing_support::runSync(rig.homeTabs->setCurrentTab(c.tab));
        HomeTabsSection section(rig.kit, *rig.home, *rig.homeTabs, rig.context.navigation);
        settle();
        ASSERT_NE(section.tabBar(), nullptr);
        QStringList titles;
        for (int i = 0; i < section.tabBar()->tabCount(); ++i)
            titles << section.tabBar()->title(i)->text();
        EXPECT_EQ(titles, c.titles);
        ASSERT_NE(section.shownSection(), nullptr);
        EXPECT_EQ(section.shownSection()->objectName(), QString::fromLatin1(c.shown));
    }
    PageRig rig;
    HomeTabsSection section(rig.kit, *rig.home, *rig.homeTabs, rig.context.navigation);
    // Switched on under a section that already has its tabs. The tab bar must go, so tabBar()
    // turns null, and the notes card takes its place.
    rig.dazezNotes->required = true;
    settle();
    EXPECT_EQ(section.tabBar(), nullptr);
    EXPECT_NE(section.findChild<QWidget*>("HomeDazezNotesCard"), nullptr);
}

TEST(HomePageSections, TheBackgroundMovesOnlyWhileTheSettingIsOn) {
    PageRig rig;
    // Set before the page opens, so the background must start moving on its own when it is first
    // shown. The second half changes the setting under the open page.
    rig.home->setDynamicBackground(true);
    HomePage& page = rig.open();
    auto* background = page.findChild<DynamicBackgroundContainer*>();
    ASSERT_NE(background, nullptr);
    EXPECT_TRUE(background->isAnimating());
    rig.home->setDynamicBackground(false);
    settle();
    EXPECT_FALSE(background->isAnimating());
}

// A page left open in a minimised or hidden window, or covered by another page, costs nothing:
// the background moves again, from where it stood, once it shows.
TEST(HomePageSections, TheBackgroundRestsWhileTheWindowIsMinimisedOrThePageHidden) {
    PageRig rig;
    rig.home->setDynamicBackground(true);
    HomePage& page = rig.open();
    auto* background = page.findChild<DynamicBackgroundContainer*>();
    ASSERT_NE(background, nullptr);
    // An ASSERT, because the checks below that it stops mean nothing unless it was moving first.
    ASSERT_TRUE(background->isAnimating());
    // The window state is set directly; the page is a top-level widget here, so it gets the same
    // state change as a real window.
    page.setWindowState(Qt::WindowMinimized);
    settle();
    EXPECT_FALSE(background->isAnimating());
    page.setWindowState(Qt::WindowNoState);
    settle();
    EXPECT_TRUE(background->isAnimating());
    // Moved to the middle of its period, so that carrying on can be told from starting again at
    // the beginning.
    background->moveTo(DynamicBackgroundContainer::kPeriodMs / 2);
    const double stood = background->phase();
    page.hide();
    settle();
    EXPECT_FALSE(background->isAnimating());
    page.show();
    settle();
    EXPECT_TRUE(background->isAnimating());
    // The movement goes on during settle(), so the phase may have gone a little past where it
    // stood; the tolerance allows for that.
    EXPECT_NEAR(background->phase(), stood, 0.1);
}

// The user switches the theme with the home page open: its texts, its cards and its body take the
// new theme's colours, as on a page built in that theme, both ways. In the dark theme the body is
// the theme's page colour and the pastel cards the theme's card colour with the strong text on it;
// the light theme keeps the pastels.
TEST(HomePageSections, ASwitchOfTheThemeRecoloursThePageAsOneBuiltInTheNewTheme) {
    // Renders the widget with its children into an image and reads one point, so it sees what is
    // really painted and not what a style says.
    const auto pixelOf = [](QWidget* widget, QPoint at) { return widget->grab().toImage().pixel(at); };
    for (const auto& [from, to] : {std::pair{Brightness::light, Brightness::dark},
                                  std::pair{Brightness::dark, Brightness::light}}) {
        SCOPED_TRACE(to == Brightness::dark ? "to the dark theme" : "to the light theme");
        // Two rigs that differ only in how they came to the theme: this one opens in the old theme
        // and is switched while shown, the other is opened in the new one. Any colour fixed at
        // build time shows up as a difference between them.
        PageRig switched;
        switched.kit.setBrightness(from);
        HomePage& before = switched.open();
        switched.kit.setBrightness(to);
        settle();
        PageRig built;
        built.kit.setBrightness(to);
        HomePage& fresh = built.open();
        // Lists the places where the two pages differ, and the failure message prints them line by
        // line.
        const QStringList differences =
            testsupport::readingDifferences(testsupport::colourReading(&before), testsupport::colourReading(&fresh));
        EXPECT_TRUE(differences.isEmpty()) << differences.join('\n').toStdString();

        const ZanthTheme& theme = ZanthTheme::of(to);
        const bool dark = to == Brightness::dark;
        // The fixed expectations are checked on both pages: if both were wrong in the same way,
        // the comparison above would find no difference.
        for (HomePage* page : {&before, &fresh}) {
            auto* body = page->findChild<DynamicBackgroundContainer*>();
            ASSERT_NE(body, nullptr);
            // Four pixels in from the left and up from the bottom edge, where the tall page leaves
            // the body bare below its sections.
            const QPoint below(4, body->height() - 4);
            // Read before the moving background is switched on; at rest the body has the theme's
            // page colour in both themes.
            EXPECT_EQ(QColor(pixelOf(body, below)), qcolor(theme.colors().scaffoldBackground));
            // Under the moving gradient: white in the light theme, the page colour in the dark one.
            (page == &before ? switched : built).home->setDynamicBackground(true);
            settle();
            EXPECT_EQ(QColor(pixelOf(body, below)),
                      qcolor(dark ? theme.colors().scaffoldBackground : theme.colors().white));
            ZanthDashboardCard* ideas = cardTitled(*page, "Светлица");
            ASSERT_NE(ideas, nullptr);
            // The corner opposite the picture, inside the rounding: the card's own fill.
            const QColor fill = pixelOf(ideas, QPoint(ideas->width() - 24, 6));
            // The dark fill must equal the theme's card colour exactly. In the light theme the
            // lightness, on a scale of 0 to 255, only has to be above 200, so the exact shade of
            // the pastel is left open.
            if (dark)
                EXPECT_EQ(fill, qcolor(theme.colors().background));
            else
                EXPECT_GT(fill.lightness(), 200) << "a pastel";
            // Taken from the text's style, since the edges of drawn letters are blended with the
            // fill and give no exact colour.
            EXPECT_EQ(ideas->titleView()->style().colour,
                      dark ? qcolor(theme.colors().strongText) : QColor::fromRgba(kContentCardStyle.dashboardTitle));
        }
    }
}

} // namespace

TEST(HomePageBanner, TheBannerShowsForAppealsItsPlaceholderWhileReloadingAndOpensTheFirstAppeal) {
    PageRig rig;
    // PageRig leaves this callback unset, so the banner test adds its own. It is set before
    // open(), because the page is built from the context.
    rig.context.navigation.openNewsItem = [&rig](const QString& id) { rig.asked << "news " + id; };
    HomePage& page = rig.open();
    EXPECT_FALSE(page.shownSections().contains("HomeCeoBannerSection")) << "no appeals, no banner";
    // The appeals arrive while the page is open, so the section must be inserted into a page
    // already laid out, at the very top.
    rig.appeals->ids = QStringList{"17", "23"};
    settle();
    EXPECT_EQ(page.shownSections().mid(0, 2), QStringList({"HomeCeoBannerSection", "HomeTabsSection"}));
    auto* section = page.findChild<HomeCeoBannerSection*>();
    ASSERT_NE(section, nullptr);
    ASSERT_NE(section->banner(), nullptr);
    // As wide as the section less its sides, 2.725 times as wide as high.
    EXPECT_EQ(section->banner()->width(), 920 - 48);
    // With these numbers 872 / 2.725 = 320, so the banner is 872 by 320.
    EXPECT_EQ(section->banner()->height(), qRound((920 - 48) / 2.725));
    EXPECT_EQ(section->banner()->surface()->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    // While the appeals reload the banner is hidden, not destroyed: banner() is still valid and
    // can be asked for its height.
    rig.appeals->preloader = true;
    settle();
    ASSERT_NE(section->placeholder(), nullptr);
    EXPECT_FALSE(section->placeholder()->isHidden());
    EXPECT_TRUE(section->banner()->isHidden());
    // The placeholder is as high as the banner would be at this width, so the sections below do
    // not jump when one replaces the other.
    EXPECT_EQ(section->placeholder()->height(), section->banner()->heightForWidth(920 - 48));
    rig.appeals->preloader = false;
    // The first appeal when it is pressed, not when the banner was made.
    rig.appeals->ids = QStringList{"23"};
    settle();
    QTest::mouseClick(section->banner()->surface(), Qt::LeftButton, Qt::NoModifier,
                      section->banner()->surface()->rect().center());
    EXPECT_EQ(rig.asked, QStringList({"news 23"}));

    // Appeals alone are not enough: with one present, neither the marketplace user nor the Vesk
    // flavour gets the banner.
    PageRig marketPlace(false, true, true, true);
    marketPlace.appeals->ids = QStringList{"17"};
    EXPECT_FALSE(marketPlace.open().shownSections().contains("HomeCeoBannerSection"));
    PageRig vesk(true);
    vesk.appeals->ids = QStringList{"17"};
    EXPECT_FALSE(vesk.open().shownSections().contains("HomeCeoBannerSection"));
}

TEST(HomePageBanner, ThePictureIsDecodedFromBase64AndABannerThatIsNotKeepsItsPlaceholder) {
    // The ways to have no picture: text that is not Base64, Base64 whose bytes are no image, and
    // no text at all. Each must give a null image.
    EXPECT_TRUE(decodeBannerText("это не Base64 !!!").isNull());
    EXPECT_TRUE(decodeBannerText(QByteArray("aGVsbG8=")).isNull()) << "Base64, but no picture";
    EXPECT_TRUE(decodeBannerText(QByteArray()).isNull());
    const QImage asset = testing_support::runSync(bannerPicture(QString::fromLatin1(kAppealsBannerAsset)));
    ASSERT_FALSE(asset.isNull());
    // The bundled picture has to match the shape the banner is laid out in, to within 0.01, or it
    // would be stretched or cut.
    EXPECT_NEAR(double(asset.width()) / asset.height(), AppealsForHomePage::kAspect, 0.01);

    QTemporaryDir dir;
    const QString broken = dir.filePath("banner.txt");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file exists and can be read, but '#' is not in the Base64 alphabet, so it is the
    // decoding that fails and not the opening.
    file.write(QByteArray(4096, '#'));
    // Closing writes out the buffered bytes, so the banner that reads the file by its path finds
    // all of them.
    file.close();
    KitContext kit;
    AppealsForHomePage banner(kit, {}, broken);
    banner.setAttribute(Qt::WA_DontShowOnScreen);
    banner.resize(654, 240);
    banner.show();
    // Running the same load to its end gives the banner's own load time to finish, so the check
    // below is not passed merely because nothing has been read yet.
    testing_support::runSync(bannerPicture(broken));
    settle();
    EXPECT_FALSE(banner.hasPicture());
    // The placeholder's blue-grey and hash are drawn, not a blank box.
    const QImage shot = banner.grab().toImage();
    // The middle of the 654 by 240 banner against its corner: a blank box would have one colour at
    // both points.
    EXPECT_NE(shot.pixelColor(327, 120), shot.pixelColor(0, 0));
    // Built without a path, and not shown or resized: the picture loads all the same.
    AppealsForHomePage good(kit, {});
    testing_support::runSync(bannerPicture(QString::fromLatin1(kAppealsBannerAsset)));
    settle();
    EXPECT_TRUE(good.hasPicture());
}

// The bar's height follows from what is left on it: with the title and the profile already in the
// window's bar and no action to show, it shrinks to 0; a single action keeps it at 56.
TEST(HomePageBar, ItsSearchAndBellShowWithTheirPagesAndWhatTheWindowsBarShowsIsNotRepeated) {
    struct Case {
        const char* name;
        bool search;
        bool bell;
        bool insideWindowBar;
        bool titleShown;
        int height;
        QStringList actions;
    };
    const Case cases[] = {
        {"alone, no pages", false, false, false, true, 56, {}},
        {"alone, both pages",
         true,
         true,
         false,
         true,
         56,
         {"@idAppBarHomePageFullTextSearchBtn", "@idAppBarActionsNotificationBtn"}},
        {"under the window's bar, no pages", false, false, true, false, 0, {}},
        {"under the window's bar, the search page",
         true,
         false,
         true,
         false,
         56,
         {"@idAppBarHomePageFullTextSearchBtn"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageRig rig;
        rig.context.searchHasPage = c.search;
        rig.context.notificationsHavePage = c.bell;
        rig.context.navigation.profile = [&rig] { rig.asked << "profile"; };
        // This callback is set in every case, yet the search button is expected only where
        // searchHasPage is true: the flag decides, not the presence of a handler.
        rig.context.navigation.search = [&rig] { rig.asked << "search"; };
        if (c.insideWindowBar) {
            // The window's title is the page's own, office flavour, which is what makes the page
            // leave its title empty.
            rig.context.windowTitle = HomePage::title(false);
            rig.context.windowHasProfile = true;
        }
        HomePage& page = rig.open();
        EXPECT_EQ(page.appBar()->height(), c.height);
        EXPECT_EQ(page.appBar()->isVisible(), c.height > 0);
        EXPECT_EQ(page.appBar()->titleView()->text().isEmpty(), !c.titleShown);
        QStringList actions;
        // Only direct children are listed, so the inner surfaces of the buttons stay out and the
        // names come one per action.
        if (QWidget* box = page.appBar()->actionsBox())
            for (QWidget* action : box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                actions << action->objectName();
        EXPECT_EQ(actions, c.actions);
        auto* profile = page.appBar()->findChild<ZanthIconButton*>("@idAppBarActionsLkBtn");
        EXPECT_EQ(profile != nullptr, !c.insideWindowBar);
        // The button is missing under a window's bar that has its own profile, so it is pressed
        // only where it exists.
        if (profile) {
            auto* surface = profile->findChild<QWidget*>(QStringLiteral("ZanthIconButtonSurface"));
            EXPECT_EQ(surface->accessibleName(), QStringLiteral("Профиль"));
            QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, surface->rect().center());
            EXPECT_EQ(rig.asked, QStringList({"profile"}));
        }
    }
}

TEST(HomePageBar, WhileAMessengerAudioPlaysTheBarIs108HighWithThePlayerUnderIt) {
    QTemporaryDir folder;
    messenger::MessengerMediasState::Collaborators c;
    c.folder = folder.path();
    // Answers at once with a few bytes in memory, so the playing needs no network; the player made
    // below is a fake too, and no sound device is touched.
    c.download = [](QString, QString name) -> QCoro::Task<LoadResult<messenger::MessengerFile>> {
        co_return LoadResult<messenger::MessengerFile>::success(
            messenger::MessengerFile("RIFF....", QString("audio/mpeg"), name));
    };
    c.makePlayer = []() -> std::unique_ptr<AudioPlayer> {
        return std::make_unique<testing_support::FakeAudioPlayer>();
    };
    // Declared before the rig and so destroyed after it: the page holds on to this state through
    // the context's pointer.
    messenger::MessengerMediasState medias(std::move(c));
    PageRig rig;
    rig.context.medias = &medias;
    HomePage& page = rig.open();
    EXPECT_EQ(page.appBar()->height(), 56);
    // The player is part of the page from the start and merely hidden, so the same pointer serves
    // for the checks before and after the playing begins.
    auto* player = page.findChild<QWidget*>(QStringLiteral("ZanthPinnedMediaPlayer"));
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->isHidden());
    messenger::VoiceMessage voice;
    voice.id = QStringLiteral("$voice");
    voice.name = QStringLiteral("voice.ogg");
    voice.url = QStringLiteral("mxc://lumo.test/voice");
    voice.duration = 2500;
    const messenger::PlayableMedia media = messenger::PlayableMedia::voice(voice);
    testing_support::runSync(medias.play(media, QList<messenger::PlayableMedia>{media}));
    settle();
    // An ASSERT, since the heights below say nothing about the bar if the playing did not start.
    ASSERT_TRUE(medias.somethingIsPlaying());
    // The 56 of the bar and 52 for the player, which starts at 56, make 108, where the sections
    // begin.
    EXPECT_EQ(page.appBar()->height(), 108);
    EXPECT_FALSE(player->isHidden());
    EXPECT_EQ(player->geometry().top(), 56);
    EXPECT_EQ(page.sections()->geometry().top(), 108) << "the sections start under the player";
}

TEST(HomePageSections, WithoutTheNewsAndTheEventsTheChannelsStandTwelveBelowTheBoard) {
    for (const bool withNews : {true, false}) {
        SCOPED_TRACE(withNews ? "with the news" : "without the news and the events");
        PageRig rig;
        // Both sources are taken away together, so nothing stands between the board and the
        // channels, and the rebuilt state must reach the context before the page is opened.
        if (!withNews) {
            rig.sources.news = nullptr;
            rig.sources.eventsSwiper = nullptr;
            rig.rebuildHome(false, {});
            rig.context.state = rig.home.get();
        }
        HomePage& page = rig.open();
        auto* board = page.findChild<QWidget*>("HomeDashboardSectionZanth");
        auto* channels = page.findChild<QWidget*>("HomeChannelsSection");
        ASSERT_TRUE(board && channels);
        // The neighbour above the channels is the events section in the full page and the board
        // itself in the reduced one.
        QWidget* above = withNews ? page.findChild<QWidget*>("HomeActivitiesSection") : board;
        ASSERT_NE(above, nullptr);
        // The news (12 below itself) and the events' own section stand between them otherwise.
        EXPECT_EQ(channels->y() - (above->y() + above->height()), withNews ? 0 : 12);
    }
}

TEST(HomePageKeyboard, TabReachesTheBannerTheMailRowsAndTheCardsEachWithItsRing) {
    PageRig rig;
    rig.appeals->ids = QStringList{"17"};
    MailboxMessage mail;
    mail.subject = QStringLiteral("Отчёт за март");
    mail.href = QStringLiteral("/mail/1");
    mail.from = MailboxUser{QStringLiteral("Соколова Анна"), {}, {}, {}};
    rig.mail->recent = QList<MailboxMessage>{mail};
    // The mail rows are on the page only while their tab is the chosen one, so it is chosen before
    // the page is built.
    testing_support::runSync(rig.homeTabs->setCurrentTab(int(HomeTabType::mail)));
    HomePage& page = rig.open();
    // Without an active window QApplication::focusWidget() is null, and the walk could not begin.
    page.activateWindow();
    QApplication::setActiveWindow(&page);
    // The walk starts at the top of the page.
    page.appBar()
        ->findChild<ZanthIconButton*>("@idAppBarActionsLkBtn")
        ->findChild<QWidget*>(QStringLiteral("ZanthIconButtonSurface"))
        ->setFocus(Qt::TabFocusReason);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QStringList reached;
    QList<QWidget*> seen;
    bool ringsShown = true;
    // The walk ends when the focus comes back to a widget it has visited or goes nowhere. The
    // limit of 60 only guards against a longer chain.
    for (int i = 0; i < 60; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        if (!focused || seen.contains(focused))
            break;
        seen << focused;
        // Other widgets may take the focus on the way; they are passed over, and only surfaces
        // give a name and are checked for the ring.
        if (auto* surface = qobject_cast<InkSurface*>(focused)) {
            reached << surface->accessibleName();
            // Checked while the surface has the focus. One surface without its ring turns the
            // result false for good, whatever comes after it.
            ringsShown = ringsShown && FocusRing::shows(surface);
        }
    }
    // indexOf() gives -1 for a name that was not reached. As the banner must be at 0 or later and
    // the row and the card each after the one before, the comparisons also prove that all three
    // were found.
    const qsizetype banner = reached.indexOf(QStringLiteral("От первого лица"));
    const qsizetype row = reached.indexOf(QStringLiteral("Соколова Анна"));
    const qsizetype card = reached.indexOf(QStringLiteral("Заявки и справки"));
    EXPECT_GE(banner, 0) << reached.join(", ").toStdString();
    EXPECT_GT(row, banner);
    EXPECT_GT(card, row);
    EXPECT_TRUE(ringsShown);
}

// Each case removes sources before the state is rebuilt, because the tabs follow from the sources
// the state was given.
TEST(HomePageSections, TheTabsShowOnlyTheSourcesThereAreAndWithoutTheCalendarOnlyTheDazezNotesCard) {
    struct Case {
        const char* name;
        bool mail;
        bool news;
        bool calendar;
        QStringList titles; // empty: no tabs section
    };
    const Case cases[] = {
        {"every source", true, true, true, {"Календарь", "Почта", "Новости"}},
        {"no mail source", false, true, true, {"Календарь", "Новости"}},
        {"the calendar alone", false, false, true, {"Календарь"}},
        {"no calendar", true, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageRig rig;
        if (!c.mail)
            rig.sources.mail = nullptr;
        if (!c.news)
            rig.sources.news = nullptr;
        if (!c.calendar)
            rig.sources.calendar = nullptr;
        rig.rebuildHome(false, {});
        rig.context.state = rig.home.get();
        HomePage& page = rig.open();
        auto* tabs = page.findChild<HomeTabsSection*>();
        // An empty list of titles marks the case without a calendar, where mail and news are
        // present and still give no tabs.
        if (c.titles.isEmpty()) {
            // Without the calendar's block the section waits, hidden, for a password to be entered.
            ASSERT_NE(tabs, nullptr);
            EXPECT_TRUE(tabs->isHidden());
            // The same section object comes out of hiding, now with the notes card and still
            // without a tab bar.
            rig.dazezNotes->required = true;
            settle();
            EXPECT_FALSE(tabs->isHidden());
            EXPECT_EQ(tabs->tabBar(), nullptr);
            EXPECT_NE(tabs->findChild<QWidget*>("HomeDazezNotesCard"), nullptr);
            continue;
        }
        ASSERT_NE(tabs, nullptr);
        ASSERT_NE(tabs->tabBar(), nullptr);
        QStringList titles;
        for (int i = 0; i < tabs->tabBar()->tabCount(); ++i)
            titles << tabs->tabBar()->title(i)->text();
        EXPECT_EQ(titles, c.titles);
        ASSERT_NE(tabs->shownSection(), nullptr);
        // No tab was chosen here, so the first one is shown, and in each case that has tabs this
        // is the calendar.
        EXPECT_EQ(tabs->shownSection()->objectName(), QStringLiteral("HomeDazezCalendarSection"));
    }
}
