/*
 * Stacks a darkened picture, a tappable ink layer and the texts in a card of fixed height. The
 * constructor makes the children once from the settings; later only their geometry changes, set by
 * hand in resizeEvent because no layout manages the card itself. Creation order gives the
 * stacking: the picture lowest, the surface with the texts over it, the favourite button on top.
 * The picture in turn asks for the texts lying over it through a callback, so the two sides share
 * the text members.
 */
#include "zanth_content_preview_card.h"

#include "ui_image_view.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_icon_button.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QVBoxLayout>

namespace zanth {

namespace {

constexpr QRgb previewDarken = kContentCardStyle.previewDarken;
constexpr QRgb previewTopLabel = kContentCardStyle.previewTopLabel;
constexpr QRgb previewFavouriteBackground = kContentCardStyle.previewFavouriteBackground;

} // namespace

ZanthContentPreviewCard::ZanthContentPreviewCard(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_settings(std::move(settings)) {
    const ZanthTheme& theme = kit.theme();
    const QColor white = qcolor(theme.colors().white);
    // The vertical policy is fixed, so a parent layout keeps to the height that sizeHint gives.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_card = new QWidget(this);

    UIImageView::Settings picture;
    picture.source = m_settings.picture;
    picture.fit = BoxFit::cover;
    picture.height = pictureHeight;
    picture.cornerRadius = CornerRadii::all(16);
    // Darken mode keeps the darker of picture and filter colour, so bright areas come down while
    // dark ones change little, and the white texts stay legible.
    picture.colourFilter =
        PictureBox::ColourFilter{QColor::fromRgba(previewDarken), QPainter::CompositionMode_Darken};
    picture.extraHeaders = zanth::Settings::cmsImageHeaders();
    // The texts are made below; the picture asks for them when it paints.
    const auto texts = [this]() -> QList<const TextView*> { return {m_topLabel, m_subtitle, m_title}; };
    // Captures this and not the pointers, which are all still null here. A card without a label or
    // subtitle leaves null entries in the list for good.
    picture.textsOver = texts;
    if (!picture.source || picture.source->isEmpty()) {
        // The texts lie over the picture: the empty box's glyph would sit inside the title, so
        // the plain grey of that box covers it.
        auto* plain = new PictureBox;
        plain->setBackground(QColor::fromRgba(UIImageView::kBoxGrey));
        plain->setClip(CornerRadii::all(16));
        plain->setTextsOver(texts, qcolor(theme.colors().black), white);
        picture.overlay = plain;
    }
    // Made before the surface: siblings stack in creation order, so the ink and the texts come out
    // above it.
    m_picture = new UIImageView(kit, picture, m_card);

    m_surface = new InkSurface(m_card);
    Decoration ink;
    ink.radii = CornerRadii::all(16);
    m_surface->setDecoration(ink);
    if (m_settings.onTap)
        m_surface->setOnTap(m_settings.onTap);

    // The texts in a 156 px column with the given alignments, padded 24.
    m_texts = new QWidget(m_surface);
    // The column covers the whole surface; if it took mouse events, taps on the card would stop at
    // it and not reach the surface below.
    m_texts->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(m_texts);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    // Centred: free space above and below; at the end: all of it above.
    column->addStretch(1);
    // At the start, each text keeps its own width on the left; centred, it takes the width.
    const Qt::Alignment cross =
        m_settings.crossAxisAlignment & Qt::AlignLeft ? Qt::Alignment(Qt::AlignLeft) : Qt::Alignment();
    if (m_settings.subtitle) {
        TextStyle style = theme.text(TextRole::titleMedium).withWeight(400);
        style.colour = white;
        style.colour.setAlphaF(0.5f);
        m_subtitle = new TextView(*m_settings.subtitle, m_settings.subtitleStyle.value_or(style));
        m_subtitle->setAlignment(Qt::AlignHCenter);
        m_subtitle->setMaxLines(2);
        column->addWidget(m_subtitle, 0, cross);
        // The gap belongs to the subtitle, so a title on its own is not pushed off centre.
        column->addSpacing(8);
    }
    TextStyle titleStyle = theme.text(TextRole::bodyLarge);
    titleStyle.colour = white;
    m_title = new TextView(m_settings.title, m_settings.titleStyle.value_or(titleStyle));
    // Without the left flag, whatever else is set, the title is centred.
    m_title->setAlignment(m_settings.titleAlignment & Qt::AlignLeft ? Qt::AlignLeft : Qt::AlignHCenter);
    m_title->setMaxLines(3);
    column->addWidget(m_title, 0, cross);
    // Example: the padding leaves 156 - 48 = 108 px. Texts 60 px high then have 48 px to spare: 24
    // above and 24 below when centred, all 48 above at the end.
    if (m_settings.mainAxisAlignment == ColumnAlignment::center)
        column->addStretch(1);

    if (m_settings.topLabel) {
        TextStyle style = theme.text(TextRole::titleMedium).withWeight(400).withLetterSpacing(1.1);
        style.colour = QColor::fromRgba(previewTopLabel);
        // A child of the surface outside the column, placed by resizeEvent, so its presence does
        // not shift the title.
        m_topLabel = new TextView(*m_settings.topLabel, style, m_surface);
        m_topLabel->setAlignment(Qt::AlignHCenter);
        m_topLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (m_settings.showFavourite) {
        ZanthIconButton::Settings b;
        b.icon = favouriteGlyph;
        b.iconSize = 20;
        b.size = 20;
        b.padding = QMargins(8, 8, 8, 8);
        b.background = QColor::fromRgba(previewFavouriteBackground);
        b.iconColour = m_settings.favourite ? qcolor(theme.colors().brandGreen) : white;
        b.loading = m_settings.favouriteBusy;
        b.onTap = m_settings.onFavourite;
        // Parented to the card and not to the surface, so a press on the button is not also a tap
        // on the card.
        m_favourite = new ZanthIconButton(kit, b, m_card);
        m_favourite->setObjectName(QStringLiteral("previewFavourite"));
    }
}

QSize ZanthContentPreviewCard::sizeHint() const {
    const QMargins& p = m_settings.padding;
    // With 16 px of padding left and right and 8 above and below, this gives 352 by 172.
    return QSize(320 + p.left() + p.right(), pictureHeight + p.top() + p.bottom());
}

void ZanthContentPreviewCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QRect card = QRect(QPoint(0, 0), size()).marginsRemoved(m_settings.padding);
    // The height is constant even if the widget is given more; the extra stays empty under the
    // card.
    m_card->setGeometry(card.left(), card.top(), card.width(), pictureHeight);
    // In the card's own coordinates, hence from 0, 0. It also fits the texts, as the surface
    // starts at the same origin.
    const QRect inside(0, 0, card.width(), pictureHeight);
    m_picture->setGeometry(inside);
    m_surface->setGeometry(inside);
    m_texts->setGeometry(inside);
    if (m_topLabel) {
        // Leaves 24 px on each side: in a card 320 px wide the label gets at most 272 px.
        const QSize label = m_topLabel->sizeHint().boundedTo(QSize(inside.width() - 48, pictureHeight));
        m_topLabel->setGeometry(24, 16, label.width(), label.height());
    }
    if (m_favourite) {
        const QSize button = m_favourite->sizeHint();
        // Keeps 16 px to the right edge: a button 36 px wide in a card of 320 px starts at 268.
        m_favourite->setGeometry(inside.width() - 16 - button.width(), 16, button.width(), button.height());
        m_favourite->raise();
    }
}

} // namespace zanth
