#pragma once

#include "zanth_common/ui/bind/bind.h"
#include "zanth_quick_actions_wrap.h"

#include <QPixmap>
#include <QProperty>

#include <QVariantAnimation>
#include <vector>

class QGraphicsOpacityEffect;

namespace zanth {

class BackdropBlur;

namespace quick_actions_detail {

// A positioned part of the overlay: it glides to its place and fades, linearly in 70 ms (at once
// in the optimized mode). Input goes to the overlay, which hit-tests the parts.
class Part : public QWidget {
    Q_OBJECT
public:
    Part(KitContext& kit, QWidget* parent);

    // Where the part's box goes, in the overlay's coordinates.
    void moveBoxTo(QPointF target);
    QPointF boxPosition() const { return m_at; }
    void fadeTo(double opacity);
    double opacity() const { return m_opacity; }
    // The drawn box within the widget (the rest is room for a shadow).
    virtual QRectF boxRect() const { return rect(); }

protected:
    virtual QPointF shadowRoom() const { return {}; }
    // Applies the value now and after each change, for as long as this part lives.
    template <typename T, typename F> void follow(QBindable<T> bindable, F apply) {
        bind(this, bindable, std::move(apply));
    }
    KitContext& m_kit;

private:
    void applyOpacity(double opacity);
    void place();

    QPointF m_at;
    double m_opacity = 1;
    QVariantAnimation m_move;
    QVariantAnimation m_fade;
    QGraphicsOpacityEffect* m_effect = nullptr; // owned by this widget while set
};

} // namespace quick_actions_detail

// The lifted copy: a snapshot of the replacement or the child, at the child's place plus the scroll.
class ZanthQuickActionsWrap::Activator : public quick_actions_detail::Part {
    Q_OBJECT
public:
    Activator(KitContext& kit, ZanthQuickActionsWrapStateLocal& state, QWidget* parent);
    const QPixmap& snapshot() const { return m_snapshot; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void takeSnapshot();
    ZanthQuickActionsWrapStateLocal& m_state;
    QWidget* m_inner = nullptr;
    QPixmap m_snapshot;
};

// The box of quick actions: 250 wide, one 52-px row per action with dividers between.
class ZanthQuickActionsWrap::Actions : public quick_actions_detail::Part {
    Q_OBJECT
public:
    static constexpr int kWidth = 250;
    static constexpr int kRowHeight = 52;
    static constexpr int kDivider = 1;
    static constexpr char const* backTitle = "Назад...";

    Actions(KitContext& kit, ZanthQuickActionsWrapStateLocal& state, QWidget* parent);

    int rowCount() const { return int(m_rows.size()); }
    QString rowTitle(int row) const;
    // In this widget's coordinates.
    QRect rowRect(int row) const;
    int rowAt(QPoint point) const;
    QColor labelColour(int row) const;
    int highlightedRow() const { return m_highlight; }
    void setHighlightedRow(int row);
    // The row's tap: a sub-list, or the closing and the row's own callback.
    void tapRow(int row);
    QColor fillColour() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    ZanthQuickActionsWrapStateLocal& m_state;
    QList<ZanthQuickActionData> m_rows;
    // One readable item a row, over its painted place.
    QList<QWidget*> m_items;
    QList<QWidget*> m_icons;
    int m_highlight = -1;
};

// The strip of reactions: five and the expand button, or all fourteen in rows of seven.
class ZanthQuickActionsWrap::Reactions : public quick_actions_detail::Part {
    Q_OBJECT
public:
    static constexpr int kPerRow = 7;
    static constexpr int kRowGap = 12;
    static constexpr double kEmojiPx = 28;
    static constexpr char32_t expandGlyph = 59412;

    struct Button {
        QString emoji; // empty: the expand button
        QRectF rect;   // in this widget's coordinates
    };

    Reactions(KitContext& kit, ZanthQuickActionsWrapStateLocal& state, QWidget* parent);

    const QList<Button>& buttons() const { return m_buttons; }
    int buttonAt(QPointF point) const;
    int highlightedButton() const { return m_highlight; }
    void setHighlightedButton(int index);
    // 14 from a window 400 px wide, else 8.
    double spacing() const;
    // Each row's emoji, in order ("" for the expand button).
    QList<QStringList> rows() const;
    QRectF boxRect() const override;

    QSize sizeHint() const override;

protected:
    QPointF shadowRoom() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    QSizeF boxSize() const;
    ZanthQuickActionsWrapStateLocal& m_state;
    QList<Button> m_buttons;
    int m_highlight = -1;
};

// The overlay over the whole window: the blurred, tinted page, the copy, the actions box and the
// strip. It takes all input: taps on the parts, drags and the wheel for the scroll, a tap beside
// them to close.
class ZanthQuickActionsWrap::Overlay : public QWidget {
    Q_OBJECT
public:
    static constexpr double kSigma = 8;

    Overlay(KitContext& kit, ZanthQuickActionsWrapStateLocal& state, QWidget* parent = nullptr);

    BackdropBlur* backdrop() const { return m_backdrop; }
    Activator* activator() const { return m_activator; }
    Actions* actions() const { return m_actions; }
    // Null without reactions.
    Reactions* reactions() const { return m_reactions; }

    // The long press going on: highlights what is under the pointer, and on release picks it once
    // the threshold has been passed. Window coordinates.
    void hoverAt(QPoint windowPos);
    void dropAt(QPoint windowPos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Hit { none, activator, actionsBox, row, strip, reaction, expand };
    struct Target {
        Hit hit = Hit::none;
        int index = -1;
    };
    Target targetAt(QPoint local) const;
    void tap(const Target& target);

    KitContext& m_kit;
    QPointer<ZanthQuickActionsWrapStateLocal> m_state;
    BackdropBlur* m_backdrop = nullptr;
    Activator* m_activator = nullptr;
    Actions* m_actions = nullptr;
    Reactions* m_reactions = nullptr;
    // The pan of a press inside the overlay.
    bool m_pressed = false;
    bool m_panned = false;
    QPointF m_pressPos;
    QPointF m_lastPos;
    qint64 m_lastMoveMs = 0;
    double m_velocity = 0;
};

} // namespace zanth
