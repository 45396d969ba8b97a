#pragma once

#include "kit_context.h"

#include <QEasingCurve>
#include <QList>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>

namespace zanth {

// Segments side by side on a grey track, the chosen one white on a green thumb that slides to a
// new choice (at once in the optimized mode). Each segment is a Tab stop; the arrows move the
// choice, and a click, Return or Space chooses the focused one. The caller keeps the choice and
// calls setSelectedIndex().
class ZanthSlidingSegmentedControl : public QWidget {
    Q_OBJECT
public:
    struct Segment {
        QString text;         // drawn when there is no glyph
        char32_t glyph = 0;   // an icon-font glyph, drawn at glyphSize
        double glyphSize = 20;
        QString semanticLabel; // what a screen reader says; the text when empty
    };
    struct Settings {
        QList<Segment> segments;
        int selectedIndex = 0;
        std::function<void(int index)> onChanged;
    };

    static constexpr int kHeight = 32;
    static constexpr int kSlideMs = 300;
    // The thumb's ease: slow at first, then straight on.
    static QEasingCurve easeInToLinear();

    ZanthSlidingSegmentedControl(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    int selectedIndex() const { return m_selected; }
    // Moves the thumb to the segment, sliding unless the graphics are optimized or it is hidden.
    void setSelectedIndex(int index);
    int segmentCount() const { return int(m_segments.size()); }
    QWidget* segment(int index) const { return m_segments.value(index); }
    // Where the thumb stands: the index it covers, fractional while it slides.
    double thumbPosition() const { return m_position; }
    QVariantAnimation* slide() { return &m_slide; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class ZanthSegmentItem;
    void choose(int index);
    QRectF slotRect(double position) const;

    KitContext& m_kit;
    Settings m_settings;
    QList<QWidget*> m_segments;
    int m_selected = 0;
    double m_position = 0;
    QVariantAnimation m_slide;
};

} // namespace zanth
