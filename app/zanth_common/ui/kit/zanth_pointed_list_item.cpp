/*
 * Lays out a bullet row, a small dot beside a text, and gives it a variant that can be tapped. The
 * base constructor builds everything visible, while the link class keeps one callback that decides
 * the cursor, the key press and whether a mouse press is taken. Mouse and keyboard end in the same
 * callback, which is copied just before it runs.
 */
#include "zanth_pointed_list_item.h"

#include "zanth_common/ui/primitives/key_press.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_typography.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace zanth {

ZanthPointedListItem::ZanthPointedListItem(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent) {
    const ZanthTheme& theme = kit.theme();
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The row's height depends on its width, so a parent layout has to ask for the height at the
    // width it gives.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(settings.padding);
    row->setSpacing(0);
    auto* dotColumn = new QVBoxLayout;
    // Below the row's own top padding the 4 px dot covers 9 to 13. The stretch under it takes the
    // remaining height, so the dot stays by the first line however tall the text grows.
    dotColumn->setContentsMargins(0, 9, 0, 0);
    m_dot = new ColoredCircle(kit, 4, qcolor(theme.colors().brandGreen));
    m_dot->setFixedSize(4, 4);
    dotColumn->addWidget(m_dot);
    dotColumn->addStretch(1);
    row->addLayout(dotColumn);
    row->addSpacing(12);
    TextStyle style = theme.text(TextRole::bodyLarge);
    if (settings.textColour)
        style.colour = *settings.textColour;
    m_text = new TextView(settings.text, style);
    row->addWidget(m_text, 1, Qt::AlignTop);
}

ZanthPointedLinkListItem::ZanthPointedLinkListItem(KitContext& kit, const QString& text,
                                                   std::function<void()> onTap, QWidget* parent)
    : ZanthPointedListItem(kit, Settings{text, qcolor(kit.theme().colors().accentText), {24, 0, 24, 12}},
                           parent),
      m_onTap(std::move(onTap)) {
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
    KeyPress::attach(this, keyPress(), QAccessible::Link);
}

// The answer depends on whether a callback is set now, so it has to be asked for again whenever
// the callback changes, as setOnTap does.
KeyPress::Press ZanthPointedLinkListItem::keyPress() {
    if (!m_onTap)
        return {};
    return [this] {
        // The callback may replace m_onTap or destroy the row, and the local copy keeps the
        // running function alive through that.
        const auto tap = m_onTap;
        tap();
    };
}

void ZanthPointedLinkListItem::setOnTap(std::function<void()> onTap) {
    m_onTap = std::move(onTap);
    setCursor(m_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    KeyPress::attach(this, keyPress(), QAccessible::Link);
}

void ZanthPointedLinkListItem::mousePressEvent(QMouseEvent* event) {
    if (!m_onTap || event->button() != Qt::LeftButton) {
        // An ignored press goes on to the parent widget, so a row without a callback does not
        // swallow clicks.
        event->ignore();
        return;
    }
    event->accept();
    m_pressed = true;
}

void ZanthPointedLinkListItem::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_pressed || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    // Cleared before the callback runs, because the row may be gone afterwards. A release outside
    // the row ends the press without a tap.
    m_pressed = false;
    if (rect().contains(event->position().toPoint())) {
        const auto tap = m_onTap;
        tap();
    }
}

} // namespace zanth
