/*
 * Builds titled sections in two styles over a common base. The base constructor just keeps the
 * child and the size policy; each derived constructor then creates the column, has titleRow build
 * the title and the optional link, and puts the child below. titleRow also fills m_title and
 * m_link, so the accessors return null until it has run.
 */
#include "section_wrapper.h"

#include "flat_text_button.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zanth {

namespace {

// Adding the child to the layout makes the box its parent, so the child is deleted with the box.
QWidget* sectionPadded(QWidget* child, QMargins padding) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(padding);
    layout->addWidget(child);
    return box;
}

} // namespace

QString SectionWrapper::linkText(const QString& linkLabel, std::optional<int> itemCount) {
    // Up to 3 items a custom link label is not used at all. With the label "Все", a count of 3
    // gives "Все" and a count of 4 gives "Все 4".
    if (!itemCount || *itemCount <= 3)
        return QStringLiteral("Все");
    return linkLabel + QLatin1Char(' ') + QString::number(*itemCount);
}

// The child is stored but not placed or given a parent here: the derived constructor has to add it
// to its column.
SectionWrapper::SectionWrapper(KitContext&, const SectionWrapperSettings& settings, QWidget* parent)
    : QWidget(parent), m_child(settings.child) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QWidget* SectionWrapper::titleRow(KitContext& kit, const SectionWrapperSettings& settings,
                                  const TextStyle& titleStyle, QMargins padding) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(padding);
    layout->setSpacing(0);
    m_title = new TextView(settings.title, titleStyle);
    // The stretch gives the title all the spare width, which pushes the link to the right edge of
    // the row.
    layout->addWidget(m_title, 1);
    if (settings.onShowAll) {
        FlatTextButton::Settings b;
        b.text = linkText(settings.linkLabel, settings.itemCount);
        b.style = kit.theme().text(TextRole::bodyLarge);
        b.style.colour = qcolor(kit.theme().colors().accentText);
        b.onTap = settings.onShowAll;
        b.padding = settings.linkPadding;
        m_link = new FlatTextButton(b);
        m_link->setObjectName(QStringLiteral("sectionShowAll"));
        layout->addWidget(m_link, 0, Qt::AlignVCenter);
    }
    return row;
}

ZanthSectionWrapper::ZanthSectionWrapper(KitContext& kit, Settings settings, QWidget* parent)
    : SectionWrapper(kit, settings, parent) {
    TextStyle style = kit.theme().text(TextRole::bodyLarge).withSize(16).withLetterSpacing(-0.2);
    // The overrides change a local copy of the theme's style, so other texts of the same role keep
    // their look.
    if (settings.titleWeight)
        style.weight = *settings.titleWeight;
    if (settings.titleColour)
        style.colour = *settings.titleColour;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(titleRow(kit, settings, style, settings.titlePadding));
    // Without a padding of its own the child gets 16 above and below; passing zero margins is the
    // way to have none.
    if (m_child)
        column->addWidget(sectionPadded(m_child, settings.childPadding.value_or(QMargins(0, 16, 0, 16))));
}

InfoSectionWrapper::InfoSectionWrapper(KitContext& kit, Settings settings, QWidget* parent)
    : SectionWrapper(kit, settings, parent) {
    TextStyle style =
        kit.theme().text(TextRole::titleMedium).withWeight(400).withLineHeight(1.3333333333333333);
    style.colour = qcolor(kit.theme().colors().secondaryText);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(titleRow(kit, settings, style, QMargins(24, 12, 12, 0)));
    if (m_child) {
        // Unlike in the section above, a missing padding means no box at all: the child goes into
        // the column directly and the alignment below applies to it. With a padding the alignment
        // applies to the box around it.
        QWidget* child = settings.childPadding ? sectionPadded(m_child, *settings.childPadding) : m_child;
        // The mask drops vertical flags, so only the horizontal part of the setting counts.
        const Qt::Alignment h = settings.crossAxisAlignment & Qt::AlignHorizontal_Mask;
        // Stretched children fill the width; others keep their own width at the alignment.
        column->addWidget(child, 0, h == Qt::AlignJustify ? Qt::Alignment() : h);
    }
}

} // namespace zanth
