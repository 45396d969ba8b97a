#pragma once

#include "lock_screen_state_local.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/text_style.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace zanth {

class InkSurface;
class LeftIllustrationWrap;
class LockScreenCodePanel;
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

    LockScreen(KitContext& kit, Settings settings, QWidget* parent = nullptr);
    ~LockScreen() override;

    LockScreenStateLocal& store() { return *m_store; }
    LockScreenMode mode() const { return m_settings.mode; }
    // The top-left spot and what the corner builder put there (null without one).
    QWidget* corner() const { return m_corner; }
    bool isWideLayout() const { return m_wide; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildContent();
    void refresh();
    void chooseLayout();
    void placeOverlays();

    KitContext& m_kit;
    Settings m_settings;
    LockScreenStateLocal* m_store = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_column = nullptr;
    QVBoxLayout* m_contentLayout = nullptr;
    QWidget* m_wideSpacer = nullptr;
    LeftIllustrationWrap* m_wrap = nullptr;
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
