#pragma once

#include "lock_screen_state_local.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/text_style.h"

#include <QPixmap>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace zanth {

class InkSurface;
class LeftIllustrationWrap;
class LockScreenCodePanel;
class SnapshotScaleEffect;
class TextView;
class ZanthIconButton;

// The screen a PIN is typed on, on the physical keyboard only: a new one twice (set mode) or the
// stored one once (check mode). The page that shows it decides what a code means. Its store is
// made with it and disposed with it.
class LockScreen : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        LockScreenMode mode = LockScreenMode::checkPin;
        QString title;
        QString repeatTitle;
        std::optional<TextStyle> titleStyle;
        // Above the code, followed by 12 pixels; taken.
        QWidget* header = nullptr;
        LockScreenStateLocal::Callbacks callbacks;
        bool showHintButton = false;
        std::function<void()> hintButtonOnPressed;
        std::function<void()> exitButtonOnPressed;
        // What goes into the top-left corner (the hidden request-log button); made with the screen.
        std::function<QWidget*(QWidget* parent)> cornerBuilder;
    };

    static constexpr int kWideWindow = 640;
    // The first entry and the repeat entry replace each other by a scale, linear in time: the
    // one going shrinks to nothing while the one coming grows from nothing.
    static constexpr int kPanelSwitchMs = 250;

    LockScreen(KitContext& kit, Settings settings, QWidget* parent = nullptr);
    ~LockScreen() override;

    LockScreenStateLocal& store() { return *m_store; }
    LockScreenMode mode() const { return m_settings.mode; }
    // The top-left spot and what the corner builder put there (null without one).
    QWidget* corner() const { return m_corner; }
    bool isWideLayout() const { return m_wide; }
    // "pinPanel" or "repeatPinPanel": the entry on screen, or coming while the switch runs.
    QString shownPanelKey() const;
    bool isSwitchingPanel() const { return m_switch.state() == QAbstractAnimation::Running; }
    // The scales of the entry coming and the one going; 1 and 0 when no switch runs.
    double incomingPanelScale() const { return m_switchProgress; }
    double outgoingPanelScale() const { return 1.0 - m_switchProgress; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildContent();
    void refresh();
    void chooseLayout();
    void placeOverlays();
    void startPanelSwitch(QPixmap outgoing);
    void applyPanelSwitch(double progress);

    KitContext& m_kit;
    Settings m_settings;
    LockScreenStateLocal* m_store = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_column = nullptr;
    QVBoxLayout* m_contentLayout = nullptr;
    QWidget* m_wideSpacer = nullptr;
    LeftIllustrationWrap* m_wrap = nullptr;
    QWidget* m_pinPanel = nullptr;
    QWidget* m_outgoingPanel = nullptr;
    QPixmap m_outgoingSnapshot;
    SnapshotScaleEffect* m_incomingEffect = nullptr; // owned by m_pinPanel while set
    QVariantAnimation m_switch;
    double m_switchProgress = 1.0;
    double m_switchProgressOut = 0.0;
    bool m_shownRepeat = false;
    TextView* m_title = nullptr;
    TextView* m_repeatTitle = nullptr;
    LockScreenCodePanel* m_codePanel = nullptr;
    InkSurface* m_hintButton = nullptr;
    QWidget* m_errorText = nullptr;
    QWidget* m_attemptsText = nullptr;
    TextView* m_attemptsLine = nullptr;
    ZanthIconButton* m_exitButton = nullptr;
    QWidget* m_corner = nullptr;
    bool m_wide = false;
    bool m_layoutChosen = false;
};

} // namespace zanth
