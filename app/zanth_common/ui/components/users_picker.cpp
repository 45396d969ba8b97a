/*
 * Turns a read-only line edit inside an outlined field into a button that opens a sheet for
 * choosing one user. Clicks and opening keys arrive through the event filter and end in tap, which
 * shows the sheet; the sheet writes its choice into the shared UsersPickerStateLocal. The text
 * comes back through the state's linked controller, and the reset button follows the state's
 * selection list, so the widget never sets either from a click directly. The state is held by
 * reference and has to outlive the widget.
 */
#include "users_picker.h"

#include "controller_link.h"
#include "field_style.h"
#include "user_selection.h"
#include "users_picker_state_local.h"
#include "zanth_common/models/user/user_filter.h"
#include "zanth_common/stores/contacts_state.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/primitives/outlined_field.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth {

namespace {
// How long, after a reset, taps are still ignored.
constexpr int kRefocusMs = 100;
} // namespace

UsersPicker::UsersPicker(KitContext& kit, UsersPickerStateLocal& state, ContactsState& contacts,
                         ZanthModals* modals, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_state(state), m_contacts(&contacts), m_modals(modals),
      m_settings(std::move(settings)) {
    m_edit = new QLineEdit;
    m_edit->setReadOnly(true);
    m_edit->setCursor(m_settings.readOnly ? Qt::ArrowCursor : Qt::PointingHandCursor);
    m_field = new OutlinedField(m_edit, this);
    new ControllerLink(m_edit, &state.controller(), m_edit);
    m_field->setLabel(m_settings.label);
    m_field->setReducedMotion([this] { return m_kit.optimizedGraphics(); });
    const ZanthTheme& theme = kit.theme();
    OutlinedFieldStyle style = textFieldStyle(theme);
    style.contentPadding = QMargins(16, 8, 16, 8);
    style.label = qcolor(theme.colors().mutedOrLight);
    style.text = m_settings.disabled ? qcolor(theme.colors().disabledText)
                                     : qcolor(theme.colors().strongText);
    // A disabled field shows no outline, focused or not; the fill alone marks its shape.
    if (m_settings.disabled) {
        style.fill = theme.isDark() ? QColor(0x58, 0x57, 0x57) : QColor(0xEA, 0xED, 0xF1, 153);
        style.border = Qt::transparent;
        style.focusedBorder = Qt::transparent;
    }
    m_field->setStyle(style);
    m_edit->setEnabled(!m_settings.disabled);
    m_edit->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_field);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (m_settings.semanticLabel) {
        setObjectName(*m_settings.semanticLabel);
        setAccessibleName(*m_settings.semanticLabel);
    }
    // This binding is the only caller of showChoice, so the button follows the list no matter who
    // changed it: the sheet, a reset or other code holding the state.
    zanth::bind(this, state.bindableSelectedUsers(),
                [this](const QList<ZanthUser>& users) { showChoice(!users.isEmpty()); });
}

void UsersPicker::showChoice(bool chosen) {
    const bool wanted = chosen && !m_settings.readOnly;
    // The pointer doubles as the "button is shown" flag. Replacing one chosen user with another
    // leaves wanted true and the button set, so nothing is rebuilt.
    if (wanted == static_cast<bool>(m_reset))
        return;
    if (!wanted) {
        // Cleared by hand so that resetButton() and the test above are right at once, without
        // depending on when the field destroys the widget.
        m_reset = nullptr;
        m_field->setSuffix(nullptr);
        return;
    }
    ZanthIconButton::Settings s;
    QPointer<UsersPicker> self(this);
    s.onTap = [self] {
        if (self)
            self->pressReset();
    };
    s.icon = kResetGlyph;
    s.semanticLabel = QStringLiteral("@idReset");
    m_reset = new ZanthIconButton(m_kit, std::move(s));
    m_field->setSuffix(m_reset);
}

void UsersPicker::pressReset() {
    m_state.reset();
    m_edit->clearFocus();
    // The press that reset the field must not open the sheet as well.
    m_mayFocus = false;
    QPointer<UsersPicker> self(this);
    // The timer has this widget as its context, so it does not fire once the widget is gone.
    QTimer::singleShot(kRefocusMs, this, [self] {
        if (self)
            self->m_mayFocus = true;
    });
}

// Does nothing while a sheet is open or the pause after a reset lasts, and also when the contacts
// store or the modals have been destroyed, since both are weak pointers.
void UsersPicker::tap(bool byKeyboard) {
    if (m_settings.readOnly || m_settings.disabled || !m_mayFocus || m_sheetOpen || !m_contacts || !m_modals)
        return;
    if (!byKeyboard)
        m_edit->clearFocus();
    // Set before the sheet is built on the same store; the task below takes it away again.
    m_contacts->setUserFilter(std::make_shared<UserFilter>(true));
    UserSelection::Settings selection;
    selection.selectedUsers = m_state.selectedUsers();
    // The sheet keeps this callback, so it holds the state weakly and does not go through the
    // picker.
    QPointer<UsersPickerStateLocal> state(&m_state);
    selection.onSelect = [state](const QList<ZanthUser>& users) {
        if (state)
            state->setUsers(users);
    };
    selection.mode = UserSelectionMode::single;
    const int windowHeight = window() ? window()->height() : 600;
    auto* sheet = new UserSelection(m_kit, *m_contacts, windowHeight, std::move(selection));
    ZanthSheetSurface::Settings surface;
    surface.content = sheet;
    surface.scrolls = false;
    surface.fixedHeight = sheet->height();
    // Raised before the sheet is shown, so a further tap stops at the guard above and cannot set
    // up a second sheet and filter.
    m_sheetOpen = true;
    auto showing = m_modals->showSheet(std::move(surface));
    QPointer<UsersPicker> self(this);
    QPointer<ContactsState> contacts = m_contacts;
    spawn(
        this,
        [self, contacts, showing = std::move(showing)]() mutable -> QCoro::Task<void> {
            co_await std::move(showing);
            // However the sheet closed.
            if (contacts)
                contacts->clearUserFilter();
            if (self)
                self->m_sheetOpen = false;
        },
        "UsersPicker::tap");
}

bool UsersPicker::eventFilter(QObject* watched, QEvent* event) {
    // The release is consumed whether or not tap opened anything, so the line edit does not handle
    // it too.
    if (watched == m_edit && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        tap();
        return true;
    }
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int code = key->key();
        // Holding a key down sends repeated presses; only the first one counts as a tap, and the
        // repeats go on to the base class.
        if (!key->isAutoRepeat() && (code == Qt::Key_Return || code == Qt::Key_Enter || code == Qt::Key_Space ||
                                     code == Qt::Key_Down || code == Qt::Key_F4)) {
            tap(true);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zanth
