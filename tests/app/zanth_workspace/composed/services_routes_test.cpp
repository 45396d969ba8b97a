// The services tab and the benefits pages as the program builds them over the stand: the facts
// come from the settings, the stored user and the deployment at each build, and the taps reach
// the router and the link opener.

#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "zanth_common/router/feature_module.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/link_helpers.h"
#include "zanth_common/services/settings/login_domain.h"
#include "zanth_common/stores/home/home_sources.h"
#include "zanth_common/stores/workspace_state.h"
#include "zanth_common/ui/kit/for_homies_content_wrapper.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/scale_tap.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/kit/zanth_dashboard_card.h"
#include "zanth_common/ui/kit/zanth_menu_list_tile.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/utils/screen_hooks.h"
#include "zanth_workspace/for_homies/pages/for_homies_pages.h"
#include "zanth_workspace/for_homies/stores/donors_state_local.h"
#include "zanth_workspace/services/pages/services_page.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace zanth;
using namespace zanth::workspace;

namespace {

// Builds the services tab and the benefits pages through the route table's builders and checks
// what they show and where taps lead. Before each test the fixture unlocks the settings, marks the
// workspace as initialised, stores a user and goes to the services route. A page made by build()
// belongs to the test and lives apart from the router's navigation, so a test can change a fact
// and build again, or tap and then read the router's location. Objects in the service registry are
// shared by the test and the program's code, and through them a test changes what a page will do.
const QString kTravel = QStringLiteral("https://travel.example.invalid/search/?region=RU-MOW&certificate=1");

class ServicesOverStand : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        auto deployment = testing_support::standDeployment(stand);
        // These links give the travel tile its address and the second line of its title; with a
        // deployment that lacks them, the tile is absent.
        deployment["links"] = {{"travel", kTravel.toStdString()}, {"travelTitle", "Свои Края"}};
        testing_support::useDeployment(deployment);
        // Unlocked and started up: the router's guards let the workspace through.
        settings->setPinCode(QStringLiteral("13579"));
        settings->setUnlocked(true);
        ServiceRegistry::instance().get<WorkspaceState>().setInitialized(true);
        signInAs(QStringLiteral("ivan.petrov"), LoginDomain::go);
        router().go(QStringLiteral("/services"));
        settle();
    }

    static ZanthRouter& router() { return ServiceRegistry::instance().get<ZanthRouter>(); }
    // Eight rounds, because handling one event may queue another. It does not wait for time to
    // pass, so slower results need a loop around it or qWait.
    static void settle() {
        for (int i = 0; i < 8; ++i)
            QCoreApplication::processEvents();
    }
    // Replaces the whole stored user. Login and domain travel together in one name, so changing
    // either one changes what the next build reads.
    void signInAs(const QString& login, LoginDomain domain) {
        settings->setUser(boost::json::object{
            {"userPrincipalName", (login + LoginDomainExt::value(domain)).toStdString()}});
    }
    // Finds the builder by the route's name, such as services_page, not by its path, and calls it
    // with an empty RouterState. The router does not move, and a page built earlier stays alive
    // beside the new one until its owner lets it go.
    template <typename Page> std::unique_ptr<Page> build(const char* route) {
        RouteTable& routes = router().routes();
        const int index = routes.indexOf(QString::fromLatin1(route));
        EXPECT_GE(index, 0) << route;
        QWidget* built = routes.at(index).builder(RouterState{});
        auto* page = qobject_cast<Page*>(built);
        EXPECT_NE(page, nullptr) << route;
        std::unique_ptr<Page> owned(page);
        owned->setAttribute(Qt::WA_DontShowOnScreen);
        owned->resize(920, 2600);
        owned->show();
        settle();
        return owned;
    }
    // Titles keep the order of the page's tiles, and a line break inside a title stays in the
    // text, so expected strings must contain it.
    static QStringList titles(const ServicesPage& page) {
        QStringList found;
        for (ZanthDashboardCard* card : page.tiles())
            found << card->titleView()->text();
        return found;
    }
    // The title must match exactly, line break included. Null means there is no such tile, which
    // tap() reports as a failure instead of crashing.
    static ZanthDashboardCard* tile(const ServicesPage& page, const QString& title) {
        for (ZanthDashboardCard* card : page.tiles())
            if (card->titleView()->text() == title)
                return card;
        return nullptr;
    }
    // The assertion leaves only this function: after a missing tile the test goes on, and its next
    // check of the location is likely to fail too.
    static void tap(ZanthDashboardCard* card) {
        ASSERT_NE(card, nullptr);
        QTest::mouseClick(card->surface(), Qt::LeftButton, Qt::NoModifier, card->surface()->rect().center());
        settle();
    }
};

TEST_F(ServicesOverStand, EachBuildReadsTheSettingsUserAndDeploymentOfThatMoment) {
    signInAs(QStringLiteral("ivan.petrov"), LoginDomain::go);
    auto first = build<ServicesPage>("services_page");
    QStringList shown = titles(*first);
    EXPECT_TRUE(shown.contains("Почта"));
    EXPECT_TRUE(shown.contains("Здоровье"));
    EXPECT_TRUE(shown.contains("Путешествия\nСвои Края"));
    EXPECT_FALSE(shown.contains("Опросы NEW"));

    settings->setMailEnabled(false);
    settings->setLegacyQuizzesEnabled(true);
    // The health tile depends on the user's domain: it shows for both accounts of the go domain
    // below and above, and is gone for this domain and when no user is stored.
    signInAs(QStringLiteral("elena.orlova"), LoginDomain::corvane);
    // titles() copies the strings, so the temporary page may be destroyed at the end of this
    // statement.
    shown = titles(*build<ServicesPage>("services_page"));
    EXPECT_FALSE(shown.contains("Почта"));
    EXPECT_FALSE(shown.contains("Здоровье"));
    EXPECT_TRUE(shown.contains("Опросы NEW"));

    // The marketplace's demonstration account, and a deployment without the travel service.
    signInAs(Settings::marketPlaceLogin(), LoginDomain::go);
    auto deployment = testing_support::standDeployment(stand);
    testing_support::useDeployment(deployment);
    shown = titles(*build<ServicesPage>("services_page"));
    EXPECT_FALSE(shown.contains("Личное страхование"));
    // filter() matches any part of a title, so the travel tile would be found with or without its
    // second line.
    EXPECT_FALSE(shown.filter("Путешествия").size());
    EXPECT_TRUE(shown.contains("Здоровье"));

    // With no user the insurance tile is back, since it is the marketplace account that hides it,
    // while the health tile needs a user of the right domain.
    settings->setUser(std::nullopt);
    shown = titles(*build<ServicesPage>("services_page"));
    EXPECT_FALSE(shown.contains("Здоровье"));
    EXPECT_TRUE(shown.contains("Личное страхование"));
}

TEST_F(ServicesOverStand, TilesPushTheirRoutesAndTheCalendarItsTab) {
    signInAs(QStringLiteral("ivan.petrov"), LoginDomain::go);
    auto page = build<ServicesPage>("services_page");
    tap(tile(*page, QStringLiteral("Заявки\nи справки")));
    EXPECT_TRUE(router().isCurrentRoute(QStringLiteral("self_services_workspace")));
    EXPECT_EQ(router().location(), QStringLiteral("/services/self-services"));
    // Taps push below the current place, as in /services/self-services, so the router returns to
    // /services before the next one. The page itself is owned by the test and can be tapped again.
    router().go(QStringLiteral("/services"));
    settle();
    tap(tile(*page, QStringLiteral("Льготы и программы для сотрудников")));
    EXPECT_EQ(router().location(), QStringLiteral("/services/for-homies-privileges-main"));
    router().go(QStringLiteral("/services"));
    settle();
    // The calendar opens as its tab.
    tap(tile(*page, QStringLiteral("Календарь")));
    settle();
    // The calendar is not pushed below /services: the location changes to its own root, and the
    // current tab has to follow.
    EXPECT_EQ(router().location(), QStringLiteral("/calendar"));
    EXPECT_EQ(ServiceRegistry::instance().get<WorkspaceState>().currentTab(), Tabs::calendar);
}

// A feature's module adds its tile: it closes the last section and pushes the feature's route.
TEST_F(ServicesOverStand, AModulesTileClosesTheLastSectionAndPushesItsRoute) {
    // A reference to the registry's own object, so a tile added through it appears in the next
    // build without registering anything again.
    auto& added = ServiceRegistry::instance().get<FeatureServicesTiles>();
    // The last member is a route's name, not a path: information leads to /services/information.
    added.tiles.push_back({QStringLiteral("Справочник"), QString(), 78, QStringLiteral("information")});
    auto page = build<ServicesPage>("services_page");
    const QStringList shown = titles(*page);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), QStringLiteral("Справочник")) << shown.join(", ").toStdString();
    tap(tile(*page, QStringLiteral("Справочник")));
    EXPECT_EQ(router().location(), QStringLiteral("/services/information"));
    // A route the program does not declare goes nowhere, and nothing ends.
    added.tiles.push_back({QStringLiteral("Нигде"), QString(), 78, QStringLiteral("no_such_page")});
    router().go(QStringLiteral("/services"));
    settle();
    // Built anew because the tile was added after the first page was made.
    auto again = build<ServicesPage>("services_page");
    tap(tile(*again, QStringLiteral("Нигде")));
    EXPECT_EQ(router().location(), QStringLiteral("/services"));
}

// Vesk's services: its own section of tiles.
class VeskServicesOverStand : public ServicesOverStand {
protected:
    // Set in the constructor because GoogleTest runs SetUp() after it, so the inherited set-up
    // already sees this flavour.
    VeskServicesOverStand() { flavour = App::vesk; }
};

TEST_F(VeskServicesOverStand, ThePostersTileOpensThePoster) {
    auto page = build<ServicesPage>("services_page");
    ASSERT_TRUE(titles(*page).contains(QStringLiteral("Афиша"))) << titles(*page).join(", ").toStdString();
    tap(tile(*page, QStringLiteral("Афиша")));
    EXPECT_EQ(router().location(), QStringLiteral("/services/poster-events"));
    EXPECT_TRUE(router().isCurrentRoute(QStringLiteral("poster_events")));
}

// The Dazez Notes password as the calendar's module would report it.
class PasswordSource final : public HomeDazezNotesSource {
public:
    // Finishes at once and leaves the property alone, so only the test decides whether a password
    // is required.
    QCoro::Task<void> checkPasswordRequirement() override { co_return; }
    // Hands out the live property, so a later change of required is seen without replacing the
    // source. The pointer is valid only as long as this object lives.
    QBindable<bool> bindablePassEntryRequired() override { return &required; }
    QProperty<bool> required{true};
};

TEST_F(ServicesOverStand, TheMailTileAsksForTheDazezPasswordFirstOnceItsSourceIsThere) {
    // Built once, before any source exists. The same page later asks for the password, so the
    // source has to be noticed after the build.
    auto page = build<ServicesPage>("services_page");
    // Nobody reports on Dazez Notes: the mailbox opens.
    tap(tile(*page, QStringLiteral("Почта")));
    EXPECT_TRUE(router().isCurrentRoute(QStringLiteral("mailbox_page")));
    router().go(QStringLiteral("/services"));
    settle();
    auto source = std::make_shared<PasswordSource>();
    ServiceRegistry::instance().get<FeatureSources>().dazezNotes = source;
    // The dialog shows in the window's layer; the page stays where it was.
    QWidget window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(800, 600);
    // The window owns the host as its child, and the modals are built on that host, so they should
    // not be used once the window is gone.
    auto* host = new ZanthOverlayHost(ServiceRegistry::instance().get<KitContext>(), &window);
    ServiceRegistry::instance().registerSingleton<ZanthModals>(
        std::make_shared<ZanthModals>(ServiceRegistry::instance().get<KitContext>(), *host));
    window.show();
    tap(tile(*page, QStringLiteral("Почта")));
    // Waits up to 20 times 20 ms, about 400 ms, and stops as soon as the dialog exists. The checks
    // after the loop report the failure if it never appears.
    for (int i = 0; i < 20 && !window.findChild<ZanthAlertDialog*>(); ++i)
        QTest::qWait(20);
    EXPECT_EQ(router().location(), QStringLiteral("/services"));
    ASSERT_TRUE(window.findChild<ZanthAlertDialog*>());
    QStringList shown;
    for (TextView* text : window.findChildren<TextView*>())
        shown << text->text();
    EXPECT_TRUE(shown.contains(QStringLiteral("Введите пароль для Dazez Notes")))
        << shown.join('|').toStdString();
    // Unregistered while the window still exists, so that the registry does not keep modals whose
    // host has been destroyed.
    ServiceRegistry::instance().unregister<ZanthModals>();
    // The same source stays registered; its changed value alone lets the next tap through to the
    // mailbox.
    source->required = false;
    tap(tile(*page, QStringLiteral("Почта")));
    EXPECT_TRUE(router().isCurrentRoute(QStringLiteral("mailbox_page")));
    // The registry's object is shared, so the source is taken out again when the test is done with
    // it.
    ServiceRegistry::instance().get<FeatureSources>().dazezNotes.reset();
}

// Where no browser is installed the system opens nothing: the failure is posted, and the window
// says so and offers the link for copying.
TEST_F(ServicesOverStand, AnOutsideAddressThatCannotOpenPostsItsFailureAndOffersTheLink) {
    signInAs(QStringLiteral("ivan.petrov"), LoginDomain::go);
    QStringList opened;
    // Records the address and answers false, which the link opener takes as a failure to open. No
    // browser is started.
    ServiceRegistry::instance().get<helpers::LinkHelpers>().hooks().openExternal =
        [&opened](const QUrl& url) {
            opened << url.toString();
            return false;
        };
    // The window's layer, wired to the link opener as the program wires it.
    QWidget window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(800, 600);
    auto* host = new ZanthOverlayHost(ServiceRegistry::instance().get<KitContext>(), &window);
    auto& links = ServiceRegistry::instance().get<helpers::LinkHelpers>();
    auto modals = std::make_shared<ZanthModals>(ServiceRegistry::instance().get<KitContext>(), *host, &links);
    modals->install(helpers::screenHooks(), links.hooks());
    window.show();
    QStringList failures;
    // Listens for the base exception type and keeps each message, with empty text for an exception
    // that has none. Comparing the whole list later also shows that the failure was posted exactly
    // once.
    QObject context;
    const Subscription listening = EventBus::instance().subscribe<AppException>(
        &context, [&failures](const AppException& e) { failures << e.message.value_or(QString()); });
    auto page = build<ServicesPage>("services_page");
    tap(tile(*page, QStringLiteral("Путешествия\nСвои Края")));
    settle();
    EXPECT_EQ(opened, QStringList{kTravel});
    EXPECT_EQ(failures, QStringList{QStringLiteral("Не удалось открыть ссылку ") + kTravel});
    // isVisibleTo() leaves out texts that are hidden somewhere between themselves and the window,
    // so only what the window would really show is collected.
    const auto shownTexts = [&window] {
        QStringList shown;
        for (TextView* text : window.findChildren<TextView*>())
            if (text->isVisibleTo(&window))
                shown << text->text();
        return shown;
    };
    // Up to 50 calls of settle(), ending as soon as the dialog's title is there. The loop itself
    // checks nothing; the expectations after it do.
    for (int i = 0; i < 50 && !shownTexts().contains(QStringLiteral("Ссылка не открылась")); ++i)
        settle();
    const QStringList shown = shownTexts();
    EXPECT_TRUE(shown.contains(QStringLiteral("Ссылка не открылась"))) << shown.join('|').toStdString();
    EXPECT_TRUE(shown.contains(kTravel)) << shown.join('|').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Скопировать ссылку"))) << shown.join('|').toStdString();
    // The hooks belong to objects that outlast this test, while the modals and the window are its
    // locals, so the hooks are emptied before those go.
    links.hooks().offerCopy = nullptr;
    links.hooks().showSnackBar = nullptr;
    helpers::screenHooks().showAlertDialog = nullptr;
}

// The row's pressable surface: the one Tab stops at.
QWidget* stopOf(ZanthMenuListTile* row) {
    ZanthClickable* clickable = row->clickable();
    // The scale-tap surface is taken when there is one, otherwise the ink surface. Both are cast
    // because the two branches need a common type.
    return clickable->scaleTap() ? static_cast<QWidget*>(clickable->scaleTap())
                                 : static_cast<QWidget*>(clickable->inkSurface());
}

TEST_F(ServicesOverStand, TheBenefitsMenuHasFourRowsAndTheMarketplaceAccountThree) {
    const auto rowTitles = [](const ForHomiesPrivilegesMain& menu) {
        QStringList found;
        for (ZanthMenuListTile* row : menu.rows())
            found << row->titleView()->text();
        return found;
    };
    signInAs(QStringLiteral("ivan.petrov"), LoginDomain::go);
    auto menu = build<ForHomiesPrivilegesMain>("for_homies_privileges_main");
    EXPECT_EQ(rowTitles(*menu), QStringList({"Личное страхование", "Материальная помощь", "Скидки и льготы",
                                             "Предложения для сотрудников"}));
    EXPECT_EQ(menu->appBar()->titleView()->text(), QString::fromUtf8(ForHomiesPrivilegesMain::kTitle));
    for (ZanthMenuListTile* row : menu->rows()) {
        QWidget* stop = stopOf(row);
        ASSERT_NE(stop, nullptr);
        // Masked with TabFocus, because a policy such as StrongFocus contains that bit along with
        // others and must pass too.
        EXPECT_EQ(stop->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        EXPECT_EQ(stop->accessibleName(), row->titleView()->text());
    }
    signInAs(Settings::marketPlaceLogin(), LoginDomain::go);
    // The new menu is complete before the assignment destroys the old one, so pointers to the
    // earlier rows must not be used after this.
    menu = build<ForHomiesPrivilegesMain>("for_homies_privileges_main");
    EXPECT_EQ(rowTitles(*menu),
              QStringList({"Материальная помощь", "Скидки и льготы", "Предложения для сотрудников"}));
    // Without the insurance row the others move up by one: the discounts row is at index 1 here,
    // while it was at index 2 in the full menu.
    QWidget* discounts = stopOf(menu->rows().at(1));
    QTest::mouseClick(discounts, Qt::LeftButton, Qt::NoModifier, discounts->rect().center());
    settle();
    EXPECT_TRUE(router().isCurrentRoute(QStringLiteral("discounts_page")));
}

TEST_F(ServicesOverStand, TheDonorDayShowsOnlyItsBar) {
    auto page = build<ForHomiesDonorsPage>("for_homies_donors_page");
    EXPECT_EQ(page->appBar()->titleView()->text(), QStringLiteral("День донора"));
    ForHomiesContentWrapper* body = page->body();
    ASSERT_NE(body, nullptr);
    // No skeleton and no empty result, yet a content widget exists: the wrapper is in its content
    // state even though that content shows no text.
    EXPECT_EQ(body->skeleton(), nullptr);
    EXPECT_EQ(body->emptyResult(), nullptr);
    ASSERT_NE(body->content(), nullptr);
    // Gathers each visible, non-empty text of the whole page, so an unexpected caption anywhere
    // would break the comparison.
    QStringList texts;
    for (TextView* view : page->findChildren<TextView*>())
        if (view->isVisibleTo(page.get()) && !view->text().isEmpty())
            texts << view->text();
    EXPECT_EQ(texts, QStringList{"День донора"});
    // Pulling down changes nothing.
    body->refresh();
    settle();
    // The same pointer as before shows that refreshing did not replace the wrapper.
    EXPECT_EQ(page->body(), body);
    EXPECT_FALSE(page->state().isLoading());
}

} // namespace
