#include "alert_message.h"

#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace zanth {

namespace {

constexpr QRgb alertOrange = kAlertMessageStyle.orange;

} // namespace

AlertMessage::AlertMessage(KitContext& kit, const QString& text, std::optional<TextStyle> style,
                           QWidget* parent)
    : QWidget(parent), m_kit(kit) {
    const ZanthTheme& theme = kit.theme();
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 12, 12);
    row->setSpacing(0);
    auto* glyphColumn = new QVBoxLayout;
    glyphColumn->setContentsMargins(0, 2, 0, 0);
    glyphColumn->addWidget(
        new GlyphIcon(ZanthTheme::iconFamily(), infoGlyph, 16, QColor::fromRgba(alertOrange)));
    glyphColumn->addStretch(1);
    row->addLayout(glyphColumn);
    row->addSpacing(8);
    TextStyle textStyle = theme.text(TextRole::bodyLarge).withSize(12).withLineHeight(1.3333333333333333);
    textStyle.colour = qcolor(theme.colors().strongText);
    m_text = new TextView(text, style.value_or(textStyle));
    row->addWidget(m_text, 1, Qt::AlignTop);
}

void AlertMessage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Decoration card;
    card.fill = qcolor(m_kit.theme().colors().orangeBackground);
    card.radii = CornerRadii::all(20);
    decoration::paint(p, QRectF(rect()), card);
}

} // namespace zanth
