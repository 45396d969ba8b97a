/*
 * Builds two still screens, a main page and a thresholds page, once in their constructors and
 * never rebuilds them. Fixed figures go into the module's card, list and bar builders, while month
 * names and dates come from the clock so the picture looks current. The helpers before the classes
 * supply the month name, the sample accruals and the themed background. The back handlers and the
 * main page's bar buttons do nothing; the thresholds page still reaches the real app through its
 * info button and its product cards.
 */
#include "score_mock_pages.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/app_colors.h"
#include "zanth_common/ui/theme/score_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_score_motivation/pages/score_thresholds_page.h"
#include "zanth_score_motivation/ui/score_app_bar.h"
#include "zanth_score_motivation/ui/score_cards.h"
#include "zanth_score_motivation/ui/score_elements.h"
#include "zanth_score_motivation/ui/score_glyphs.h"
#include "zanth_score_motivation/ui/score_history_list.h"
#include "zanth_score_motivation/ui/transaction_sheet.h"

#include <QVBoxLayout>

namespace zanth::score {

namespace {

// The offset counts from the clock's current month. The wrap covers the lower end alone, so
// offsets from -12 to 0 are valid: in January, -1 gives 0, which becomes 12, December.
QString monthOf(int offset) {
    const int month = clock::now().date().month() + offset;
    // Month 0 is the December before.
    return MonthDateTimeRu::monthName(month < 1 ? month + 12 : month);
}

// Both entries carry today's midnight instead of the current time, so they fall on one date and
// compare equal by it.
QList<ProductDetail> mockHistory() {
    const QDateTime today(clock::now().date(), QTime(0, 0));
    ProductDetail deposit;
    deposit.product = {1, QStringLiteral("Открытие срочного вклада от 5 до 100 тыс. руб."), {1, QStringLiteral("Депозиты")},
                       std::nullopt};
    deposit.documentNumber = QStringLiteral("СВ-072151/2022/1800");
    deposit.score = 500;
    deposit.itemDate = today;
    deposit.inn = 770123456;
    deposit.opp = 17000;
    ProductDetail cards;
    cards.product = {2, QStringLiteral("Дебетовые карты"), {2, QStringLiteral("Депозиты")}, std::nullopt};
    cards.documentNumber = QStringLiteral("40817810099910004312");
    cards.score = 200;
    cards.itemDate = today;
    cards.inn = 770654321;
    cards.opp = 17000;
    return {deposit, cards};
}

// The flag is captured by value because the theme callback outlives this call.
void scaffold(KitContext& kit, QWidget* page, bool thresholds) {
    followTheme(kit, page, [page, thresholds](const ZanthTheme& theme) {
        // A child widget does not paint its Window colour by itself, so without this the palette
        // set below would not show.
        page->setAutoFillBackground(true);
        QPalette palette = page->palette();
        // The special thresholds colour belongs to the light theme: with the flag set a light
        // theme gives thresholdsBackground, while a dark one falls back to the common
        // scaffoldBackground.
        palette.setColor(QPalette::Window, thresholds && !theme.isDark() ? qcolor(kScoreStyle.thresholdsBackground)
                                                                         : qcolor(theme.colors().scaffoldBackground));
        page->setPalette(palette);
    });
}

} // namespace

// The retail flag picks the card and its key, and showTransactionSheet adds the details sheet
// below the body. The context's kit and appState are dereferenced at once, so both must be set.
MockScoreMotivationMainPage::MockScoreMotivationMainPage(ScorePagesContext context, bool showTransactionSheet,
                                                         bool retail, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("MockScoreMotivationMainPage"));
    KitContext& kit = *context.kit;
    scaffold(kit, this, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* info = makeBarButton(kit, glyphs::info, QStringLiteral("О балльной мотивации"), {}, this);
    info->setObjectName(mockKeys::infoIcon);
    auto* filters = makeBarButton(kit, glyphs::filters, QStringLiteral("Фильтры"), {}, this);
    filters->setObjectName(mockKeys::filtersIcon);
    layout->addWidget(makeScoreAppBar(kit, *context.appState, 140, QStringLiteral("Балльная мотивация"), {info, filters},
                                      [] {}, this));
    QWidget* body = column(this, 24);
    body->layout()->setContentsMargins(16, 16, 16, 0);
    QWidget* card = nullptr;
    if (retail) {
        SummaryCardSettings s;
        s.height = 150;
        s.points = 2500;
        s.sales = 12;
        s.thresholdAchieved = false;
        s.period = monthOf(0);
        // The tour key goes on a column wrapped round the card, so the name does not depend on
        // what the card builder returns.
        card = column(body);
        card->setObjectName(mockKeys::infoCard);
        card->layout()->addWidget(makeSummaryCard(kit, s, card));
    } else {
        SummaryMsbCardSettings s;
        // This card shows the month before the current one, unlike the retail card, which shows
        // the current month.
        s.period = monthOf(-1);
        // The figures show both outcomes at once: 1 against a norm of 2 falls short, 4850 against
        // 4000 passes.
        s.kpr = 1;
        s.opp = 4850;
        s.kprNorm = 2;
        s.oppNorm = 4000;
        card = column(body);
        card->setObjectName(mockKeys::infoMsbCard);
        card->layout()->addWidget(makeSummaryMsbCard(kit, s, card));
    }
    body->layout()->addWidget(card);
    QWidget* history = column(body, 12);
    history->setObjectName(mockKeys::historyList);
    // The fixed heights, 260 here and 160 for the list inside, keep the block the same size
    // however tall the page is; the stretches take up the rest.
    history->setFixedHeight(260);
    history->layout()->addWidget(scoreLabel(kit, QStringLiteral("История начислений"), 16, 500, history));
    // Empty hooks leave the list without a loader or a tap action, and display() is told below
    // that there are no more pages.
    auto* list = new ScoreHistoryList(kit, {}, history);
    list->setFixedHeight(160);
    list->display(mockHistory(), false, MotivationType::retail);
    history->layout()->addWidget(list);
    // QLayout has no addStretch(), so the cast relies on column() giving its widget a QVBoxLayout.
    static_cast<QVBoxLayout*>(history->layout())->addStretch();
    body->layout()->addWidget(history);
    static_cast<QVBoxLayout*>(body->layout())->addStretch();
    layout->addWidget(body, 1);
    if (showTransactionSheet) {
        ZanthTransactionModalBottomSheet::Settings s;
        s.itemDate = clock::now();
        s.title = QStringLiteral("Кредитные карты выданные физическим лицам (кроме “Гравис”)");
        s.score = 500;
        s.caption = QStringLiteral("Кредитные карты");
        s.captionDetail = QStringLiteral("2218001/0435");
        // The mailbox follows the app's live motivation type, not the retail flag that chose the
        // card.
        s.mailbox = context.mailboxes.of(context.appState->motivationType());
        auto* sheet = new ZanthTransactionModalBottomSheet(kit, s, this);
        sheet->setObjectName(mockKeys::detailsSheet);
        sheet->setMaximumHeight(420);
        layout->addWidget(sheet);
    }
}

// The static timestamp is taken on the first call and kept, so later calls return equal lists. The
// constructor below indexes the first two entries, so the list must hold at least two.
QList<ProductInfo> MockScoreMotivationThresholdsPage::productInfo() {
    static const QDateTime firstUse = clock::now();
    return {{1, QStringLiteral("Кредитные продукты"), QStringLiteral("Менеджер-операционист"), 1750, 1500, false, firstUse},
            {2, QStringLiteral("Комиссионные продукты"), QStringLiteral("Клиентский менеджер"), 1750, 750, false, firstUse},
            {3, QStringLiteral("Инвестиционные продукты"), QStringLiteral("Менеджер-операционист"), 500, 300, false, firstUse}};
}

// Only productInfo() and fixed totals feed the cards.
MockScoreMotivationThresholdsPage::MockScoreMotivationThresholdsPage(ScorePagesContext context, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("MockScoreMotivationThresholdsPage"));
    KitContext& kit = *context.kit;
    scaffold(kit, this, true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeScoreAppBar(kit, *context.appState, 140, QStringLiteral("Пороги по продуктам"),
                                      {makeInfoButton(kit, *context.appState, context.mailboxes, context.showSheet, this)},
                                      [] {}, this));
    QWidget* cards = column(this, 16);
    cards->setObjectName(mockKeys::groupCards);
    cards->layout()->setContentsMargins(16, 16, 16, 16);
    const QList<ProductInfo> products = productInfo();
    QuarterCardSettings quarter;
    quarter.products = products;
    quarter.positionThreshold = 6000;
    quarter.totalScore = 2500;
    quarter.monthName = monthOf(0);
    quarter.onToggle = [] {};
    // These names repeat those in productInfo() letter for letter; a group renamed there has to be
    // renamed here too.
    quarter.dataMap = {{QStringLiteral("Кредитные продукты"), 1.1},
                       {QStringLiteral("Комиссионные продукты"), 2.1},
                       {QStringLiteral("Инвестиционные продукты"), 3.1}};
    cards->layout()->addWidget(makeQuarterCard(kit, quarter, cards));
    cards->layout()->addWidget(scoreLabel(kit, QStringLiteral("Группа продуктов"), 16, 500, cards));
    // The callback is copied out because the context parameter ends with the constructor, while
    // the cards may be tapped long after.
    const auto open = context.openTransactions;
    // Two of the three groups get a progress card, each coloured by its own index; the third
    // appears in the quarter card's data alone.
    for (int i = 0; i < 2; ++i) {
        cards->layout()->addWidget(makeProgressCard(kit, products[i], qcolor(getColorByIndex(i)), [open] {
            // The real accruals of the tour's sample group.
            if (!open)
                return;
            // Both cards open this same group, whichever is tapped. Its id 11 is unrelated to the
            // ids 1 to 3 that productInfo() uses for the picture.
            ScoreMotivationTransactionsPageParam param;
            param.productGroupId = 11;
            param.productGroupName = QStringLiteral("Кредитные продукты");
            param.motivationType = MotivationType::retail;
            open(param);
        }, cards));
    }
    layout->addWidget(cards);
    layout->addStretch();
}

} // namespace zanth::score
