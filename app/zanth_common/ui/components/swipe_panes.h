#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractScrollArea;
class QVariantAnimation;

namespace zanth {

// Actions hidden at a row's sides: the row slides aside and uncovers a pane of one button. A
// sideways mouse drag past 8 px or a horizontal wheel opens a pane, Escape or a scroll of the list
// closes it. Dragging on past the threshold runs the pane's action and the row springs back: the
// row is never dismissed. By keyboard, Left on the row (or focusPane) uncovers the end pane and
// Right the start one, with the focus on the pane's button: Enter or Space runs it, Escape or the
// opposite arrow closes it, and either way the focus goes back where it came from.
class SwipePanes : public QWidget {
    Q_OBJECT
public:
    enum class Side { none, start, end };

    struct Pane {
        QColor colour;
        char32_t icon = 0;
        std::function<void()> onPress;
        QString semanticLabel;
    };

    struct Settings {
        std::optional<Pane> start; // uncovered on the left as the row moves right
        std::optional<Pane> end;   // uncovered on the right as the row moves left
        double extent = 0.2;       // a pane's width as a part of the row's
        double threshold = 0.5;    // past this part of the width a drag runs the action
    };

    static constexpr int kDragStart = 8;
    static constexpr int kSpringMs = 300;
    static constexpr int kOpenMs = 200;

    // Takes the child; it fills the row and moves over the panes.
    SwipePanes(QWidget* child, Settings settings, QWidget* parent = nullptr);
    ~SwipePanes() override;

    // New panes for a reused row: an open pane closes at once.
    void setSettings(Settings settings);
    const Settings& settings() const { return m_settings; }
    QWidget* child() const { return m_child; }

    // Where the row stands: positive with the start pane uncovered, negative with the end one.
    double offset() const { return m_offset; }
    Side openSide() const;
    bool isAnimating() const;
    void open(Side side, bool animate = true);
    void close(bool animate = true);
    // Opens the pane and gives its button the focus; false when that side has no pane.
    bool focusPane(Side side);
    // The pane's focusable button, there while that pane is uncovered by keyboard; else null.
    QWidget* paneButton(Side side) const;
    // Closes the panes whenever the list scrolls.
    void closeOnScroll(QAbstractScrollArea* area);
    // A pane's button as drawn now, in this widget; empty while covered.
    QRect paneRect(Side side) const;
    // Asked when a drag would start: false leaves the press to the child (its long-press menu
    // is open, say).
    void setDragAllowed(std::function<bool()> allowed) { m_dragAllowed = std::move(allowed); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A sideways drag took the press: what the child started with it (a long press) ends.
    void dragStarted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    class PaneButton;
    void setOffset(double offset);
    void leavePane(Side side, bool run);
    void animateTo(double target, int ms);
    void finishDrag();
    void runPane(Side side);
    double paneWidth() const;
    double clampOffset(double offset) const;
    const Pane* pane(Side side) const;

    Settings m_settings;
    QWidget* m_child;
    double m_offset = 0;
    QVariantAnimation* m_animation;
    bool m_pressed = false;
    bool m_dragging = false;
    std::function<bool()> m_dragAllowed;
    QPointF m_pressAt;
    double m_pressOffset = 0;
    QList<QPointer<QAbstractScrollArea>> m_scrollAreas;
    PaneButton* m_button = nullptr;
    Side m_buttonSide = Side::none;
    QPointer<QWidget> m_returnFocus;
};

} // namespace zanth
