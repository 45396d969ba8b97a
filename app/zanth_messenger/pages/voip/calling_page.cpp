/*
 * Draws a call and passes its button presses to the call session. Signals, property notifiers and
 * the renderers' picture callbacks lead to refresh(), which reads the session afresh, decides
 * which parts and buttons show, places them through layoutParts() and emits changed(). press()
 * alters the session and does not redraw by itself. CallingPage puts this content into a
 * picture-in-picture view and disposes of the session in its destructor, so destroying the page
 * ends the use of the call. The overlay functions record the page on display in one state shared
 * by the whole process.
 */
#include "calling_page.h"

#include "pip_view.h"

#include "zanth_common/ui/kit/avatar.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_circular_activity_indicator.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/debouncer.h"
#include "zanth_messenger/voip/call_session.h"
#include "zanth_messenger/voip/voip.h"
#include "zanth_messenger/voip/voip_logs.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProperty>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <cmath>

namespace zanth::messenger {

using voip::CallState;

namespace {

constexpr char32_t kMicrophoneIcon = 59744;
constexpr char32_t kSwitchCameraIcon = 59725;
constexpr char32_t kCameraIcon = 59748;
constexpr char32_t kHangUpIcon = 59753;
constexpr char32_t kAnswerIcon = 59745;
constexpr char32_t kMinimiseIcon = 59717;
// The font's muted mark and pause; the volume-up icon has no glyph and is drawn here.
constexpr char32_t kVolumeOffIcon = 59488;
constexpr char32_t kPauseIcon = 59543;
// A marker rather than a code of the font: CallRoundButton::paintEvent() tests for it and draws a
// path instead.
constexpr char32_t kVolumeUpIcon = 0;

// The call screen looks the same in both themes.
const QColor kCallRed(0xFFF23030);
const QColor kCallDark(0xFF1C1C1C);
const QColor kCallGreen(0xFF42AB44);
const QColor kCallBackground(0xFF161616);
// Also the height of the button row and, times the number of buttons, the width at which a
// connected call turns to small buttons.
constexpr int kCallButtonSize = 56;
constexpr int kCallSmallButtonSize = 40;

// In the kit's typeface, as every other page of the app.
QLabel* callWhiteLabel(KitContext& kit, double px, int alpha, QWidget* parent) {
    auto* label = new QLabel(parent);
    // The label may hold a user's name, and QLabel would by default detect and render markup in
    // it.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    QFont font = kit.theme().text(TextRole::bodyLarge).font();
    font.setPixelSize(int(px));
    label->setFont(font);
    QPalette palette = label->palette();
    // An alpha of 178 out of 255 gives the dimmer white, about 70 percent, of the talk time.
    palette.setColor(QPalette::WindowText, QColor(255, 255, 255, alpha));
    label->setPalette(palette);
    return label;
}

} // namespace

// Depends on its arguments alone, and the order of the result is the order in the row. An outgoing
// call that is still being set up has no button at all, while an incoming one can already be hung
// up. The conditions that depend on the page, such as floating, are added by visibleButtons().
std::vector<CallButton> callButtonsFor(CallState state, bool outgoing, bool video) {
    switch (state) {
    case CallState::fledgling:
    case CallState::createOffer:
        return outgoing ? std::vector<CallButton>{} : std::vector<CallButton>{CallButton::hangUp};
    case CallState::inviteSent:
    case CallState::createAnswer:
    case CallState::ringing:
        return outgoing ? std::vector<CallButton>{CallButton::hangUp}
                        : std::vector<CallButton>{CallButton::answer, CallButton::hangUp};
    case CallState::connecting:
    case CallState::ended:
        return {CallButton::hangUp};
    case CallState::connected:
        if (video)
            return {CallButton::muteMicrophone, CallButton::speaker, CallButton::switchCamera, CallButton::muteCamera,
                    CallButton::hangUp};
        return {CallButton::muteMicrophone, CallButton::speaker, CallButton::hangUp};
    }
    // Reached only by a value that none of the cases names.
    return {};
}

// Minutes are not carried into hours: 125 seconds give "2:05" and 3700 give "61:40". A negative
// duration counts as 0 and gives "0:00".
QString formatTalkDuration(std::chrono::seconds duration) {
    const qint64 total = std::max<qint64>(0, duration.count());
    return QStringLiteral("%1:%2").arg(total / 60).arg(total % 60, 2, 10, QLatin1Char('0'));
}

// 56 * 5 = 280 pixels with video and 56 * 3 = 168 without, matching the five and three buttons of
// a connected call in callButtonsFor().
int smallButtonsWidth(bool video) {
    return kCallButtonSize * (video ? 5 : 3);
}

// A round button with one glyph; its tooltip is also its accessible name.
class CallRoundButton : public QAbstractButton {
public:
    explicit CallRoundButton(QWidget* parent) : QAbstractButton(parent) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }
    void setLook(char32_t icon, QColor fill, QColor glyph, bool small) {
        // refresh() calls this for the shown buttons every time it runs, so an unchanged look must
        // not cost a repaint. m_lookSet lets the first call through even if it asks for the
        // default look, because the fixed size is set only here.
        if (icon == m_icon && fill == m_fill && glyph == m_glyph && small == m_small && m_lookSet)
            return;
        m_lookSet = true;
        m_icon = icon;
        m_fill = fill;
        m_glyph = glyph;
        m_small = small;
        // Has to follow the assignment of m_small, from which sizeHint() derives the side.
        setFixedSize(sizeHint());
        update();
    }
    void setName(const QString& name) {
        setToolTip(name);
        setAccessibleName(name);
    }
    QColor fill() const { return m_fill; }
    QSize sizeHint() const override {
        const int side = m_small ? kCallSmallButtonSize : kCallButtonSize;
        return {side, side};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = m_fill;
        if (isDown())
            fill = fill.darker(120);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        // Drawn one pixel inside the widget: the focus ring below uses the same ellipse with a pen
        // of width 2, whose outer half then ends exactly at the widget's border instead of being
        // cut off.
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        if (hasFocus()) {
            painter.setPen(QPen(QColor(255, 255, 255, 180), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        }
        const double size = m_small ? 20 : 24;
        if (m_icon == kVolumeUpIcon)
            paintVolumeUp(painter, QRectF(rect()), size, m_glyph);
        else
            glyph::paint(painter, QRectF(rect()), m_icon, size, m_glyph, ZanthTheme::iconFamily());
    }

    // The standard volume-up icon on its 24-unit grid: the speaker and two sound waves.
    static void paintVolumeUp(QPainter& painter, const QRectF& box, double size, const QColor& colour) {
        painter.save();
        painter.translate(box.center() - QPointF(size / 2, size / 2));
        // From here on the coordinates are grid units: at size 20 one unit is 20 / 24, about 0.83
        // pixels, and the pen's width scales along with it.
        painter.scale(size / 24, size / 24);
        QPainterPath speaker;
        speaker.moveTo(3, 9);
        speaker.lineTo(7, 9);
        speaker.lineTo(12, 4);
        speaker.lineTo(12, 20);
        speaker.lineTo(7, 15);
        speaker.lineTo(3, 15);
        speaker.closeSubpath();
        painter.fillPath(speaker, colour);
        painter.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        // Qt counts these angles in sixteenths of a degree, anticlockwise from three o'clock: 120
        // degrees starting at -60 give the right-hand side of the ellipse, open towards the
        // speaker.
        painter.drawArc(QRectF(9.5, 8.5, 7, 7), -60 * 16, 120 * 16);
        painter.drawArc(QRectF(7.5, 4.5, 13, 15), -60 * 16, 120 * 16);
        painter.restore();
    }

private:
    char32_t m_icon = 0;
    QColor m_fill = kCallDark;
    QColor m_glyph = Qt::white;
    bool m_small = false;
    bool m_lookSet = false;
};

// The microphone glyph struck through: the other party's sound is muted.
class MicOffMark : public QWidget {
public:
    MicOffMark(double glyphSize, QColor colour, QWidget* parent)
        : QWidget(parent), m_size(glyphSize), m_colour(colour) {
        // Leaves room around the glyph: 16 gives a side of 20 and 32 gives 40, and an uneven
        // product is rounded up.
        const int side = int(std::ceil(glyphSize * 1.25));
        setFixedSize(side, side);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAccessibleName(QStringLiteral("Микрофон выключен"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        glyph::paint(painter, QRectF(rect()), kMicrophoneIcon, m_size, m_colour, ZanthTheme::iconFamily());
        const double side = width();
        painter.setPen(QPen(m_colour, m_size / 10, Qt::SolidLine, Qt::RoundCap));
        // On a side of 20 the stroke runs from (4, 3) to (16, 17), with a pen of 1.6 pixels for a
        // glyph of 16.
        painter.drawLine(QPointF(side * 0.2, side * 0.15), QPointF(side * 0.8, side * 0.85));
    }

private:
    double m_size;
    QColor m_colour;
};

// A stream's latest picture scaled to cover, mirrored for the own camera.
class CallingPageStreamView : public QWidget {
public:
    CallingPageStreamView(bool primary, QWidget* parent) : QWidget(parent), m_primary(primary) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Hides QWidget::show(): this sets what is drawn, while refresh() decides about visibility
    // with setVisible(). New pictures of the same stream do not come through here;
    // pictureArrived() repaints for them.
    void show(std::shared_ptr<voip::WrappedMediaStream> stream, bool videoShown) {
        if (stream == m_stream && videoShown == m_videoShown)
            return;
        m_stream = std::move(stream);
        m_videoShown = videoShown;
        update();
    }
    const std::shared_ptr<voip::WrappedMediaStream>& stream() const { return m_stream; }
    // True only once a picture is there. A stream that may show video but whose renderer still has
    // a null frame counts as having none, which keeps the avatar in its place.
    bool showsVideo() const {
        return m_videoShown && m_stream && m_stream->renderer() && !m_stream->renderer()->frame().isNull();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        const double radius = m_primary ? 0 : 12;
        shape.addRoundedRect(QRectF(rect()), radius, radius);
        // The dark plate of the own tile, which stays visible behind the avatar while no picture
        // is drawn.
        if (!m_primary)
            painter.fillPath(shape, QColor(0, 0, 0, 115));
        if (!showsVideo())
            return;
        const QImage frame = m_stream->renderer()->frame();
        painter.setClipPath(shape);
        // The larger ratio covers the view on both sides and lets the excess hang over. A frame of
        // 640 by 480 in a view of 400 by 400 takes max(0.625, 0.833), is drawn about 533 by 400
        // and starts at x = -67. The frame is not null here, so neither division is by zero.
        const double scale = std::max(double(width()) / frame.width(), double(height()) / frame.height());
        const QSizeF drawn(frame.width() * scale, frame.height() * scale);
        QRectF target(QPointF((width() - drawn.width()) / 2, (height() - drawn.height()) / 2), drawn);
        // A local stream with another purpose is drawn as it is; mirrored, any writing in it would
        // read back to front.
        if (m_stream->isLocal() && m_stream->purpose() == QLatin1String("m.usermedia")) {
            // Moving first and flipping second maps x to width() - x, so the mirrored picture
            // stays inside the widget.
            painter.translate(width(), 0);
            painter.scale(-1, 1);
        }
        painter.drawImage(target, frame);
    }

private:
    bool m_primary;
    bool m_videoShown = false;
    std::shared_ptr<voip::WrappedMediaStream> m_stream;
};

// call must be set, while pinStored may be empty. The refresh() at the end reads nearly every part
// made here, so it has to stay the last step.
CallingPageContent::CallingPageContent(KitContext& kit, std::shared_ptr<voip::CallSession> call,
                                       std::function<bool()> pinStored, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_call(std::move(call)), m_pinStored(std::move(pinStored)) {
    setObjectName(QStringLiteral("CallingPage__content"));
    m_primary = new QWidget(this);
    m_primary->setObjectName(QStringLiteral("CallingPage__primaryView"));
    m_primaryStream = new CallingPageStreamView(true, m_primary);
    m_spinner = new ZanthCircularActivityIndicator(kit, m_primary);

    m_hold = new QWidget(m_primary);
    // Stretches, not a centring alignment, keep the column centred: an aligned layout sizes its items
    // by their one-line hints, and a wrapped text then spills over its neighbours on a narrow window.
    auto* holdColumn = new QVBoxLayout(m_hold);
    holdColumn->addStretch(1);
    holdColumn->addWidget(new GlyphIcon(ZanthTheme::iconFamily(), kPauseIcon, 48, Qt::white, m_hold), 0, Qt::AlignHCenter);
    QLabel* holdText = callWhiteLabel(kit, 24, 255, m_hold);
    holdText->setText(QStringLiteral("Вы поставили звонок на удержание."));
    holdText->setWordWrap(true);
    holdColumn->addWidget(holdText);
    holdColumn->addStretch(1);

    m_placeholder = new QWidget(m_primary);
    auto* column = new QVBoxLayout(m_placeholder);
    column->setSpacing(0);
    column->addStretch(1);
    // Read once: the avatar and the label keep this name for the life of the page. If it is empty,
    // refresh() hides the label.
    const QString companion = m_call->companionUserName().value_or(QString());
    m_avatar = Avatar::fromName(kit, companion, 80, m_placeholder);
    column->addWidget(m_avatar, 0, Qt::AlignHCenter);
    m_micOff = new MicOffMark(16, Qt::white, m_placeholder);
    column->addWidget(m_micOff, 0, Qt::AlignHCenter);
    m_name = callWhiteLabel(kit, 20, 255, m_placeholder);
    m_name->setObjectName(QStringLiteral("CallingPage__companionName"));
    m_name->setText(companion);
    m_name->setWordWrap(true);
    column->addWidget(m_name);
    column->addSpacing(24);
    m_duration = callWhiteLabel(kit, 16, 178, m_placeholder);
    m_duration->setObjectName(QStringLiteral("CallingPage__talkDuration"));
    column->addWidget(m_duration);
    column->addStretch(1);

    // Made after its siblings in m_primary and so stacked above the picture. m_micOff belongs to
    // the placeholder and cannot be seen while a picture shows.
    m_bigMicOff = new MicOffMark(32, QColor(255, 255, 255, 178), m_primary);

    m_ownTile = new CallingPageStreamView(false, this);
    m_ownTile->setObjectName(QStringLiteral("CallingPage__secondaryView"));

    m_minimise = new CallRoundButton(this);
    m_minimise->setObjectName(QStringLiteral("CallingPage__minimise"));
    m_minimise->setName(QStringLiteral("Свернуть"));
    m_minimise->setLook(kMinimiseIcon, Qt::white, kCallDark, true);
    connect(m_minimise, &QAbstractButton::clicked, this, [this] {
        if (auto* pip = CallingPagePipView::of(this))
            pip->setFloating();
    });

    m_buttonRow = new QWidget(this);
    m_buttonRow->setObjectName(QStringLiteral("CallingPage__actionButtons"));
    auto* row = new QHBoxLayout(m_buttonRow);
    row->setContentsMargins(16, 0, 16, 0);
    // Has to list the buttons in the order of the CallButton enumerators: button() and refresh()
    // index m_buttons by the enumerator's value, and an entry out of order would connect a button
    // to another one's action.
    const std::pair<CallButton, const char*> names[] = {
        {CallButton::muteMicrophone, "CallingPage__muteMicrophone"}, {CallButton::speaker, "CallingPage__speaker"},
        {CallButton::switchCamera, "CallingPage__switchCamera"},     {CallButton::muteCamera, "CallingPage__muteCamera"},
        {CallButton::hangUp, "CallingPage__hangUp"},                 {CallButton::answer, "CallingPage__answer"},
    };
    for (const auto& [which, name] : names) {
        auto* button = new CallRoundButton(m_buttonRow);
        button->setObjectName(QString::fromLatin1(name));
        connect(button, &QAbstractButton::clicked, this, [this, which = which] { press(which); });
        m_buttons.push_back(button);
    }

    // Over the views, once: a raise repaints the widget even when it is on top already.
    m_buttonRow->raise();
    m_minimise->raise();
    // Covers the descendants that exist now; eventFilter() adds those that are given to them
    // later. The filter serves only the count of repaints.
    for (QWidget* part : findChildren<QWidget*>())
        part->installEventFilter(this);

    // The property callbacks below have no receiver object for Qt to watch, unlike the two
    // connections, so they test this pointer instead.
    QPointer<CallingPageContent> alive(this);
    connect(m_call.get(), &voip::CallSession::callEvent, this, [this](voip::CallEventType) { refresh(); });
    connect(m_call.get(), &voip::CallSession::controlsChanged, this, [this] { refresh(); });
    auto stateNotifier = std::make_shared<QPropertyNotifier>(m_call->bindableState().addNotifier([alive] {
        if (alive)
            alive->refresh();
    }));
    auto durationNotifier = std::make_shared<QPropertyNotifier>(m_call->bindableTalkDuration().addNotifier([alive] {
        if (alive)
            alive->refresh();
    }));
    // Destroying a QPropertyNotifier ends its subscription, so both have to be kept for as long as
    // the updates are wanted.
    m_notifiers = std::make_shared<std::pair<std::shared_ptr<QPropertyNotifier>, std::shared_ptr<QPropertyNotifier>>>(
        stateNotifier, durationNotifier);
    refresh();
}

// The session is shared, so its streams and their renderers can outlive this widget; the callbacks
// set by watchRenderers() are therefore taken off here.
CallingPageContent::~CallingPageContent() {
    for (const auto& stream : m_call->streams()) {
        if (stream->renderer())
            stream->renderer()->onFrame = {};
    }
}

CallRoundButton* CallingPageContent::button(CallButton which) const {
    return m_buttons.at(std::size_t(which));
}

// Hides the whole row, whatever the state says, while the view floats or after the call has ended.
std::vector<CallButton> CallingPageContent::visibleButtons() const {
    if (m_floating || m_call->callHasEnded())
        return {};
    return callButtonsFor(m_call->state(), m_call->isOutgoing(), !m_call->isVoiceOnly());
}

CallingPageContent::PrimaryView CallingPageContent::primaryView() const {
    PrimaryView view;
    // isVisibleTo() reads the flags that refresh() set, so the answer holds even while the window
    // is not on screen; isVisible() would then be false for every part.
    view.spinner = m_spinner->isVisibleTo(this);
    view.hold = m_hold->isVisibleTo(this);
    view.placeholder = m_placeholder->isVisibleTo(this);
    view.picture = m_primaryStream->isVisibleTo(this) && m_primaryStream->showsVideo();
    if (const auto& stream = m_primaryStream->stream()) {
        view.localStream = stream->isLocal();
        view.frames = stream->renderer() ? stream->renderer()->frameCount() : 0;
    }
    return view;
}

// The flag takes away the buttons, the own tile and the minimise button, all of them decided in
// refresh().
void CallingPageContent::setFloating(bool floating) {
    m_floating = floating;
    refresh();
}

// Runs in every refresh, which is how a stream that joins during the call gets its callback. A
// renderer holds one callback, so setting it again replaces the earlier one.
void CallingPageContent::watchRenderers() {
    for (const auto& stream : m_call->streams()) {
        if (auto* renderer = stream->renderer()) {
            QPointer<CallingPageContent> alive(this);
            renderer->onFrame = [alive] {
                if (!alive)
                    return;
                // Every picture repaints the views that show one; the first of a view also takes
                // the placeholder's place, in a refresh that runs later: it sets this very callback
                // anew.
                alive->pictureArrived();
                // While a queued refresh waits, further pictures do not queue another. That
                // refresh works out m_awaitingPicture anew, so once no view waits for its first
                // picture the later ones are merely repainted.
                if (alive->m_awaitingPicture && !alive->m_refreshPosted) {
                    alive->m_refreshPosted = true;
                    QMetaObject::invokeMethod(
                        alive.data(),
                        [alive] {
                            if (!alive)
                                return;
                            alive->m_refreshPosted = false;
                            alive->refresh();
                        },
                        Qt::QueuedConnection);
                }
            };
        }
    }
}

QString CallingPageContent::ownName() const {
    // A missing participant, a missing display name and an empty one all fall through to the id.
    if (const auto& me = m_call->localParticipant(); me && me->displayName() && !me->displayName()->isEmpty())
        return *me->displayName();
    // An answered call never loaded the room's members: the own id's local part names the user.
    QString id = m_call->options().voip ? m_call->options().voip->userId() : QString();
    // "@ivan.petrov:server" ends up as "ivan petrov". Without options().voip the id is empty, and
    // so is the name.
    if (id.startsWith(QLatin1Char('@')))
        id.remove(0, 1);
    // "ivan.petrov" gives the initials of both parts.
    return id.section(QLatin1Char(':'), 0, 0).replace(QLatin1Char('.'), QLatin1Char(' '));
}

void CallingPageContent::pictureArrived() {
    // A view that is hidden or shows no picture is not repainted, but changed() goes out for every
    // picture.
    if (m_primaryStream->isVisible() && m_primaryStream->showsVideo())
        m_primaryStream->update();
    if (m_ownTile->isVisible() && m_ownTile->showsVideo())
        m_ownTile->update();
    Q_EMIT changed();
}

// Works everything out from the session, the width and m_floating, not from what has just changed,
// so any signal may call it and an extra call does no harm. Parts whose look or stream is the same
// skip their repaint in setLook() and show().
void CallingPageContent::refresh() {
    const CallState state = m_call->state();
    const bool ended = m_call->callHasEnded();
    const bool connected = state == CallState::connected;
    const bool video = !m_call->isVoiceOnly();
    // createAnswer and ringing are not in this list, so they show no spinner and can show the
    // placeholder instead.
    const bool preparing = state == CallState::fledgling || state == CallState::inviteSent ||
                           state == CallState::createOffer || state == CallState::connecting;
    watchRenderers();

    m_primary->setVisible(!ended);
    m_spinner->setVisible(!ended && preparing);
    m_hold->setVisible(!ended && !preparing && m_call->localHold());
    // Makes the third of three exclusive views: while the call has not ended, exactly one of the
    // conditions for the spinner, the hold text and the stream is true.
    const bool streamShown = !ended && !preparing && !m_call->localHold();
    // Before the connection the own stream is taken, and also in a connected call that has no
    // remote one yet. The result may be null; then neither picture nor placeholder shows.
    auto chosen = connected ? (m_call->remoteUserMediaStream() ? m_call->remoteUserMediaStream()
                                                               : m_call->localUserMediaStream())
                            : m_call->localUserMediaStream();
    const bool videoShown = chosen && !chosen->isVideoMuted() && connected && video;
    m_primaryStream->setVisible(streamShown && chosen);
    m_primaryStream->show(chosen, videoShown);
    const bool picture = videoShown && chosen->renderer() && !chosen->renderer()->frame().isNull();
    // Video is expected but its first picture is missing. The callback from watchRenderers() reads
    // this flag to ask for the refresh that removes the placeholder.
    m_awaitingPicture = streamShown && videoShown && !picture;
    m_placeholder->setVisible(streamShown && chosen && !picture);
    // Needs no test of streamShown: the mark is a child of the placeholder and disappears with it.
    m_micOff->setVisible(chosen && chosen->isAudioMuted());
    m_bigMicOff->setVisible(streamShown && picture && chosen->isAudioMuted());
    m_name->setVisible(!m_name->text().isEmpty());
    m_duration->setVisible(connected);
    m_duration->setText(formatTalkDuration(m_call->talkDuration()));

    const auto own = m_call->localUserMediaStream();
    const bool tile = !m_floating && connected && video && m_call->hasRemoteStreams() && own;
    const bool ownVideo = own && !own->isVideoMuted();
    m_ownTile->setVisible(tile);
    m_ownTile->show(own, ownVideo);
    const QString name = ownName();
    // Rebuilt only when the name differs, for example once a display name takes the place of the
    // one made from the id. The new avatar gets its position from layoutParts() below.
    if (!m_ownAvatar || m_ownAvatarName != name) {
        delete m_ownAvatar;
        m_ownAvatar = Avatar::fromName(m_kit, name, 40, m_ownTile);
        m_ownAvatar->setObjectName(QStringLiteral("CallingPage__ownAvatar"));
        m_ownAvatar->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_ownAvatarName = name;
    }
    const bool ownPicture = m_ownTile->showsVideo();
    m_ownAvatar->setVisible(tile && !ownPicture);
    // The own camera's first picture takes the avatar's place as well.
    m_awaitingPicture = m_awaitingPicture || (tile && ownVideo && !ownPicture);

    // pinStored is asked at each refresh of a connected call that does not float, so a changed
    // answer shows up with the next one.
    m_minimise->setVisible(!m_floating && connected && m_pinStored && m_pinStored());

    const std::vector<CallButton> shown = visibleButtons();
    // Only a connected call shrinks its buttons, at 280 pixels or less with video and at 168 or
    // less without; before that the row has at most two.
    m_small = connected && width() <= smallButtonsWidth(video);
    // The row is laid out anew only when its buttons change: hiding and showing them again
    // repaints the whole row.
    const bool rowChanged = !m_rowBuilt || shown != m_rowButtons || m_small != m_rowSmall;
    auto* row = static_cast<QHBoxLayout*>(m_buttonRow->layout());
    if (rowChanged) {
        // Deleting a layout item leaves its widget alone. The buttons stay children of m_buttonRow
        // and are hidden, then put back if they are wanted.
        while (row->count() > 0)
            delete row->takeAt(0);
        for (CallRoundButton* button : m_buttons)
            button->hide();
        // One stretch here and one after each button spread the row evenly: three buttons lie
        // between four equal stretches.
        row->addStretch();
    }
    for (CallButton which : shown) {
        CallRoundButton* button = m_buttons[std::size_t(which)];
        const bool small = m_small && which != CallButton::answer;
        // Names and looks are set even when the row itself stands, because muting or switching the
        // speaker changes them without changing the list of buttons.
        switch (which) {
        case CallButton::muteMicrophone:
            button->setName(QStringLiteral("Выключить микрофон"));
            button->setLook(kMicrophoneIcon, m_call->isMicrophoneMuted() ? kCallRed : kCallDark, Qt::white, small);
            break;
        case CallButton::speaker:
            button->setName(QString::fromUtf8(m_call->speakerOn() ? "Выключить" : "Включить") +
                            QStringLiteral(" динамик"));
            // While the speaker is on the colours are swapped, dark on white, and the name above
            // says what the next press will do.
            button->setLook(m_call->speakerOn() ? kVolumeUpIcon : kVolumeOffIcon, m_call->speakerOn() ? Qt::white : kCallDark,
                            m_call->speakerOn() ? kCallDark : Qt::white, small);
            break;
        case CallButton::switchCamera:
            button->setName(QStringLiteral("Сменить камеру"));
            button->setLook(kSwitchCameraIcon, kCallDark, Qt::white, small);
            break;
        case CallButton::muteCamera:
            button->setName(QStringLiteral("Выключить камеру"));
            button->setLook(kCameraIcon, m_call->isLocalVideoMuted() ? kCallRed : kCallDark, Qt::white, small);
            break;
        case CallButton::hangUp:
            button->setName(QStringLiteral("Сбросить"));
            button->setLook(kHangUpIcon, ended ? kCallDark : kCallRed, Qt::white, small);
            break;
        case CallButton::answer:
            button->setName(QStringLiteral("Принять"));
            button->setLook(kAnswerIcon, kCallGreen, Qt::white, false);
            break;
        }
        if (rowChanged) {
            row->addWidget(button);
            row->addStretch();
            button->show();
        }
    }
    m_rowBuilt = true;
    m_rowButtons = shown;
    m_rowSmall = m_small;
    // Needed even at an unchanged size, as the own avatar may have been made anew above.
    layoutParts();
    // Whatever changed repaints itself (a widget shown or hidden, a text, a look, a stream): a
    // repaint of the whole screen here, once a second for the talk duration alone, would redraw a
    // video call's picture and every button for nothing.
    Q_EMIT changed();
}

void CallingPageContent::press(CallButton which) {
    // The lambdas below hold this copy, so the session stays alive until they have run even if the
    // page goes first. Nothing is redrawn here: that is left to the signals connected in the
    // constructor.
    auto call = m_call;
    switch (which) {
    case CallButton::muteMicrophone:
        call->setMicrophoneMuted(!call->isMicrophoneMuted());
        break;
    case CallButton::speaker:
        call->toggleSpeaker();
        break;
    case CallButton::switchCamera:
        // One camera on this host: nothing to switch to.
        break;
    case CallButton::muteCamera:
        call->setLocalVideoMuted(!call->isLocalVideoMuted());
        break;
    case CallButton::answer:
        spawn(
            call.get(), [call]() { return call->answer(); }, "CallSession::answer");
        break;
    case CallButton::hangUp:
        // A call that still rings is rejected at once and leaves the switch; any other is hung up
        // through the debouncer.
        if (call->isRinging()) {
            call->reject();
            break;
        }
        // The lambda may run after the page is gone, so it captures the call and not this. The key
        // is one for the whole process, not one for each call.
        Debouncer::shared().debounce(QStringLiteral("call-hangup"), std::chrono::milliseconds(500), [call] {
            spawn(
                call.get(), [call]() { return call->hangup(); }, "CallSession::hangup");
        });
        break;
    }
}

void CallingPageContent::layoutParts() {
    const QRect area = rect();
    // Comes first, because the next three take their size from m_primary's rectangle.
    m_primary->setGeometry(area);
    m_primaryStream->setGeometry(m_primary->rect());
    m_placeholder->setGeometry(m_primary->rect());
    m_hold->setGeometry(m_primary->rect());
    m_bigMicOff->move((area.width() - m_bigMicOff->width()) / 2, (area.height() - m_bigMicOff->height()) / 2);
    const QSize spinner = m_spinner->sizeHint();
    m_spinner->setGeometry(QRect(QPoint((area.width() - spinner.width()) / 2, (area.height() - spinner.height()) / 2),
                                 spinner));
    const double base = std::min(area.width(), area.height());
    // The tile follows the shorter side, so it stays upright in any window. An area of 1050 by 700
    // gives 700 / 3.5 = 200 by 700 / 2.5 = 280, placed at x = 1050 - 20 - 200 = 830.
    const QSize tile(int(base / 3.5), int(base / 2.5));
    m_ownTile->setGeometry(QRect(QPoint(area.width() - 20 - tile.width(), 20), tile));
    if (m_ownAvatar) {
        const QSize avatar = m_ownAvatar->sizeHint();
        m_ownAvatar->setGeometry(QRect(QPoint((tile.width() - avatar.width()) / 2, (tile.height() - avatar.height()) / 2),
                                       avatar));
    }
    m_minimise->move(24, 60);
    const int rowHeight = kCallButtonSize;
    // With a height of 700 the row starts at 700 - 48 - 56 = 596. It keeps the full button height
    // when the buttons are small, so its place does not depend on their size.
    m_buttonRow->setGeometry(0, area.height() - 48 - rowHeight, area.width(), rowHeight);
}

bool CallingPageContent::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        countPaint();
    } else if (event->type() == QEvent::ChildAdded) {
        // Not constructed whole yet: only the object is watched now.
        if (QObject* added = static_cast<QChildEvent*>(event)->child(); added->isWidgetType())
            added->installEventFilter(this);
    }
    return QWidget::eventFilter(watched, event);
}

void CallingPageContent::countPaint() {
    // One repaint of the screen is a paint event for each part in the region, all within one
    // pass of the event loop: counted once.
    if (m_paintCounted)
        return;
    ++m_paints;
    m_paintCounted = true;
    // Queued, so the flag falls only after the paint events of the current pass. With this as the
    // receiver Qt drops the call if the widget is destroyed first.
    QMetaObject::invokeMethod(this, [this] { m_paintCounted = false; }, Qt::QueuedConnection);
}

void CallingPageContent::paintEvent(QPaintEvent* event) {
    countPaint();
    QPainter painter(this);
    painter.fillRect(event->rect(), kCallBackground);
}

void CallingPageContent::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool small = m_small;
    const bool video = !m_call->isVoiceOnly();
    // A full refresh is needed only when the width crosses the limit for small buttons, as from
    // 281 to 280 pixels in a connected video call. Otherwise moving the parts is enough, and
    // refresh() does that itself too.
    if (small != (m_call->isConnected() && width() <= smallButtonsWidth(video)))
        refresh();
    else
        layoutParts();
}

CallingPage::CallingPage(KitContext& kit, std::shared_ptr<voip::CallSession> call, std::function<bool()> pinStored,
                         QWidget* parent)
    : QWidget(parent), m_call(std::move(call)) {
    setObjectName(QStringLiteral("CallingPage"));
    // Made without a parent: the view obtains it through the callback below, which first tells the
    // content whether it floats. The callback tests its pointer because the content may be
    // destroyed earlier.
    m_content = new CallingPageContent(kit, m_call, std::move(pinStored));
    m_pip = new CallingPagePipView(
        [content = m_content](bool floating) -> QWidget* {
            if (content)
                content->setFloating(floating);
            return content;
        },
        this);
    connect(m_content.data(), &CallingPageContent::changed, m_pip, &CallingPagePipView::contentChanged);
    m_pip->passThroughTakenArea(this);
}

// The end of the page is also the end of its session: dispose() runs asynchronously, and the
// lambda's copy of the pointer keeps the session alive after the member is gone.
CallingPage::~CallingPage() {
    auto call = m_call;
    spawn(
        call.get(), [call]() { return call->dispose(); }, "CallSession::dispose");
}

void CallingPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_pip->setGeometry(rect());
}

namespace {

// Both pointers turn null by themselves when their widget is destroyed, so shown can still be true
// with no page left.
struct OverlayState {
    QPointer<QWidget> layer;
    QPointer<CallingPage> page;
    bool shown = false;
};

OverlayState& overlayState() {
    // One state for the whole process, made on first use, so one call page at a time is recorded,
    // whatever the layer.
    static OverlayState state;
    return state;
}

// Keeps the page the size of its layer.
class LayerFollower : public QObject {
public:
    using QObject::QObject;

protected:
    // Installed on the layer alone, which makes the cast to QWidget valid. It returns false so
    // that the layer still handles its own resize.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            if (auto* page = overlayState().page.data())
                page->setGeometry(static_cast<QWidget*>(watched)->rect());
        }
        return false;
    }
};

} // namespace

// Takes the page over in every case, so the caller must not use it after false. Deleting a refused
// page runs its destructor, which disposes of the session it was given. A page destroyed without
// hideVoipOverlay() does not block the next one, because state.page is tested along with shown.
bool VoipOverlay::showVoipOverlay(QWidget* layer, CallingPage* page) {
    OverlayState& state = overlayState();
    if (state.shown && state.page) {
        voip::voipLog().w(QStringLiteral("Cannot show voip overlay, is call session already exists?"));
        delete page;
        return false;
    }
    if (!layer) {
        voip::voipLog().e(QStringLiteral("showVoipOverlay => Cannot find overlay state"));
        delete page;
        return false;
    }
    state.layer = layer;
    state.page = page;
    state.shown = true;
    // The layer takes mouse events only while a call page is in it; hideVoipOverlay() lets them
    // through again.
    layer->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // Found by name among the layer's direct children, so showing a second call in the same layer
    // does not install a second filter.
    if (!layer->findChild<QObject*>(QStringLiteral("voipLayerFollower"), Qt::FindDirectChildrenOnly)) {
        auto* follower = new LayerFollower(layer);
        follower->setObjectName(QStringLiteral("voipLayerFollower"));
        layer->installEventFilter(follower);
    }
    page->setParent(layer);
    page->setGeometry(layer->rect());
    page->pipView()->passThroughTakenArea(layer);
    // setParent() hides a widget, so the page has to be shown after it, even if it was visible
    // before.
    page->show();
    page->raise();
    return true;
}

void VoipOverlay::hideVoipOverlay() {
    OverlayState& state = overlayState();
    if (!state.shown)
        return;
    if (state.page)
        state.page->deleteLater();
    if (state.layer) {
        state.layer->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        // Drops whatever mask is left on the layer, so that the next page does not start out
        // clipped by it.
        state.layer->clearMask();
    }
    // Cleared at once, before the page is really deleted: shown() answers null from here on and a
    // new page can be accepted.
    state.page = nullptr;
    state.shown = false;
}

CallingPage* VoipOverlay::shown() {
    return overlayState().page.data();
}

} // namespace zanth::messenger
