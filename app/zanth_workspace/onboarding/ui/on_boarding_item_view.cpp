/*
 * Builds and paints one card: a column layout places the picture, title and subtitle, and
 * paintEvent() draws the background and shadow beneath them. The layout's margins and cardRect()
 * start from the same carousel constants, so the contents stay inside the painted card.
 * applyTheme() gives the texts their styles, while the card's colours are read at each paint. A
 * subtitle too long for its lines is painted through an offscreen image that fades its last line.
 */
#include "on_boarding_item_view.h"

#include "on_boarding_carousel.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/primitives/decoration.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace zanth::workspace {

namespace {

constexpr int kCardPaddingX = 24;
constexpr int kCardPaddingY = 20;
constexpr int kCardImageGap = 28;
constexpr int kCardTitleGap = 16;
constexpr int kCardBottomGap = 40;

// A text that fades out on its last line when it is cut there, instead of ending in an ellipsis.
class FadingTextView : public TextView {
public:
    using TextView::TextView;

protected:
    void paintEvent(QPaintEvent* event) override {
        if (!isTruncated()) {
            TextView::paintEvent(event);
            return;
        }
        const qreal dpr = devicePixelRatioF();
        // The fade erases pixels, so it needs a layer of its own: done straight on the widget it
        // would also cut into the card behind the text. The layer has the screen's real pixels,
        // 600 x 120 for a text of 300 x 60 at a ratio of 2, to keep the letters sharp.
        QImage layer(size() * dpr, QImage::Format_ARGB32_Premultiplied);
        layer.setDevicePixelRatio(dpr);
        layer.fill(Qt::transparent);
        {
            QPainter text(&layer);
            text.setRenderHint(QPainter::TextAntialiasing);
            box().paint(text, QRectF(rect()));
            // The last line goes from whole to nothing, top to bottom.
            const int lines = std::max(1, box().lineCount(width()));
            // The lines are taken as equally high: three lines in a height of 72 give 24, and the
            // fade runs from 48 to 72.
            const double line = double(height()) / lines;
            // Only the mask's opacity counts.
            QColor whole = style().colour;
            whole.setAlphaF(1);
            QColor none = whole;
            none.setAlphaF(0);
            QLinearGradient fade(0, height() - line, 0, height());
            fade.setColorAt(0, whole);
            fade.setColorAt(1, none);
            // DestinationIn multiplies what is already painted by the mask's opacity. The fill
            // covers the last line alone, so the lines above keep theirs.
            text.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            text.fillRect(QRectF(0, height() - line, width(), line), fade);
        }
        QPainter painter(this);
        painter.drawImage(QPointF(0, 0), layer);
    }
};

} // namespace

OnBoardingItemView::OnBoardingItemView(KitContext& kit, const OnBoardingItem& item, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_item(item) {
    setObjectName(QStringLiteral("OnBoardingItem"));
    const int sides = OnBoardingCarousel::kShadowRoom;
    const int ends = OnBoardingCarousel::kCardMargin;
    auto* column = new QVBoxLayout(this);
    // The room outside the card and the padding inside it together: 16 + 24 = 40 at the sides, 16
    // + 20 = 36 above and below.
    column->setContentsMargins(sides + kCardPaddingX, ends + kCardPaddingY, sides + kCardPaddingX,
                               ends + kCardPaddingY);
    column->setSpacing(0);
    // Aligned to the bottom: the picture takes four parts of what the texts leave.
    column->addStretch(1);
    UIImageView::Settings picture;
    picture.source = item.image;
    picture.fit = BoxFit::contain;
    m_image = new UIImageView(kit, picture, this);
    m_image->setObjectName(QStringLiteral("OnBoardingItemImage"));
    // The picture's own size must not count, or a large one would press on the texts. If the texts
    // and gaps leave 300, the stretch above gets 60 and the picture 240.
    m_image->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    column->addWidget(m_image, 4);
    column->addSpacing(kCardImageGap);
    m_title = new TextView(item.title, TextStyle(), this);
    m_title->setObjectName(QStringLiteral("OnBoardingItemTitle"));
    m_title->setAlignment(Qt::AlignHCenter);
    column->addWidget(m_title);
    column->addSpacing(kCardTitleGap);
    m_subtitle = new FadingTextView(item.subtitle, TextStyle(), this);
    m_subtitle->setObjectName(QStringLiteral("OnBoardingItemSubtitle"));
    m_subtitle->setAlignment(Qt::AlignHCenter);
    m_subtitle->setMaxLines(kSubtitleLines);
    // The fade stands in for the ellipsis.
    m_subtitle->setEllipsis(false);
    column->addWidget(m_subtitle);
    column->addSpacing(kCardBottomGap);
    // Last, because it writes to both texts, which were made with an empty style.
    applyTheme();
}

QRect OnBoardingItemView::cardRect() const {
    return rect().adjusted(OnBoardingCarousel::kShadowRoom, OnBoardingCarousel::kCardMargin,
                           -OnBoardingCarousel::kShadowRoom, -OnBoardingCarousel::kCardMargin);
}

void OnBoardingItemView::applyTheme() {
    const ZanthTheme& theme = m_kit.theme();
    m_title->setStyle(theme.text(TextRole::headlineSmall));
    m_subtitle->setStyle(theme.text(TextRole::bodyLarge).withColour(qcolor(theme.colors().mutedOrLight)));
    // The texts have their new styles, but the card's fill and shadow change only with a repaint.
    // If the carousel shows this card from a snapshot, its retakeSnapshots() is needed too.
    update();
}

void OnBoardingItemView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Decoration card;
    card.fill = qcolor(m_kit.theme().colors().background);
    card.radii = CornerRadii::all(kRadius);
    BoxShadow shadow;
    shadow.colour = qcolor(m_kit.theme().colors().black);
    // Replaces whatever opacity the theme's colour has.
    shadow.colour.setAlphaF(0.07);
    // The widget clips what is painted past its edge, 16 from the card, so a wider blur would need
    // more room in the carousel's constants.
    shadow.blurRadius = 15;
    card.shadows = {shadow};
    decoration::paint(painter, QRectF(cardRect()), card);
}

} // namespace zanth::workspace
