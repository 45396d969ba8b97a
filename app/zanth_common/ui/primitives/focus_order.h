#pragma once

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace zanth {

// The widgets Tab stops at inside root (shown, enabled, taking Tab), in the order Tab visits
// them, starting at the one that reads first.
QList<QWidget*> tabStops(QWidget* root);

// Where Tab goes against the reading order inside root: back up within one column, or leftwards
// within one line. One text per step, naming both widgets; empty when Tab reads like the page.
QStringList tabOrderFaults(QWidget* root);

// A control floating over the page (a button standing over a list's lower rows) carries this
// property: it reads after what it floats over, so as the last stops it is no fault wherever it
// stands; anywhere else in the order it is judged like any other.
inline constexpr const char* kReadsLastProperty = "zanthReadsLast";
void markReadsLast(QWidget* widget);

// A modal layer whose Tab goes round its own controls in reading order and never leaves it:
// while it shows, its controls are the only stops.
void markTabRing(QWidget* widget);

// Qt puts a widget made after its neighbours at the end of the Tab order. A widget rebuilt in
// place (a button made anew when its state changes) calls this to take its place again: after
// the last widget before it in the window's tree that takes the focus, or, when that one is a
// part of a control that chains its parts in an order of its own, after that control's last stop.
void keepTabOrderOfTree(QWidget* widget);

// Tab goes through the parts (and what each holds) in the order given, wherever the first one is;
// a missing part is passed over.
void chainTabOrder(const QList<QWidget*>& parts);

// The same, right after anchor (itself a Tab stop, never taken apart): a list's rows follow the
// list, wherever they were made.
void chainTabOrderAfter(QWidget* anchor, const QList<QWidget*>& parts);

// A control whose Escape does something of its own (a timeline giving the focus back to its
// field) carries this property: the page's "back" on Escape passes it by.
inline constexpr const char* kOwnEscapeProperty = "zanthOwnEscape";

// The keyboard's place inside a control about to be made anew (a row of tabs rebuilt once one of
// them is chosen): restore() gives the focus to the stop of the same class, object name and
// accessible name in what replaces it, with its ring when the ring showed. Without it the focus
// goes with the deleted stop, and the next Tab starts again at the window's first.
class FocusAcrossRebuild {
public:
    explicit FocusAcrossRebuild(const QWidget* old);
    // False when the focus was not inside the old control or nothing like its stop was made.
    bool restore(QWidget* made) const;
    // For a stop whose name changes with what it shows (a favourite's "В избранное" and "Убрать из
    // избранного"): the focus goes to it when the old control held the focus.
    bool restoreTo(QWidget* stop) const;

private:
    bool m_held = false;
    bool m_ring = false;
    QByteArray m_class;
    QString m_objectName;
    QString m_accessibleName;
};

// Where the focus goes back when a dialog, sheet or menu closes: the control that opened it;
// when that is gone or hidden, the Tab stop nearest where it stood inside its nearest ancestor
// that still shows (a row's list once the row was recycled, the page once its list went).
class FocusReturn {
public:
    FocusReturn() = default;
    // Ancestors at and above `boundary` (a layer's frame) are not neighbours: what opened that
    // frame, `fallback`, is asked instead.
    explicit FocusReturn(QWidget* control, const QWidget* boundary = nullptr,
                         std::shared_ptr<const FocusReturn> fallback = nullptr);

    QWidget* control() const { return m_control; }
    // Gives the focus back, never to a widget inside `apart` (the layers); false when nothing of
    // it is left to take it.
    bool restore(const QWidget* apart = nullptr) const;

private:
    QPointer<QWidget> m_control;
    QList<QPointer<QWidget>> m_ancestors; // nearest first
    QPoint m_at;                          // the control's centre, in its window
    std::shared_ptr<const FocusReturn> m_fallback;
};

} // namespace zanth
