/*
 * Builds a badge's details once from the values passed in and paints the rounded card behind them.
 * The content sits in one body widget that fills the dialog, while the close button is its sibling
 * and floats above it; resizeEvent places both. The dialog's height is taken from the body's
 * layout, so it grows with the lines the texts need.
 */
#include "badge_alert_dialog.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_close_circle_button.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/primitives/accessible_role.h"
#include "zanth_common/ui/primitives/decoration.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

namespace zanth::profile {

namespace {

TextView* dialogText(KitContext& kit, const QString& value, ThemedTextStyle style, int maxLines, QWidget* parent) {
    auto* view = themedText(kit, value, std::move(style), parent);
    if (maxLines > 0) {
        view->setMaxLines(maxLines);
        view->setEllipsis(true);
    }
    return view;
}

} // namespace

BadgeAlertDialog::BadgeAlertDialog(const BadgesViewContext& context, const ZanthBadge& badge, QWidget* parent)
    : QWidget(parent), m_kit(*context.kit) {
    setObjectName(QStringLiteral("BadgeAlertDialog"));
    setFocusPolicy(Qt::StrongFocus);
    // Leaves the area outside the rounded corners see-through, as paintEvent fills just the card.
    setAttribute(Qt::WA_TranslucentBackground);
    accessible::setRole(this, QAccessible::Dialog);
    // A name that is empty or all blanks would leave the dialog without a spoken label, so a
    // general word stands in.
    accessible::setLabel(this, badge.name().trimmed().isEmpty() ? QStringLiteral("Достижение") : badge.name());

    // The cross is made first, so it is first on Tab as in the kit's dialogs.
    ZanthCloseCircleButton::Settings close;
    close.outline = qcolor(m_kit.theme().colors().mutedGrey);
    close.semanticLabel = QStringLiteral("@idCloseBtn");
    close.onTap = [this] { modalPop(m_kit, this); };
    m_close = new ZanthCloseCircleButton(m_kit, close, this);

    m_body = new QWidget(this);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(24, 24 + ZanthCloseCircleButton::side / 2, 24, 24);
    column->setSpacing(16);
    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(badgePicture(context, badge, 100, m_body), 0, Qt::AlignTop);
    auto* facts = new QVBoxLayout;
    facts->setSpacing(2);
    facts->addWidget(dialogText(m_kit, QStringLiteral("Наименование"), badgeCaptionStyle, 1, m_body));
    auto* name = dialogText(m_kit, badge.name(), badgeValueStyle, 5, m_body);
    name->setObjectName(QStringLiteral("BadgeDialogName"));
    facts->addWidget(name);
    facts->addSpacing(10);
    facts->addWidget(dialogText(m_kit, QStringLiteral("Дата"), badgeCaptionStyle, 1, m_body));
    auto* date = dialogText(m_kit, dateText(badge.assignedDate), badgeValueStyle, 1, m_body);
    date->setObjectName(QStringLiteral("BadgeDialogDate"));
    facts->addWidget(date);
    // Takes up the spare height beside the picture, so the captions and values stay together at
    // the top.
    facts->addStretch();
    // The texts get all the width the picture leaves: at 480 that is 480 - 48 for the margins -
    // 100 - 16 = 316.
    top->addLayout(facts, 1);
    column->addLayout(top);
    auto* about = new QVBoxLayout;
    about->setSpacing(2);
    about->addWidget(dialogText(m_kit, QStringLiteral("Описание"), badgeCaptionStyle, 1, m_body));
    auto* description = dialogText(m_kit, badge.description(), badgeValueStyle, 5, m_body);
    description->setObjectName(QStringLiteral("BadgeDialogDescription"));
    about->addWidget(description);
    column->addLayout(about);
    // The body was created after the button and covers the whole dialog, so without this it would
    // lie over the button.
    m_close->raise();
    // The card's fill is read from the theme at each paint, so a repaint is enough to change it.
    connect(&m_kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
}

QString BadgeAlertDialog::dateText(const QDateTime& assigned) {
    return QLocale(QStringLiteral("ru_RU")).toString(assigned.date(), QStringLiteral("d MMMM yyyy"));
}

QSize BadgeAlertDialog::sizeHint() const {
    return QSize(kMaxWidth, heightForWidth(kMaxWidth));
}

int BadgeAlertDialog::heightForWidth(int width) const {
    // A layout answers for a given width only when some item's height depends on it; otherwise its
    // plain size hint holds.
    QLayout* layout = m_body->layout();
    return layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
}

void BadgeAlertDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Decoration card;
    card.fill = qcolor(m_kit.theme().colors().background);
    card.radii = CornerRadii::all(kRadius);
    decoration::paint(painter, rect(), card);
}

void BadgeAlertDialog::resizeEvent(QResizeEvent*) {
    m_body->setGeometry(rect());
    m_close->move(width() - kCloseInset - m_close->width(), kCloseInset);
}

} // namespace zanth::profile
