// The second flavour's popular materials: the five cards' places and sizes, and their links opened
// outside the program, a failure reported with its address.
#include "app/zanth_common/services/settings/settings_fixture.h"
#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/link_helpers.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_dashboard_card.h"
#include "zanth_common/ui/kit/zanth_kit_hooks.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_information/pages/vesk_popular_materials_page.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

namespace zanth::information {
namespace {

// Puts the page on a real chain of link handling with only its far end replaced. A card's tap goes
// through the kit's hook to the link helpers, and from there to a callback that notes the address
// instead of starting a browser.
class VeskMaterialsPage : public ::testing::Test {
protected:
    void SetUp() override {
        settings = testing_support::makeSettings(dir.filePath("prefs.ini"), std::make_shared<InMemorySecureStore>());
        links = std::make_unique<helpers::LinkHelpers>(*settings);
        // The address is noted before the answer is given, so a refused link also lands in
        // `opened`. Returning false is how a test plays a system that cannot open the link.
        links->hooks().openExternal = [this](const QUrl& url) {
            opened << url.toString();
            return !refuse;
        };
        auto* hooks = new ZanthKitHooks(kit);
        hooks->launchUrl = [this](const QString& address) { return links->launchUrl(address); };
        // The addresses have to be filled in before `open`, which hands them to the page's
        // constructor. They differ from one another, so a card wired to the wrong link shows up.
        addresses.universityMap = "https://maps.example.invalid/maps/-/CDqYJWKO";
        addresses.campuses = "https://university.example.invalid/about/kampusy-i-rezhim-raboty.php";
        addresses.freshmanMemo = "https://university.example.invalid/abiturient/pamyatka-pervokursnika.php";
        addresses.adminContacts = "http://www.university.example.invalid/about/contacts.php";
        addresses.university = "http://www.university.example.invalid/about/index.php";
    }
    std::unique_ptr<VeskPopularMaterialsPage> open(int width) {
        auto page = std::make_unique<VeskPopularMaterialsPage>(kit, addresses);
        page->resize(width, 1000);
        page->show();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        return page;
    }

    // Members are destroyed in reverse order, so the directory outlives the settings whose file
    // lies in it, and the link helpers outlive the kit whose hook calls them.
    QTemporaryDir dir;
    std::shared_ptr<Settings> settings;
    std::unique_ptr<helpers::LinkHelpers> links;
    KitContext kit;
    VeskPopularMaterials addresses;
    QStringList opened;
    bool refuse = false;
};

TEST_F(VeskMaterialsPage, FiveCardsStandInTwoColumnsAboveTheWideOneAtAnyWidth) {
    for (int width : {800, 360}) {
        SCOPED_TRACE(width);
        auto page = open(width);
        const QList<ZanthDashboardCard*> cards = page->cards();
        ASSERT_EQ(cards.size(), 5);
        QStringList titles;
        QList<QRect> at;
        for (ZanthDashboardCard* card : cards) {
            titles << card->titleView()->text();
            // Positions are mapped to the page, so cards with different parent widgets can be
            // compared in one set of coordinates.
            at << QRect(card->mapTo(page.get(), QPoint()), card->size());
        }
        EXPECT_EQ(titles, (QStringList{"Карта университета", "Кампусы и режим работы", "Памятка первокурсника",
                                       "Контакты администрации", "Об учебном заведении"}));
        // 24 pixels are kept on both sides and 16 between the columns. A width of 800 gives 752
        // and halves of 368; a width of 360 gives 312 and 148. The halves may be one pixel off.
        const int m = width - 48;
        const int half = (m - 16) / 2;
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(at[i].width(), half, 1) << i;
        EXPECT_EQ(at[4].width(), m);
        // Cards 0 and 1 form the left column, 2 and 3 the right. Their heights are swapped, so
        // both columns come to 120 + 20 + 150 = 290 and the wide card starts 20 below either.
        EXPECT_EQ((QList<int>{at[0].height(), at[1].height(), at[2].height(), at[3].height(), at[4].height()}),
                  (QList<int>{120, 150, 150, 120, 80}));
        EXPECT_EQ(at[0].left(), 24);
        // `right()` and `bottom()` give the last pixel inside a rectangle, so the true gap is the
        // difference less one.
        EXPECT_EQ(at[2].left() - at[0].right() - 1, 16) << "the columns keep their gap";
        EXPECT_EQ(at[0].top(), at[2].top()) << "their tops aligned";
        EXPECT_EQ(at[1].top() - at[0].bottom() - 1, 20);
        EXPECT_EQ(at[3].top() - at[2].bottom() - 1, 20);
        EXPECT_EQ(at[4].top() - std::max(at[1].bottom(), at[3].bottom()) - 1, 20);
        EXPECT_EQ(cards[0]->surface()->accessibleName(), "Карта университета");
        EXPECT_EQ(cards[0]->surface()->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    }
}

TEST_F(VeskMaterialsPage, EachTapOpensItsLinkAndAFailureNamesTheAddress) {
    auto page = open(600);
    for (ZanthDashboardCard* card : page->cards())
        card->surface()->trigger();
    page->cards()[0]->surface()->trigger();
    EXPECT_EQ(opened, (QStringList{addresses.universityMap, addresses.campuses, addresses.freshmanMemo,
                                   addresses.adminContacts, addresses.university, addresses.universityMap}))
        << "a second tap opens the link again";

    QObject context;
    QStringList failures;
    // Subscribed after the successful taps, so the list holds only failures that come from here
    // on.
    Subscription subscription = EventBus::instance().subscribe<AppException>(
        &context, [&failures](const AppException& e) { failures << e.message.value_or(QString()); });
    refuse = true;
    page->cards()[3]->surface()->trigger();
    // Lets a report that was queued rather than delivered at once arrive before the check.
    QCoreApplication::processEvents();
    EXPECT_EQ(failures, QStringList{"Не удалось открыть ссылку " + addresses.adminContacts});
    EXPECT_EQ(page->cards().size(), 5) << "the page stays as it was";
}

} // namespace
} // namespace zanth::information
