#pragma once

#include "kit_context.h"

#include <QList>
#include <QWidget>

class QScrollArea;

namespace zanth {

// A dialog of elements that scroll over the blurred page: the window less its insets, rounded,
// with a transparent 56-pixel strip above and below the children; a tap on a strip closes it.
// Shown as a layer that fills the window (the layer brings the barrier and the blur).
class ZanthScrollDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr QMargins kInsets{24, 48, 24, 24};
    static constexpr int kStrip = 56;

    // Takes the children.
    ZanthScrollDialog(KitContext& kit, QList<QWidget*> children, QWidget* parent = nullptr);

    QScrollArea* scrollArea() const { return m_scroll; }
    QWidget* topStrip() const { return m_top; }
    QWidget* bottomStrip() const { return m_bottom; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    KitContext& m_kit;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_top = nullptr;
    QWidget* m_bottom = nullptr;
};

} // namespace zanth
