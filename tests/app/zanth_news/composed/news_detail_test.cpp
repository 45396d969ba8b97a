/*
 * Checks the news detail page as a user meets it, and the plain text made from a news body. An
 * item is built as JSON, changed by the test, parsed into CmsNews and handed to the page by the
 * fixture's open(). Whatever the page wants to open, show or share goes through callbacks from
 * services(), which write into the fixture's lists, so a test triggers a control and then compares
 * a list. Marks and loading go through the stores, which answer later, so those tests wait on a
 * condition before they read the page.
 */
#include "news_stand.h"

#include "zanth_common/services/platform/share_sheet.h"
#include "zanth_common/ui/components/content/stats_line.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/kit/zanth_content_services.h"
#include "zanth_common/ui/kit/zanth_attachment_button.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_markdown_content.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_news/pages/news_item_detail.h"
#include "zanth_news/ui/news_detail_parts.h"
#include "zanth_news/utils/news_share_text.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

namespace zanth::news::testing {
namespace {

namespace bj = boost::json;

// Keeps what it is given in call order, so a test that shares twice can compare the two contents
// by index.
class RecordingShareSheet final : public ShareSheet {
public:
    void share(const ShareContent& content) override { shared.push_back(content); }
    std::vector<ShareContent> shared;
};

// The id is what ends up in the file's address: file(1, ...) is expected back as the storage base
// followed by getFile/1. The type is given apart from the name, so a test can set either.
bj::object file(std::int64_t id, const std::string& name, const std::string& type) {
    return bj::object{{"id", id}, {"filename", name}, {"fileType", type}};
}

// An item of the detail's shape: its body, header picture and files as given.
CmsNews detailItem(const std::function<void(bj::object&)>& change = {}) {
    bj::object json = newsJson(501, "Итоги квартала");
    json["tags"] = bj::array{"офис", "переезд"};
    json["readingTime"] = 4;
    json["canBeShared"] = true;
    json["canHaveComments"] = true;
    json["additionalAttributes"] = bj::object{{"content", "Текст новости"}, {"attachments", bj::array()}};
    // The change runs after the defaults are in place, so it can replace any of them. An empty
    // std::function throws when called, hence the check for the default argument.
    if (change)
        change(json);
    return CmsNews::fromJson(json);
}

// Fixture that owns the page and everything its callbacks write to. The page holds pointers to the
// stores and to members here, so it has to go before both.
class NewsDetailPage : public NewsStand {
protected:
    void TearDown() override {
        // The page is destroyed while the stores still stand, and the events this leaves in the
        // queue get their turn before the base class takes the stores down.
        page.reset();
        QCoreApplication::processEvents();
        NewsStand::TearDown();
    }
    void SetUp() override {
        NewsStand::SetUp();
        // Both addresses are fixed strings, so the tests can write out the full address they
        // expect for a file or picture.
        auto* content = new ZanthContentServices(kit);
        content->backendUrl = [] { return QStringLiteral("https://cms.example"); };
        content->storageBaseUrl = [] { return QStringLiteral("https://storage.example/api"); };
    }
    // The lambdas capture this and the struct carries plain pointers to members, so the result may
    // be used only as long as the fixture lives.
    NewsDetailServices services() {
        NewsDetailServices s;
        s.cards.kit = &kit;
        s.cards.storageBase = [] { return QStringLiteral("https://storage.example/api"); };
        s.news = &news();
        s.item = &item();
        s.favorites = &favorites();
        s.openComments = [this](std::int64_t id) { comments.push_back(id); };
        s.openTag = [this](const QString& tag) { tags << tag; };
        s.openGallery = [this](const QStringList& urls, int, const QString&) { galleries << urls; };
        s.openPdf = [this](const Attachment& file) { pdfs << file.url; };
        s.snack = [this](const QString& text) { snacks << text; };
        s.showActions = [this](QList<ActionData> list) { actions = std::move(list); };
        s.shareToChat = [this](const CmsNews& shared) { chats.push_back(shared.id); };
        s.shareSheet = &sheet;
        // The map is read at the moment of the call, so a test can add a picture after the page is
        // open. A miss is nullopt, which differs from a picture of zero bytes.
        s.cachedPicture = [this](const QString& key) -> std::optional<QByteArray> {
            if (cached.contains(key))
                return cached.value(key);
            return std::nullopt;
        };
        // The co_return makes this a coroutine that ends without suspending: a page that awaits it
        // goes on as if the dialog had been closed straight away.
        s.showError = [this](QString error, QString requestId) -> QCoro::Task<void> {
            errors << error + QStringLiteral(" | ") + requestId;
            co_return;
        };
        return s;
    }
    // Starts the page with the item already in hand and waits until the page names that item, the
    // store has finished loading and the header exists. A failed ASSERT leaves this function
    // alone, not the test that called it.
    void open(const CmsNews& shown) {
        page = std::make_unique<NewsItemDetail>(services(), shown.id, shown);
        page->resize(800, 900);
        page->show();
        ASSERT_TRUE(waitUntil([this, &shown] {
            return page->shownNewsId() == shown.id && !item().isLoading() && page->header();
        }));
    }
    // Looked up on every call instead of being kept, so a test reads the line that stands in the
    // page after a change.
    StatsLine* stats() { return page->content()->statsLine(); }

    KitContext kit;
    RecordingShareSheet sheet;
    QMap<QString, QByteArray> cached;
    // Members die in reverse order: the kit, sheet and cache above would outlast the page, but the
    // lists below would go before it. The reset in TearDown settles the order for both.
    std::unique_ptr<NewsItemDetail> page;
    std::vector<std::int64_t> comments;
    std::vector<std::int64_t> chats;
    QStringList tags, pdfs, snacks, errors;
    QList<QStringList> galleries;
    QList<ActionData> actions;
};

// Each case departs from the default item in one respect at most and states the whole header, so a
// change that disturbs a neighbouring part shows up as well.
TEST_F(NewsDetailPage, TheHeaderBlockShowsWhatTheItemCarries) {
    struct Case {
        const char* name;
        std::function<void(bj::object&)> change;
        NewsItemDetail::Shown frame;
        QString section; // "" for none
        bool readingBox;
        bool shareButton;
    };
    // The section is expected in lower case, and the mark of importance takes its place instead of
    // standing beside it. A section of blanks gives no label at all.
    const Case cases[] = {
        {"a plain item", {}, NewsItemDetail::Shown::fixedHeader, QStringLiteral("го"), true, true},
        {"an important one", [](bj::object& j) { j["isImportant"] = true; }, NewsItemDetail::Shown::fixedHeader,
         QStringLiteral("важно"), true, true},
        {"a blank section", [](bj::object& j) { j["section"] = "  "; }, NewsItemDetail::Shown::fixedHeader,
         QString(), true, true},
        {"no reading time", [](bj::object& j) { j["readingTime"] = 0; }, NewsItemDetail::Shown::fixedHeader,
         QStringLiteral("го"), false, true},
        {"not to be shared", [](bj::object& j) { j["canBeShared"] = false; }, NewsItemDetail::Shown::fixedHeader,
         QStringLiteral("го"), true, false},
        {"a header picture",
         [](bj::object& j) { j["additionalAttributes"].as_object()["imageHeader"] = file(77, "a.jpg", "jpg"); },
         NewsItemDetail::Shown::pictureHeader, QStringLiteral("го"), true, true},
    };
    std::int64_t id = 600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The init capture runs once, when the lambda is made, so the cases get the ids 601 to
        // 606. With a new id for each, the wait in open() cannot be met by the item shown before.
        const CmsNews shown = detailItem([&c, next = ++id](bj::object& j) {
            j["id"] = next;
            if (c.change)
                c.change(j);
        });
        open(shown);
        EXPECT_EQ(page->shown(), c.frame);
        NewsDetailAppBarContent* header = page->header();
        // A missing label is read as an empty string, so this one comparison covers both the text
        // and the absence of the label.
        EXPECT_EQ(header->sectionLabel() ? header->sectionLabel()->text() : QString(), c.section);
        EXPECT_EQ(header->readingTime() != nullptr, c.readingBox);
        EXPECT_EQ(stats()->shareButton() != nullptr, c.shareButton);
        EXPECT_EQ(stats()->viewsCount() != nullptr, !c.shareButton) << "the views stand where sharing is not";
        // An ASSERT, because the next lines index into the list.
        ASSERT_EQ(header->tagButtons().size(), 2);
        EXPECT_EQ(header->tagButtons()[0]->accessibleName(), QStringLiteral("#офис"));
        EXPECT_TRUE(header->tagButtons()[0]->focusPolicy() & Qt::TabFocus) << "a tag is a Tab stop";
        // Assigning a new page would build it before the old one is destroyed. Dropping the old
        // one first keeps two pages from sharing the stores.
        page.reset();
    }
}

// Compares two items that differ in reading time alone, 0 against the default 4. The box must add
// exactly 24 to the height, and a time of 0 must leave no gap behind.
TEST_F(NewsDetailPage, NoReadingTimeAddsNothingToTheHeaderHeight) {
    const CmsNews without = detailItem([](bj::object& j) {
        j["readingTime"] = 0;
        j["tags"] = bj::array();
    });
    open(without);
    // 800 is the width open() gives the page, so the title wraps here as it does on show.
    const int bare = page->headerHeight(without, 800);
    const CmsNews with = detailItem([](bj::object& j) { j["tags"] = bj::array(); });
    // Measured with the tags block of the open item, which has none.
    EXPECT_EQ(page->headerHeight(with, 800), bare + 24);
    EXPECT_GT(bare, 60 + 16) << "the title takes its own lines";
}

// Both items carry the same two dates, so the one on show depends on the status. Nine o'clock UTC
// falls on the same calendar day from nine hours behind UTC to fourteen ahead, so a shift to local
// time within that range leaves the expected day alone.
TEST_F(NewsDetailPage, ADraftShowsItsCreationDateAndAPublishedItemItsPublication) {
    const CmsNews draft = detailItem([](bj::object& j) {
        j["status"] = "DRAFT";
        j["createAt"] = "2024-02-03T09:00:00.000Z";
        j["publishDate"] = "2024-05-06T09:00:00.000Z";
    });
    open(draft);
    EXPECT_TRUE(page->header()->dateLabel()->text().contains(QStringLiteral("3 февраля")))
        << page->header()->dateLabel()->text().toStdString();
    page.reset();
    const CmsNews published = detailItem([](bj::object& j) {
        // A second id, so that open() waits for this item and is not satisfied by the draft, which
        // has 501.
        j["id"] = 502;
        j["createAt"] = "2024-02-03T09:00:00.000Z";
        j["publishDate"] = "2024-05-06T09:00:00.000Z";
    });
    open(published);
    EXPECT_TRUE(page->header()->dateLabel()->text().contains(QStringLiteral("6 мая")))
        << page->header()->dateLabel()->text().toStdString();
}

// One file for each outcome: the pdf goes to the pdf callback, the jpg to the gallery, and the
// docx, which neither takes, to a message. All three are triggered before anything is compared, so
// a file that went two ways would leave an extra entry.
TEST_F(NewsDetailPage, AFileOpensByItsType) {
    const CmsNews shown = detailItem([](bj::object& j) {
        j["additionalAttributes"].as_object()["attachments"] =
            bj::array{file(1, "Положение.pdf", "pdf"), file(2, "Фото.jpg", "jpg"), file(3, "Регламент.docx", "docx")};
    });
    open(shown);
    const QList<QWidget*> buttons = page->content()->attachmentButtons();
    ASSERT_EQ(buttons.size(), 3);
    for (QWidget* button : buttons)
        static_cast<ZanthAttachmentButton*>(button)->surface()->trigger();
    EXPECT_EQ(pdfs, QStringList{QStringLiteral("https://storage.example/api/getFile/1")});
    ASSERT_EQ(galleries.size(), 1);
    // The gallery gets the picture's address alone; the pdf and the docx beside it are not counted
    // among the pictures.
    EXPECT_EQ(galleries[0], QStringList{QStringLiteral("https://storage.example/api/getFile/2")});
    EXPECT_EQ(snacks, QStringList{QStringLiteral("Этот формат файла не поддерживается")});
}

// The two dates stand a day to either side of the limit, the 25th without a preview and the 27th
// with one. The 26th itself is not tried.
TEST_F(NewsDetailPage, PicturesOfTheTextComeAsPreviewsOnlyAfterTheTwentySixthOfOctober2023) {
    const struct {
        const char* published;
        bool preview;
    } cases[] = {{"2023-10-25T12:00:00", false}, {"2023-10-27T12:00:00", true}};
    std::int64_t id = 700;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.published);
        const CmsNews shown = detailItem([&c, next = ++id](bj::object& j) {
            j["id"] = next;
            j["publishDate"] = c.published;
            // The picture stands in a paragraph of its own between two lines of text and comes
            // from the host that backendUrl names.
            j["additionalAttributes"].as_object()["content"] = "До\n\n![](https://cms.example/p.png)\n\nПосле";
        });
        open(shown);
        ZanthMarkdownContent* body = page->content()->markdown();
        ASSERT_TRUE(body);
        ASSERT_FALSE(body->pictureButtons().isEmpty());
        EXPECT_EQ(body->pictures()[0]->settings().source.value_or(QString()).contains(QStringLiteral("preview=true")),
                  c.preview);
        page.reset();
    }
}

// The tag is taken by position: index 1 is the second of the default tags. The callback receives
// the bare word, while the button's accessible name carries a # in front.
TEST_F(NewsDetailPage, ATagOpensItsNewsAndCommentingOpensTheComments) {
    open(detailItem());
    page->header()->tagButtons()[1]->setFocus();
    static_cast<InkSurface*>(page->header()->tagButtons()[1])->trigger();
    EXPECT_EQ(tags, QStringList{QStringLiteral("переезд")});
    ASSERT_TRUE(stats()->commentLink());
    static_cast<ZanthClickable*>(stats()->commentLink())->inkSurface()->trigger();
    EXPECT_EQ(comments, std::vector<std::int64_t>{501});
}

TEST_F(NewsDetailPage, SharingOffersTheChatsAndTheSystemWithTheCachedPicture) {
    // Long enough to pass the limit used with a picture: the title's 14 characters, two line
    // breaks and 5000 letters make 5016.
    const QString longBody(5000, QLatin1Char('a'));
    const CmsNews shown = detailItem([&longBody](bj::object& j) {
        auto& attributes = j["additionalAttributes"].as_object();
        attributes["content"] = longBody.toStdString();
        attributes["imageHeader"] = file(77, "a.jpg", "jpg");
    });
    open(shown);
    stats()->shareButton()->surface()->trigger();
    // Read straight after the trigger with no wait: the list of actions has to be handed over
    // within the click itself.
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0].title, QStringLiteral("Поделиться в мессенджере"));
    EXPECT_EQ(actions[1].title, QStringLiteral("Другие способы"));
    actions[0].onTap();
    EXPECT_EQ(chats, std::vector<std::int64_t>{501});

    // Without the picture in the cache: the whole text.
    actions[1].onTap();
    ASSERT_EQ(sheet.shared.size(), 1u);
    EXPECT_FALSE(sheet.shared[0].picture);
    EXPECT_EQ(sheet.shared[0].text, QStringLiteral("Итоги квартала\n\n") + longBody);

    // The key comes from the same function and the full address of file 77, so it matches only if
    // the page asks for the header picture by that address. The action tapped next is the one from
    // before, which shows that the cache is read at the tap and not when the menu opens.
    cached.insert(newsImageCacheKey(QStringLiteral("https://storage.example/api/getFile/77")), QByteArray("png"));
    actions[1].onTap();
    ASSERT_EQ(sheet.shared.size(), 2u);
    EXPECT_EQ(sheet.shared[1].picture, QByteArray("png"));
    // The three dots count towards the 4096, which leaves 4093 characters of text before them.
    EXPECT_EQ(sheet.shared[1].text.size(), 4096);
    EXPECT_TRUE(sheet.shared[1].text.endsWith(QStringLiteral("a...")));
}

// Walks the star through a full round, on and then off, and compares the stored mark with the
// colour after each click. The button is fetched anew for every check, so the test holds even if
// the change replaces it.
TEST_F(NewsDetailPage, TheStarShowsTheStoredMarkAfterEachClickAndKeepsTheFocus) {
    const QString saves = QStringLiteral("/lumo-history-comments-backend/api/v1/events/save");
    const QString deletes = QStringLiteral("/lumo-history-comments-backend/api/v1/events/delete");
    // Counts by body as well as by address, because the mark for a viewed item is saved at the
    // same address and would otherwise be taken for a favourite.
    const auto favouriteEvents = [this](const QString& path) {
        std::size_t n = 0;
        for (const auto& r : stand.requests(path))
            n += r.body.contains("favourites") ? 1 : 0;
        return n;
    };
    open(detailItem());
    const QColor green = qcolor(kit.theme().colors().brandGreen);
    const QColor plain = qcolor(kit.theme().colors().icon);
    ASSERT_TRUE(stats()->favouriteButton());
    EXPECT_EQ(stats()->favouriteButton()->shownIconColour(), plain);

    const struct {
        QString path;
        QColor shown;
        bool stored;
    } clicks[] = {{saves, green, true}, {deletes, plain, false}};
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.path.toStdString());
        // Taken before the click, so the wait below looks for one event more than there were.
        // Waiting for the end of the change alone could succeed before it has begun.
        const std::size_t before = favouriteEvents(click.path);
        stats()->favouriteButton()->surface()->setFocus();
        stats()->favouriteButton()->surface()->trigger();
        ASSERT_TRUE(waitUntil([&] { return !favorites().isChanging() && favouriteEvents(click.path) == before + 1; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(item().isFavorite(), click.stored);
        EXPECT_EQ(stats()->favouriteButton()->shownIconColour(), click.shown);
        EXPECT_FALSE(stats()->favouriteButton()->spinner()) << "the change is over";
        // The focus was put on the inner surface, so the question is whether the focused widget
        // lies inside the button. With no focus anywhere the answer is false.
        EXPECT_TRUE(stats()->favouriteButton()->isAncestorOf(QApplication::focusWidget()))
            << "the star keeps the focus across its change";
    }
    // Totals over both clicks: one save and one delete. A second event sent late, after the wait
    // in the loop, would show here.
    EXPECT_EQ(favouriteEvents(saves), 1u);
    EXPECT_EQ(favouriteEvents(deletes), 1u);
}

TEST_F(NewsDetailPage, AFailedChangeLeavesTheStarAsItWas) {
    const QString saves = QStringLiteral("/lumo-history-comments-backend/api/v1/events/save");
    open(detailItem());
    // The view goes to the same address first; only the star's change meets the failure.
    ASSERT_TRUE(waitUntil([&] { return !stand.requests(saves).empty() && item().currentNews()->summary->isViewed(); }));
    scriptFailure(saves);
    stats()->favouriteButton()->surface()->trigger();
    // The change counts as over only when a favourites request has been recorded too. Before the
    // click takes effect isChanging() is already false, and the viewed event is already in the
    // list.
    ASSERT_TRUE(waitUntil([&] {
        const auto recorded = stand.requests(saves);
        return !favorites().isChanging() && std::any_of(recorded.begin(), recorded.end(), [](const auto& r) {
                   return r.body.contains("favourites");
               });
    }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(item().isFavorite());
    EXPECT_EQ(stats()->favouriteButton()->shownIconColour(), qcolor(kit.theme().colors().icon));
}

TEST_F(NewsDetailPage, AnIdTheServiceDoesNotKnowShowsTheEmptyResult) {
    // Built by hand because open() needs an item and waits for a header. With nullopt the page has
    // just the id and must ask the service for the rest.
    page = std::make_unique<NewsItemDetail>(services(), 987654, std::nullopt);
    page->show();
    ASSERT_TRUE(waitUntil([this] { return page->shown() == NewsItemDetail::Shown::empty; }));
    EXPECT_FALSE(item().currentNews());
}

// A paragraph break becomes a single line break and emphasis loses its stars. HTML tags stay as
// the characters they are, and a link keeps its label and drops its target. Empty text stays
// empty.
TEST(NewsShareText, TheBodyIsReadAsTextAndItsMarkupNeverRuns) {
    const struct {
        const char* markdown;
        const char* text;
    } cases[] = {
        {"Первый абзац\n\nВторой **жирный**", "Первый абзац\nВторой жирный"},
        {"<script>alert(1)</script> <img src=\"file:///etc/passwd\">", "<script>alert(1)</script> <img src=\"file:///etc/passwd\">"},
        {"[ссылка](javascript:alert(1))", "ссылка"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markdown);
        EXPECT_EQ(newsPlainText(QString::fromUtf8(c.markdown)), QString::fromUtf8(c.text));
    }
}

} // namespace
} // namespace zanth::news::testing
