// The archive and invitations pages over their stores, without a server.

#include "app/zanth_messenger/models/messenger_fakes.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_retry_view.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/pages/archive/archive_page.h"
#include "zanth_messenger/pages/invitations/room_invitations_page.h"
#include "zanth_messenger/stores/messenger_archived_state.h"
#include "zanth_messenger/ui/room_list/room_list.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace zanth;
using namespace zanth::messenger;

namespace {

void settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace

TEST(ArchivePage, AFailedLoadShowsTheStoresTextWithARetryAndLoadingShowsTheSkeleton) {
    messenger_testing::FakeRoot root;
    KitContext kit;
    MessengerArchivedState archive;
    ArchivePageContext context;
    context.kit = &kit;
    context.archive = &archive;
    ArchivePage page(context);
    page.resize(360, 700);
    settle();
    EXPECT_EQ(page.currentBody(), page.rooms()) << "an empty archive is an empty list";

    archive.setLoading(true);
    settle();
    EXPECT_TRUE(qobject_cast<RoomListSkeleton*>(page.currentBody()));

    archive.setError(QStringLiteral("Сервер недоступен"));
    archive.setLoading(false);
    settle();
    ASSERT_TRUE(page.retryView());
    EXPECT_TRUE(page.currentBody()->isAncestorOf(page.retryView()));
    ASSERT_TRUE(page.retryView()->errorView());
    EXPECT_EQ(page.retryView()->errorView()->text(), "Сервер недоступен");
    EXPECT_TRUE(page.retryView()->retryButton()) << "the retry runs the store's refresh";
}

TEST(RoomInvitationsPage, TextByKindAndTopic) {
    messenger_testing::FakeRoot root;
    auto channel = std::make_shared<Room>(Room::Init{QStringLiteral("!c:s"), std::nullopt, 0, Membership::invite,
                                                     QStringLiteral("Новости")});
    channel->setJoinRules(JoinRules::public_);
    root.add(channel);
    EXPECT_EQ(RoomInvitationsPage::invitationText(*channel), "Вы приглашены в канал");
    channel->setTopic(QStringLiteral("Всё о компании"));
    EXPECT_EQ(RoomInvitationsPage::invitationText(*channel), "Всё о компании");
    auto group = std::make_shared<Room>(Room::Init{QStringLiteral("!g:s"), std::nullopt, 0, Membership::invite,
                                                   QStringLiteral("Группа")});
    group->setJoinRules(JoinRules::invite);
    root.add(group);
    EXPECT_EQ(RoomInvitationsPage::invitationText(*group), "Вы приглашены в группу");
}
