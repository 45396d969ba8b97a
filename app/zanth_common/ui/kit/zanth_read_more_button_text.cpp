/*
 * Builds the band that covers the end of a cut text: a painted fade on top and a tappable button
 * on a solid ground below. The layout and the painting both rely on fadeHeight, so the button
 * begins exactly where the fade ends. The band's height is fixed once the button has its contents.
 */
#include "zanth_read_more_button_text.h"

#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace zanth {

QString ZanthReadMoreButtonText::caption() {
    return QStringLiteral("ЧИТАТЬ ПОЛНЫЙ ТЕКСТ");
}

ZanthReadMoreButtonText::ZanthReadMoreButtonText(KitContext& kit, std::function<void()> onPress,
                                                 std::optional<QColor> background, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_background(background) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    // The top margin keeps the fade's strip free of child widgets.
    column->setContentsMargins(0, fadeHeight, 0, 0);
    column->setSpacing(0);
    m_button = new InkSurface;
    m_button->setObjectName(QStringLiteral("ZanthReadMoreButton"));
    Decoration d;
    d.radii = CornerRadii::all(4);
    m_button->setDecoration(d);
    // Without a callback the button is still shown, but gets no tap handler.
    if (onPress)
        m_button->setOnTap(std::move(onPress));
    auto* inner = new QVBoxLayout(m_button);
    inner->setContentsMargins(24, 12, 24, 12);
    inner->setSpacing(4);
    const QColor green = qcolor(kit.theme().colors().accentText);
    m_caption =
        new TextView(caption(), kit.theme().text(TextRole::titleSmall).withLineHeight(1.0).withColour(green));
    m_caption->setMaxLines(1);
    m_caption->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    inner->addWidget(m_caption, 0, Qt::AlignHCenter);
    inner->addWidget(new GlyphIcon(ZanthTheme::iconFamily(), chevronGlyph, 12, green), 0, Qt::AlignHCenter);
    column->addWidget(m_button, 0, Qt::AlignHCenter);
    // Has to come after the button is filled, since sizeHint() asks the button for its size and an
    // empty one would make the band too low.
    setFixedHeight(sizeHint().height());
    connect(&m_kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
}

QColor ZanthReadMoreButtonText::background() const {
    // A background given by the caller wins over every theme; otherwise the current theme's colour
    // is read at each call, so the repaint on themeChanged picks it up.
    return m_background.value_or(qcolor(m_kit.theme().colors().background));
}

QSize ZanthReadMoreButtonText::sizeHint() const {
    const QSize button = m_button->sizeHint();
    // A button 60 px high makes a band of 160 px. The width is only the button's, and the
    // Expanding policy lets the band grow across the text.
    return QSize(button.width(), fadeHeight + button.height());
}

void ZanthReadMoreButtonText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor bg = background();
    // The fade starts from the same colour at zero alpha, so only the opacity changes on the way
    // down and no other hue mixes in.
    QColor clear = bg;
    clear.setAlpha(0);
    QLinearGradient fade(0, 0, 0, fadeHeight);
    fade.setColorAt(0, clear);
    fade.setColorAt(1, bg);
    p.fillRect(QRectF(0, 0, width(), fadeHeight), fade);
    // Starts at the height where the gradient has reached the full background colour, so no edge
    // shows between the two.
    p.fillRect(QRectF(0, fadeHeight, width(), height() - fadeHeight), bg);
}

} // namespace zanth
