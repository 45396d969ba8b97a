#pragma once

#include "drag_scroll_state_local.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace zanth {

// An invisible edge zone of a scrolling view: while a dragged item of its MIME type hovers over it
// the view steps towards that edge; a drop hands the item to the store's accept callback. Drags
// of other types pass over it unnoticed. The store is not owned.
class DragScroll : public QWidget {
    Q_OBJECT
public:
    DragScroll(QString mimeType, TypeScroll type, DragScrollStateLocal& state, QWidget* child = nullptr,
               QWidget* parent = nullptr);

    TypeScroll type() const { return m_type; }
    QSize sizeHint() const override;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_mimeType;
    TypeScroll m_type;
    QPointer<DragScrollStateLocal> m_state;
    QWidget* m_child = nullptr;
    bool m_hovered = false;
};

} // namespace zanth
