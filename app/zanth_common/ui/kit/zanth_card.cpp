#include "zanth_card.h"

#include "zanth_common/ui/primitives/text_view.h"

#include <QPainter>
#include <QVBoxLayout>

namespace zanth {

ZanthCard::ZanthCard(KitContext& kit, Settings settings, QWidget* parent) : QWidget(parent), m_kit(kit) {
    const ZanthTheme& theme = kit.theme();
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    TextStyle titleStyle = theme.text(TextRole::headlineSmall).withSize(16).withLineHeight(1.25);
    titleStyle.colour = qcolor(theme.colors().primaryText);
    m_title = new TextView(settings.title, titleStyle);
    m_title->setAlignment(Qt::AlignHCenter);
    column->addWidget(m_title);
    column->addSpacing(16);
    TextStyle descriptionStyle = theme.text(TextRole::bodyLarge).withSize(14).withLineHeight(1.4286);
    descriptionStyle.colour = qcolor(theme.colors().hintText);
    m_description = new TextView(settings.description, descriptionStyle);
    m_description->setAlignment(Qt::AlignHCenter);
    column->addWidget(m_description);
    column->addSpacing(20);
    for (QWidget* part : std::as_const(settings.footer))
        column->addWidget(part);
}

void ZanthCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Decoration card;
    card.fill = qcolor(m_kit.theme().colors().background);
    card.radii = CornerRadii::all(16);
    decoration::paint(p, QRectF(rect()), card);
}

} // namespace zanth
