/*
 * Shows one tappable "discuss" entry in one of three forms and carries out its tap. The
 * constructor watches the messenger's map of running joins, follows the loading flag of this
 * room's entry, and calls rebuild() on each change, so the form is replaced as a whole rather than
 * edited. A tap goes through tapped() to the coroutine press(), which opens the room at once if it
 * is already joined, or else joins, waits and then opens. The two sides meet only through the join
 * state kept by the messenger: press() starts the join, and the watcher turns that into m_joining.
 */
#include "zanth_discuss_chat.h"

#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/ui/kit/flat_text_button.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/theme/kit_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/helpers.h"
#include "zanth_common/utils/timers.h"
#include "zanth_messenger/stores/messenger_actions_state.h"
#include "zanth_messenger/stores/messenger_state.h"

#include <QPainter>
#include <QVBoxLayout>

namespace zanth::messenger {

namespace {


// A horizontal dotted line, 1 thick.
class DottedLine final : public QWidget {
public:
    explicit DottedLine(QColor colour) : m_colour(colour) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QPen pen(m_colour);
        pen.setWidth(1);
        pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        painter.drawLine(0, 0, width(), 0);
    }

private:
    QColor m_colour;
};

// The view is returned without a parent, for the caller to put in the leading slot of its form.
// The height is fixed at 24, while the width has only a lower bound, so a wide picture can be
// given more room.
QWidget* picture(KitContext& kit, const QString& asset) {
    UIImageView::Settings image;
    image.source = asset;
    image.fit = BoxFit::contain;
    image.height = 24;
    auto* view = new UIImageView(kit, image);
    view->setObjectName(QStringLiteral("ZanthDiscussChat__image"));
    view->setFixedHeight(24);
    view->setMinimumWidth(24);
    return view;
}

} // namespace

ZanthDiscussChat::ZanthDiscussChat(KitContext& kit, MessengerState* messenger, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_messenger(messenger), m_settings(std::move(settings)) {
    setObjectName(QStringLiteral("ZanthDiscussChat"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (m_messenger) {
        // The room's entry appears with its first join; its loading flag then follows each one.
        const QString id = helpers::roomIdDecode(m_settings.roomId);
        // With a messenger the first form is built inside these callbacks, not directly by the
        // constructor, so content() stays null until one of them has run.
        bind(this, m_messenger->actionsState().bindableRoomJoiningState(),
             [this, id](const MessengerActionsState::NetworkStateMap& joining) {
                 // Dropped first, so that the entry followed until now can no longer change
                 // m_joining once the map has changed.
                 m_entryBinding.reset();
                 NetworkState* entry = joining.value(id);
                 if (!entry) {
                     // No entry under the decoded id means no join to wait for, and the tap is
                     // enabled again.
                     m_joining = false;
                     rebuild();
                     return;
                 }
                 m_entryBinding = bind(this, entry->bindableIsLoading(), [this](bool loading) {
                     m_joining = loading;
                     rebuild();
                 });
             });
    } else {
        rebuild();
    }
}

bool ZanthDiscussChat::tapEnabled() const {
    return !m_joining || m_settings.type == ZanthDiscussChatType::textButton;
}

// The state is checked here as well as in rebuild(), because a replaced form keeps its handler
// until its deferred deletion.
void ZanthDiscussChat::tapped() {
    if (!tapEnabled() || !m_messenger)
        return;
    spawn(this, [self = QPointer<ZanthDiscussChat>(this)] { return self->press(); }, "ZanthDiscussChat: open");
}

void ZanthDiscussChat::rebuild() {
    // The old form may be the one whose tap started the join: it goes once that tap is over.
    if (m_content) {
        // Deletion waits for the event loop, so the old form is hidden and taken out of the layout
        // now. Otherwise both forms would share the space for a moment.
        m_content->hide();
        layout()->removeWidget(m_content);
        m_content->deleteLater();
    }
    const ZanthTheme& theme = m_kit.theme();
    const TextStyle titleStyle = theme.text(TextRole::bodyLarge).withColour(qcolor(theme.colors().accentText));
    const bool withImage = !m_settings.image.isEmpty();
    // Stays empty while a join runs, except for the text button. The form then gets no tap handler
    // at all, rather than one that ignores the tap.
    std::function<void()> onTap;
    if (tapEnabled())
        onTap = [this] { tapped(); };
    // Each case must set m_content. A new type without a case would leave the pointer on the old
    // form, already marked for deletion, or on null the first time.
    switch (m_settings.type) {
    case ZanthDiscussChatType::textButton: {
        FlatTextButton::Settings button;
        button.text = kTitle;
        button.style = titleStyle;
        button.onTap = onTap;
        if (withImage)
            button.leading = picture(m_kit, m_settings.image);
        button.leadingGap = 8;
        m_content = new FlatTextButton(button);
        break;
    }
    case ZanthDiscussChatType::link: {
        auto* column = new QWidget;
        auto* box = new QVBoxLayout(column);
        // The side inset belongs to the column, and the row's own padding is zero at the sides, so
        // the dotted line and the row start and end at the same x.
        box->setContentsMargins(24, 0, 24, 0);
        box->setSpacing(0);
        box->addWidget(new DottedLine(qcolor(kFieldStyleValues.lightOutline)));
        ZanthListTile::LinkOptions link;
        link.title = kTitle;
        link.leadingIconSize = 24;
        link.padding = QMargins(0, 24, 0, 24);
        box->addWidget(ZanthListTile::linkWithIconAndArrow(m_kit, kDiscussGlyph, onTap, link));
        m_content = column;
        break;
    }
    case ZanthDiscussChatType::none: {
        ZanthListTile::Settings tile;
        tile.value = kTitle;
        tile.valueTextStyle = titleStyle;
        tile.valueMaxLines = 2;
        tile.leading = withImage ? picture(m_kit, m_settings.image)
                                 : new GlyphIcon(ZanthTheme::iconFamily(), kDiscussGlyph, 20,
                                                 qcolor(theme.colors().accentText));
        // The picture and the glyph differ in size, 24 against 20, so the gap and the vertical
        // padding are chosen together with the leading widget.
        tile.indentLeading = withImage ? 8 : 16;
        const int vertical = withImage ? 12 : 20;
        tile.padding = QMargins(m_settings.horizontalInset, vertical, m_settings.horizontalInset, vertical);
        tile.bgColor = QColor(Qt::transparent);
        tile.onTap = onTap;
        m_content = new ZanthListTile(m_kit, tile);
        // The row is the stop itself: a screen reader reads its text, not the row's test id.
        m_content->setAccessibleName(kTitle);
        break;
    }
    }
    m_content->setObjectName(QStringLiteral("ZanthDiscussChat__content"));
    // Adding the form to the layout also makes it a child of this widget, which from then on owns
    // it.
    layout()->addWidget(m_content);
}

QCoro::Task<void> ZanthDiscussChat::press() {
    if (!m_messenger)
        co_return;
    // Both objects can be destroyed while the coroutine is suspended. These guarded pointers and
    // the local copies of the id live in the coroutine's frame, so they can still be read after
    // each wait.
    QPointer<ZanthDiscussChat> self(this);
    QPointer<MessengerState> messenger = m_messenger;
    const QString id = m_settings.roomId;
    const QStringList joined = messenger->joinedRoomIds();
    // The id is tried as given first and decoded second: "!a--b" is looked up as it stands, then
    // as "!a:b". openRoom receives whichever form was found in the list.
    if (joined.contains(id)) {
        if (m_settings.openRoom)
            m_settings.openRoom(id);
        co_return;
    }
    // The route form is decoded before the join as well: the server knows the room by its real id.
    const QString decoded = helpers::roomIdDecode(id);
    if (joined.contains(decoded)) {
        if (m_settings.openRoom)
            m_settings.openRoom(decoded);
        co_return;
    }
    auto joining = messenger->actionsState().joinRoom(decoded);
    co_await std::move(joining);
    // No member may be touched before this check, since the widget may be gone after the wait.
    if (!self || !messenger)
        co_return;
    // Looked up by the decoded id, the same key the constructor watches. A missing entry counts as
    // no error. On a network error the room is not opened, and the dialog is shown only if a
    // callback for it was given.
    if (NetworkState* state = messenger->actionsState().roomJoiningState().value(decoded);
        state && state->hasNetworkError()) {
        if (m_settings.dialog) {
            ZanthAlertDialog::Settings dialog;
            dialog.level = AlertLevel::info;
            dialog.format = AlertFormat::singleButton;
            dialog.title = QStringLiteral("Произошла ошибка");
            dialog.description = state->error();
            dialog.confirmText = QStringLiteral("Понятно");
            m_settings.dialog(std::move(dialog));
        }
        co_return;
    }
    // The joined room reaches the list with the next sync.
    auto waiting = timers::delay(std::chrono::milliseconds(500));
    co_await std::move(waiting);
    // Only the widget is checked this time, because the messenger is not used after the pause.
    if (!self)
        co_return;
    if (m_settings.openRoom)
        m_settings.openRoom(decoded);
}

} // namespace zanth::messenger
