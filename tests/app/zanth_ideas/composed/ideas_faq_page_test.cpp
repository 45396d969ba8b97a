/*
 * Drives the FAQ page through its real widgets and checks the two places where a change must show:
 * the widgets themselves and the shared faqState() of YourIdeasState. The fixture owns the state
 * and the page, and open() links them through a context that holds raw pointers, so the page has
 * to go first. A press, wheel turn or key is followed by run(), which lets queued work finish
 * before the next check. Closing is counted, not carried out, so a test can go on using the page
 * afterwards.
 */
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_close_circle_button.h"
#include "zanth_common/ui/kit/zanth_expanded_tile_widget.h"
#include "zanth_common/ui/kit/zanth_horizontal_dots_indicator.h"
#include "zanth_common/ui/kit/zanth_read_more_button_text.h"
#include "zanth_common/ui/kit/zanth_text_read_more.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_ideas/pages/your_ideas_faq_page.h"
#include "zanth_ideas/stores/your_ideas_state.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QStackedWidget>
#include <QTest>
#include <QWheelEvent>

#include <memory>

namespace zanth::ideas {
namespace {

// Accepts either a surface or a widget that wraps one. The result is false for null, for a widget
// with no surface inside, and when trigger() itself reports false, so callers can assert on it
// directly.
bool pressFaqControl(QWidget* widget) {
    if (!widget)
        return false;
    if (auto* surface = qobject_cast<InkSurface*>(widget))
        return surface->trigger();
    auto* inner = widget->findChild<InkSurface*>();
    return inner && inner->trigger();
}

class IdeasFaqPage : public ::testing::Test {
protected:
    void SetUp() override {
        // The repository getter yields null and the viewer is empty: these tests run the page with
        // no backend behind it.
        state = std::make_unique<YourIdeasState>(
            YourIdeasState::Collaborators{[] { return static_cast<IdeasRepository*>(nullptr); }, [] { return IdeaViewer{}; }});
    }
    void TearDown() override {
        // The page's context points into the state, so the page is destroyed while the state still
        // exists.
        page.reset();
        state.reset();
    }
    void open(QSize size = QSize(600, 900)) {
        YourIdeasPagesContext c;
        c.kit = &kit;
        c.state = state.get();
        c.serviceName = QStringLiteral("Светлица");
        // Only counts the request. The page stays alive, which lets the first test press the cross
        // after the button has already closed once.
        c.closePage = [this] { ++closed; };
        page = std::make_unique<YourIdeasFAQPage>(std::move(c));
        page->resize(size);
        page->show();
        run();
    }
    void run() {
        // Several passes, because handling one event may post another; the short wait then gives
        // timers a chance to fire.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QTest::qWait(10);
    }
    QString buttonText() { return page->confirmButton()->accessibleName(); }
    // A failed ASSERT leaves just this helper, not its caller, so tests wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    void confirm() {
        ASSERT_TRUE(pressFaqControl(page->confirmButton()));
        run();
    }
    // Sends a purely horizontal wheel turn to the centre of the current page. Positive dx goes
    // back and negative goes forward: 120 takes index 1 to 0, -120 takes it to 1 again.
    void wheel(int dx) {
        QWidget* target = page->pages()->currentWidget();
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(dx, 0), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
        run();
    }

    KitContext kit;
    std::unique_ptr<YourIdeasState> state;
    std::unique_ptr<YourIdeasFAQPage> page;
    int closed = 0;
};

TEST_F(IdeasFaqPage, TheButtonTurnsToTheQuestionsThenClosesAndASwipeBackBringsDalee) {
    open();
    EXPECT_EQ(page->pages()->currentIndex(), 0);
    EXPECT_EQ(buttonText().toStdString(), "Далее");
    ASSERT_NO_FATAL_FAILURE(confirm());
    EXPECT_EQ(page->pages()->currentIndex(), 1);
    EXPECT_EQ(state->faqState().pageIndex(), 1);
    EXPECT_EQ(buttonText().toStdString(), "Понятно");
    EXPECT_EQ(page->findChild<ZanthHorizontalDotsIndicator*>()->litIndex(), 1);
    EXPECT_EQ(closed, 0);

    // A sideways scroll back shows the rules and their button; one forward turns again.
    wheel(120);
    EXPECT_EQ(page->pages()->currentIndex(), 0);
    EXPECT_EQ(buttonText().toStdString(), "Далее");
    wheel(-120);
    EXPECT_EQ(page->pages()->currentIndex(), 1);
    QTest::keyClick(page.get(), Qt::Key_Left);
    run();
    EXPECT_EQ(page->pages()->currentIndex(), 0);
    QTest::keyClick(page.get(), Qt::Key_Right);
    run();
    ASSERT_EQ(page->pages()->currentIndex(), 1);

    ASSERT_NO_FATAL_FAILURE(confirm());
    EXPECT_EQ(closed, 1);
    // The cross closes from either page.
    ASSERT_TRUE(pressFaqControl(page->closeButton()));
    EXPECT_EQ(closed, 2);
}

TEST_F(IdeasFaqPage, ReopenedItShowsTheRulesCollapsedWhereverItWasLeft) {
    open(QSize(360, 560));
    ASSERT_TRUE(page->rules());
    EXPECT_TRUE(page->rules()->isCollapsed()) << "a low window cuts the rules";
    ASSERT_TRUE(pressFaqControl(page->rules()->findChild<ZanthReadMoreButtonText*>()));
    run();
    EXPECT_TRUE(state->faqState().isReadMoreExpanded());
    ASSERT_TRUE(page->rules());
    EXPECT_FALSE(page->rules()->isCollapsed());
    // Leaves the page on its second tab with the text expanded, so both values differ from their
    // defaults before it is destroyed.
    state->faqState().goToFaqs();
    run();
    page.reset();
    // Read while no page exists: destroying the page is what resets the shared state, not the next
    // opening.
    EXPECT_EQ(state->faqState().pageIndex(), 0);
    EXPECT_FALSE(state->faqState().isReadMoreExpanded());

    open(QSize(360, 560));
    EXPECT_EQ(page->pages()->currentIndex(), 0);
    EXPECT_TRUE(page->rules()->isCollapsed());
    // Cut so that the collapsed page fits: nothing of it needs scrolling.
    QWidget* main = page->findChild<QWidget*>(QStringLiteral("YourIdeasFAQPage__main"));
    ASSERT_TRUE(main);
    EXPECT_LE(main->sizeHint().height(), page->pages()->height());

    // A window tall enough for the whole text offers no read-more.
    page.reset();
    open(QSize(900, 1400));
    EXPECT_FALSE(page->rules()->isCollapsed());
}

TEST_F(IdeasFaqPage, TheRulesNameTheServiceAndTheSixQuestionsOpenOnTheirOwn) {
    EXPECT_EQ(YourIdeasFAQPage::description(QStringLiteral("Светлица")).toStdString(),
              "1. Общие положения\n1.1. Настоящие правила пользования сервисом «Светлица» разработаны в соответствии с "
              "правилами Компании и направлены на улучшение процессов и продуктов Компании\n1.2. Правила определяют "
              "порядок участия в сервисе «Светлица»\n1.3. Правила являются общедоступным документом\n  ");
    open();
    const QList<YourIdeaFaq>& faqs = YourIdeasFAQPage::faqs();
    ASSERT_EQ(faqs.size(), 6);
    // The ids run without gaps from 101 to 106, in list order.
    for (int i = 0; i < faqs.size(); ++i)
        EXPECT_EQ(faqs[i].id, 101 + i);
    EXPECT_EQ(faqs[2].answer.toStdString(), "Допустимые форматы файлов: png, jpg, jpeg, pdf");
    ASSERT_NO_FATAL_FAILURE(confirm());
    const auto tiles = page->findChildren<ZanthExpandedTileWidget*>();
    ASSERT_EQ(tiles.size(), 6);
    for (ZanthExpandedTileWidget* tile : tiles)
        EXPECT_FALSE(tile->isExpanded());
    // The second tile is opened so that the first can show that its neighbour stayed closed.
    ASSERT_TRUE(tiles[1]->trigger());
    run();
    EXPECT_TRUE(tiles[1]->isExpanded());
    EXPECT_FALSE(tiles[0]->isExpanded());
    EXPECT_EQ(tiles[1]->accessibleName().toStdString(), "Как создать идею?");
    EXPECT_NE(tiles[1]->focusPolicy(), Qt::NoFocus) << "a Tab stop";
}

} // namespace
} // namespace zanth::ideas
