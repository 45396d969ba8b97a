/*
 * Shows a position's product groups against their thresholds: a quarter card on top, then one
 * progress card for each group. The page's own store supplies the groups and the expanded flag,
 * while the program's store supplies the month, the position's threshold and its flag. Both feed
 * rebuild(), which makes the whole scrolled content anew on a change and keeps nothing from the
 * old one. Taps go the other way: the quarter header flips the flag in the store and waits for the
 * binding to redraw, and a progress card hands its group to openTransactions. A group's place in
 * the list picks its colour throughout.
 */
#include "score_thresholds_page.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/charts/zanth_ring_chart.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/theme/theme_palette.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_progress_line.h"
#include "zanth_common/ui/primitives/flow_layout.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/app_colors.h"
#include "zanth_common/ui/theme/score_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_score_motivation/ui/score_app_bar.h"
#include "zanth_score_motivation/ui/score_cards.h"
#include "zanth_score_motivation/ui/score_elements.h"
#include "zanth_score_motivation/ui/score_glyphs.h"

#include <QScreen>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace zanth::score {

namespace {

// The colour depends on the index alone, so callers must count the groups in the same order for
// the ring, the legend, the bar and the progress cards to agree.
QColor paletteColour(qsizetype index) {
    return qcolor(getColorByIndex(index));
}

// A group's name and points in white on its colour, or in the dark ink a light colour (the gold)
// needs to be read on.
QWidget* legendLabel(KitContext& kit, const ProductInfo& product, QColor colour, QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("ScoreThresholdsLegend"));
    box->setFixedHeight(24);
    box->setAttribute(Qt::WA_StyledBackground, true);
    // The rule names the box by its object name, so the labels inside don't take on the fill and
    // the rounded corners. HexArgb keeps the colour's alpha.
    box->setStyleSheet(QStringLiteral("#ScoreThresholdsLegend { background: %1; border-radius: 6px; }")
                           .arg(colour.name(QColor::HexArgb)));
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(4);
    // The ink is worked out once, against the label's own colour. The callback ignores the theme
    // it is given because the fill behind the text doesn't change with the theme either.
    const QColor ink = qcolor(readableInk(kScoreStyle.white, colour.rgba()));
    const auto onColour = [ink](const ZanthTheme&) { return ink; };
    layout->addWidget(scoreLabel(kit, product.productGroupName, 12, 400, box, onColour));
    layout->addWidget(scoreLabel(kit, points(product.score), 12, 700, box, onColour));
    return box;
}

} // namespace

// Builds one of two bodies under a shared header: the ring with its legend when expanded, or the
// bar with the position's threshold when not. The card holds no state of its own, so a toggle
// shows only once the caller builds a new card from changed settings.
QWidget* makeQuarterCard(KitContext& kit, const QuarterCardSettings& s, QWidget* parent) {
    QWidget* box = makeCardBox(kit, 0, parent);
    box->setProperty("scoreCard", QStringLiteral("ScoreMotivationThresholdsPage__quarterCard"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(16, 8, 16, 16);
    layout->setSpacing(12);
    auto* header = new InkSurface(box);
    header->setObjectName(QStringLiteral("ScoreMotivationThresholdsPage__quarterCard__header"));
    const QString title = QStringLiteral("Баллы за ") + s.monthName;
    // The spoken name includes whether the card is expanded. It is set once, which is enough as
    // the card is replaced when that flag changes.
    header->setAccessibleName(title + QStringLiteral(", ") + points(s.totalScore) +
                              (s.isExpanded ? QStringLiteral(", развёрнуто") : QStringLiteral(", свёрнуто")));
    // An empty callback is replaced with one that does nothing, so the header gets something
    // callable either way.
    header->setOnTap(s.onToggle ? s.onToggle : [] {});
    auto* head = new QHBoxLayout(header);
    head->setContentsMargins(0, 8, 0, 8);
    head->setSpacing(6);
    auto* titleView = scoreLabel(kit, title, 16, 500, header);
    titleView->setObjectName(QStringLiteral("ScoreMotivationThresholdsPage__quarterCard__title"));
    head->addWidget(titleView, 1);
    auto* total = scoreLabel(kit, points(s.totalScore), 16, 500, header,
                             [](const ZanthTheme& theme) { return qcolor(theme.pick(kScoreStyle.greenText)); });
    total->setObjectName(QStringLiteral("ScoreMotivationThresholdsPage__quarterCard__total"));
    head->addWidget(total);
    head->addWidget(new ZanthPointIcon(kit, 24, true, header));
    head->addWidget(new GlyphIcon(ZanthTheme::iconFamily(), glyphs::dropDown, 16, qcolor(kScoreStyle.green), header));
    layout->addWidget(header);
    if (s.isExpanded) {
        // An "emptySpace" entry is drawn transparent and uses up no colour: for A, emptySpace, B
        // the groups get colours 0 and 1, not 0 and 2. The legend below counts through s.products
        // instead, so the map has to list the groups in that same order for the colours to match.
        ZanthRingChart::Slices slices;
        qsizetype index = 0;
        for (const auto& [name, value] : s.dataMap) {
            if (name == QStringLiteral("emptySpace"))
                slices.append({QColor(Qt::transparent), value});
            else
                slices.append({paletteColour(index++), value});
        }
        auto* ring = new ZanthRingChart(kit, slices, qcolor(kScoreStyle.ringBase), 13, box);
        const QScreen* screen = box->screen();
        // The side is the screen's width over 3.5, cut to a whole number and held between 80 and
        // 360. A width of 360, also assumed when there is no screen, gives 102; 1920 gives 548 and
        // is capped at 360; 200 gives 57 and is raised to 80.
        const int side = int(std::min(360.0, (screen ? screen->size().width() : 360) / 3.5));
        ring->setFixedSize(std::max(80, side), std::max(80, side));
        layout->addWidget(ring, 0, Qt::AlignHCenter);
        // Only a total of exactly zero swaps the legend for the "no accruals" line; the ring above
        // is added in both cases.
        if (s.totalScore != 0) {
            auto* legend = new QWidget(box);
            legend->setObjectName(QStringLiteral("ScoreMotivationThresholdsPage__legend"));
            auto* flow = new FlowLayout(legend, 8, 8);
            flow->setContentsMargins(0, 0, 0, 0);
            for (qsizetype i = 0; i < s.products.size(); ++i)
                flow->addWidget(legendLabel(kit, s.products[i], paletteColour(i), legend));
            layout->addWidget(legend);
        } else {
            layout->addWidget(greyLabel(kit, QStringLiteral("Нет начислений"), 14, 400, box), 0, Qt::AlignHCenter);
        }
    } else {
        // What remains is added as a transparent last part, and the bar's full length is score
        // plus remaining. With a score of 80 and 20 remaining the length is 100, and the last
        // fifth shows no group's colour. With nothing remaining the part is left out and the
        // groups' parts stand alone.
        const ThresholdTotals totals = thresholdTotals(s.products);
        QList<ZanthProgressLineData> parts;
        for (qsizetype i = 0; i < s.products.size(); ++i)
            parts.append({paletteColour(i), double(s.products[i].score)});
        if (totals.remaining > 0)
            parts.append({QColor(Qt::transparent), double(totals.remaining)});
        auto* bar = new ZanthProgressLine(kit, 12, double(totals.score + totals.remaining), parts, box);
        bar->setObjectName(QStringLiteral("ScoreMotivationThresholdsPage__quarterCard__bar"));
        layout->addWidget(bar);
        // The badge and the threshold figure are taken from the settings as given; they aren't
        // worked out from the bar's totals.
        QWidget* line = row(box, 8);
        line->layout()->addWidget(new ZanthStatusThreshold(kit, s.thresholdPassed, line));
        auto* threshold = greyLabel(kit, QStringLiteral("Порог ") + points(s.positionThreshold) + QStringLiteral(" баллов"),
                                    14, 400, line);
        threshold->setObjectName(QStringLiteral("ScoreMotivationThresholdsPage__quarterCard__threshold"));
        line->layout()->addWidget(threshold);
        // QLayout has no addStretch(), hence the cast. It relies on row() laying its widget out
        // with a QHBoxLayout, as the casts further down also do, and on column() using a
        // QVBoxLayout.
        static_cast<QHBoxLayout*>(line->layout())->addStretch();
        layout->addWidget(line);
    }
    return box;
}

// Stacks a status row, the name with its points, the progress line and a footer in a card of fixed
// height. The colour comes from the caller, which knows the group's place in the list.
QWidget* makeProgressCard(KitContext& kit, const ProductInfo& product, QColor colour, std::function<void()> onTap,
                          QWidget* parent) {
    auto* card = new InkSurface(parent);
    card->setObjectName(QStringLiteral("ScoreMotivationThresholdsPage__progressCard"));
    card->setFixedHeight(114);
    card->setAccessibleName(product.productGroupName + QStringLiteral(", ") + points(product.score) + QStringLiteral("/") +
                            points(product.threshold) + QStringLiteral(" баллов"));
    followTheme(kit, card, [card](const ZanthTheme& theme) {
        Decoration decoration;
        decoration.fill = qcolor(theme.colors().background);
        decoration.radii = CornerRadii::all(16);
        card->setDecoration(decoration);
    });
    card->setOnTap(onTap ? std::move(onTap) : [] {});
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(6);
    QWidget* head = row(card, 8);
    head->layout()->addWidget(new ZanthStatusThreshold(kit, product.thresholdAchieved, head));
    // The product's own flag decides whether the missing points are shown, so the subtraction is
    // made only for a group not marked as achieved: a threshold of 500 and a score of 320 give
    // 180.
    if (!product.thresholdAchieved)
        head->layout()->addWidget(greyLabel(kit, QStringLiteral("Осталось накопить ") +
                                                     points(product.threshold - product.score), 12, 400, head));
    static_cast<QHBoxLayout*>(head->layout())->addStretch();
    layout->addWidget(head);
    QWidget* name = row(card, 4);
    name->layout()->addWidget(scoreLabel(kit, product.productGroupName, 16, 500, name));
    static_cast<QHBoxLayout*>(name->layout())->addStretch();
    name->layout()->addWidget(scoreLabel(kit, points(product.score), 16, 500, name));
    name->layout()->addWidget(new ZanthPointIcon(kit, 22, true, name));
    layout->addWidget(name);
    // The larger of threshold and score is the line's full length, so the filled part can't exceed
    // it. A score of 40 against 100 fills 40 of 100; a score of 150 against 100 fills 150 of 150.
    layout->addWidget(new ZanthProgressLine(kit, 8, double(std::max(product.threshold, product.score)),
                                            {{colour, double(product.score)}}, card));
    QWidget* foot = row(card, 4);
    foot->layout()->addWidget(greyLabel(kit, QStringLiteral("Данные на ") +
                                                 product.lastUpload.toString(QStringLiteral("dd.MM.yyyy")), 12, 400, foot));
    static_cast<QHBoxLayout*>(foot->layout())->addStretch();
    foot->layout()->addWidget(greyLabel(kit, points(product.score) + QStringLiteral("/") + points(product.threshold) +
                                                 QStringLiteral(" баллов"), 12, 400, foot));
    layout->addWidget(foot);
    return card;
}

// Builds what stays for the page's whole life: the app bar, the skeleton and the scroll area. The
// content inside the scroll area is left to rebuild(). The context must carry a kit and a program
// store, as both are dereferenced here without a check.
ScoreMotivationThresholdsPage::ScoreMotivationThresholdsPage(ScorePagesContext context, QString positionType,
                                                             std::optional<QString> supportMailbox, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)), m_mailbox(std::move(supportMailbox)) {
    setObjectName(QStringLiteral("ScoreMotivationThresholdsPage"));
    KitContext& kit = *m_context.kit;
    // The context parameter was already moved from in the initialiser list, so the body reads
    // m_context. The position type moves into the store, and rebuild() reads it back from there.
    m_state = std::make_unique<ProductThresholdsPageState>(std::move(positionType), m_context.repository);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeScoreAppBar(kit, *m_context.appState, 140, QStringLiteral("Пороги по группе продуктов"),
                                      {makeInfoButton(kit, *m_context.appState, m_context.mailboxes, m_context.showSheet, this)},
                                      m_context.close, this));
    auto* body = new QWidget(this);
    m_stack = new QStackedLayout(body);
    m_skeleton = column(body, 16);
    m_skeleton->setObjectName(QStringLiteral("ScoreMotivationThresholdsPage__skeleton"));
    m_skeleton->layout()->setContentsMargins(16, 16, 16, 16);
    m_skeleton->layout()->addWidget(new BoxSkeleton(kit, -1, 120, 20, m_skeleton));
    QWidget* chips = row(m_skeleton, 8);
    for (int i = 0; i < 3; ++i)
        chips->layout()->addWidget(new BoxSkeleton(kit, 90, 24, 8, chips));
    static_cast<QHBoxLayout*>(chips->layout())->addStretch();
    m_skeleton->layout()->addWidget(chips);
    m_skeleton->layout()->addWidget(new BoxSkeleton(kit, 170, 12, 8, m_skeleton));
    m_skeleton->layout()->addWidget(new BoxSkeleton(kit, 80, 12, 8, m_skeleton));
    // These placeholders have the 114 height of a progress card, so the layout shifts less when
    // the real cards appear.
    for (int i = 0; i < 6; ++i)
        m_skeleton->layout()->addWidget(new BoxSkeleton(kit, -1, 114, 16, m_skeleton));
    static_cast<QVBoxLayout*>(m_skeleton->layout())->addStretch();
    m_stack->addWidget(m_skeleton);
    auto* scroll = new QScrollArea(body);
    scroll->setObjectName(QStringLiteral("ScoreMotivationThresholdsPage__scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the scroll area size the content to its viewport, so the cards stretch with the page's
    // width.
    scroll->setWidgetResizable(true);
    pageGround(kit, scroll);
    m_scroll = scroll;
    m_stack->addWidget(scroll);
    layout->addWidget(body, 1);
    followTheme(kit, this, [this](const ZanthTheme& theme) {
        setAutoFillBackground(true);
        // The local variable hides the member function of the same name, so this-> is needed to
        // call it.
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, qcolor(theme.colors().scaffoldBackground));
        setPalette(palette);
    });
    ProductThresholdsPageState* state = m_state.get();
    // Each of these values affects the content, so each one asks for a full rebuild. The program's
    // store is among them because the month, the position's threshold and its flag are read from
    // there.
    bind(this, state->bindableProductInfo(), [this](const QList<ProductInfo>&) { rebuild(); });
    bind(this, state->bindableIsExpanded(), [this](bool) { rebuild(); });
    bind(this, state->bindableIsLoading(), [this](bool) { rebuild(); });
    bind(this, m_context.appState->bindableRevision(), [this](int) { rebuild(); });
    // Loading starts after the bindings are in place, so changes it makes already reach rebuild().
    spawn(state, [state] { return state->initialize(); }, "ProductThresholdsPageState::initialize");
}

// The flag has to be set before dispose(), or a change made there could build widgets on a page
// being destroyed. The store is then freed with the members, before the QWidget base deletes the
// child widgets, whose tap callbacks still hold a plain pointer to it.
ScoreMotivationThresholdsPage::~ScoreMotivationThresholdsPage() {
    m_closing = true;
    m_state->dispose();
}

void ScoreMotivationThresholdsPage::rebuild() {
    if (m_closing)
        return;
    // The content is built even while the skeleton is in front, so it is ready when loading ends.
    m_stack->setCurrentWidget(m_state->isLoading() ? m_skeleton : m_scroll);
    KitContext& kit = *m_context.kit;
    ScoreMotivationState& app = *m_context.appState;
    QWidget* content = column(nullptr, 16);
    content->setObjectName(QStringLiteral("ScoreMotivationThresholdsPage__content"));
    content->layout()->setContentsMargins(16, 16, 16, 16);
    const QList<ProductInfo> products = m_state->productByPosition();
    // Without a current position the card still appears, with a threshold of 0, a "no value" month
    // and no passed badge.
    const auto position = app.currentUserPosition();
    QuarterCardSettings quarter;
    quarter.products = products;
    quarter.totalScore = thresholdTotals(products).score;
    quarter.positionThreshold = position ? position->positionThreshold : 0;
    quarter.monthName = position ? MonthDateTimeRu::monthName(int(position->month)) : QStringLiteral("Нет значения");
    quarter.isExpanded = m_state->isExpanded();
    ProductThresholdsPageState* state = m_state.get();
    // The tap only changes the store. The redraw comes back through the binding on the expanded
    // flag, which replaces the very header that was tapped.
    quarter.onToggle = [state] { state->setExpanded(!state->isExpanded()); };
    // The badge follows the current position's own flag.
    quarter.thresholdPassed = position && position->thresholdAchieved;
    quarter.dataMap = m_state->dataMap(app.haveScore());
    content->layout()->addWidget(makeQuarterCard(kit, quarter, content));
    content->layout()->addWidget(scoreLabel(kit, QStringLiteral("Группа продуктов"), 16, 500, content));
    for (qsizetype i = 0; i < products.size(); ++i) {
        const ProductInfo product = products[i];
        // The card's callback copies the product, the mailbox and the position type, so they stay
        // as they were at this rebuild. The context and the program's store are held by pointer,
        // so openTransactions and the motivation type are read at the time of the tap. A missing
        // mailbox is passed on as an empty string.
        ScorePagesContext* context = &m_context;
        const QString mailbox = m_mailbox.value_or(QString());
        const QString positionType = m_state->positionType();
        ScoreMotivationState* appState = m_context.appState;
        content->layout()->addWidget(makeProgressCard(kit, product, paletteColour(i), [=] {
            if (!context->openTransactions)
                return;
            ScoreMotivationTransactionsPageParam param;
            param.productGroupId = product.productGroupId;
            param.productGroupName = product.productGroupName;
            param.motivationType = appState->motivationType();
            param.supportMailbox = mailbox;
            param.positionType = positionType;
            context->openTransactions(param);
        }, content));
    }
    static_cast<QVBoxLayout*>(content->layout())->addStretch();
    auto* scroll = static_cast<QScrollArea*>(m_scroll);
    // The old content goes after the tap that may have brought this change.
    if (QWidget* old = scroll->takeWidget()) {
        // takeWidget() gives up ownership, so the old content is hidden and deleted here. Calling
        // setWidget() alone would delete it on the spot, while its header might still be handling
        // the tap.
        old->hide();
        old->deleteLater();
    }
    scroll->setWidget(content);
    // This must follow setWidget(), which turns the content's background filling on.
    content->setAutoFillBackground(false);
    m_content = content;
}

} // namespace zanth::score
