/*
 * Lets the user choose the messenger's text size and see it on sample messages. A tap asks the
 * settings store to save; the marks and the preview do not follow the tap but the scale held by
 * the theme store. Whenever that scale changes, the preview is built anew and the current button
 * and label are marked. The settings store supplies the sample messages, the loading flag and the
 * errors, which are handed to the context's dialog. Buttons, labels and scales are matched by
 * index, so their order must stay the same.
 */
#include "messenger_scale_settings_page.h"

#include "zanth_common/stores/theme_state.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_circular_progress_indicator.h"
#include "zanth_common/ui/primitives/accessible_role.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/ui/messages/message_view.h"
#include "zanth_settings/stores/messenger_settings_state.h"
#include "zanth_settings/ui/settings_rows.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::settings {

namespace {

// The order is that of the buttons from left to right. The constructor and markCurrent() both
// count to 3 over this array, so a new size means changing those loops as well.
constexpr MessengerScale kScales[] = {MessengerScale::regular, MessengerScale::medium, MessengerScale::large};

// "regular", as the buttons' labels name the size.
QString nameOf(MessengerScale scale) {
    // Lower case is used for object names: the regular size gives "@idregularTextBtn" and
    // "MessengerScaleLabel_regular".
    return MessengerScaleName::code(scale).toLower();
}

// A circle of radius 18 with the letter "A": green with a white letter when it is the size.
class ScaleButton : public InkSurface {
public:
    ScaleButton(KitContext& kit, QWidget* parent) : InkSurface(parent), m_kit(kit) {
        // A side of 36 with a corner radius of 18, half the side, makes the decoration the same
        // circle that paintEvent() draws.
        setFixedSize(36, 36);
        Decoration shape;
        shape.radii = CornerRadii::all(18);
        setDecoration(shape);
        // Colours are read from the theme while painting, so a new theme needs no more than a
        // repaint.
        followTheme(kit, this, [this](const ZanthTheme&) { update(); });
    }
    void setSelected(bool selected) {
        m_selected = selected;
        // The choice is otherwise shown by colour alone, so it is also told to assistive tools.
        accessible::setChecked(this, selected);
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        const ZanthTheme& theme = m_kit.theme();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(qcolor(m_selected ? theme.colors().brandGreen : theme.colors().grayButtonFill));
        painter.drawEllipse(QRectF(rect()));
        const TextStyle style = theme.text(TextRole::bodyLarge);
        painter.setFont(style.font());
        painter.setPen(qcolor(m_selected ? theme.colors().white : theme.colors().black));
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("A"));
        // The painter must be finished before the base class paints, since Qt allows one active
        // painter on a widget at a time. The base then draws over the circle and the letter.
        painter.end();
        InkSurface::paintEvent(event);
    }

private:
    KitContext& m_kit;
    bool m_selected = false;
};

// The thin line between two buttons.
class JoinLine : public QWidget {
public:
    JoinLine(KitContext& kit, QWidget* parent) : QWidget(parent), m_kit(kit) {
        setFixedHeight(2);
        // The fixed height and growing width let the line fill whatever room the buttons leave.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        followTheme(kit, this, [this](const ZanthTheme&) { update(); });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), qcolor(m_kit.theme().colors().grayButtonFill));
    }

private:
    KitContext& m_kit;
};

} // namespace

// Takes over the store, which becomes the page's child, so the caller must not delete it. The
// store may be null; the page then has buttons that do nothing and no messages.
MessengerScaleSettingsPage::MessengerScaleSettingsPage(SettingsPagesContext context, MessengerSettingsState* store,
                                                       QWidget* parent)
    : QWidget(parent), m_context(std::move(context)), m_store(store) {
    setObjectName(QStringLiteral("MessengerScaleSettingsPage"));
    if (m_store)
        m_store->setParent(this);
    KitContext& kit = *m_context.kit;
    themedBackground(kit, this, &ThemeColors::background);
    keepTabInside(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(settingsAppBar(kit, QStringLiteral("Мессенджер"), m_context.close, this));

    m_preview = new QWidget(this);
    m_preview->setObjectName(QStringLiteral("MessengerScalePreview"));
    themedBackground(kit, m_preview, &ThemeColors::scaffoldBackground);
    m_previewLayout = new QVBoxLayout(m_preview);
    m_previewLayout->setContentsMargins(0, 28, 0, 28);
    m_previewLayout->setSpacing(8);
    // The stretch gives the preview the spare height, while the panel keeps the height it needs.
    layout->addWidget(m_preview, 1);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("MessengerScalePanel"));
    panel->setAutoFillBackground(true);
    followTheme(kit, panel, [panel](const ZanthTheme& theme) {
        QPalette palette = panel->palette();
        QColor fill = qcolor(theme.isDark() ? theme.colors().black : theme.colors().white);
        // On the dark theme the black is laid on at 40 percent, so the page's background shows
        // through the panel.
        if (theme.isDark())
            fill.setAlphaF(0.4f);
        palette.setColor(QPalette::Window, fill);
        panel->setPalette(palette);
    });
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(24, 24, 24, 32);
    column->setSpacing(16);
    auto* caption = themedText(
        kit, QStringLiteral("Размер текста"), [](const ZanthTheme& theme) { return theme.text(TextRole::titleMedium); },
        panel);
    caption->setObjectName(QStringLiteral("MessengerScaleCaption"));
    column->addWidget(caption);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    auto* labels = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        const MessengerScale scale = kScales[i];
        auto* button = new ScaleButton(kit, panel);
        button->setObjectName(QStringLiteral("@id") + nameOf(scale) + QStringLiteral("TextBtn"));
        button->setAccessibleName(MessengerScaleName::label(scale));
        accessible::setRole(button, QAccessible::RadioButton);
        // The handler holds a guarded pointer, so a tap handled after the store is gone does
        // nothing.
        QPointer<MessengerSettingsState> saving(m_store);
        // The tap does not mark its own button: setSelected() is called from markCurrent() alone,
        // which runs when the theme's scale or the theme changes. A save that does not change the
        // scale therefore leaves the marks as they were.
        button->setOnTap([saving, scale] {
            if (saving)
                spawn(saving.data(), saving->saveScale(scale), "MessengerSettingsState::saveScale");
        });
        FocusRing::attach(button);
        // A line goes before each button but the first, so three buttons get two lines. The lines
        // alone have a stretch and share the spare width equally.
        if (i > 0)
            buttons->addWidget(new JoinLine(kit, panel), 1, Qt::AlignVCenter);
        buttons->addWidget(button);
        m_buttons << button;
        auto* label = new TextView(MessengerScaleName::label(scale), kit.theme().text(TextRole::bodyMedium), panel);
        label->setObjectName(QStringLiteral("MessengerScaleLabel_") + nameOf(scale));
        // Equal thirds with these alignments put each label by its button. In a row 300 wide the
        // lines take (300 - 3 * 36) / 2 = 96 each, so the middle button spans 132 to 168 and its
        // centre, 150, is also that of the middle label.
        label->setAlignment(i == 0 ? Qt::AlignLeft : i == 1 ? Qt::AlignHCenter : Qt::AlignRight);
        labels->addWidget(label, 1);
        m_labels << label;
    }
    column->addLayout(buttons);
    column->addLayout(labels);
    layout->addWidget(panel);

    ZanthCircularProgressIndicator::Settings spinner;
    // The spinner is in no layout, so that it can float above the preview and the panel; its place
    // is set by hand when loading starts.
    m_busy = new ZanthCircularProgressIndicator(kit, spinner, this);
    m_busy->setObjectName(QStringLiteral("MessengerScaleBusy"));
    m_busy->hide();

    // Bound after the loop above, because markCurrent() reads all three buttons and labels.
    // Without a theme store no preview is built and no size is marked.
    if (ThemeState* theme = m_context.theme) {
        bind(this, theme->bindableMessengerScale(), [this](MessengerScale scale) {
            rebuildPreview(scale);
            markCurrent(scale);
        });
        // The labels hold colours from the theme they were styled with, so they are marked again
        // on a theme change even though the scale is the same.
        followTheme(kit, this, [this, theme](const ZanthTheme&) { markCurrent(theme->messengerScale()); });
    }
    if (m_store) {
        bind(this, m_store->bindableIsLoading(), [this](bool loading) {
            m_busy->setVisible(loading);
            if (loading) {
                m_busy->raise();
                // Centres the spinner on the whole page: with a page 400 wide and a spinner 40
                // wide, x is (400 - 40) / 2 = 180.
                m_busy->move((width() - m_busy->sizeHint().width()) / 2, (height() - m_busy->sizeHint().height()) / 2);
            }
        });
        // A refusal is told once: the page takes the text and the store forgets it at once.
        QPointer<MessengerSettingsState> watched(m_store);
        auto show = m_context.showError;
        bind(this, m_store->bindableError(), [this, watched, show](const QString& error) {
            // Clearing the error is itself a change of this value, so the empty text has to be
            // passed over or it would be shown as another error.
            if (error.isEmpty() || !watched)
                return;
            // Read now, before the clearing queued below can run, so that the dialog gets the id
            // belonging to this error.
            const QString requestId = watched->requestId();
            // Put off to the next turn of the event loop, so the value is not changed from inside
            // its own change handler. With the page as context, the timer does nothing once the
            // page is gone.
            QTimer::singleShot(0, this, [watched] {
                if (watched)
                    watched->clearError();
            });
            // The dialog too is opened outside the handler. The text and the id are captured by
            // value, because the store may have cleared its error by the time this runs.
            if (show)
                QTimer::singleShot(0, this, [this, show, error, requestId] {
                    spawn(this, show(error, requestId), "the text size's error");
                });
        });
    }
}

// The store is a child, deleted by the base class after this body, so it is still whole when
// dispose() is called.
MessengerScaleSettingsPage::~MessengerScaleSettingsPage() {
    if (m_store)
        m_store->dispose();
}

// Builds the sample messages from scratch for the given scale, since each view receives its scale
// when it is made.
void MessengerScaleSettingsPage::rebuildPreview(MessengerScale scale) {
    // A layout item does not own its widget, so both are deleted. The stretch added at the end of
    // the last run is an item without a widget, and deleting its null pointer is harmless; left
    // in, such stretches would pile up.
    while (QLayoutItem* item = m_previewLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The rows behind these pointers have just been deleted, so the list is emptied even if
    // nothing is built after it.
    m_messages.clear();
    if (!m_store)
        return;
    // One room object is shared by all the views of this run, and lives as long as something still
    // holds it.
    const auto room = std::make_shared<messenger::Room>(QString::fromLatin1(MessengerSettingsState::kPreviewRoomId));
    for (const messenger::Event& event : m_store->messages()) {
        messenger::MessageViewInputs inputs;
        inputs.event = event;
        inputs.room = room;
        inputs.scale = scale;
        inputs.showThreadInfo = false;
        // The messages are samples to look at, so nothing can be done to them here.
        inputs.allActionsDisabled = true;
        inputs.serverId = m_context.serverId;
        auto* view = new messenger::MessageView(*m_context.kit, std::move(inputs), m_preview);
        // The inputs were moved into the view, so whose message it is must be read back from there
        // and not from the local variable.
        const bool mine = view->inputs().event.isMine();
        auto* row = new QWidget(m_preview);
        auto* rowLayout = new QHBoxLayout(row);
        // The wide margin of 52 goes on the far side: one's own messages get 52 on the left and 16
        // on the right, others' the reverse, which sets them apart as in a chat.
        rowLayout->setContentsMargins(mine ? 52 : 16, 0, mine ? 16 : 52, 0);
        rowLayout->addWidget(view);
        m_previewLayout->addWidget(row);
        m_messages << row;
    }
    // Takes up the height left over, so the messages stay at the top at their own height.
    m_previewLayout->addStretch(1);
}

// Marks the one button and label whose scale matches and unmarks the others, so no earlier choice
// has to be remembered.
void MessengerScaleSettingsPage::markCurrent(MessengerScale scale) {
    const ZanthTheme& theme = m_context.kit->theme();
    for (int i = 0; i < 3; ++i) {
        const bool current = kScales[i] == scale;
        // The lists hold a more general type, so these casts depend on the constructor having
        // filled them with ScaleButton and TextView, in the order of kScales.
        static_cast<ScaleButton*>(m_buttons[i])->setSelected(current);
        static_cast<TextView*>(m_labels[i])->setStyle(
            theme.text(TextRole::bodyMedium)
                .withColour(qcolor(current ? theme.colors().bodyText : theme.colors().typographyGrey)));
    }
}

bool MessengerScaleSettingsPage::focusNextPrevChild(bool next) {
    // cycleTab gets the first try at keeping the focus on the page; the usual Qt order applies
    // when it returns false.
    return cycleTab(this, next) || QWidget::focusNextPrevChild(next);
}

} // namespace zanth::settings
