/*
 * Runs the ideas workspace, its main page, filtered list and filter sheet, against a scripted
 * stand server. The fixture builds the repository, then the state, then the page, and takes them
 * down in reverse because the later ones reach into the earlier ones. Navigation callbacks just
 * record what they were given, while the sheet callback is a coroutine that stays suspended until
 * a test closes the sheet. Tests act through real surfaces, keys and scroll bars, then wait on the
 * state with waitUntil() and let the widgets catch up with settle(). Delays and failures are set
 * on the server before the action that should meet them.
 */
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "zanth_common/ui/components/search_input.h"
#include "zanth_common/ui/kit/custom_bottom_navigation_bar.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_retry_view.h"
#include "zanth_common/ui/kit/zanth_cms_content_page_wrapper.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_rounded_tab_bar.h"
#include "zanth_common/ui/kit/zanth_choice_chip.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/theme/ideas_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/utils/completer.h"
#include "zanth_ideas/pages/your_ideas_filtered_page.h"
#include "zanth_ideas/pages/your_ideas_main_page.h"
#include "zanth_ideas/pages/your_ideas_workspace_page.h"
#include "zanth_ideas/services/ideas_repository.h"
#include "zanth_ideas/stores/your_ideas_filter_local_state.h"
#include "zanth_ideas/stores/your_ideas_state.h"
#include "zanth_ideas/ui/idea_card.h"
#include "zanth_ideas/ui/your_ideas_filter_sheet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>

#include <memory>

namespace zanth::ideas {
namespace {

using testing_support::runSync;

const QString kPagesBase = QStringLiteral("/idea-kvarzel/api/v1");
const IdeaViewer kPagesIvan{QStringLiteral("ivan.petrov@go.lumo.test"), QStringLiteral("Ivan.Petrov@go.lumo.test")};

// Presses the widget, or the first surface inside it.
bool press(QWidget* widget) {
    // Null gives false instead of a crash, which lets openSheet() try the button first and fall
    // back when there is none.
    if (!widget)
        return false;
    if (auto* surface = qobject_cast<InkSurface*>(widget))
        return surface->trigger();
    auto* inner = widget->findChild<InkSurface*>();
    return inner && inner->trigger();
}

// Signed-in fixture for the workspace. Its members double as the recorder for the page's
// callbacks: opened ideas, counters, error texts and the sheet being shown.
class IdeasPages : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        // The base set-up has to run before this line, since the repository is built from api()
        // and userErrors().
        repository = std::make_unique<IdeasRepository>(api(), userErrors());
        // Both lambdas read the fixture's members when called, not now, so a test may replace
        // viewer after SetUp and before open().
        state = std::make_unique<YourIdeasState>(
            YourIdeasState::Collaborators{[this] { return repository.get(); }, [this] { return viewer; }});
    }
    void TearDown() override {
        // Reverse order of creation: the page holds a raw pointer to the state, and the state
        // reaches the repository through a raw pointer too.
        page.reset();
        state.reset();
        repository.reset();
        SignedInStand::TearDown();
    }
    YourIdeasPagesContext context() {
        YourIdeasPagesContext c;
        c.kit = &kit;
        c.state = state.get();
        c.repository = [this] { return repository.get(); };
        c.viewer = [this] { return viewer; };
        c.serviceName = QStringLiteral("Светлица");
        // The number and the idea are stored in step, so opened[i] and openedIdeas[i] describe the
        // same tap.
        c.openIdea = [this](std::int64_t id, IdeaPtr idea) {
            opened.push_back(id);
            openedIdeas.push_back(std::move(idea));
        };
        c.createIdea = [this] { ++created; };
        c.openFaq = [this] { ++faqs; };
        // Stands in for the modal sheet. It takes ownership of the widget, shows it, and suspends
        // on a fresh Completer; the caller gets sheetResult once closeSheet or dismissSheet()
        // completes it.
        c.showSheet = [this](QWidget* sheet) -> QCoro::Task<QVariant> {
            this->sheet.reset(sheet);
            sheet->resize(800, 600);
            sheet->show();
            closed = std::make_unique<Completer>();
            Completer* done = closed.get();
            auto waiting = done->wait();
            co_await waiting;
            co_return sheetResult;
        };
        c.closeSheet = [this](QWidget*, const QVariant& result) {
            // The result is stored before complete(), because the suspended showSheet coroutine
            // reads sheetResult when it resumes.
            sheetResult = result;
            closed->complete();
        };
        // Keeps the first text and finishes at once, so to the page this looks like a dialog the
        // user closed immediately.
        c.showError = [this](QString error, QString) -> QCoro::Task<void> {
            errors << error;
            co_return;
        };
        return c;
    }
    // The page is built and shown before the state is initialized, so it is already there to
    // display the loading that follows. Tests that need other data must set the server up before
    // this call.
    void open() {
        page = std::make_unique<YourIdeasWorkspacePage>(context());
        page->resize(900, 1400);
        page->show();
        state->initialize();
    }
    // Closes the sheet without a choice: an empty QVariant replaces any result left from an
    // earlier sheet. A sheet must have been shown first, since closed is created by showSheet.
    void dismissSheet() {
        sheetResult = QVariant();
        closed->complete();
        settle();
    }
    // Flushes queued events and layout in ten short passes. It doesn't wait for a server reply;
    // use waitUntil() for that.
    void settle() {
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // Gives up after ten seconds without failing the test, so callers check the awaited condition
    // again or assert on what depends on it.
    void waitUntil(const std::function<bool()>& done) {
        QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    YourIdeasFilteredState& list() { return state->filteredState(); }
    YourIdeasFilteredPage* filtered() { return page->filteredPage(); }
    // An idle list is not enough: the total must be known too, so a list that is idle without a
    // result doesn't count as loaded.
    bool loaded() { return list().totalCount().has_value() && !list().isLoading(); }
    QStringList tabTitles() {
        QStringList titles;
        ZanthRoundedTabBar* tabs = filtered()->tabBar();
        for (int i = 0; i < tabs->itemCount(); ++i)
            titles << tabs->title(i)->text();
        return titles;
    }
    // Compares the title as shown on the tab, which may be a shortened one. An unknown title taps
    // nothing and reports nothing, so a wrong name surfaces later as a wait that runs out.
    void tapTab(const QString& title) {
        ZanthRoundedTabBar* tabs = filtered()->tabBar();
        for (int i = 0; i < tabs->itemCount(); ++i)
            if (tabs->title(i)->text() == title) {
                tabs->item(i)->inkSurface()->trigger();
                settle();
                // Leaves the loop at once, as the tap may have changed the tabs being walked.
                return;
            }
    }
    void tapBar(int index) {
        page->bar()->item(index)->trigger();
        settle();
    }
    // Presses the filter button, or calls openFilter() directly if the press fails, then waits for
    // showSheet to receive the widget. The cast holds because the sheet shown here is the filter's
    // own.
    YourIdeasFilterSheet* openSheet() {
        if (!press(filtered()->filterButton()))
            filtered()->openFilter();
        waitUntil([this] { return sheet != nullptr; });
        return static_cast<YourIdeasFilterSheet*>(sheet.get());
    }
    // Taps the first chip under the given widget whose label matches exactly. A missing label taps
    // nothing, so tests check the effect afterwards.
    void tapChip(QWidget* in, const QString& label) {
        for (auto* chip : in->findChildren<ZanthChoiceChip*>())
            if (chip->label()->text() == label) {
                chip->surface()->trigger();
                break;
            }
        settle();
    }

    KitContext kit;
    IdeaViewer viewer = kPagesIvan;
    std::unique_ptr<IdeasRepository> repository;
    std::unique_ptr<YourIdeasState> state;
    std::unique_ptr<YourIdeasWorkspacePage> page;
    std::unique_ptr<QWidget> sheet;
    std::unique_ptr<Completer> closed;
    QVariant sheetResult;
    std::vector<std::int64_t> opened;
    std::vector<IdeaPtr> openedIdeas;
    int created = 0;
    int faqs = 0;
    QStringList errors;
    // Tab from the focused widget round the page once: the name of every stop, in order.
    QStringList tabStops() {
        QWidget* start = QApplication::focusWidget();
        QStringList names;
        // Ends when focus comes back to the starting widget, or after 60 stops if it never does.
        // With nothing focused the list is empty.
        for (int i = 0; i < 60 && QApplication::focusWidget(); ++i) {
            QWidget* at = QApplication::focusWidget();
            // A widget without an accessible name is listed by its class in angle brackets, which
            // lets the keyboard test find unnamed stops by their leading "<".
            names << (at->accessibleName().isEmpty() ? QStringLiteral("<%1>").arg(at->metaObject()->className())
                                                     : at->accessibleName());
            QTest::keyClick(at, Qt::Key_Tab);
            if (QApplication::focusWidget() == start)
                break;
        }
        return names;
    }
};

TEST_F(IdeasPages, TheMainPageShowsPlaceholdersThenTheStories) {
    // The delayed reply leaves time to see the placeholders. The two stories differ on purpose:
    // one has a date and no votes, the other has votes and no date.
    stand.script({.method = "POST", .path = (kPagesBase + QStringLiteral("/idea/successIdeas")).toStdString().c_str(),
                  .status = 200,
                  .json = R"({"success": true, "data": [{"id": 3, "title": "Табло", "releaseDate": "2025-03-14T09:00:00Z", "votes": 0},
                                                        {"id": 9, "title": "Отчёт", "votes": 12}]})",
                  .delayMs = 300});
    open();
    YourIdeasMainPage* main = page->mainPage();
    EXPECT_EQ(page->stack()->currentWidget(), main);
    settle();
    // Counts the placeholder cells, before the delayed reply has come; the two real stories
    // replace them below.
    EXPECT_EQ(main->storiesGrid()->cells().size(), 4);
    EXPECT_TRUE(qobject_cast<SkeletonShapes*>(main->storiesGrid()->cells().at(0)));
    waitUntil([this] { return !state->successIdeasState().ideas().isEmpty(); });
    settle();
    ASSERT_EQ(main->storiesGrid()->cells().size(), 2);
    auto* first = qobject_cast<ZanthClickable*>(main->storiesGrid()->cells().at(0));
    ASSERT_TRUE(first);
    // Zero votes are left out of the name, and the date is reduced to month and year: 2025-03-14
    // reads as March 2025. The second story has no date, so its name has the bare word and then
    // its 12 votes.
    EXPECT_EQ(first->inkSurface()->accessibleName(), QStringLiteral("Реализовано в марте 2025, Табло"));
    EXPECT_EQ(qobject_cast<ZanthClickable*>(main->storiesGrid()->cells().at(1))->inkSurface()->accessibleName(),
              QStringLiteral("Реализовано, Отчёт, голосов 12"));
    first->inkSurface()->trigger();
    EXPECT_EQ(opened, (std::vector<std::int64_t>{3}));
    main->createCard()->inkSurface()->trigger();
    EXPECT_EQ(created, 1);

    // A refresh empties the stories first: the placeholders come back while it loads.
    stand.script({.method = "POST", .path = (kPagesBase + QStringLiteral("/idea/successIdeas")).toStdString().c_str(),
                  .status = 200, .json = R"({"success": false, "errors": [{"code": "NOPE"}]})", .delayMs = 300});
    ASSERT_TRUE(main->pullToRefresh()->refresh());
    settle();
    EXPECT_EQ(main->storiesGrid()->cells().size(), 4);
    // Waits on the loading flag, since this reply has success false and the stories stay empty.
    // The status is still 200, so the failure is recognised from the body.
    waitUntil([this] { return !state->successIdeasState().isLoading(); });
    settle();
    auto* retry = qobject_cast<ZanthRetryView*>(main->storiesState());
    ASSERT_TRUE(retry);
    EXPECT_EQ(retry->errorView()->text(), QStringLiteral("Не удалось загрузить истории успеха"));
}

TEST_F(IdeasPages, TheListShowsPlaceholdersThenCardsAndSearchesOnceOnEachVisit) {
    // Slows the list so that the placeholders can be seen before the first page arrives.
    stand.control("PUT", QStringLiteral("/_stand/ideas/delay"), R"({"ms": 300})");
    open();
    tapBar(1);
    settle();
    EXPECT_EQ(page->stack()->currentWidget(), filtered());
    EXPECT_TRUE(filtered()->placeholders()->isVisible());
    EXPECT_EQ(filtered()->placeholders()->cardCount(), 5);
    waitUntil([this] { return loaded(); });
    settle();
    EXPECT_FALSE(filtered()->placeholders()->isVisible());
    EXPECT_EQ(filtered()->list()->model()->rowCount(), 10);
    ASSERT_TRUE(filtered()->moreRow());
    EXPECT_EQ(tabTitles(), (QStringList{"Все идеи", "Мои идеи", "Вся организация", "Мой регион"}));
    // The delay has served its purpose; the remaining loads should be quick.
    stand.control("PUT", QStringLiteral("/_stand/ideas/delay"), R"({"ms": 0})");
    // The wheel at the end asks for the next page.
    filtered()->list()->verticalScrollBar()->setValue(filtered()->list()->verticalScrollBar()->maximum());
    // Ten rows a page: the second page brings the list from 10 ideas to 20.
    waitUntil([this] { return list().ideas().size() == 20 && !list().isLoading(); });
    settle();
    // Selecting the tab again searches once: the list starts over from its first page.
    stand.clearRequests();
    tapBar(0);
    settle();
    tapBar(1);
    // The size is part of the condition because the list still held 20 ideas and counted as loaded
    // before this visit; 10 shows that it started over.
    waitUntil([this] { return loaded() && list().ideas().size() == 10; });
    settle();
    EXPECT_EQ(stand.requests(kPagesBase + QStringLiteral("/idea/list")).size(), 1u);
    EXPECT_EQ(list().ideas().size(), 10);

    // The card hands its idea over with its number, so the detail has it before its load.
    const int row = 0;
    // Emits the list's own signal rather than clicking, so the check concerns what the page hands
    // to openIdea and not the hit area of a row.
    emit filtered()->list()->rowActivated(row);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], list().ideas()[0]->id);
    ASSERT_TRUE(openedIdeas[0]);
    EXPECT_EQ(openedIdeas[0]->name, list().ideas()[0]->name);
}

// Typing in the field searches about a second later whatever the list went through before: a
// list shown without a visit of its tab (the wizard's "my ideas"), failed pages, a refused reply
// and a lost connection.
TEST_F(IdeasPages, TheFieldSearchesAfterAnyHistoryOfTheList) {
    const QString listPath = kPagesBase + QStringLiteral("/idea/list");
    // Looks for the term in the recorded request bodies. The closing quote belongs to the pattern,
    // so a search for "79" doesn't pass as a search for "7".
    const auto searchedFor = [this, listPath](const QString& term) {
        for (const auto& r : stand.requests(listPath))
            if (QString::fromUtf8(r.body).contains(QStringLiteral("\"searchTerm\":\"%1\"").arg(term)))
                return true;
        return false;
    };
    open();
    // The list shown without a visit of its tab, as the wizard once showed the user's own ideas.
    state->setSelectedTabIndex(1);
    // Changes the filter directly on the state, with no tap on the bar, so the list loads without
    // the visit that normally starts it.
    list().changeFilter(YourIdeasFilteredState::myIdeasPreset());
    waitUntil([this] { return loaded(); });
    settle();
    ASSERT_EQ(page->stack()->currentWidget(), filtered());
    // A failed first load of another tab, then a failed second page.
    stand.control("PUT", QStringLiteral("/_stand/ideas/fail"), R"({"count": 1})");
    tapTab(QStringLiteral("Все идеи"));
    waitUntil([this] { return list().isFirstLoadingError(); });
    // The server was told to fail once, so this retry is answered and the list recovers before the
    // next failure is set up.
    ASSERT_TRUE(press(filtered()->stateRow()->findChild<ZanthRetryView*>()->retryButton()));
    waitUntil([this] { return loaded() && !list().ideas().isEmpty(); });
    stand.control("PUT", QStringLiteral("/_stand/ideas/fail"), R"({"count": 1})");
    // Asks for the following page directly; it meets the single failure set just above.
    runSync(list().loadIdeas());
    settle();
    settle();
    // A reply the reader refuses, then a connection dropped without a reply.
    stand.script({.method = "POST", .path = listPath, .status = 200, .json = R"({"success": true, "data": {"content": 5}})"});
    tapTab(QStringLiteral("Мой регион"));
    waitUntil([this] { return !list().isLoading(); });
    // Keeps the script's number so that the drop can be removed again; otherwise the later
    // searches might be cut off as well.
    const std::int64_t drop =
        stand.script({.method = "POST", .path = listPath, .fault = testsupport::StandFault::Drop, .times = 0});
    tapTab(QStringLiteral("Вся организация"));
    waitUntil([this] { return !list().isLoading(); });
    stand.removeScript(drop);
    settle();

    // "Главный" and back searches once.
    stand.clearRequests();
    tapBar(0);
    tapBar(1);
    // Waits for a recorded request first: loaded() could still be true from the earlier history
    // before this visit has sent anything.
    waitUntil([this, listPath] { return !stand.requests(listPath).empty() && loaded(); });
    EXPECT_EQ(stand.requests(listPath).size(), 1u);

    QLineEdit* field = filtered()->searchInput()->lineEdit();
    ASSERT_TRUE(field);
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("7"));
    waitUntil([&] { return searchedFor(QStringLiteral("7")); });
    EXPECT_TRUE(searchedFor(QStringLiteral("7")));
    waitUntil([this] { return loaded(); });
    // Typed after the first digit, so the field holds "79" and the second search must carry the
    // whole text.
    QTest::keyClicks(field, QStringLiteral("9"));
    waitUntil([&] { return searchedFor(QStringLiteral("79")); });
    EXPECT_TRUE(searchedFor(QStringLiteral("79")));
}

// "Поиск по идеям" reads as a hint beside typed text in either theme: grey, never the text's colour.
TEST_F(IdeasPages, TheSearchHintIsGreyBesideTypedTextInBothThemes) {
    open();
    tapBar(1);
    waitUntil([this] { return loaded(); });
    for (const Brightness brightness : {Brightness::dark, Brightness::light}) {
        SCOPED_TRACE(brightness == Brightness::dark ? "dark" : "light");
        // Switches the theme of a page already on screen, so the palette must follow the change
        // without the page being rebuilt.
        kit.setBrightness(brightness);
        settle();
        QLineEdit* field = filtered()->searchInput()->lineEdit();
        ASSERT_EQ(field->placeholderText(), QStringLiteral("Поиск по идеям"));
        const QColor hint = field->palette().color(QPalette::PlaceholderText);
        const QColor text = field->palette().color(QPalette::Text);
        // Lightness runs from 0 to 255. A hint at 150 beside text at 230 differs by 80 and passes;
        // at 200 it differs by 30 and would read as typed text.
        EXPECT_GT(std::abs(hint.lightness() - text.lightness()), 60) << hint.name().toStdString() << " vs "
                                                                      << text.name().toStdString();
        // Nearly equal red and blue mean no visible tint, which is what makes the hint grey and
        // not a pale accent colour.
        EXPECT_LT(std::abs(hint.red() - hint.blue()), 20) << hint.name().toStdString();
    }
}

TEST_F(IdeasPages, AFailedFirstLoadOfTheUsersIdeasOffersARetry) {
    open();
    tapBar(1);
    waitUntil([this] { return loaded(); });
    // Set after the first tab has loaded, so the single failure falls on the tab tapped next, and
    // the retry further down gets a real answer.
    stand.control("PUT", QStringLiteral("/_stand/ideas/fail"), R"({"count": 1})");
    tapTab(QStringLiteral("Мои идеи"));
    waitUntil([this] { return list().isFirstLoadingError(); });
    settle();
    auto* retry = filtered()->stateRow() ? filtered()->stateRow()->findChild<ZanthRetryView*>() : nullptr;
    ASSERT_TRUE(retry);
    EXPECT_EQ(retry->errorView()->text(), QStringLiteral("Не удалось загрузить идеи по фильтру: Мои идеи"));
    // A failed first load is shown in the list itself with its retry, and no dialog is raised on
    // top of it.
    EXPECT_TRUE(errors.isEmpty());
    ASSERT_TRUE(press(retry->retryButton()));
    waitUntil([this] { return loaded() && !list().ideas().isEmpty(); });
    EXPECT_EQ(list().ideas().size(), 8);
}

TEST_F(IdeasPages, ALaterPageThatFailsShowsOneDialogAndTheRetryRow) {
    open();
    tapBar(1);
    waitUntil([this] { return loaded(); });
    stand.control("PUT", QStringLiteral("/_stand/ideas/fail"), R"({"count": 1})");
    // The first page is already there, so this call loads the second one and takes the failure.
    runSync(list().loadIdeas());
    settle();
    settle();
    EXPECT_EQ(errors.size(), 1);
    // The dialog was closed: the error went with it, and the last row loads again.
    EXPECT_FALSE(list().hasNetworkError());
    // The failed page neither adds rows nor clears the ten already shown.
    EXPECT_EQ(filtered()->list()->model()->rowCount(), 10);
}

TEST_F(IdeasPages, AUserWithoutIdeasSeesTheEmptyResult) {
    // Replaced before open(), so the state sees this user from its very first request.
    viewer = {QStringLiteral("anna.sokolova@go.lumo.test"), {}};
    // Without the second factor the login below completes in a single step.
    stand.control("PATCH", QStringLiteral("/_stand/auth/users/anna.sokolova@go.lumo.test"), R"({"secondFactor": false})");
    auto signedIn = runSync(ServiceRegistry::instance().get<AuthRepository>().login("anna.sokolova@go.lumo.test", "Sokol#77spring"));
    ASSERT_TRUE(signedIn.isSuccess()) << signedIn.errorMessage().toStdString();
    open();
    tapBar(1);
    waitUntil([this] { return loaded(); });
    tapTab(QStringLiteral("Мои идеи"));
    // loaded() alone may still describe the tab being left, so the filter's type is checked as
    // well.
    waitUntil([this] { return loaded() && list().currentFilter().type == TypeFilter::myIdeas; });
    settle();
    auto* empty = filtered()->stateRow() ? filtered()->stateRow()->findChild<ZanthEmptyResult*>() : nullptr;
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->titleView()->text(), QStringLiteral("Идей не найдено"));
}

// The tab's only idea deleted, as the detail page deletes it and hands the deletion over: the tab
// says "Идей не найдено", never stays blank.
TEST_F(IdeasPages, ATabWhoseLastIdeaIsDeletedSaysNoIdeas) {
    open();
    tapBar(1);
    waitUntil([this] { return loaded(); });
    tapTab(QStringLiteral("Мои идеи"));
    waitUntil([this] { return loaded() && list().currentFilter().type == TypeFilter::myIdeas; });
    QLineEdit* field = filtered()->searchInput()->lineEdit();
    field->setFocus();
    field->insert(QStringLiteral("Велопарковка"));
    // Return follows the inserted text, so the search is asked for explicitly instead of being
    // left to the pause after typing.
    QTest::keyClick(field, Qt::Key_Return);
    // Requires a search term besides the single idea, to be sure that the result belongs to this
    // search and not to the tab's earlier list.
    waitUntil([this] { return loaded() && list().ideas().size() == 1 && list().currentFilter().searchTerm; });
    settle();
    ASSERT_EQ(list().ideas().size(), 1);
    // A copy of the pointer, not a reference into the list, since the list's entry is about to go.
    const IdeaPtr only = list().ideas().first();
    // Deleted on the server before the state is told, so a reload of the tab can't bring the idea
    // back.
    ASSERT_TRUE(runSync(repository->deleteIdeaById(only->id)).isSuccess());
    state->removeToIdeas(only);
    waitUntil([this] { return loaded() && list().ideas().isEmpty() && filtered()->stateRow(); });
    settle();
    auto* empty = filtered()->stateRow() ? filtered()->stateRow()->findChild<ZanthEmptyResult*>() : nullptr;
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->titleView()->text(), QStringLiteral("Идей не найдено"));
}

TEST_F(IdeasPages, TheSheetMakesTheFirstTabAndRemovingItGoesBackToAllIdeas) {
    open();
    tapBar(1);
    waitUntil([this] { return loaded(); });
    YourIdeasFilterSheet* filter = openSheet();
    // The sheet's fields arrive after it is shown; there are no chips to tap until then.
    waitUntil([filter] { return !filter->store().fields().isEmpty(); });
    settle();
    // With nothing chosen there is nothing to apply, so the button is hidden; the two chips below
    // bring it up.
    EXPECT_FALSE(filter->applyButton()->isVisible());
    tapChip(filter, QStringLiteral("Клиентский сервис"));
    tapChip(filter, QStringLiteral("Экономия"));
    ASSERT_TRUE(filter->applyButton()->isVisible());
    // Cleared after the sheet has loaded its fields, so the records from here on hold the filtered
    // search and would also reveal a second request for the fields.
    stand.clearRequests();
    ASSERT_TRUE(press(filter->applyButton()));
    waitUntil([this] { return list().customFilter().has_value() && loaded(); });
    settle();
    EXPECT_EQ(list().customFilter()->title(), QStringLiteral("Фильтр: Клиентский сервис, Экономия"));
    // The full title has 35 characters. The tab shows the first 30, ending in "Эко", and then
    // three dots, while the filter itself keeps the whole text.
    EXPECT_EQ(tabTitles().first(), QStringLiteral("Фильтр: Клиентский сервис, Эко..."));
    EXPECT_EQ(list().activeTabIndex(), 0);
    const auto sent = stand.requests(kPagesBase + QStringLiteral("/idea/list"));
    ASSERT_FALSE(sent.empty());
    // The chosen chips travel as codes grouped by field, not as their labels. The last recorded
    // request is the one examined.
    EXPECT_TRUE(sent.back().body.contains(R"("fields":[{"type":"category","values":["2"]},{"type":"effect","values":["ECONOMY"]}])"))
        << sent.back().body.toStdString();

    // Opened again, it makes no second request and shows the choice.
    YourIdeasFilterSheet* again = openSheet();
    settle();
    EXPECT_TRUE(again->applyButton()->isVisible());
    EXPECT_EQ(stand.requests(kPagesBase + QStringLiteral("/idea/filters")).size(), 0u);
    dismissSheet();
    // Closing the sheet with an empty result leaves the applied filter in place.
    EXPECT_TRUE(list().customFilter().has_value());

    // The custom filter sits at index 0, ahead of the fixed tabs; removing it selects "Все идеи"
    // again.
    ASSERT_TRUE(press(filtered()->tabBar()->removeButton(0)));
    waitUntil([this] { return !list().customFilter() && loaded(); });
    settle();
    EXPECT_EQ(tabTitles().first(), QStringLiteral("Все идеи"));
    EXPECT_EQ(list().currentFilter().type, TypeFilter::all);
}

TEST_F(IdeasPages, BothTabsCarryTheRulesButtonAndTheMainPageItsPictures) {
    open();
    YourIdeasMainPage* main = page->mainPage();
    waitUntil([this] { return !state->successIdeasState().ideas().isEmpty(); });
    settle();
    UIImageView* header = main->frame()->headerPicture();
    ASSERT_TRUE(header);
    EXPECT_EQ(header->settings().source, QStringLiteral("packages/zanth_common/assets/images/pages/yourIdeas.png"));
    EXPECT_EQ(header->settings().alignment, Qt::AlignBottom | Qt::AlignHCenter);
    EXPECT_FALSE(header->loadedImage().isNull());
    // The create card's picture sits in its bottom right corner, the left part bare.
    const QImage card = main->createCard()->grab().toImage();
    const QRgb face = qcolor(kit.theme().pick(kIdeasStyle.createCard)).rgb();
    // Both points lie 24 pixels above the bottom edge. On a card 600 wide they are x = 60, which
    // must have the plain card colour, and x = 500, which must be covered by the picture.
    EXPECT_EQ(card.pixel(card.width() / 10, card.height() - 24), face);
    EXPECT_NE(card.pixel(card.width() - card.width() / 6, card.height() - 24), face);

    // Both pages give the button the same object name, so the search is limited to the page passed
    // in.
    auto faqButton = [](QWidget* in) { return in->findChild<ZanthIconButton*>(QStringLiteral("YourIdeasFaqButton")); };
    ASSERT_TRUE(faqButton(main));
    EXPECT_EQ(faqButton(main)->surface()->accessibleName(), QStringLiteral("Часто задаваемые вопросы"));
    ASSERT_TRUE(press(faqButton(main)));
    tapBar(1);
    ASSERT_TRUE(faqButton(filtered()));
    ASSERT_TRUE(press(faqButton(filtered())));
    // One press on the main page and one on the list page, both reaching the same callback.
    EXPECT_EQ(faqs, 2);
}

TEST_F(IdeasPages, TheKeyboardReachesEveryControlOfBothTabsByItsName) {
    open();
    // Focus moves by keyboard only within an active window, so the page is activated before focus
    // is set.
    page->activateWindow();
    QApplication::setActiveWindow(page.get());
    waitUntil([this] { return !state->successIdeasState().ideas().isEmpty(); });
    settle();
    YourIdeasMainPage* main = page->mainPage();
    // Gives tabStops() a known starting widget; its round ends when focus returns here.
    main->findChild<ZanthIconButton*>(QStringLiteral("YourIdeasFaqButton"))->surface()->setFocus(Qt::TabFocusReason);
    const QStringList onMain = tabStops();
    // Checks that the names are present, not their order. The stories are matched by their first
    // word, since their names depend on the server's data.
    for (const QString& name : {QStringLiteral("Часто задаваемые вопросы"), QStringLiteral("Создать идею"),
                                QStringLiteral("Главный"), QStringLiteral("Все идеи"), QStringLiteral("Голосование")})
        EXPECT_TRUE(onMain.contains(name)) << name.toStdString() << " in " << onMain.join(" | ").toStdString();
    EXPECT_TRUE(std::any_of(onMain.begin(), onMain.end(), [](const QString& n) { return n.startsWith("Реализовано"); }))
        << onMain.join(" | ").toStdString();

    // Enter on the bar's item switches the tab.
    for (int i = 0; i < 60 && QApplication::focusWidget() != page->bar()->item(1); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The loop above also ends after 60 keys, so this makes sure that the item was really reached
    // before Enter is sent.
    ASSERT_EQ(QApplication::focusWidget(), page->bar()->item(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    waitUntil([this] { return loaded(); });
    settle();
    ASSERT_EQ(page->stack()->currentWidget(), filtered());
    filtered()->searchInput()->lineEdit()->setFocus(Qt::TabFocusReason);
    const QStringList onList = tabStops();
    // In the order they are drawn: the bar, the search row, the tabs, the list, the button over
    // it and the workspace's bar.
    const QStringList drawn = {"Поиск по идеям", "Фильтр", "Все идеи", "Мои идеи", "Вся организация", "Мой регион",
                               "Идеи", "Создать идею", "Главный", "Все идеи", "Голосование", "Назад",
                               "Часто задаваемые вопросы"};
    // Exact order, starting at the search field and wrapping past the bottom bar to the top one.
    // "Все идеи" appears twice: once as a filter tab and once as the bar's item.
    EXPECT_EQ(onList, drawn) << onList.join(" | ").toStdString();
    EXPECT_FALSE(std::any_of(onList.begin(), onList.end(), [](const QString& n) { return n.startsWith('<'); }))
        << onList.join(" | ").toStdString();

    // The cards are the list's rows: the arrows choose one and Enter opens it.
    filtered()->list()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(filtered()->list(), Qt::Key_Down);
    // Takes whichever row the arrow chose, so the check depends on Enter opening that same row and
    // not on a fixed index.
    const int row = filtered()->list()->currentRow();
    ASSERT_GE(row, 0);
    QTest::keyClick(filtered()->list(), Qt::Key_Return);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], list().ideas()[row]->id);
}

TEST_F(IdeasPages, LongTabTitlesAreCutAndCardsAreNamedByTheirText) {
    // The limit is 30 characters before the dots: 31 become 30 plus "...", while exactly 30 stay
    // as they are.
    EXPECT_EQ(YourIdeasFilteredPage::tabLabel(QString(31, QLatin1Char('x'))), QString(30, QLatin1Char('x')) + "...");
    EXPECT_EQ(YourIdeasFilteredPage::tabLabel(QString(30, QLatin1Char('x'))), QString(30, QLatin1Char('x')));
    Idea idea;
    idea.id = 7;
    idea.name = QStringLiteral("Шкафчики");
    // Just the number and name are set here. The status word comes from a default-built idea, and
    // fields without a value add nothing to the text.
    EXPECT_EQ(IdeaCard::readerText(idea), QStringLiteral("№7, Рассмотрение, Шкафчики"));
}

// A card's press ends when the mouse leaves it, as every pressed card of the lists does: a release
// back over it is no tap, and the card is drawn at rest again.
TEST_F(IdeasPages, ACardsPressEndsWhenTheMouseLeavesIt) {
    auto idea = std::make_shared<Idea>();
    idea->id = 7;
    idea->name = QStringLiteral("Шкафчики");
    IdeaCard card(kit);
    card.setIdea(idea, false);
    // Sized after setIdea(), because the hint depends on the idea's content.
    card.resize(420, card.sizeHint().height());
    int taps = 0;
    card.setOnTap([&taps](const IdeaPtr&) { ++taps; });
    card.show();
    // Reference picture for the comparisons below: the pressed card must differ from it, and the
    // card after the leave must match it exactly.
    const QImage resting = card.grab().toImage();
    const QPoint middle = card.rect().center();
    QTest::mousePress(&card, Qt::LeftButton, {}, middle);
    EXPECT_NE(card.grab().toImage(), resting);
    // The leave is delivered directly, with no real pointer movement, and sendEvent() returns
    // after the card has handled it.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&card, &leave);
    EXPECT_EQ(card.grab().toImage(), resting);
    // Released at the very point of the press, so the leave in between is the one thing that can
    // keep this from counting as a tap.
    QTest::mouseRelease(&card, Qt::LeftButton, {}, middle);
    EXPECT_EQ(taps, 0);
    // A full press and release still taps once, so the cancelled press left nothing behind that
    // blocks the next.
    QTest::mouseClick(&card, Qt::LeftButton, {}, middle);
    EXPECT_EQ(taps, 1);
}

} // namespace
} // namespace zanth::ideas
