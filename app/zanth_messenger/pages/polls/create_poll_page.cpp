/*
 * Builds the form for a new poll and keeps it in step with the store the page owns. Input goes to
 * the store through callbacks, and the bindings set up at the end of the constructor answer store
 * changes by calling the apply and rebuild methods. Those mostly throw away the old widgets of
 * their section and make new ones, so pointers to such widgets are good only until the next
 * change. Closing and submitting are coroutines, so the page may be gone when they resume. For
 * that reason they, and callbacks that may run late, hold a QPointer to the page and check it.
 */
#include "create_poll_page.h"

#include "zanth_common/ui/theme/messenger_colors.h"

#include "zanth_common/stores/text_field/focus_node.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/swipe_panes.h"
#include "zanth_common/ui/components/zanth_dropdown.h"
#include "zanth_common/ui/components/zanth_text_field.h"
#include "zanth_common/ui/kit/bottom_sheet_page_wrapper.h"
#include "zanth_common/ui/kit/custom_reorderable_list_view.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_circular_progress_indicator.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_switcher.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/dispose_then_delete.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/stores/create_poll_state_local.h"
#include "zanth_messenger/stores/messenger_state.h"
#include "zanth_messenger/ui/dialogs/messenger_dialogs.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace zanth::messenger {

namespace {

// These lie in Unicode's private use area (59397 is U+E805), so they have a picture only in the
// app's icon font.
constexpr char32_t kPollCloseGlyph = 59397;
constexpr char32_t kPollPlusGlyph = 59404;
constexpr char32_t kPollHandleGlyph = 59558;
constexpr char32_t kPollBinGlyph = 59486;

// The picture of a dragged option: it grows to 1.05 of its size, on a clear surface with round
// corners.
class PollOptionDragProxy : public QWidget {
public:
    // Takes the picture over as a hidden child: it is deleted with the proxy and never shown
    // itself, as paintEvent() draws only its pixmap. The growth starts at once and each new value
    // asks for a repaint.
    explicit PollOptionDragProxy(QWidget* picture) : m_picture(picture) {
        setAttribute(Qt::WA_TranslucentBackground);
        m_picture->setParent(this);
        m_picture->hide();
        m_grow.setStartValue(1.0);
        m_grow.setEndValue(1.05);
        m_grow.setDuration(150);
        m_grow.setEasingCurve(QEasingCurve::InOutCubic);
        QObject::connect(&m_grow, &QVariantAnimation::valueChanged, this, [this] { update(); });
        m_grow.start();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // Only a label carries a pixmap; with any other widget nothing is painted.
        auto* label = qobject_cast<QLabel*>(m_picture);
        if (!label)
            return;
        const QPixmap pixmap = label->pixmap();
        const double scale = m_grow.currentValue().toDouble();
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The clip is set before the scaling, so it keeps the proxy's own size while the picture
        // grows inside it. A proxy of 200 by 40 ends with a picture of 210 by 42, of which 5
        // pixels are cut at the left and right and 1 at the top and bottom.
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 10, 10);
        painter.setClipPath(clip);
        // Moving the origin to the centre and back makes the picture grow evenly to all sides
        // instead of from its top left corner.
        painter.translate(width() / 2.0, height() / 2.0);
        painter.scale(scale, scale);
        painter.translate(-width() / 2.0, -height() / 2.0);
        painter.drawPixmap(rect(), pixmap);
    }

private:
    QWidget* m_picture;
    QVariantAnimation m_grow;
};

TextStyle pollGreyNote(const ZanthTheme& theme) {
    return theme.text(TextRole::bodySmall).withColour(qcolor(theme.colors().mutedOrLight));
}

// Deletes the widgets at once, so a caller must drop its own pointers to them. A layout item does
// not own its widget, hence the two deletes. Widgets inside a nested layout would not be reached;
// the hosts cleared here hold theirs directly.
void clearPollLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

} // namespace

// The kit must be set, as it is dereferenced unchecked; without a root the store gets a null
// repository. The order matters: first the store, which everything reads, then the widgets, and
// the bindings last, because their callbacks use the widgets.
CreatePollPage::CreatePollPage(CreatePollPageContext context, RoomPtr room, std::optional<Event> replyEvent,
                               bool onBehalfOfChannel, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("CreatePollPage"));
    m_store = std::make_unique<CreatePollStateLocal>(
        onBehalfOfChannel, std::move(replyEvent), std::move(room),
        [root = m_context.root]() -> MessengerRepository* { return root ? root->repository() : nullptr; });
    // The constructor does not wait for this, so what it changes later reaches the form through
    // the bindings below.
    spawn(m_store.get(), m_store->initialize(), "CreatePollPage: initialize");
    CreatePollStateLocal* store = m_store.get();
    // These properties turn plain getters of the store into values that can be watched. Qt
    // evaluates them again when a bindable property read inside the getter changes; a getter that
    // read only ordinary fields would never notify. They hold the bare store pointer, so the
    // destructor has to detach them.
    m_isValid.setBinding([store] { return store->isValid(); });
    m_addActive.setBinding([store] { return store->optionAddButtonActive(); });
    m_optionCount.setBinding([store] { return int(store->bindableOptions().value().size()); });

    KitContext& kit = *m_context.kit;
    const ZanthTheme& theme = kit.theme();
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    QList<QWidget*> children;
    // The kind.
    auto* kindBlock = new QWidget;
    auto* kindColumn = new QVBoxLayout(kindBlock);
    kindColumn->setContentsMargins(0, 0, 0, 16);
    kindColumn->setSpacing(4);
    ZanthDropdown::Settings kind;
    kind.hint = QStringLiteral("Тип опроса");
    for (const PollKindOption& option : store->pollKinds())
        kind.items << ZanthDropdownOption{option.value, option.title};
    // The dropdown knows only a key and a title, so the full kind is looked up again by its value.
    // A key that matches no kind leaves the store as it was.
    kind.onChanged = [store](const ZanthDropdownOption& picked) {
        for (const PollKindOption& option : store->pollKinds())
            if (option.value == picked.key)
                store->setPollType(option);
    };
    m_kind = new ZanthDropdown(kit, std::move(kind));
    m_kind->setObjectName(QStringLiteral("CreatePollPage__kind"));
    kindColumn->addWidget(m_kind);
    // Stays empty until applyKind() puts the description in.
    m_kindDescription = new QWidget;
    m_kindDescription->setLayout(new QVBoxLayout);
    m_kindDescription->layout()->setContentsMargins(0, 0, 0, 0);
    kindColumn->addWidget(m_kindDescription);
    children << kindBlock;

    // The question.
    auto* topic = new QWidget;
    auto* topicColumn = new QVBoxLayout(topic);
    topicColumn->setContentsMargins(0, 0, 0, 24);
    topicColumn->setSpacing(4);
    ZanthTextField::Settings question;
    question.label = QStringLiteral("Вопрос или тема опроса");
    question.maxLength = CreatePollStateLocal::kMaxLength;
    question.showCounter = true;
    question.autofocus = true;
    question.focusNode = store->articleState()->focusNode();
    question.semanticLabel = QStringLiteral("pollQuestion");
    m_question = new ZanthTextField(kit, *store->articleState(), std::move(question));
    m_question->setObjectName(QStringLiteral("CreatePollPage__topic"));
    topicColumn->addWidget(m_question);
    // The note only informs; whether the poll can be sent is decided by the store's isValid().
    topicColumn->addWidget(new TextView(QStringLiteral("Введите минимум 5 символов"), pollGreyNote(theme)));
    children << topic;

    // The options.
    auto* heading = new TextView(QStringLiteral("Варианты ответа").toUpper(),
                                 theme.text(TextRole::labelSmall)
                                     .withColour(qcolor(theme.colors().mutedOrLight))
                                     .withLetterSpacing(1.0));
    children << heading;
    // This host and the limit host below stay in place for the page's life. rebuildOptions() and
    // applyLimit() replace only what is inside, so the sections keep their order.
    m_optionsHost = new QWidget;
    m_optionsHost->setObjectName(QStringLiteral("CreatePollPage__options"));
    m_optionsHost->setLayout(new QVBoxLayout);
    m_optionsHost->layout()->setContentsMargins(0, 8, 0, 8);
    children << m_optionsHost;
    m_limitHost = new QWidget;
    auto* limitColumn = new QVBoxLayout(m_limitHost);
    limitColumn->setContentsMargins(0, 0, 0, 0);
    limitColumn->setSpacing(8);
    children << m_limitHost;

    // Several answers.
    auto* multiple = new QWidget;
    auto* multipleColumn = new QVBoxLayout(multiple);
    multipleColumn->setContentsMargins(0, 24, 0, 0);
    QPointer<CreatePollPage> self(this);
    ZanthListTile* multipleRow = ZanthListTile::switcher(
        kit, store->multipleChoice(),
        [self](bool value) {
            if (self)
                self->store().setMultipleChoice(value);
        },
        QStringLiteral("Выбор нескольких ответов"));
    multipleRow->setObjectName(QStringLiteral("CreatePollPage__multipleChoice"));
    multipleColumn->addWidget(multipleRow);
    children << multiple;
    // The last row stays clear of the bottom area.
    auto* tail = new QWidget;
    tail->setFixedHeight(80);
    children << tail;

    m_submitHost = new QWidget;
    auto* submitLayout = new QVBoxLayout(m_submitHost);
    submitLayout->setContentsMargins(16, 0, 16, 0);

    ZanthIconButton::Settings closeIcon;
    closeIcon.icon = kPollCloseGlyph;
    closeIcon.iconSize = 24;
    closeIcon.size = 40;
    closeIcon.tooltip = QStringLiteral("Закрыть");
    // Takes the same way as the Escape key, so a draft is not dropped without a question.
    closeIcon.onTap = [self] {
        if (self)
            spawn(self.data(), self->requestClose(), "CreatePollPage: close");
    };
    auto* closeButton = new ZanthIconButton(kit, std::move(closeIcon));
    closeButton->setObjectName(QStringLiteral("CreatePollPage__close"));

    BottomSheetPageWrapper::Settings frame;
    frame.title = QStringLiteral("Создать опрос");
    frame.titleMaxLines = 1;
    frame.hideBackButton = true;
    frame.actions = {closeButton};
    frame.contentPadding = QMargins(16, 16, 16, 16);
    frame.contentColour = qcolor(theme.colors().background);
    frame.children = children;
    frame.bottomAction = m_submitHost;
    page->addWidget(new BottomSheetPageWrapper(kit, std::move(frame)));

    // The veil is in no layout, so its geometry is set by hand in applyLoading() and
    // resizeEvent(). It is a sibling lying over the form, so clicks on it do not reach the fields
    // below.
    m_veil = new QWidget(this);
    m_veil->setObjectName(QStringLiteral("CreatePollPage__loading"));
    m_veil->setAttribute(Qt::WA_StyledBackground, true);
    m_veil->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 77);"));
    auto* veilLayout = new QVBoxLayout(m_veil);
    veilLayout->addWidget(new ZanthCircularProgressIndicator(kit, {}), 0, Qt::AlignCenter);
    m_veil->hide();

    m_bindings.push_back(bind(this, store->bindableCheckedPollKind(),
                              [this](const std::optional<PollKindOption>&) { applyKind(); }));
    // Rows are rebuilt in a later turn: a change may come from inside one of them.
    m_bindings.push_back(bindAll(this, {store->bindableOptions()}, [this] { rebuildOptions(); }));
    // The limit line and the add button are redrawn together when either the count or the button's
    // state changes.
    m_bindings.push_back(bindAll(this, {QUntypedBindable(&m_optionCount), QUntypedBindable(&m_addActive)},
                                 [this] { applyLimit(); }));
    m_bindings.push_back(bind(this, QBindable<bool>(&m_isValid), [this](bool) { applySubmit(); }));
    m_bindings.push_back(bind(this, store->bindableIsLoading(), [this](bool) { applyLoading(); }));
    // The tile got the value once, when it was made; this binding keeps the switch in step with
    // later changes in the store.
    m_multipleChoice.setBinding([store] { return store->multipleChoice(); });
    auto* switcher = qobject_cast<ZanthSwitcher*>(multipleRow->trailing());
    m_bindings.push_back(bind(this, QBindable<bool>(&m_multipleChoice), [switcher](bool on) {
        if (switcher)
            switcher->setValue(on);
    }));
}

// The order matters. First the callbacks are cut off, then the properties lose their getters, and
// only then is the store given up. The properties are members and outlive this body, so a binding
// left in place could still call into a store that is gone.
CreatePollPage::~CreatePollPage() {
    for (Binding& binding : m_bindings)
        binding.reset();
    m_isValid.takeBinding();
    m_addActive.takeBinding();
    m_optionCount.takeBinding();
    m_multipleChoice.takeBinding();
    disposeThenDelete(m_store, "CreatePollPage: dispose");
}

QList<ZanthTextField*> CreatePollPage::optionFields() const {
    return m_optionFields;
}

// An index out of range counts as no handle, and so does the null entry that rebuildOptions()
// stores for a row that cannot be dragged.
bool CreatePollPage::optionHasHandle(int index) const {
    return index >= 0 && index < m_optionHandles.size() && m_optionHandles[index] != nullptr;
}

// Reads the pane's own settings: rebuildOptions() fills the end side only when the store lets
// options be removed.
bool CreatePollPage::optionIsRemovable(int index) const {
    return index >= 0 && index < m_optionPanes.size() && m_optionPanes[index]->settings().end.has_value();
}

// Read back from the widget shown; empty when the checked kind has no description.
QString CreatePollPage::kindDescription() const {
    const auto* view = m_kindDescription->findChild<TextView*>();
    return view ? view->text() : QString();
}

QString CreatePollPage::limitText() const {
    const auto* view = qobject_cast<TextView*>(m_limit);
    return view ? view->text() : QString();
}

bool CreatePollPage::showsAddButton() const {
    return m_addButton != nullptr;
}

// Asks both the button as built and the store as it is now, so it is false if the two differ for a
// moment or there is no button.
bool CreatePollPage::isAddButtonActive() const {
    auto* surface = qobject_cast<InkSurface*>(m_addButton);
    return surface && surface->isEnabled() && m_store->optionAddButtonActive();
}

void CreatePollPage::tapAddButton() {
    if (showsAddButton() && m_store->optionAddButtonActive())
        m_store->addEmptyOption();
}

// Loading is asked separately because the button is rebuilt only when validity changes, not when
// sending starts.
bool CreatePollPage::isSubmitEnabled() const {
    return m_submit && m_submit->showsEnabled() && !m_store->isLoading();
}

// Sets the dropdown from the store as well, so a kind that was not picked by hand is shown too;
// without a kind the dropdown is emptied.
void CreatePollPage::applyKind() {
    clearPollLayout(m_kindDescription->layout());
    if (const std::optional<QString> description = m_store->checkedPollTypeDesc())
        m_kindDescription->layout()->addWidget(new TextView(*description, pollGreyNote(m_context.kit->theme())));
    if (const std::optional<PollKindOption> kind = m_store->checkedPollKind())
        m_kind->setValue(ZanthDropdownOption{kind->value, kind->title});
    else
        m_kind->setValue(std::nullopt);
}

// Builds all rows anew and decides which one gets the focus. An option that was not shown before
// wins: if A and B were shown and the store now has A, B and C, C is focused. Otherwise it is the
// option focused last, and if that one is gone no row matches and the focus is left alone. On the
// first build nothing counts as new, so the question field can keep its autofocus.
void CreatePollPage::rebuildOptions() {
    KitContext& kit = *m_context.kit;
    CreatePollStateLocal& store = *m_store;
    const QList<ZanthTextFieldStateLocal*> options = store.options();
    ZanthTextFieldStateLocal* refocus = m_focusedOption.data();
    for (ZanthTextFieldStateLocal* option : options)
        if (!m_shownOptions.isEmpty() && !m_shownOptions.contains(option))
            refocus = option;
    m_shownOptions = options;

    // The lists point into the old rows, so they are emptied before the rows are deleted; a
    // handler that runs during the deletion then finds no dead panes.
    m_optionFields.clear();
    m_optionPanes.clear();
    m_optionHandles.clear();
    delete m_optionsList;
    m_optionsList = nullptr;
    const bool reorderable = store.canReorderOptions();
    const bool removable = store.canRemoveOptions();
    QPointer<CreatePollPage> self(this);
    ZanthTextField* focusField = nullptr;
    // The row builder takes this method's locals by reference and fills the three lists and
    // focusField. It must therefore have run for all rows by the time separated() returns, and
    // must not be called later.
    auto* list = CustomReorderableListView::separated(
        [&](int index) -> QWidget* {
            ZanthTextFieldStateLocal* option = options[index];
            auto* row = new QWidget;
            row->setAutoFillBackground(true);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(8);
            ZanthTextField::Settings field;
            // Numbered from 1, so index 0 reads "Вариант 1". The number follows the position, so
            // moving or removing a row changes the labels of others.
            field.label = QStringLiteral("Вариант ") + QString::number(index + 1);
            field.maxLength = CreatePollStateLocal::kMaxLength;
            field.showCounter = false;
            field.minLines = 1;
            field.maxLines = 2;
            field.focusNode = option->focusNode();
            auto* input = new ZanthTextField(kit, *option, std::move(field));
            input->setObjectName(QStringLiteral("CreatePollPage__option"));
            line->addWidget(input, 1);
            QWidget* handle = nullptr;
            if (reorderable) {
                handle = new GlyphIcon(ZanthTheme::iconFamily(), kPollHandleGlyph, 24, qcolor(kit.theme().colors().icon));
                handle->setObjectName(QStringLiteral("CreatePollPage__optionHandle"));
                handle->setCursor(Qt::SizeVerCursor);
                line->addWidget(handle);
            }
            // The focus node belongs to the option's state, not to the row. With the input as
            // context the connection ends with the row; otherwise each rebuild would leave one
            // more handler on the same node. The signal also comes when focus is lost, which is
            // ignored.
            if (FocusNode* node = option->focusNode()) {
                QPointer<ZanthTextFieldStateLocal> kept(option);
                connect(node, &FocusNode::hasFocusChanged, input, [self, kept, node] {
                    if (self && kept && node->hasFocus())
                        self->optionFocused(kept.data());
                });
            }
            SwipePanes::Settings panes;
            panes.extent = 0.12;
            if (removable) {
                SwipePanes::Pane remove;
                remove.colour = qcolor(messengerColors().leavePane);
                remove.icon = kPollBinGlyph;
                remove.semanticLabel = QStringLiteral("Удалить");
                QPointer<ZanthTextFieldStateLocal> kept(option);
                remove.onPress = [self, kept] {
                    if (!self || !kept)
                        return;
                    // The position is looked up at the press, not remembered from the build. If A
                    // has just been removed from A, B and C, C is at 1 while its old row was built
                    // for 2. An option no longer in the list gives -1 and nothing is removed.
                    const int at = int(self->store().options().indexOf(kept.data()));
                    if (at >= 0)
                        self->store().removeAt(at);
                };
                panes.end = remove;
            }
            auto* swipe = new SwipePanes(row, std::move(panes));
            m_optionFields << input;
            m_optionPanes << swipe;
            // Added even when null, so that one index means the same row in all three lists.
            m_optionHandles << handle;
            if (option == refocus)
                focusField = input;
            return swipe;
        },
        int(options.size()),
        [self](int from, int to) {
            // Only the store is changed here; the rows follow when its list of options notifies
            // the page.
            if (self)
                self->store().reoderItems(from, to);
        },
        [](QWidget* picture, int) -> QWidget* { return new PollOptionDragProxy(picture); },
        [](int) -> QWidget* {
            auto* gap = new QWidget;
            gap->setFixedHeight(8);
            return gap;
        });
    list->setObjectName(QStringLiteral("CreatePollPage__optionsList"));
    m_optionsList = list;
    m_optionsHost->layout()->addWidget(list);
    // Done last, when the new row is already part of the page and its editor belongs to the page's
    // window.
    if (focusField && focusField->editor())
        focusField->editor()->setFocus(Qt::OtherFocusReason);
}

// Remembers the option so that rebuildOptions() can give the focus back to it, and closes any open
// swipe pane, that of the focused row included.
void CreatePollPage::optionFocused(ZanthTextFieldStateLocal* option) {
    m_focusedOption = option;
    for (SwipePanes* pane : m_optionPanes)
        if (pane->openSide() != SwipePanes::Side::none)
            pane->close();
    // After the focus event: the rows may be rebuilt.
    QPointer<CreatePollPage> self(this);
    QPointer<ZanthTextFieldStateLocal> kept(option);
    QTimer::singleShot(0, this, [self, kept] {
        if (!self || !kept)
            return;
        // Looked up only now, since the options may have changed between the focus event and this
        // turn.
        const int at = int(self->store().options().indexOf(kept.data()));
        if (at >= 0)
            self->store().removeAllEmpties(at);
    });
}

// The add button has three states: missing when the store allows no further option, grey and
// disabled when one is allowed but not yet, and coloured with a tap handler when it can be used.
void CreatePollPage::applyLimit() {
    KitContext& kit = *m_context.kit;
    clearPollLayout(m_limitHost->layout());
    m_limit = new TextView(m_store->optionsLimitDesc(), pollGreyNote(kit.theme()));
    m_limit->setObjectName(QStringLiteral("CreatePollPage__limit"));
    m_limitHost->layout()->addWidget(m_limit);
    // The old button was deleted with the layout's content. Clearing the pointer before the early
    // return keeps showsAddButton() from reporting a button that no longer exists.
    m_addButton = nullptr;
    if (!m_store->canAddAnotherOption())
        return;
    const bool active = m_store->optionAddButtonActive();
    const QColor colour = qcolor(active ? kit.theme().colors().accentText : kit.theme().colors().mutedGrey);
    auto* button = new InkSurface;
    button->setObjectName(QStringLiteral("CreatePollPage__addOptionButton"));
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(8);
    row->addWidget(new GlyphIcon(ZanthTheme::iconFamily(), kPollPlusGlyph, 20, colour));
    row->addWidget(new TextView(QStringLiteral("Добавить ответ"), kit.theme().text(TextRole::bodyLarge).withColour(colour)));
    row->addStretch();
    button->setEnabled(active);
    if (active) {
        QPointer<CreatePollPage> self(this);
        // A tap adds an option, and the changed count leads back to applyLimit(), which replaces
        // this very button.
        button->setOnTap([self] {
            if (self)
                self->tapAddButton();
        });
    }
    m_addButton = button;
    m_limitHost->layout()->addWidget(button);
}

void CreatePollPage::applySubmit() {
    // Deleting a widget also takes it out of its layout, so the new button gets its place.
    delete m_submit;
    ZanthActionButton::Settings submit;
    submit.text = QStringLiteral("Создать опрос");
    submit.semanticLabel = QStringLiteral("pollSubmit");
    // An invalid form gets a button without an action. Loading is checked at the tap instead,
    // because the button is not rebuilt when sending starts.
    if (m_store->isValid()) {
        QPointer<CreatePollPage> self(this);
        submit.onTap = [self] {
            if (self && !self->store().isLoading())
                spawn(self.data(), self->submit(), "CreatePollPage: submit");
        };
    }
    m_submit = new ZanthActionButton(*m_context.kit, submit);
    m_submit->setObjectName(QStringLiteral("CreatePollPage__submit"));
    m_submitHost->layout()->addWidget(m_submit);
}

// The veil is fitted to the page and raised each time it appears, so it also covers rows and
// buttons built since.
void CreatePollPage::applyLoading() {
    const bool loading = m_store->isLoading();
    m_veil->setVisible(loading);
    if (loading) {
        m_veil->setGeometry(rect());
        m_veil->raise();
    }
}

void CreatePollPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_veil)
        m_veil->setGeometry(rect());
}

void CreatePollPage::keyPressEvent(QKeyEvent* event) {
    // The base class is not called for Escape, as it would ignore the key and pass it on to the
    // parent, which might then act on it without the draft question.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        spawn(this, requestClose(), "CreatePollPage: escape");
        return;
    }
    QWidget::keyPressEvent(event);
}

// Closes at once when there is no draft. m_closing is true only while the question is open, so a
// second Escape or tap does not ask twice.
QCoro::Task<void> CreatePollPage::requestClose() {
    if (m_closing)
        co_return;
    QPointer<CreatePollPage> self(this);
    if (m_store->isDraft()) {
        // Without modals the question cannot be asked, so the page stays open and the draft is
        // kept.
        if (!m_context.modals)
            co_return;
        m_closing = true;
        MessengerDialogsContext dialogs;
        dialogs.kit = m_context.kit;
        dialogs.modals = m_context.modals;
        dialogs.root = m_context.root;
        auto asking = MessengerDialogs::dismissCreatePoll(dialogs);
        const bool agreed = co_await std::move(asking);
        // The page may have been deleted while the question was open, so no member, m_closing
        // included, may be touched before this check.
        if (!self)
            co_return;
        // Reset before the answer is looked at; otherwise one refusal would block all later
        // attempts to close.
        m_closing = false;
        if (!agreed)
            co_return;
    }
    // The last step, as the callback may delete the page and nothing of it is used afterwards.
    if (m_context.close)
        m_context.close();
}

// Does nothing for an invalid form or while a poll is already being sent. The store belongs to the
// page, so after the wait the reference to it is used only once the page is known to exist.
QCoro::Task<void> CreatePollPage::submit() {
    CreatePollStateLocal& store = *m_store;
    if (!store.isValid() || store.isLoading())
        co_return;
    QPointer<CreatePollPage> self(this);
    // The veil stops clicks but not keys; with no field focused, typing does not change the poll
    // while it is being sent.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    auto sending = store.submit();
    co_await std::move(sending);
    if (!self)
        co_return;
    // The store reports failure as a text, and an empty one means success. After a failure the
    // page stays open with everything entered, so the user can try again.
    if (!store.error().isEmpty()) {
        if (m_context.modals)
            m_context.modals->showZanthSnackBar(store.error());
        co_return;
    }
    if (m_context.modals)
        m_context.modals->showZanthSuccessSnackBar(QStringLiteral("Опрос успешно создан"));
    if (m_context.close)
        m_context.close();
}

} // namespace zanth::messenger
