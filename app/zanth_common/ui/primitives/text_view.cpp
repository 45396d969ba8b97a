/*
 * Wraps a TextBox in a widget: setters pass values to the box and ask for a new layout and
 * repaint, while the size hints and painting read the box's cached layouts.
 */
#include "text_view.h"

#include <QPainter>

#include <cmath>

namespace zanth {

// Without the height-for-width flag in the policy a parent layout would not ask heightForWidth.
TextView::TextView(QWidget* parent) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

TextView::TextView(const QString& text, const TextStyle& style, QWidget* parent) : TextView(parent) {
    m_box.setText(text);
    m_box.setStyle(style);
}

// Runs after each setter, even when the box kept its value: updateGeometry has the parent layout
// ask the hints again.
void TextView::changed() {
    updateGeometry();
    update();
}

void TextView::setText(const QString& text) {
    m_box.setText(text);
    changed();
}

void TextView::setStyle(const TextStyle& style) {
    m_box.setStyle(style);
    changed();
}

void TextView::setMaxLines(int lines) {
    m_box.setMaxLines(lines);
    changed();
}

void TextView::setAlignment(Qt::Alignment alignment) {
    m_box.setAlignment(alignment);
    changed();
}

void TextView::setUpperCase(bool on) {
    m_box.setUpperCase(on);
    changed();
}

void TextView::setSoftWrap(bool on) {
    m_box.setSoftWrap(on);
    changed();
}

void TextView::setEllipsis(bool on) {
    m_box.setEllipsis(on);
    changed();
}

// Measured with no width limit, so lines end only at the text's own breaks.
QSize TextView::sizeHint() const {
    const QSizeF size = m_box.sizeForWidth();
    return QSize(static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height())));
}

QSize TextView::minimumSizeHint() const {
    // One line of the text's height; the width may shrink to nothing (the text is then cut).
    return QSize(0, heightForWidth(sizeHint().width()));
}

int TextView::heightForWidth(int width) const {
    return static_cast<int>(std::ceil(m_box.sizeForWidth(width).height()));
}

void TextView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    m_box.paint(painter, QRectF(rect()));
}

} // namespace zanth
