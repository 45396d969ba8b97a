// The like button on the stand's user-actions service, with the kit's own failure dialog.

#include "app/zanth_common/stores/people_stand.h"
#include "support/ui/surface_taps.h"
#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/link_helpers.h"
#include "zanth_common/services/repositories/user_actions_repository.h"
#include "zanth_common/ui/components/content/like_button.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_kit_hooks.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/utils/screen_hooks.h"

#include <gtest/gtest.h>

using namespace zanth;
using namespace testsupport;

namespace {

const QString kLikeEvents = QStringLiteral("/lumo-history-comments-backend/api/v1/events/save");

class LikeOnStand : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        window.resize(800, 600);
        new ZanthKitHooks(kit);
        kit.setCopyToClipboard([this](const QString& text) { copied << text; });
        host = new ZanthOverlayHost(kit, &window);
        modals = std::make_unique<ZanthModals>(kit, *host);
        modals->install(helpers::screenHooks(), links);
        auto& actions = ServiceRegistry::instance().get<UserActionsRepository>();
        state = std::make_unique<LikeStateLocal>(
            5, false, [&actions] { return toBase(actions.setLike("news-7", UserActionsObjType::news)); },
            [&actions] { return toBase(actions.unsetLike("news-7", UserActionsObjType::news)); });
        button = new LikeButton(kit, *state, 20, {}, &window);
        window.show();
    }
    void TearDown() override {
        helpers::screenHooks().showAlertDialog = nullptr;
        modals.reset();
        SignedInStand::TearDown();
    }
    static QCoro::Task<BaseLoadResult> toBase(QCoro::Task<LoadResult<bool>> task) {
        const LoadResult<bool> result = co_await std::move(task);
        co_return static_cast<const BaseLoadResult&>(result);
    }
    // Starts a tap's request and waits for its answer.
    void tapAndWait(std::function<void()> atOnce = {}) {
        auto tapped = trackVoid(state->toggleLike());
        if (atOnce)
            atOnce();
        ASSERT_TRUE(testing_support::waitUntil([&] { return tapped->done; }));
        settle();
    }

    KitContext kit;
    helpers::LinkHooks links;
    QWidget window;
    ZanthOverlayHost* host = nullptr;
    std::unique_ptr<ZanthModals> modals;
    std::unique_ptr<LikeStateLocal> state;
    LikeButton* button = nullptr;
    QStringList copied;
};

} // namespace

TEST_F(LikeOnStand, ALikeShowsAtOnceAndARefusalRestoresItAndOpensTheFailureDialogWithItsId) {
    tapAndWait([&] {
        EXPECT_EQ(button->countView()->text(), "6") << "before the answer";
        EXPECT_EQ(button->shownColour(), QColor(0xFF42AB44));
    });
    EXPECT_EQ(state->count(), 6);
    EXPECT_EQ(stand.requests(kLikeEvents).size(), 1u);

    tapAndWait(); // and back
    EXPECT_EQ(state->count(), 5);

    StandScript refused;
    refused.method = "PUT";
    refused.path = kLikeEvents;
    refused.status = 500;
    refused.json = R"({"success": false, "errors": [{"code": "E500", "message": "Сбой"}]})";
    stand.script(refused);
    settings->setFullSentryCoverage(true); // requests carry an x-request-id
    tapAndWait([&] { EXPECT_EQ(state->count(), 6); });
    const QString sentId = stand.requests(kLikeEvents).back().header(u"x-request-id");
    ASSERT_FALSE(sentId.isEmpty());
    EXPECT_EQ(state->count(), 5) << "restored";
    EXPECT_FALSE(state->isLiked());
    ASSERT_EQ(host->count(), 1) << "the failure dialog";
    EXPECT_FALSE(textsShowing(&window, QStringLiteral("Произошла ошибка")).isEmpty());
    EXPECT_EQ(state->requestId(), sentId);
    QWidget* requestId = labelled(&window, QStringLiteral("x-request-id"));
    ASSERT_NE(requestId, nullptr);
    tap(requestId);
    EXPECT_EQ(copied, QStringList{sentId});
    tap(labelled(&window, QStringLiteral("@idModalBtn")));
    ASSERT_TRUE(testing_support::waitUntil([&] { return host->count() == 0 && state->error().isEmpty(); }));
}

TEST_F(LikeOnStand, ADroppedConnectionPostsOneNoConnectionEventAndNoDialog) {
    testing_support::NoConnectionWatch watch;
    StandScript dropped;
    dropped.method = "PUT";
    dropped.path = kLikeEvents;
    dropped.fault = StandFault::Drop;
    dropped.times = 0; // Qt sends again on a connection closed before any reply
    stand.script(dropped);
    tapAndWait();
    testing_support::drainEvents();
    EXPECT_EQ(state->count(), 5);
    EXPECT_FALSE(state->isLiked());
    EXPECT_EQ(watch.count, 1);
    EXPECT_EQ(host->count(), 0);
}
