// The programme's own elements offscreen: the picture strip, the linked descriptions and the
// operation dialog with its notched header.
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_kit_hooks.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_motivation/stores/motivation_market_states.h"
#include "zanth_motivation/ui/motivation_dialogs.h"
#include "zanth_motivation/ui/motivation_elements.h"
#include "zanth_motivation/ui/motivation_image_view.h"

#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QTest>

#include <memory>

namespace zanth::motivation {
namespace {

// Builds the programme's widgets without a server, drives them with synthetic keys and clicks, and
// reads back what they expose. pictures() supplies files whose ids count up from 700, which is why
// an expected address can name 700. Strip ties such a list to one store and one view, and later
// steps read the page index from both. The description, dialog and prize checks call their builder
// functions directly and take ownership of the returned widgets. Callbacks go into local counters
// and lists, so an action is proved by what it recorded.
QList<StorageFile> pictures(int count) {
    QList<StorageFile> files;
    for (int i = 0; i < count; ++i) {
        StorageFile f;
        f.id = 700 + i;
        f.fileType = QStringLiteral("png");
        files << f;
    }
    return files;
}

// The view keeps a raw pointer to state and a callback that captures this, so a Strip has to stay
// where it was built. Members are destroyed in reverse order, so the view goes before the store
// and the kit it was given.
struct Strip {
    KitContext kit;
    MotivationImageViewState state;
    std::unique_ptr<MotivationImageView> view;
    int taps = 0;

    Strip(int count, bool counter, bool unavailable = false) {
        // The store is filled before the view is built over it, so the view starts with its
        // pictures and no later change has to reach it.
        state.initialize(pictures(count));
        MotivationImageView::Settings s;
        s.state = &state;
        s.storageBase = QStringLiteral("https://files.test/storage");
        s.height = 200;
        s.counter = counter;
        s.unavailable = unavailable;
        s.onTap = [this] { ++taps; };
        view = std::make_unique<MotivationImageView>(kit, s);
        // The 400 by 200 size makes (200, 100) the middle of the strip, which the click in a later
        // test relies on.
        view->resize(400, 200);
        if (count > 0)
            view->show();
    }
};

TEST(MotivationImageView, PagesWithItsCounterOnlyWhenSwipingAndSeveral) {
    // Several pages need the counter setting, an available product and more than one file
    // together. Three files give three pages and "1/3" in the first row, but a single page and no
    // counter text once the counter is off or the product is unavailable.
    const struct {
        int count;
        bool counter;
        bool unavailable;
        int pages;
        QString counterText;
    } cases[] = {
        {3, true, false, 3, QStringLiteral("1/3")},
        {1, true, false, 1, QString()},
        {3, false, false, 1, QString()},
        {3, true, true, 1, QString()},
    };
    for (const auto& c : cases) {
        Strip strip(c.count, c.counter, c.unavailable);
        EXPECT_EQ(strip.view->pageCount(), c.pages) << c.count << c.counter << c.unavailable;
        EXPECT_EQ(strip.view->counterText(), c.counterText) << c.count << c.counter << c.unavailable;
        // The address list is not cut down with the pages: the third row has one page and still
        // three addresses.
        EXPECT_EQ(strip.view->urls().size(), c.count);
    }
    // None: the strip stays hidden and takes no room.
    Strip none(0, true);
    EXPECT_TRUE(none.view->isHidden());
    // With no files there are no pages at all, unlike the single page of a strip that has files
    // but does not swipe.
    EXPECT_EQ(none.view->pageCount(), 0);
}

TEST(MotivationImageView, ArrowsTurnThePageIntoTheStoreAndATapOrEnterRunsItsAction) {
    Strip strip(3, true);
    QTest::keyClick(strip.view.get(), Qt::Key_Right);
    // The index counts from zero and the counter text from one, so one step right from the first
    // of three pictures gives index 1 and "2/3".
    EXPECT_EQ(strip.view->currentIndex(), 1);
    // The store is checked as well as the view because the rebuilt strip at the end of this test
    // takes its page from there.
    EXPECT_EQ(strip.state.imageIndex(), 1);
    EXPECT_EQ(strip.view->counterText(), QStringLiteral("2/3"));
    // The wheel scrolls the page around the strip: no zoom.
    QTest::keyClick(strip.view.get(), Qt::Key_Plus);
    EXPECT_TRUE(strip.view->zoom().isIdentity());
    // The click and Return each add one tap. The exact total of 2 also shows that the earlier
    // Right and Plus keys did not run the action.
    QTest::mouseClick(strip.view.get(), Qt::LeftButton, {}, QPoint(200, 100));
    QTest::keyClick(strip.view.get(), Qt::Key_Return);
    EXPECT_EQ(strip.taps, 2);
    // A strip built again over the kept store opens at its page.
    MotivationImageView::Settings again;
    // The second view shares the first one's store while both exist. It is declared after strip,
    // so it is destroyed before the store it points at.
    again.state = &strip.state;
    again.counter = true;
    MotivationImageView rebuilt(strip.kit, again);
    EXPECT_EQ(rebuilt.currentIndex(), 1);
}

TEST(MotivationImageView, AnUnavailableProductShowsItsFirstPreviewUnderTheVeil) {
    Strip strip(2, true, true);
    auto* picture = qobject_cast<UIImageView*>(strip.view->pictureAt(0));
    ASSERT_TRUE(picture);
    // value_or() turns a missing source into an empty string, so the comparison reports a mismatch
    // instead of reading an unset value. The first file has id 700, which lands between the
    // storage base and the preview query.
    EXPECT_EQ(picture->settings().source.value_or(QString()),
              QStringLiteral("https://files.test/storage/getFile/700/?preview=true"));
    auto* veil = strip.view->findChild<TextView*>(QStringLiteral("MotivationImageViewUnavailable"));
    ASSERT_TRUE(veil);
    EXPECT_EQ(veil->text(), QStringLiteral("Доступно\nс ограничениями"));
    // Two files are held, but the unavailable strip has one page, so Right has nowhere to go and
    // the index stays 0.
    QTest::keyClick(strip.view.get(), Qt::Key_Right);
    EXPECT_EQ(strip.view->currentIndex(), 0);
}

TEST(MotivationDescription, AddressesBecomeLinksAndTheRestStaysPlainText) {
    // The rows fix where a link ends and what is escaped. The full stop after the first address
    // stays outside the link, a bare mail address gains mailto: in its target only, and an
    // ampersand is escaped in both the target and the visible text. Markup typed into the text
    // shows as characters, a line break becomes a br tag, and the javascript: and ftp: samples
    // stay text.
    const struct {
        QString text;
        QString html;
    } cases[] = {
        {QStringLiteral("Подробнее: https://portal.lumo.test/sport."),
         QStringLiteral("Подробнее: <a href=\"https://portal.lumo.test/sport\">https://portal.lumo.test/sport</a>.")},
        {QStringLiteral("Пишите hr@lumo.test"),
         QStringLiteral("Пишите <a href=\"mailto:hr@lumo.test\">hr@lumo.test</a>")},
        {QStringLiteral("<b>жирный</b> & http://x.test/?a=1&b=2"),
         QStringLiteral("&lt;b&gt;жирный&lt;/b&gt; &amp; <a href=\"http://x.test/?a=1&amp;b=2\">http://x.test/?a=1&amp;b=2</a>")},
        {QStringLiteral("строка\nвторая"), QStringLiteral("строка<br>вторая")},
        {QStringLiteral("javascript:alert(1) ftp://x.test"), QStringLiteral("javascript:alert(1) ftp://x.test")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(linkedHtml(c.text), c.html) << c.text.toStdString();
}

TEST(MotivationDescription, ALinkOpensAsTheProgramOpensLinks) {
    KitContext kit;
    auto* hooks = new ZanthKitHooks(kit);
    QStringList opened;
    // The replacement records the address and reports success, so following a link starts no
    // outside program.
    hooks->launchUrl = [&opened](const QString& address) {
        opened << address;
        return true;
    };
    std::unique_ptr<QWidget> item(descriptionItem(kit, QStringLiteral("Описание"),
                                                  QStringLiteral("См. https://portal.lumo.test/a и hr@lumo.test"), nullptr));
    auto* label = item->findChild<QLabel*>(QStringLiteral("MotivationDescriptionLinks"));
    ASSERT_TRUE(label);
    // The label has to accept Tab focus and also allow links by keyboard. With just one of the
    // two, a keyboard user could not both reach the text and follow the link.
    EXPECT_TRUE(label->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(label->textInteractionFlags() & Qt::LinksAccessibleByKeyboard);
    // The signal is emitted by hand, which avoids finding the link's position in the laid out text
    // and checks just the connection from the label to the launch hook. The address must arrive
    // with its mailto: scheme intact.
    Q_EMIT label->linkActivated(QStringLiteral("mailto:hr@lumo.test"));
    EXPECT_EQ(opened, QStringList{QStringLiteral("mailto:hr@lumo.test")});
    // Without an address the text is the ordinary text view.
    std::unique_ptr<QWidget> plain(descriptionItem(kit, QStringLiteral("Цель"), QStringLiteral("<i>нет</i>"), nullptr));
    EXPECT_FALSE(plain->findChild<QLabel*>());
    // The item may hold several text views, its title among them, so one match is enough. The text
    // must keep its angle brackets as typed, neither escaped nor read as markup.
    bool found = false;
    for (auto* view : plain->findChildren<TextView*>())
        found = found || view->text() == QStringLiteral("<i>нет</i>");
    EXPECT_TRUE(found);
}

TEST(MotivationTransactionDialog, TheHeaderKeepsItsCornersAndCutsTheNotchOverThePicture) {
    // The probes are read against a 400 by 120 box. At the middle, x = 200, the point at y = 40 is
    // filled and the one at y = 100 is not, while x = 100 is still filled at y = 118, so the cut
    // rises from the lower edge around the centre.
    const QPainterPath shape = dialogHeaderShape(QSizeF(400, 120));
    EXPECT_TRUE(shape.contains(QPointF(2, 2)));
    EXPECT_TRUE(shape.contains(QPointF(200, 40)));    // above the notch
    EXPECT_TRUE(shape.contains(QPointF(100, 118)));   // the straight lower edge
    EXPECT_FALSE(shape.contains(QPointF(200, 100)));  // inside the notch
    EXPECT_FALSE(shape.contains(QPointF(1, 119)));    // the rounded lower corners
    EXPECT_FALSE(shape.contains(QPointF(399, 119)));
    // The notch and the rounding must not shrink the outline's extent. Half a pixel of tolerance
    // covers curve arithmetic.
    EXPECT_NEAR(shape.boundingRect().width(), 400, 0.5);
    EXPECT_NEAR(shape.boundingRect().height(), 120, 0.5);
}

TEST(MotivationTransactionDialog, ShowsTheDateTitleTypeAndTheAmountUnlessABadge) {
    KitContext kit;
    // The operation carries no amount of its own. The expected "-150" comes from the product's
    // price of 150 and the minus sign of a write-off.
    const auto operation = MotivationWalletTransaction::fromJson(boost::json::parse(
        R"({"id": 5, "historyType": "WRITE_OFF", "date": "2024-03-05T09:00:00Z",
            "order": {"id": 9, "product": {"id": 1, "name": "Кружка", "price": 150}}})").as_object());
    int closes = 0;
    std::unique_ptr<QWidget> card(MotivationDialogs::transactionInfo(kit, operation, QString(), [&closes] { ++closes; }));
    card->resize(560, 400);
    card->show();
    auto* amount = card->findChild<QWidget*>(QStringLiteral("MotivationTransactionAmount"));
    ASSERT_TRUE(amount);
    EXPECT_EQ(amount->accessibleName(), QStringLiteral("-150"));
    ASSERT_TRUE(card->findChild<TextView*>(QStringLiteral("MotivationTransactionDate")));
    EXPECT_TRUE(card->accessibleName().contains(QStringLiteral("Кружка"))) << card->accessibleName().toStdString();
    // The picture hangs from the header: its centre 70 px below the top.
    auto* picture = card->findChild<QWidget*>(QStringLiteral("MotivationTransactionPicture"));
    ASSERT_TRUE(picture);
    // QRect::center() works on inclusive edges and rounds down. An even-sized picture centred on
    // 70 spans 70 - h/2 to 70 + h/2 - 1, whose sum 139 halves to 69. Across the 560 px card the
    // same sum gives 279 rather than 280.
    EXPECT_EQ(picture->geometry().center().y(), 69);
    EXPECT_EQ(picture->geometry().center().x(), 279);
    QTest::keyClick(card.get(), Qt::Key_Escape);
    EXPECT_EQ(closes, 1);

    // The copy keeps the order and its price, so the missing amount can be put down to the badge
    // alone. The title then comes from the badge's description.
    auto badged = operation;
    badged.badge = ZanthBadge(3);
    badged.badge->setDescription(QStringLiteral("За активность"));
    std::unique_ptr<QWidget> badgeCard(MotivationDialogs::transactionInfo(kit, badged, QString(), [] {}));
    EXPECT_FALSE(badgeCard->findChild<QWidget*>(QStringLiteral("MotivationTransactionAmount")));
    auto* title = badgeCard->findChild<TextView*>(QStringLiteral("MotivationTransactionTitle"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), QStringLiteral("За активность"));
}

TEST(MotivationPrizes, TheLongestTextSetsTheListsHeightAndThreeLinesAreTheMost) {
    QFont font;
    // A fixed pixel size keeps the text measure independent of the default font's size. The checks
    // still compare heights with each other or with the font's own line spacing, because fonts
    // differ between machines.
    font.setPixelSize(14);
    const QString ten(10, QLatin1Char('a'));
    // The line break counts as a character: 15 before it and 24 after it make 40. The assertion
    // below guards that length, since the comparison needs this text to be the longest. It stands
    // in the middle of the list, so taking the first or the last text would not pass.
    const QString forty = QStringLiteral("Приз за 1 место\nФитнес-браслет и плюшки!");
    const QString twentyFive(25, QLatin1Char('b'));
    ASSERT_EQ(forty.size(), 40);
    EXPECT_EQ(prizeMaxHeight({ten, forty, twentyFive}, font), prizeMaxHeight({forty}, font));
    EXPECT_GT(prizeMaxHeight({forty}, font), prizeMaxHeight({ten}, font));
    // 1800 characters would wrap far beyond three lines, so this measures the cap. A line takes at
    // least 20 px: a spacing of 17 still gives 236 + 60 = 296, while a spacing of 22 gives 236 +
    // 66 = 302. An empty list adds no line and leaves 236.
    EXPECT_EQ(prizeMaxHeight({QStringLiteral("слово ").repeated(300)}, font), 236 + 3 * std::max(20, QFontMetrics(font).lineSpacing()));
    EXPECT_EQ(prizeMaxHeight({}, font), 236);
}

} // namespace
} // namespace zanth::motivation
