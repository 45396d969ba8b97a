// The sport page over the stand, built by its route: the newest of the texts with its chat's link,
// the failures it shows, the draft mark, and where its button and its link lead.
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/workspace_state.h"
#include "zanth_common/ui/kit/for_homies_action_button.h"
#include "zanth_common/ui/kit/for_homies_content_wrapper.h"
#include "zanth_common/ui/kit/scale_tap.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_link.h"
#include "zanth_common/ui/kit/zanth_markdown_content.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_sport/pages/for_homies_sport_page.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>

#include <boost/json.hpp>

#include <memory>

namespace zanth::sport {
namespace {

// One path serves two uses: it filters the stand's log of requests, and it tells a scripted reply
// or fault which call to answer.
constexpr const char* kSearch = "/lumo-cms/api/v1/content/search";

// Pumps the Qt event loop in slices of up to 10 ms until the condition holds or the deadline
// passes, so replies and posted events reach the page while the test waits. The condition is
// evaluated at least twice on every path, so it must have no side effects.
bool settleUntil(const std::function<bool()>& done, int ms = 10000) {
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asked once more after the loop, so a condition that came true in the very last slice still
    // counts as success.
    return done();
}

// QTest delivers a click to the exact widget it is given, without looking for a child under the
// point, so the widget that handles presses has to be picked first. The order is the clickable's
// scale tap, then its ink surface, then any ink surface below the control, and the control itself
// when none is found. The control must not be null, since its children are searched.
void tap(QWidget* control) {
    QWidget* stop = control;
    if (auto* clickable = qobject_cast<ZanthClickable*>(control) ? qobject_cast<ZanthClickable*>(control)
                                                                 : control->findChild<ZanthClickable*>())
        stop = clickable->scaleTap() ? static_cast<QWidget*>(clickable->scaleTap())
                                     : static_cast<QWidget*>(clickable->inkSurface());
    else if (auto* ink = control->findChild<InkSurface*>())
        stop = ink;
    QTest::mouseClick(stop, Qt::LeftButton, {}, stop->rect().center());
}

class SportPage : public testing_support::SignedInStand {
protected:
    // The base goes first because the settings object used below comes from it. The pin, the
    // unlocked flag, the initialized workspace and the user are then all in place before a test
    // builds a page.
    void SetUp() override {
        SignedInStand::SetUp();
        settings->setPinCode(QStringLiteral("13579"));
        settings->setUnlocked(true);
        ServiceRegistry::instance().get<WorkspaceState>().setInitialized(true);
        settings->setUser(boost::json::object{{"userPrincipalName", "ivan.petrov@go.lumo.test"}});
    }
    // Takes the complete JSON array as text, brackets included. It has to run before build(),
    // because the page loads its text from the stand once it is built.
    void serve(const std::string& list) {
        stand.control("PUT", "/_stand/content/sport", QByteArray::fromStdString(list));
    }
    // Goes through the registered route instead of the constructor, so a missing route or a
    // builder giving another page type fails the test. The checks are EXPECT because gtest's
    // ASSERT macros cannot be used in a function that returns a value; a failure therefore comes
    // back as null. The caller owns the page.
    std::unique_ptr<ForHomiesSportPage> build() {
        RouteTable& routes = ServiceRegistry::instance().get<ZanthRouter>().routes();
        const int index = routes.indexOf(QStringLiteral("for_homies_sport_page"));
        EXPECT_GE(index, 0);
        // EXPECT_GE does not stop the function, so this return keeps a negative index away from
        // routes.at().
        if (index < 0)
            return nullptr;
        std::unique_ptr<ForHomiesSportPage> page(qobject_cast<ForHomiesSportPage*>(routes.at(index).builder({})));
        EXPECT_TRUE(page);
        if (page) {
            // With this attribute show() still triggers layout and show events, but no window
            // appears on the screen.
            page->setAttribute(Qt::WA_DontShowOnScreen);
            page->resize(800, 1200);
            page->show();
        }
        return page;
    }
    // True after a failed load as well as a successful one, so callers add titleView() or
    // emptyResult() to tell which end was reached.
    static bool settled(ForHomiesSportPage& page) {
        return !page.state().isLoading() && page.frame() && !page.frame()->skeleton();
    }
    // Gives an empty string when there is no failure view or it has no title, so a comparison
    // fails with a message instead of a crash. The frame must already exist, which settled()
    // ensures.
    static QString emptyTitle(ForHomiesSportPage& page) {
        ZanthEmptyResult* empty = page.frame()->emptyResult();
        return empty && empty->titleView() ? empty->titleView()->text() : QString();
    }
};

TEST_F(SportPage, TheNewestOfTheStandsFiveTextsShowsWithItsChatsLink) {
    auto page = build();
    ASSERT_TRUE(page);
    ASSERT_TRUE(settleUntil([&] { return settled(*page) && page->titleView(); }));
    const auto requests = stand.requests(QString::fromUtf8(kSearch));
    ASSERT_EQ(requests.size(), 1u);
    // Both sides are parsed before comparing, so key order and spacing in the body do not matter.
    EXPECT_EQ(boost::json::parse(requests[0].body.toStdString()),
              boost::json::parse(R"({"contentInfo":{"type":"sport"},"pageInfo":{"page":0,"size":5,"sort":[{"direction":"DESC","field":"publishDate"}]}})"));
    EXPECT_EQ(page->titleView()->text(), QStringLiteral("Корпоративный спорт"));
    EXPECT_FALSE(page->frame()->draftMark());
    ASSERT_TRUE(page->discussLink());
    EXPECT_EQ(page->discussLink()->accessibleName(), QStringLiteral("Обсудить в чате"));

    auto& router = ServiceRegistry::instance().get<ZanthRouter>();
    // The router builds the expected location itself, so the comparison does not depend on how
    // Cyrillic values are encoded.
    const QString events = router.namedLocation(QStringLiteral("poster_events_by_category_page"),
                                                {{QStringLiteral("section"), QStringLiteral("Корпоративный спорт")}},
                                                {{QStringLiteral("pageTitle"), QStringLiteral("Все мероприятия")}});
    tap(page->eventsButton());
    ASSERT_TRUE(settleUntil([&] { return router.location() == events; }))
        << router.location().toStdString() << " " << events.toStdString();
    // Going back first means the link is tapped from the sport page again and not from the events
    // location.
    router.pop();
    ASSERT_TRUE(settleUntil([&] { return router.location() != events; }));

    tap(page->discussLink());
    ASSERT_TRUE(settleUntil([&] { return router.location().startsWith(QStringLiteral("/messenger/room/")); }))
        << router.location().toStdString();
}

TEST_F(SportPage, ItemsWithoutAChannelOrTextAndADraft) {
    // The first item has text but no channel, the second has an empty channel, which counts as
    // none, and the third has no status, which is enough for the draft mark.
    const struct {
        const char* item;
        bool link;
        bool draft;
        bool text;
    } cases[] = {
        {R"({"id": 1, "title": "Без чата", "status": "PUBLISH", "additionalAttributes": {"content": "Текст"}})", false, false, true},
        {R"({"id": 1, "title": "Пустой чат", "status": "PUBLISH", "messengerChannelId": ""})", false, false, false},
        {R"({"id": 1, "title": "Черновик", "messengerChannelId": "!corpSport:lumo.test"})", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        serve(std::string("[") + c.item + "]");
        auto page = build();
        ASSERT_TRUE(settleUntil([&] { return settled(*page) && page->titleView(); }));
        EXPECT_EQ(page->discussLink() != nullptr, c.link);
        EXPECT_EQ(page->frame()->draftMark() != nullptr, c.draft);
        // The text widget is expected even for an item without content; only its list of blocks is
        // then empty.
        auto* text = page->findChild<ZanthMarkdownContent*>(QStringLiteral("ForHomiesSportPage__text"));
        ASSERT_TRUE(text);
        EXPECT_EQ(text->textBlocks().isEmpty(), !c.text);
    }
}

TEST_F(SportPage, AnEmptyOrMalformedAnswerShowsTheFailureAndAPullLoadsAgain) {
    // Both replies claim success, so the failure has to come from the data: an empty list, or an
    // object where a list is expected.
    for (const char* reply : {R"({"success": true, "data": []})", R"({"success": true, "data": {"id": 1}})"}) {
        SCOPED_TRACE(reply);
        testsupport::StandScript script;
        script.method = "POST";
        script.path = kSearch;
        script.json = reply;
        stand.script(script);
        auto page = build();
        ASSERT_TRUE(settleUntil([&] { return settled(*page) && page->frame()->emptyResult(); }));
        // A reply the reader refuses names why below the failure text.
        EXPECT_TRUE(emptyTitle(*page).startsWith(QStringLiteral("Не удалось загрузить информацию о спорте")))
            << emptyTitle(*page).toStdString();
        EXPECT_FALSE(page->eventsButton());
        // Clearing the log makes the final count cover the refresh alone. The script is not
        // removed before it, so the test relies on the scripted reply being used up by the first
        // load.
        stand.clearRequests();
        page->frame()->refresh();
        ASSERT_TRUE(settleUntil([&] { return settled(*page) && page->titleView(); }));
        EXPECT_EQ(page->titleView()->text(), QStringLiteral("Корпоративный спорт"));
        EXPECT_EQ(stand.requests(QString::fromUtf8(kSearch)).size(), 1u);
    }
}

TEST_F(SportPage, ALostConnectionOffersTheRetryThatLoadsAgain) {
    // Declared before the subscription, so it outlives the handler that captures it by reference.
    std::vector<std::function<void()>> retries;
    QObject context;
    auto subscription = EventBus::instance().subscribe<NoInternetConnectionException>(
        &context, [&](const NoInternetConnectionException& e) { retries.push_back(e.callback); });
    testsupport::StandScript dropped;
    dropped.path = kSearch;
    dropped.fault = testsupport::StandFault::Drop;
    // The drop is not limited by a count here; it lasts until removeScript() below.
    dropped.times = 0;
    const std::int64_t script = stand.script(dropped);
    auto page = build();
    ASSERT_TRUE(settleUntil([&] { return retries.size() == 1 && !page->state().isLoading(); }));
    EXPECT_TRUE(page->state().error().isEmpty()) << "the failure goes to the no-connection page, not the error view";
    stand.removeScript(script);
    stand.clearRequests();
    // Runs the page's own callback carried by the event. The script must be gone by now, or this
    // load would be dropped too.
    retries.front()();
    ASSERT_TRUE(settleUntil([&] { return settled(*page) && page->titleView(); }));
    EXPECT_EQ(page->titleView()->text(), QStringLiteral("Корпоративный спорт"));
    EXPECT_EQ(stand.requests(QString::fromUtf8(kSearch)).size(), 1u);
}

} // namespace
} // namespace zanth::sport
