/*
 * Builds the score cards: the general summary, the small-business summary and a card that folds
 * out on a tap. They share one themed box from makeCardBox and are put together from small row and
 * column builders, so a change to a builder shows in several cards. The figures are passed in as
 * settings and written once, so new values need a new card, while colours taken through the theme
 * helpers follow a theme change. Only SummaryCardExp has state of its own, its folded or open
 * position.
 */
#include "score_cards.h"

#include "score_elements.h"
#include "score_painters.h"

#include "zanth_score_motivation/ui/score_glyphs.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/score_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QBoxLayout>
#include <QPainter>

namespace zanth::score {

namespace {


// Passed to scoreLabel as a function, so the label can ask for the colour again under another
// theme.
QColor green(const ZanthTheme& theme) {
    return qcolor(theme.pick(kScoreStyle.greenText));
}

QWidget* divider(KitContext& kit, int width, int height, QWidget* parent) {
    auto* holder = new QWidget(parent);
    holder->setFixedSize(width, height);
    auto* line = filled(kit, [](const ZanthTheme& theme) { return qcolor(theme.colors().divider); }, holder);
    // The holder's width is the gap between its neighbours, with a one-pixel line in the middle: a
    // width of 40 puts the line at x = 20. No layout is involved, so the holder has to keep its
    // fixed size.
    line->setGeometry(width / 2, 0, 1, height);
    return holder;
}

QWidget* horizontalDivider(KitContext& kit, QWidget* parent) {
    auto* line = filled(kit, [](const ZanthTheme& theme) { return qcolor(theme.colors().divider); }, parent);
    line->setFixedHeight(1);
    return line;
}

// "Заработано баллов" and "Показатель продаж", side by side.
QWidget* indicatorsRow(KitContext& kit, qint64 earned, qint64 sales, QWidget* parent) {
    QWidget* r = row(parent);
    // The cast is needed because the QLayout base class has no addWidget with a stretch and no
    // addStretch.
    auto* layout = static_cast<QHBoxLayout*>(r->layout());
    QWidget* left = column(r, 4);
    left->layout()->addWidget(greyLabel(kit, QStringLiteral("Заработано баллов"), 12, 400, left));
    QWidget* value = row(left, 4);
    auto* number = scoreLabel(kit, points(earned), 22, 500, value);
    number->setObjectName(QStringLiteral("ScoreSummary__points"));
    value->layout()->addWidget(number);
    value->layout()->addWidget(new ZanthPointIcon(kit, 22, true, value));
    // The trailing stretch takes the spare width, which keeps the number and its icon together on
    // the left.
    static_cast<QHBoxLayout*>(value->layout())->addStretch();
    left->layout()->addWidget(value);
    // This column and the right one both have stretch 1, so they share the width left beside the
    // divider.
    layout->addWidget(left, 1);
    layout->addWidget(divider(kit, 40, 48, r));
    QWidget* right = column(r, 4);
    right->layout()->addWidget(greyLabel(kit, QStringLiteral("Показатель продаж"), 12, 400, right));
    QWidget* salesRow = row(right);
    auto* count = scoreLabel(kit, points(sales), 16, 500, salesRow);
    count->setObjectName(QStringLiteral("ScoreSummary__sales"));
    salesRow->layout()->addWidget(count);
    salesRow->layout()->addWidget(scoreLabel(kit, QStringLiteral(" шт"), 16, 400, salesRow));
    static_cast<QHBoxLayout*>(salesRow->layout())->addStretch();
    right->layout()->addWidget(salesRow);
    layout->addWidget(right, 1);
    return r;
}

QWidget* periodLines(KitContext& kit, const QString& period, QWidget* parent) {
    QWidget* col = column(parent, 4);
    QWidget* line = row(col);
    line->layout()->addWidget(scoreLabel(kit, QStringLiteral("Расчёт за "), 16, 400, line));
    auto* month = scoreLabel(kit, period, 16, 500, line);
    month->setObjectName(QStringLiteral("ScoreSummary__period"));
    line->layout()->addWidget(month);
    static_cast<QHBoxLayout*>(line->layout())->addStretch();
    col->layout()->addWidget(line);
    QWidget* note = row(col, 4);
    // The icon starts with an invalid colour and depends on the next call to give it the theme's
    // grey.
    auto* noteIcon = new GlyphIcon(ZanthTheme::iconFamily(), glyphs::info, 14, QColor(), note);
    followThemeColour(kit, noteIcon, [](const ZanthTheme& theme) { return qcolor(theme.pick(kScoreStyle.grey)); });
    note->layout()->addWidget(noteIcon);
    note->layout()->addWidget(greyLabel(kit, QStringLiteral("Данные приводятся справочно"), 12, 400, note));
    static_cast<QHBoxLayout*>(note->layout())->addStretch();
    col->layout()->addWidget(note);
    return col;
}

// A column of the small business's figures.
QWidget* msbColumn(KitContext& kit, const QString& caption, qint64 value, qint64 norm, bool showStatus, bool showNorm,
                   bool points_, QWidget* parent) {
    QWidget* col = column(parent, 0);
    auto* layout = static_cast<QVBoxLayout*>(col->layout());
    // Without the status its spacing is left out as well, so the caption moves up to the top of
    // the column.
    if (showStatus) {
        // Reaching the norm exactly counts as achieved: 50 against 50 passes, 49 does not. With a
        // norm of 0, a value of 0 passes.
        layout->addWidget(new ZanthStatusThreshold(kit, value >= norm, col), 0, Qt::AlignLeft);
        layout->addSpacing(12);
    }
    layout->addWidget(greyLabel(kit, caption, 12, 400, col));
    QWidget* line = row(col, 2);
    line->layout()->addWidget(scoreLabel(kit, points(value), 16, 500, line));
    // The norm follows the value in smaller grey type, so 30 against 50 reads as "30 /50".
    if (showNorm)
        line->layout()->addWidget(greyLabel(kit, QStringLiteral(" /") + points(norm), 12, 400, line));
    // The flag chooses the unit: the point icon for scores, "шт" for counted pieces.
    if (points_)
        line->layout()->addWidget(new ZanthPointIcon(kit, 22, true, line));
    else
        line->layout()->addWidget(scoreLabel(kit, QStringLiteral(" шт"), 12, 400, line));
    static_cast<QHBoxLayout*>(line->layout())->addStretch();
    layout->addWidget(line);
    return col;
}

} // namespace

QWidget* makeCardBox(KitContext& kit, int height, QWidget* parent) {
    auto* box = new QWidget(parent);
    // The style sheet below selects the box by this name, so renaming it would lose the background
    // and the rounded corners. Selecting by name also keeps the style from spreading to the child
    // widgets.
    box->setObjectName(QStringLiteral("ScoreCardBox"));
    // The design's height, which the content may exceed with a larger font: then the card grows
    // rather than its content running over what follows.
    box->setProperty("designHeight", height);
    // A height of 0 sets no minimum and leaves the size to the content, as the folding card needs.
    if (height > 0)
        box->setMinimumHeight(height);
    // The vertical policy treats the size hint as the least acceptable height, so a layout does
    // not squeeze the card below its content.
    box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    box->setAttribute(Qt::WA_StyledBackground, true);
    // The colour is baked into the style sheet's text, so the whole sheet is set again for each
    // theme. HexArgb keeps the alpha channel, which the default colour name would drop.
    followTheme(kit, box, [box](const ZanthTheme& theme) {
        box->setStyleSheet(QStringLiteral("#ScoreCardBox { background: %1; border-radius: 20px; }")
                               .arg(qcolor(theme.colors().background).name(QColor::HexArgb)));
    });
    return box;
}

QWidget* makeMsbIndicators(KitContext& kit, qint64 kpr, qint64 opp, qint64 kprNorm, qint64 oppNorm, bool showStatuses,
                           bool showNorms, int dividerHeight, QWidget* parent) {
    QWidget* r = row(parent);
    r->setObjectName(QStringLiteral("MSBIndicators"));
    auto* layout = static_cast<QHBoxLayout*>(r->layout());
    // The figures appear in the opposite order to the parameters: opp on the left in points, kpr
    // on the right in pieces. All four numbers have the same type, so the compiler does not notice
    // swapped arguments.
    layout->addWidget(msbColumn(kit, QStringLiteral("Норматив ОПП"), opp, oppNorm, showStatuses, showNorms, true, r), 1,
                      Qt::AlignTop);
    layout->addWidget(divider(kit, 40, dividerHeight, r));
    layout->addWidget(msbColumn(kit, QStringLiteral("Норматив КПР"), kpr, kprNorm, showStatuses, showNorms, false, r), 1,
                      Qt::AlignTop);
    return r;
}

QWidget* makeThresholdsLink(KitContext& kit, std::function<void()> onTap, QWidget* parent) {
    auto* link = new InkSurface(parent);
    link->setObjectName(QStringLiteral("ScoreMotivationMainPage__thresholdsLink"));
    link->setAccessibleName(QStringLiteral("Пороги по группе продуктов"));
    // An empty handler is replaced because calling an empty std::function throws.
    link->setOnTap(onTap ? std::move(onTap) : [] {});
    auto* layout = new QHBoxLayout(link);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->setSpacing(8);
    auto* mark = new ScoreAssetPicture(QStringLiteral("packages/zanth_common/assets/images/pages/sr-piechart-quarter.png"),
                                       QSize(20, 20), link);
    mark->setObjectName(QStringLiteral("ScoreMotivationMainPage__thresholdsPicture"));
    layout->addWidget(mark);
    layout->addWidget(scoreLabel(kit, QStringLiteral("Пороги по группе продуктов"), 14, 400, link, green), 1);
    // The arrow gets a fixed green, unlike the label before it, which follows the theme.
    layout->addWidget(new GlyphIcon(ZanthTheme::iconFamily(), glyphs::chevron, 16, qcolor(kScoreStyle.green), link));
    return link;
}

QWidget* makeSummaryCard(KitContext& kit, const SummaryCardSettings& s, QWidget* parent) {
    QWidget* box = makeCardBox(kit, s.height, parent);
    box->setObjectName(QStringLiteral("ScoreCardBox"));
    // The object name is taken by the style sheet's selector, so the card's own identity goes into
    // a property instead.
    box->setProperty("scoreCard", QStringLiteral("ScoreMotivationMainPage__summaryCard"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(8);
    // The compact form keeps just the row of figures. The status, the period and the link all
    // belong to the full form.
    if (!s.compact) {
        if (s.showThresholds)
            layout->addWidget(new ZanthStatusThreshold(kit, s.thresholdAchieved, box), 0, Qt::AlignLeft);
        layout->addWidget(periodLines(kit, s.period, box));
    }
    layout->addWidget(indicatorsRow(kit, s.points, s.sales, box));
    // The link appears under the same flag as the threshold status. The stretch before it pushes
    // the rule and the link to the bottom when the card is taller than its content.
    if (!s.compact && s.showThresholds) {
        layout->addStretch();
        layout->addWidget(horizontalDivider(kit, box));
        layout->addWidget(makeThresholdsLink(kit, s.onThresholds, box));
    }
    return box;
}

QWidget* makeSummaryMsbCard(KitContext& kit, const SummaryMsbCardSettings& s, QWidget* parent) {
    QWidget* box = makeCardBox(kit, s.height, parent);
    box->setProperty("scoreCard", QStringLiteral("ScoreMotivationMainPage__summaryMSBCard"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(8);
    // The compact form returns early with the bare figures: no period, statuses or norms, and a
    // divider of 40 instead of 70 to match the lower columns.
    if (s.compact) {
        layout->addWidget(makeMsbIndicators(kit, s.kpr, s.opp, s.kprNorm, s.oppNorm, false, false, 40, box));
        return box;
    }
    layout->addWidget(periodLines(kit, s.period, box));
    layout->addStretch();
    layout->addWidget(makeMsbIndicators(kit, s.kpr, s.opp, s.kprNorm, s.oppNorm, true, true, 70, box));
    return box;
}

SummaryCardExp::SummaryCardExp(KitContext& kit, Settings s, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ScoreMotivationMainPage__summaryCardExp"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // No height is given, because it has to follow the header alone or the header with the body.
    QWidget* box = makeCardBox(kit, 0, this);
    outer->addWidget(box);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(16, 0, 16, 12);
    layout->setSpacing(8);
    m_header = new InkSurface(box);
    m_header->setObjectName(QStringLiteral("ScoreMotivationMainPage__summaryCardExp__header"));
    m_header->setAccessibleName(s.title);
    m_header->setFixedHeight(kCollapsed);
    auto* head = new QHBoxLayout(m_header);
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(8);
    head->addWidget(new GlyphIcon(ZanthTheme::iconFamily(), glyphs::position, 16, qcolor(kScoreStyle.green), m_header));
    auto* title = scoreLabel(kit, s.title, 16, 500, m_header);
    title->setMaxLines(1);
    title->setEllipsis(true);
    head->addWidget(title, 1);
    head->addWidget(new GlyphIcon(ZanthTheme::iconFamily(), glyphs::dropDown, 16, qcolor(kScoreStyle.green), m_header));
    // The header is a descendant of this widget, so the captured this is valid for as long as the
    // header can be tapped.
    m_header->setOnTap([this] { toggle(); });
    layout->addWidget(m_header);
    m_body = column(box, 8);
    auto* body = static_cast<QVBoxLayout*>(m_body->layout());
    auto* subtitle = greyLabel(kit, s.subtitle, 12, 400, m_body);
    // The indent of 24 is the header icon's 16 plus the spacing of 8, which lines the subtitle up
    // under the title.
    subtitle->setContentsMargins(24, 0, 0, 0);
    body->addWidget(subtitle);
    body->addWidget(new ZanthStatusThreshold(kit, s.thresholdAchieved, m_body), 0, Qt::AlignLeft);
    body->addWidget(indicatorsRow(kit, s.points, s.sales, m_body));
    body->addStretch();
    body->addWidget(horizontalDivider(kit, m_body));
    body->addWidget(makeThresholdsLink(kit, s.onThresholds, m_body));
    // With the bottom margin of 12 that toggle adds, the body's minimum of 163 brings the part
    // below the header to 175.
    m_body->setMinimumHeight(175 - 12);
    m_body->hide();
    layout->addWidget(m_body);
    m_box = box;
    m_onToggled = std::move(s.onToggled);
    // The card is built folded, so the bottom margin set earlier is taken back to 0 and the design
    // height is the folded one. This state, together with the hidden body, has to agree with what
    // toggle sets for a folded card.
    layout->setContentsMargins(16, 0, 16, 0);
    box->setProperty("designHeight", kCollapsed);
}

void SummaryCardExp::toggle() {
    m_expanded = !m_expanded;
    // A hidden widget takes no room in its layout, so this alone folds the card down to its
    // header.
    m_body->setVisible(m_expanded);
    // The margin belongs to the open body. Kept while folded, it would leave 12 empty pixels under
    // the header.
    m_box->layout()->setContentsMargins(16, 0, 16, m_expanded ? 12 : 0);
    m_box->setProperty("designHeight", m_expanded ? kExpanded : kCollapsed);
    // The callback comes last, so that it finds the body, the margin and the design height already
    // changed. It runs on opening and on folding alike.
    if (m_onToggled)
        m_onToggled(this);
}

} // namespace zanth::score
