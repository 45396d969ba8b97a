/*
 * Stacks two centred texts and the caller's footer widgets in a column over a rounded background.
 * The texts get their styles as functions of the theme, and the background colour is looked up at
 * each paint.
 */
#include "zanth_card.h"

#include "theme_follow.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QPainter>
#include <QVBoxLayout>

namespace zanth {

ZanthCard::ZanthCard(KitContext& kit, Settings settings, QWidget* parent) : QWidget(parent), m_kit(kit) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Lets a layout ask for the height at a given width, which wrapped text needs.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    m_title = themedText(
        kit, settings.title,
        [](const ZanthTheme& now) {
            return now.text(TextRole::headlineSmall)
                .withSize(16)
                .withLineHeight(1.25)
                .withColour(qcolor(now.colors().primaryText));
        },
        nullptr);
    m_title->setAlignment(Qt::AlignHCenter);
    column->addWidget(m_title);
    column->addSpacing(16);
    m_description = themedText(
        kit, settings.description,
        [](const ZanthTheme& now) {
            return now.text(TextRole::bodyLarge)
                .withSize(14)
                .withLineHeight(1.4286)
                .withColour(qcolor(now.colors().hintText));
        },
        nullptr);
    m_description->setAlignment(Qt::AlignHCenter);
    column->addWidget(m_description);
    // Added even with an empty footer, which leaves 20 + 24 = 44 below the description.
    column->addSpacing(20);
    // Adding a part to the layout makes it a child of the card, which then deletes it.
    for (QWidget* part : std::as_const(settings.footer))
        column->addWidget(part);
    // A repaint is enough for the background, since paintEvent reads the current theme.
    connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
}

void ZanthCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Decoration card;
    card.fill = qcolor(m_kit.theme().colors().background);
    card.radii = CornerRadii::all(16);
    decoration::paint(p, QRectF(rect()), card);
}

} // namespace zanth
