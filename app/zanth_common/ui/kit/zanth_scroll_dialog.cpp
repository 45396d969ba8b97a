/*
 * Stacks a strip, the given children and a second strip in one column and puts that column in a
 * scroll area inset from the dialog's edges. The strips belong to the scrolled column, so they
 * move with the children. A left click on either runs the same callback, which calls modalPop()
 * for this dialog.
 */
#include "zanth_scroll_dialog.h"

#include "zanth_common/ui/primitives/decoration.h"
#include "zanth_overlay_host.h"

#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <functional>

namespace zanth {

namespace {

class Strip : public QWidget {
public:
    explicit Strip(std::function<void()> onTap) : m_onTap(std::move(onTap)) {
        setFixedHeight(ZanthScrollDialog::kStrip);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Acts on a release inside the strip, so a press can be called off by dragging away.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onTap();
    }
    // QWidget ignores a press by default, which passes it on to the parent; accepting it keeps it
    // on the strip.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }

private:
    std::function<void()> m_onTap;
};

} // namespace

ZanthScrollDialog::ZanthScrollDialog(KitContext& kit, QList<QWidget*> children, QWidget* parent)
    : QWidget(parent), m_kit(kit) {
    setAttribute(Qt::WA_TranslucentBackground);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* body = new QWidget;
    body->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const auto close = [this] { modalPop(m_kit, this); };
    m_top = new Strip(close);
    column->addWidget(m_top);
    for (QWidget* child : children)
        column->addWidget(child);
    m_bottom = new Strip(close);
    column->addWidget(m_bottom);
    // Spare height collects here instead of stretching the children.
    column->addStretch();
    m_scroll->setWidget(body);
    // The children stand on the blurred page itself.
    body->setAutoFillBackground(false);
}

void ZanthScrollDialog::resizeEvent(QResizeEvent*) {
    const QRect area = rect().marginsRemoved(kInsets);
    m_scroll->setGeometry(area);
    // The mask is in the scroll area's own coordinates, hence the origin (0, 0). A dialog of 400 x
    // 800 leaves an area of 352 x 728.
    const QPainterPath shape = decoration::shape(QRectF(QPointF(0, 0), area.size()), CornerRadii::all(16));
    m_scroll->setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

} // namespace zanth
