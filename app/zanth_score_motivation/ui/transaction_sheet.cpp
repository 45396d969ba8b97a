/*
 * Shows the details of one accrual as a sheet whose height depends on how its title wraps. of()
 * turns an accrual into settings with the same historyTexts() the list rows use, and the
 * constructor lays the labels out in an inner body widget. The sheet itself has no layout:
 * resizeEvent() picks the height for the current width and places the body, while paintEvent()
 * draws the band, the coin and its glyph beneath the labels.
 */
#include "transaction_sheet.h"

#include "score_elements.h"
#include "score_history_list.h"
#include "score_painters.h"

#include "zanth_score_motivation/ui/score_glyphs.h"
#include "zanth_common/ui/kit/bottom_sheet_swiper.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/score_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/ext_date_time.h"

#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

namespace zanth::score {

namespace {

// Both the body's side margins and the width heightFor() measures with, so the two cannot drift
// apart.
constexpr int kSide = 24;

int lineCount(const QFont& font, const QString& text, double width) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    int lines = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width decides how much text this line takes, and the next createLine() carries on
        // from there; once the text is used up it returns an invalid line.
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return lines;
}

} // namespace

ZanthTransactionModalBottomSheet::Settings ZanthTransactionModalBottomSheet::of(const ProductDetail& item,
                                                                              OptionalMotivationType type,
                                                                              std::optional<QString> mailbox) {
    const HistoryTexts texts = historyTexts(item, type);
    Settings sheet;
    sheet.itemDate = item.itemDate;
    sheet.title = texts.sheetTitle;
    sheet.score = item.score;
    sheet.caption = texts.sheetCaption;
    sheet.captionDetail = texts.sheetCaptionDetail;
    sheet.positionType = texts.sheetPositionType;
    sheet.mailbox = std::move(mailbox);
    return sheet;
}

// Measures with the title label's own size and weight, 16 and 400, so a change to that label
// belongs here too. A width of 360 leaves 312 for the text. Two lines and more share the taller
// height, and the lower bound of 1 keeps the line width positive on a very narrow sheet.
int ZanthTransactionModalBottomSheet::heightFor(KitContext& kit, const QString& title, int width) {
    const QFont font = scoreText(kit.theme(), 16, 400, QColor()).font();
    return lineCount(font, title, std::max(1, width - 2 * kSide)) > 1 ? 480 : 450;
}

ZanthTransactionModalBottomSheet::ZanthTransactionModalBottomSheet(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    setObjectName(QStringLiteral("ZanthTransactionModalBottomSheet"));
    const QString date = m_settings.itemDate ? ExtDateTime::ruDayMonthNameYear(*m_settings.itemDate)
                                             : QStringLiteral("Неизвестно");
    setAccessibleName(date + QStringLiteral(", ") + m_settings.title);
    // Widgets created below with the sheet as parent move under this body when they are added to
    // its layout.
    m_body = new QWidget(this);
    auto* layout = new QVBoxLayout(m_body);
    layout->setContentsMargins(kSide, 12, kSide, 0);
    layout->setSpacing(0);
    layout->addWidget(new BottomSheetSwiper(kit, this), 0, Qt::AlignHCenter);
    layout->addSpacing(15);
    auto* dateView = scoreLabel(kit, date, 16, 400, this, [](const ZanthTheme&) { return qcolor(kScoreStyle.black); });
    dateView->setObjectName(QStringLiteral("ZanthTransactionModalBottomSheet__date"));
    dateView->setAlignment(Qt::AlignHCenter);
    layout->addWidget(dateView);
    // Takes up the spare height: the date stays at the top, everything after it is pushed to the
    // bottom, and the space between is left for the painted coin.
    layout->addStretch(1);
    // With no text the label is left out altogether, so no blank line remains above the caption.
    if (!m_settings.positionType.isEmpty()) {
        auto* position = greyLabel(kit, m_settings.positionType, 12, 400, this);
        position->setObjectName(QStringLiteral("ZanthTransactionModalBottomSheet__position"));
        position->setMaxLines(1);
        position->setEllipsis(true);
        layout->addWidget(position);
    }
    layout->addSpacing(24);
    auto* caption = greyLabel(kit, m_settings.caption + QStringLiteral(" • ") + m_settings.captionDetail, 12, 600, this);
    caption->setAlignment(Qt::AlignHCenter);
    caption->setObjectName(QStringLiteral("ZanthTransactionModalBottomSheet__caption"));
    layout->addWidget(caption);
    auto* title = scoreLabel(kit, m_settings.title, 16, 400, this);
    title->setObjectName(QStringLiteral("ZanthTransactionModalBottomSheet__title"));
    title->setSoftWrap(true);
    // Longer titles end in an ellipsis, which keeps the text within the fixed height.
    title->setMaxLines(3);
    title->setEllipsis(true);
    title->setAlignment(Qt::AlignHCenter);
    layout->addWidget(title);
    layout->addSpacing(20);
    QWidget* scoreRow = row(this, 4);
    // Relies on row() giving its container a horizontal box layout; the stretches on both sides
    // centre the points and their sign.
    auto* scoreLayout = static_cast<QHBoxLayout*>(scoreRow->layout());
    scoreLayout->addStretch();
    auto* score = scoreLabel(kit, QStringLiteral("+ ") + points(m_settings.score), 16, 500, scoreRow,
                             [](const ZanthTheme& theme) { return qcolor(theme.pick(kScoreStyle.greenText)); });
    score->setObjectName(QStringLiteral("ZanthTransactionModalBottomSheet__score"));
    scoreLayout->addWidget(score);
    scoreLayout->addWidget(new ZanthPointIcon(kit, 24, true, scoreRow));
    scoreLayout->addStretch();
    layout->addWidget(scoreRow);
    layout->addSpacing(20);
    layout->addWidget(makeInfoAlertMessage(kit, m_settings.mailbox, this));
    layout->addSpacing(55);
    // The band, coin and ground are painted by hand from the theme, so a switch has to trigger a
    // repaint.
    followTheme(kit, this, [this](const ZanthTheme&) { update(); });
}

QSize ZanthTransactionModalBottomSheet::sizeHint() const {
    return QSize(360, m_height);
}

// Taken from the body's layout, as the sheet has none of its own from which Qt could work out a
// minimum.
QSize ZanthTransactionModalBottomSheet::minimumSizeHint() const {
    return m_body->layout()->minimumSize();
}

void ZanthTransactionModalBottomSheet::resizeEvent(QResizeEvent* event) {
    const int height = heightFor(m_kit, m_settings.title, width());
    // Setting the fixed height can bring on another resize. m_height is updated first, so the
    // nested call finds the same height and stops there.
    if (height != m_height) {
        m_height = height;
        setFixedHeight(m_height);
    }
    m_body->setGeometry(0, 0, width(), m_height);
    QWidget::resizeEvent(event);
}

void ZanthTransactionModalBottomSheet::paintEvent(QPaintEvent*) {
    const ZanthTheme& theme = m_kit.theme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), qcolor(theme.colors().background));
    // The coin is centred at y = 112.5 with a radius of 35, so its top is at 77.5, about 7 below
    // the notch's roof at 70.34. The ground shows through as a ring around it, so the notch and
    // the coin have to be changed together.
    p.fillPath(stackingCardClip(width(), 120), qcolor(theme.pick(kScoreStyle.sheetBand)));
    const QPointF centre(width() / 2.0, 112.5);
    p.setPen(Qt::NoPen);
    p.setBrush(qcolor(kScoreStyle.coin));
    p.drawEllipse(centre, 35, 35);
    QFont glyph(ZanthTheme::iconFamily());
    glyph.setPixelSize(24);
    p.setFont(glyph);
    p.setPen(qcolor(kScoreStyle.white));
    // The length of 1 is required because the glyph is a single character with no terminator after
    // it.
    p.drawText(QRectF(centre.x() - 20, centre.y() - 20, 40, 40), Qt::AlignCenter, QString::fromUcs4(&glyphs::money, 1));
}

} // namespace zanth::score
