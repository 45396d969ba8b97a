/*
 * Cross-fades from a picture of the previous block to the new child. While the fade runs, the
 * child is laid out but kept invisible by an opacity effect, and paintEvent blends the two
 * pictures. The first show starts the animation, its steps go through apply, and finish drops the
 * pictures and lets the child paint itself. Without a previous picture, or with optimized graphics
 * on, m_fading is never set and the child shows at once.
 */
#include "quiz_transition_wrapper.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace zanth::quiz {

QuizTransitionWrapper::QuizTransitionWrapper(KitContext& kit, QWidget* child, int index, QPixmap previous,
                                             QWidget* parent)
    : QWidget(parent), m_kit(kit), m_child(child), m_index(index), m_previous(std::move(previous)) {
    setObjectName(QStringLiteral("QuizTransitionWrapper"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    m_fade.setDuration(kDurationMs);
    m_fade.setStartValue(0.0);
    m_fade.setEndValue(1.0);
    connect(&m_fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { apply(v.toDouble()); });
    connect(&m_fade, &QVariantAnimation::finished, this, [this] { finish(); });
    if (!m_previous.isNull() && !m_kit.optimizedGraphics()) {
        m_fading = true;
        m_progress = 0;
        // Until the fade ends the live block draws nothing; its snapshot stands in for it.
        m_hidden = new QGraphicsOpacityEffect(m_child);
        m_hidden->setOpacity(0);
        m_child->setGraphicsEffect(m_hidden);
    }
}

QPixmap QuizTransitionWrapper::snapshot() const {
    // The hiding effect would apply to the grab as well and leave the picture empty, so it is off
    // just for that moment.
    if (m_hidden)
        m_hidden->setEnabled(false);
    QPixmap picture = m_child->grab();
    if (m_hidden)
        m_hidden->setEnabled(true);
    return picture;
}

void QuizTransitionWrapper::grabNext() {
    // Compared in logical size, as a 300 by 200 child at ratio 2 grabs 600 by 400 pixels. A child
    // resized during the fade is grabbed again.
    if (m_next.isNull() || m_next.deviceIndependentSize().toSize() != m_child->size())
        m_next = snapshot();
}

void QuizTransitionWrapper::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_started || !m_fading)
        return;
    m_started = true;
    m_fade.start();
}

void QuizTransitionWrapper::jumpTo(double progress) {
    if (!m_fading)
        return;
    // Counts as started, so a later show does not run the fade from the beginning.
    m_started = true;
    m_fade.stop();
    apply(std::clamp(progress, 0.0, 1.0));
    if (m_progress >= 1.0)
        finish();
}

void QuizTransitionWrapper::apply(double progress) {
    if (!m_fading)
        return;
    m_progress = progress;
    // Taken once laid out: by the first step of the fade the new block has its size.
    if (m_progress > 0)
        grabNext();
    update();
}

void QuizTransitionWrapper::finish() {
    if (!m_fading)
        return;
    // Cleared first, so a second call, or a late animation step, returns early.
    m_fading = false;
    m_progress = 1;
    m_previous = QPixmap();
    m_next = QPixmap();
    m_child->setGraphicsEffect(nullptr);
    update();
}

void QuizTransitionWrapper::paintEvent(QPaintEvent*) {
    if (!m_fading)
        return;
    QPainter painter(this);
    painter.setClipRect(rect());
    if (!m_previous.isNull()) {
        // At progress 0.25 the old picture is drawn at 0.75 and the new one at 0.25; at 0 only the
        // old one shows.
        painter.setOpacity(1.0 - m_progress);
        painter.drawPixmap(QPoint(0, 0), m_previous);
    }
    if (!m_next.isNull() && m_progress > 0) {
        painter.setOpacity(m_progress);
        painter.drawPixmap(m_child->pos(), m_next);
    }
}

} // namespace zanth::quiz
