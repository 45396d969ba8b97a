#pragma once

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/utils/timers.h"
#include "zanth_quick_actions_wrap_state_local.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {

class ZanthScaleWrapper;

// The context menu of the kit: a long press (320 ms) or a right click on the child lifts a copy of
// it into a full-window overlay over the blurred page, with the quick actions under it and, where
// allowed, the reactions above. After a long press the same press goes on: sliding onto a row or a
// reaction and lifting there picks it once the pointer has been more than 35 px from where it
// went down.
class ZanthQuickActionsWrap : public QWidget {
    Q_OBJECT
public:
    class Overlay;
    class Activator;
    class Actions;
    class Reactions;

    struct Settings {
        // Shown in the copy instead of the child; taken.
        QWidget* activatorReplacement = nullptr;
        QList<ZanthQuickActionData> actions;
        bool isReactions = false;
        std::function<void(const QString&)> onSelectReaction;
        QPointF actionsOffset;
        // The part of the wrap's parent the copy lifts, in the parent's coordinates, where the
        // child is only the inside of what is drawn around it (a message's content inside its
        // bubble and sender line): the copy is that part as drawn, lifted from its place. None:
        // the child alone.
        std::function<QRect()> liftedArea;
    };

    ZanthQuickActionsWrap(KitContext& kit, QWidget* child, Settings settings,
                          ZanthQuickActionsWrapStateLocal::Environment environment,
                          QWidget* parent = nullptr);
    ~ZanthQuickActionsWrap() override;

    ZanthQuickActionsWrapStateLocal& state() { return *m_state; }
    // New actions for the next opening, for an item that is shown again with other content (a
    // recycled row of a list).
    void setActions(QList<ZanthQuickActionData> actions);
    QWidget* child() const { return m_child; }
    // The overlay while it is shown, else null.
    // Out of line: the overlay's class is complete only where the wrap is built.
    Overlay* overlay() const;
    // True between a long press and its release.
    bool isHoldingPress() const { return m_holding; }
    // The press became something else (a sideways drag of the row): no long press comes of it.
    void cancelPress();
    // Opens the actions as the Menu key does (a list that keeps the focus itself asks for them).
    void openByKeyboard();
    // While the overlay shows the lifted area's copy: the parent leaves that area blank, as the
    // wrap leaves its child's place.
    bool isLifted() const { return m_lifted; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // The Menu key or Shift+F10 on the item or inside it opens its actions.
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onPress(const QMouseEvent& event);
    // Scrolls the nearest list holding the wrap so that the wrap shows whole (its top when taller).
    void scrollIntoView();
    void onLongPress();
    void showOverlayChanged(bool shown);
    std::optional<QRect> liftedArea() const;
    std::shared_ptr<OverlayEntry> makeEntry();

    KitContext& m_kit;
    QPointer<QWidget> m_child;
    QPointer<QWidget> m_replacement;
    std::function<QRect()> m_liftedArea;
    // The lifted area's picture, taken as the overlay opens; shown in the copy.
    QWidget* m_liftedCopy = nullptr;
    bool m_lifted = false;
    QList<ZanthQuickActionData> m_actions;
    ZanthQuickActionsWrapStateLocal* m_state = nullptr;
    ZanthScaleWrapper* m_scale = nullptr;
    QPointer<Overlay> m_overlay;
    TimerPtr m_longPress;
    bool m_holding = false;
};

} // namespace zanth
