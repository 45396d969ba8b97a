// The seller's contact card of an ad: its name and contacts read on its panel in both themes.
#include "zanth_billboards/ui/billboard_user_contact_card.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/app_fonts.h"
#include "zanth_common/ui/theme/theme_palette.h"

#include <gtest/gtest.h>

using namespace zanth;
using zanth::billboards::BillboardUserContactCard;

namespace {

// Builds the card once for each brightness, takes the fill of its surface as the background, and
// requires a contrast ratio of at least 4.5 between that fill and the colour of each TextView
// found under the card. The surface is looked up by object name, so renaming it fails the test
// before any colour is compared.
TEST(BillboardUserContactCard, ItsTextsReadOnItsPanelInBothThemes) {
    registerAppFonts();
    ZanthUser user;
    user.upn = QStringLiteral("ivan.petrov@go.lumo.test");
    user.surname = QStringLiteral("Петров");
    user.name = QStringLiteral("Иван");
    user.email = QStringLiteral("Ivan.Petrov@go.lumo.test");
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
        SCOPED_TRACE(brightness == Brightness::dark ? "dark" : "light");
        KitContext kit(brightness);
        BillboardUserContactCard card(kit, user, {});
        auto* surface = card.findChild<InkSurface*>(QStringLiteral("BillboardUserContactCardSurface"));
        ASSERT_TRUE(surface);
        // The fill is optional and is dereferenced just below. A failed ASSERT leaves the whole
        // test, so a failure in the light pass skips the dark one too.
        ASSERT_TRUE(surface->decoration().fill);
        const QColor panel = *surface->decoration().fill;
        const QList<TextView*> texts = card.findChildren<TextView*>();
        // With an empty list the loop would pass without comparing anything.
        ASSERT_FALSE(texts.isEmpty());
        for (TextView* text : texts)
            EXPECT_GE(contrastRatio(text->style().colour.rgba(), panel.rgba(), kit.theme().colors().background), 4.5)
                << text->shownText().toStdString() << ": " << text->style().colour.name().toStdString() << " on "
                << panel.name().toStdString();
    }
}

} // namespace
