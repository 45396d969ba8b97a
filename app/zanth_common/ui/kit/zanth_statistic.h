#pragma once

#include "kit_context.h"

#include <QWidget>

#include <optional>

namespace zanth {

class GlyphIcon;
class TextView;

// One figure with its icon: the glyph, a gap and the text at 12 px, in one colour.
class ZanthStatistic : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        char32_t icon = 0;
        QString text;
        double iconSize = 24;
        std::optional<QColor> colour; // none: 0xFF585757 / 0xFFF5F5F5
        int gap = 4;
        std::optional<QString> semanticLabel;
    };

    ZanthStatistic(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    TextView* textView() const { return m_text; }
    QColor colour() const { return m_colour; }

private:
    TextView* m_text = nullptr;
    QColor m_colour;
};

// The reading time of a news item: a clock and "<minutes> МИН" on a light box.
class EstimateTimeBox : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t clockGlyph = 59467;

    EstimateTimeBox(KitContext& kit, int minutes, QWidget* parent = nullptr);

    TextView* textView() const { return m_text; }
    GlyphIcon* clock() const { return m_clock; }
    // The box's colour in the kit's current theme.
    QColor fill() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyTheme();

    KitContext& m_kit;
    GlyphIcon* m_clock = nullptr;
    TextView* m_text = nullptr;
};

} // namespace zanth
