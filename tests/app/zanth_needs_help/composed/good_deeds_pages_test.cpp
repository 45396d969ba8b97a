// The good deeds pages over the stand, driven by their own controls: the current requests with
// the archive button and the HR contacts, the archive's grid opening a request in a sheet, a
// request's page with the card number to copy, and the views of a failed or empty load.
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "zanth_common/services/repositories/user_actions_repository.h"
#include "zanth_common/services/settings/texts_preinstalled.h"
#include "zanth_common/ui/kit/for_homies_action_button.h"
#include "zanth_common/ui/kit/for_homies_content_wrapper.h"
#include "zanth_common/ui/kit/imaged_button.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_link.h"
#include "zanth_common/ui/kit/zanth_menu_list_tile.h"
#include "zanth_common/ui/kit/zanth_shadowed_list_item.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_needs_help/pages/good_deeds_pages.h"
#include "zanth_needs_help/pages/volunteer_page.h"
#include "zanth_needs_help/pages/for_homies_cms_content.h"
#include "zanth_common/services/repositories/cms_events_repository.h"
#include "zanth_needs_help/repository/needs_help_repository.h"
#include "zanth_needs_help/ui/good_deeds_widgets.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>

#include <memory>

namespace zanth::needs_help {
namespace {

// Opens each page as a real widget over a signed-in stand, clicks its controls and compares what
// the page asked for with what was expected. The fixture's context() turns navigation, copying and
// sheets into entries in its lists or widgets it owns, so a click leaves the page in place and
// several can follow one another. Loads finish through the event loop, so a test waits with
// waitUntil() before it touches controls built from a reply. A scripted reply for the search path
// has to be queued before the load that is meant to receive it.
constexpr const char* kPagesSearch = "/lumo-cms/api/v1/content/search";

// Runs the event loop in turns of up to 10 ms until the condition holds or ten seconds have
// passed. The condition is asked once more at the end, so one that came true in the last turn
// still counts. It is called many times, so it must have no side effects and must check pointers
// that are not set yet.
bool waitUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Clicks the control where Tab stops on it, as a pointer would.
void tap(QWidget* control) {
    // The assertions return from tap() alone. The calling test goes on, and the missing click then
    // also shows in its recorded list.
    ASSERT_TRUE(control);
    // A control that takes Tab focus is clicked itself. Otherwise the first visible descendant
    // that takes it is used, and since isVisible() needs shown parents, the page has to be shown
    // before the tap.
    QWidget* stop = control->focusPolicy() & Qt::TabFocus ? control : nullptr;
    if (!stop)
        for (QWidget* child : control->findChildren<QWidget*>())
            if (child->isVisible() && (child->focusPolicy() & Qt::TabFocus)) {
                stop = child;
                break;
            }
    ASSERT_TRUE(stop) << control->objectName().toStdString() << " has no stop";
    // This is an expectation and not an assertion, so a stop without an accessible name is
    // reported and still clicked.
    EXPECT_FALSE(stop->accessibleName().isEmpty()) << "an unnamed stop";
    QTest::mouseClick(stop, Qt::LeftButton, {}, stop->rect().center());
}

class GoodDeedsPages : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        // A fatal failure in the base SetUp() returns from that function alone. Without this check
        // the lines below would go on with a stand that did not come up.
        if (HasFatalFailure())
            return;
        repository = std::make_unique<NeedsHelpRepository>(api(), userErrors(),
                                                           ServiceRegistry::instance().get<UserActionsRepository>());
        events = std::make_unique<CmsEventsRepository>(api(), userErrors(),
                                                       ServiceRegistry::instance().get<UserActionsRepository>());
    }
    void TearDown() override {
        // Widgets go first because their callbacks reach the repositories through this fixture.
        // The repositories follow, and the base closes last because they were built on its api().
        page.reset();
        sheet.reset();
        events.reset();
        repository.reset();
        SignedInStand::TearDown();
    }
    // The callbacks capture the fixture, and the repository getters look up the pointer when
    // called. A page holding this context must therefore be gone before the fixture is.
    NeedsHelpPagesContext context() {
        NeedsHelpPagesContext c;
        c.kit = &kit;
        c.repository = [this] { return repository.get(); };
        c.hrContacts = {{QStringLiteral("Котова Вера"), QStringLiteral("user03")},
                        {QStringLiteral("Белова Жанна"), QStringLiteral("user07")}};
        c.loginSuffix = QStringLiteral("@go.lumo.test");
        c.openArchive = [this] { opened << QStringLiteral("archive"); };
        c.openVolunteering = [this] { opened << QStringLiteral("volunteering"); };
        c.openGoodDeeds = [this] { opened << QStringLiteral("good deeds"); };
        c.openDetail = [this](const CmsNeedsHelpInfo& item) { opened << QString::number(item.id); };
        c.openUser = [this](const QString& upn) { opened << upn; };
        c.events = [this] { return events.get(); };
        // Unlike the two repositories above, which the fixture keeps, this one is made anew for
        // each call and handed over to the caller.
        c.sectionRepository = [this] {
            return std::make_unique<NewCmsSectionRepository>(api(), userErrors(),
                                                             ServiceRegistry::instance().get<UserActionsRepository>());
        };
        c.openRoom = [this](const QString& room) { opened << room; };
        c.openEvents = [this](const QString& section, const QString& title) { opened << section + " / " + title; };
        c.copy = [this](const QString& text) { copied << text; };
        // The fixture takes ownership of the sheet and deletes the one before it. Showing it at a
        // set size makes it an ordinary visible widget, just as open() does for pages.
        c.showSheet = [this](QWidget* shown) {
            sheet.reset(shown);
            sheet->resize(800, 600);
            sheet->show();
        };
        return c;
    }
    // Takes ownership of the page and deletes the one opened before, so pointers from an earlier
    // open() are dead after this call. The typed pointer is returned because the member holds a
    // plain QWidget. Without show(), tap() would find no visible child to click.
    template <typename P> P* open(P* made) {
        page.reset(made);
        page->resize(1000, 1400);
        page->show();
        return made;
    }
    void script(const char* json) {
        testsupport::StandScript s;
        s.method = "POST";
        s.path = kPagesSearch;
        s.json = json;
        stand.script(s);
    }

    KitContext kit;
    std::unique_ptr<NeedsHelpRepository> repository;
    std::unique_ptr<CmsEventsRepository> events;
    std::unique_ptr<QWidget> page;
    std::unique_ptr<QWidget> sheet;
    // Every navigation callback writes to this one list, so a single comparison checks both the
    // targets and their order.
    QStringList opened;
    QStringList copied;
};

TEST_F(GoodDeedsPages, TheMenuLeadsToVolunteeringAndToTheRequests) {
    auto* menu = open(new ForHomiesGoodDeedsMain(context()));
    ASSERT_EQ(menu->rows().size(), 2);
    EXPECT_EQ(menu->rows()[0]->titleView()->text(), QStringLiteral("Волонтерство"));
    tap(menu->rows()[0]);
    tap(menu->rows()[1]);
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas
    // into more macro arguments.
    EXPECT_EQ(opened, (QStringList{QStringLiteral("volunteering"), QStringLiteral("good deeds")}));
}

TEST_F(GoodDeedsPages, TheCurrentRequestsTheArchiveAndTheContactsOpenWhatTheyName) {
    auto* deeds = open(new ForHomiesGoodDeedsPage(context()));
    // The frame may still be null, so it is tested first. A finished load is not enough either:
    // the cards built from the reply must be there before they are counted and tapped.
    ASSERT_TRUE(waitUntil([&] { return deeds->frame() && !deeds->state().isLoading() && !deeds->cards().isEmpty(); }));
    ASSERT_EQ(deeds->cards().size(), 4);
    EXPECT_EQ(deeds->cards().first()->titleView()->text(), QStringLiteral("Поддержка многодетной семьи"));
    ASSERT_TRUE(deeds->archiveButton());
    ASSERT_EQ(deeds->contacts().size(), 2);
    tap(deeds->cards().first());
    tap(deeds->archiveButton());
    tap(deeds->contacts().first());
    // The first card's id, the archive entry and the completed login appear in the order of the
    // taps. The page survives all three because the callbacks just record.
    EXPECT_EQ(opened, (QStringList{QStringLiteral("9502"), QStringLiteral("archive"),
                                   QStringLiteral("user03@go.lumo.test")}));
}

TEST_F(GoodDeedsPages, WithoutAccomplishedRequestsThereIsNoArchiveAndAFailureShowsItsText) {
    // The one item carries no archive day, so it counts as current and nothing is accomplished.
    // The contacts come from the context and not from the reply, so they do not depend on it.
    script(R"({"success": true, "total": 1, "data": [{"id": 1, "title": "Только текущая"}]})");
    auto* deeds = open(new ForHomiesGoodDeedsPage(context()));
    ASSERT_TRUE(waitUntil([&] { return deeds->frame() && !deeds->state().isLoading() && deeds->cards().size() == 1; }));
    EXPECT_FALSE(deeds->archiveButton());
    EXPECT_EQ(deeds->contacts().size(), 2) << "the contacts always show";

    script(R"({"success": false, "errors": [{"code": "X", "message": "Сервис недоступен"}]})");
    deeds->frame()->refresh();
    // The frame is asked for again in each turn, so no pointer is carried across a rebuild of the
    // page.
    ASSERT_TRUE(waitUntil([&] { return deeds->frame() && deeds->frame()->emptyResult(); }));
    EXPECT_FALSE(deeds->state().error().isEmpty());
}

TEST_F(GoodDeedsPages, TheArchiveLoadsItsOwnListAndOpensATileInASheet) {
    auto* archive = open(new GoodDeedsAchievePage(context()));
    // Read straight after open(), before waitUntil() lets the event loop deliver a reply.
    EXPECT_TRUE(archive->skeleton()) << "four placeholders while loading";
    ASSERT_TRUE(waitUntil([&] { return archive->grid() != nullptr; }));
    EXPECT_EQ(stand.requests(QString::fromUtf8(kPagesSearch)).size(), 1u);
    ASSERT_EQ(archive->grid()->tiles().size(), 4);
    const QRect first = archive->grid()->tiles()[0]->geometry();
    // The cast to double avoids whole-number division, and the tolerance allows for sizes rounded
    // to whole pixels.
    EXPECT_NEAR(double(first.width()) / first.height(), GoodDeedsGrid::kRatio, 0.01);
    // QRect::right() is the last pixel inside the tile, hence the extra 1. A tile at 0 that is 100
    // wide has right 99, so with a gap g the next one starts at 100 + g, and 100 + g - 99 - 1 = g.
    EXPECT_EQ(archive->grid()->tiles()[1]->geometry().left() - first.right() - 1, GoodDeedsGrid::kColumnGap);

    auto* tile = static_cast<GoodDeedsAvatar*>(archive->grid()->tiles()[0]);
    tap(tile->button());
    // The sheet is read without waiting, so the click itself has to call showSheet. The checked
    // cast also proves that the sheet is a request page and not some other widget.
    auto* shown = qobject_cast<NeedsHelpDetailPage*>(sheet.get());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->item().id, 9504);

    // A failed reload with accomplished requests held shows the empty view with the failure.
    script(R"({"success": false, "errors": [{"code": "X", "message": "Сервис недоступен"}]})");
    // Lets the events queued so far run before the store is loaded again behind the page's back.
    QTest::qWait(0);
    testing_support::runSync(archive->state().fetchNeedsHelpInfos());
    ASSERT_TRUE(waitUntil([&] { return archive->emptyResult() != nullptr; }));
    // The held list is not empty, so the empty view above must come from the failed load and not
    // from a lack of requests.
    EXPECT_FALSE(archive->state().achievedItems().isEmpty());
}

TEST_F(GoodDeedsPages, ARequestShowsOnlyTheTilesItHasAndCopiesItsCardNumber) {
    auto attributes = std::make_shared<NeedsHelpAttributes>();
    attributes->content = QStringLiteral("Текст **просьбы**");
    attributes->recipient = QStringLiteral("Орлов Максим");
    attributes->bankCardNumber = QStringLiteral("2202 2000 0000 0002");
    CmsNeedsHelpInfo full;
    full.id = 1;
    full.title = QStringLiteral("Лечение");
    full.createdAt = QDateTime(QDate(2024, 3, 5), QTime(10, 0));
    full.additionalAttributes = attributes;
    full.attributes = attributes;
    auto* detail = open(new NeedsHelpDetailPage(context(), full));
    // The content text produces no tile label. The three labels come from the creation date, the
    // recipient and the card number, in that order.
    EXPECT_EQ(detail->tileLabels(), (QStringList{QStringLiteral("Дата публикации"), QStringLiteral("Получатель"),
                                                 TextsPreinstalled::cardNumber()}));
    tap(detail->cardNumberTile());
    // The number is copied with its spaces, exactly as the field holds it.
    EXPECT_EQ(copied, QStringList{QStringLiteral("2202 2000 0000 0002")});

    auto bare = std::make_shared<NeedsHelpAttributes>();
    // The recipient is set but empty, which is a different case from unset. Neither it nor the
    // missing card number may produce a tile, while the publication date keeps its tile even
    // though this item was given no date.
    bare->recipient = QString();
    CmsNeedsHelpInfo plain;
    plain.id = 2;
    plain.additionalAttributes = bare;
    plain.attributes = bare;
    // open() deletes the first page, so detail is assigned again in the same statement and does
    // not point at the old one.
    detail = open(new NeedsHelpDetailPage(context(), plain));
    EXPECT_EQ(detail->tileLabels(), QStringList{QStringLiteral("Дата публикации")});
    EXPECT_FALSE(detail->cardNumberTile());
    // A request with nothing filled in has no expectation of its own. It merely has to be built
    // and shown without crashing.
    open(new NeedsHelpDetailPage(context(), CmsNeedsHelpInfo()));
}

TEST_F(GoodDeedsPages, VolunteeringShowsItsEventsOnceLoadedAndItsChat) {
    auto* volunteering = open(new ForHomiesVolunteerPage(context()));
    EXPECT_TRUE(volunteering->skeleton()) << "the skeleton until the section store is made";
    // The section store is null until it has been made, so that is checked first. It runs two
    // loads, one for the section item and one for its events, and both must end before the frame
    // has dropped its skeleton and the content can be read.
    const auto loaded = [&] {
        CmsSectionState* section = volunteering->state().volunteeringState();
        return section && !section->isLoading() && !section->isActivitiesLoading() && volunteering->frame() &&
               !volunteering->frame()->skeleton() && volunteering->content();
    };
    ASSERT_TRUE(waitUntil(loaded));
    ASSERT_TRUE(volunteering->eventsButton()) << "the stand has volunteering events";
    ASSERT_TRUE(volunteering->content()->chatLink());
    tap(volunteering->eventsButton());
    tap(volunteering->content()->chatLink());
    EXPECT_EQ(opened, (QStringList{QStringLiteral("Волонтёрство / Все мероприятия"), QStringLiteral("!volunteering:lumo.test")}));
    // The events store must be filtered to the same section that the button reported, so the list
    // and its heading agree.
    EXPECT_EQ(volunteering->state().activitiesState().currentFilter().section, QStringLiteral("Волонтёрство"));
}

TEST_F(GoodDeedsPages, ASectionWithoutChatOrEventsShowsNeitherLink) {
    testsupport::StandScript bare;
    bare.method = "POST";
    bare.path = kPagesSearch;
    bare.json = R"({"success": true, "total": 1, "data": [{"id": 5, "title": "Без чата", "status": "PUBLISH"}]})";
    // The page sends two searches to the same path, one for the section and one for its events, so
    // the reply has to serve twice. With a single use the other search would get the stand's own
    // data.
    bare.times = 2;
    stand.script(bare);
    auto* volunteering = open(new ForHomiesVolunteerPage(context()));
    ASSERT_TRUE(waitUntil([&] {
        CmsSectionState* section = volunteering->state().volunteeringState();
        // Waits for the item itself and not just for the end of loading, so the missing links are
        // judged on a page that has its section.
        return section && section->sectionContent() && !section->isActivitiesLoading() && volunteering->frame() &&
               !volunteering->frame()->skeleton() && volunteering->content();
    }));
    EXPECT_FALSE(volunteering->content()->chatLink());
    EXPECT_FALSE(volunteering->eventsButton());
}

} // namespace
} // namespace zanth::needs_help
