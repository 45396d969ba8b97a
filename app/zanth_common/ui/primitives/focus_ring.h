#pragma once

#include <QObject>
#include <QPainterPath>
#include <QRectF>
#include <QWidget>

#include <functional>

class QPainter;
class QWidget;

namespace zanth {

// Whether a control shows that it has the focus: only when the focus came by keyboard (Tab,
// Shift+Tab, a shortcut, or given back after a keyboard-driven dialog), never after a mouse press
// on it. attach() watches the control's focus and presses and repaints it when that changes; the
// control calls paint() at the end of its own paintEvent.
class FocusRing : public QObject {
    Q_OBJECT
public:
    static constexpr double kWidth = 2;

    static void attach(QWidget* control);
    // For a control whose children cover its own paint (a card around its content): the ring
    // is drawn by a child laid over them, in shape of the control's rectangle, shown only while
    // the ring is.
    static void attachOverOwnChildren(QWidget* control, std::function<QPainterPath(const QRectF&)> shape);
    static bool shows(const QWidget* control);
    // Shows the ring without the focus (the gallery's "focused" state, several at once).
    static void setForced(QWidget* control, bool forced);
    // A 2-px ring in the palette's Highlight (the theme's accent) inside shape.
    // `gap`: a part of the shape's edge the ring leaves open (an outlined field's label notch).
    static void paint(QPainter& painter, const QWidget* control, const QPainterPath& shape,
                      const QRectF& gap = {});
    // The same around the control's rectangle with corners of radius.
    static void paint(QPainter& painter, const QWidget* control, double radius = 4);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FocusRing(QObject* parent) : QObject(parent) {}
};

// The ring of a part of a control that keeps the focus itself (the current row of a list, the
// current message of a timeline): laid over that part, above the rows, shown while the control
// shows its ring. The control places it and calls follow() when the part or the focus changed.
class FocusMark : public QWidget {
    Q_OBJECT
public:
    FocusMark(QWidget* control, QWidget* parent);
    // The part in the parent's coordinates; an empty one hides the mark.
    void setArea(const QRect& area);
    void follow();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_control;
    QRect m_area;
};

} // namespace zanth
