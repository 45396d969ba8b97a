#pragma once

#include "zanth_common/ui/kit/kit_context.h"

#include <QPixmap>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

class QGraphicsOpacityEffect;

namespace zanth::quiz {

// Shows the block of one question. Built for a new index with the picture of the block it
// replaces, it cross-fades: the old picture fades out while the new block fades in, over 200 ms.
// Both sides are drawn as snapshots while the fade runs (a widget tree cannot be drawn
// translucent cheaply); the live block stays laid out beneath, drawing nothing, takes the input
// and shows again at the end. Without an old picture, or in the optimized mode, nothing fades.
class QuizTransitionWrapper : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDurationMs = 200;

    QuizTransitionWrapper(KitContext& kit, QWidget* child, int index, QPixmap previous = QPixmap(),
                          QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }
    int index() const { return m_index; }
    // The live block as it looks now.
    QPixmap snapshot() const;
    bool isFading() const { return m_fading; }
    // 0 at the start of the fade, 1 at its end (and without one).
    double progress() const { return m_progress; }
    // Stops at a point of the fade (0..1 of its time), for pictures and measures of its frames.
    void jumpTo(double progress);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void apply(double progress);
    void finish();
    void grabNext();

    KitContext& m_kit;
    QWidget* m_child;
    int m_index;
    QPixmap m_previous;
    QPixmap m_next;
    QPointer<QGraphicsOpacityEffect> m_hidden;
    double m_progress = 1;
    bool m_fading = false;
    bool m_started = false;
    QVariantAnimation m_fade;
};

} // namespace zanth::quiz
