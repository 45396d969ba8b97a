// The favourites page over fake lists: the tab a location opens, the location a tab change
// writes, a failing list's dialog, the stories' filter put back on leaving, and the empty texts.
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_tab_bar.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_profile/favorites/pages/favorites_page.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>

#include <memory>

using namespace zanth;
using namespace zanth::profile;

namespace {

// Drives a FavoritesPage over four in-memory lists whose loading, count and failure are Qt
// properties, so a test sets a value, runs the event loop and reads what the page shows. The
// fixture hands the fakes to the sources and keeps a share itself, so the call counters can still
// be read after a page is gone. Tab changes and error dialogs come back through the page's
// callbacks as strings in two lists. The last test opens no page and reads the tabs built from the
// sources directly.
class FakeFavorites final : public FavoritesTabSource {
public:
    QCoro::Task<void> initialize() override {
        ++initialized;
        co_return;
    }
    QCoro::Task<void> refresh() override {
        ++refreshed;
        co_return;
    }
    // The bindable points at the property itself, so a plain assignment in a test, such as failed
    // = true, notifies whatever observes it.
    QBindable<bool> bindableLoading() override { return &loading; }
    QBindable<int> bindableCount() override { return &count; }
    QBindable<bool> bindableHasNetworkError() override { return &failed; }
    QString error() const override { return errorText; }
    QString requestId() const override { return QStringLiteral("req-9"); }
    // Puts the flag back as well as counting, so a test can tell both that the page called it and
    // that the failure is over.
    void clearError() override {
        failed = false;
        ++cleared;
    }
    QWidget* makeCard(int index, QWidget* parent) override {
        auto* card = new QLabel(QStringLiteral("card %1").arg(index), parent);
        card->setObjectName(QStringLiteral("FakeCard"));
        return card;
    }
    void leave() override { ++left; }

    QProperty<bool> loading{false};
    QProperty<int> count{0};
    QProperty<bool> failed{false};
    QString errorText = QStringLiteral("Не удалось загрузить избранное");
    int initialized = 0;
    int refreshed = 0;
    int cleared = 0;
    int left = 0;
};

class FavoritesPageFakes : public ::testing::Test {
protected:
    // The lists are declared further down, but member initialisers run before this body, so the
    // pointers are already filled here.
    FavoritesPageFakes() {
        sources.favoriteNews = news;
        sources.favoriteStories = stories;
        sources.favoriteActivities = events;
        sources.favoriteDiscounts = discounts;
    }
    // Builds the tabs from the sources as they stand at the call. The callbacks capture the
    // fixture, so a page must not outlive it.
    std::unique_ptr<FavoritesPage> open(const QString& key, bool vesk = false) {
        FavoritesPagesContext c;
        c.kit = &kit;
        c.tabs = favoritesTabs(sources, vesk);
        c.tabKey = key;
        c.replaceTab = [this](QString tab) { locations << QStringLiteral("/home/profile/favorites/") + tab; };
        c.showError = [this](QString error, QString requestId) -> QCoro::Task<void> {
            dialogs << error + QLatin1Char('|') + requestId;
            co_return;
        };
        return std::make_unique<FavoritesPage>(c);
    }
    // Several passes, because work done in one turn may queue more for the next.
    static void pump() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    KitContext kit;
    FeatureSources sources;
    std::shared_ptr<FakeFavorites> news = std::make_shared<FakeFavorites>();
    std::shared_ptr<FakeFavorites> stories = std::make_shared<FakeFavorites>();
    std::shared_ptr<FakeFavorites> events = std::make_shared<FakeFavorites>();
    std::shared_ptr<FakeFavorites> discounts = std::make_shared<FakeFavorites>();
    QStringList locations;
    QStringList dialogs;
};

TEST_F(FavoritesPageFakes, TheKeyPicksTheTabAndATabChangeReplacesTheLocation) {
    // The local page hides the fixture's list of the same name. Its key gives index 2, after news
    // and stories.
    auto events = open(QStringLiteral("events"));
    EXPECT_EQ(events->index(), 2);
    EXPECT_EQ(events->tabView(2)->tab().title, QStringLiteral("Мероприятия"));
    EXPECT_EQ(events->tabBar()->tab(2)->accessibleName(), QStringLiteral("Мероприятия"));
    // A key no tab has falls back to the first tab and is not an error.
    auto unknown = open(QStringLiteral("nope"));
    EXPECT_EQ(unknown->index(), 0);
    EXPECT_EQ(unknown->tabView(0)->tab().title, QStringLiteral("Новости"));
    unknown->selectTab(1);
    EXPECT_EQ(locations, QStringList{QStringLiteral("/home/profile/favorites/stories")});
    // Choosing the tab already open writes no second location.
    unknown->selectTab(1);
    EXPECT_EQ(locations.size(), 1);
    // Every list starts, once per opening.
    EXPECT_EQ(news->initialized, 2);
    EXPECT_EQ(this->discounts->initialized, 2);
}

TEST_F(FavoritesPageFakes, AFailingListShowsItsErrorAndRequestIdThenItsErrorIsCleared) {
    auto page = open(QStringLiteral("news"));
    // The failing list is not the one on view: the page opened on news must watch its other tabs
    // too.
    stories->failed = true;
    pump();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0], QStringLiteral("Не удалось загрузить избранное|req-9"));
    EXPECT_EQ(stories->cleared, 1);
    EXPECT_FALSE(stories->failed.value());
}

TEST_F(FavoritesPageFakes, LeavingPutsTheStoriesFilterBackAndEachTabShowsItsState) {
    {
        auto page = open(QStringLiteral("discounts"));
        FavoritesTabView* tab = page->tabView(page->index());
        // A count of zero with loading off counts as empty, so the text is there without any event
        // being processed.
        EXPECT_EQ(tab->shows(), FavoritesTabView::Shows::empty);
        auto* empty = tab->findChild<QWidget*>(QStringLiteral("FavoritesEmpty"));
        ASSERT_TRUE(empty);
        EXPECT_EQ(empty->accessibleName(), QStringLiteral("Вы не добавили в избранное ни одной скидки или льготы"));
        news->loading = true;
        pump();
        EXPECT_EQ(page->tabView(0)->shows(), FavoritesTabView::Shows::loading);
        // Loading is still true here: with a count of 3 the cards win over the loading state.
        news->count = 3;
        pump();
        EXPECT_EQ(page->tabView(0)->shows(), FavoritesTabView::Shows::list);
        EXPECT_EQ(page->tabView(0)->cards().size(), 3);
        // Neither opening the page nor changes in another list may call leave; it comes when the
        // page is destroyed at the end of this block.
        EXPECT_EQ(stories->left, 0);
    }
    EXPECT_EQ(stories->left, 1);
}

TEST_F(FavoritesPageFakes, VeskHasTheNewsAloneAndNoListLeavesNoTab) {
    EXPECT_EQ(favoritesTabs(sources, true).size(), 1);
    EXPECT_EQ(favoritesTabs(sources, true).first().key, QStringLiteral("news"));
    // Without stories the later tabs move up, so events goes from index 2 to 1 and three tabs
    // remain.
    sources.favoriteStories.reset();
    const QList<FavoritesTab> three = favoritesTabs(sources, false);
    ASSERT_EQ(three.size(), 3);
    EXPECT_EQ(three[1].key, QStringLiteral("events"));
    EXPECT_TRUE(favoritesTabs(FeatureSources(), false).isEmpty());
}

} // namespace
