/*
 * Lays out an empty block in one of two forms, chosen once in the constructor: a lone title, or a
 * card with two lines of text beside a button. m_card stays null in the first form, which tells
 * paintEvent() that there is no background to draw. In the second form the section itself paints
 * the rounded fill, beneath the card's children.
 */
#include "zanth_empty_section.h"

#include "theme_follow.h"
#include "zanth_action_button.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace zanth {

ZanthEmptySection::ZanthEmptySection(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    const ZanthTheme& theme = kit.theme();
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The card's fill is looked up while painting, so a repaint is enough to follow the theme.
    connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    if (!m_settings.withAddButton) {
        outer->setContentsMargins(0, 32, 0, 32);
        m_title = themedText(
            kit, m_settings.title,
            [](const ZanthTheme& now) { return now.text(TextRole::titleLarge).withLetterSpacing(2); }, nullptr);
        m_title->setUpperCase(true);
        m_title->setAlignment(Qt::AlignHCenter);
        outer->addWidget(m_title);
        // Leaving here keeps m_card, m_description and m_add null, so callers of descriptionView()
        // and addButton() get null in this form.
        return;
    }
    outer->setContentsMargins(24, 8, 24, 0);
    m_card = new QWidget;
    // 68 less the margins of 14 above and below leaves 40 for the two texts and the 4 between
    // them.
    m_card->setFixedHeight(68);
    outer->addWidget(m_card);
    auto* row = new QHBoxLayout(m_card);
    row->setContentsMargins(12, 14, 12, 14);
    row->setSpacing(0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    m_title = themedText(
        kit, m_settings.title,
        [](const ZanthTheme& now) {
            TextStyle style = now.text(TextRole::bodyLarge);
            // The dark theme keeps the colour of the role's own style; the light one replaces it.
            style.colour = now.isDark() ? style.colour : qcolor(now.colors().strongText);
            return style;
        },
        nullptr);
    m_title->setAlignment(Qt::AlignHCenter);
    m_title->setMaxLines(1);
    texts->addWidget(m_title);
    texts->addSpacing(4);
    m_description = themedText(
        kit, m_settings.description,
        [](const ZanthTheme& now) {
            return now.text(TextRole::titleMedium)
                .withWeight(400)
                .withLineHeight(1.3333333333333333)
                .withColour(qcolor(now.colors().mutedOrLight));
        },
        nullptr);
    m_description->setAlignment(Qt::AlignHCenter);
    m_description->setMaxLines(1);
    texts->addWidget(m_description);
    // Texts and button share the width two to one: in a card 327 wide, 327 - 24 - 8 = 295 splits
    // into about 197 and 98.
    row->addLayout(texts, 2);
    row->addSpacing(8);
    ZanthActionButton::Settings add;
    add.text = QStringLiteral("Добавить");
    add.onTap = m_settings.onAdd;
    add.height = 28;
    add.verticalPadding = 0;
    add.minWidth = 0;
    TextStyle addStyle = theme.text(TextRole::titleSmall).withSize(12).withLineHeight(1.3333333333333333);
    addStyle.colour = qcolor(theme.colors().white);
    add.textStyle = addStyle;
    m_add = new ZanthActionButton(kit, add);
    m_add->setObjectName(QStringLiteral("emptySectionAdd"));
    // Ignored makes the row disregard the button's own width hint, so its share comes from the
    // stretch factor.
    m_add->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    row->addWidget(m_add, 1, Qt::AlignVCenter);
}

void ZanthEmptySection::paintEvent(QPaintEvent*) {
    if (!m_card)
        return;
    QPainter p(this);
    Decoration card;
    card.fill = m_settings.background.value_or(qcolor(m_kit.theme().colors().background));
    card.radii = CornerRadii::all(12);
    decoration::paint(p, QRectF(m_card->geometry()), card);
}

} // namespace zanth
