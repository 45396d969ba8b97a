/*
 * Builds the password gate and the stand chooser that follows it. The gate turns key presses and
 * keypad taps into digits in its BackendSettingsState, whose bindable properties drive the error
 * line and the move to the chooser. The chooser passes row taps to a state of its own and rebuilds
 * rows, save button and log link from bindings, so the tap handlers don't touch those widgets.
 * Each page owns its state, calls initialize() before building on it and dispose() in its
 * destructor.
 */
#include "backend_settings_pages.h"

#include "zanth_common/stores/logs_state.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/code_cells_field.h"
#include "zanth_common/ui/components/code_key.h"
#include "zanth_common/ui/components/num_panel.h"
#include "zanth_common/ui/kit/app_bar_back.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_checkbox.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

namespace zanth {

namespace {

constexpr char32_t kLogsGlyph = 59754;

// A heading that counts taps.
class TappableHeading : public TextView {
public:
    TappableHeading(const QString& text, const TextStyle& style, std::function<void()> onTap)
        : TextView(text, style), m_onTap(std::move(onTap)) {}

protected:
    // Acts on the release of the left button. Other buttons do nothing, and the base class handler
    // is not called. An empty handler is allowed and leaves a plain heading.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

} // namespace

// The layout has to exist before build(), which adds the body to it, and build() runs before the
// bindings so that m_error is set when a message arrives.
BackendAuthPage::BackendAuthPage(KitContext& kit, std::unique_ptr<BackendSettingsState> state, Hooks hooks,
                                 QWidget* parent)
    : QWidget(parent), m_kit(kit), m_state(std::move(state)), m_hooks(std::move(hooks)) {
    setObjectName(QStringLiteral("BackendAuthPage"));
    setFocusPolicy(Qt::StrongFocus);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_state->initialize();
    build();
    // Looks m_error up at each call instead of capturing the view, since build() replaces it when
    // the page crosses the phone width.
    bind(this, m_state->bindablePasswordErrorMessage(), [this](const QString& text) {
        if (m_error)
            m_error->setText(text);
    });
    bind(this, m_state->bindableIsPasswordCorrect(), [this](bool correct) {
        if (!correct || m_leaving)
            return;
        // Never cleared again, so a later change of the property cannot open the chooser twice.
        // The hook waits for the event loop because the property changes inside checkPassword(): a
        // hook that destroyed this page at once would delete the state while that call is still
        // running. With the page as context, the timer is dropped if the page goes first.
        m_leaving = true;
        // After the frame: the gate goes and the chooser takes its place.
        QTimer::singleShot(0, this, [this] {
            if (m_hooks.openSettings)
                m_hooks.openSettings();
        });
    });
}

// After the keypad's exit key this is a second dispose(); the repeat finds the timer and the
// connection already gone and changes nothing.
BackendAuthPage::~BackendAuthPage() {
    m_state->dispose();
}

// Keys reach keyPressEvent() only while the page has the focus, so it takes the focus on showing
// instead of waiting for a click.
void BackendAuthPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}

// Rebuilds only when the width crosses kPhoneWidth: 700 to 650 keeps the body, 650 to 639 swaps
// the back arrow for the keypad, and exactly 640 counts as wide. The constructor may have built
// for a width from before the page was laid out; a resize corrects that.
void BackendAuthPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if ((width() < kPhoneWidth) != m_builtPhone)
        build();
}

// Hardware keys take the same route as the keypad: digit 7 becomes u'0' + 7, the character '7',
// and goes to the state, whose controller the cells display.
void BackendAuthPage::keyPressEvent(QKeyEvent* event) {
    const CodeKey key = readCodeKey(*event);
    if (key.kind == CodeKey::digit)
        m_state->appendDigit(QChar(u'0' + key.value));
    else if (key.kind == CodeKey::backspace)
        m_state->removeLastDigit();
    // Passed on, never consumed.
    event->ignore();
}

// Can run many times over one state. The typed digits live in the state's controller, not in the
// cells, so a rebuild in the middle of an entry keeps them.
void BackendAuthPage::build() {
    const ZanthTheme& theme = m_kit.theme();
    const bool phone = width() < kPhoneWidth;
    m_builtPhone = phone;
    // Takes the old cells, error view and keypad with it. m_field and m_error are raw pointers and
    // get new values below in both layouts; m_numPanel is a QPointer and turns null by itself,
    // which is what numPanel() then gives on a wide page.
    delete m_body;
    m_body = new QWidget;
    layout()->addWidget(m_body);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(24, 24, 24, 24);
    if (!phone) {
        AppBarBack::Settings back;
        back.semanticLabel = QStringLiteral("@idBackendAuthBackBtn");
        // The close hook comes last, as it may remove this page together with the hooks being
        // read.
        back.onTap = [this] {
            if (m_hooks.hideLogs)
                m_hooks.hideLogs();
            if (m_hooks.close)
                m_hooks.close();
        };
        column->addWidget(new AppBarBack(m_kit, back), 0, Qt::AlignLeft);
    }
    column->addStretch();
    auto* centre = new QWidget;
    centre->setMaximumWidth(320);
    auto* inner = new QVBoxLayout(centre);
    inner->setSpacing(16);
    auto* title = new TextView(QStringLiteral("Введите пароль для доступа к настройкам"),
                               theme.text(TextRole::headlineSmall));
    title->setObjectName(QStringLiteral("@idBackendAuthHeaderText"));
    title->setAlignment(Qt::AlignCenter);
    inner->addWidget(title);
    CodeCellsField::Settings cells;
    // The same length at which the state trims and checks the entry, so the check starts as the
    // last cell fills.
    cells.cells = BackendSettingsState::kPasswordLength;
    cells.key = QStringLiteral("@idBackendAuthPinCodeField");
    m_field = new CodeCellsField(m_kit, &m_state->passwordController(), cells);
    // The page reads the keyboard; the cells only show (and take a paste).
    m_field->setFocusPolicy(Qt::NoFocus);
    inner->addWidget(m_field, 0, Qt::AlignHCenter);
    // Starts from the state's current message, so a rebuild while a wrong entry is locked still
    // shows the error.
    m_error = new TextView(m_state->passwordErrorMessage(),
                           theme.text(TextRole::bodyMedium).withColour(qcolor(theme.colors().errorText)));
    m_error->setObjectName(QStringLiteral("@idBackendAuthErrorText"));
    m_error->setAlignment(Qt::AlignCenter);
    inner->addWidget(m_error);
    auto* middle = new QHBoxLayout;
    middle->addStretch(1);
    // The large stretch gives the centre nearly all the width until its maximum stops it. A 500 px
    // row leaves it at 320 with about 90 px on each side; a 300 px row goes to it almost whole.
    middle->addWidget(centre, 1000);
    middle->addStretch(1);
    column->addLayout(middle);
    column->addStretch();
    if (phone) {
        NumPanel::Settings keys;
        keys.onDigit = [this](int digit) { m_state->appendDigit(QChar(u'0' + digit)); };
        keys.onBackspace = [this] { m_state->removeLastDigit(); };
        // Stops the lock timer and the password listener before closing, so digits typed while the
        // page goes away are not checked.
        keys.onExit = [this] {
            m_state->dispose();
            if (m_hooks.close)
                m_hooks.close();
        };
        keys.colour = qcolor(theme.colors().bodyText);
        m_numPanel = new NumPanel(m_kit, keys);
        m_numPanel->setObjectName(QStringLiteral("@idBackendAuthNumPanel"));
        column->addWidget(m_numPanel, 0, Qt::AlignHCenter);
    }
}

// The link, row and save boxes are fixed slots under the heading: their contents come and go, the
// slots keep the order. They must exist before the bindings at the end, whose callbacks fill them.
BackendSettingsPage::BackendSettingsPage(KitContext& kit, std::unique_ptr<BackendSettingsState> state,
                                         LogsState& logs, Hooks hooks, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_state(std::move(state)), m_logs(&logs), m_hooks(std::move(hooks)) {
    setObjectName(QStringLiteral("BackendSettingsPage"));
    m_state->initialize();
    const ZanthTheme& theme = kit.theme();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    auto* bar = new QHBoxLayout;
    AppBarBack::Settings backSettings;
    backSettings.onTap = [this] { back(); };
    bar->addWidget(new AppBarBack(kit, backSettings));
    auto* title = new TextView(QStringLiteral("Настройка подключения"), theme.text(TextRole::headlineSmall));
    title->setObjectName(QStringLiteral("@idHeaderText"));
    title->setAlignment(Qt::AlignCenter);
    // On the back arrow's line: the text draws from its own top.
    bar->addWidget(title, 1, Qt::AlignVCenter);
    bar->addSpacing(44);
    column->addLayout(bar);

    auto* centre = new QWidget;
    centre->setMaximumWidth(340);
    auto* inner = new QVBoxLayout(centre);
    inner->addWidget(new TappableHeading(QStringLiteral("Выберите стенд:"), theme.text(TextRole::titleMedium),
                                         [this] { tapHeading(); }));
    m_linkBox = new QWidget;
    new QVBoxLayout(m_linkBox);
    m_linkBox->layout()->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(m_linkBox);
    m_rows = new QWidget;
    new QVBoxLayout(m_rows);
    m_rows->layout()->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(m_rows);
    m_saveBox = new QWidget;
    new QVBoxLayout(m_saveBox);
    inner->addWidget(m_saveBox);
    inner->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addStretch(1);
    middle->addWidget(centre, 1000);
    middle->addStretch(1);
    column->addLayout(middle, 1);

    bind(this, m_state->bindableCurrentBackend(), [this](Backends) { rebuildRows(); });
    // The button depends on two properties, so either of them changing refreshes it.
    bind(this, m_state->bindableIsChanged(), [this](bool) { refreshSave(); });
    bind(this, m_state->bindableIsValid(), [this](bool) { refreshSave(); });
    bind(this, logs.bindableIsViewLogs(), [this](bool on) {
        // Runs for both values: a repeated "on" cannot leave two links, and deleting a null
        // pointer does nothing. After "off" the QPointer reads null, and so does logsLink().
        delete m_logsLink;
        if (!on)
            return;
        ZanthListTile::Settings link;
        link.value = QStringLiteral("Логирование запросов");
        link.leading =
            new GlyphIcon(ZanthTheme::iconFamily(), kLogsGlyph, 20, qcolor(m_kit.theme().colors().icon));
        link.onTap = [this] {
            if (m_hooks.openLogs)
                m_hooks.openLogs();
        };
        m_logsLink = new ZanthListTile(m_kit, link);
        m_linkBox->layout()->addWidget(m_logsLink);
    });
}

BackendSettingsPage::~BackendSettingsPage() {
    m_state->dispose();
}

// The page does not own the log store. The QPointer turns null if the store is destroyed first,
// and taps then do nothing.
void BackendSettingsPage::tapHeading() {
    if (m_logs)
        m_logs->tapLabel();
}

// Repeats the button's condition because save() is public and can be called without the button.
// When saveChanges() refuses, the page stays open, and the error it sets makes isValid false until
// another stand is picked.
void BackendSettingsPage::save() {
    if (!m_state->isValid() || !m_state->isChanged())
        return;
    if (m_logs)
        m_logs->hideLogs();
    if (m_state->saveChanges() && m_hooks.close)
        m_hooks.close();
}

// Leaves without saving. A stand that was only picked lives in this page's state and is lost with
// it.
void BackendSettingsPage::back() {
    if (m_logs)
        m_logs->hideLogs();
    if (m_hooks.close)
        m_hooks.close();
}

// Direct children only, so a tile nested deeper is not counted. The order is that of creation,
// which rebuildRows() takes from rowBackends().
QList<ZanthListTile*> BackendSettingsPage::rows() const {
    return m_rows->findChildren<ZanthListTile*>(QString(), Qt::FindDirectChildrenOnly);
}

// Finds the row by the object name that rebuildRows() sets, so the prefix must be the same in both
// places. Gives null for a stand without a row, such as custom, and the pointer holds only until
// the next rebuild.
ZanthListTile* BackendSettingsPage::row(Backends backend) const {
    return m_rows->findChild<ZanthListTile*>(
        QStringLiteral("@idStandConnection-") + BackendsName::toString(backend), Qt::FindDirectChildrenOnly);
}

void BackendSettingsPage::rebuildRows() {
    // takeAt() hands the layout item to the caller, and deleting an item does not delete the
    // widget it wraps, so both are deleted here.
    while (QLayoutItem* item = m_rows->layout()->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (Backends backend : m_state->rowBackends()) {
        ZanthCheckbox::Settings radio;
        radio.shape = ZanthCheckboxShape::circle;
        radio.value = backend == m_state->currentBackend();
        // The bool is ignored: a tap on the circle already chosen sets the same stand again and
        // cannot leave the list without a choice.
        radio.onChanged = [this, backend](bool) { m_state->setCurrentBackend(backend); };
        ZanthListTile::Settings settings;
        settings.value = BackendsName::name(backend);
        settings.trailing = new ZanthCheckbox(m_kit, radio);
        settings.onTap = [this, backend] { m_state->setCurrentBackend(backend); };
        auto* tile = new ZanthListTile(m_kit, settings);
        const QString id = QStringLiteral("@idStandConnection-") + BackendsName::toString(backend);
        tile->setObjectName(id);
        tile->setAccessibleName(id);
        m_rows->layout()->addWidget(tile);
    }
}

// Makes a new button for each change, because the handler is part of the Settings passed to the
// constructor.
void BackendSettingsPage::refreshSave() {
    delete m_save;
    ZanthActionButton::Settings button;
    button.text = QStringLiteral("Сохранить");
    button.type = ZanthActionButtonType::outlined;
    button.semanticLabel = QStringLiteral("@idSaveSettingsBtn");
    // Without both conditions the button is still shown, but with no handler.
    if (m_state->isValid() && m_state->isChanged())
        button.onTap = [this] { save(); };
    m_save = new ZanthActionButton(m_kit, button);
    m_save->setObjectName(QStringLiteral("@idSaveSettingsBtn"));
    m_saveBox->layout()->addWidget(m_save);
}

} // namespace zanth
