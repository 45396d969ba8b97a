#pragma once

#include "kit_context.h"

#include <QWidget>

#include <optional>

class QScrollArea;

namespace zanth {

// The surface a modal sheet shows its content on: the sheet shape (rounded top) or the card shape
// (rounded all round), in the theme's background or the given colour, the content clipped to it
// and, when asked, in a vertical scroll view. It asks for its content's height; the layer caps it.
class ZanthSheetSurface : public QWidget {
    Q_OBJECT
public:
    enum class Shape { sheet, card };
    struct Settings {
        QWidget* content = nullptr; // taken
        Shape shape = Shape::sheet;
        bool scrolls = true;
        std::optional<QColor> colour;
        // A fixed height instead of the content's (0: the content's).
        int fixedHeight = 0;
        // Transparent room above the surface, for a handle that sits over its edge.
        int topOverhang = 0;
    };

    static constexpr double kRadius = 16;

    ZanthSheetSurface(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    QWidget* content() const { return m_settings.content; }
    QScrollArea* scrollArea() const { return m_scroll; }
    // Where the surface is painted, below the overhang.
    QRect surfaceRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_settings.fixedHeight == 0; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    KitContext& m_kit;
    Settings m_settings;
    QScrollArea* m_scroll = nullptr;
};

} // namespace zanth
