#include "zanth_statistic.h"

#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QHBoxLayout>
#include <QPainter>

namespace zanth {

namespace {

constexpr QRgb estimateBoxFill = kContentCardStyle.statisticEstimateFill;

} // namespace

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

EstimateTimeBox::EstimateTimeBox(KitContext& kit, int minutes, QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const QColor ink = qcolor(kit.theme().colors().primaryText);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(0);
    row->addWidget(new GlyphIcon(ZanthTheme::iconFamily(), clockGlyph, 12, ink), 0, Qt::AlignVCenter);
    row->addSpacing(8);
    TextStyle style = kit.theme().text(TextRole::titleLarge);
    style.colour = ink;
    m_text = new TextView(QString::number(minutes) + QStringLiteral(" МИН"), style);
    m_text->setSoftWrap(false);
    row->addWidget(m_text, 0, Qt::AlignVCenter);
    setFixedSize(row->sizeHint().width(), 24);
}

void EstimateTimeBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Decoration box;
    box.fill = QColor::fromRgba(estimateBoxFill);
    box.radii = CornerRadii::all(4);
    decoration::paint(p, QRectF(rect()), box);
}

} // namespace zanth
