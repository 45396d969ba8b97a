// The offers' pages offscreen over a store that holds its offers: the sections and their links,
// the placeholder colours, the offer's blocks and its term, the not-found views and the rate
// line's page opened without its line.
#include "zanth_common/ui/kit/flat_text_button.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/section_wrapper.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_info_block.h"
#include "zanth_common/ui/kit/zanth_menu_list_tile.h"
#include "zanth_common/ui/kit/zanth_shadowed_list_item.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/kit/scale_tap.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_promotional_rates/pages/promotional_rate_list_page.h"
#include "zanth_promotional_rates/pages/promotional_rates_detail_page.h"
#include "zanth_promotional_rates/pages/promotional_rates_item_page.h"
#include "zanth_promotional_rates/pages/promotional_rates_page.h"
#include "zanth_promotional_rates/stores/promotional_rates_state.h"
#include "zanth_promotional_rates/ui/promotion_rate_list.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>

#include <memory>

namespace zanth::promotional_rates {
namespace {

// Points both attribute views at the same object, as the reader does. Without attributes both stay
// null, which the pages have to accept.
CmsPromotionalRates offer(std::int64_t id, const QString& section,
                          std::shared_ptr<CmsPromotionalRatesAttributes> attributes = {}) {
    CmsPromotionalRates o;
    o.id = id;
    o.title = QStringLiteral("Предложение %1").arg(id);
    o.section = section;
    o.additionalAttributes = attributes;
    o.attributes = attributes;
    return o;
}

// The assertion leaves just this helper when the widget is null; the calling test goes on and
// fails at its next expectation.
void click(QWidget* widget) {
    ASSERT_TRUE(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    QCoreApplication::processEvents();
}

// A scale-tap card runs its tap once its press animation ends.
bool waitFor(const std::function<bool()>& done) {
    // Three seconds is the upper limit, not a fixed wait: events run in slices of at most 10 ms
    // and the condition is checked between them.
    QDeadlineTimer deadline(3000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asks once more, so that a condition met during the last slice still counts.
    return done();
}

// GoogleTest builds a new fixture for each test, so the store, the recorded ids and the close
// count start afresh every time.
class PromotionalRatesPages : public ::testing::Test {
protected:
    // The context carries raw pointers to the fixture's members and callbacks that capture it, so
    // a page must not outlive the fixture. The callbacks record what was asked for instead of
    // navigating.
    PromotionalRatesPagesContext context() {
        PromotionalRatesPagesContext c;
        c.kit = &kit;
        c.offers = &offers;
        c.storageBase = QStringLiteral("https://portal.test/storage/api/v1");
        c.openOffer = [this](const CmsPromotionalRates& o) { opened << o.id; };
        c.openItem = [this](std::int64_t id, const CmsPromotionalRatesItem& item) { items << qMakePair(id, item.id); };
        // Takes ownership of the page it is handed and deletes the one shown before.
        c.showPage = [this](QWidget* page) { shown.reset(page); };
        c.close = [this](QWidget*) { ++closed; };
        return c;
    }
    // The pages ask the store at once; its failure without a back end is not what they show.
    void hold(const QList<CmsPromotionalRates>& list) {
        offers.setError(QString());
        offers.setLoading(false);
        // Written straight into the store's property, which notifies whatever is bound to it. The
        // error and loading flags are cleared first, so the list does not arrive while an old
        // failure still stands.
        offers.bindableCollections().setValue(list);
    }
    // The great height leaves room for the whole content, so rows can be clicked without
    // scrolling. The second round of events serves work queued by the first, such as a layout that
    // follows a rebuild.
    template <typename Page> void settle(Page& page) {
        page.resize(639, 3000);
        page.show();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    KitContext kit;
    // The repository function returns null, so no offers can come from a back end; the tests
    // supply them through hold.
    PromotionalRatesState offers{[]() -> CmsPromotionalRatesRepository* { return nullptr; }};
    QList<std::int64_t> opened;
    QList<QPair<std::int64_t, QString>> items;
    // Declared after the store and the kit, so it is destroyed before them and a page kept here
    // never outlives what it points to.
    std::unique_ptr<QWidget> shown;
    int closed = 0;
};

TEST_F(PromotionalRatesPages, SectionsShowTwoOffersAndFromThreeTheLinkToAll) {
    PromotionalRatesPage page(context());
    QList<CmsPromotionalRates> list{offer(1, QStringLiteral("Кредиты"))};
    for (int i = 0; i < 3; ++i)
        list << offer(10 + i, QStringLiteral("Ипотека"));
    // Puts the offer without a section between the mortgage ones: the ids run 1, 10, 30, 11, 12,
    // 20 to 24. The sections therefore come out with 1, 3, 1 and 5 offers, the untitled one third.
    list.insert(2, offer(30, QString()));
    for (int i = 0; i < 5; ++i)
        list << offer(20 + i, QStringLiteral("Нечто новое"));
    hold(list);
    settle(page);
    ASSERT_EQ(page.sections().size(), 4);
    struct Expected {
        const char* title;
        int rows;
        const char* link; // none: no link
        QRgb colour;
    };
    // Rows stop at two. Three offers give a plain link and five give one with the count. The
    // placeholder colours alternate over the four sections, and the untitled one takes its turn as
    // well.
    const Expected expected[] = {{"Кредиты", 1, nullptr, 0xFFCDB5F9},
                                 {"Ипотека", 2, "Все", 0xFF7DC15D},
                                 {"", 1, nullptr, 0xFFCDB5F9},
                                 {"Нечто новое", 2, "Все 5", 0xFF7DC15D}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ZanthSectionWrapper* section = page.sections()[i];
        EXPECT_EQ(section->titleView()->text(), QString::fromUtf8(expected[i].title));
        auto* rows = section->findChild<PromotionRateList*>();
        ASSERT_TRUE(rows);
        ASSERT_EQ(rows->rows().size(), expected[i].rows);
        EXPECT_EQ(PromotionRateList::placeholderOf(rows->rows().first()).rgba(), expected[i].colour);
        if (expected[i].link) {
            ASSERT_TRUE(section->link());
            EXPECT_EQ(section->link()->label()->text(), QString::fromUtf8(expected[i].link));
        } else {
            EXPECT_FALSE(section->link());
        }
    }
    // "Все" ends where the cards under it end, at every width.
    for (const int width : {639, 1040, 1200}) {
        SCOPED_TRACE(width);
        page.resize(width, 3000);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        ZanthSectionWrapper* section = page.sections()[1];
        QWidget* card = section->findChild<PromotionRateList*>()->rows().first();
        // Both right edges are mapped into the page's coordinates, as the link and the card have
        // different parents. One pixel of difference is allowed for rounding.
        const int linkRight = section->link()->mapTo(&page, QPoint(section->link()->width(), 0)).x();
        const int cardRight = card->mapTo(&page, QPoint(card->width(), 0)).x();
        EXPECT_NEAR(linkRight, cardRight, 1);
        EXPECT_LE(linkRight, width - 24);
    }
    click(page.sections()[0]->findChild<ZanthShadowedListItem*>()->surface());
    EXPECT_EQ(opened, (QList<std::int64_t>{1}));

    click(page.sections()[3]->link());
    // The cast gives null if no page was handed over or if it is of another type, so this also
    // checks that the link opened the full list.
    auto* all = qobject_cast<PromotionalRateListPage*>(shown.get());
    ASSERT_TRUE(all);
    EXPECT_EQ(all->list()->rows().size(), 5);
    // Zero alpha: the full list has no placeholder colour, unlike the sections' opaque ones.
    EXPECT_EQ(PromotionRateList::placeholderOf(all->list()->rows().first()).alpha(), 0);
    // The callback merely stores the page, so the test has to size and show it before a click can
    // land on a row.
    all->resize(639, 900);
    all->show();
    click(all->list()->rows()[4]->surface());
    // The fifth row is the offer made with 20 + 4.
    EXPECT_EQ(opened.last(), 24);
}

TEST_F(PromotionalRatesPages, TheOffersPageFollowsLoadingEmptyAndFailure) {
    // Built before hold, because creating the page already asks the store, and the outcome of that
    // request has to be overwritten.
    PromotionalRatesPage page(context());
    hold({});
    // Has to follow hold, which clears the loading flag.
    offers.setLoading(true);
    settle(page);
    EXPECT_TRUE(page.skeleton());
    offers.setLoading(false);
    QCoreApplication::processEvents();
    ASSERT_TRUE(page.emptyResult());
    EXPECT_EQ(page.emptyResult()->titleView()->text(), QStringLiteral("По вашему запросу ничего не найдено"));
    EXPECT_FALSE(page.pull()) << "nothing found cannot be pulled";
    // The store's error text itself becomes the title, and unlike the empty result this view can
    // be pulled to try again.
    offers.setError(QStringLiteral("Не удалось загрузить предложения для сотрудников"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(page.emptyResult());
    EXPECT_EQ(page.emptyResult()->titleView()->text(), QStringLiteral("Не удалось загрузить предложения для сотрудников"));
    EXPECT_TRUE(page.pull());
    // The failure stands within the page's side margins, as the sections do.
    QCoreApplication::processEvents();
    const QRect failure(page.emptyResult()->mapTo(&page, QPoint()), page.emptyResult()->size());
    EXPECT_GE(failure.left(), 24);
    // Adds left and width because QRect::right() is one pixel short of the real edge.
    EXPECT_LE(failure.left() + failure.width(), page.width() - 24);
}

TEST_F(PromotionalRatesPages, TheOffersBlocksByWhatTheyHold) {
    const QByteArray savedTz = qgetenv("TZ");
    // Pins the zone, so the term's text does not depend on the machine running the test.
    qputenv("TZ", "America/New_York");
    tzset();
    struct Case {
        const char* name;
        QString bankRate, initialFee, content, terms;
        bool term;
        QStringList info;
        QStringList headings;
    };
    // The info lines come in the order rate, initial fee, term. Blank text counts as missing for
    // the rate and the description, yet the note's heading stays even when its text is blank. The
    // rates heading appears in both cases since each has one rate line.
    const Case cases[] = {
        {"all", QStringLiteral("от 5%"), QStringLiteral("от 15%"), QStringLiteral("**Текст**"), QStringLiteral("Заметка"), true,
         {QStringLiteral("от 5%"), QStringLiteral("Первоначальный взнос от 15%"), QStringLiteral("По 31 декабря 2024\u202Fг.")},
         {QStringLiteral("Описание"), QStringLiteral("Размер ставок"), QStringLiteral("Примечание")}},
        {"blanks", QStringLiteral("  "), QString(), QStringLiteral("   "), QStringLiteral("   "), false, {},
         {QStringLiteral("Размер ставок"), QStringLiteral("Примечание")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = std::make_shared<CmsPromotionalRatesAttributes>();
        a->bankRate = c.bankRate;
        a->initialFee = c.initialFee;
        a->content = c.content;
        a->termsRegistration = c.terms;
        if (c.term)
            a->offerTerm = QDateTime(QDate(2024, 12, 31), QTime(21, 0), Qt::UTC);
        a->items = {CmsPromotionalRatesItem{QStringLiteral("r1"), QStringLiteral("Новостройка"), {}, {}, {}}};
        hold({offer(12, QStringLiteral("Ипотека"), a)});
        PromotionalRatesDetailPage page(context(), 12);
        settle(page);
        ASSERT_TRUE(page.infoBlock());
        // Reads the store's current offer, so by now it must have been set to offer 12; the
        // assertion on the info block above guards the page's side.
        EXPECT_EQ(PromotionalRatesDetailPage::infoLines(*offers.currentPromotionalRate()), c.info);
        EXPECT_EQ(page.infoBlock()->rows().size(), c.info.size());
        EXPECT_EQ(page.headings(), c.headings);
        ASSERT_EQ(page.rateRows().size(), 1);
        // The record keeps growing across the cases, so the wait is for one more entry than before
        // and not for a fixed count.
        const qsizetype before = items.size();
        ZanthClickable* row = page.rateRows().first()->clickable();
        // The row may answer through a scale-tap or an ink surface, and the click has to land on
        // whichever it has. The casts give both branches one type.
        click(row->scaleTap() ? static_cast<QWidget*>(row->scaleTap()) : static_cast<QWidget*>(row->inkSurface()));
        ASSERT_TRUE(waitFor([&] { return items.size() > before; }));
        EXPECT_EQ(items.last(), qMakePair(std::int64_t(12), QStringLiteral("r1")));
    }
    if (savedTz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", savedTz);
    tzset();
}

TEST_F(PromotionalRatesPages, AnOfferNotFoundAndARateLineWithoutItsLine) {
    hold({offer(1, QStringLiteral("Карты"))});
    PromotionalRatesDetailPage missing(context(), 0);
    // Puts the same offers back to clear the error and loading state left by the page's own
    // request; otherwise the view could show that failure and not the missing offer.
    hold(offers.collections());
    settle(missing);
    ASSERT_TRUE(missing.emptyResult());
    EXPECT_EQ(missing.emptyResult()->titleView()->text(), QStringLiteral("По вашему запросу ничего не найдено"));
    EXPECT_FALSE(missing.frame());

    PromotionalRatesItemPage byLink(context(), std::nullopt);
    ASSERT_TRUE(byLink.emptyResult());
    // The empty view exists right after construction, but the request to close must wait until the
    // page has been shown, and then come exactly once.
    EXPECT_EQ(closed, 0) << "not before its first frame";
    settle(byLink);
    EXPECT_EQ(closed, 1);

    // Comment and information hold text while the last field is an empty string, so the page shows
    // two headings and nothing for the empty one.
    CmsPromotionalRatesItem line{QStringLiteral("r1"), QStringLiteral("Ставка"), QStringLiteral("Комментарий"),
                                 QStringLiteral("**Инфо**"), QString()};
    // The rate line is handed to the page directly, while the offer it belongs to is chosen in the
    // store beforehand.
    offers.setCurrentPromotionalRateById(1);
    PromotionalRatesItemPage shownLine(context(), line);
    settle(shownLine);
    EXPECT_FALSE(shownLine.emptyResult());
    EXPECT_EQ(shownLine.headings(), (QStringList{QStringLiteral("Общая информация"), QStringLiteral("Примечание")}));
    // The count still stands at one from the page before: a page opened with its line does not ask
    // to be closed.
    EXPECT_EQ(closed, 1);
}

} // namespace
} // namespace zanth::promotional_rates
