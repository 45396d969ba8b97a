/*
 * Shows the controls of a voice message while it is recorded and while the result waits to be
 * sent. RoomVoiceActions listens to the recorder and in apply() switches between a recording row
 * and a recorded row, with the send button beside both. The buttons only call the store; the rows
 * follow when the recorder's values change. For a finished recording it builds a VoicePreview,
 * which writes the bytes to a temporary file and plays them from there, and which keeps that file
 * until its player is disposed of.
 */
#include "room_voice_actions.h"

#include "zanth_common/services/platform/audio_player.h"
#include "zanth_common/stores/audio_player_state.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/content/waveform.h"
#include "zanth_common/ui/kit/flat_text_button.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/pages/room/room_media_actions.h"
#include "zanth_messenger/stores/room_state.h"
#include "zanth_messenger/stores/room_voice_state.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace zanth::messenger {

namespace {

constexpr char32_t kVoiceSendGlyph = 59403;
constexpr char32_t kVoiceDeleteGlyph = 59486;

// A 36 disc with a drawn mark: the stop square, or play and pause.
class VoiceDiscMark final : public QWidget {
public:
    enum class Mark { stop, play, pause };

    // An empty onTap makes the mark a mere picture, without the hand cursor or a reaction to
    // clicks; VoicePreview uses it so.
    VoiceDiscMark(Mark mark, QColor disc, QColor ink, int side, std::function<void()> onTap)
        : m_mark(mark), m_disc(disc), m_ink(ink), m_onTap(std::move(onTap)) {
        setFixedSize(side, side);
        if (m_onTap)
            setCursor(Qt::PointingHandCursor);
    }
    void setMark(Mark mark) {
        m_mark = mark;
        update();
    }

protected:
    // The marks have fixed sizes around the centre and do not scale with the widget's side.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // A fully transparent disc is skipped, which leaves the bare mark on whatever lies behind
        // it.
        if (m_disc.alpha() > 0) {
            painter.setBrush(m_disc);
            painter.drawEllipse(rect());
        }
        painter.setBrush(m_ink);
        const QPointF c = QRectF(rect()).center();
        switch (m_mark) {
        case Mark::stop:
            painter.drawRoundedRect(QRectF(c.x() - 7, c.y() - 7, 14, 14), 2, 2);
            break;
        case Mark::play: {
            QPainterPath triangle;
            // The points lie 5 left and 8 right of the centre. Their mean is (-5 - 5 + 8) / 3,
            // about -0.7, so the triangle looks centred where an evenly placed one would seem
            // shifted left.
            triangle.moveTo(c.x() - 5, c.y() - 8);
            triangle.lineTo(c.x() + 8, c.y());
            triangle.lineTo(c.x() - 5, c.y() + 8);
            triangle.closeSubpath();
            painter.drawPath(triangle);
            break;
        }
        case Mark::pause:
            // Two bars 5 wide, from -7 to -2 and from 2 to 7, leave a gap of 4 around the centre.
            painter.drawRect(QRectF(c.x() - 7, c.y() - 8, 5, 16));
            painter.drawRect(QRectF(c.x() + 2, c.y() - 8, 5, 16));
            break;
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && m_onTap && rect().contains(event->position().toPoint()))
            m_onTap();
    }

private:
    Mark m_mark;
    QColor m_disc;
    QColor m_ink;
    std::function<void()> m_onTap;
};

// Sets one string as both object name and accessible name: "StopVoiceRecord" becomes
// "@idStopVoiceRecord".
void voiceLabelled(QWidget* widget, const char* name) {
    const QString label = QStringLiteral("@id") + QLatin1String(name);
    widget->setObjectName(label);
    widget->setAccessibleName(label);
}

} // namespace

namespace {

// The recording's bytes in a file only this user may read; none when it cannot be written.
std::shared_ptr<QTemporaryFile> writtenPreviewFile(const QByteArray& bytes, QString folder) {
    // An empty folder means the recorder's private one; if that is empty too, or there are no
    // bytes, there is no file and so no playback.
    if (folder.isEmpty())
        folder = VoiceRecordState::privateRecordingsFolder();
    if (folder.isEmpty() || bytes.isEmpty())
        return nullptr;
    // Qt replaces the XXXXXX with a unique part and keeps the .wav ending. The file is removed
    // when its last shared owner goes.
    auto file = std::make_shared<QTemporaryFile>(folder + QStringLiteral("/preview-XXXXXX.wav"));
    // A short write counts as a failure, and the flush brings out errors that buffering would
    // hide, such as a full disk.
    if (!file->open() || file->write(bytes) != bytes.size() || !file->flush()) {
        qWarning() << "the voice preview's file was not written:" << file->errorString();
        return nullptr;
    }
    // Closing lets the player open the file by name; a QTemporaryFile stays on disk until the
    // object is destroyed.
    file->close();
    return file;
}

} // namespace

// Works in two forms: with a player and a file it can be played, and without either it still shows
// the waveform, at zero progress and with no time.
VoicePreview::VoicePreview(KitContext& kit, VoiceRecordResult result, MakePlayer makePlayer, QString folder,
                           QWidget* parent)
    : QWidget(parent), m_kit(kit), m_result(std::move(result)) {
    setObjectName(QStringLiteral("VoicePreview"));
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(4);
    auto* icon = new VoiceDiscMark(VoiceDiscMark::Mark::play, QColor(Qt::transparent), QColor(Qt::white), 24, {});
    // The icon and the waveform let clicks through, so the whole pill acts as one button.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    voiceLabelled(icon, "PlayVoiceRecord");
    m_icon = icon;
    row->addWidget(icon);
    m_waveform = new Waveform(m_result.waveform, 0, QColor(Qt::white));
    m_waveform->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_waveform, 1);
    m_remaining = new TextView(QString(), kit.theme().text(TextRole::bodyMedium).withColour(QColor(Qt::white)));
    m_remaining->setAlignment(Qt::AlignRight);
    // 35 for the digits and 8 for the two side margins of 4; the fixed width keeps the waveform
    // from changing its size as the time runs.
    m_remaining->setFixedWidth(35 + 8);
    m_remaining->setContentsMargins(4, 0, 4, 0);
    voiceLabelled(m_remaining, "TimeVoiceRecord");
    row->addWidget(m_remaining);
    // The factory may be empty or may return null. The file is written only when there is a player
    // to read it.
    std::unique_ptr<AudioPlayer> platform = makePlayer ? makePlayer() : nullptr;
    if (platform)
        m_file = writtenPreviewFile(m_result.bytes, std::move(folder));
    if (platform && m_file) {
        // A duration of zero or less is passed on as unknown instead of as a real length.
        const std::int64_t ms = m_result.duration.count();
        m_player = std::make_unique<AudioPlayerState>(std::move(platform),
                                                      ms > 0 ? std::optional<qint64>(ms) : std::nullopt);
        AudioPlayerState* player = m_player.get();
        // The source is set only after initialize() has finished, so the order of the two awaits
        // matters. The path is copied into the task.
        spawn(player,
              [player, path = m_file->fileName()]() -> QCoro::Task<void> {
                  auto starting = player->initialize();
                  co_await std::move(starting);
                  auto sourcing = player->setFileSource(path);
                  co_await std::move(sourcing);
              },
              "VoicePreview: player");
        // follow() redraws mark, progress and time whenever playing starts or stops or the
        // position moves.
        bindAll(this, {player->bindableIsPlaying(), player->bindableCompletedMs()}, [this] { follow(); });
    } else {
        follow();
    }
}

// Disposal is asynchronous and outlasts this widget. The player is therefore released from its
// unique_ptr and deleted by the task itself, after dispose() has finished.
VoicePreview::~VoicePreview() {
    if (m_player) {
        AudioPlayerState* player = m_player.release();
        player->setParent(nullptr);
        // The file stays until its player has let go of it.
        spawn(player, [player, file = m_file]() -> QCoro::Task<void> {
            auto disposing = player->dispose();
            co_await std::move(disposing);
            player->deleteLater();
        }, "VoicePreview: dispose");
    }
}

// Empty when no file was written; otherwise the name stays known although the file is closed.
QString VoicePreview::filePath() const {
    return m_file ? m_file->fileName() : QString();
}

void VoicePreview::follow() {
    const bool playing = m_player && m_player->isPlaying();
    // The cast holds because m_icon is set once, in the constructor, to a VoiceDiscMark.
    static_cast<VoiceDiscMark*>(m_icon)->setMark(playing ? VoiceDiscMark::Mark::pause : VoiceDiscMark::Mark::play);
    m_waveform->setProgress(m_player ? m_player->completedPercent() : 0);
    const std::optional<QString> remaining = m_player ? m_player->remainingTime() : std::nullopt;
    m_remaining->setText(remaining.value_or(QString()));
    // Hidden rather than left blank when the player knows no remaining time, or when there is no
    // player.
    m_remaining->setVisible(remaining.has_value());
}

void VoicePreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor pill = qcolor(m_kit.theme().colors().brandGreen);
    pill.setAlphaF(0.6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(pill);
    // The half-pixel inset keeps the smoothed edge inside the widget. At a height of 40 the box is
    // 39 high and its radius 19.5, a full pill.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
}

// Other buttons, and a preview without a player, go to the base class, which ignores the event so
// that a parent may have it.
void VoicePreview::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_player)
        return QWidget::mouseReleaseEvent(event);
    AudioPlayerState* player = m_player.get();
    spawn(player, [player] { return player->togglePlay(); }, "VoicePreview: play");
}

// Builds both rows at once and leaves the choice between them to apply(). An empty makePlayer
// means that the room's own factory is used.
RoomVoiceActions::RoomVoiceActions(KitContext& kit, RoomState& state, VoiceRecordState& recorder,
                                   VoicePreview::MakePlayer makePlayer, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_state(&state), m_recorder(&recorder), m_makePlayer(std::move(makePlayer)) {
    setObjectName(QStringLiteral("RoomPage__voiceActions"));
    const ZanthTheme& theme = kit.theme();
    const QColor disc = qcolor(theme.colors().secondaryText);
    const QColor ink = qcolor(theme.colors().background);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(8);

    // The button handlers hold this weak pointer instead of the widget, so they need only the
    // store to be alive.
    QPointer<RoomState> room = m_state;
    m_recording = new QWidget;
    auto* recording = new QHBoxLayout(m_recording);
    recording->setContentsMargins(0, 0, 0, 0);
    recording->setSpacing(4);
    m_stop = new VoiceDiscMark(VoiceDiscMark::Mark::stop, disc, ink, 36, [room] {
        if (room)
            spawn(room.data(), room->voicesState().stopVoiceRecording(), "RoomVoiceActions: stop");
    });
    m_stop->setToolTip(QStringLiteral("Остановить запись голосового сообщения"));
    voiceLabelled(m_stop, "StopVoiceRecord");
    recording->addWidget(m_stop);
    FlatTextButton::Settings cancel;
    cancel.text = QStringLiteral("Отмена");
    cancel.style = theme.text(TextRole::bodyLarge).withColour(qcolor(theme.colors().errorText));
    cancel.onTap = [room] {
        if (room)
            spawn(room.data(), room->voicesState().dismissVoiceRecording(), "RoomVoiceActions: cancel");
    };
    auto* cancelButton = new FlatTextButton(cancel);
    voiceLabelled(cancelButton, "CancelVoiceRecord");
    m_cancel = cancelButton;
    // A stretch on either side of the cancel button keeps it between the stop disc and the timer.
    recording->addStretch();
    recording->addWidget(cancelButton);
    recording->addStretch();
    m_timer = new TextView(QString(), theme.text(TextRole::bodyLarge));
    // A fixed width stops the cancel button from moving as the digits change.
    m_timer->setFixedWidth(70);
    m_timer->setAlignment(Qt::AlignRight);
    m_timer->setMaxLines(1);
    voiceLabelled(m_timer, "TimeVoiceRecord");
    recording->addWidget(m_timer);
    // Both rows have stretch 1 but are not shown together, so the visible one takes the space left
    // of the send button.
    row->addWidget(m_recording, 1);

    m_recorded = new QWidget;
    auto* recorded = new QHBoxLayout(m_recorded);
    recorded->setContentsMargins(0, 0, 0, 0);
    recorded->setSpacing(8);
    ZanthIconButton::Settings remove;
    remove.icon = kVoiceDeleteGlyph;
    remove.iconSize = 16;
    remove.size = 36;
    remove.iconColour = ink;
    remove.background = disc;
    remove.tooltip = QStringLiteral("Удалить записанное голосовое сообщение");
    // Runs the same dismissal as the cancel button; the two differ in the phase in which they are
    // offered.
    remove.onTap = [room] {
        if (room)
            spawn(room.data(), room->voicesState().dismissVoiceRecording(), "RoomVoiceActions: delete");
    };
    m_delete = new ZanthIconButton(kit, remove);
    voiceLabelled(m_delete, "DeleteVoisceRecord");
    recorded->addWidget(m_delete);
    row->addWidget(m_recorded, 1);

    ZanthIconButton::Settings send;
    send.icon = kVoiceSendGlyph;
    send.iconSize = 16;
    send.size = 36;
    send.iconColour = QColor(Qt::white);
    send.background = qcolor(theme.colors().brandGreen);
    send.tooltip = QStringLiteral("Отправить голосовое сообщение");
    send.onTap = [room] {
        // What the send brings back is not shown: the store has dropped the recording either way.
        if (room)
            spawn(room.data(), [room]() -> QCoro::Task<void> {
                auto sending = room->sendVoice();
                co_await std::move(sending);
            }, "RoomVoiceActions: send");
    };
    m_send = new ZanthIconButton(kit, send);
    voiceLabelled(m_send, "SendVoiceRecord");
    // Stands outside both rows and so is there while recording as well as after it.
    row->addWidget(m_send);

    bindAll(this,
            {recorder.bindableIsRecording(), recorder.bindableResult(), recorder.bindableDurationMs(),
             recorder.bindableFormatedDuration()},
            [this] { apply(); });
    // Puts the present state on screen without waiting for a first change.
    apply();
}

// True from the start of a recording until its result is gone. The input bar reads it too, to give
// the text row's place to these controls.
bool RoomVoiceActions::shown() const {
    return m_recorder && (m_recorder->isRecording() || m_recorder->result().has_value());
}

void RoomVoiceActions::apply() {
    if (!m_recorder)
        return;
    VoiceRecordState& recorder = *m_recorder;
    const bool recording = recorder.isRecording();
    // A result left from before is ignored while a new recording runs, so the two rows never show
    // together.
    const std::optional<VoiceRecordResult> result = recording ? std::nullopt : recorder.result();
    m_recording->setVisible(recording);
    m_recorded->setVisible(result.has_value());
    const ZanthTheme& theme = m_kit.theme();
    m_timer->setText(recorder.formatedDuration());
    // Red over the last ten seconds before the recorder stops by itself.
    m_timer->setStyle(theme.text(TextRole::bodyLarge)
                          .withColour(qcolor(voiceTimerAlerts(recorder.durationMs()) ? theme.colors().errorText
                                                                                      : theme.colors().bodyText)));
    // The duration binding brings apply() here again and again; without this comparison the
    // preview would be rebuilt and its playback cut off.
    if (result != m_previewed) {
        m_previewed = result;
        // Deleting the preview also takes it out of the row's layout, and its destructor starts
        // the disposal of its player. The pointer is cleared because there may be no new result to
        // replace it.
        delete m_preview;
        m_preview = nullptr;
        if (result) {
            VoicePreview::MakePlayer makePlayer = m_makePlayer;
            // A factory given to the constructor comes first; otherwise the room's voice state
            // makes the player, or none if the room has gone by then.
            if (!makePlayer && m_state) {
                QPointer<RoomState> room = m_state;
                makePlayer = [room]() -> std::unique_ptr<AudioPlayer> {
                    return room ? room->voicesState().makePreviewPlayer() : nullptr;
                };
            }
            m_preview = new VoicePreview(m_kit, *result, std::move(makePlayer), recorder.recordingsFolder());
            // The row was built with a QHBoxLayout, so the cast holds; it is needed to pass the
            // stretch that gives the preview the free width.
            static_cast<QHBoxLayout*>(m_recorded->layout())->addWidget(m_preview, 1);
        }
    }
    // With neither a recording nor a result the whole widget goes, the send button included.
    setVisible(shown());
}

} // namespace zanth::messenger
