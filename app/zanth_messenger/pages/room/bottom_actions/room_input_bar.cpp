/*
 * Builds the bottom strip of a chat room and keeps it in step with the room's store. The widgets
 * write to the store (text changes, option taps, closing the banner), and bindings on the room,
 * the input text, the reply and the edit call apply(), which sets visibility, options and banner
 * from the store again. Sending starts from Return, through the event filter and
 * roomInputEnterDecision, or from the button; both run a coroutine on the store and report a
 * failure through the dialog callback. Mention suggestions run beside this on a timer restarted by
 * text and cursor changes.
 */
#include "room_input_bar.h"

#include "zanth_common/ui/primitives/accessible_role.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/controller_link.h"
#include "zanth_common/ui/kit/copy_to_clipboard_button.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_checkbox.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/primitives/growing_text_edit.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/text_utils.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/models/media_links.h"
#include "zanth_messenger/models/timeline.h"
#include "zanth_messenger/pages/common/mention_input.h"
#include "zanth_messenger/pages/common/mention_list.h"
#include "zanth_messenger/pages/room/bottom_actions/room_voice_actions.h"
#include "zanth_messenger/stores/room_membership_state.h"
#include "zanth_messenger/stores/room_state.h"
#include "zanth_messenger/ui/messages/message_view.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace zanth::messenger {

namespace {

// One half of the channel's options: a tap anywhere on it toggles its checkbox.
class OptionHalf final : public QWidget {
public:
    // May stay empty, in which case a release does nothing; the options' builder sets it once the
    // checkbox exists.
    std::function<void()> onTap;

protected:
    // Acts on release and inside the bounds, so a press dragged off the half before letting go
    // toggles nothing.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap)
            onTap();
    }
};

constexpr char32_t kSendGlyph = 59403;
constexpr char32_t kCloseGlyph = 59397;
// Upper line limit of the growing field, passed to setLineLimits.
constexpr int kMaxLines = 8;
// Side of the quoted picture. It has to stay within the 44 that the banner leaves under its top
// margin, and the thumbnail is requested at twice this size.
constexpr int kQuotePicture = 42;

} // namespace

QString replyOrEditPreviewText(const Event& event) {
    // A system event has no body of its own: its line says what happened.
    if (event.isSystemMessage())
        return actionMessageText(event);
    // One line of plain text: the marks of the markdown and the addresses of links would show raw.
    return replyQuoteText(event);
}

// Gives nullopt for another message type, an event that is no photo, a photo without an address
// and an exception on the way; the banner then shows text alone.
std::optional<QString> replyOrEditPictureUrl(const Event& event) {
    if (event.messageType() != QLatin1String("m.image"))
        return std::nullopt;
    // The picture is an extra of the banner: an event that cannot be read as a photo must not keep
    // the quote itself from showing.
    try {
        const std::optional<PhotoMessage> photo = event.asPhoto();
        if (!photo || photo->url.isEmpty())
            return std::nullopt;
        // 42 * 2.0 asks for 84 by 84, twice the drawn side, which leaves detail for high density
        // screens.
        return getThumbnail(QUrl(photo->url), kQuotePicture * 2.0, kQuotePicture * 2.0).toString();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

namespace {

// The same 24 as the border-radius in dressMessageField's style sheet. Change both together, or
// the outline and the filled corners part.
constexpr double kFieldRadius = 24;

// The field's outline, drawn over its edge: a style sheet set again on a change of height (its
// rounding has to follow the height) would polish the field anew and drop the palette it was given.
// A field lower than twice the radius rounds to half its height, as a pill.
class FieldOutline : public QWidget {
public:
    // The field is the parent, so the outline dies with it and m_field stays valid for the
    // outline's whole life. Mouse and focus are refused because the outline covers the field and
    // would otherwise take its clicks.
    explicit FieldOutline(QPlainTextEdit& field) : QWidget(&field), m_field(field) {
        setObjectName(QStringLiteral("messageFieldOutline"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        field.installEventFilter(this);
        // The event filter sees later resizes only, so the current size is taken here.
        setGeometry(field.rect());
        // Puts the outline over the field's viewport, a sibling that would otherwise paint over
        // it.
        raise();
        // A child added to a parent that is already visible stays hidden until it is shown.
        show();
    }

    // The border is read at paint time, so a repaint is enough and the field's style is left
    // alone.
    void setBorder(const InputBorderStyle& border) {
        m_border = border;
        update();
    }

protected:
    // No layout manages the outline, so it copies the field's size here. Returning false lets the
    // field handle its own resize as usual.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            // The widget's rect() already holds the new size when its resize event arrives.
            setGeometry(m_field.rect());
            raise();
        }
        return false;
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The pen is centred on its path, so the path moves in by half the width to keep the whole
        // stroke inside: a border of 2 is drawn 1 from the edge.
        const double inset = m_border.widthPx / 2;
        const QRectF edge = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
        // With a border of 2, a field 40 high has an edge of 38 and a radius of 19, a pill; one
        // 100 high has an edge of 98 and keeps 24.
        const double radius = std::min(kFieldRadius, edge.height() / 2);
        p.setPen(QPen(qcolor(m_border.colour), m_border.widthPx));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(edge, radius, radius);
    }

private:
    QPlainTextEdit& m_field;
    InputBorderStyle m_border;
};

} // namespace

// Call once per field: a further call would add a second outline and a second theme connection.
void dressMessageField(QPlainTextEdit& field, KitContext& kit) {
    field.setFrameShape(QFrame::NoFrame);
    // Set before the palette, because applying a style sheet polishes the field and replaces the
    // colours it had.
    field.setStyleSheet(QStringLiteral("QPlainTextEdit { border-radius: 24px; padding: 6px 12px; }"));
    auto* outline = new FieldOutline(field);
    // Holds the field and the kit by reference and the outline by pointer, so it must not run
    // after any of them is gone; the connection below takes care of that.
    const auto apply = [&field, &kit, outline] {
        outline->setBorder(kit.theme().app().inputBorder);
        const ThemeColors& colours = kit.theme().colors();
        QPalette palette = field.palette();
        palette.setColor(QPalette::Base, qcolor(colours.background));
        palette.setColor(QPalette::Text, qcolor(colours.bodyText));
        palette.setColor(QPalette::PlaceholderText, qcolor(colours.fieldHint));
        field.setPalette(palette);
        // The style sheet gave the viewport a palette of its own, which the field's no longer reaches.
        field.viewport()->setPalette(palette);
    };
    apply();
    // With the field as context the connection ends with the field, and with the kit as sender it
    // ends with the kit.
    QObject::connect(&kit, &KitContext::themeChanged, &field, apply);
}

// Decides from its arguments alone, without touching the field. Return on "hi" gives send, Return
// on two spaces gives consume, and Shift+Return on either gives pass.
EnterDecision roomInputEnterDecision(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat,
                                     const QString& text) {
    if (autoRepeat)
        return EnterDecision::pass;
    // Qt::Key_Enter is the keypad's, which writes a new line like any other key of the field.
    if (key != Qt::Key_Return)
        return EnterDecision::pass;
    // Alt and Meta are not looked at, so Return together with one of them is treated like plain
    // Return.
    if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier))
        return EnterDecision::pass;
    // Swallowed rather than passed on, since the field would otherwise collect empty lines.
    if (text.trimmed().isEmpty())
        return EnterDecision::consume;
    return EnterDecision::send;
}

// Builds the whole widget tree once; later changes show, hide or refill parts of it. The kit is
// kept by reference and must outlive the bar, while the store is held weakly, so callbacks that
// run later test m_state first.
RoomInputBarActions::RoomInputBarActions(KitContext& kit, RoomState& state, ShowDialog dialog,
                                         QWidget* parent)
    : QWidget(parent), m_kit(kit), m_state(&state), m_dialog(std::move(dialog)) {
    setObjectName(QStringLiteral("RoomInputBar__actions"));
    const ZanthTheme& theme = kit.theme();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_input = new QWidget;
    // A plain child widget shows its parent through; this makes Qt paint the Window colour that
    // applyColours sets.
    m_input->setAutoFillBackground(true);
    auto* inputColumn = new QVBoxLayout(m_input);
    inputColumn->setContentsMargins(0, 0, 0, 0);
    inputColumn->setSpacing(0);

    // The reply or edit banner: the quoted message and the close button.
    m_banner = new QWidget;
    m_banner->setObjectName(QStringLiteral("RoomInputBar__replyOrEditRow"));
    // 44 for the quote and 8 for the row's top margin, 52 in all.
    m_banner->setFixedHeight(44 + 8);
    auto* bannerRow = new QHBoxLayout(m_banner);
    bannerRow->setContentsMargins(16, 8, 8, 0);
    auto* quote = new QWidget;
    quote->setObjectName(QStringLiteral("ReplyOrEditContent"));
    auto* quoteRow = new QHBoxLayout(quote);
    // Two lines of the medium title style fill the 44 of the banner: no room for more padding.
    quoteRow->setContentsMargins(0, 0, 8, 0);
    quoteRow->setSpacing(8);
    auto* accent = new QWidget;
    accent->setObjectName(QStringLiteral("replyOrEditAccent"));
    // The accent is an empty widget: its width comes from here and its colour from the palette's
    // Window role, painted by the automatic fill.
    accent->setFixedWidth(3);
    accent->setAutoFillBackground(true);
    QPalette accentPalette = accent->palette();
    accentPalette.setColor(QPalette::Window, qcolor(theme.colors().brandGreen));
    accent->setPalette(accentPalette);
    quoteRow->addWidget(accent);
    m_bannerPicture = new QWidget;
    m_bannerPicture->setObjectName(QStringLiteral("replyOrEditPicture"));
    m_bannerPicture->setFixedSize(kQuotePicture, kQuotePicture);
    // Left empty here; applyBanner() fills it through layout() when a photo is quoted.
    new QVBoxLayout(m_bannerPicture);
    m_bannerPicture->layout()->setContentsMargins(0, 0, 0, 0);
    m_bannerPicture->hide();
    quoteRow->addWidget(m_bannerPicture);
    auto* quoteColumn = new QVBoxLayout;
    quoteColumn->setSpacing(2);
    quoteRow->addLayout(quoteColumn, 1);
    const TextStyle quoteStyle =
        theme.text(TextRole::titleMedium).withColour(qcolor(theme.colors().hintText));
    m_bannerTitle = new TextView(QString(), quoteStyle.withWeight(500));
    m_bannerTitle->setObjectName(QStringLiteral("replyOrEditTitle"));
    m_bannerTitle->setMaxLines(1);
    m_bannerText = new TextView(QString(), quoteStyle.withWeight(400));
    m_bannerText->setObjectName(QStringLiteral("replyOrEditText"));
    m_bannerText->setMaxLines(1);
    quoteColumn->addWidget(m_bannerTitle);
    quoteColumn->addWidget(m_bannerText);
    bannerRow->addWidget(quote, 1);
    ZanthIconButton::Settings close;
    close.icon = kCloseGlyph;
    close.iconSize = 20;
    close.size = 20;
    close.tooltip = QStringLiteral("Закрыть");
    close.semanticLabel = QStringLiteral("@idCloseReplyOrEdit");
    // Only tells the store. The banner itself is hidden by applyBanner() once the bound reply or
    // edit changes.
    close.onTap = [this] {
        if (m_state)
            m_state->cancelReplyEventAction();
    };
    bannerRow->addWidget(new ZanthIconButton(kit, close));
    inputColumn->addWidget(m_banner);

    auto* rowHolder = new QWidget;
    auto* row = new QHBoxLayout(rowHolder);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(10);
    m_field = new GrowingTextEdit;
    m_field->setObjectName(QStringLiteral("@idWriteMessage"));
    // The test label stays the object's name; a screen reader reads what the field asks for.
    m_field->setAccessibleName(QStringLiteral("Напишите сообщение..."));
    m_field->setLineLimits(1, kMaxLines);
    m_field->setPlaceholderText(QStringLiteral("Напишите сообщение..."));
    m_field->setFont(theme.text(TextRole::bodyLarge).font());
    dressMessageField(*m_field, kit);
    // The bar and its field stand on the theme's background and follow a change of theme.
    const auto applyColours = [this] {
        QPalette bar = m_input->palette();
        bar.setColor(QPalette::Window, qcolor(m_kit.theme().colors().background));
        m_input->setPalette(bar);
    };
    applyColours();
    connect(&kit, &KitContext::themeChanged, this, applyColours);
    // Ties the field to the store's input controller and focus node, so the store and the field
    // work on the same text and focus.
    m_link = new ControllerLink(m_field, &state.inputController(), m_field);
    m_link->setFocusNode(&state.inputFocus());
    // The comparison uses the trimmed text but the store gets the text as typed. With "hi" in the
    // store, typing a trailing space gives "hi ", which trims to the same "hi", and the store is
    // not called.
    connect(m_field, &QPlainTextEdit::textChanged, this, [this] {
        // What a driver of the running program reads of the field.
        const QString text = m_field->toPlainText();
        m_field->setProperty("text", text);
        // The store's own writes (a draft shown again, the field emptied after a send) come back
        // here as well: only a change of what would be sent is the user's.
        if (m_state && text.trimmed() != m_state->inputText())
            m_state->onInputBarChanged(text);
    });
    // The handler above runs on changes only, so text already in the field is published once by
    // hand.
    m_field->setProperty("text", m_field->toPlainText());

    // Suggestions follow the text half a second after the last change.
    m_mentionPause = new QTimer(this);
    // Starting a running single-shot timer restarts it, so a burst of keys ends in one lookup, 500
    // ms after the last of them.
    m_mentionPause->setSingleShot(true);
    m_mentionPause->setInterval(500);
    connect(m_mentionPause, &QTimer::timeout, this, [this] { refreshMentions(); });
    connect(m_field, &QPlainTextEdit::textChanged, m_mentionPause, qOverload<>(&QTimer::start));
    // Moving the cursor matters as much as typing, since the suggestions depend on the cursor's
    // position and on whether text is selected.
    connect(m_field, &QPlainTextEdit::cursorPositionChanged, m_mentionPause, qOverload<>(&QTimer::start));
    // The chat-bot room keeps Return as a new line and takes no focus by itself; its button sends.
    if (!state.isChatBot())
        m_field->installEventFilter(this);
    row->addWidget(m_field, 1);

    ZanthIconButton::Settings send;
    send.icon = kSendGlyph;
    send.iconSize = 16;
    send.iconColour = qcolor(theme.colors().white);
    send.background = qcolor(theme.colors().brandGreen);
    send.size = 36;
    // 10 + 16 + 10 = 36: padding, icon and padding fill the button's size exactly, so these
    // numbers change together.
    send.padding = QMargins(10, 10, 10, 10);
    send.semanticLabel = QStringLiteral("@idSendMessageBtn");
    send.onTap = [this] { sendByButton(); };
    m_send = new ZanthIconButton(kit, send);
    m_send->setObjectName(QStringLiteral("@idSendMessageBtn"));
    // Its test label names it for drivers; a screen reader hears what it does.
    accessible::setLabel(m_send->surface(), QStringLiteral("Отправить"));
    // Keeps the button beside the last line when the field grows taller.
    row->addWidget(m_send, 0, Qt::AlignBottom);
    // Kept because apply() changes this row's bottom margin when the options appear.
    m_inputRow = row;
    inputColumn->addWidget(rowHolder);

    // The channel's options, for who may post on its behalf: the next message carries them.
    m_channelOptions = new QWidget;
    m_channelOptions->setObjectName(QStringLiteral("RoomInputBar__sendAsChannel"));
    auto* options = new QHBoxLayout(m_channelOptions);
    options->setContentsMargins(16, 0, 16, 16);
    options->setSpacing(0);
    const TextStyle optionStyle = kit.theme().text(TextRole::bodySmall).withSize(12);
    // Builds one half and stores its checkbox in box. The tap handler keeps box by reference and
    // runs long after this call, so the caller has to pass a member of the bar and not a local
    // variable.
    const auto half = [&](const QString& text, const QString& label, bool checkboxFirst, ZanthCheckbox*& box,
                          bool (RoomState::*toggle)()) {
        auto* holder = new OptionHalf;
        auto* line = new QHBoxLayout(holder);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(4);
        ZanthCheckbox::Settings settings;
        // A starting value; apply() replaces it with the store's value where the option is
        // offered.
        settings.value = true;
        settings.shape = ZanthCheckboxShape::roundedRectangle;
        settings.semanticLabelCheckbox = label;
        // The store's toggle returns the resulting value and the box shows that, so the box cannot
        // drift from what the store holds.
        const auto flip = [this, toggle, &box] {
            if (m_state)
                box->setValue((m_state.data()->*toggle)());
        };
        // The box's own proposed value is ignored, as the store decides; the half's tap runs the
        // same function.
        settings.onChanged = [flip](bool) { flip(); };
        box = new ZanthCheckbox(kit, settings);
        holder->onTap = flip;
        auto* caption = new TextView(text, optionStyle);
        // The two halves mirror each other: one packs its box and caption to the left edge, the
        // other to the right.
        if (checkboxFirst) {
            line->addWidget(box);
            line->addWidget(caption);
            line->addStretch(1);
        } else {
            line->addStretch(1);
            line->addWidget(caption);
            line->addWidget(box);
        }
        options->addWidget(holder, 1);
        return holder;
    };
    m_allowCommentsHalf = half(QStringLiteral("Разрешить комментирование"), QStringLiteral("AllowCommentsCheckbox"),
                               true, m_allowComments, &RoomState::toggleAllowCommentsCheckbox);
    m_onBehalfHalf = half(QStringLiteral("От имени канала"), QStringLiteral("OnBehalfChannelCheckbox"), false,
                          m_onBehalf, &RoomState::toggleBehalfOfChannelCheckbox);
    inputColumn->addWidget(m_channelOptions);
    // While a voice message is recorded or waits to be sent, its controls take the row's place.
    if (VoiceRecordState* recorder = state.voicesState().recorder()) {
        // Created only when there is a recorder; otherwise m_voice stays null and the input row is
        // not tied to any recording.
        m_voice = new RoomVoiceActions(kit, state, *recorder);
        inputColumn->addWidget(m_voice);
        // Watches the two values that shown() is made of, so the text row returns once the
        // recording has neither a running state nor a result.
        bindAll(this, {recorder->bindableIsRecording(), recorder->bindableResult()}, [this, rowHolder] {
            if (m_voice)
                rowHolder->setVisible(!m_voice->shown());
        });
    }
    column->addWidget(m_input);

    ZanthActionButton::Settings join;
    join.text = QStringLiteral("Присоединиться");
    // A tap while a join is still under way is dropped, so that joining is not started twice.
    join.onTap = [this] {
        if (!m_state || m_state->membership().isJoining())
            return;
        if (m_joinRoom)
            m_joinRoom(*m_state);
        else
            spawn(m_state.data(), m_state->membership().join(), "RoomInputBar: join");
    };
    m_join = new ZanthActionButton(kit, join);
    m_join->setObjectName(QStringLiteral("RoomInputBar__join"));
    auto* joinHolder = new QWidget;
    auto* joinLayout = new QVBoxLayout(joinHolder);
    joinLayout->setContentsMargins(24, 0, 24, 16);
    joinLayout->addWidget(m_join);
    column->addWidget(joinHolder);
    // The holder is kept rather than the button, so that hiding it takes the margins away too.
    m_empty = joinHolder;

    // Bound last, because apply() dereferences the widgets built above without testing them. It
    // rereads everything it needs, so it does not matter which value changed.
    bindAll(this,
            {state.bindableRoom(), state.bindableInputText(), state.bindableReplyEvent(),
             state.bindableEditEvent()},
            [this] { apply(); });
}

// Sets everything from the store, so it can run any number of times. A writable room shows the
// input, an archived channel shows the join button, and an archived room of another kind or a room
// the user may not write in shows neither.
void RoomInputBarActions::apply() {
    if (!m_state)
        return;
    RoomState& state = *m_state;
    const bool archived = state.isArchiveRoom();
    const bool writable = !archived && state.canCurUserSendMessages();
    m_input->setVisible(writable);
    // The room is tested before isChannel() is asked, so no join button is offered until there is
    // a room to join.
    const bool archivedChannel = archived && state.room() && state.isChannel();
    m_empty->setVisible(archivedChannel);
    // A chat-bot room shows its button only once there is something to send.
    m_send->setVisible(!state.isChatBot() || !state.inputText().isEmpty());
    m_send->setEnabled(state.showSendButton());
    const bool comments = state.canAllowThread();
    const bool onBehalf = state.canSendOnBehalfOfChannel();
    // Each half keeps its place when the other is not offered.
    m_allowCommentsHalf->setVisible(comments || onBehalf);
    m_allowComments->setVisible(comments);
    // The caption is not kept as a member and is looked up by type; a second TextView inside the
    // half could be found in its place.
    m_allowCommentsHalf->findChild<TextView*>()->setVisible(comments);
    m_onBehalfHalf->setVisible(comments || onBehalf);
    m_onBehalf->setVisible(onBehalf);
    m_onBehalfHalf->findChild<TextView*>()->setVisible(onBehalf);
    m_channelOptions->setVisible(comments || onBehalf);
    // The options row has no top margin of its own, so with options shown this 8 is the whole gap
    // between the field's row and them.
    m_inputRow->setContentsMargins(16, 16, 16, comments || onBehalf ? 8 : 16);
    if (comments)
        m_allowComments->setValue(state.threadAllowed());
    if (onBehalf)
        m_onBehalf->setValue(state.onBehalfOfChannelAllowed());
    applyBanner();
}

// Relies on apply() having tested m_state and is not meant to be called without that.
void RoomInputBarActions::applyBanner() {
    RoomState& state = *m_state;
    const std::optional<Event> reply = state.replyEvent();
    const std::optional<Event> edit = state.editEvent();
    m_banner->setVisible(reply || edit);
    // A reply wins when both are set.
    const std::optional<Event>& quoted = reply ? reply : edit;
    // The old texts and picture stay in the hidden banner; quoting the same photo again then finds
    // its picture in place.
    if (!quoted)
        return;
    // A reply is headed by its sender, or by an empty title if the name is unknown; an edit gets a
    // fixed heading.
    m_bannerTitle->setText(reply ? text::cleanString(reply->senderName().value_or(QString())) : QStringLiteral("Редактирование"));
    m_bannerText->setText(replyOrEditPreviewText(*quoted));
    const std::optional<QString> picture = replyOrEditPictureUrl(*quoted);
    // apply() runs on changes of the input text too. Comparing addresses keeps the picture from
    // being built anew while the user types.
    if (picture != m_bannerPictureUrl) {
        m_bannerPictureUrl = picture;
        QLayout* box = m_bannerPicture->layout();
        // takeAt() hands over the item without destroying anything, so both the widget and its
        // layout item are deleted here.
        while (QLayoutItem* item = box->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        if (picture) {
            UIImageView::Settings image;
            image.source = *picture;
            image.fit = BoxFit::cover;
            image.width = kQuotePicture;
            image.height = kQuotePicture;
            image.cornerRadius = CornerRadii::all(4);
            box->addWidget(new UIImageView(m_kit, image));
        }
    }
    // Set outside the comparison, so the visibility is right even when the address has not
    // changed.
    m_bannerPicture->setVisible(picture.has_value());
}

// The window may have destroyed the list first; the QPointer is then null and the delete does
// nothing.
RoomInputBarActions::~RoomInputBarActions() {
    // The box lives on the window, above the bar: it goes with the bar.
    delete m_mentions.data();
}

MentionList* RoomInputBarActions::mentionList() const {
    return m_mentions.data();
}

// Runs from the pause timer or directly. The list is created at the first non-empty result and
// reused afterwards, when an empty result is passed on as well so that old suggestions do not
// linger.
void RoomInputBarActions::refreshMentions() {
    if (!m_state)
        return;
    const std::shared_ptr<Room> room = m_state->room();
    const QTextCursor cursor = m_field->textCursor();
    // A null room gives an empty list rather than an early return, so suggestions already shown
    // are cleared.
    const QList<MentionSuggestion> found =
        room ? mentionSuggestions(room->members(), room->currentUserId(), m_field->toPlainText(),
                                  cursor.position(), cursor.hasSelection())
             : QList<MentionSuggestion>();
    if (!m_mentions) {
        if (found.isEmpty())
            return;
        // The callback captures the bar, which holds because the bar's destructor deletes the
        // list.
        m_mentions = new MentionList(
            m_kit,
            [this](const MentionSuggestion& chosen) {
                // Text and cursor are read again at the moment of choice, as they may have moved
                // since the suggestions were made.
                const QTextCursor at = m_field->textCursor();
                const std::optional<MentionInsertion> done =
                    insertMention(m_field->toPlainText(), at.position(), chosen);
                if (!done)
                    return;
                // setPlainText() puts the cursor back at the start, so the position after the
                // mention is restored in the next steps, and in this order.
                m_field->setPlainText(done->text);
                QTextCursor placed = m_field->textCursor();
                placed.setPosition(done->cursor);
                m_field->setTextCursor(placed);
                m_field->setFocus();
                // The writes above have restarted the pause. Stopping it keeps the insertion
                // itself from triggering another lookup.
                m_mentionPause->stop();
            },
            window());
    }
    m_mentions->setSuggestions(found);
    placeMentions();
}

// Does nothing without suggestions, so there is no placing of an empty list.
void RoomInputBarActions::placeMentions() {
    if (!m_mentions || m_mentions->suggestions().isEmpty())
        return;
    QWidget* host = m_mentions->parentWidget();
    // mapTo() needs an ancestor of the field; the list was given the bar's window as parent for
    // this.
    const QPoint topLeft = m_field->mapTo(host, QPoint(0, 0));
    // The list gets the field's width and a point 4 above the field's top edge.
    m_mentions->placeAbove(QPoint(topLeft.x(), topLeft.y() - 4), m_field->width());
}

// Installed on the field except in a chat-bot room. It sees events before the field does: true
// swallows the event, false lets the field have it.
bool RoomInputBarActions::eventFilter(QObject* watched, QEvent* event) {
    // Keys typed right after the room opens go into the field.
    if (watched == m_field && event->type() == QEvent::Show && !m_autofocusDone) {
        // Set at the first show, so a field hidden and shown again does not take the focus a
        // second time.
        m_autofocusDone = true;
        // The filter runs before the field has handled its show event, so the focus waits for the
        // next turn of the event loop. With the field as context the call is dropped if the field
        // is gone, and it may have been hidden meanwhile.
        QTimer::singleShot(0, m_field, [field = m_field] {
            if (field->isVisible())
                field->setFocus(Qt::OtherFocusReason);
        });
    }
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The text is taken before the key has any effect, so the decision is made on exactly what
        // would be sent.
        switch (roomInputEnterDecision(key->key(), key->modifiers(), key->isAutoRepeat(),
                                       m_field->toPlainText())) {
        case EnterDecision::pass:
            return false;
        case EnterDecision::consume:
            return true;
        case EnterDecision::send:
            sendByEnter();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Starts the send and returns without waiting for its result, so the user can type on at once.
void RoomInputBarActions::sendByEnter() {
    if (!m_state)
        return;
    QPointer<RoomState> state = m_state;
    // The answer may arrive after the room was closed, hence the weak pointer that is tested after
    // the wait.
    QPointer<RoomInputBarActions> self(this);
    spawn(
        state.data(),
        [state, self]() -> QCoro::Task<void> {
            auto sending = state->isSendMusicMode() ? state->sendMusic() : state->sendText();
            const LoadResult<Event> result = co_await std::move(sending);
            // Without the bar there is nowhere to show a failure, so the result is dropped.
            if (!self)
                co_return;
            if (!result.isSuccess() && self->m_dialog) {
                ZanthAlertDialog::Settings dialog;
                dialog.title = result.errorMessage();
                dialog.level = AlertLevel::error;
                dialog.confirmText = QStringLiteral("Хорошо");
                // The dialog gives the focus back to what had it when it opened: the field, so
                // the user types on where the Return was pressed.
                if (state)
                    state->inputFocus().requestFocus();
                self->m_field->setFocus(Qt::OtherFocusReason);
                self->m_dialog(std::move(dialog));
            }
        },
        "RoomInputBar: send by Return");
    // Runs whatever the outcome will be; the failure branch asks for the focus again because it
    // may have moved during the wait.
    state->inputFocus().requestFocus();
    m_field->setFocus();
}

// Checks showSendButton() again at the tap, because this method is public and can be called
// without the button.
void RoomInputBarActions::sendByButton() {
    if (!m_state || !m_state->showSendButton())
        return;
    QPointer<RoomState> state = m_state;
    QPointer<RoomInputBarActions> self(this);
    spawn(
        state.data(),
        [state, self]() -> QCoro::Task<void> {
            auto sending = state->isSendMusicMode() ? state->sendMusic() : state->sendText();
            const LoadResult<Event> result = co_await std::move(sending);
            // The store is needed as well here: its request id is the fallback for the copy
            // button.
            if (!self || !state)
                co_return;
            if (!result.isSuccess() && self->m_dialog) {
                ZanthAlertDialog::Settings dialog;
                dialog.title = QStringLiteral("Произошла ошибка");
                dialog.level = AlertLevel::error;
                dialog.description = result.errorMessage();
                // Copies the id of the failed request, or the store's own id when the result
                // carries none.
                dialog.copyButton =
                    new CopyToClipboardButton(self->m_kit, result.requestId.value_or(state->requestId()),
                                              QStringLiteral("x-request-id"));
                dialog.confirmText = QStringLiteral("Хорошо");
                self->m_dialog(std::move(dialog));
            }
        },
        "RoomInputBar: send by button");
}

} // namespace zanth::messenger
