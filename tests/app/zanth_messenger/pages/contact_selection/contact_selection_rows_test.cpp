// The people picker's rows: an employee of the Corvane family carries its label on the picture,
// in the plain rows and in the rows with a check box alike.

#include "zanth_common/services/settings/login_domain.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_messenger/models/user.h"
#include "zanth_messenger/pages/contact_selection/contact_selection_page.h"
#include "zanth_messenger/ui/avatars/messenger_avatar.h"

#include <gtest/gtest.h>

using namespace zanth;
using namespace zanth::messenger;

TEST(ContactSelectionRows, TheCorvaneLabelShowsWithAndWithoutTheCheckBox) {
    KitContext kit;
    const QString corvane = LoginDomainExt::value(LoginDomain::corvane);
    // The id below is built from this value, so the test stops if there is nothing to build from.
    ASSERT_FALSE(corvane.isEmpty());
    MatrixProfile elena;
    // The first character of the domain's value is left out, and the rest becomes the end of the
    // name part, after an underscore.
    elena.userId = QStringLiteral("@elena_") + corvane.mid(1) + QStringLiteral(":lumo.test");
    elena.displayName = QStringLiteral("Орлова Елена");
    MatrixProfile ivan;
    ivan.userId = QStringLiteral("@ivan.petrov_go.lumo.test:lumo.test");
    ivan.displayName = QStringLiteral("Петров Иван");
    // Both profiles are checked before any row is built, so a failure below points to the row and
    // not to how a profile is recognised.
    ASSERT_TRUE(isCorvaneProfile(elena));
    ASSERT_FALSE(isCorvaneProfile(ivan));
    struct Case {
        const MatrixProfile* profile;
        // No value means a row without a check box; false and true mean a box that is clear or
        // ticked.
        std::optional<bool> checked;
        bool labelled;
    };
    // Elena goes through all three states of the box and keeps her label in each, while Ivan shows
    // that a check box alone brings no label.
    for (const Case& c : {Case{&elena, std::nullopt, true}, Case{&elena, false, true}, Case{&elena, true, true},
                          Case{&ivan, false, false}}) {
        SCOPED_TRACE(c.profile->userId.toStdString() + (c.checked ? " with a check box" : ""));
        MatrixProfileListTile row(kit, *c.profile, {}, c.checked);
        // findChild also looks through nested children, so the avatar is found however deep the
        // row places it.
        const auto* avatar = row.findChild<MessengerAvatar*>();
        ASSERT_NE(avatar, nullptr);
        EXPECT_EQ(avatar->showsCorvaneBadge(), c.labelled);
        EXPECT_EQ(row.hasCheckbox(), c.checked.has_value());
    }
}
