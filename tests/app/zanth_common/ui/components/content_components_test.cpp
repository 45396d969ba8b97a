// Likes, read more, the waveform, the masonry grid, the chips filter and the news stats row.

#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/ui/components/content/like_button.h"
#include "zanth_common/ui/components/content/masonry_grid.h"
#include "zanth_common/ui/components/content/stats_line.h"
#include "zanth_common/ui/components/content/waveform.h"
#include "zanth_common/ui/components/content/zanth_chips_filter.h"
#include "zanth_common/ui/components/content/zanth_read_more.h"
#include "zanth_common/ui/kit/zanth_choice_chip.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_read_more_button_text.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QCoroFuture>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace zanth;
using namespace std::chrono_literals;
using testing_support::runSync;

namespace {

// A back end whose answers the test gives one at a time.
struct FakeLikes {
    // Taken from the front, one for each request. When the list is empty a default result is
    // returned, which the like state treats as success.
    QList<BaseLoadResult> answers;
    int calls = 0;
    // The returned function keeps a pointer to this object, so the object must outlive the state
    // that calls it.
    LikeStateLocal::Request request() {
        return [this]() -> QCoro::Task<BaseLoadResult> {
            ++calls;
            co_return answers.isEmpty() ? BaseLoadResult{} : answers.takeFirst();
        };
    }
};

// An empty id stands for an answer without a request id. With noConnection set, the button is
// expected to post an event instead of opening a dialog.
BaseLoadResult failure(QString text, std::optional<QString> id, bool noConnection = false) {
    BaseLoadResult r;
    r.error = std::move(text);
    r.requestId = std::move(id);
    r.noConnection = noConnection;
    return r;
}

} // namespace

TEST(LikeButton, FlipsAtOnceAndAFailureRestoresAndOpensTheDialogWithTheRequestId) {
    KitContext kit;
    FakeLikes backEnd;
    LikeStateLocal state(5, false, backEnd.request(), backEnd.request());
    QList<LikeErrorDialog> shown;
    // This handler finishes at once, as if the user had closed the dialog immediately, which is
    // what lets the error be cleared by the end of the test.
    LikeButton button(kit, state, 20, [&shown](LikeErrorDialog dialog) -> QCoro::Task<void> {
        shown << dialog;
        co_return;
    });
    // No answer is queued, so the request succeeds and the count goes from 5 to 6.
    runSync(state.toggleLike());
    EXPECT_EQ(state.count(), 6);
    EXPECT_EQ(button.countView()->text(), "6");
    EXPECT_EQ(button.shownColour(), QColor(0xFF42AB44));
    EXPECT_EQ(button.icon()->shownIconColour(), QColor(0xFF42AB44));

    // The second toggle is an unlike, which would bring 6 down to 5; the failure has to put back
    // both the 6 and the liked flag.
    backEnd.answers << failure("Внутренняя ошибка", QStringLiteral("req-42"));
    runSync(state.toggleLike());
    EXPECT_EQ(state.count(), 6) << "the failed unlike is undone";
    EXPECT_TRUE(state.isLiked());
    EXPECT_TRUE(shown.isEmpty()) << "the dialog waits for the frame";
    // The dialog is opened from the event loop, not from inside toggleLike, so it appears after
    // events have run.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, "Произошла ошибка");
    EXPECT_EQ(shown[0].text, "Внутренняя ошибка");
    EXPECT_EQ(shown[0].requestId, "req-42");
    EXPECT_EQ(shown[0].confirmText, "Хорошо");
    EXPECT_TRUE(state.error().isEmpty()) << "cleared when the dialog closed";
}

TEST(LikeButton, ADroppedConnectionPostsOneEventWithARetryAndNoDialog) {
    KitContext kit;
    FakeLikes backEnd;
    LikeStateLocal state(5, false, backEnd.request(), backEnd.request());
    int dialogs = 0;
    LikeButton button(kit, state, 20, [&dialogs](LikeErrorDialog) -> QCoro::Task<void> {
        ++dialogs;
        co_return;
    });
    QList<NoInternetConnectionException> events;
    QObject context;
    auto subscription = EventBus::instance().subscribe<NoInternetConnectionException>(
        &context, [&events](const NoInternetConnectionException& e) { events << e; });
    backEnd.answers << failure("offline", std::nullopt, true);
    runSync(state.like());
    QCoreApplication::processEvents();
    EXPECT_EQ(state.count(), 5);
    EXPECT_FALSE(state.isLiked());
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(dialogs, 0);
    // The queue is empty again, so the retry succeeds: 5 becomes 6, and the back end has been
    // called twice, once for the failure and once here.
    events[0].callback();
    QCoreApplication::processEvents();
    EXPECT_EQ(state.count(), 6) << "the retry likes again, optimistically";
    EXPECT_EQ(backEnd.calls, 2);
}

TEST(LikeButton, OneRequestAtATimeAndAFailureDropsTheTapsBehindIt) {
    QList<std::shared_ptr<QCoro::Task<void>>> running;
    int calls = 0;
    std::function<void(BaseLoadResult)> answer;
    // Leaves a request hanging until the test calls answer, which makes it possible to tap again
    // while the first request is still under way.
    LikeStateLocal::Request slow = [&calls, &answer]() -> QCoro::Task<BaseLoadResult> {
        ++calls;
        QPromise<BaseLoadResult> promise;
        QFuture<BaseLoadResult> future = promise.future();
        // QPromise can be moved but not copied, while std::function needs a copyable callable, so
        // the promise is held through a shared pointer. The future is taken before the move.
        auto shared = std::make_shared<QPromise<BaseLoadResult>>(std::move(promise));
        shared->start();
        answer = [shared](BaseLoadResult r) {
            shared->addResult(r);
            shared->finish();
        };
        const BaseLoadResult result = co_await future;
        co_return result;
    };
    LikeStateLocal state(5, false, slow, slow);
    auto first = std::make_shared<QCoro::Task<void>>(state.toggleLike());
    auto second = std::make_shared<QCoro::Task<void>>(state.toggleLike()); // waits for the first
    EXPECT_EQ(calls, 1);
    // Both taps already show: the first makes it 6 and liked, the second brings it back to 5 and
    // not liked, although one request has been sent.
    EXPECT_EQ(state.count(), 5);
    EXPECT_FALSE(state.isLiked());
    answer(failure("Ошибка", QStringLiteral("id-1")));
    // The coroutine waiting on the future goes on from the event loop, so the failure is handled
    // here and not inside answer.
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1) << "the queued tap is not sent after a failure";
    EXPECT_EQ(state.count(), 5);
    EXPECT_FALSE(state.isLiked()) << "back to the state before the failed request";
    EXPECT_EQ(state.requestId(), "id-1");
}

TEST(ZanthReadMore, CutsPastThreeHundredSixtyCharactersOnly) {
    KitContext kit;
    // The lengths stand on both sides of the limit: 360 characters stay whole and 361 are cut.
    for (const auto& [length, cut] : {std::pair{0, false}, {360, false}, {361, true}}) {
        SCOPED_TRACE(length);
        ZanthReadMoreStateLocal state;
        auto* content = new QLabel(QString(length, QLatin1Char('a')));
        ZanthReadMore block(kit, state, content);
        // Until initialize has seen the text the block counts as cut, even for a text that turns
        // out to be short or empty.
        EXPECT_TRUE(block.isCut()) << "cut before the decision";
        runSync(state.initialize(QString(length, QLatin1Char('a'))));
        EXPECT_EQ(block.isCut(), cut);
        if (cut) {
            EXPECT_EQ(block.heightForWidth(300), 240);
            EXPECT_EQ(block.band()->captionView()->text(), "ЧИТАТЬ ПОЛНЫЙ ТЕКСТ");
            QTest::mouseClick(block.band()->button(), Qt::LeftButton);
            EXPECT_FALSE(block.isCut());
        }
    }
}

TEST(Waveform, BarsFollowTheAmplitudesTheProgressAndTheTaps) {
    Waveform ten(QList<double>(10, 0.5), 0.5, Qt::black, {}, 120.0);
    // Bars are 3 wide and start 6 apart, so a width of 120 holds 20 of them, however many
    // amplitudes there are. Bar 3 starts at 18, and its 12 px stand on the bottom of the 24 px
    // height. Progress 0.5 makes bars 0 to 9 solid.
    const QList<QRectF> bars = ten.bars();
    ASSERT_EQ(bars.size(), 20);
    EXPECT_EQ(bars[0].height(), 12) << "all 0.5: half of 24, scale 1";
    EXPECT_EQ(bars[3], QRectF(18, 12, 3, 12));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(ten.isSolid(i), i <= 9) << i;

    struct Case {
        QList<double> amplitudes;
        double width;
        double firstHeight;
    };
    // Amplitudes above 1 are scaled down to the full height of 24, and silence still draws bars 2
    // high. A first height of -1 marks the cases that must give no bars: a width of 2, too narrow
    // for one, and an empty list.
    const Case cases[] = {
        {QList<double>(6, 5.0), 60, 24}, {{0, 0, 0}, 60, 2}, {{1, 2}, 2, -1}, {{}, 120, -1}};
    for (const Case& c : cases) {
        Waveform w(c.amplitudes, 0, Qt::black, {}, c.width);
        if (c.firstHeight < 0)
            EXPECT_TRUE(w.bars().isEmpty());
        else
            EXPECT_EQ(w.bars().value(0).height(), c.firstHeight);
    }
    // NaN and negative amplitudes must not upset the layout: 60 px still hold 10 bars, and a NaN
    // progress counts as 0.
    Waveform odd({std::nan(""), -3, 1}, std::nan(""), Qt::black, {}, 60.0);
    EXPECT_EQ(odd.progress(), 0);
    EXPECT_EQ(odd.bars().size(), 10);

    QList<std::pair<double, bool>> reports;
    Waveform seek(
        QList<double>(10, 1), 0, Qt::black,
        [&reports](double f, bool finished) {
            reports << std::pair{f, finished};
        },
        200.0);
    seek.resize(200, 24);
    QTest::mouseClick(&seek, Qt::LeftButton, {}, QPoint(100, 10));
    QTest::mousePress(&seek, Qt::LeftButton, {}, QPoint(100, 10));
    QTest::mouseMove(&seek, QPoint(250, 10));
    QTest::mouseRelease(&seek, Qt::LeftButton, {}, QPoint(250, 10));
    // The click at 100 of 200 gives 0.5, finished. The later press reports nothing by itself; the
    // move to 250 is held to 1.0 and unfinished, and the release repeats 1.0 as finished.
    EXPECT_EQ(reports, (QList<std::pair<double, bool>>{{0.5, true}, {1.0, false}, {1.0, true}}));
}

TEST(MasonryGrid, ColumnsStaggerAndTheHeightIsTheLowestCard) {
    // Two columns share the width with a gap of 16: (216 - 16) / 2 = 100 each. The factors give
    // heights of 100 and 80. The left column is tall then short, the right short then tall, so
    // both end at 100 + 16 + 80 = 196.
    const auto four = MasonryGrid::layout(4, 216, 1.0, 0.8);
    ASSERT_EQ(four.cards.size(), 4);
    EXPECT_EQ(four.cards[1], QRectF(116, 0, 100, 80));
    EXPECT_EQ(four.cards[3], QRectF(116, 96, 100, 100)) << "the right column's second card, tall";
    EXPECT_EQ(four.height, 196);
    const auto three = MasonryGrid::layout(3, 216, 1.0, 0.8);
    // The third card would be short if a fourth stood beside it. Alone in its row it is tall, so
    // the left column ends at 116 + 100 = 216.
    EXPECT_EQ(three.cards[2], QRectF(0, 116, 100, 100)) << "an odd last card is tall";
    EXPECT_EQ(three.height, 216) << "no overflow: the bottom of the laid-out cards";
    const auto one = MasonryGrid::layout(1, 216, 1.0, 0.8);
    EXPECT_EQ(one.height, 100);
    // A width of 16 is used up by the gap alone; smaller, negative and NaN widths must also give
    // empty cards rather than negative sizes.
    for (double w : {16.0, 0.0, -5.0, std::nan("")})
        EXPECT_EQ(MasonryGrid::layout(4, w, 1.0, 0.8).cards[3].size(), QSizeF(0, 0)) << w;
    EXPECT_EQ(MasonryGrid::layout(0, 216, 1.0, 0.8).height, 0);
}

TEST(ZanthChipsFilter, LabelsSelectionAndScrollingTheChosenChipIntoView) {
    KitContext kit;
    kit.setOptimizedGraphics(true);
    QStringList picked;
    ZanthChipsFilter::Settings settings;
    for (int i = 0; i < 12; ++i)
        settings.items << ZanthChipsFilter::Item{QStringLiteral("value%1").arg(i),
                                                 i == 0 ? std::nullopt
                                                        : std::optional(QStringLiteral("Фильтр %1").arg(i))};
    // The last of twelve chips lies beyond the 300 px width, so showing it takes a scroll.
    settings.selected = "value11";
    settings.onSelected = [&picked](const QString& v) { picked << v; };
    ZanthChipsFilter filter(kit, settings);
    filter.resize(300, 48);
    filter.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&filter));
    QCoreApplication::processEvents();
    EXPECT_EQ(filter.chips()[0]->label()->text(), "value0") << "no label: the value's text";
    EXPECT_TRUE(filter.chips()[11]->isSelected());
    const QWidget* last = filter.chips()[11];
    // QRect::right() is the last pixel inside, hence the + 1. The chip's right edge meets the
    // viewport's: a chip ending at 1000 in a viewport of 300 needs an offset of 700.
    EXPECT_EQ(filter.scrollOffset(), last->geometry().right() + 1 - filter.scrollArea()->viewport()->width());
    // Tapping the chip that is already selected still reports its value.
    QTest::mouseClick(filter.chips()[11]->surface(), Qt::LeftButton);
    EXPECT_EQ(picked, QStringList{"value11"});
}

TEST(StatsLine, LikeColoursFollowTheSummaryAndTheShareOrViewsSlot) {
    KitContext kit;
    UserActionsSummary summary;
    summary.setLikesCount(3);
    summary.setViewsCount(40);
    int likes = 0;
    StatsLine::Settings settings;
    settings.news.triggerLike = [&likes] { ++likes; };
    StatsLine row(kit, summary, settings);
    EXPECT_EQ(row.shareButton(), nullptr);
    ASSERT_NE(row.viewsCount(), nullptr);
    EXPECT_EQ(row.viewsCount()->text(), "40");
    EXPECT_EQ(row.commentLink(), nullptr);
    // The changes go through the row's own summary and are read back without running events, so
    // the row has to update within the setters.
    row.summary().setIsLiked(true);
    row.summary().setLikesCount(4);
    EXPECT_EQ(row.likeButton()->shownIconColour(), QColor(0xFF42AB44));
    EXPECT_EQ(row.likesCount()->style().colour, QColor(0xFF42AB44));
    EXPECT_EQ(row.likesCount()->text(), "4");
    // Views and the share button take the same slot: once onShare is set, the views count is no
    // longer built.
    settings.onShare = [] {};
    settings.hasComments = true;
    StatsLine shared(kit, summary, settings);
    EXPECT_NE(shared.shareButton(), nullptr);
    EXPECT_EQ(shared.viewsCount(), nullptr);
    EXPECT_NE(shared.commentLink(), nullptr);
}
