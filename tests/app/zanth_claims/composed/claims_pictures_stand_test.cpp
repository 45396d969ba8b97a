// What the claims pages draw besides their texts, over the stand: the header pictures of the
// choice of a claim to create and of the "Заявки" menu, each row's own picture, and the icon of
// every status tag on the detail page.

#include "claims_pages_stand.h"
#include "zanth_claims/pages/claims_page.h"
#include "zanth_claims/ui/claim_card.h"
#include "zanth_claims/pages/entry/claim_creation_entry_page.h"
#include "zanth_claims/pages/self_services_workspace_page.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_cms_content_page_wrapper.h"
#include "zanth_common/ui/kit/zanth_menu_list_tile.h"
#include "zanth_common/ui/kit/zanth_tag.h"
#include "zanth_common/ui/primitives/glyph_icon.h"

#include <QImageReader>
#include <QMap>
#include <QSet>

namespace zanth::claims {
namespace {

using testing_support::runSync;

// The helpers judge a picture by its resource path and its size on file, not by its pixels.
class ClaimsPicturesStand : public stand::ClaimsPagesStand {
protected:
    // A null view or one without a source gives an empty string, so a lacking picture shows up as
    // a failed comparison and not as a crash.
    static QString asset(const UIImageView* view) {
        return view && view->settings().source ? *view->settings().source : QString();
    }
    // The picture's own size, read from the resources the program ships.
    static QSize pictureSize(const QString& source) { return QImageReader(QStringLiteral(":/") + source).size(); }
    // A picture drawn to cover its box is only shrunk, never blown up, when it is at least as wide
    // and as high as the box.
    static void expectCoversSharply(const UIImageView* view) {
        // Cover scales by the larger of the two ratios: a 1600 by 400 picture in an 800 by 156 box
        // by 0.5, but a 1600 by 120 one by 1.3, which enlarges it. Both sides are therefore
        // checked. A failed ASSERT ends this helper alone; the calling test goes on.
        ASSERT_NE(view, nullptr);
        const QSize size = pictureSize(asset(view));
        ASSERT_TRUE(size.isValid()) << asset(view).toStdString();
        EXPECT_GE(size.width(), view->width()) << asset(view).toStdString();
        EXPECT_GE(size.height(), view->height()) << asset(view).toStdString();
        EXPECT_EQ(view->settings().fit, BoxFit::cover);
    }
    static QStringList fileNames(const QList<UIImageView*>& views) {
        // Keeps the folder and the file, so packages/zanth_common/assets/images/menu/auto.png
        // becomes menu/auto.png. A null view leaves an empty name in its place, which keeps the
        // positions comparable.
        QStringList names;
        for (const UIImageView* view : views)
            names << asset(view).section(QLatin1Char('/'), -2);
        return names;
    }
    QList<UIImageView*> tilePictures() {
        // Rows without a picture are skipped, while a picture of another widget class stays in as
        // a null pointer, so callers check for it. The order is that of the object tree.
        QList<UIImageView*> found;
        for (auto* row : window.findChildren<ZanthMenuListTile*>(QStringLiteral("ClaimCreationEntryTile")))
            if (row->isVisibleTo(&window) && row->pictureView())
                found << qobject_cast<UIImageView*>(row->pictureView());
        return found;
    }
};

// The page is given no entry type of its own, so each round puts it in the store's filter before
// building the page. The tile lists are compared whole, in order and with repeats:
// business_card.png stands four times among the twelve supply rows.
TEST_F(ClaimsPicturesStand, EachEntryShowsItsOwnHeaderSharpAndEachTypeItsOwnPicture) {
    runSync(state().fetchTypes());
    struct Case {
        ClaimsEntryType entry;
        const char* header;
        // The rows' pictures of the types the stand offers ivan, top to bottom.
        QStringList tiles;
    };
    const QList<Case> cases{
        {ClaimsEntryType::supplyRequests, "pages/mission_v3.png",
         {"menu/business_card.png", "menu/postcash.png", "menu/chancery.png", "menu/furniture.png",
          "menu/cleaning.png", "menu/business_card.png", "menu/auto.png", "menu/tko.png", "menu/business_card.png",
          "menu/paying_card.png", "menu/promo.png", "menu/business_card.png"}},
        {ClaimsEntryType::request8888, "pages/8888.png",
         {"menu/workPlace.png", "menu/officeEquipment.png", "menu/microphone.png", "menu/dazezNotes.png",
          "menu/educationPortal.png", "menu/brightdesk.png", "menu/vdi.png", "menu/remoteAccess.png",
          "menu/printSettings.png", "menu/consultation.png"}},
        {ClaimsEntryType::workAndSalary, "pages/docs.png", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.entry));
        ClaimFilter filter;
        filter.entryType = c.entry;
        state().changeFilter(filter);
        auto* entry = show(new ClaimCreationEntryPage(context()));
        auto* wrapper = entry->findChild<ZanthCmsContentPageWrapper*>();
        ASSERT_NE(wrapper, nullptr);
        UIImageView* header = wrapper->headerPicture();
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(asset(header), QStringLiteral("packages/zanth_common/assets/images/") + QLatin1String(c.header));
        // Waits for the end of loading and not for success, so a picture that fails is reported at
        // once by the next check and not after ten seconds.
        ASSERT_TRUE(waitFor([&] { return header->state() != UIImageView::State::loading; }));
        EXPECT_EQ(header->state(), UIImageView::State::loaded);
        expectCoversSharply(header);

        const QList<UIImageView*> tiles = tilePictures();
        EXPECT_EQ(fileNames(tiles), c.tiles) << entry->tileTitles().join(QLatin1Char('|')).toStdString();
        for (UIImageView* tile : tiles) {
            ASSERT_NE(tile, nullptr);
            ASSERT_TRUE(waitFor([&] { return tile->state() != UIImageView::State::loading; }));
            EXPECT_EQ(tile->state(), UIImageView::State::loaded) << asset(tile).toStdString();
            // Drawn at twice the row's 44 px.
            EXPECT_EQ(pictureSize(asset(tile)), QSize(88, 88)) << asset(tile).toStdString();
        }
        // The old page has to go before the next round, since tilePictures() searches the whole
        // window and would find its rows too. The pointer is nulled because TearDown() deletes
        // page again.
        delete page;
        page = nullptr;
        settle();
    }
}

TEST_F(ClaimsPicturesStand, MaterialAidTypesHaveTheirOwnPictureAndTheOthersTheCards) {
    const QMap<ClaimType, QString> expected{
        {ClaimType::death, "menu/maids.png"},           {ClaimType::childBirth, "menu/maids.png"},
        {ClaimType::recruitment, "menu/person.png"},    {ClaimType::fixing, "menu/business_card.png"},
        {ClaimType::feedback, "menu/business_card.png"}, {ClaimType::ndfl2, "menu/business_card.png"},
        {ClaimType::passBlocking, "menu/business_card.png"},
    };
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        // No page is needed, the function is asked directly. A file lacking from the resources has
        // an invalid size and so fails against 88 by 88.
        const QString source = claimTypeTilePicture(it.key());
        EXPECT_EQ(source.section(QLatin1Char('/'), -2), it.value());
        EXPECT_EQ(pictureSize(source), QSize(88, 88)) << source.toStdString();
    }
}

TEST_F(ClaimsPicturesStand, TheClaimsMenuShowsItsHeaderOverItsRowsAndFollowsTheOfferedTypes) {
    runSync(state().fetchTypes());
    auto* menu = show(new ClaimsWorkspacePage(context()));
    ASSERT_NE(menu->page(), nullptr);
    UIImageView* header = menu->page()->headerPicture();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(asset(header), QStringLiteral("packages/zanth_common/assets/images/pages/mission_v2.png"));
    EXPECT_EQ(header->parentWidget()->height(), 156);
    // Where cover crops the picture, the top edge stays in view and the sides lose equally.
    EXPECT_EQ(header->settings().alignment, Qt::AlignTop | Qt::AlignHCenter);
    ASSERT_TRUE(waitFor([&] { return header->state() == UIImageView::State::loaded; }));
    expectCoversSharply(header);

    const QList<ZanthMenuListTile*> rows = menu->rows();
    QStringList titles;
    QList<UIImageView*> pictures;
    for (ZanthMenuListTile* row : rows) {
        titles << row->titleView()->text();
        pictures << qobject_cast<UIImageView*>(row->pictureView());
    }
    EXPECT_EQ(titles, (QStringList{"Заявка на материальную помощь", "Заявки на снабжение", "Заявка на подбор персонала"}));
    EXPECT_EQ(fileNames(pictures), (QStringList{"menu/postcash.png", "menu/note.png", "menu/person.png"}));
    for (UIImageView* picture : pictures)
        EXPECT_TRUE(pictureSize(asset(picture)).isValid()) << asset(picture).toStdString();
    // Under the header, 12 apart.
    ASSERT_EQ(rows.size(), 3);
    const QPoint headerBottom = header->mapTo(menu, QPoint(0, header->height()));
    EXPECT_GT(rows[0]->mapTo(menu, QPoint()).y(), headerBottom.y());
    // The gap is the next row's top less this one's bottom: with a row at 200 that is 64 high and
    // the next at 276, 276 - 264 = 12.
    for (int i = 1; i < rows.size(); ++i)
        EXPECT_EQ(rows[i]->mapTo(menu, QPoint()).y() - (rows[i - 1]->mapTo(menu, QPoint()).y() + rows[i - 1]->height()),
                  12);

    // A user no longer offered material aid loses its row while the menu is open.
    stand.control("PUT", QStringLiteral("/_stand/claims/offered/ivan.petrov@go.lumo.test"),
                  R"({"types": ["STATIONARY", "RECRUITMENT"]})");
    // The stand's new answer reaches the open menu through the store, so the types have to be
    // fetched again. STATIONARY keeps the supply row and RECRUITMENT its own, which leaves two,
    // and supply moves up to the first place.
    runSync(state().fetchTypes());
    ASSERT_TRUE(waitFor([&] { return menu->rows().size() == 2; }));
    EXPECT_EQ(menu->rows()[0]->titleView()->text(), QStringLiteral("Заявки на снабжение"));
    EXPECT_NE(menu->page()->headerPicture(), nullptr);
}

TEST_F(ClaimsPicturesStand, TheDetailsTagShowsItsStatussIconInItsOwnColour) {
    struct Case {
        const char* status;
        const char* text;
        std::optional<char32_t> icon;
        // Written as alpha, red, green, blue: 0xFFA45400 is opaque with red A4, green 54 and blue
        // 00.
        QRgb foreground; // of the light theme
    };
    // The designers' orange (#FF881B) reads 2.4:1 on white: as the tag's text and its icon it takes
    // the darker tone of its hue.
    const QList<Case> cases{
        {"CHECK", "Идет проверка", 0xE8F9, 0xFFA45400},   {"NEW", "Зарегистрирована", 0xE8F9, 0xFF2F6DB5},
        {"IN_WORK", "В работе", 0xE8F9, 0xFFA45400},      {"CONTAINS_VIRUSES", "Проверка не пройдена", 0xE895, 0xFFC62020},
        {"REJECTED", "Отклонена", 0xE895, 0xFFC62020},    {"COMPLETED", "Выполнена", 0xE85B, 0xFF2B7A2E},
        {"DRAFT", "Черновик", std::nullopt, 0xFF000000},  {"CLOSED", "Закрыта", std::nullopt, 0xFF626364},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // Each round gives the same claim a new status before the page is built, so that the page
        // loads it with that status.
        setStatus(102, c.status);
        show(new ClaimDetailPage(context(), 102, nullptr, QStringLiteral("all")));
        ASSERT_TRUE(waitFor([&] { return named("ClaimStatusTag") != nullptr; }));
        auto* tag = qobject_cast<ZanthTag*>(named("ClaimStatusTag"));
        ASSERT_NE(tag, nullptr);
        ASSERT_NE(tag->text(), nullptr);
        EXPECT_EQ(tag->text()->text(), QString::fromUtf8(c.text));
        if (c.icon) {
            ASSERT_NE(tag->icon(), nullptr);
            EXPECT_EQ(tag->icon()->codePoint(), *c.icon);
            EXPECT_EQ(tag->icon()->colour().rgba(), c.foreground);
            // Before the text, inside the tag's padding of 8.
            EXPECT_LT(tag->icon()->geometry().right(), tag->text()->geometry().left());
            EXPECT_EQ(tag->icon()->geometry().left(), 8);
        } else {
            EXPECT_EQ(tag->icon(), nullptr);
        }
        // Without this the next round's named() could find the old tag, with the previous status,
        // and stop waiting too soon.
        delete page;
        page = nullptr;
        settle();
    }
}

// The list paints its cards; what it painted in a card's tag is named on the card for a driver.
TEST_F(ClaimsPicturesStand, TheListsCardsCarryTheirStatussIcon) {
    // The values are the glyphs' code points in lower-case hex, 0xE8F9 as "e8f9"; an empty string
    // stands for a status without an icon.
    const QMap<QString, QString> expected{
        {"В работе", "e8f9"}, {"Зарегистрирована", "e8f9"}, {"Идет проверка", "e8f9"},
        {"Проверка не пройдена", "e895"}, {"Отклонена", "e895"}, {"Выполнена", "e85b"},
        {"Черновик", ""}, {"Закрыта", ""},
    };
    // The store must know the offered types first, as until then the page is just its skeleton.
    runSync(state().initialize());
    show(new ClaimsPage(context(), ClaimsEntryType::request8888));
    QList<ClaimCard*> cards;
    ASSERT_TRUE(waitFor([&] {
        // The condition runs on each turn and once more for the result, so the list is emptied
        // every time; otherwise cards would repeat and pointers to cards since gone could stay.
        cards.clear();
        for (ClaimCard* card : window.findChildren<ClaimCard*>())
            if (card->isShown())
                cards << card;
        return cards.size() >= 3;
    }));
    QSet<QString> seen;
    for (ClaimCard* card : cards) {
        const QString label = claimStatusLabel(card->claim()->status);
        SCOPED_TRACE(label.toStdString());
        // An unknown label has to stop here: value() would give an empty string for it, the same
        // as for a status without an icon, and the check below could pass wrongly.
        ASSERT_TRUE(expected.contains(label));
        EXPECT_EQ(card->property("glyph").toString(), expected.value(label));
        seen << label;
    }
    // The fixtures' first cards: in work, registered, done.
    EXPECT_TRUE(seen.contains(QStringLiteral("В работе")));
    // Together with the check above this proves that cards with two different icons were looked
    // at, so the loop did not pass on one status alone.
    EXPECT_TRUE(seen.contains(QStringLiteral("Выполнена")));
}

} // namespace
} // namespace zanth::claims
