/*
 * Makes the kit's text elements and small shapes. The text functions hand themedText a function
 * from theme to style, then set on the view what that style does not carry, such as line limits
 * and alignment. Divider and circle ask the theme for their default colour while painting and
 * repaint when it changes; the circled node keeps the colour it was built with.
 */
#include "zanth_typography.h"

#include "theme_follow.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace zanth {

namespace ZanthTypography {

TextView* secondary(KitContext& kit, const QString& text) {
    return themedText(
        kit, text,
        [](const ZanthTheme& theme) {
            return theme.text(TextRole::displayMedium)
                .withSize(14)
                .withWeight(400)
                .withLineHeight(20.0 / 14)
                .withColour(qcolor(theme.colors().typographyGrey));
        },
        nullptr);
}

// Upper case is a setting of the view, so callers pass the text in its normal spelling.
TextView* sectionTitle(KitContext& kit, const QString& text) {
    auto* view = themedText(
        kit, text,
        [](const ZanthTheme& theme) {
            return theme.text(TextRole::titleLarge)
                .withSize(12)
                .withLetterSpacing(2.2)
                .withColour(qcolor(theme.colors().typographyGrey));
        },
        nullptr);
    view->setUpperCase(true);
    view->setMaxLines(1);
    view->setSoftWrap(false);
    return view;
}

} // namespace ZanthTypography

TextView* ZanthBodyLargeText(KitContext& kit, const QString& text, std::optional<QColor> colour, int maxLines,
                             Qt::Alignment alignment) {
    // A colour of the caller's stays the caller's to follow.
    auto* view = themedText(
        kit, text,
        [colour](const ZanthTheme& theme) {
            TextStyle style = theme.text(TextRole::bodyLarge);
            if (colour)
                style.colour = *colour;
            return style;
        },
        nullptr);
    view->setMaxLines(maxLines);
    view->setAlignment(alignment);
    return view;
}

TextView* ZanthHeadlineSmallText(KitContext& kit, const QString& text, int maxLines) {
    auto* view = themedText(
        kit, text, [](const ZanthTheme& theme) { return theme.text(TextRole::headlineSmall).withWeight(500); },
        nullptr);
    view->setMaxLines(maxLines);
    return view;
}

TextView* ZanthTextSecondary(KitContext& kit, const QString& text, std::optional<QColor> colour) {
    auto* view = themedText(
        kit, text,
        [colour](const ZanthTheme& theme) {
            return theme.text(TextRole::bodyLarge).withColour(colour.value_or(qcolor(theme.colors().secondaryText)));
        },
        nullptr);
    view->setAlignment(Qt::AlignLeft);
    return view;
}

ZanthDivider::ZanthDivider(KitContext& kit, QWidget* parent) : ZanthDivider(kit, Settings(), parent) {}

// The height is rounded to whole pixels and never falls below 1: 0.4 gives 1 and 2.6 gives 3. The
// colour is read in paintEvent, so a theme change needs no more than a repaint.
ZanthDivider::ZanthDivider(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(settings) {
    setFixedHeight(std::max(1, static_cast<int>(std::lround(m_settings.height))));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
}

QColor ZanthDivider::lineColour() const {
    return m_settings.colour.value_or(qcolor(m_kit.theme().colors().divider));
}

// The width of 100 is only nominal; the Expanding policy lets a layout give the line more.
QSize ZanthDivider::sizeHint() const {
    return QSize(100, height());
}

void ZanthDivider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Centres the line in the widget's rounded height: height 17 and thickness 1 give a top of 8.
    // With width 300 and indents of 16 on both sides the line is 268 long.
    const double top = (height() - m_settings.thickness) / 2;
    p.fillRect(QRectF(m_settings.indent, top, width() - m_settings.indent - m_settings.endIndent,
                      m_settings.thickness),
               lineColour());
}

ColoredCircle::ColoredCircle(KitContext& kit, double size, std::optional<QColor> colour, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_colour(colour) {
    // A fractional size is rounded to the nearest pixel, halves upwards: 7.5 gives a side of 8.
    const int side = static_cast<int>(std::lround(size));
    setFixedSize(side, side);
    connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
}

// The caller's colour wins and stays the same in every theme; without one the current theme is
// asked at each call.
QColor ColoredCircle::colour() const {
    return m_colour.value_or(qcolor(m_kit.theme().colors().coloredCircle));
}

void ColoredCircle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour());
    p.drawEllipse(QRectF(rect()));
}

// The layout makes the child a child of this widget and centres it at its own size. A null child
// leaves a plain coloured shape.
ZanthCircledNode::ZanthCircledNode(const QColor& colour, QWidget* child, QWidget* parent)
    : QWidget(parent), m_colour(colour) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child)
        layout->addWidget(child, 0, Qt::AlignCenter);
}

// Both colours are read from the theme once, at this call, and stay with the node.
ZanthCircledNode* ZanthCircledNode::icon(KitContext& kit, QWidget* parent) {
    auto* check = new GlyphIcon(ZanthTheme::iconFamily(), 59483, 10, qcolor(kit.theme().colors().white));
    auto* node = new ZanthCircledNode(qcolor(kit.theme().colors().brandGreen), check, parent);
    node->setFixedSize(20, 20);
    return node;
}

void ZanthCircledNode::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Decoration d;
    d.fill = m_colour;
    d.radii = CornerRadii::all(100);
    decoration::paint(p, QRectF(rect()), d);
}

} // namespace zanth
