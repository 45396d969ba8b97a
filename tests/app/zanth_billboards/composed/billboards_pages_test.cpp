/*
 * Drives the billboard pages as real widgets over repositories that talk to the local test back
 * end: the board with its filters and cities, an ad, the employee's own ads, the rules, the
 * creation and the edit. The fixture builds the repositories and the two stores the pages share,
 * and its context records what a page asks of the application instead of carrying it out. Data
 * reaches the widgets through a repository and a store, so after an action a test turns the event
 * loop before it checks widgets, stores, recorded calls or requests.
 */
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "zanth_billboards/pages/billboard_create_page.h"
#include "zanth_billboards/pages/billboard_edit_page.h"
#include "zanth_billboards/pages/billboard_page.h"
#include "zanth_billboards/pages/billboards_filter_cities_page.h"
#include "zanth_billboards/pages/billboards_info_page.h"
#include "zanth_billboards/pages/billboards_main_page.h"
#include "zanth_billboards/pages/my_billboards_page.h"
#include "zanth_billboards/services/billboards_repository.h"
#include "zanth_billboards/stores/billboard_create_state.h"
#include "zanth_billboards/stores/billboard_editing_state.h"
#include "zanth_billboards/stores/billboard_filters_state_local.h"
#include "zanth_billboards/stores/billboard_state.h"
#include "zanth_billboards/stores/billboards_my_state.h"
#include "zanth_billboards/stores/billboards_state.h"
#include "zanth_billboards/ui/billboard_card.h"
#include "zanth_billboards/ui/billboard_photo_carousel.h"
#include "zanth_billboards/ui/billboard_tile.h"
#include "zanth_billboards/ui/billboards_filter_sheet.h"
#include "zanth_billboards/ui/billboards_grid.h"
#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/repositories/common_data_repository.h"
#include "zanth_common/services/repositories/storage_repository.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_chip.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/components/date_input_state_local.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_text_read_more.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/components/zanth_dropdown.h"
#include "zanth_common/ui/primitives/overlay_layer.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/ui/primitives/focus_order.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/utils/completer.h"
#include "support/ui/surface_taps.h"
#include "support/ui/tab_walk.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

#include <boost/json.hpp>

namespace zanth::billboards {
namespace {

using testing_support::runSync;
namespace bj = boost::json;

const QString kPagesSearch = QStringLiteral("/lumo-billboard/api/v1/billboard/search");
const QString kPagesIvan = QStringLiteral("ivan.petrov@go.lumo.test");

// The surface named so, among the widget's children, with that accessible name.
InkSurface* pagesSurfaceNamed(QWidget* root, const QString& accessibleName) {
    // isVisibleTo asks whether the surface would show if root did, so a control left in a hidden
    // part of the page is passed over. The first match in child order wins, and null means there
    // is none.
    for (InkSurface* s : root->findChildren<InkSurface*>())
        if (s->accessibleName() == accessibleName && s->isVisibleTo(root))
            return s;
    return nullptr;
}

// Compares the whole text, so a longer text that contains the phrase does not count, and passes
// over views hidden within root.
bool shows(QWidget* root, const QString& text) {
    for (TextView* v : root->findChildren<TextView*>())
        if (v->isVisibleTo(root) && v->text() == text)
            return true;
    return false;
}

// Holds the stores, the page under test and the record of what the page asked for. A test puts its
// page into the page member, which owns it; opening another destroys the one before, so pointers
// from earlier openings are dead by then.
class BillboardsPages : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        // An ASSERT that fails in the base SetUp returns from that function alone, so the failure
        // must be asked for here before its services are used.
        if (HasFatalFailure())
            return;
        storage = std::make_unique<StorageRepository>(api(), *settings);
        common = std::make_unique<CommonDataRepository>(api(), userErrors());
        repository = std::make_unique<BillboardsRepository>(api(), userErrors(), *storage);
        // The stores get providers that read the members when called, while the context below
        // takes the stores themselves as plain pointers.
        board = std::make_unique<BillboardsState>(BillboardsState::Collaborators{
            [this] { return repository.get(); }, [this] { return common.get(); }});
        own = std::make_unique<BillboardsMyState>(
            BillboardsMyState::Collaborators{[this] { return repository.get(); }, [] { return kPagesIvan; }});
    }
    void TearDown() override {
        // Widgets go before the stores they watch, the stores before the repositories they call,
        // and the storage after the billboards repository that was built on it. The base tears
        // down the services under them last.
        sheet.reset();
        page.reset();
        board.reset();
        own.reset();
        repository.reset();
        common.reset();
        storage.reset();
        SignedInStand::TearDown();
    }
    // The stores go in as they are now: a test that replaces own must do so before it calls
    // context(), or the page would hold the old address. The lambdas that capture the fixture read
    // its members at the time of the call, so pickedCity or chatOutcome may be set right up to the
    // action.
    BillboardsPagesContext context() {
        BillboardsPagesContext c;
        c.kit = &kit;
        c.board = board.get();
        c.own = own.get();
        c.repository = [this] { return repository.get(); };
        c.viewer = [] { return BillboardViewer{kPagesIvan, std::nullopt}; };
        c.storageBase = [this] { return storage->baseUrl(); };
        c.openAd = [this](BillboardPtr ad) { opened << ad; };
        // Counts the closing and leaves the page standing, so a test can still look at it and
        // would see a second closing as 2.
        c.close = [this](QWidget*, QVariant) { ++closedPages; };
        c.closeSheet = [this](QWidget*, QVariant result) {
            sheetResult = result;
            // Null until a sheet has been shown, as showSheet makes a new one each time.
            if (sheetClosed)
                sheetClosed->complete();
        };
        // Takes the sheet over and suspends the page's call until sheetClosed completes, as a
        // modal sheet would. The answer is whatever sheetResult holds then, so a test can dismiss
        // a sheet itself by storing an empty QVariant and completing.
        c.showSheet = [this](QWidget* shown) -> QCoro::Task<QVariant> {
            sheet.reset(shown);
            shown->resize(800, 900);
            shown->show();
            sheetClosed = std::make_unique<Completer>();
            auto waiting = sheetClosed->wait();
            co_await waiting;
            co_return sheetResult;
        };
        // Answers with an empty result at once and keeps the dialog, so the test can read it and
        // press its buttons afterwards. Code that waits on this call goes on without an answer.
        c.showDialog = [this](QWidget* shown) -> QCoro::Task<QVariant> {
            dialog.reset(shown);
            shown->show();
            co_return QVariant();
        };
        // Joins the three parts with bars, so one string comparison checks title, text and request
        // id together.
        c.showError = [this](QString title, QString text, QString requestId) -> QCoro::Task<void> {
            errors << (title + QLatin1Char('|') + text + QLatin1Char('|') + requestId);
            co_return;
        };
        c.showSuccess = [this](QString text) { messages << text; };
        c.showMessage = [this](QString text) { messages << text; };
        // Stands for a device that cannot place calls, which leads the ad page to its message.
        c.callTo = [](const Phone&) { return false; };
        // An employee without a upn gives an empty string; otherwise the upn follows an @, which
        // is the form the chat test looks for.
        c.matrixUserId = [](const ZanthUser& u) { return u.upn ? QStringLiteral("@") + *u.upn : QString(); };
        c.createDirectChat = [this](QString userId) -> QCoro::Task<DirectChatOutcome> {
            chats << userId;
            co_return chatOutcome;
        };
        c.openRoom = [this](QString room) { rooms << room; };
        c.openUser = [this](QString upn) { users << upn; };
        c.pickPhotos = [this]() -> QCoro::Task<QStringList> {
            const QStringList paths = pickedPhotos;
            co_return paths;
        };
        c.openCreated = [this](std::int64_t id) { created << id; };
        c.pickCity = [this]() -> QCoro::Task<std::optional<City>> {
            const std::optional<City> picked = pickedCity;
            co_return picked;
        };
        return c;
    }
    // Lets queued work run for a few turns of at most 5 ms each. It waits for nothing in
    // particular, so where a reply must be in, waitUntil is the one to use.
    void settle(int rounds = 10) {
        for (int i = 0; i < rounds; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // Gives up silently after 10 s, so the caller must check the outcome itself. The closing
    // settle lets the widgets catch up with a store that has just changed.
    void waitUntil(const std::function<bool()>& done) {
        QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        settle();
    }
    BillboardsMainPage* openBoard(const std::function<void(BillboardsMainPage*)>& atFirstFrame = {}) {
        auto* main = new BillboardsMainPage(context());
        page.reset(main);
        main->resize(900, 1400);
        main->show();
        // The callback sees the page after two turns, ahead of the wait for the data, so a test
        // can check the page as it first shows.
        if (atFirstFrame) {
            settle(2);
            atFirstFrame(main);
        }
        // The ads alone are not enough: the chips need the categories and the filter sheet the
        // cities, so the wait covers all of them.
        waitUntil([this] {
            return board->totalCount() && !board->isLoading() && !board->availableCategory().isEmpty() &&
                   !board->favoriteCities().isEmpty();
        });
        return main;
    }
    BillboardPage* openAd(BillboardPtr ad, std::int64_t id = 0) {
        // The ad's own id wins; the id argument counts when there is no ad or the ad has none, as
        // for the page opened with -1.
        auto* shown = new BillboardPage(context(), ad && ad->id() ? *ad->id() : id, ad);
        page.reset(shown);
        shown->resize(900, 1400);
        shown->show();
        waitUntil([shown] { return !shown->state().isLoading(); });
        return shown;
    }
    BillboardPtr adFromJson(const char* text) { return Billboard::fromJson(bj::parse(text).as_object()); }
    // The page's stops from its first one round to it again; every one must carry a name.
    QStringList walkWithTab(QWidget* shown) {
        // Key events need an active window, and from the page itself the first Tab lands on its
        // first stop. tabStops then goes round from there, and a stop without a name shows up as
        // text beginning with '<'.
        shown->activateWindow();
        shown->setFocus();
        QTest::keyClick(shown, Qt::Key_Tab);
        const QStringList stops = testsupport::tabStops();
        EXPECT_FALSE(std::any_of(stops.begin(), stops.end(), [](const QString& n) { return n.startsWith('<'); }))
            << stops.join(" | ").toStdString();
        return stops;
    }

    // Declared before the widgets and so destroyed after them, since they are given its address.
    KitContext kit;
    std::unique_ptr<StorageRepository> storage;
    std::unique_ptr<CommonDataRepository> common;
    std::unique_ptr<BillboardsRepository> repository;
    std::unique_ptr<BillboardsState> board;
    std::unique_ptr<BillboardsMyState> own;
    std::unique_ptr<QWidget> page;
    std::unique_ptr<QWidget> sheet;
    std::unique_ptr<QWidget> dialog;
    std::unique_ptr<Completer> sheetClosed;
    QVariant sheetResult;
    QList<BillboardPtr> opened;
    QStringList errors, messages, chats, rooms, users;
    DirectChatOutcome chatOutcome;
    std::optional<City> pickedCity;
    QStringList pickedPhotos;
    QList<std::int64_t> created;
    int closedPages = 0;
};

TEST_F(BillboardsPages, TheGridPagesOnceAtTheLastCellAndShowsTheLastCardAtTheTotal) {
    BillboardsMainPage* main = openBoard();
    // The first page of 10 may already have been followed by the next: its tenth cell stands
    // as a placeholder and asks for page 1, once.
    ASSERT_GE(board->billboards().size(), 10);
    // openBoard returns with the first page in, and the second may still be on its way; wait for
    // it so that exactly two requests can be counted.
    waitUntil([this] { return board->billboards().size() > 10 && !board->isLoading(); });
    const auto asks = stand.requests(kPagesSearch);
    ASSERT_EQ(asks.size(), 2u);
    EXPECT_NE(asks[0].body.toStdString().find(R"("page":0)"), std::string::npos);
    EXPECT_NE(asks[1].body.toStdString().find(R"("page":1)"), std::string::npos);
    // Each scroll to the end brings one more page, until the total.
    QScrollBar* bar = main->grid()->list()->verticalScrollBar();
    // Ten rounds are a limit against a list that never reaches its total. Each round notes how
    // many ads are held, goes to the end of the list and waits for that number to grow.
    for (int i = 0; i < 10 && board->canLoadMore(); ++i) {
        const qsizetype held = board->billboards().size();
        bar->setValue(bar->maximum());
        waitUntil([this, held] { return board->billboards().size() > held && !board->isLoading(); });
    }
    bar->setValue(bar->maximum());
    settle(20);
    const qsizetype asked = stand.requests(kPagesSearch).size();
    EXPECT_EQ(board->billboards().size(), board->totalCount());
    const QList<BillboardCard*> cards = main->grid()->cards();
    ASSERT_FALSE(cards.isEmpty());
    BillboardCard* last = nullptr;
    // The virtual list builds cards for what is in view, hence the scroll to the end beforehand.
    // Comparing pointers finds the card that shows the very object the store holds last.
    for (BillboardCard* card : cards)
        if (card->billboard() == board->billboards().last())
            last = card;
    ASSERT_TRUE(last);
    EXPECT_FALSE(last->isPlaceholder());
    // Drawing the last card at the total must not ask for another page; the extra turns give such
    // a request time to go out.
    settle(20);
    EXPECT_EQ(stand.requests(kPagesSearch).size(), asked);
    // A card opens its ad, the same object.
    ASSERT_TRUE(last->surface()->trigger());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], board->billboards().last());
}

TEST_F(BillboardsPages, ChipsGiveWayToFiltersAndComeBackWithTheCategory) {
    BillboardsMainPage* main = openBoard();
    // The second page, asked for by the last cell, is in: a chip tap while it loads does nothing.
    waitUntil([this] { return board->billboards().size() > 10 && !board->isLoading(); });
    ASSERT_TRUE(pagesSurfaceNamed(main, QStringLiteral("Мебель")));
    ASSERT_TRUE(pagesSurfaceNamed(main, QStringLiteral("Мебель"))->trigger());
    // Selecting a chip reloads the board; category 2 must be chosen and its ads in before a filter
    // is put on top.
    waitUntil([this] { return board->selectedCategory().id == 2 && !board->isLoading(); });
    runSync(board->applyFiltersAction({BillboardFilter::byType(OfferType::give)}));
    settle();
    // With a filter set the category chips are gone and the filter's own chip stands there,
    // numbered from 0.
    EXPECT_FALSE(pagesSurfaceNamed(main, QStringLiteral("Мебель")));
    ZanthChip* chip = main->findChild<ZanthChip*>(QStringLiteral("BillboardsChip-0"));
    ASSERT_TRUE(chip);
    ASSERT_TRUE(chip->removeButton());
    // The count is taken before the tap, so the wait cannot be satisfied by the idle state that
    // precedes the new request.
    const qsizetype before = stand.requests(kPagesSearch).size();
    chip->removeButton()->surface()->trigger();
    waitUntil([this, before] { return qsizetype(stand.requests(kPagesSearch).size()) > before && !board->isLoading(); });
    EXPECT_TRUE(pagesSurfaceNamed(main, QStringLiteral("Мебель")));
    // The category outlived the filter: once the offer type is removed the request still carries
    // category 2.
    EXPECT_NE(stand.requests(kPagesSearch).back().body.toStdString().find(R"({"key":"category","operator":"EQUAL","fieldType":"LONG","value":"2"})"),
              std::string::npos);
    // Nothing found: the empty view's text.
    board->searchController().setText(QStringLiteral("такого нет"));
    runSync(board->search());
    settle();
    auto* empty = main->findChild<ZanthEmptyResult*>(QStringLiteral("BillboardsEmptyResult"));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isVisibleTo(main));
    EXPECT_TRUE(shows(main, QStringLiteral("Упс, объявления не найдены")));
}

TEST_F(BillboardsPages, TheFilterSheetSwitchesChipsResetsInPlaceAndAppliesOnlyAValidPeriod) {
    BillboardsMainPage* main = openBoard();
    main->openFilter();
    settle();
    auto* filters = dynamic_cast<BillboardsFilterSheet*>(sheet.get());
    ASSERT_TRUE(filters);
    ASSERT_TRUE(pagesSurfaceNamed(filters, QStringLiteral("Отдаю"))->trigger());
    settle();
    ASSERT_TRUE(pagesSurfaceNamed(filters, QStringLiteral("Приму"))->trigger());
    settle();
    // The taps choose give, then accept in its place, then accept once more, which leaves it
    // chosen. One filter of the type remains, and not two or none.
    ASSERT_TRUE(pagesSurfaceNamed(filters, QStringLiteral("Приму"))->trigger());
    settle();
    EXPECT_EQ(filters->state().localFilters(), (QList<BillboardFilter>{BillboardFilter::byType(OfferType::accept)}));
    // A city from the cities page joins the favourites and the filters.
    pickedCity = City{37, QStringLiteral("69"), QStringLiteral("Тверь")};
    filters->pickCity();
    settle();
    EXPECT_TRUE(board->favoriteCities().contains(*pickedCity));
    EXPECT_TRUE(pagesSurfaceNamed(filters, QStringLiteral("Тверь")));
    // "Сбросить фильтры" clears and leaves the sheet open.
    InkSurface* reset = pagesSurfaceNamed(filters, QStringLiteral("Сбросить фильтры"));
    ASSERT_TRUE(reset);
    reset->trigger();
    settle();
    EXPECT_TRUE(filters->state().localFilters().isEmpty());
    EXPECT_FALSE(sheetClosed->isCompleted());
    // A start alone: "Применить" is grey and does nothing.
    filters->state().interval().fromState()->saveDate(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    settle();
    EXPECT_FALSE(filters->state().isValid());
    auto* apply = filters->findChild<ZanthActionButton*>(QStringLiteral("BillboardsApplyFilters"));
    ASSERT_TRUE(apply);
    EXPECT_FALSE(apply->showsEnabled());
    // Called past the grey button, since the rule must hold in apply itself and not just in how
    // the button looks.
    filters->apply();
    EXPECT_FALSE(sheetClosed->isCompleted());
    // Swiped away: nothing changes.
    const qsizetype before = stand.requests(kPagesSearch).size();
    // An empty result stands for a sheet that was swiped away. The half-filled period lived in the
    // sheet's state, so the board keeps its empty filters and sends nothing.
    sheetResult = QVariant();
    sheetClosed->complete();
    settle();
    EXPECT_TRUE(board->billboardFilters().isEmpty());
    EXPECT_EQ(stand.requests(kPagesSearch).size(), before);
}

TEST_F(BillboardsPages, TheCitiesPageGroupsByFirstLetterAndSaysWhenNoneMatches) {
    board->setCustomFilters({});
    runSync(board->fetchCities());
    // The letter is given at the first city of a group and is empty at the next ones: index 0 has
    // А, index 1 goes on with it, index 4 starts Б.
    EXPECT_EQ(capitalLetterAt(board->cities(), 0), "А");
    EXPECT_EQ(capitalLetterAt(board->cities(), 1), "");
    EXPECT_EQ(capitalLetterAt(board->cities(), 4), "Б"); // Барнаул after Абакан, Анапа, ...
    // The lower-case name after Абакан starts a group again, and its letter comes out as a
    // capital; a city without a name has no letter.
    const QList<City> mixed{{1, {}, QStringLiteral("Абакан")}, {2, {}, QStringLiteral("анапа")}, {3, {}, std::nullopt}};
    EXPECT_EQ(capitalLetterAt(mixed, 1), "А");
    EXPECT_EQ(capitalLetterAt(mixed, 2), "");
    auto* cities = new BillboardsFilterCitiesPage(context());
    page.reset(cities);
    cities->show();
    settle();
    EXPECT_TRUE(pagesSurfaceNamed(cities, QStringLiteral("Киров")) || cities->findChildren<QWidget*>(QStringLiteral("BillboardsCityRowSurface")).size() == 44);
    cities->state().searchController().setText(QStringLiteral("нет такого"));
    runSync(cities->state().search());
    settle();
    EXPECT_TRUE(shows(cities, QStringLiteral("Город не найден")));
}

TEST_F(BillboardsPages, TheAdPageShowsWhatTheViewerMayDo) {
    struct Case {
        const char* name;
        const char* json;
        bool actions;
        bool bar;
        bool call;
        bool write;
        const char* counter;
    };
    // The author may delete and has no contact bar. Another's ad has the bar, with both calling
    // and writing for an author who has a upn and a phone; without an author the bar is there with
    // neither button. One photo gives no counter, two give 1/2.
    const Case cases[] = {
        {"own", R"({"id": 1, "title": "Моё", "offerType": "GIVE", "author": {"userPrincipalName": "ivan.petrov@go.lumo.test"}})", true, false, false, false, ""},
        {"another's", R"({"id": 2, "title": "Чужое", "author": {"userPrincipalName": "emp01@go.lumo.test", "mobilePhone": "79163000100"},
            "billboardFiles": [{"id": 7, "filename": "a.png"}]})", false, true, true, true, ""},
        {"no author", R"({"id": 3, "title": "Ничьё", "billboardFiles": [{"id": 7}, {"id": 8}]})", false, true, false, false, "1/2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BillboardPage* shown = openAd(adFromJson(c.json));
        EXPECT_EQ(shown->findChild<QWidget*>(QStringLiteral("BillboardDeleteButton")) != nullptr, c.actions);
        EXPECT_EQ(shown->findChild<QWidget*>(QStringLiteral("BillboardPageActions")) != nullptr, c.bar);
        EXPECT_EQ(shown->findChild<QWidget*>(QStringLiteral("BillboardCallButton")) != nullptr, c.call);
        EXPECT_EQ(shown->findChild<QWidget*>(QStringLiteral("BillboardWriteButton")) != nullptr, c.write);
        auto* carousel = shown->findChild<BillboardPhotoCarousel*>();
        // The first case has no photos, so the counter is compared just where there is a carousel.
        if (carousel) {
            EXPECT_EQ(carousel->counterText().toStdString(), c.counter);
        }
        // "Тип объявления" always, "Неизвестно" without a type.
        EXPECT_TRUE(shows(shown, QStringLiteral("Тип объявления")));
    }
    // The page member still holds the last case, which was given no offer type.
    EXPECT_TRUE(shows(page.get(), QStringLiteral("Неизвестно")));
    // An ad handed over whole is shown as it is; nothing was fetched for any of the three.
    EXPECT_EQ(stand.requests(QStringLiteral("/lumo-billboard/api/v1/billboard/")).size(), 0u);

    // No number in the route: the id -1, "Ошибка" and the not-found text.
    BillboardPage* missing = openAd(nullptr, -1);
    EXPECT_FALSE(missing->state().billboard());
    EXPECT_TRUE(shows(missing, QStringLiteral("Ошибка")));
    EXPECT_TRUE(shows(missing, QStringLiteral("Упс, что-то пошло не так, объявление не найдено")));
}

TEST_F(BillboardsPages, CallingWritingAndDeletingFromTheAdPage) {
    BillboardPage* theirs = openAd(adFromJson(R"({"id": 2, "title": "Чужое",
        "author": {"userPrincipalName": "emp01@go.lumo.test", "mobilePhone": "79163000100"}})"));
    theirs->call();
    EXPECT_EQ(messages, QStringList{QStringLiteral("Невозможно выполнить звонок")});
    // With an error in the outcome the page reports it and opens no room; with a room id and empty
    // error fields it goes into the room.
    chatOutcome.error = QStringLiteral("Сервер недоступен");
    chatOutcome.requestId = QStringLiteral("req-1");
    theirs->write();
    settle();
    EXPECT_EQ(chats, QStringList{QStringLiteral("@emp01@go.lumo.test")});
    EXPECT_EQ(errors, QStringList{QStringLiteral("Не удалось создать чат|Сервер недоступен|req-1")});
    EXPECT_TRUE(rooms.isEmpty());
    chatOutcome = DirectChatOutcome{QStringLiteral("!room:lumo.test"), QString(), QString()};
    theirs->write();
    settle();
    EXPECT_EQ(rooms, QStringList{QStringLiteral("!room:lumo.test")});

    // The author deletes an own ad: the dialog's "Да" removes it from both lists and closes the page.
    runSync(own->initialize());
    const BillboardPtr mine = own->billboards().first();
    BillboardPage* shown = openAd(mine);
    // Forgets the failed call's message, so the list below holds just the notice of the deletion.
    messages.clear();
    shown->askToDelete();
    settle();
    auto* confirm = dynamic_cast<ZanthAlertDialog*>(dialog.get());
    ASSERT_TRUE(confirm);
    EXPECT_TRUE(shows(confirm, QStringLiteral("Удалить объявление")));
    EXPECT_TRUE(shows(confirm, QStringLiteral("Вы действительно хотите удалить объявление?")));
    ZanthActionButton* yes = nullptr;
    // showDialog has already answered with an empty result, so the deletion has to come from
    // pressing the button itself, found here by its caption.
    for (ZanthActionButton* button : confirm->findChildren<ZanthActionButton*>())
        if (button->caption() && button->caption()->text() == QStringLiteral("Да"))
            yes = button;
    ASSERT_TRUE(yes);
    yes->surface()->trigger();
    waitUntil([this] { return closedPages > 0; });
    EXPECT_EQ(closedPages, 1);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Объявление удалено")});
    for (const BillboardPtr& ad : own->billboards())
        EXPECT_NE(ad->id(), mine->id());
}

TEST_F(BillboardsPages, TheKeyboardReachesEveryControlOfTheBoardAndOfAnAdByItsName) {
    // Its first frame, before anything has come, and once it has: Tab reads like the page.
    BillboardsMainPage* main = openBoard([](BillboardsMainPage* first) {
        const QStringList faults = tabOrderFaults(first);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    });
    const QStringList loadedFaults = tabOrderFaults(main);
    EXPECT_TRUE(loadedFaults.isEmpty()) << loadedFaults.join('\n').toStdString();
    // Cells that arrive during the walk would change the stops, so the second page must be in
    // first.
    waitUntil([this] { return board->billboards().size() > 10 && !board->isLoading(); });
    const QStringList onBoard = walkWithTab(main);
    const std::string boardText = onBoard.join(" | ").toStdString();
    for (const char* name : {"Назад", "Правила", "Мои объявления", "Поиск", "Фильтры", "Мебель"})
        EXPECT_TRUE(onBoard.contains(QString::fromUtf8(name))) << name << ": " << boardText;
    // The cells are stops named by their ads' titles.
    const QString firstTitle = board->billboards().first()->title();
    EXPECT_TRUE(onBoard.contains(firstTitle)) << boardText;

    BillboardPage* shown = openAd(adFromJson(R"({"id": 2, "title": "Чужое", "offerType": "GIVE",
        "author": {"userPrincipalName": "emp01@go.lumo.test", "firstName": "Олег", "lastName": "Зуев",
                   "mobilePhone": "79163000100"},
        "billboardFiles": [{"id": 7, "filename": "a.png"}, {"id": 8, "filename": "b.png"}]})"));
    const QStringList onAd = walkWithTab(shown);
    const std::string adText = onAd.join(" | ").toStdString();
    for (const char* name : {"Назад", "Объявление", "Фотографии", "Следующее фото", "Позвонить", "Написать"})
        EXPECT_TRUE(onAd.contains(QString::fromUtf8(name))) << name << ": " << adText;
    // The author's card, named by the author and the phone, opens the employee's card on Enter.
    const auto card = std::find_if(onAd.begin(), onAd.end(), [](const QString& n) { return n.contains(QStringLiteral("Зуев")); });
    ASSERT_NE(card, onAd.end()) << adText;
    // Goes on with Tab from wherever the walk ended, and stops after 20 presses so that an
    // unreachable card fails the check and does not hang the test.
    for (int i = 0; i < 20 && !QApplication::focusWidget()->accessibleName().contains(QStringLiteral("Зуев")); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    EXPECT_EQ(users, QStringList{QStringLiteral("emp01@go.lumo.test")});
}

TEST_F(BillboardsPages, ADragOfTheMouseTurnsThePhotosAndAShortOneStillOpensThePhoto) {
    QList<int> tapped;
    BillboardPhotoCarousel::Settings settings;
    settings.urls = {QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png")};
    settings.onTap = [&tapped](int index) { tapped << index; };
    BillboardPhotoCarousel carousel(kit, settings);
    carousel.resize(320, 180);
    carousel.show();
    settle();
    // Looked up anew each time, since a turn may put another surface in view.
    auto photoAt = [&carousel]() -> QWidget* {
        for (InkSurface* s : carousel.findChildren<InkSurface*>(QStringLiteral("BillboardPhoto")))
            if (s->isVisible())
                return s;
        return nullptr;
    };
    // Press, move by dx in steps, release: what a hand on the mouse does.
    auto drag = [&](int dx, int dy) {
        QWidget* photo = photoAt();
        ASSERT_TRUE(photo);
        const QPointF from(160, 90);
        // sendEvent delivers at once to the photo, whatever lies under the real pointer.
        auto send = [photo](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
            QMouseEvent e(type, at, photo->mapToGlobal(at), button, held, Qt::NoModifier);
            QApplication::sendEvent(photo, &e);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // Four even steps: a dx of -80 moves by -20, -40, -60 and -80, so the carousel sees a path
        // and not a jump.
        for (int step = 1; step <= 4; ++step)
            send(QEvent::MouseMove, from + QPointF(dx * step / 4.0, dy * step / 4.0), Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, from + QPointF(dx, dy), Qt::LeftButton, Qt::NoButton);
        settle(2);
    };
    struct Case {
        const char* name;
        int dx, dy;
        int index;
        int taps;
    };
    // The cases run on one carousel and build on each other, so their order matters: the index
    // goes 1, 2, 2, 1, 1, 1, and the taps are a running count. The last case moves 60 down and 2
    // across, which is no turn, so it counts as the second tap.
    const Case cases[] = {
        {"to the left: the next photo", -80, 4, 1, 0},
        {"again: the last", -80, 0, 2, 0},
        {"past the last: stays", -80, 0, 2, 0},
        {"to the right: back one", 90, -3, 1, 0},
        {"a click: the photo opens", 0, 0, 1, 1},
        {"mostly up and down: no turn, a tap", 2, 60, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drag(c.dx, c.dy);
        EXPECT_EQ(carousel.index(), c.index);
        EXPECT_EQ(carousel.counterText(), QStringLiteral("%1/3").arg(c.index + 1));
        EXPECT_EQ(tapped.size(), c.taps);
        // The photo is back in its place after the hand lets go.
        ASSERT_TRUE(photoAt());
        EXPECT_EQ(photoAt()->geometry(), carousel.rect());
    }
}

TEST_F(BillboardsPages, ACityWithoutANameIsARowOfItsOwnOnTheFirstFilling) {
    testsupport::StandScript nameless;
    nameless.method = "GET";
    nameless.path = "/lumo-user-auth/api/v1/city/list";
    // One city has no name field and one has a name of two spaces; both must end up as rows under
    // the substitute name.
    nameless.json = R"({"success": true, "data": [{"id": 1, "cityName": "Абакан"}, {"id": 2}, {"id": 3, "cityName": "  "},
                                                   {"id": 4, "cityName": "Анапа"}]})";
    stand.script(nameless);
    runSync(board->fetchCities());
    ASSERT_EQ(board->cities().size(), 4);
    auto* cities = new BillboardsFilterCitiesPage(context());
    page.reset(cities);
    cities->show();
    settle();
    QStringList rows;
    for (QWidget* row : cities->findChildren<QWidget*>(QStringLiteral("BillboardsCityRowSurface")))
        rows << row->accessibleName();
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Абакан"), BillboardsFilterCitiesPage::kNamelessCity,
                                 BillboardsFilterCitiesPage::kNamelessCity, QStringLiteral("Анапа")}));
    // No header stands for the nameless rows: Абакан's letter, and again Анапа's after them.
    int headers = 0;
    // Equality picks out the header views and leaves the names that begin with the letter. The two
    // nameless rows part the two cities on А, so the letter stands twice.
    for (TextView* v : cities->findChildren<TextView*>())
        headers += v->text() == QStringLiteral("А") ? 1 : 0;
    EXPECT_EQ(headers, 2);
    // The nameless row is a city to pick like any other.
    QWidget* row = nullptr;
    // Takes the first nameless row; the click on it must close the page, as choosing a city does.
    for (QWidget* r : cities->findChildren<QWidget*>(QStringLiteral("BillboardsCityRowSurface")))
        if (!row && r->accessibleName() == BillboardsFilterCitiesPage::kNamelessCity)
            row = r;
    ASSERT_TRUE(row);
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    settle();
    EXPECT_EQ(closedPages, 1);
}

// A search reply of `count` own ads from `first`, of `total` in all.
std::string ownPage(int first, int count, int total) {
    // The ads run on from first: ownPage(10, 1, 11) gives a single ad with id 510 and a total of
    // 11. A count of 0 gives an empty page that still promises the total.
    bj::array ads;
    for (int i = first; i < first + count; ++i)
        ads.push_back(bj::object{{"id", 500 + i}, {"title", "Моё объявление " + std::to_string(i)}, {"status", "ACTIVE"},
                                 {"author", bj::object{{"userPrincipalName", kPagesIvan.toStdString()}}}});
    return bj::serialize(bj::object{{"success", true}, {"total", total}, {"data", ads}});
}

TEST_F(BillboardsPages, TheOwnAdsShowThePlaceholderUntilTheNextPageAndNothingOfTheLastVisit) {
    testsupport::StandScript first;
    first.method = "POST";
    first.path = kPagesSearch;
    first.json = ownPage(0, 10, 11);
    stand.script(first);
    // Copies the method and path of the first script, so it answers the next request on them. The
    // 600 ms hold the second page back long enough for the placeholder to be seen.
    testsupport::StandScript second = first;
    second.json = ownPage(10, 1, 11);
    second.delayMs = 600;
    stand.script(second);
    auto open = [this] {
        auto* mine = new MyBillboardsPage(context());
        page.reset(mine);
        mine->resize(600, 1600);
        mine->show();
        return mine;
    };
    MyBillboardsPage* mine = open();
    // Looked at right after show, before the test turns the event loop, so no ads are in yet and
    // the skeleton stands.
    EXPECT_EQ(mine->shown()->objectName(), QStringLiteral("BillboardsMyPageSkeleton"));
    waitUntil([this] { return own->billboards().size() == 10; });
    // Eleven promised: the tenth row waits as a placeholder for page 1.
    QList<BillboardTile*> tiles = mine->tiles();
    ASSERT_EQ(tiles.size(), 10);
    // Ten ads are held and eleven expected: ten tiles exist, and the last of them is drawn as a
    // placeholder until the next page is in.
    EXPECT_TRUE(tiles.last()->isPlaceholder());
    EXPECT_FALSE(tiles.first()->isPlaceholder());
    waitUntil([this] { return own->billboards().size() == 11 && !own->isLoading(); });
    tiles = mine->tiles();
    ASSERT_EQ(tiles.size(), 11);
    EXPECT_TRUE(std::none_of(tiles.begin(), tiles.end(), [](BillboardTile* t) { return t->isPlaceholder(); }));
    const auto asks = stand.requests(kPagesSearch);
    ASSERT_EQ(asks.size(), 2u);
    EXPECT_NE(asks[1].body.toStdString().find(R"("page":1)"), std::string::npos);
    // A tile opens its ad, the same object.
    ASSERT_TRUE(tiles.first()->surface()->trigger());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], own->billboards().first());

    // Closed: the store is empty; exactly ten the next time, every one drawn, one request.
    page.reset();
    // Destroying the page empties the store it shares, which is why the next opening shows the
    // skeleton again and not the ads of the last visit.
    EXPECT_TRUE(own->billboards().isEmpty());
    first.json = ownPage(0, 10, 10);
    stand.script(first);
    mine = open();
    EXPECT_EQ(mine->shown()->objectName(), QStringLiteral("BillboardsMyPageSkeleton"));
    waitUntil([this] { return own->billboards().size() == 10 && !own->isLoading(); });
    settle();
    tiles = mine->tiles();
    ASSERT_EQ(tiles.size(), 10);
    EXPECT_TRUE(std::none_of(tiles.begin(), tiles.end(), [](BillboardTile* t) { return t->isPlaceholder(); }));
    // Two requests from the first visit and one from this: with ten of ten held no second page is
    // asked for.
    EXPECT_EQ(stand.requests(kPagesSearch).size(), 3u);

    // A further page that brings nothing while the total promises more is asked once.
    page.reset();
    first.json = ownPage(0, 10, 30);
    stand.script(first);
    second.json = ownPage(0, 0, 30);
    second.delayMs = 0;
    stand.script(second);
    mine = open();
    // The three earlier requests plus page 0 and the empty page 1 make five.
    waitUntil([this] { return stand.requests(kPagesSearch).size() == 5u && !own->isLoading(); });
    settle(30);
    EXPECT_EQ(stand.requests(kPagesSearch).size(), 5u);
    // An empty page ends the paging even though 10 is far from the promised 30; otherwise the last
    // tile would stay a placeholder and could ask again without end.
    EXPECT_FALSE(own->canLoadMore());
    EXPECT_FALSE(mine->tiles().last()->isPlaceholder());
}

TEST_F(BillboardsPages, AnEmployeeWithoutAdsIsOfferedThePlace) {
    // Replaced before context() is called, because the context takes the store's address. The new
    // store asks for the ads of an employee who has none.
    own = std::make_unique<BillboardsMyState>(BillboardsMyState::Collaborators{
        [this] { return repository.get(); }, [] { return QStringLiteral("anna.sokolova@go.lumo.test"); }});
    auto* mine = new MyBillboardsPage(context());
    page.reset(mine);
    mine->resize(600, 1000);
    mine->show();
    waitUntil([this] { return own->totalCount().has_value() && !own->isLoading(); });
    EXPECT_TRUE(own->billboards().isEmpty());
    EXPECT_TRUE(shows(mine, QStringLiteral("Место для вашего объявления")));
    EXPECT_TRUE(shows(mine, QStringLiteral("Добавьте своё первое объявление")));
    EXPECT_NE(stand.requests(kPagesSearch).back().body.toStdString().find("anna.sokolova@go.lumo.test"), std::string::npos);
}

TEST_F(BillboardsPages, ATileShowsOnlyTheCoverAndTheEmptyPictureWithoutOne) {
    struct Case {
        const char* name;
        const char* json;
        bool cover;
    };
    // A picture is shown only when coverId names one of the files. A photo alone does not stand in
    // for the cover, whether coverId is unset or names a file that is not in the list.
    const Case cases[] = {
        {"the cover among the files", R"({"id": 1, "title": "А", "coverId": 8, "billboardFiles": [{"id": 7}, {"id": 8}]})", true},
        {"photos, no matching cover", R"({"id": 2, "title": "Б", "coverId": 9, "billboardFiles": [{"id": 7}]})", false},
        {"photos, no cover id", R"({"id": 3, "title": "В", "billboardFiles": [{"id": 7}]})", false},
        {"no files", R"({"id": 4, "title": "Г", "coverId": 8})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BillboardTile tile(kit, QStringLiteral("https://files.test/storage/api/v1"));
        tile.setBillboard(adFromJson(c.json));
        EXPECT_EQ(!tile.pictureSource().isEmpty(), c.cover);
        if (c.cover) {
            // The address ends with the cover's id, 8, and not with the first file's 7.
            EXPECT_TRUE(tile.pictureSource().endsWith(QStringLiteral("/8/?preview=true"))) << tile.pictureSource().toStdString();
        }
        EXPECT_EQ(tile.findChild<QWidget*>(QStringLiteral("EmptyBillboardCardImage")) != nullptr, !c.cover);
    }
}

TEST_F(BillboardsPages, TheCreationWalksItsStepsForwardAndBackAndSendsTheAd) {
    auto open = [this] {
        auto* wizard = new BillboardCreatePage(context());
        page.reset(wizard);
        wizard->resize(700, 1400);
        wizard->show();
        settle();
        return wizard;
    };
    // A step may exist hidden, so finding it is not enough; it must also be visible within the
    // wizard.
    auto stepShows = [](QWidget* wizard, const char* name) {
        QWidget* step = wizard->findChild<QWidget*>(QString::fromUtf8(name));
        return step && step->isVisibleTo(wizard);
    };
    // No categories held: the failure view, and the button does nothing.
    BillboardCreatePage* wizard = open();
    EXPECT_TRUE(shows(wizard, QStringLiteral("Не удалось загрузить категории")));
    EXPECT_FALSE(wizard->button()->showsEnabled());

    // The categories come in while the wizard is already open, and it must replace the failure
    // view by itself.
    runSync(board->fetchCategories());
    settle();
    ASSERT_FALSE(board->availableCategory().isEmpty());
    ASSERT_TRUE(shows(wizard, QStringLiteral("Выберите категорию")));
    ASSERT_TRUE(testsupport::labelled(wizard, QStringLiteral("BillboardCreateChoice")));
    testsupport::tap(testsupport::labelled(wizard, QStringLiteral("BillboardCreateChoice")));
    settle();
    EXPECT_TRUE(wizard->state().billboard().category());
    EXPECT_TRUE(wizard->button()->showsEnabled());
    wizard->next();
    settle();
    ASSERT_TRUE(stepShows(wizard, "BillboardCreateTexts"));
    // Back on the second step: the category stays framed.
    wizard->back();
    settle();
    EXPECT_TRUE(testsupport::labelled(wizard, QStringLiteral("BillboardCreateChoiceChosen")));
    EXPECT_TRUE(wizard->button()->showsEnabled());
    wizard->next();
    settle();
    wizard->state().titleField()->controller()->setText(QStringLiteral("Кресло офисное"));
    wizard->state().descriptionField()->controller()->setText(QStringLiteral("Почти новое, забирать в офисе"));
    settle();
    EXPECT_FALSE(wizard->button()->showsEnabled()); // no city yet
    pickedCity = City{1, {}, QStringLiteral("Москва")};
    wizard->pickCity();
    settle();
    EXPECT_TRUE(wizard->button()->showsEnabled());
    wizard->next();
    settle();
    ASSERT_TRUE(stepShows(wizard, "BillboardCreateType"));
    testsupport::tap(testsupport::labelled(wizard, QStringLiteral("BillboardCreateChoice")));
    settle();
    EXPECT_EQ(wizard->state().billboard().offerType(), OfferType::give);
    wizard->next();
    settle();
    ASSERT_TRUE(stepShows(wizard, "BillboardCreatePhotos"));
    // No photos: straight to the preview and back to the photos.
    wizard->next();
    settle();
    // The cover step is passed over, as there is no photo to choose from, and the way back from
    // the preview must pass over it too.
    ASSERT_TRUE(stepShows(wizard, "BillboardCreatePreview"));
    EXPECT_FALSE(wizard->findChild<BillboardPhotoCarousel*>());
    wizard->back();
    settle();
    ASSERT_TRUE(stepShows(wizard, "BillboardCreatePhotos"));
    // Two photos by the picker: the newest first, named by their files.
    for (const char* name : {"one.png", "two.png"}) {
        // The files hold just the PNG signature: the steps tell photos apart by file name, and no
        // picture has to be decoded for that.
        QFile file(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("\x89PNG\r\n\x1a\n", 8));
    }
    pickedPhotos = {dir.filePath("one.png"), dir.filePath("two.png")};
    wizard->pickPhotos();
    settle();
    EXPECT_TRUE(pagesSurfaceNamed(wizard, QStringLiteral("two.png")));
    EXPECT_TRUE(pagesSurfaceNamed(wizard, QStringLiteral("one.png")));
    // Every control of the step is a named stop: the add tile, the photos and their removal.
    const QStringList onPhotos = walkWithTab(wizard);
    for (const char* name : {"добавить фото", "Удалить two.png", "Продолжить"})
        EXPECT_TRUE(onPhotos.contains(QString::fromUtf8(name))) << name << ": " << onPhotos.join(" | ").toStdString();
    wizard->next();
    settle();
    ASSERT_TRUE(stepShows(wizard, "BillboardCreateCover"));
    const QStringList onCover = walkWithTab(wizard);
    EXPECT_TRUE(onCover.contains(QStringLiteral("one.png"))) << onCover.join(" | ").toStdString();
    // With photos attached a cover has to be chosen first; the tapped tile then carries the name
    // of the cover in place of its file name.
    EXPECT_FALSE(wizard->button()->showsEnabled());
    ASSERT_TRUE(pagesSurfaceNamed(wizard, QStringLiteral("one.png")));
    pagesSurfaceNamed(wizard, QStringLiteral("one.png"))->trigger();
    settle();
    EXPECT_TRUE(pagesSurfaceNamed(wizard, QStringLiteral("Обложка")));
    wizard->next();
    settle();
    ASSERT_TRUE(stepShows(wizard, "BillboardCreatePreview"));
    EXPECT_TRUE(shows(wizard, QStringLiteral("Кресло офисное")));
    auto* carousel = wizard->findChild<BillboardPhotoCarousel*>();
    ASSERT_TRUE(carousel);
    EXPECT_EQ(carousel->counterText(), QStringLiteral("1/2"));
    EXPECT_TRUE(shows(wizard, QStringLiteral("Разместить объявление")));

    // Sent: the checking dialog, the new ad's page in place of the wizard, the notice.
    wizard->next();
    // A recorded id is the sign that the reply to the sending has come, so the dialog, the notice
    // and the request are checked after it.
    waitUntil([this] { return !created.isEmpty(); });
    ASSERT_EQ(created.size(), 1);
    EXPECT_TRUE(dialog && shows(dialog.get(), QStringLiteral("Проверка объявления")));
    EXPECT_EQ(messages, QStringList{QStringLiteral("Объявление создано")});
    const auto added = stand.requests(QStringLiteral("/lumo-billboard/api/v1/billboard/add"));
    ASSERT_EQ(added.size(), 1u);
    // The new ad goes out for moderation, in a single request.
    EXPECT_NE(added[0].body.toStdString().find(R"("status":"MODERATION")"), std::string::npos);
}

TEST_F(BillboardsPages, TheEditFormOffersTheBoardsChoicesWantsACoverAndSavesOnce) {
    runSync(board->fetchCategories());
    ASSERT_FALSE(board->availableCategory().isEmpty());
    const auto loaded = runSync(repository->fetchBillboardById(146));
    ASSERT_TRUE(loaded.isSuccess());
    const BillboardPtr ad = *loaded.data;
    int reloads = 0;
    // The callback stands for the reload on the page that opened the edit; counting it shows that
    // a save calls it once.
    auto* edit = new BillboardEditPage(context(), ad, [&reloads]() -> QCoro::Task<void> {
        ++reloads;
        co_return;
    });
    page.reset(edit);
    new OverlayLayer(edit);
    edit->resize(700, 1400);
    edit->show();
    waitUntil([edit] { return edit->state().titleField() && edit->categories(); });
    ASSERT_TRUE(edit->categories() && edit->offerTypes());
    QStringList offered;
    for (const ZanthDropdownOption& option : edit->categories()->settings().items)
        offered << option.title;
    QStringList held;
    for (const BillboardCategory& category : board->availableCategory())
        held << category.name.value_or(QString());
    // The dropdown must offer the board's categories in the same order, since a choice in the menu
    // is made by position.
    EXPECT_EQ(offered, held);
    QStringList types;
    for (const ZanthDropdownOption& option : edit->offerTypes()->settings().items)
        types << option.title;
    EXPECT_EQ(types, (QStringList{QStringLiteral("Отдаю"), QStringLiteral("Приму")}));
    EXPECT_EQ(edit->offerTypes()->chosenIndex(), 0);
    EXPECT_TRUE(edit->button()->showsEnabled());

    // "Приму" from the open menu.
    edit->offerTypes()->open();
    settle();
    ASSERT_TRUE(edit->offerTypes()->menu());
    testsupport::tap(edit->offerTypes()->menu()->findChild<QWidget*>(QStringLiteral("DropdownItem-1")));
    settle();
    // The edit works on a copy: its billboard changes to accept while the ad that was handed in
    // keeps give.
    EXPECT_EQ(edit->state().billboard().offerType(), OfferType::accept);
    EXPECT_EQ(ad->offerType(), OfferType::give);

    // The stored cover deleted by its button: no saving until a tile is tapped.
    pickedPhotos = {dir.filePath(QStringLiteral("new.png"))};
    {
        QFile file(pickedPhotos[0]);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(64, 'x'));
    }
    testsupport::tap(testsupport::labelled(edit, QStringLiteral("BillboardEditPage__addPhoto")));
    // The picked file may take some turns of the loop to be attached, so wait for it before
    // counting tiles.
    waitUntil([edit] { return edit->state().attachedFiles().size() == 1; });
    QStringList tiles;
    for (InkSurface* tile : edit->findChildren<InkSurface*>(QStringLiteral("BillboardEditPhoto")))
        tiles << tile->accessibleName();
    // The new photo first, then the stored cover.
    EXPECT_EQ(tiles, (QStringList{QStringLiteral("new.png"), QStringLiteral("Обложка")}));
    // The removal button is named by the stored file, while the cover's tile itself is named
    // Обложка.
    testsupport::tap(pagesSurfaceNamed(edit, QStringLiteral("Удалить ") + ad->billboardFiles()->first().filename.value_or(QString())));
    settle();
    // Removing the cover does not pass the role to the remaining photo, and without a cover saving
    // is shut off.
    EXPECT_FALSE(edit->state().coverPhoto());
    EXPECT_FALSE(edit->button()->showsEnabled());
    testsupport::tap(pagesSurfaceNamed(edit, QStringLiteral("new.png")));
    settle();
    EXPECT_TRUE(edit->state().coverPhoto());
    ASSERT_TRUE(edit->button()->showsEnabled());

    // A title one short disables the saving; the fifth letter brings it back.
    edit->state().titleField()->controller()->setText(QStringLiteral("Вело"));
    settle();
    EXPECT_FALSE(edit->button()->showsEnabled());
    edit->state().titleField()->controller()->setText(QStringLiteral("Велос"));
    settle();
    ASSERT_TRUE(edit->button()->showsEnabled());

    // Two presses: one save; the page closes, the callback runs, then the notice.
    testsupport::tap(edit->button()->surface());
    // Called right after the tap, with no turn of the loop between, so it meets the first save
    // still running and must send nothing.
    edit->save();
    waitUntil([this] { return !messages.isEmpty(); });
    EXPECT_EQ(closedPages, 1);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Изменения внесены")});
    std::size_t updates = 0;
    // Counts PATCH requests whose body has a title; the condition adds 0 or 1 per request.
    for (const auto& r : stand.requests(QStringLiteral("/lumo-billboard/api/v1/billboard")))
        updates += r.method == "PATCH" && bj::parse(r.body.toStdString()).as_object().contains("title");
    EXPECT_EQ(updates, 1u);
    // The save does not write to the handed-in ad either; the page that opened the edit gets the
    // new title through its reload callback.
    EXPECT_EQ(ad->title(), QStringLiteral("Велосипед складной"));
}

TEST_F(BillboardsPages, AnEditWithoutAnAdSaysSoAndTheOwnAdsEditButtonOpensTheEdit) {
    auto* empty = new BillboardEditPage(context(), nullptr, {});
    page.reset(empty);
    empty->resize(700, 1000);
    empty->show();
    settle();
    EXPECT_TRUE(shows(empty, QStringLiteral("Упс, что-то пошло не так, объявление не найдено")));
    EXPECT_FALSE(empty->button()->showsEnabled());

    // The ad page's pencil hands its ad over; the callback reloads it there.
    QList<BillboardPtr> edited;
    // context() leaves openEditing unset, so this test adds its own to a copy before it makes the
    // page.
    BillboardsPagesContext c = context();
    std::function<QCoro::Task<void>()> reload;
    c.openEditing = [&edited, &reload](BillboardPtr ad, std::function<QCoro::Task<void>()> saved) -> QCoro::Task<void> {
        edited << ad;
        reload = saved;
        co_return;
    };
    const BillboardPtr ad = *runSync(repository->fetchBillboardById(146)).data;
    auto* shown = new BillboardPage(c, 146, ad);
    page.reset(shown);
    shown->resize(900, 1400);
    shown->show();
    settle();
    testsupport::tap(pagesSurfaceNamed(shown, QStringLiteral("Редактировать")));
    settle();
    ASSERT_EQ(edited.size(), 1);
    EXPECT_EQ(edited[0], ad);
    ASSERT_TRUE(reload);
    // Running the saved callback must fetch the ad once more, so the count is taken just before.
    const std::size_t before = stand.requests(QStringLiteral("/lumo-billboard/api/v1/billboard/146")).size();
    runSync(reload());
    EXPECT_EQ(stand.requests(QStringLiteral("/lumo-billboard/api/v1/billboard/146")).size(), before + 1);
}

TEST_F(BillboardsPages, ADamagedPhotoAHugeFileAndAThousandCategoriesLeaveTheEditWhole) {
    QList<BillboardCategory> many;
    for (int i = 0; i < 1000; ++i)
        many << BillboardCategory{i + 1, 1, QStringLiteral("Категория %1").arg(i + 1), std::nullopt};
    // Set straight into the store, so no request is needed for it. Menu items count from 0, so
    // DropdownItem-999 is the category with id 1000.
    board->bindableAvailableCategory().setValue(many);
    const BillboardPtr ad = *runSync(repository->fetchBillboardById(146)).data;
    auto* edit = new BillboardEditPage(context(), ad, {});
    page.reset(edit);
    new OverlayLayer(edit);
    edit->resize(700, 1400);
    edit->show();
    waitUntil([edit] { return edit->state().titleField() && edit->categories(); });
    ASSERT_EQ(edit->categories()->settings().items.size(), 1000);
    edit->categories()->open();
    settle();
    ASSERT_TRUE(edit->categories()->menu());
    testsupport::tap(edit->categories()->menu()->findChild<QWidget*>(QStringLiteral("DropdownItem-999")));
    settle();
    ASSERT_TRUE(edit->state().billboard().category());
    EXPECT_EQ(edit->state().billboard().category()->name, QStringLiteral("Категория 1000"));

    // A JPEG cut short shows the empty picture; a 100 MB file is turned away.
    const QString damaged = dir.filePath(QStringLiteral("damaged.jpg"));
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Starts as a JPEG and goes on with filler, so it is accepted as a file and fails when it
        // is decoded.
        file.write(QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10) + QByteArray(200, '\x7f'));
    }
    const QString huge = dir.filePath(QStringLiteral("huge.png"));
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Sets the length to 104,857,600 bytes without writing them, so the test need not produce
        // the data.
        ASSERT_TRUE(file.resize(100LL * 1024 * 1024));
    }
    pickedPhotos = {damaged, huge};
    testsupport::tap(testsupport::labelled(edit, QStringLiteral("BillboardEditPage__addPhoto")));
    waitUntil([edit] { return !edit->state().attachedFiles().isEmpty(); });
    // The big file was turned away on its own and did not take the damaged one down with it.
    ASSERT_EQ(edit->state().attachedFiles().size(), 1);
    EXPECT_EQ(edit->state().attachedFiles().first().name, QStringLiteral("damaged.jpg"));
    UIImageView* picture = nullptr;
    // Searches again each turn, since tiles may be built anew, and stops when the view has left
    // loading, whichever way it ended; the check for failed follows.
    waitUntil([edit, &picture] {
        for (InkSurface* tile : edit->findChildren<InkSurface*>(QStringLiteral("BillboardEditPhoto")))
            if (tile->accessibleName() == QStringLiteral("damaged.jpg"))
                picture = tile->findChild<UIImageView*>();
        return picture && picture->state() != UIImageView::State::loading;
    });
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->state(), UIImageView::State::failed);
    // The form kept what it had.
    EXPECT_EQ(edit->state().titleField()->text(), QStringLiteral("Велосипед складной"));
    EXPECT_TRUE(edit->state().coverPhoto());
}

TEST_F(BillboardsPages, TheKeyboardReachesEveryControlOfTheEditByItsName) {
    runSync(board->fetchCategories());
    const BillboardPtr ad = *runSync(repository->fetchBillboardById(146)).data;
    auto* edit = new BillboardEditPage(context(), ad, {});
    page.reset(edit);
    edit->resize(700, 1400);
    edit->show();
    waitUntil([edit] { return edit->state().titleField() && edit->categories(); });
    const QStringList stops = walkWithTab(edit);
    const std::string text = stops.join(" | ").toStdString();
    // The city's stop is named by its label and its value, so the choice made can be heard and not
    // just the field.
    const QString city = QStringLiteral("Город *: ") + ad->city()->cityName.value_or(QString());
    for (const QString& name : {QStringLiteral("Назад"), QStringLiteral("Обложка"), QStringLiteral("добавить фото"),
                                QStringLiteral("Сохранить изменения"), city})
        EXPECT_TRUE(stops.contains(name)) << name.toStdString() << ": " << text;
    // The fields and the dropdowns come between the bar and the photos, in the order they show.
    const auto at = [&stops](const QString& part) {
        // Gives the place of the first stop whose name contains the part, or stops.size() when
        // there is none, which is why the last check compares the photo tile with the size.
        return std::find_if(stops.begin(), stops.end(), [&part](const QString& n) { return n.contains(part); }) - stops.begin();
    };
    EXPECT_LT(at(QStringLiteral("Название")), at(QStringLiteral("Категория")));
    EXPECT_LT(at(QStringLiteral("Категория")), at(QStringLiteral("Тип объявления")));
    EXPECT_LT(at(QStringLiteral("Тип объявления")), at(QStringLiteral("Город")));
    EXPECT_LT(at(QStringLiteral("Описание")), at(QStringLiteral("добавить фото")));
    EXPECT_LT(at(QStringLiteral("добавить фото")), stops.size()) << text;
}

TEST_F(BillboardsPages, TheRulesStartCutAtEveryVisit) {
    // Leaves the flag as an earlier visit with the text unfolded would; opening the page must fold
    // it again.
    board->setInfoReadMoreExpanded(true);
    auto* rules = new BillboardsInfoPage(context());
    page.reset(rules);
    rules->resize(800, 700);
    rules->show();
    settle();
    EXPECT_FALSE(board->isInfoReadMoreExpanded());
    auto* text = rules->findChild<ZanthTextReadMore*>(QStringLiteral("BillboardsRules"));
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->isCollapsed());
    // Looks in the whole rules text and not on the page, where the collapsed view need not show
    // the later headings.
    for (const char* heading : {"1. О сервисе доска объявлений", "2. Размещение персональных данных",
                                "3. Обязанности пользователей", "4. Правила размещения объявлений"})
        EXPECT_TRUE(BillboardsInfoPage::rulesText().contains(QString::fromUtf8(heading))) << heading;
}

// A sending that lost its connection: the no-connection page's retry ends as the press would
// (the dialog and the new ad's page, or the closed edit and its notice), and the ad goes out once.
TEST_F(BillboardsPages, ARetryAfterALostConnectionFinishesTheCreationAndTheEditAsThePressWould) {
    // Holds the callback that the no-connection event carries, which the test runs in place of a
    // press on retry.
    ConnectionRetry retry;
    auto listening = EventBus::instance().subscribe<NoInternetConnectionException>(
        nullptr, [&](const NoInternetConnectionException& e) { retry = e.callback; });
    const auto dropped = [this](const char* method, const char* path) {
        testsupport::StandScript drop;
        drop.method = QString::fromLatin1(method);
        drop.path = QString::fromLatin1(path);
        drop.fault = testsupport::StandFault::Drop;
        // With times at 0 the script is not left to run out: the test removes it by the returned
        // id once the connection should be back.
        drop.times = 0;
        return stand.script(drop);
    };
    runSync(board->fetchCategories());
    ASSERT_FALSE(board->availableCategory().isEmpty());

    // The edit: the page closes on the retry's save, the callback runs, then the notice.
    const auto loaded = runSync(repository->fetchBillboardById(146));
    ASSERT_TRUE(loaded.isSuccess());
    int reloads = 0;
    auto* edit = new BillboardEditPage(context(), *loaded.data, [&reloads]() -> QCoro::Task<void> {
        ++reloads;
        co_return;
    });
    page.reset(edit);
    new OverlayLayer(edit);
    edit->resize(700, 1400);
    edit->show();
    waitUntil([edit] { return edit->state().titleField() && edit->categories(); });
    edit->state().titleField()->controller()->setText(QStringLiteral("Велосипед складной синий"));
    settle();
    ASSERT_TRUE(edit->button()->showsEnabled());
    std::int64_t dropping = dropped("PATCH", "/lumo-billboard/api/v1/billboard");
    testsupport::tap(edit->button()->surface());
    waitUntil([&] { return bool(retry); });
    ASSERT_TRUE(retry);
    // The drop must go before the retry, or the retried request would be lost as well.
    stand.removeScript(dropping);
    settle();
    // A lost save must leave the page open with no notice; both come after the retry.
    EXPECT_EQ(closedPages, 0);
    EXPECT_TRUE(messages.isEmpty());
    // Forgets the dropped attempt, so the count at the end covers what the retry sent.
    stand.clearRequests();
    // Empties retry before running it, so a further lost connection would show as a newly set
    // callback, and the creation below starts with none.
    std::exchange(retry, {})();
    waitUntil([this] { return !messages.isEmpty(); });
    EXPECT_EQ(closedPages, 1);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Изменения внесены")});
    std::size_t updates = 0;
    for (const auto& r : stand.requests(QStringLiteral("/lumo-billboard/api/v1/billboard")))
        updates += r.method == "PATCH" && bj::parse(r.body.toStdString()).as_object().contains("title");
    EXPECT_EQ(updates, 1u);
    // The edit is destroyed and its notice forgotten, so the creation's own results can be waited
    // for and compared alone.
    page.reset();
    messages.clear();
    settle();

    // The creation, without photos, sent from its preview.
    auto* wizard = new BillboardCreatePage(context());
    page.reset(wizard);
    wizard->resize(700, 1400);
    wizard->show();
    settle();
    ASSERT_TRUE(testsupport::labelled(wizard, QStringLiteral("BillboardCreateChoice")));
    testsupport::tap(testsupport::labelled(wizard, QStringLiteral("BillboardCreateChoice")));
    settle();
    wizard->next();
    settle();
    wizard->state().titleField()->controller()->setText(QStringLiteral("Кресло офисное"));
    wizard->state().descriptionField()->controller()->setText(QStringLiteral("Почти новое, забирать в офисе"));
    pickedCity = City{1, {}, QStringLiteral("Москва")};
    wizard->pickCity();
    settle();
    wizard->next();
    settle();
    testsupport::tap(testsupport::labelled(wizard, QStringLiteral("BillboardCreateChoice")));
    settle();
    wizard->next(); // the photos
    settle();
    wizard->next(); // the preview
    settle();
    ASSERT_TRUE(shows(wizard, QStringLiteral("Разместить объявление")));
    dropping = dropped("POST", "/lumo-billboard/api/v1/billboard/add");
    wizard->next();
    waitUntil([&] { return bool(retry); });
    ASSERT_TRUE(retry);
    stand.removeScript(dropping);
    settle();
    EXPECT_TRUE(created.isEmpty());
    stand.clearRequests();
    std::exchange(retry, {})();
    waitUntil([this] { return !created.isEmpty(); });
    ASSERT_EQ(created.size(), 1);
    EXPECT_TRUE(dialog && shows(dialog.get(), QStringLiteral("Проверка объявления")));
    EXPECT_EQ(messages, QStringList{QStringLiteral("Объявление создано")});
    // One request since the record was cleared: the retry sent the ad and nothing sent it again.
    EXPECT_EQ(stand.requests(QStringLiteral("/lumo-billboard/api/v1/billboard/add")).size(), 1u);
}

} // namespace
} // namespace zanth::billboards
