// The frame of the pages of content under a tag: its bar and the page's one rebuild a turn.

#include "common/run_sync.h"
#include "zanth_common/stores/base/cms_search_by_tag_state.h"
#include "zanth_common/ui/bind/once_per_turn.h"
#include "zanth_common/ui/components/content/tag_page_frame.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using namespace zanth;
using testing_support::runSync;

namespace {

// A store whose pages are what the test gives, one answer a load.
class Numbers : public CmsSearchByTagState<int> {
public:
    Numbers() : CmsSearchByTagState<int>(CmsBaseFilter{}) {}
    QList<ListLoadResult<int>> answers;

protected:
    QCoro::Task<ListLoadResult<int>> loadData() override {
        co_return answers.isEmpty() ? ListLoadResult<int>::success({}) : answers.takeFirst();
    }
};

} // namespace

// The bar stands first in the page's column, titled as given; the page is rebuilt once in the turn
// after its store's loading flag, count and error change together, once after a theme switch, and
// never once the page is gone.
TEST(TagPageFrame, TheBarTitlesThePageAndEachTurnsChangesRebuildItOnce) {
    KitContext kit;
    Numbers store;
    store.answers = {ListLoadResult<int>::success({1, 2, 3}, 10), ListLoadResult<int>::failure("Сбой")};
    auto page = std::make_unique<QWidget>();
    int builds = 0;
    OncePerTurn turn(page.get(), [&builds] { ++builds; });
    const TagPageFrame frame = frameTagPage(*page, kit, QStringLiteral("#отпуск"), store, turn);

    ASSERT_TRUE(frame.column && frame.bar);
    EXPECT_EQ(page->layout(), frame.column);
    EXPECT_EQ(frame.column->itemAt(0)->widget(), frame.bar);
    EXPECT_EQ(frame.column->contentsMargins(), QMargins());
    ASSERT_TRUE(frame.bar->titleView());
    EXPECT_EQ(frame.bar->titleView()->text(), QStringLiteral("#отпуск"));
    QCoreApplication::processEvents();
    EXPECT_EQ(builds, 1) << "the binds made at once ask one build";

    runSync(store.initialize());
    EXPECT_EQ(builds, 1) << "not inside the turn of the writes";
    QCoreApplication::processEvents();
    EXPECT_EQ(builds, 2) << "a page loaded: its loading flag and its count, one build";

    runSync(store.refresh());
    ASSERT_EQ(store.error(), QStringLiteral("Сбой"));
    QCoreApplication::processEvents();
    EXPECT_EQ(builds, 3) << "a failed refresh: its count, loading flag and error, one build";

    kit.setBrightness(Brightness::dark);
    QCoreApplication::processEvents();
    EXPECT_EQ(builds, 4) << "a theme switch rebuilds";

    page.reset();
    store.answers = {ListLoadResult<int>::success({4}, 10)};
    runSync(store.refresh());
    kit.setBrightness(Brightness::light);
    QCoreApplication::processEvents();
    EXPECT_EQ(builds, 4) << "nothing asks a page that is gone";
}
