/*
 * Shows a story as a picture button inside a coloured ring. The button is set up once in the
 * constructor, while the story's viewed flag stays bound: a change is stored in m_viewed and asks
 * for a repaint, which picks the ring's colour anew.
 */
#include "story_small.h"

#include "imaged_button.h"
#include "zanth_common/ui/bind/bind.h"

#include <QPainter>

namespace zanth {

QString StorySmall::shownTitle(const QString& stored) {
    QString shown = stored;
    // The stored text holds a backslash and an n as two characters. The replacement works on a
    // copy, as it changes the string in place.
    return shown.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
}

StorySmall::StorySmall(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    setFixedSize(side, side);
    ImagedButton::Settings b;
    b.imageUrl = m_settings.story.imageUrl(m_settings.storageBase).value_or(QString());
    b.onTap = m_settings.onTap;
    b.bottomText = shownTitle(m_settings.story.title);
    TextStyle style = kit.theme().text(TextRole::titleSmall).withLineHeight(1.4).withWeight(400);
    style.colour = qcolor(kit.theme().colors().black);
    b.bottomTextStyle = m_settings.titleStyle.value_or(style);
    // The ring's outer radius of 20 less its 2 px border, so the button's corners follow the
    // ring's inner edge.
    b.cornerRadius = 18;
    b.padding = QMargins(8, 12, 8, 12);
    b.maxLines = 3;
    b.draft = m_settings.story.publishStatus == CmsPublishStatus::draft;
    b.draftPosition = DraftPosition::topRight;
    m_button = new ImagedButton(kit, b, this);
    // The inset equals the ring's width: a child paints over its parent and would hide the ring
    // otherwise. The button is 96 px in a tile of 100.
    m_button->setGeometry(rect().adjusted(2, 2, -2, -2));
    // The ring follows the viewed flag of the story's summary, which the stores change in place.
    bind(this, m_settings.story.summary->bindableIsViewed(), [this](bool viewed) {
        m_viewed = viewed;
        update();
    });
}

QColor StorySmall::ringColour() const {
    return qcolor(m_viewed ? m_kit.theme().colors().white : m_kit.theme().colors().brandGreen);
}

void StorySmall::resizeEvent(QResizeEvent*) {
    m_button->setGeometry(rect().adjusted(2, 2, -2, -2));
}

void StorySmall::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Decoration ring;
    ring.radii = CornerRadii::all(20);
    ring.border = Border{ringColour(), 2};
    decoration::paint(p, QRectF(rect()), ring);
}

} // namespace zanth
