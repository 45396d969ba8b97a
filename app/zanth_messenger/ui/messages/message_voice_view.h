#pragma once

#include "message_card_views.h"

#include <QMargins>
#include <QWidget>

#include <functional>

namespace zanth {
class KitContext;
class TextView;
} // namespace zanth

namespace zanth::messenger {

// A voice message with a transcript: the player row as the header of a tile whose trailing
// toggle shows or hides the transcript under it. Whether it is shown belongs to the message's
// player state, so the view starts as it is told and reports each toggle.
class MessageVoiceView : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        MessageMediaView::Settings player;
        QString transcript;
        bool transcriptShown = false;
        std::function<void(bool shown)> onShowText;
    };
    // The toggle's box and its inner margins.
    static constexpr int kToggleWidth = 40;
    static constexpr int kToggleRadius = 16;
    static constexpr QMargins speechEdgeInsets{8, 4, 8, 4};
    // The toggle's width and the space before it, taken from the waveform.
    static constexpr int kToggleReserve = 56;

    MessageVoiceView(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    MessageMediaView* player() const { return m_player; }
    TextView* transcript() const { return m_transcript; }
    bool isTranscriptShown() const { return m_shown; }
    void setTranscriptShown(bool shown);
    // Where the toggle lies at the current width.
    QRectF toggleRect() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int headerHeight() const;
    void place();

    KitContext& m_kit;
    std::function<void(bool)> m_onShowText;
    QColor m_colour;
    bool m_mine = false;
    bool m_shown = false;
    MessageMediaView* m_player = nullptr;
    TextView* m_transcript = nullptr;
    QWidget* m_toggleMark = nullptr;
};

} // namespace zanth::messenger
