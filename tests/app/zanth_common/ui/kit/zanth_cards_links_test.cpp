/*
 * Covers cards, the contacts section, portal and insurer links and the content wrapper, mostly by
 * building a widget, showing it and clicking it. Nothing leaves the process: the fixture hangs its
 * own functions on ZanthKitHooks, and these write opened addresses, dialled phones and copy sheets
 * into lists that the tests read. The demo flag is read through a hook as well, so a test switches
 * it on before building the widget that should notice it. Other tests check colours, contrast and
 * geometry, partly from a grabbed image.
 */
#include "zanth_common/ui/kit/for_homies_action_button.h"
#include "zanth_common/ui/kit/for_homies_content_wrapper.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_card.h"
#include "zanth_common/ui/kit/zanth_circular_progress_indicator.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/kit/zanth_cms_contacts_section.h"
#include "zanth_common/ui/kit/zanth_content_preview_card.h"
#include "zanth_common/ui/kit/zanth_dashboard_card.h"
#include "zanth_common/ui/kit/zanth_draft.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_kit_hooks.h"
#include "zanth_common/ui/kit/zanth_link.h"
#include "zanth_common/ui/kit/zanth_portal_links.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/app_fonts.h"
#include "zanth_common/ui/theme/theme_palette.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace zanth;

namespace {

// The dialogs layer's sheet, as the links see it.
class RecordingModal : public ZanthModalService {
public:
    // The fields follow the order of the service's arguments. All three are strings, so swapping
    // two of them would still compile and only show up in the tests' comparisons.
    struct Shown {
        QString description, url, title;
    };
    // Records the request instead of opening a sheet, so a click returns at once and no window is
    // left open. The parent widget is not kept.
    void showModalBottomSheetCopyToClipboard(QWidget*, const QString& description, const QString& url,
                                             const QString& title) override {
        shown.push_back({description, url, title});
    }
    QList<Shown> shown;
};

class CardsLinksTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerAppFonts(); }

    // Runs before each test with a new fixture object, so the lists start empty and demo starts
    // false.
    void SetUp() override {
        hooks = new ZanthKitHooks(kit);
        // Made-up base addresses, each with a different host, so a link that takes the wrong
        // portal gives a visibly wrong address.
        hooks->portals.intranetPortal = QStringLiteral("https://portal.test");
        hooks->portals.learningPortal = QStringLiteral("https://learn.test");
        hooks->portals.serviceDesk = QStringLiteral("https://desk.test/self");
        hooks->portals.insurerAccount = QStringLiteral("https://insurer.test/me");
        hooks->portals.insurerName = QStringLiteral("Страховщик");
        // Reads the flag at the time of the call, so a test may change demo after SetUp and the
        // next query sees it.
        hooks->isMarketPlaceUser = [this] { return demo; };
        hooks->launchUrl = [this](const QString& url) {
            launched << url;
            // Reports the address as opened, so the widgets follow their success path.
            return true;
        };
        // Stores the formatted number, so the test compares the same form that the contacts
        // section displays.
        hooks->callTo = [this](const Phone& phone) { called << phone.format(); };
        hooks->setModalService(&modal);
    }

    static void show(QWidget& w, int width = 360) {
        // A widget whose height depends on its width, such as one with wrapped text, is asked for
        // the height at this width; the plain size hint could be too short or too tall for it.
        w.resize(width, w.hasHeightForWidth() ? w.heightForWidth(width) : w.sizeHint().height());
        w.show();
        QCoreApplication::processEvents();
    }

    KitContext kit;
    ZanthKitHooks* hooks = nullptr;
    RecordingModal modal;
    bool demo = false;
    QStringList launched;
    QStringList called;
};

TEST_F(CardsLinksTest, CardColoursFollowTheTheme) {
    for (Brightness b : {Brightness::light, Brightness::dark}) {
        kit.setBrightness(b);
        ZanthCard card(kit, {QStringLiteral("Заголовок"), QStringLiteral("Описание"), {}});
        // rgba() includes the alpha byte, so these comparisons also hold the text colours to full
        // opacity.
        EXPECT_EQ(card.titleView()->style().colour.rgba(),
                  b == Brightness::light ? 0xFF161616u : 0xFFFFFFFFu);
        EXPECT_EQ(card.descriptionView()->style().colour.rgba(),
                  b == Brightness::light ? 0xFF969696u : 0xFFF5F5F5u);
    }
}

TEST_F(CardsLinksTest, DashboardCardUsesABackgroundPictureInsteadOfTheOverlayAndCutsItsTitle) {
    ZanthDashboardCard::Settings s;
    // Long enough to need more than three lines at the 140 px width used below; a shorter title
    // would leave isTruncated() false.
    s.title = QStringLiteral("Первая строка названия вторая строка названия третья строка четвёртая строка");
    s.background = QColor(0xFFCEFDD9);
    int taps = 0;
    s.onTap = [&] { ++taps; };
    ZanthDashboardCardOverflow overflow;
    overflow.picture = QStringLiteral("packages/zanth_common/assets/images/dashboard/team.png");
    // One picture setting serves two uses: with this flag it fills the card as its background,
    // without it it lies over the card as a separate picture. The card builds only one of the two.
    overflow.background = true;
    s.overflow = overflow;
    ZanthDashboardCard card(kit, s);
    card.resize(140, 120);
    card.show();
    QCoreApplication::processEvents();
    EXPECT_NE(card.backgroundPicture(), nullptr);
    EXPECT_EQ(card.overflowPicture(), nullptr);
    EXPECT_EQ(card.titleView()->box().maxLines(), 3);
    EXPECT_TRUE(card.titleView()->isTruncated());
    QTest::mouseClick(card.surface(), Qt::LeftButton);
    EXPECT_EQ(taps, 1);

    // Overlaid: sized by the factors in the layer left by the insets, at its alignment.
    overflow.background = false;
    overflow.widthFactor = 0.5;
    overflow.heightFactor = 0.8;
    overflow.bottomInset = 8;
    s.overflow = overflow;
    ZanthDashboardCard overlaid(kit, s);
    EXPECT_EQ(overlaid.backgroundPicture(), nullptr);
    ASSERT_NE(overlaid.overflowPicture(), nullptr);
    // The bottom inset leaves a layer of 200 x 100 out of 200 x 108. The factors make the picture
    // 200 * 0.5 = 100 wide and 100 * 0.8 = 80 high, and it sits in the layer's bottom right
    // corner: x = 200 - 100 = 100, y = 100 - 80 = 20.
    EXPECT_EQ(overlaid.overflowRect(QSize(200, 108)), QRect(100, 20, 100, 80));
}

// A tile's colour comes from the configuration: on a plain one the title reads 4.5:1, and a
// title that reads already keeps its colour.
TEST_F(CardsLinksTest, DashboardCardsTitleReadsOnWhateverColourTheTileIs) {
    const QColor nearBlack = QColor::fromRgba(kContentCardStyle.dashboardTitle);
    const struct {
        QRgb tile;
        // True where the near-black title already reaches 4.5:1 on the tile and has to stay; false
        // where the card has to pick another colour.
        bool keeps;
    } cases[] = {{0xFF8B6BE5, false}, {0xFF7DC15D, true}, {0xFFCEFDD9, true}, {0xFF1F2F45, false}};
    for (const auto& c : cases) {
        ZanthDashboardCard::Settings s;
        s.title = QStringLiteral("Опросы");
        s.background = QColor::fromRgba(c.tile);
        ZanthDashboardCard card(kit, s);
        const QColor shown = card.titleView()->style().colour;
        EXPECT_GE(contrastRatio(shown.rgba(), c.tile), 4.5) << std::hex << c.tile;
        // Checked apart from the contrast, because a card that recoloured every title would still
        // pass the contrast check.
        EXPECT_EQ(shown == nearBlack, c.keeps) << std::hex << c.tile << " " << shown.name().toStdString();
    }
    // On a gradient, on each of its colours.
    ZanthDashboardCard::Settings s;
    s.title = QStringLiteral("Опросы");
    Gradient g;
    g.stops = {{0.0, QColor::fromRgba(0xFFCDB5F9)}, {1.0, QColor::fromRgba(0xFF8B6BE5)}};
    s.gradient = g;
    ZanthDashboardCard card(kit, s);
    const QColor shown = card.titleView()->style().colour;
    // One title colour has to read on both ends. The second stop is the tile on which near-black
    // was replaced above, so judging by the first, paler stop alone would not be enough.
    for (const QRgb stop : {0xFFCDB5F9u, 0xFF8B6BE5u})
        EXPECT_GE(contrastRatio(shown.rgba(), stop), 4.5) << std::hex << stop;
}

TEST_F(CardsLinksTest, PreviewCardShowsOnlyWhatItIsGivenAndTheFavouriteState) {
    ZanthContentPreviewCard::Settings s;
    s.title = QStringLiteral("Забег");
    ZanthContentPreviewCard plain(kit, s);
    // Parts without a setting are not built at all, so their accessors return null instead of a
    // hidden widget.
    EXPECT_EQ(plain.subtitleView(), nullptr);
    EXPECT_EQ(plain.topLabelView(), nullptr);
    EXPECT_EQ(plain.favouriteButton(), nullptr);
    EXPECT_EQ(plain.titleView()->text(), QStringLiteral("Забег"));
    // The filter is black with alpha 0x4D, 77 of 255 or about 30 percent, which darkens the
    // picture behind the title.
    EXPECT_EQ(plain.picture()->settings().colourFilter->colour.rgba(), 0x4D000000u);
    // Without a picture the grey box shows no glyph where the title goes.
    ZanthContentPreviewCard::Settings untitled;
    ZanthContentPreviewCard empty(kit, untitled);
    empty.resize(empty.sizeHint());
    const QImage drawn = empty.grab().toImage();
    // The picture's centre is mapped into the card's coordinates, because the image was grabbed
    // from the whole card.
    const QPoint middle = empty.picture()->mapTo(&empty, empty.picture()->rect().center());
    int white = 0;
    // Looks through a square of 29 x 29 pixels around the centre and counts those brighter than
    // 0xE0; a light glyph drawn there would leave at least a few.
    for (int y = middle.y() - 14; y <= middle.y() + 14; ++y)
        for (int x = middle.x() - 14; x <= middle.x() + 14; ++x)
            white += qGray(drawn.pixel(x, y)) > 0xE0 ? 1 : 0;
    EXPECT_EQ(white, 0) << "no white glyph in the middle of the grey box";

    int favourites = 0;
    s.showFavourite = true;
    s.favourite = true;
    s.onFavourite = [&] { ++favourites; };
    ZanthContentPreviewCard favourite(kit, s);
    show(favourite);
    ASSERT_NE(favourite.favouriteButton(), nullptr);
    EXPECT_EQ(favourite.favouriteButton()->shownIconColour(), QColor(0xFF42AB44));
    EXPECT_EQ(favourite.favouriteButton()->spinner(), nullptr);
    QTest::mouseClick(favourite.favouriteButton()->surface(), Qt::LeftButton);
    EXPECT_EQ(favourites, 1);
    // The button sits 16 px from the top and right edges. QRect's right edge is the last pixel
    // inside, one less than x + width, hence the extra 1 that takes it to the card's width.
    EXPECT_EQ(favourite.favouriteButton()->geometry().topRight() + QPoint(16 + 1, -16),
              QPoint(favourite.width(), 0));
    s.favourite = false;
    s.favouriteBusy = true;
    ZanthContentPreviewCard busy(kit, s);
    EXPECT_NE(busy.favouriteButton()->spinner(), nullptr);
    // White because favourite was switched off two steps earlier; the busy flag adds the spinner
    // and does not turn the icon green.
    EXPECT_EQ(busy.favouriteButton()->shownIconColour(), QColor(Qt::white));
}

TEST_F(CardsLinksTest, ContactsSectionShowsValidPhonesAndHidesTheMailFromTheDemoAccount) {
    ZanthCmsContactsSection::Settings s;
    s.contactName = QStringLiteral("Иван Петров");
    s.address = QStringLiteral("ул. Примерная, 1");
    s.workPhone = Phone(QStringLiteral("8 (900) 123-45-67"));
    // Too short to be a phone number, so the section leaves the line out even though the setting
    // is filled.
    s.mobilePhone = Phone(QStringLiteral("12345"));
    s.email = QStringLiteral("ivan@example.test");
    ZanthCmsContactsSection section(kit, s);
    show(section);
    EXPECT_EQ(section.heading()->text(), QStringLiteral("Контакты"));
    // The order matters as well as the texts. The work phone was given with a leading 8 and comes
    // out with +7, while the address and the phone get a label in front and the name and the mail
    // do not.
    EXPECT_EQ(
        section.itemTexts(),
        (QStringList{QStringLiteral("Иван Петров"), QStringLiteral("Адрес: ул. Примерная, 1"),
                     QStringLiteral("Телефон: +7 (900) 123-45-67"), QStringLiteral("ivan@example.test")}));
    EXPECT_EQ(section.mobilePhoneLine(), nullptr);
    QTest::mouseClick(section.workPhoneLine(), Qt::LeftButton);
    EXPECT_EQ(called, QStringList{QStringLiteral("+7 (900) 123-45-67")});
    QTest::mouseClick(section.emailLink(), Qt::LeftButton);
    EXPECT_EQ(launched, QStringList{QStringLiteral("mailto:ivan@example.test")});

    demo = true;
    ZanthCmsContactsSection forDemo(kit, s);
    EXPECT_EQ(forDemo.emailLink(), nullptr);
    // The same settings gave four lines before; only the mail is gone.
    EXPECT_EQ(forDemo.itemTexts().size(), 3);

    // With nothing to list the heading still stays, so an empty section is not an invisible one.
    ZanthCmsContactsSection empty(kit, {});
    EXPECT_TRUE(empty.itemTexts().isEmpty());
    EXPECT_EQ(empty.heading()->text(), QStringLiteral("Контакты"));
}

TEST_F(CardsLinksTest, PortalLinkOpensTheCopySheetWithItsResource) {
    ZanthCorpPortalLink corp(kit);
    show(corp);
    EXPECT_EQ(corp.textView()->text(), QStringLiteral("корпоративный портал"));
    // Aims near the start of the text. The default would be the widget's centre, 180 px in, which
    // can lie beyond the end of a short link.
    QTest::mouseClick(&corp, Qt::LeftButton, {}, QPoint(40, 8));
    ASSERT_EQ(modal.shown.size(), 1);
    EXPECT_EQ(modal.shown[0].title, QStringLiteral("Корпоративный портал"));
    EXPECT_EQ(modal.shown[0].url, QStringLiteral("https://portal.test"));
    EXPECT_TRUE(modal.shown[0].description.startsWith(QStringLiteral("Сайт для сотрудников")));
    EXPECT_TRUE(launched.isEmpty()); // never opened directly

    struct Case {
        // Hands over a new link that the caller owns; the loop below puts it into a unique_ptr.
        std::function<ZanthPortalLink*()> make;
        QString address;
    };
    // The learning, phone book and work plan links add a fixed path to their portal's base
    // address, while tech support uses the configured address unchanged. The path's spaces may be
    // percent-encoded and its Cyrillic letters not, so the comparison is with the exact string.
    const QList<Case> cases = {
        {[&] { return new ZanthLearningPortalLink(kit); }, QStringLiteral("https://learn.test/_wt/default")},
        {[&] { return new ZanthPhoneBookLink(kit); },
         QStringLiteral("https://portal.test/Style%20Library/Phones/phones.aspx")},
        {[&] { return new ZanthWorkPlanLink(kit, QStringLiteral("план")); },
         QStringLiteral("https://portal.test/career/new/Pages/Новому-работнику.aspx")},
        {[&] { return new ZanthTechSupportLink(kit); }, QStringLiteral("https://desk.test/self")},
    };
    for (const Case& c : cases) {
        std::unique_ptr<ZanthPortalLink> link(c.make());
        EXPECT_EQ(link->resource().address, c.address);
    }
}

TEST_F(CardsLinksTest, NewHomiesLinkUsesItsTextAsTitleAndTechSupportIsInertForTheDemo) {
    ZanthNewHomiesLink homies(kit, QStringLiteral("новому работнику"));
    show(homies);
    EXPECT_EQ(homies.textView()->text(), QStringLiteral("новому работнику"));
    QTest::mouseClick(&homies, Qt::LeftButton, {}, QPoint(40, 8));
    ASSERT_EQ(modal.shown.size(), 1);
    // The sheet's title is the text passed in, lower case included, unlike the corporate portal
    // link, whose sheet has a title of its own.
    EXPECT_EQ(modal.shown[0].title, QStringLiteral("новому работнику"));

    demo = true;
    ZanthTechSupportLink support(kit);
    show(support);
    EXPECT_FALSE(support.isTappable());
    // Without a tap action the link still looks like one, so colour alone does not tell whether it
    // reacts.
    EXPECT_EQ(support.textView()->style().colour, QColor(0xFF42AB44));
    QTest::mouseClick(&support, Qt::LeftButton, {}, QPoint(40, 8));
    // Still the one sheet from the homies link above: the click on the support link added none.
    EXPECT_EQ(modal.shown.size(), 1);
}

TEST_F(CardsLinksTest, InsurerLinksNameTheInsurerAndOnlyTheAccountOpens) {
    ZanthInsurerAccountLink account(kit);
    show(account);
    EXPECT_EQ(account.label()->text(), QStringLiteral("Личный кабинет Страховщик"));
    QTest::mouseClick(&account, Qt::LeftButton);
    // Opened directly through launchUrl, without the copy sheet that the portal links show.
    EXPECT_EQ(launched, QStringList{QStringLiteral("https://insurer.test/me")});
    ZanthInsurerAppLink app(kit);
    EXPECT_EQ(app.link()->label()->text(), QStringLiteral("Скачать приложение Страховщик"));
    // The app link only names the insurer's application: its inner link has no action attached.
    EXPECT_FALSE(app.link()->isInteractive());
    EXPECT_EQ(app.link()->label()->style().colour,
              QColor(0xFF42AB44)); // a link without action keeps its green
}

TEST_F(CardsLinksTest, HomiesWrapperShowsTheSkeletonWhileLoadingThenTheErrorOrTheContent) {
    ForHomiesContentWrapper::Settings s;
    s.loading = true;
    // Set together with loading on purpose: the skeleton wins, and the error appears only once
    // loading ends.
    s.errorText = QStringLiteral("Ошибка");
    ForHomiesContentWrapper loading(kit, s);
    EXPECT_NE(loading.skeleton(), nullptr);
    EXPECT_EQ(loading.emptyResult(), nullptr);

    s.loading = false;
    ForHomiesContentWrapper failed(kit, s);
    EXPECT_EQ(failed.skeleton(), nullptr);
    ASSERT_NE(failed.emptyResult(), nullptr);
    EXPECT_EQ(failed.emptyResult()->titleView()->text(), QStringLiteral("Ошибка"));

    // The error has to be cleared first, since the content is shown only when there is neither
    // loading nor an error.
    s.errorText.reset();
    s.draft = true;
    s.content = new QWidget;
    s.content->setMinimumHeight(100);
    int refreshes = 0;
    s.onRefresh = [&] { ++refreshes; };
    ForHomiesContentWrapper draft(kit, s);
    draft.resize(360, 300);
    draft.show();
    QCoreApplication::processEvents();
    ASSERT_NE(draft.draftMark(), nullptr);
    EXPECT_EQ(draft.draftMark()->mode(), DraftViewMode::icon);
    // The mark is a child of the content, not of the wrapper, so its position below is measured in
    // the content's coordinates and it moves along with the content.
    EXPECT_EQ(draft.draftMark()->parentWidget(), draft.content());
    EXPECT_EQ(draft.draftMark()->y(), 8);
    // The mark ends 12 px before the content's right edge; the further 1 is there because
    // QRect::right() gives the last pixel inside.
    EXPECT_EQ(draft.draftMark()->geometry().right(), draft.content()->width() - 12 - 1);
    // Calls the refresh directly instead of imitating a gesture, and checks that it reaches the
    // callback exactly once.
    draft.refresh();
    EXPECT_EQ(refreshes, 1);
}

TEST_F(CardsLinksTest, HomiesActionButtonIsACardOfItsHeight) {
    int taps = 0;
    ForHomiesActionButton::Settings s;
    s.title = QStringLiteral("Записаться");
    s.onTap = [&] { ++taps; };
    ForHomiesActionButton button(kit, s);
    show(button);
    // The fixed height belongs to the clickable card inside the button, which is why that part is
    // measured and not the outer widget.
    EXPECT_EQ(button.clickable()->height(), 68);
    EXPECT_EQ(button.iconTile()->size(), QSize(44, 44));
    // Clicks the title and not the card, so the test also shows that the text on top does not
    // swallow the press.
    QTest::mouseClick(button.titleView(), Qt::LeftButton);
    EXPECT_EQ(taps, 1);
}

} // namespace
