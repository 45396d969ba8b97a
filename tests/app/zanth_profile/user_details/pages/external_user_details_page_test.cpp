// The card of a person known by an e-mail address only, and the profile page's way to the
// assistants.
#include "zanth_common/ui/kit/avatar.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_profile/profile/pages/profile_page.h"
#include "zanth_profile/user_details/pages/external_user_details_page.h"

#include <gtest/gtest.h>

using namespace zanth;
using namespace zanth::profile;

// Checks two small pages by looking up their child widgets. The external card is built with and
// without an address and must offer no buttons or rows in either case. The profile page is built
// for both flavours, and counters in its callbacks tell whether it reloaded the assistants and
// opened them.
TEST(ExternalUserDetailsPage, ShowsTheAddressBesideItsInitialsAndNothingToDo) {
    KitContext kit;
    for (const std::optional<QString>& email :
         {std::optional<QString>(QStringLiteral("partner@example.test")), std::optional<QString>()}) {
        int closes = 0;
        ExternalUserDetailsPage page(kit, email, [&closes] { ++closes; });
        EXPECT_EQ(page.findChild<ZanthAppBar*>()->titleView()->text(), QStringLiteral("Данные пользователя"));
        // Without an address the text view still exists and is empty, so the lookup must succeed
        // in both rounds.
        auto* address = page.findChild<TextView*>(QStringLiteral("@idExternalEmail"));
        ASSERT_TRUE(address);
        EXPECT_EQ(address->text(), email.value_or(QString()));
        auto* avatar = page.findChild<Avatar*>();
        ASSERT_TRUE(avatar);
        EXPECT_EQ(avatar->settings().size, 60);
        EXPECT_TRUE(page.findChildren<ZanthActionButton*>().isEmpty());
        EXPECT_TRUE(page.findChildren<ZanthListTile*>().isEmpty());
    }
}

TEST(ProfilePageAssistants, TheOfficeProfileReloadsTheAssistantsAndLeadsToThem) {
    KitContext kit;
    for (const bool vesk : {false, true}) {
        SCOPED_TRACE(vesk ? "Vesk" : "office");
        int reloads = 0;
        int opened = 0;
        ProfilePagesContext c;
        c.kit = &kit;
        ZanthUser user;
        user.upn = QStringLiteral("ivan.petrov@go.lumo.test");
        c.user = user;
        c.isVesk = vesk;
        c.openAssistants = [&opened] { ++opened; };
        c.refreshAssistants = [&reloads] { ++reloads; };
        ProfilePage page(c);
        // No event loop runs between construction and this check, so the reload has to be asked
        // for while the page is being built.
        EXPECT_EQ(reloads, vesk ? 0 : 1);
        auto* row = page.findChild<ZanthListTile*>(QStringLiteral("ProfileAssistantsRow"));
        EXPECT_EQ(row != nullptr, !vesk);
        if (!row)
            continue;
        EXPECT_EQ(row->accessibleName(), QStringLiteral("Ассистенты"));
        // Masks the policy, so any policy that includes Tab passes, such as Qt::StrongFocus.
        EXPECT_EQ(row->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        // The row may be an ink surface itself or hold one inside; either is triggered. If neither
        // is found, the count below stays 0 and the test fails.
        if (auto* surface = qobject_cast<InkSurface*>(row) ? qobject_cast<InkSurface*>(row) : row->findChild<InkSurface*>())
            surface->trigger();
        EXPECT_EQ(opened, 1);
    }
}
