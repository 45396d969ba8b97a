// The profile page's update banner over a store-version checker of the test's own: shown only for
// an answer that allows an update, with the store's version, and opening the store page.
#include "common/run_sync.h"
#include "zanth_common/services/platform/store_version_checker.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_info_banner.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_profile/profile/pages/profile_page.h"

#include <gtest/gtest.h>

#include <QCoroTimer>
#include <chrono>
#include <QTimer>

#include <memory>

using namespace zanth;
using namespace zanth::profile;

namespace {

// Feeds the profile page a store answer chosen by the test, at once or after a delay, and checks
// whether the update banner appears. The page gets the checker as two callbacks, one that asks for
// the status and one that opens the store. The checker counts questions and keeps the package ids
// it was asked to open, so a test can read them after the page has acted.
class FakeStoreChecker : public StoreVersionChecker {
public:
    QCoro::Task<std::optional<StoreVersionStatus>> status() override {
        ++asked;
        // With no delay the coroutine ends without suspending; with one, the answer is read after
        // the sleep, so the checker must live until then.
        if (delayMs > 0) {
            auto sleeping = QCoro::sleepFor(std::chrono::milliseconds(delayMs));
            co_await std::move(sleeping);
        }
        co_return answer;
    }
    void openStorePage(const QString& androidPackageId, const QString&) override { opened << androidPackageId; }

    std::optional<StoreVersionStatus> answer;
    int delayMs = 0;
    int asked = 0;
    QStringList opened;
};

// A null checker leaves both callbacks unset. The lambdas hold the bare pointer, so the checker
// has to outlive the page.
ProfilePagesContext pageContext(KitContext& kit, FakeStoreChecker* checker) {
    ProfilePagesContext c;
    c.kit = &kit;
    if (checker) {
        c.checkStoreVersion = [checker] { return checker->status(); };
        c.openStore = [checker] { checker->openStorePage(QStringLiteral("invalid.example.mainhall"), QString()); };
    }
    return c;
}

// Runs two turns of the event loop first so the page can take the answer in. Gives null when there
// is no banner.
ZanthInfoBanner* bannerOf(ProfilePage& page) {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return page.findChild<ZanthInfoBanner*>();
}

TEST(ProfileUpdateBanner, ShowsOnlyWhenTheStoreAllowsAnUpdate) {
    KitContext kit;
    struct Case {
        bool checker;
        std::optional<StoreVersionStatus> answer;
        // A newer version number alone is not enough: the two 4.3.0 answers differ only in the
        // flag, and just the one with true gives a banner.
        bool banner;
    } cases[] = {
        {false, std::nullopt, false},
        {true, std::nullopt, false},
        {true, StoreVersionStatus{QStringLiteral("4.3.0"), false}, false},
        {true, StoreVersionStatus{QStringLiteral("4.3.0"), true}, true},
    };
    for (const Case& k : cases) {
        // Declared before the page, so it is destroyed after it.
        FakeStoreChecker checker;
        checker.answer = k.answer;
        ProfilePage page(pageContext(kit, k.checker ? &checker : nullptr));
        ZanthInfoBanner* banner = bannerOf(page);
        EXPECT_EQ(banner != nullptr, k.banner) << k.checker << k.answer.has_value();
        EXPECT_EQ(checker.asked, k.checker ? 1 : 0);
        if (!banner)
            continue;
        EXPECT_EQ(banner->messageView()->text(), QStringLiteral("Доступно обновление: 4.3.0"));
        EXPECT_EQ(banner->actionView()->text(), QStringLiteral("Обновить"));
        banner->trigger();
        EXPECT_EQ(checker.opened, QStringList{QStringLiteral("invalid.example.mainhall")});
    }
}

TEST(ProfileUpdateBanner, AnAnswerAfterThePageClosedIsDropped) {
    KitContext kit;
    FakeStoreChecker checker;
    checker.answer = StoreVersionStatus{QStringLiteral("4.3.0"), true};
    checker.delayMs = 50;
    auto page = std::make_unique<ProfilePage>(pageContext(kit, &checker));
    // The page goes while the 50 ms sleep is still pending, so the answer arrives with no page to
    // show it.
    page.reset();
    QTimer done;
    done.setSingleShot(true);
    // 120 ms is well past the 50 ms delay, so the late answer comes while this loop is still
    // handling events. Passing means that nothing crashes then.
    done.start(120);
    while (done.isActive())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(checker.asked, 1);
}

} // namespace
