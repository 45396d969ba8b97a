// The insurance pages offscreen: the list's rows by user, each opening its kind's detail.
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/kit/zanth_menu_list_tile.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_dms_and_insurance/pages/dms_and_insurance_page.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

namespace zanth::dms {
namespace {

// Opens the list page once for an ordinary user and once for a marketplace user, and compares the
// row titles in order. It then presses Return on the rows from top to bottom and collects the
// kinds passed to openDetail. That list must equal shownKinds() for the same user, so a row wired
// to another kind or a changed order fails.
TEST(DmsAndInsuranceListPage, ShowsTheKindsOfTheUserAndEachRowOpensItsOwn) {
    struct Case {
        bool marketplace;
        QStringList titles;
    };
    // A marketplace user gets only the first two of the four kinds.
    const Case cases[] = {
        {false,
         {"Полис ДМС", "Полис выезжающих за рубеж", "Страхование от несчастных случаев", "Страхование жизни"}},
        {true, {"Полис ДМС", "Полис выезжающих за рубеж"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marketplace);
        KitContext kit;
        // Declared before the page, because the page's callback holds a reference to it.
        QList<DmsAndInsuranceType> opened;
        DmsAndInsurancePage::Settings s;
        s.marketPlaceUser = c.marketplace;
        s.openDetail = [&opened](DmsAndInsuranceType type) { opened << type; };
        DmsAndInsurancePage page(kit, s);
        page.resize(639, 900);
        page.show();
        QCoreApplication::processEvents();
        QStringList titles;
        for (ZanthMenuListTile* row : page.rows()) {
            titles << row->titleView()->text();
            // The surface carries the row's title as its accessible name, so assistive tools
            // announce the same text that is shown.
            EXPECT_EQ(row->clickable()->inkSurface()->accessibleName(), row->titleView()->text());
            EXPECT_TRUE(row->isVisible());
        }
        EXPECT_EQ(titles, c.titles);
        for (ZanthMenuListTile* row : page.rows()) {
            InkSurface* surface = row->clickable()->inkSurface();
            EXPECT_EQ(surface->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
            QTest::keyClick(surface, Qt::Key_Return);
        }
        EXPECT_EQ(opened, DmsAndInsurancePage::shownKinds(c.marketplace)) << "each row opens its own kind, by keys";
    }
}

} // namespace
} // namespace zanth::dms
