#pragma once

#include "zanth_messenger/models/voip/call_enums.h"

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QLabel;

namespace zanth {
class KitContext;
class ZanthCircularActivityIndicator;
class Avatar;
class GlyphIcon;
} // namespace zanth

namespace zanth::messenger::voip {
class CallSession;
class WrappedMediaStream;
} // namespace zanth::messenger::voip

namespace zanth::messenger {

class CallingPagePipView;

enum class CallButton { muteMicrophone, speaker, switchCamera, muteCamera, hangUp, answer };

// The buttons a call shows in its state, in their order on screen.
std::vector<CallButton> callButtonsFor(voip::CallState state, bool outgoing, bool video);
// Whole minutes, ":" and two-digit seconds; minutes are not wrapped into hours.
QString formatTalkDuration(std::chrono::seconds duration);
// The buttons are small in a connected call when the window is at most this wide.
int smallButtonsWidth(bool video);

class CallRoundButton;
class CallingPageStreamView;

// The call content: the other party (video, or avatar, name and talk duration), the own video in
// a tile, the hold notice and the buttons of the call's state. Floating, only the primary view.
class CallingPageContent : public QWidget {
    Q_OBJECT
public:
    CallingPageContent(KitContext& kit, std::shared_ptr<voip::CallSession> call, std::function<bool()> pinStored,
                       QWidget* parent = nullptr);
    ~CallingPageContent() override;

    void setFloating(bool floating);
    bool isFloating() const { return m_floating; }
    // Reads the session anew.
    void refresh();

    CallRoundButton* button(CallButton which) const;
    std::vector<CallButton> visibleButtons() const;
    bool buttonsSmall() const { return m_small; }

    // What the primary view shows now.
    struct PrimaryView {
        bool spinner = false;
        bool hold = false;
        bool placeholder = false;
        // A picture of the chosen stream is drawn, and how many pictures its renderer took.
        bool picture = false;
        qint64 frames = 0;
        bool localStream = false;
    };
    PrimaryView primaryView() const;
    // How many times the screen or a part of it was repainted, for the checks that it paints only
    // on a change.
    qint64 paints() const { return m_paints; }

Q_SIGNALS:
    // Something shown may have changed: a floating copy of the screen takes a new picture of it.
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();
    void press(CallButton which);
    void watchRenderers();
    void pictureArrived();
    void countPaint();
    QString ownName() const;

    KitContext& m_kit;
    std::shared_ptr<voip::CallSession> m_call;
    std::function<bool()> m_pinStored;
    bool m_floating = false;
    bool m_small = false;
    QWidget* m_primary = nullptr;
    ZanthCircularActivityIndicator* m_spinner = nullptr;
    QWidget* m_hold = nullptr;
    CallingPageStreamView* m_primaryStream = nullptr;
    QWidget* m_placeholder = nullptr;
    Avatar* m_avatar = nullptr;
    QWidget* m_micOff = nullptr;
    QWidget* m_bigMicOff = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_duration = nullptr;
    CallingPageStreamView* m_ownTile = nullptr;
    // The own avatar in the tile while the own camera gives no picture; rebuilt when the own name
    // becomes known.
    Avatar* m_ownAvatar = nullptr;
    QString m_ownAvatarName;
    CallRoundButton* m_minimise = nullptr;
    QWidget* m_buttonRow = nullptr;
    std::vector<CallRoundButton*> m_buttons;
    std::shared_ptr<void> m_notifiers;
    // The chosen stream's video is due but no picture came yet: the placeholder stands meanwhile.
    bool m_awaitingPicture = false;
    bool m_refreshPosted = false;
    bool m_rowBuilt = false;
    std::vector<CallButton> m_rowButtons;
    bool m_rowSmall = false;
    qint64 m_paints = 0;
    bool m_paintCounted = false;
};

// The call screen of one session inside its picture-in-picture frame. When it goes, the
// session is disposed.
class CallingPage : public QWidget {
    Q_OBJECT
public:
    CallingPage(KitContext& kit, std::shared_ptr<voip::CallSession> call, std::function<bool()> pinStored,
                QWidget* parent = nullptr);
    ~CallingPage() override;

    const std::shared_ptr<voip::CallSession>& call() const { return m_call; }
    CallingPagePipView* pipView() const { return m_pip; }
    CallingPageContent* content() const { return m_content; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::shared_ptr<voip::CallSession> m_call;
    CallingPagePipView* m_pip = nullptr;
    QPointer<CallingPageContent> m_content;
};

// The layer of the window that holds the call screen, over every page. One screen at a time.
class VoipOverlay {
public:
    // False (with the warning or error entry) when a screen is shown already or there is no layer.
    static bool showVoipOverlay(QWidget* layer, CallingPage* page);
    static void hideVoipOverlay();
    static CallingPage* shown();
};

} // namespace zanth::messenger
