// The business card's sheet: the code for a stored user, the failure text without one.
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_profile/user_details/ui/contact_qr_sheet.h"
#include "zanth_profile/user_details/utils/vcard.h"

#include <gtest/gtest.h>

using namespace zanth;
using namespace zanth::profile;

namespace {

// Builds the sheet twice, once with a user and the vCard text made from that user, once with
// neither, and checks that the code and the failure result exclude each other.
TEST(ContactQrSheet, AStoredUserGetsTheCodeAndNoUserTheFailureText) {
    KitContext kit;
    ZanthUser user;
    user.name = QStringLiteral("Иван");
    user.surname = QStringLiteral("Петров");
    const QString text = contactVCard(user, {QStringLiteral("Люмо"), std::nullopt}, QDateTime::currentDateTime());
    ContactQrSheet shown(kit, user, text);
    EXPECT_TRUE(shown.showsCode());
    EXPECT_FALSE(shown.findChild<ZanthEmptyResult*>());
    // The code's widget has its fixed size of 180 by 180 before the sheet is shown.
    EXPECT_EQ(shown.findChild<QWidget*>(QStringLiteral("@idContactQr"))->size(), QSize(180, 180));

    ContactQrSheet none(kit, std::nullopt, QString());
    EXPECT_FALSE(none.showsCode());
    ASSERT_TRUE(none.findChild<ZanthEmptyResult*>());
    bool said = false;
    // Searches the sheet's text views, so the message may stand in any of them.
    for (auto* view : none.findChildren<TextView*>())
        said = said || view->text() == QStringLiteral("Что-то пошло не так, не удалось загрузить QR-код");
    EXPECT_TRUE(said);
}

} // namespace
