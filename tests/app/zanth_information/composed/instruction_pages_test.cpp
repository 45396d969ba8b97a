/*
 * Shows the instruction list and the reader as real widgets against the stand, and checks rows,
 * requests, clicks and colours. The pages receive a context that points at the fixture's kit,
 * state and repository; its callbacks record routes, opened ids and gallery calls instead of
 * navigating. List and reader share the same list state, which is how the reader can show a loaded
 * instruction without a request. Much of the checking is about requests that must not happen, so
 * tests clear the stand's record and let time pass before counting. The last test needs no stand
 * and covers the choice of the header picture.
 */
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "zanth_common/services/repositories/user_actions_repository.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/markdown_style_sheet.h"
#include "zanth_common/ui/kit/markdown_text_block.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_paged_list.h"
#include "zanth_common/ui/kit/zanth_retry_view.h"
#include "zanth_common/ui/kit/scale_tap.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/kit/zanth_content_services.h"
#include "zanth_common/ui/kit/zanth_cms_content_page_wrapper.h"
#include "zanth_common/ui/kit/zanth_markdown_content.h"
#include "zanth_common/ui/kit/zanth_menu_list_tile.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_information/pages/instruction_page.h"
#include "zanth_information/pages/instructions_page.h"
#include "zanth_information/repository/cms_instructions_repository.h"
#include "zanth_information/stores/instruction_page_state_local.h"
#include "zanth_information/stores/instructions_state.h"
#include "zanth_information/ui/instruction_list_item.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <boost/json.hpp>

#include <memory>

namespace zanth::information {
namespace {

using testing_support::runSync;

const QString kContentSearch = QStringLiteral("/lumo-cms/api/v1/content/search");

class InstructionPages : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        repository = std::make_unique<CmsInstructionsRepository>(
            api(), userErrors(), ServiceRegistry::instance().get<UserActionsRepository>());
        instructions = std::make_unique<InstructionsState>([this] { return repository.get(); });
        runSync(instructions->initialize());
        // Relative pictures of a text belong to the back end, as in the program.
        auto* content = new ZanthContentServices(kit);
        // The address is copied into the callbacks, so they go on working without asking `api()`
        // again.
        const QString backend = api().backendUrl();
        content->backendUrl = [backend] { return backend; };
        content->storageBaseUrl = [backend] { return backend + QStringLiteral("/storage/api/v1"); };
    }
    // The pages go first because their context holds a plain pointer to the list state and a
    // callable that reads the repository. Removing either while a page is alive would leave it
    // with a dangling pointer.
    void TearDown() override {
        list.reset();
        reader.reset();
        instructions.reset();
        repository.reset();
        SignedInStand::TearDown();
    }
    // Builds a fresh context on each call, but the contexts share the fixture's objects and
    // recorders. Two pages opened in one test therefore write to the same `routes`, `opened` and
    // `gallery`.
    InformationPagesContext context() {
        InformationPagesContext c;
        c.kit = &kit;
        c.instructions = instructions.get();
        c.repository = [this] { return repository.get(); };
        c.storageBase = QStringLiteral("https://storage.test");
        c.openRoute = [this](const QString& route) { routes << route; };
        c.openInstruction = [this](const CmsInstruction& i) { opened << i.id; };
        c.openGallery = [this](const QStringList& urls, int index) { gallery = {urls, index}; };
        return c;
    }
    // Gives up after ten seconds without reporting it, so the expectations after a call must
    // notice. The five extra passes let events queued by the awaited change, such as layout and
    // repaint, be handled before widgets are measured or clicked.
    void waitUntil(const std::function<bool()>& done) {
        QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // Runs the event loop for the full time with no early exit. It serves to show that nothing
    // further happens: a request sent by mistake gets time to reach the stand before the count is
    // checked.
    void pass(int ms) {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // Returns once the page's state is initialised, whether its instruction was in the list,
    // fetched or not found. The wait captures a plain pointer because the owning one is handed to
    // the caller afterwards.
    std::unique_ptr<InstructionPage> openReader(std::int64_t id) {
        auto page = std::make_unique<InstructionPage>(context(), id);
        page->resize(800, 1400);
        page->show();
        InstructionPage* shown = page.get();
        waitUntil([shown] { return shown->state().isInitialized(); });
        return page;
    }

    KitContext kit;
    std::unique_ptr<CmsInstructionsRepository> repository;
    std::unique_ptr<InstructionsState> instructions;
    std::unique_ptr<InstructionsPage> list;
    std::unique_ptr<InstructionPage> reader;
    QStringList routes;
    QList<std::int64_t> opened;
    std::pair<QStringList, int> gallery;
};

TEST_F(InstructionPages, TheListAsksForItsFirstPageAtOnceAndEachLaterOneAtTheEnd) {
    // The content is emptied before the page is built, since showing the page sends the first
    // request. The total then becomes 0 + 1, equal to the one row held, and scrolling to the end
    // has nothing to ask for.
    stand.control("PUT", QStringLiteral("/_stand/content/simpleInstruction"), "[]");
    list = std::make_unique<InstructionsPage>(context());
    list->resize(800, 700);
    list->show();
    waitUntil([this] { return instructions->total().has_value(); });
    // An empty service: the first-steps row alone, no placeholder, one request.
    EXPECT_EQ(stand.requests(kContentSearch).size(), 1u);
    EXPECT_EQ(list->list()->model()->rowCount(), 1);
    EXPECT_FALSE(list->morePlaceholder()->isVisible());
    list->list()->verticalScrollBar()->setValue(list->list()->verticalScrollBar()->maximum());
    pass(300);
    EXPECT_EQ(stand.requests(kContentSearch).size(), 1u);
}

TEST_F(InstructionPages, TheLoadingRowIsTheLastRowAsksOnceAPageAndAFailedPageIsRetriedByItsButton) {
    list = std::make_unique<InstructionsPage>(context());
    list->resize(800, 700);
    list->show();
    waitUntil([this] { return instructions->total().has_value() && !instructions->isLoading(); });
    // The served first-steps entry lies on a later page: it takes one off the total when it comes.
    EXPECT_EQ(instructions->total(), 26);
    VirtualList* rows = list->list();
    EXPECT_EQ(rows->model()->rowCount(), 11);
    // The first page fills the view: the next is not asked for until the user scrolls to it.
    pass(300);
    EXPECT_EQ(stand.requests(kContentSearch).size(), 1u);
    const auto scrollToEnd = [rows] { rows->verticalScrollBar()->setValue(rows->verticalScrollBar()->maximum()); };

    // Counts start again here, so the failed request is number one, the retry two and the last
    // page three.
    stand.clearRequests();
    stand.script({.method = "POST", .path = kContentSearch.toStdString().c_str(), .status = 500, .json = "{}"});
    scrollToEnd();
    // The loading row is the list's last row, scrolled with it, not a card pinned under the list.
    QWidget* more = list->morePlaceholder();
    ASSERT_TRUE(more->isVisible());
    // `rowRect(10)` is the last of the eleven rows. `QRect::bottom()` names the last pixel inside
    // the rectangle, so the loading row has to begin one below it; the same rule gives the -1 at
    // the viewport's end.
    EXPECT_EQ(more->parentWidget()->geometry().top(), rows->rowRect(10).bottom() + 1);
    EXPECT_EQ(more->parentWidget()->geometry().bottom(), rows->viewport()->height() - 1);
    EXPECT_TRUE(rows->viewport()->isAncestorOf(more));
    waitUntil([this] { return stand.requests(kContentSearch).size() == 1 && !instructions->isLoading(); });
    // The failed page turns the loading row into the error block; scrolling asks nothing again.
    waitUntil([this] { return list->paged()->errorBlock() != nullptr; });
    ZanthRetryView* block = list->paged()->errorBlock();
    ASSERT_NE(block, nullptr);
    ASSERT_NE(block->retryButton(), nullptr);
    // Leaves the end and returns to it, the movement that would normally ask for a page. The count
    // stays at 1, so after a failure only the button loads again.
    rows->verticalScrollBar()->setValue(0);
    scrollToEnd();
    pass(300);
    EXPECT_EQ(stand.requests(kContentSearch).size(), 1u);
    EXPECT_EQ(rows->model()->rowCount(), 11);
    auto* retry = qobject_cast<ZanthActionButton*>(block->retryButton());
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(retry->settings().text, QStringLiteral("Повторить"));
    // The block can exist before its button is shown, and the click has to land on a visible
    // widget.
    waitUntil([retry] { return retry->isVisible(); });
    QTest::mouseClick(retry->surface(), Qt::LeftButton);
    // The scripted 500 answered one request, so the retry gets the stand's own second page: 11
    // held plus 10 makes 21. The wait that follows shows that the new rows do not set off another
    // load by themselves.
    waitUntil([this] { return instructions->instructions().size() == 21; });
    EXPECT_EQ(stand.requests(kContentSearch).size(), 2u);
    pass(300);
    EXPECT_EQ(stand.requests(kContentSearch).size(), 2u);
    // The last page: one more request, then the rows end the list.
    scrollToEnd();
    waitUntil([this] { return instructions->instructions().size() == 26; });
    pass(300);
    EXPECT_EQ(stand.requests(kContentSearch).size(), 3u);
    EXPECT_FALSE(rows->isEndRowShown());

    // The draft wears its mark, wherever in the list it comes (only the rows in view are built);
    // the first-steps row opens its page, another row the reader.
    bool draftMarked = false;
    // Scrolls row by row because a row widget exists only while it is in view, and stops at the
    // first draft found with its mark. Events are handled after each scroll so that the row is
    // built before the search.
    for (int at = 0; at < rows->rowCount() && !draftMarked; ++at) {
        rows->scrollToRow(at);
        QCoreApplication::processEvents();
        for (auto* row : list->findChildren<InstructionListItem*>())
            if (row->isVisible() && row->tile() &&
                row->tile()->titleView()->text() == QStringLiteral("Порядок командировок (черновик)"))
                draftMarked = row->showsDraft();
    }
    EXPECT_TRUE(draftMarked);
    // Emits the list's signal directly, without a click, to check only where an activation leads.
    // Row 0 becomes a route; row 1 passes its id to `openInstruction`.
    emit list->list()->rowActivated(0);
    emit list->list()->rowActivated(1);
    EXPECT_EQ(routes, QStringList{"employee_first_steps"});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], instructions->instructions()[1].id);
}

TEST_F(InstructionPages, TheReaderShowsAListedInstructionWithoutAskingAndFetchesAnOther) {
    // Loads the first page into the shared state, then clears the record. Instruction 4001 is on
    // that page, so opening it must leave the record empty.
    runSync(instructions->loadInstructions());
    stand.clearRequests();
    reader = openReader(4001);
    EXPECT_TRUE(stand.requests(kContentSearch).empty());
    EXPECT_EQ(reader->frame()->appBar()->titleView()->text(), QStringLiteral("Как оформить зарплатную карту"));
    ASSERT_TRUE(reader->text());
    ASSERT_GE(reader->text()->pictureButtons().size(), 2);
    ZanthClickable* second = reader->text()->pictureButtons()[1];
    // The click has to go to the widget that takes the mouse: the inner tap surface where there is
    // one, otherwise the button itself. The gallery receives all the text's pictures and a
    // position from zero, so the second picture gives 1.
    QWidget* surface = second->scaleTap() ? static_cast<QWidget*>(second->scaleTap()) : second;
    QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, surface->rect().center());
    pass(600);
    EXPECT_EQ(gallery.second, 1);
    EXPECT_EQ(gallery.first.size(), 2);

    // Not in the list: fetched; unknown to the service: the default picture, no title, no text.
    reader = openReader(4020);
    EXPECT_EQ(stand.requests(kContentSearch).size(), 1u);
    EXPECT_FALSE(reader->frame()->appBar()->titleView()->text().isEmpty());
    // An unknown id still finishes initialising. The page then stands with an empty title, no text
    // widget and the default picture, rather than waiting for ever.
    reader = openReader(999999);
    EXPECT_EQ(reader->frame()->appBar()->titleView()->text(), QString());
    EXPECT_FALSE(reader->text());
    ASSERT_TRUE(reader->frame()->headerPicture());
    EXPECT_EQ(reader->frame()->headerPicture()->settings().source, QString::fromLatin1(InstructionPage::kDefaultPicture));
}

TEST_F(InstructionPages, TheReadersTextFollowsASwitchOfTheTheme) {
    runSync(instructions->loadInstructions());
    reader = openReader(4001);
    ASSERT_TRUE(reader->text());
    // Collects the foreground colour of every text fragment, block by block, as it stands in the
    // documents. This reads what was really applied and not what the style sheet promises.
    const auto colours = [this] {
        QSet<QRgb> out;
        for (MarkdownTextBlock* block : reader->text()->textBlocks())
            for (QTextBlock b = block->document().begin(); b.isValid(); b = b.next())
                for (auto it = b.begin(); !it.atEnd(); ++it)
                    out.insert(it.fragment().charFormat().foreground().color().rgba());
        return out;
    };
    // Gathers the colours a theme may give to text. `contains` with a set tests for a subset, so
    // the text need not use them all but may show no colour from outside.
    const auto sheetColours = [](const ZanthTheme& theme) {
        const MarkdownStyleSheet sheet = MarkdownStyleSheet::forTheme(theme);
        QSet<QRgb> out{sheet.paragraph.colour.rgba(), sheet.link.colour.rgba(), sheet.blockquote.colour.rgba(),
                       sheet.code.colour.rgba()};
        for (const TextStyle& heading : sheet.headings)
            out.insert(heading.colour.rgba());
        return out;
    };
    const QSet<QRgb> light = colours();
    ASSERT_FALSE(light.isEmpty());
    EXPECT_TRUE(sheetColours(kit.theme()).contains(light)) << "in the light theme's colours first";
    kit.setBrightness(Brightness::dark);
    // Read straight after the switch, with no event loop in between, so the recolouring has to be
    // done by the time `setBrightness` returns.
    const QSet<QRgb> dark = colours();
    EXPECT_NE(dark, light);
    EXPECT_TRUE(sheetColours(kit.theme()).contains(dark)) << "and in the dark theme's after the switch";
    EXPECT_TRUE(dark.contains(MarkdownStyleSheet::forTheme(kit.theme()).paragraph.colour.rgba()));
}

TEST(InstructionPicture, TheOldStylePictureWinsOverTheStoredHeader) {
    CmsInstruction item;
    EXPECT_FALSE(InstructionPageStateLocal::imageUrl(item, QStringLiteral("https://s.test")));
    auto attributes = std::make_shared<CmsAttributes>();
    StorageFile file;
    file.id = 7101;
    attributes->imageHeader = file;
    item.attributes = attributes;
    EXPECT_TRUE(InstructionPageStateLocal::imageUrl(item, QStringLiteral("https://s.test"))->contains(QStringLiteral("7101")));
    ContentMainImage old;
    old.url = QStringLiteral("https://images.test/old.png");
    // `item` shares this object through the pointer, so the change is seen without assigning it
    // again. Both pictures are now set, and the old-style address is returned as it is, without
    // the storage base.
    attributes->meshImageHeader = old;
    EXPECT_EQ(InstructionPageStateLocal::imageUrl(item, QStringLiteral("https://s.test")),
              QStringLiteral("https://images.test/old.png"));
}

} // namespace
} // namespace zanth::information
