#include "common/run_sync.h"
#include "zanth_common/stores/home/paged_favorites_tab.h"

#include <QProperty>
#include <gtest/gtest.h>

using namespace zanth;
using testing_support::runSync;

namespace {

// A store of paged favourites whose pages are scripted: each load moves the index by its step.
struct ScriptedFavorites {
    QList<int> steps;   // how far each further page moves the index; 0: it does not move
    int pages = 1;      // pages the service reports
    int index = 0;
    int loads = 0;
    int errorAfter = -1; // after this many further loads the network fails
    QProperty<bool> loading{false};
    QProperty<bool> networkError{false};

    QCoro::Task<void> initialize() {
        index = 1;
        co_return;
    }
    QCoro::Task<void> loadFavorites() {
        const int step = loads < steps.size() ? steps[loads] : 1;
        ++loads;
        index += step;
        if (loads == errorAfter)
            networkError = true;
        co_return;
    }
    QCoro::Task<void> refresh() { co_return; }
    bool canLoadMore() const { return index < pages; }
    bool hasNetworkError() const { return networkError.value(); }
    int pageIndex() const { return index; }
    QBindable<bool> bindableIsLoading() { return &loading; }
    QBindable<bool> bindableHasNetworkError() { return &networkError; }
    QString error() const { return {}; }
    QString requestId() const { return {}; }
    void clearError() {}
};

class Tab final : public PagedFavoritesTab<ScriptedFavorites> {
public:
    explicit Tab(ScriptedFavorites& favorites) : PagedFavoritesTab([&favorites]() -> ScriptedFavorites& { return favorites; }) {}
    QBindable<int> bindableCount() override { return &count; }
    QWidget* makeCard(int, QWidget*) override { return nullptr; }
    QProperty<int> count{0};
};

// The first load follows the pages while the service reports more, and stops on a page that did
// not move or once the network failed.
TEST(PagedFavoritesTab, TheFirstLoadFollowsThePagesUntilTheLastOrAStall) {
    struct Case {
        const char* what;
        int pages;
        QList<int> steps;
        int errorAfter;
        int loads;
    };
    const Case cases[] = {
        {"one page", 1, {}, -1, 0},
        {"four pages", 4, {}, -1, 3},
        {"a page that does not move the index", 4, {1, 0, 1}, -1, 2},
        {"the network fails on the second", 4, {}, 2, 2},
    };
    for (const Case& c : cases) {
        ScriptedFavorites favorites;
        favorites.pages = c.pages;
        favorites.steps = c.steps;
        favorites.errorAfter = c.errorAfter;
        Tab tab(favorites);
        runSync(tab.initialize());
        EXPECT_EQ(favorites.loads, c.loads) << c.what;
    }
}

} // namespace
