#pragma once

#include "zanth_common/stores/voice_record_state.h"

#include <QPointer>
#include <QTemporaryFile>
#include <QWidget>

#include <functional>
#include <memory>

namespace zanth {
class AudioPlayer;
class AudioPlayerState;
class KitContext;
class TextView;
class Waveform;
} // namespace zanth

namespace zanth::messenger {

class RoomState;

// A finished recording, to be listened to before it is sent: a green pill with play/pause, the
// waveform and the time left. The recorder keeps only the bytes, so the preview writes them to a
// file of its own, which goes with the preview. Without a player, or when that file cannot be
// written, it only shows.
class VoicePreview : public QWidget {
    Q_OBJECT
public:
    using MakePlayer = std::function<std::unique_ptr<AudioPlayer>()>;

    // `folder` empty: the recorder's private folder.
    VoicePreview(KitContext& kit, VoiceRecordResult result, MakePlayer makePlayer, QString folder = {},
                 QWidget* parent = nullptr);
    ~VoicePreview() override;

    AudioPlayerState* player() const { return m_player.get(); }
    // The file the player plays; empty when there is none.
    QString filePath() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void follow();

    KitContext& m_kit;
    VoiceRecordResult m_result;
    std::unique_ptr<AudioPlayerState> m_player;
    std::shared_ptr<QTemporaryFile> m_file;
    Waveform* m_waveform = nullptr;
    TextView* m_remaining = nullptr;
    QWidget* m_icon = nullptr;
};

// The input row's place while a voice message is recorded or waits to be sent: during the
// recording stop, "Отмена" and the running timer (red over the last ten seconds); after it delete
// and the preview; in both the send button. It follows the app-wide recorder.
class RoomVoiceActions : public QWidget {
    Q_OBJECT
public:
    // `makePlayer` none: the preview plays through the room's voice store's player.
    RoomVoiceActions(KitContext& kit, RoomState& state, VoiceRecordState& recorder,
                     VoicePreview::MakePlayer makePlayer = {}, QWidget* parent = nullptr);

    // Recording, or a recording waits to be sent.
    bool shown() const;
    QWidget* stopButton() const { return m_stop; }
    QWidget* cancelButton() const { return m_cancel; }
    TextView* timer() const { return m_timer; }
    QWidget* deleteButton() const { return m_delete; }
    QWidget* sendButton() const { return m_send; }
    VoicePreview* preview() const { return m_preview; }

private:
    void apply();

    KitContext& m_kit;
    QPointer<RoomState> m_state;
    QPointer<VoiceRecordState> m_recorder;
    VoicePreview::MakePlayer m_makePlayer;
    QWidget* m_recording = nullptr;
    QWidget* m_recorded = nullptr;
    QWidget* m_stop = nullptr;
    QWidget* m_cancel = nullptr;
    TextView* m_timer = nullptr;
    QWidget* m_delete = nullptr;
    QWidget* m_send = nullptr;
    VoicePreview* m_preview = nullptr;
    std::optional<VoiceRecordResult> m_previewed;
};

} // namespace zanth::messenger
