/*
 * Builds a row of chips once, from the settings given at construction, and lays it inside a scroll
 * area whose bars are hidden. A tap goes straight to the caller's callback with the chip's value;
 * nothing here changes the selection itself. Each resize and show queues a pass that finds the
 * selected chip and moves the hidden horizontal bar just far enough to reveal it, animated or at
 * once.
 */
#include "zanth_chips_filter.h"

#include "zanth_common/ui/kit/zanth_choice_chip.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace zanth {

ZanthChipsFilter::ZanthChipsFilter(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The chips are the stops of Tab, not the row that scrolls them.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_row = new QWidget;
    auto* layout = new QHBoxLayout(m_row);
    const int side = int(m_settings.sideSpacing);
    layout->setContentsMargins(side, 0, side, 0);
    layout->setSpacing(int(m_settings.spacing));
    const TextStyle style =
        kit.theme().text(TextRole::bodyLarge).withSize(16).withWeight(400).withLineHeight(1.25);
    for (const Item& item : m_settings.items) {
        ZanthChoiceChip::Settings chip;
        chip.label = item.label.value_or(item.value);
        chip.selected = item.value == m_settings.selected;
        chip.labelStyle = style;
        chip.labelPadding = 12;
        chip.unselectedBackground = qcolor(kit.theme().colors().choiceChipUnselected);
        // The callback and value are copied into the chip's closure, so it depends neither on this
        // widget nor on the loop's item.
        const auto onSelected = m_settings.onSelected;
        const QString value = item.value;
        if (onSelected)
            chip.onSelected = [onSelected, value] { onSelected(value); };
        auto* widget = new ZanthChoiceChip(kit, chip, m_row);
        layout->addWidget(widget);
        m_chips << widget;
    }
    m_row->adjustSize();
    m_scroll->setWidget(m_row);
    // QScrollArea::setWidget turns background filling on for its widget, so this has to come after
    // it.
    m_row->setAutoFillBackground(false);
    m_animation = new QPropertyAnimation(m_scroll->horizontalScrollBar(), "value", this);
    m_animation->setDuration(kScrollMs);
    m_animation->setEasingCurve(QEasingCurve::InOutCubic);
}

int ZanthChipsFilter::scrollOffset() const {
    return m_scroll->horizontalScrollBar()->value();
}

QSize ZanthChipsFilter::sizeHint() const {
    return QSize(360, m_row->sizeHint().height());
}

// The row keeps its natural width and may overflow the viewport. The scroll waits for the next
// event loop turn, when the layout has placed the chips; with this as context, the timer is
// dropped if the widget dies first.
void ZanthChipsFilter::resizeEvent(QResizeEvent*) {
    m_scroll->setGeometry(rect());
    m_row->resize(m_row->sizeHint().width(), height());
    QTimer::singleShot(0, this, [this] { keepSelectedInView(); });
}

void ZanthChipsFilter::showEvent(QShowEvent*) {
    QTimer::singleShot(0, this, [this] { keepSelectedInView(); });
}

// Scrolls by the least distance. With a 300 px viewport at offset 0, a chip spanning 280 to 360
// gives 360 - 300 = 60; at offset 60, a chip starting at 20 gives 20. Only the first selected chip
// counts.
void ZanthChipsFilter::keepSelectedInView() {
    for (ZanthChoiceChip* chip : m_chips) {
        if (!chip->isSelected())
            continue;
        const int viewport = m_scroll->viewport()->width();
        const int left = chip->x();
        // QRect::right() is the last pixel inside, so one more gives the exclusive edge.
        const int right = chip->geometry().right() + 1;
        QScrollBar* bar = m_scroll->horizontalScrollBar();
        int target = bar->value();
        if (right > target + viewport)
            target = right - viewport; // kept in view at the end side
        else if (left < target)
            target = left;
        target = std::clamp(target, bar->minimum(), bar->maximum());
        if (target == bar->value())
            return;
        // A scroll still running is stopped first, so the new one starts from where the bar is
        // now.
        m_animation->stop();
        m_animation->setStartValue(bar->value());
        m_animation->setEndValue(target);
        if (m_kit.optimizedGraphics())
            bar->setValue(target);
        else
            m_animation->start();
        return;
    }
}

} // namespace zanth
