/*
 * Builds an info sheet from a fixed header band and a scroll area that holds an illustration and a
 * hint row. Layouts arrange these main parts, but the title, the handle and the two edge buttons
 * are in no layout: resize handlers position them by hand. The preferred height is the header plus
 * the whole body, and a sheet given less height scrolls its body. The round buttons are created
 * with empty tap handlers.
 */
#include "zanth_card_swiper_info.h"

#include "zanth_common/ui/kit/bottom_sheet_swiper.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/primitives/decoration.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zanth {

namespace {

constexpr int kBodyPadding = 48;
constexpr int kSideInset = 24;
constexpr QSizeF kCardSize{164, 180};
constexpr int kCardRadius = 12;
constexpr int kEdgeButton = 36;
// The two offsets run from a side of the unturned card to the centre of the button, not to its
// edge.
constexpr int kLeftButtonOut = 52;
constexpr int kRightButtonOut = 40;

// The band over the sheet: the theme's background with rounded top corners and its shadow.
class InfoHeader final : public QWidget {
public:
    explicit InfoHeader(QColor fill) : m_fill(std::move(fill)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        Decoration d;
        d.fill = m_fill;
        d.radii = CornerRadii::top(16);
        d.shadows = {boxShadow(kCardSwiperStyle.infoHeaderShadow)};
        decoration::paint(p, QRectF(rect()), d);
    }

private:
    QColor m_fill;
};

// Two cards as a swipe leaves them: the green one turned left, the pale one turned right.
class InfoIllustration final : public QWidget {
public:
    explicit InfoIllustration(QColor green) : m_green(std::move(green)) {
        // Only the width follows the layout, so the vertical positions in here are constant.
        setFixedHeight(ZanthCardSwiper::Info::kIllustrationHeight);
    }

    // Keeps plain pointers for placing the buttons; ownership stays with their Qt parent. Call it
    // before the first resize, since a resize without both buttons places nothing.
    void setEdgeButtons(QWidget* left, QWidget* right) {
        m_left = left;
        m_right = right;
    }

    // One unturned card about the centre: the edge buttons are placed from its sides.
    QRectF cardsBox() const {
        QRectF card(QPointF(), kCardSize);
        card.moveCenter(QRectF(rect()).center());
        return card;
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        if (!m_left || !m_right)
            return;
        const QRectF cards = cardsBox();
        const int y = static_cast<int>(cards.center().y()) - kEdgeButton / 2;
        // At width 400 the card spans 118 to 282, which puts the button centres at 66 and 322 and
        // their left edges at 48 and 304.
        const int leftCentre = static_cast<int>(cards.left()) - kLeftButtonOut;
        const int rightCentre = static_cast<int>(cards.right()) + kRightButtonOut;
        m_left->setGeometry(leftCentre - kEdgeButton / 2, y, kEdgeButton, kEdgeButton);
        m_right->setGeometry(rightCentre - kEdgeButton / 2, y, kEdgeButton, kEdgeButton);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF centre = QRectF(rect()).center();
        QColor leftFill = m_green;
        leftFill.setAlphaF(0.4f);
        QColor rightFill = QColor::fromRgba(kCardSwiperStyle.infoRightCard);
        rightFill.setAlphaF(0.9f);
        // The centres are 120 px apart and the cards 164 wide, so they overlap; the right card is
        // painted second and lies on top, letting a little of the left one through.
        paintCard(p, centre + QPointF(-60, 16), -11.29, leftFill);
        paintCard(p, centre + QPointF(60, -16), 17.52, rightFill);
    }

private:
    void paintCard(QPainter& p, QPointF at, double degrees, const QColor& fill) const {
        p.save();
        p.translate(at);
        p.rotate(degrees);
        // The rectangle is centred on the origin, which was moved to the card's centre, so the
        // rotation turns the card about its middle.
        const QRectF card(-kCardSize.width() / 2, -kCardSize.height() / 2, kCardSize.width(),
                          kCardSize.height());
        Decoration d;
        d.fill = fill;
        d.radii = CornerRadii::all(kCardRadius);
        d.border = Border{m_green, 1};
        decoration::paint(p, card, d);
        p.restore();
    }

    QColor m_green;
    QWidget* m_left = nullptr;
    QWidget* m_right = nullptr;
};

// The icon is half the button's size: 18 for an edge button of 36, 14 for the hint's button of 28.
ZanthIconButton* roundButton(KitContext& kit, char32_t glyph, double size, QColor background,
                             std::function<void()> onTap, QWidget* parent) {
    const ZanthTheme& theme = kit.theme();
    ZanthIconButton::Settings s;
    s.icon = glyph;
    s.size = size;
    s.iconSize = size / 2;
    s.padding = QMargins(0, 0, 0, 0);
    s.iconColour = qcolor(theme.colors().brandGreen);
    s.background = std::move(background);
    s.borderColour = qcolor(theme.colors().brandGreen);
    s.borderWidth = 1;
    s.onTap = std::move(onTap);
    return new ZanthIconButton(kit, s, parent);
}

// The translucency applies to the light theme alone.
QColor likeBackground(const ZanthTheme& theme) {
    QColor background = qcolor(theme.pick(kCardSwiperStyle.likeBackground));
    if (!theme.isDark())
        background.setAlphaF(0.4f);
    return background;
}

} // namespace

ZanthCardSwiper::Info::Info(KitContext& kit, QWidget* parent) : QWidget(parent) {
    const ZanthTheme& theme = kit.theme();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The colours are taken from the theme once, here in the constructor; the child widgets keep
    // their own copies.
    m_header = new InfoHeader(qcolor(theme.colors().background));
    m_header->setFixedHeight(kHeaderHeight);
    m_title = new TextView(QStringLiteral("Афиша"), theme.text(TextRole::headlineSmall), m_header);
    m_title->setMaxLines(1);
    m_title->setEllipsis(true);
    m_title->setAlignment(Qt::AlignHCenter);
    m_handle = new BottomSheetSwiper(kit, m_header);
    column->addWidget(m_header);

    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, kBodyPadding, 0, kBodyPadding);
    bodyColumn->setSpacing(0);
    m_illustration = new InfoIllustration(qcolor(theme.colors().brandGreen));
    // Which way each button sends a card is left open: grey for the one to the left, the like
    // button's pale green for the one to the right.
    m_left = roundButton(kit, kLeftGlyph, kEdgeButton, qcolor(theme.pick(kCardSwiperStyle.infoEdgeButton)), {},
                         m_illustration);
    m_right = roundButton(kit, kRightGlyph, kEdgeButton, likeBackground(theme), {}, m_illustration);
    // The member is a plain QWidget pointer because InfoIllustration is local to this source file.
    // The cast holds as long as the object created above is of that type.
    static_cast<InfoIllustration*>(m_illustration)->setEdgeButtons(m_left, m_right);
    bodyColumn->addWidget(m_illustration);

    auto* hintRow = new QHBoxLayout;
    hintRow->setContentsMargins(kSideInset, 0, kSideInset, 0);
    hintRow->setSpacing(8);
    // The button and the hint text have no parent yet; adding the row to bodyColumn below makes
    // body their parent and owner.
    hintRow->addWidget(
        roundButton(kit, ZanthCardSwiper::Card::likeGlyph, 28, likeBackground(theme), {}, nullptr), 0,
        Qt::AlignVCenter);
    m_hint = new TextView(QStringLiteral("Если мероприятие понравилось, смахните вправо"),
                          theme.text(TextRole::bodyLarge).withColour(qcolor(theme.colors().mutedOrLight)));
    hintRow->addWidget(m_hint, 1, Qt::AlignVCenter);
    bodyColumn->addLayout(hintRow);

    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The body follows the viewport's width, so the hint wraps and scrolling is vertical only.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership of body here.
    m_scroll->setWidget(body);
    m_scroll->viewport()->setAutoFillBackground(false);
    // This has to come after setWidget(), which turns background filling on for the widget it
    // receives.
    body->setAutoFillBackground(false);
    column->addWidget(m_scroll, 1);
}

QSize ZanthCardSwiper::Info::sizeHint() const {
    return QSize(400, heightForWidth(400));
}

int ZanthCardSwiper::Info::heightForWidth(int width) const {
    const QWidget* body = m_scroll->widget();
    // Header 60, two paddings of 48 and the illustration's 280 make 436, to which the hint row's
    // height at this width is added.
    return kHeaderHeight + (body && body->layout() ? body->layout()->totalHeightForWidth(width) : 0);
}

// The column layout has already sized the header when this runs, so its width can be used. The
// handle sits 8 px from the top, and the title is centred in the full band height: a title 24 high
// starts at 18.
void ZanthCardSwiper::Info::resizeEvent(QResizeEvent*) {
    const QSize handle = m_handle->sizeHint();
    m_handle->setGeometry((m_header->width() - handle.width()) / 2, 8, handle.width(), handle.height());
    const int titleWidth = std::max(0, m_header->width() - 2 * kSideInset);
    const int titleHeight = m_title->heightForWidth(titleWidth);
    m_title->setGeometry(kSideInset, (kHeaderHeight - titleHeight) / 2, titleWidth, titleHeight);
}

} // namespace zanth
