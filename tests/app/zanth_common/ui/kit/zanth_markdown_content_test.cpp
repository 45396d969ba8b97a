// Markdown content: where the text is cut at its pictures, where pictures load from (against the
// test stand), the gallery's list and start index, shortcodes, links and bad input.

#include "app/zanth_common/services/settings/settings_fixture.h"
#include "support/teststand_process.h"
#include "support/ui/manual_animation_driver.h"
#include "zanth_common/services/network/image_cache.h"
#include "zanth_common/services/network/image_file_service.h"
#include "zanth_common/services/network/image_request_headers.h"
#include "zanth_common/services/network/network_image_loader.h"
#include "zanth_common/ui/kit/markdown_text_block.h"
#include "zanth_common/ui/kit/scale_tap.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/kit/zanth_content_services.h"
#include "zanth_common/ui/kit/zanth_image_services.h"
#include "zanth_common/ui/kit/zanth_kit_hooks.h"
#include "zanth_common/ui/kit/zanth_markdown_content.h"
#include "zanth_common/utils/emoji_shortcodes.h"
#include "zanth_common/utils/markdown_pieces.h"

#include <QAbstractTextDocumentLayout>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;
using namespace zanth;
using markdown::Piece;

namespace {

// Plain string tests without widgets. Concatenating idea: the pieces come in text order, text
// pieces keep their blanks, and the alternative text is trimmed. So "a ![x](/1.png) b " yields
// text "a ", a picture and text " b ".
TEST(MarkdownPiecesTest, TextIsCutAtEachPictureAndUnclosedBracketsStayText) {
    using K = Piece::Kind;
    struct Case {
        QString text;
        QList<Piece> pieces;
    };
    // The expected pieces hold the kind, then the text or the address, then the alternative text,
    // which stays empty when left out. Empty input gives an empty list, not one empty text piece.
    const QList<Case> cases = {
        {"a ![x](/1.png) b ![ Учебный класс ](/2.png)",
         {{K::text, "a "}, {K::picture, "/1.png", "x"}, {K::text, " b "}, {K::picture, "/2.png", "Учебный класс"}}},
        // A later parenthesis on the line belongs to the text, not to the address.
        {"![x](/1.png) (see) [l](/d)", {{K::picture, "/1.png", "x"}, {K::text, " (see) [l](/d)"}}},
        {"![x](/1.png", {{K::text, "![x](/1.png"}}},
        {"![x]()", {{K::text, "![x]()"}}},
        {"[![](/1.png)", {{K::text, "["}, {K::picture, "/1.png"}}},
        // A bracketed part of the address stays in it.
        {"![x](https://wiki.example/File_(1).png) и", {{K::picture, "https://wiki.example/File_(1).png", "x"}, {K::text, " и"}}},
        // A blank of any script ends the address: no picture (a next line, a no-break space).
        {QStringLiteral("![x](/a\u0085b.png)"), {{K::text, QStringLiteral("![x](/a\u0085b.png)")}}},
        {QStringLiteral("![x](/a\u00a0b.png)"), {{K::text, QStringLiteral("![x](/a\u00a0b.png)")}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(markdown::splitAtPictures(c.text), c.pieces);
    }
}

TEST(MarkdownPiecesTest, StorageAddressesAndWhatLoadsFromTheNetwork) {
    const QString storage = "http://back/storage/api/v1";
    struct Case {
        QString address;
        QString rewritten;
    };
    // An address with a path segment getFile moves to the given storage, whatever host it named,
    // and loses its query: "/x/getFile/abc?token=1" ends as "/getFile/abc" behind the storage
    // base. Addresses without such a segment come back unchanged.
    for (const Case& c : QList<Case>{
             {"https://other.host/x/getFile/abc?token=1", storage + "/getFile/abc"},
             {"/storage/api/v1/getFile/42", storage + "/getFile/42"},
             {"https://host/getFileX/abc", "https://host/getFileX/abc"}, // a segment, not a substring
             {"https://host/pics/a.png?getFile", "https://host/pics/a.png?getFile"},
         }) {
        SCOPED_TRACE(c.address.toStdString());
        EXPECT_EQ(markdown::storageAddress(c.address, storage), c.rewritten);
    }
    // The base goes only in front of a path. An address with a scheme is returned as it is, even
    // one that cannot be loaded, so withBase does not filter; isNetworkAddress below makes that
    // decision.
    EXPECT_EQ(markdown::withBase("/a.png", "http://back"), "http://back/a.png");
    EXPECT_EQ(markdown::withBase("https://h/a.png", "http://back"), "https://h/a.png");
    EXPECT_EQ(markdown::withBase("javascript:alert(1)", "http://back"), "javascript:alert(1)");
    for (const auto& [address, network] : QList<std::pair<QString, bool>>{{"http://h/a.png", true},
                                                                          {"HTTPS://h/a.png", true},
                                                                          {"javascript:alert(1)", false},
                                                                          {"file:///etc/passwd", false},
                                                                          {"/a.png", false},
                                                                          {"http:///a.png", false},
                                                                          {"", false}})
        EXPECT_EQ(markdown::isNetworkAddress(address), network) << address.toStdString();
}

TEST(MarkdownPiecesTest, ShortcodesAndLineBreaks) {
    EXPECT_EQ(emoji::replaceShortcodes(":thumbsup: и :nosuch:"), QString::fromUtf8("👍 и :nosuch:"));
    // The closing colon of an unknown one may open a known one; capitals are no shortcode.
    EXPECT_EQ(emoji::replaceShortcodes(":nosuch:smile:"), QString::fromUtf8(":nosuch😄"));
    EXPECT_EQ(emoji::replaceShortcodes(":Smile:"), ":Smile:");
    // The lookup takes the bare name, without the colons that replaceShortcodes searches for.
    EXPECT_EQ(emoji::forShortcode(u"+1"), QString::fromUtf8("👍"));

    // Two blanks before a line break are Markdown's hard break, so a single line break survives
    // rendering. The blank line between paragraphs must stay untouched, and so must everything
    // inside a code fence.
    EXPECT_EQ(markdown::prepareText("one\ntwo\n\nthree"), "one  \ntwo\n\nthree");
    EXPECT_EQ(markdown::prepareText("```\n:smile:\nx\n```"), "```\n:smile:\nx\n```");
}

TEST(MarkdownTextBlockTest, TheHeightAtTheWidthItHasLaysNothingOutAgain) {
    KitContext kit;
    QString text;
    // Forty paragraphs, long enough to wrap, make the height depend on the width; with short lines
    // the comparison of 300 and 600 below would prove nothing.
    for (int i = 0; i < 40; ++i)
        text += "Абзац со **словами** и [ссылкой](https://portal.example), который переносится.\n\n";
    MarkdownTextBlock block(text, MarkdownStyleSheet::forTheme(kit.theme()));
    const int height = block.heightForWidth(600);
    // The block must really have the measured width before the counting starts. The layout this
    // causes is not counted, because the signal is connected only afterwards.
    block.resize(600, height);
    int layouts = 0;
    QObject::connect(block.document().documentLayout(), &QAbstractTextDocumentLayout::update,
                     [&layouts] { ++layouts; });
    // Neither repeated measuring nor painting may touch the document's layout. A long text sits
    // among pictures that change the surrounding layout as they arrive, and each of those changes
    // asks for the height again.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(block.heightForWidth(600), height);
    block.grab();
    EXPECT_EQ(layouts, 0) << "a relayout of the content around it costs the block nothing";
    EXPECT_GT(block.heightForWidth(300), height) << "another width still wraps anew";
    // Measuring at 300 must not stick: asked for its actual width again, the block gives the first
    // result.
    EXPECT_EQ(block.heightForWidth(600), height);
}

// Records the link sheets asked for.
class LinkSheets : public ZanthModalService {
public:
    // Filled in the order of the requests. A test that opens several links in a loop has to clear
    // it between rounds.
    QStringList links;
    // Does nothing, so that only showLinkActions leaves a trace in the list.
    void showModalBottomSheetCopyToClipboard(QWidget*, const QString&, const QString&,
                                             const QString&) override {}
    void showLinkActions(QWidget*, const QString& link) override { links.append(link); }
};

// Runs the content widget against a local test server and replaces everything that would leave the
// process: link sheets, system launches and the picture gallery are only recorded, and time for
// animations is moved by hand.
class MarkdownContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings =
            testing_support::makeSettings(dir.filePath("prefs.ini"), std::make_shared<InMemorySecureStore>());
        settings->setBackendUri(stand.baseUrl());
        settings->setAccessToken("token-of-now");
        // No pointer is kept to this or the two objects below. make() hands the content only the
        // kit and its settings, so the kit is the way by which the widget reaches its services.
        new ZanthImageServices(kit, loader, [this](const QString& url, const QMap<QString, QString>& extra) {
            return networkImageHeaders(*settings, url, extra);
        });
        auto* content = new ZanthContentServices(kit);
        // Captured by value in the lambdas below, so they do not depend on this local after SetUp
        // has returned.
        const QString backend = stand.baseUrl().toString();
        content->backendUrl = [backend] { return backend; };
        content->storageBaseUrl = [backend] { return backend + "/storage/api/v1"; };
        // These headers come on top of the ones computed from the settings; the storage test
        // checks that one request carries both the App-Id and the token.
        content->imageHeaders = [] { return QMap<QString, QString>{{"App-Id", "portal"}}; };
        auto* hooks = new ZanthKitHooks(kit);
        hooks->setModalService(&sheets);
        // Returns true as if the system had opened the address, so the caller sees a success while
        // nothing is launched.
        hooks->launchUrl = [this](const QString& address) {
            launched.append(address);
            return true;
        };
    }

    // Takes the settings by value and replaces their onImageTap, so a callback set by the caller
    // would be lost. The widget comes back sized for 400 px and shown, ready for clicks at
    // computed positions.
    std::unique_ptr<ZanthMarkdownContent> make(ZanthMarkdownContent::Settings s) {
        s.onImageTap = [this](QWidget*, const QStringList& urls, std::optional<int> index) {
            galleries.append({urls, index});
        };
        auto made = std::make_unique<ZanthMarkdownContent>(kit, std::move(s));
        made->resize(400, made->heightForWidth(400));
        made->show();
        return made;
    }
    // Settings with only a text and a padding; tests that need another option change the returned
    // object before calling make().
    static ZanthMarkdownContent::Settings of(const QString& text) {
        ZanthMarkdownContent::Settings s;
        s.text = text;
        s.padding = QMargins(24, 16, 24, 16);
        return s;
    }
    void tap(ZanthClickable* button) {
        // When the button has a scale-tap surface, the click is sent to that, since QTest delivers
        // the event directly to the given widget and not to whatever lies on top of it.
        QWidget* surface = button->scaleTap() ? static_cast<QWidget*>(button->scaleTap()) : button;
        QTest::mouseClick(surface, Qt::LeftButton, {}, surface->rect().center());
        // The clock stands still unless moved, so the animation started by the press would not end
        // without this step.
        clock.advanceBy(400ms);
    }
    // Finds the link by its visible text. The ASSERT leaves only this helper, not the calling
    // test, so after a missing link the test runs on and reports its other checks too.
    void clickLink(MarkdownTextBlock* block, const QString& text) {
        const QRectF at = block->linkRect(text);
        ASSERT_FALSE(at.isEmpty()) << text.toStdString();
        QTest::mouseClick(block, Qt::LeftButton, {}, at.center().toPoint());
    }
    QString standUrl(const QString& path) const { return stand.url(path).toString(); }

    // Declared first, so it is constructed before the members that may start animations and
    // destroyed after them.
    testsupport::ManualAnimationDriver clock;
    // Stands before the settings because their file lies inside it: members are destroyed in
    // reverse order, so the directory is removed after the fixture's settings pointer is released.
    QTemporaryDir dir;
    std::shared_ptr<Settings> settings;
    testsupport::TestStand stand;
    KitContext kit;
    ImageCacheManager cache;
    ImageFileService files;
    // Built from the two members above it, so it must stay below them; members are initialised in
    // the order of declaration.
    NetworkImageLoader loader{cache, files};
    QList<std::pair<QStringList, std::optional<int>>> galleries;
    LinkSheets sheets;
    QStringList launched;
};

TEST_F(MarkdownContentTest, TappingTheSecondPictureOpensTheGalleryWithBothAtIndexOne) {
    auto content =
        make(of("Первый абзац\n\n![a](/pictures/64x48.png)\n\nВторой ![b](/pictures/32x32.png) (c)"));
    ASSERT_EQ(content->pictureButtons().size(), 2);
    // The two pictures cut the text into "Первый абзац", "Второй" and the "(c)" behind the second
    // picture.
    ASSERT_EQ(content->textBlocks().size(), 3); // " (c)" after the second picture too
    const QStringList both = {standUrl("/pictures/64x48.png"), standUrl("/pictures/32x32.png")};
    EXPECT_EQ(content->imageUrls(), both);
    tap(content->pictureButtons().at(1));
    ASSERT_EQ(galleries.size(), 1);
    EXPECT_EQ(galleries[0].first, both);
    EXPECT_EQ(galleries[0].second, std::optional<int>(1));

    // Extra pictures come first and move the index on.
    galleries.clear();
    ZanthMarkdownContent::Settings s = of("![a](/pictures/64x48.png) ![b](/pictures/32x32.png)");
    // One extra address in front turns the second picture's index 1 into 2. The gallery list and
    // the index have to move together, or a tap would open the wrong picture.
    s.extraImageUrls = {"http://elsewhere/attached.png"};
    auto withExtra = make(s);
    tap(withExtra->pictureButtons().at(1));
    ASSERT_EQ(galleries.size(), 1);
    EXPECT_EQ(galleries[0].first, QStringList{"http://elsewhere/attached.png"} + both);
    EXPECT_EQ(galleries[0].second, std::optional<int>(2));
}

TEST_F(MarkdownContentTest, AGetFileAddressOnAnotherHostLoadsFromTheBackEndsStorageWithTheToken) {
    ZanthMarkdownContent::Settings s = of("![p](https://cdn.example.invalid/files/getFile/pic-7?x=1)");
    // The preview asks for a smaller load through the query only: pictureAddress stays without it,
    // while the source given to the image view ends in "?preview=true". The query written in the
    // text, "x=1", is gone from both.
    s.preview = true;
    auto content = make(s);
    const QString expected = standUrl("/storage/api/v1/getFile/pic-7");
    EXPECT_EQ(content->pictureAddress(0), expected);
    EXPECT_EQ(content->pictures().at(0)->settings().source, expected + "?preview=true");
    // Loading runs over a real connection and not on the manual clock, so the test waits in the
    // event loop, for at most ten seconds, until the request arrives.
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return !stand.requests("/storage/api/v1/getFile/pic-7").empty(); }, 10000));
    const auto requests = stand.requests("/storage/api/v1/getFile/pic-7");
    // Exactly one request: fetching the same picture twice would fail here. The ASSERT also guards
    // the access to the first element.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].query, "preview=true");
    EXPECT_EQ(requests[0].header(u"authorization"), "Bearer token-of-now");
    EXPECT_EQ(requests[0].header(u"App-Id"), "portal");

    // The gallery gets the full picture, at its place.
    tap(content->pictureButtons().at(0));
    ASSERT_EQ(galleries.size(), 1);
    EXPECT_EQ(galleries[0].first, QStringList{expected});
    EXPECT_EQ(galleries[0].second, std::optional<int>(0));
}

TEST_F(MarkdownContentTest, ShortcodesBecomeEmojiAndRawHtmlStaysTextThatLoadsNothing) {
    // The image in the HTML points at the test server, so an attempt to load it would show up in
    // the request log.
    auto content =
        make(of(QString(":thumbsup: :nosuch:\n\n<img src=\"%1\">").arg(standUrl("/pictures/html.png"))));
    ASSERT_EQ(content->textBlocks().size(), 1);
    const QString shown = content->textBlocks().at(0)->plainText();
    EXPECT_TRUE(shown.contains(QString::fromUtf8("👍 :nosuch:"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains("<img src=")) << shown.toStdString();
    EXPECT_TRUE(content->pictures().isEmpty());
    // An absence can only be checked after a load has had its chance: the content is painted, the
    // animation clock moved, and the event loop run for 100 ms before the log is read.
    content->grab();
    clock.advanceBy(200ms);
    QTest::qWait(100);
    EXPECT_TRUE(stand.requests("/pictures/html.png").empty());
}

TEST_F(MarkdownContentTest, LinksOfferTheirActionsMailGoesToTheSystemAndAnEmptyTargetDoesNothing) {
    auto content = make(of("[сайт](https://portal.example/news) [почта](mailto:hr@example.org) [пусто]()"));
    MarkdownTextBlock* block = content->textBlocks().at(0);
    clickLink(block, "сайт");
    clickLink(block, "почта");
    const QRectF empty = block->linkRect("пусто");
    // A link with an empty target may or may not have an area of its own; both are accepted. If it
    // has one, a click there must add nothing to either list.
    if (!empty.isEmpty())
        QTest::mouseClick(block, Qt::LeftButton, {}, empty.center().toPoint());
    EXPECT_EQ(sheets.links, QStringList{"https://portal.example/news"});
    EXPECT_EQ(launched, QStringList{"mailto:hr@example.org"});
}

TEST_F(MarkdownContentTest, RefusedPicturesNeverLoadAndTheModeWithoutPicturesLeavesNoRoom) {
    auto content = make(
        of("До\n\n![a](javascript:alert(1)) ![b](file:///etc/passwd) ![c](data:image/png;base64,AA)\n\nПосле"));
    EXPECT_TRUE(content->pictures().isEmpty()) << "nothing is loaded from them, and no empty box stands in";
    EXPECT_TRUE(content->pictureButtons().isEmpty());
    EXPECT_TRUE(content->imageUrls().isEmpty());
    // The same two paragraphs without pictures give the height to compare with; 2 px of difference
    // are tolerated, far less than a picture box or a gap would take.
    auto plain = make(of("До\n\nПосле"));
    EXPECT_LE(content->heightForWidth(400), plain->heightForWidth(400) + 2)
        << "the refused pictures take no room between the texts";

    ZanthMarkdownContent::Settings with = of("Текст\n\n![a](/pictures/64x48.png)");
    // A copy that differs only in the image mode, so the difference in height is due to the
    // picture alone: its box, one gap above and one below.
    ZanthMarkdownContent::Settings without = with;
    without.imageMode = MarkdownImageMode::withoutImage;
    auto shown = make(with);
    auto hidden = make(without);
    EXPECT_TRUE(hidden->pictures().isEmpty());
    EXPECT_EQ(shown->heightForWidth(400) - hidden->heightForWidth(400),
              196 + 2 * int(ZanthMarkdownContent::kPictureGap));
}

TEST_F(MarkdownContentTest, BadInputLaysOutWithoutACrash) {
    QString deep;
    // The indent grows by two blanks per line, up to 398, so the list items nest ever deeper and
    // exercise the recursion of parsing and layout.
    for (int i = 0; i < 200; ++i)
        deep += QString(i * 2, ' ') + "- уровень\n";
    QString big;
    while (big.size() < 1'000'000)
        big += "Строка текста со [ссылкой](http://x) и **жирным**. ";
    for (const QString& text : {deep, big, QString("![a](/x.png ![b]( ![c](/y.png"),
                                QString("[[[[]]]]((()))"), QString("[x](javascript:alert(1))")}) {
        auto content = make(of(text));
        EXPECT_GT(content->heightForWidth(400), 0);
        // Paints only a window of 400 by 300. A picture of the whole million-character text would
        // be enormous and would measure the image size, not the widget.
        content->grab(QRect(0, 0, 400, 300));
    }
}

} // namespace

namespace {

TEST_F(MarkdownContentTest, BackendContentLoadsPicturesOnlyFromItsOrigins) {
    // Same scheme and host as the test server but another port, which makes it a different origin.
    // The choice between 1 and 2 guarantees that the port differs from the server's own.
    QUrl otherPort = stand.baseUrl();
    otherPort.setPort(otherPort.port() == 1 ? 2 : 1);
    struct Case {
        QString written;
        QString loadedFrom; // empty: never fetched
        bool withoutTheSetting; // whether it loads from content that is not the back end's
    };
    // With the setting on, a picture loads if it is a path, names the back end itself, or is a
    // getFile address, which is moved to the back end's storage and so counts as its own. Another
    // host or only another port is refused.
    const QList<Case> cases = {
        {"/pictures/64x48.png", standUrl("/pictures/64x48.png"), true},
        {standUrl("/pictures/32x32.png"), standUrl("/pictures/32x32.png"), true},
        {"https://cdn.example.invalid/files/getFile/pic-7", standUrl("/storage/api/v1/getFile/pic-7"), true},
        {"https://other.example.invalid/a.png", "", true},
        {otherPort.toString() + "/pictures/64x48.png", "", true},
        {"file:///etc/passwd", "", false},
        {"javascript:alert(1)", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written.toStdString());
        ZanthMarkdownContent::Settings s = of("До\n\n![p](" + c.written + ")\n\nПосле");
        s.backendContent = true;
        auto content = make(s);
        if (c.loadedFrom.isEmpty()) {
            EXPECT_TRUE(content->pictures().isEmpty());
            EXPECT_TRUE(content->imageUrls().isEmpty());
        } else {
            ASSERT_EQ(content->pictures().size(), 1);
            EXPECT_EQ(content->pictureAddress(0), c.loadedFrom);
            EXPECT_EQ(content->imageUrls(), QStringList{c.loadedFrom});
        }
        // The same text once more with the setting off. Foreign http addresses then get a picture,
        // while file and javascript addresses are refused in both modes.
        ZanthMarkdownContent::Settings open = s;
        open.backendContent = false;
        EXPECT_EQ(make(open)->pictures().size(), c.withoutTheSetting ? 1 : 0);
    }
}

TEST_F(MarkdownContentTest, BackendContentOpensOnlyWebMailPhoneAndOwnPathLinks) {
    // The three outcomes of a click: the link sheet, the system launcher, or no effect at all.
    enum class Goes { sheet, system, nowhere };
    struct Case {
        QString target;
        Goes goes;
    };
    const QList<Case> cases = {
        {"https://portal.example/news", Goes::sheet},
        {"HTTP://portal.example/", Goes::sheet},
        {"/services/claims", Goes::sheet},
        {"mailto:hr@example.org", Goes::system},
        {"tel:+78005550102", Goes::system},
        {"javascript:alert(document.cookie)", Goes::nowhere},
        {"JavaScript:alert(1)", Goes::nowhere},
        {"file:///etc/passwd", Goes::nowhere},
        {"data:text/html,x", Goes::nowhere},
        {"intent://scan/#Intent;scheme=zxing;end", Goes::nowhere},
        {"ftp://files.example/a", Goes::nowhere},
        {"//evil.example/x", Goes::nowhere},
        {"https:///nohost", Goes::nowhere},
        {"mailto:", Goes::nowhere},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        // The recorders belong to the fixture and live through the whole loop, so without
        // clearing, a link from an earlier case would be compared with the current one.
        sheets.links.clear();
        launched.clear();
        ZanthMarkdownContent::Settings s = of("Текст [ссылка](" + c.target + ") после");
        s.backendContent = true;
        auto content = make(s);
        ASSERT_EQ(content->textBlocks().size(), 1);
        clickLink(content->textBlocks().at(0), "ссылка");
        // Both lists are checked in each case, so a link that goes to the right place and also to
        // the other one fails. The target must arrive exactly as written.
        EXPECT_EQ(sheets.links, c.goes == Goes::sheet ? QStringList{c.target} : QStringList{});
        EXPECT_EQ(launched, c.goes == Goes::system ? QStringList{c.target} : QStringList{});
    }
}

TEST_F(MarkdownContentTest, AllowedSchemesOpenOnlyWebLinksAndNeverTheSystem) {
    const struct {
        QString target;
        bool sheet;
    } cases[] = {
        {"https://portal.example/news", true},
        {"http://portal.example/", true},
        {"mailto:hr@example.org", false},
        {"tel:+78005550102", false},
        {"/services/claims", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        sheets.links.clear();
        launched.clear();
        ZanthMarkdownContent::Settings s = of("Текст [ссылка](" + c.target + ") после");
        s.backendContent = true;
        // The list narrows what back-end content may open: mail, phone and own-path links, which
        // lead somewhere in the test before, now do nothing. An own path has no scheme, so it
        // cannot match the list.
        s.allowedLinkSchemes = QStringList{"http", "https"};
        auto content = make(s);
        ASSERT_EQ(content->textBlocks().size(), 1);
        clickLink(content->textBlocks().at(0), "ссылка");
        EXPECT_EQ(sheets.links, c.sheet ? QStringList{c.target} : QStringList{});
        // Holds for all rows, including the permitted ones: web links go to the sheet and not to
        // the system.
        EXPECT_TRUE(launched.isEmpty());
    }
}

TEST_F(MarkdownContentTest, TabStepsThroughABlocksLinksWithItsRingAndEnterOpensTheOneReached) {
    auto content = make(of("[один](https://a.example/one) и [**два** слова](mailto:x@y.example)\n\n"
                           "![p](/pictures/64x48.png)\n\n[три](https://b.example)"));
    content->activateWindow();
    // Keyboard focus needs an active window; without one hasFocus() would be false and the rest of
    // the test meaningless, hence the ASSERT.
    ASSERT_TRUE(QTest::qWaitForWindowActive(content.get()));
    MarkdownTextBlock* first = content->textBlocks().at(0);
    EXPECT_EQ(first->focusPolicy(), Qt::TabFocus);
    // Activating the window may already have put the focus on the first stop. The reference
    // picture must be taken without a ring, or the comparison below would find no difference.
    first->clearFocus();
    const QImage unfocused = first->grab().toImage();
    // The ring is what focus adds to the picture, drawn around the link reached and nowhere else.
    const auto ringAround = [&](const QString& link) {
        const QImage shot = first->grab().toImage();
        const QRect near = first->linkRect(link).toAlignedRect().adjusted(-6, -4, 6, 4);
        int inside = 0, outside = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixel(x, y) != unfocused.pixel(x, y))
                    ++(near.contains(x, y) ? inside : outside);
        return std::make_pair(inside, outside);
    };
    // The reason matters: arriving by Tab starts at the block's first link, arriving by Shift+Tab
    // further down starts at its last.
    first->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(first->focusedLink(), 0);
    EXPECT_EQ(first->accessibleName(), "один");
    const auto [inside, outside] = ringAround("один");
    EXPECT_GT(inside, 10) << "the link reached shows the focus ring";
    EXPECT_EQ(outside, 0);
    QTest::keyClick(first, Qt::Key_Tab);
    ASSERT_TRUE(first->hasFocus()) << "the second link of the block is the next stop";
    EXPECT_EQ(first->focusedLink(), 1);
    EXPECT_EQ(first->accessibleName(), "два слова") << "its bold and plain runs are one stop";
    // Only the first count is checked. The rectangle is that of the plain run "слова", while the
    // ring surrounds the whole link with its bold word, so changed pixels outside the rectangle
    // are expected.
    EXPECT_GT(ringAround("слова").first, 10);
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_EQ(launched, QStringList{"mailto:x@y.example"});
    // Inside the block Tab moves from link to link; on the last one the key must be passed on, or
    // the keyboard user would be stuck in this text.
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_FALSE(first->hasFocus()) << "past its last link Tab leaves the block";
    first->setFocus(Qt::BacktabFocusReason);
    EXPECT_EQ(first->focusedLink(), 1) << "coming back with Shift+Tab reaches the last link first";
    QTest::keyClick(first, Qt::Key_Backtab);
    EXPECT_EQ(first->focusedLink(), 0);
    // Key_Enter is the key of the number pad and Key_Return, used above, the main one; both have
    // to open the focused link.
    QTest::keyClick(first, Qt::Key_Enter);
    EXPECT_EQ(sheets.links, QStringList{"https://a.example/one"});

    auto plain = make(of("Без ссылок"));
    EXPECT_EQ(plain->textBlocks().at(0)->focusPolicy(), Qt::NoFocus) << "a text without links is no stop";
}

} // namespace
