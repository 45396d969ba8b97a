/*
 * Opens the page of news for one tag against the stand and checks its title, its rows and the
 * searches it sends. The fixture builds the page with the kit and the stand's repository and waits
 * until loading has ended and rows exist; the tests then count rows by kind and read the recorded
 * request bodies. Each opening is expected to cost one search.
 */
#include "news_stand.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_news/pages/news_by_tag_page.h"
#include "zanth_news/stores/news_by_tag_state_local.h"

#include <gtest/gtest.h>

namespace zanth::news::testing {
namespace {

class NewsByTag : public NewsStand {
protected:
    void TearDown() override {
        // The page uses the kit and the base fixture's repository, so it goes first, and pending
        // events run before the stand is taken down.
        page.reset();
        QCoreApplication::processEvents();
        NewsStand::TearDown();
    }
    void open(const QString& tag) {
        NewsCardServices cards;
        cards.kit = &kit;
        page = std::make_unique<NewsByTagPage>(cards, [] { return &repository(); }, tag);
        page->resize(800, 900);
        page->show();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(waitUntil([this] { return !page->state().isLoading() && page->rows().rowCount() > 0; }));
        QCoreApplication::processEvents();
    }
    int rowsOf(NewsByTagRow::Kind kind) {
        int n = 0;
        for (int i = 0; i < page->rows().rowCount(); ++i)
            n += page->rows().item(i).kind == kind;
        return n;
    }

    KitContext kit;
    std::unique_ptr<NewsByTagPage> page;
};

TEST_F(NewsByTag, TheTitleCarriesOneHashAndTheTagIsAskedAsGiven) {
    const char* tags[] = {"отпуск", "#отпуск", "##отпуск"};
    std::size_t asked = 0;
    for (const char* tag : tags) {
        SCOPED_TRACE(tag);
        open(QString::fromUtf8(tag));
        QStringList shown;
        for (TextView* text : page->appBar()->findChildren<TextView*>())
            shown << text->text();
        EXPECT_TRUE(shown.contains(QStringLiteral("#отпуск"))) << shown.join(',').toStdString();
        EXPECT_EQ(page->list()->accessibleName(), QStringLiteral("#отпуск"));
        const auto bodies = searchBodies();
        ASSERT_EQ(bodies.size(), ++asked);
        // The tag goes out exactly as given: "##отпуск" is searched with both hashes, while the
        // title shows one.
        EXPECT_EQ(bodies.back().at("contentInfo").at("tag").as_string(), tag);
        EXPECT_EQ(rowsOf(NewsByTagRow::Kind::empty), 1);
        auto* empty = page->findChild<ZanthEmptyResult*>(QStringLiteral("NewsByTagEmpty"));
        ASSERT_TRUE(empty);
        EXPECT_EQ(empty->accessibleName(), QStringLiteral("Новости по тегу #отпуск отсутствуют"));
        // The old page is gone before the next one opens, so each round adds exactly one search to
        // the count.
        page.reset();
    }
}

TEST_F(NewsByTag, ATagOfManyNewsPagesOnlyAsTheListIsRead) {
    open(QStringLiteral("регионы"));
    EXPECT_EQ(rowsOf(NewsByTagRow::Kind::item), 10);
    EXPECT_EQ(rowsOf(NewsByTagRow::Kind::more), 0) << "ten of ten: no more";
    EXPECT_EQ(searchBodies().size(), 1u);
}

} // namespace
} // namespace zanth::news::testing
