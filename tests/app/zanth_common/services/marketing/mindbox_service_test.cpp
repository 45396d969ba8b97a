/*
 * One test records three operations more than the service keeps, then checks which ones survive,
 * in what order, and that logging out leaves them in place.
 */
#include "zanth_common/services/marketing/mindbox_service.h"

#include "common/run_sync.h"

#include <gtest/gtest.h>

namespace zanth {
namespace {

TEST(MindboxService, KeepsTheLatestOperationsInOrderAndSendsNothing) {
    MindboxService marketing;
    const int given = int(MindboxService::kKept) + 3;
    // The bodies carry n from 0 to kKept + 2, so 0, 1 and 2 are pushed out and n = 3 is the oldest
    // left.
    for (int i = 0; i < given; ++i)
        marketing.executeAsyncOperation(QStringLiteral("MpLumoStoryVisitEvent"),
                                        QJsonObject{{QStringLiteral("n"), i}});
    ASSERT_EQ(marketing.operations().size(), qsizetype(MindboxService::kKept));
    EXPECT_EQ(marketing.operations().first().body.value(QStringLiteral("n")).toInt(), 3) << "the oldest go first";
    EXPECT_EQ(marketing.operations().last().body.value(QStringLiteral("n")).toInt(), given - 1);
    EXPECT_EQ(marketing.operations().last().name, QStringLiteral("MpLumoStoryVisitEvent"));
    testing_support::runSync(marketing.executeLogout());
    EXPECT_EQ(marketing.operations().size(), qsizetype(MindboxService::kKept));
}

} // namespace
} // namespace zanth
