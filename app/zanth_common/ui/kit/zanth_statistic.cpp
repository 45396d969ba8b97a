#include "zanth_statistic.h"

#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QHBoxLayout>
#include <QPainter>

namespace zanth {

ZanthStatistic::ZanthStatistic(KitContext& kit, Settings settings, QWidget* parent) : QWidget(parent) {
    if (settings.semanticLabel) {
        setObjectName(*settings.semanticLabel);
        setAccessibleName(*settings.semanticLabel);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_colour = settings.colour.value_or(qcolor(kit.theme().colors().secondaryText));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->setSizeConstraint(QLayout::SetFixedSize);
    row->addWidget(new GlyphIcon(ZanthTheme::iconFamily(), settings.icon, settings.iconSize, m_colour), 0,
                   Qt::AlignVCenter);
    row->addSpacing(settings.gap);
    TextStyle style = kit.theme().text(TextRole::bodyLarge).withSize(12);
    style.colour = m_colour;
    m_text = new TextView(settings.text, style);
    m_text->setSoftWrap(false);
    row->addWidget(m_text, 0, Qt::AlignVCenter);
}

EstimateTimeBox::EstimateTimeBox(KitContext& kit, int minutes, QWidget* parent) : QWidget(parent), m_kit(kit) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(0);
    m_clock = new GlyphIcon(ZanthTheme::iconFamily(), clockGlyph, 12, QColor());
    row->addWidget(m_clock, 0, Qt::AlignVCenter);
    row->addSpacing(8);
    m_text = new TextView(QString::number(minutes) + QStringLiteral(" МИН"), kit.theme().text(TextRole::titleLarge));
    m_text->setSoftWrap(false);
    row->addWidget(m_text, 0, Qt::AlignVCenter);
    applyTheme();
    setFixedSize(row->sizeHint().width(), 24);
    connect(&kit, &KitContext::themeChanged, this, &EstimateTimeBox::applyTheme);
}

QColor EstimateTimeBox::fill() const { return qcolor(m_kit.theme().colors().readingBoxFill); }

void EstimateTimeBox::applyTheme() {
    const QColor ink = qcolor(m_kit.theme().colors().primaryText);
    m_clock->setColour(ink);
    TextStyle style = m_kit.theme().text(TextRole::titleLarge);
    style.colour = ink;
    m_text->setStyle(style);
    update();
}

void EstimateTimeBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Decoration box;
    box.fill = fill();
    box.radii = CornerRadii::all(4);
    decoration::paint(p, QRectF(rect()), box);
}

} // namespace zanth
