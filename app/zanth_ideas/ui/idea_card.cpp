/*
 * Paints one idea of a list by hand and keeps just the rating button as a child widget. setIdea is
 * the way in: it stores the idea, drops a press in progress, settles the button and asks for a
 * repaint, and paintEvent then reads the rest from m_idea. placeEstimate and paintEvent each work
 * out the inner area from the margins 24, 16, 14 and kGap, so a change in one must be made in the
 * other too.
 */
#include "zanth_ideas/ui/idea_card.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/primitives/accessible_role.h"
#include "zanth_common/ui/theme/ideas_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace zanth::ideas {

namespace {

// The switch has no default, so a compiler that checks enum switches can point out a status added
// later. The return after it gives a value outside the enumerators the same orange as review.
const IdeasStyle::Tag& tagOf(IdeaGroupedStatus status) {
    switch (status) {
    case IdeaGroupedStatus::inWork:
    case IdeaGroupedStatus::completed:
        return kIdeasStyle.green;
    case IdeaGroupedStatus::rejected:
    case IdeaGroupedStatus::verificationFailed:
        return kIdeasStyle.red;
    case IdeaGroupedStatus::draft:
        return kIdeasStyle.grey;
    case IdeaGroupedStatus::review:
    case IdeaGroupedStatus::verification:
    case IdeaGroupedStatus::backToWork:
        return kIdeasStyle.orange;
    }
    return kIdeasStyle.orange;
}

} // namespace

IdeaTagLook ideaTagLook(const KitContext& kit, IdeaGroupedStatus status) {
    const IdeasStyle::Tag& tag = tagOf(status);
    const ZanthTheme& theme = kit.theme();
    return {groupedStatusText(status), qcolor(theme.pick(tag.foreground)), qcolor(theme.pick(tag.background))};
}

IdeaCard::IdeaCard(KitContext& kit, QWidget* parent) : QWidget(parent), m_kit(kit) {
    setObjectName(QStringLiteral("IdeaCard"));
    accessible::setRole(this, QAccessible::ListItem);
    // The button takes the theme's colours when made: a switch makes it anew.
    connect(&kit, &KitContext::themeChanged, this, [this] {
        // setIdea builds a button only while m_estimate is null, so the pointer is cleared along
        // with the delete. m_idea is passed by value, which keeps the argument apart from the
        // member that setIdea assigns.
        delete m_estimate;
        m_estimate = nullptr;
        setIdea(m_idea, m_canEstimate);
    });
}

QString IdeaCard::readerText(const Idea& idea) {
    return QStringLiteral("№") + QString::number(idea.id) + QStringLiteral(", ") + groupedStatusText(idea.status()) +
           QStringLiteral(", ") + idea.name;
}

void IdeaCard::setIdea(IdeaPtr idea, bool canEstimate) {
    m_idea = std::move(idea);
    // Has to follow the assignment above: with a null idea the button is never made or shown,
    // whatever the caller asked for.
    m_canEstimate = canEstimate && m_idea;
    // A press begun on the former idea must not end as a tap on the new one.
    m_press.cancel();
    setAccessibleName(m_idea ? readerText(*m_idea) : QString());
    if (m_canEstimate && !m_estimate) {
        const ZanthTheme& theme = m_kit.theme();
        ZanthActionButton::Settings s;
        s.text = QStringLiteral("Оценить");
        s.semanticLabel = s.text;
        s.height = 30;
        s.verticalPadding = 4;
        s.horizontalPadding = 12;
        s.fillColour = qcolor(theme.pick(kIdeasStyle.green.background));
        s.textStyle = theme.text(TextRole::labelLarge).withColour(qcolor(theme.pick(kIdeasStyle.estimateText)));
        // The handler reads m_idea at the tap, so a kept button serves whichever idea was set
        // last. The local copy stays the same even if the callback sets another idea on this card.
        s.onTap = [this] {
            if (m_onEstimate && m_idea) {
                const IdeaPtr idea = m_idea;
                m_onEstimate(idea);
            }
        };
        m_estimate = new ZanthActionButton(m_kit, std::move(s), this);
        m_estimate->setObjectName(QStringLiteral("IdeaCard__estimate"));
    }
    if (m_estimate) {
        m_estimate->setVisible(m_canEstimate);
        placeEstimate();
    }
    update();
}

void IdeaCard::placeEstimate() {
    if (!m_estimate)
        return;
    // At the size hint of 320 by 144 the inner area spans y 14 to 117. QRect::bottom() is the last
    // row inside, hence the + 1: a button 30 high starts at 88 and ends on 117.
    const QRect inner = rect().adjusted(24, 0, -24, -kGap).adjusted(16, 14, -16, -14);
    const QSize hint = m_estimate->sizeHint();
    m_estimate->setGeometry(inner.left(), inner.bottom() - hint.height() + 1, hint.width(), hint.height());
}

void IdeaCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeEstimate();
}

void IdeaCard::mousePressEvent(QMouseEvent* event) {
    if (m_press.press(*event, m_idea != nullptr))
        update();
    QWidget::mousePressEvent(event);
}

void IdeaCard::leaveEvent(QEvent* event) {
    if (m_press.cancel())
        update();
    QWidget::leaveEvent(event);
}

void IdeaCard::mouseReleaseEvent(QMouseEvent* event) {
    const bool tapped = m_press.release(*event, rect());
    update();
    if (tapped && m_onTap) {
        // The callback gets a local copy, as it may change m_idea, and the return keeps the base
        // class from handling a release already used as a tap.
        const IdeaPtr idea = m_idea;
        m_onTap(idea);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void IdeaCard::paintEvent(QPaintEvent*) {
    if (!m_idea)
        return;
    const Idea& idea = *m_idea;
    const ZanthTheme& theme = m_kit.theme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect().adjusted(24, 0, -24, -kGap)).adjusted(0.5, 0.5, -0.5, -0.5);
    paintCardFrame(p, card, m_press.pressed(), 0.97, qcolor(theme.app().colorScheme.background),
                   qcolor(theme.pick(kIdeasStyle.cardBorder)));
    const QRectF inner = card.adjusted(16, 14, -16, -14);

    const TextStyle small = theme.text(TextRole::labelMedium);
    p.setFont(small.font());
    p.setPen(qcolor(theme.pick(kIdeasStyle.numberLine)));
    p.drawText(inner, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("№") + QString::number(idea.id));

    const IdeaTagLook tag = ideaTagLook(m_kit, idea.status());
    p.setFont(small.font());
    const int tagWidth = p.fontMetrics().horizontalAdvance(tag.label) + 16;
    const int tagHeight = p.fontMetrics().height() + 8;
    // The tag is 8 taller than its text, so starting it 4 higher puts its label level with the
    // number on the left, which uses the same font.
    const QRectF tagRect(inner.right() - tagWidth, inner.top() - 4, tagWidth, tagHeight);
    QPainterPath pill;
    pill.addRoundedRect(tagRect, 8, 8);
    p.fillPath(pill, tag.background);
    p.setPen(tag.foreground);
    p.drawText(tagRect, Qt::AlignCenter, tag.label);

    const TextStyle title = theme.text(TextRole::titleMedium);
    p.setFont(title.font());
    p.setPen(title.colour);
    const QFontMetrics metrics = p.fontMetrics();
    const QRectF titleRect(inner.left(), inner.top() + tagHeight + 6, inner.width(), metrics.height() * 2 + 2);
    // Two lines at most, the second cut with an ellipsis.
    QString first = idea.name;
    QString second;
    const int width = int(titleRect.width());
    // Drops characters until the line fits, then goes back to the last space. If 10 characters of
    // "Fast new idea" fit, "Fast new i" has its last space at 8, giving "Fast new" and "idea".
    // With no space past the start, the word itself is cut.
    if (metrics.horizontalAdvance(first) > width) {
        int cut = int(first.size());
        while (cut > 0 && metrics.horizontalAdvance(first.left(cut)) > width)
            --cut;
        const int blank = int(first.left(cut).lastIndexOf(QLatin1Char(' ')));
        if (blank > 0)
            cut = blank;
        second = first.mid(cut).trimmed();
        first = first.left(cut);
    }
    p.drawText(QRectF(titleRect.left(), titleRect.top(), titleRect.width(), metrics.height()), Qt::AlignLeft, first);
    if (!second.isEmpty())
        p.drawText(QRectF(titleRect.left(), titleRect.top() + metrics.height(), titleRect.width(), metrics.height()),
                   Qt::AlignLeft, metrics.elidedText(second, Qt::ElideRight, width));

    const TextStyle bottom = theme.text(TextRole::labelLarge);
    p.setFont(bottom.font());
    if (!idea.files.isEmpty()) {
        p.setPen(qcolor(theme.pick(kIdeasStyle.numberLine)));
        p.drawText(inner, Qt::AlignRight | Qt::AlignBottom, QStringLiteral("📎 ") + QString::number(idea.files.size()));
    }
}

} // namespace zanth::ideas
