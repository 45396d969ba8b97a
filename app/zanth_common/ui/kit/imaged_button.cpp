#include "imaged_button.h"

#include "bubble_box.h"
#include "ui_image_view.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QVBoxLayout>

namespace zanth {

ImagedButton::ImagedButton(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_settings(std::move(settings)) {
    const ZanthTheme& theme = kit.theme();
    const QColor white = qcolor(theme.colors().white);

    m_surface = new InkSurface;
    m_surface->setObjectName(QStringLiteral("ImagedButtonSurface"));
    if (m_settings.onTap)
        m_surface->setOnTap(m_settings.onTap);
    Decoration shape;
    shape.radii = CornerRadii::all(m_settings.cornerRadius);
    m_surface->setDecoration(shape);

    if (m_settings.topText) {
        if (m_settings.inBubble) {
            BubbleBox::Settings bubble;
            bubble.text = *m_settings.topText;
            bubble.textStyle = m_settings.topTextStyle;
            bubble.textAlignment = m_settings.topTextAlignment;
            m_top = new BubbleBox(kit, bubble, m_surface);
        } else {
            const TextStyle style = m_settings.topTextStyle.value_or(
                theme.text(TextRole::titleSmall).withColour(white).withLineHeight(1.2));
            auto* text = new TextView(*m_settings.topText, style, m_surface);
            text->setMaxLines(m_settings.maxLines);
            text->setAlignment(m_settings.topTextAlignment);
            m_top = text;
        }
        m_top->setObjectName(QStringLiteral("ImagedButtonTop"));
    }
    const TextStyle bottomStyle =
        m_settings.bottomTextStyle.value_or(theme.text(TextRole::titleMedium).withColour(white));
    m_bottom = new TextView(m_settings.bottomText.value_or(QString()), bottomStyle, m_surface);
    m_bottom->setMaxLines(m_settings.maxLines);
    m_bottom->setObjectName(QStringLiteral("ImagedButtonBottom"));
    if (m_settings.draft) {
        m_draft = ZanthDraft::icon(kit);
        m_draft->setParent(m_surface);
    }

    UIImageView::Settings picture;
    picture.source = m_settings.imageUrl;
    picture.fit = BoxFit::cover;
    picture.alignment = Qt::AlignCenter;
    if (m_settings.cornerRadius > 0)
        picture.cornerRadius = CornerRadii::all(m_settings.cornerRadius);
    picture.extraHeaders = zanth::Settings::cmsImageHeaders();
    if (m_settings.darkeningColour)
        picture.colourFilter =
            PictureBox::ColourFilter{*m_settings.darkeningColour, QPainter::CompositionMode_Darken};
    picture.overlay = m_surface;
    // A label in a bubble lies on the bubble's own frosted ground, not on the picture.
    picture.textsOver = [this]() -> QList<const TextView*> {
        return {qobject_cast<const TextView*>(m_top), m_bottom};
    };
    m_image = new UIImageView(kit, std::move(picture), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_image);
}

QSize ImagedButton::sizeHint() const {
    const QMargins& p = m_settings.padding;
    int height = p.top() + p.bottom() + m_bottom->sizeHint().height();
    if (m_top)
        height += m_top->sizeHint().height() + 8;
    return QSize(160, std::max(height, 120));
}

void ImagedButton::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutParts();
}

void ImagedButton::layoutParts() {
    // The surface is the picture's overlay and as large as the tile: the parts go inside its padding.
    const QRect inner = QRect(QPoint(0, 0), size()).marginsRemoved(m_settings.padding);
    const bool draftTop = m_draft && m_settings.draftPosition == DraftPosition::topRight;
    const bool draftBottom = m_draft && m_settings.draftPosition == DraftPosition::bottomRight;
    if (m_top) {
        const int width = inner.width() - (draftTop ? kDraftRoom : 0);
        int height = m_top->hasHeightForWidth() ? m_top->heightForWidth(width) : m_top->sizeHint().height();
        int topWidth = width;
        if (m_settings.inBubble) {
            // The label is as wide as its text, within the row, placed by the alignment.
            topWidth = std::min(width, m_top->sizeHint().width());
            height = m_top->sizeHint().height();
        }
        int x = inner.left();
        if (m_settings.inBubble && (m_settings.topTextAlignment & Qt::AlignRight))
            x = inner.left() + width - topWidth;
        else if (m_settings.inBubble && (m_settings.topTextAlignment & Qt::AlignHCenter))
            x = inner.left() + (width - topWidth) / 2;
        m_top->setGeometry(x, inner.top(), topWidth, height);
    }
    const int bottomWidth = inner.width() - (draftBottom ? kDraftRoom : 0);
    const int bottomHeight = m_bottom->heightForWidth(bottomWidth);
    m_bottom->setGeometry(inner.left(), inner.bottom() + 1 - bottomHeight, bottomWidth, bottomHeight);
    if (m_draft) {
        const QSize mark = m_draft->sizeHint();
        if (draftTop)
            m_draft->setGeometry(width() - 4 - mark.width(), 4, mark.width(), mark.height());
        else
            m_draft->setGeometry(width() - 8 - mark.width(), height() - 8 - mark.height(), mark.width(),
                                 mark.height());
        m_draft->raise();
    }
}

} // namespace zanth
