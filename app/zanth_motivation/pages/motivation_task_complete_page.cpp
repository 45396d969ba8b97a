/*
 * Shows the report form of a task and keeps it in step with the task store. The constructor lays
 * out the bar, the scrolling form, the button and the cover, then binds store values to the
 * methods that redraw them, so a change in the store is what moves the page. Confirming passes
 * through a modal before the store sends. Dialogs that the store asks for go from askDialogs to
 * the coroutine runDialogs, and two flags keep it to one run at a time. After a wait the coroutine
 * must look at its weak pointers before it uses the page or the store again.
 */
#include "motivation_task_complete_page.h"

#include "zanth_common/stores/storage_files_state.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/visibility_focusing.h"
#include "zanth_common/ui/components/zanth_text_field.h"
#include "zanth_common/ui/components/zanth_text_field_long.h"
#include "zanth_common/ui/kit/bottom_action_wrapper.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_circular_progress_indicator.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/primitives/growing_text_edit.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/text_utils.h"
#include "zanth_media/stores/attach_files_state.h"
#include "zanth_media/ui/attach_files_node.h"
#include "zanth_motivation/stores/motivation_state.h"
#include "zanth_motivation/stores/motivation_task_state.h"
#include "zanth_motivation/ui/motivation_dialogs.h"
#include "zanth_motivation/ui/motivation_elements.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::motivation {

namespace {

// Serves as the input formatter of the competition's value field. QChar::isDigit also accepts the
// digits of other scripts, so the bound of 128 keeps the result to 0-9. Whatever else is typed
// drops out and the rest closes up: "1 250 km" gives "1250", and text without digits gives an
// empty string.
QString digitsOnly(const QString& text) {
    QString digits;
    for (const QChar c : text)
        if (c.isDigit() && c.unicode() < 128)
            digits.append(c);
    return digits;
}

// Brought above a covering keyboard when focused, keeping the given room below it.
QWidget* keptInSight(ZanthTextFieldStateLocal& state, QWidget* field, double below, QWidget* parent) {
    VisibilityFocusing::Settings s;
    s.focusNode = state.focusNode();
    s.bottomOffset = below;
    // The curve begins at (0, 0) by itself and has to end at (1, 1) to be complete. The two
    // control points between make it set off fast and settle slowly.
    QEasingCurve ease(QEasingCurve::BezierSpline);
    ease.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1.0, 1.0));
    s.curve = ease;
    s.durationMs = 150;
    // The builder hands back the field already made, whatever node it is given; the node watched
    // for focus is the one from the field's state, set above.
    auto* kept = new VisibilityFocusing(s, [field](FocusNode&) { return field; }, parent);
    // Maximum makes the size hint the upper limit of the height, so spare room goes to the stretch
    // at the form's end and not into the field.
    kept->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    return kept;
}

// The cover while the store loads or sends: a spinner on a clear ground that takes every click
// and key, and keeps the focus, so nothing under it is pressed twice.
class ProgressCover : public QWidget {
public:
    ProgressCover(KitContext& kit, QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("MotivationTaskCompleteProgress"));
        setAccessibleName(QStringLiteral("Загрузка"));
        setFocusPolicy(Qt::StrongFocus);
        // A mouse event that the handlers below do not accept would otherwise climb to the page
        // under the cover.
        setAttribute(Qt::WA_NoMousePropagation);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new ZanthCircularProgressIndicator(kit, {}, this), 0, Qt::AlignCenter);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
    // QWidget's own handler ignores keys, and an ignored key goes on to the parent widget, so it
    // has to be accepted here to end.
    void keyPressEvent(QKeyEvent* event) override { event->accept(); }
    void keyReleaseEvent(QKeyEvent* event) override { event->accept(); }
    // Qt tries Tab and Shift+Tab here before keyPressEvent sees them, so accepting keys alone
    // would not hold them. Answering true says that the move is done, and the focus stays on the
    // cover.
    bool focusNextPrevChild(bool) override { return true; }
};

QWidget* heading(KitContext& kit, const QString& text, QWidget* parent) {
    auto* title = motivationText(kit, text, TextRole::titleMedium, parent, {}, 16);
    title->setObjectName(QStringLiteral("MotivationTaskCompletePage__title"));
    title->setContentsMargins(0, 8, 0, 0);
    return title;
}

// The link is drawn as one while it reads as a web address.
void followLink(KitContext& kit, ZanthTextField* field) {
    QWidget* editor = field->editor();
    if (!editor)
        return;
    // Reads the text from whichever of the two editor kinds the field made; another kind would
    // read as empty and be drawn as plain text. The kit is held by reference, so it has to outlive
    // the editor.
    const auto apply = [&kit, editor] {
        QString text;
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            text = line->text();
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(editor))
            text = plain->toPlainText();
        const bool link = !text.isEmpty() && text::isUrl(text);
        QFont font = editor->font();
        font.setUnderline(link);
        editor->setFont(font);
        QPalette palette = editor->palette();
        // The colour goes into the palette as a fixed value of the current theme, which is why a
        // theme change has to run this again.
        palette.setColor(QPalette::Text, qcolor(link ? kit.theme().colors().accentText : kit.theme().colors().primaryText));
        editor->setPalette(palette);
        // Leaves the verdict on the editor as a dynamic property, which can be read without
        // looking at fonts or colours.
        editor->setProperty("isLink", link);
    };
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        QObject::connect(line, &QLineEdit::textChanged, editor, apply);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(editor))
        QObject::connect(plain, &QPlainTextEdit::textChanged, editor, apply);
    // The editor is the context object, as in the connections above. Once a rebuilt form has
    // deleted it, Qt drops the connection, and the kit, which lives on, does not call into a dead
    // editor.
    QObject::connect(&kit, &KitContext::themeChanged, editor, apply);
    // The signals tell of later changes alone, while the field's state may hold a link already, as
    // when a draft is opened.
    apply();
}

} // namespace

// Needs a state whose task store exists, since the pointer is dereferenced at once and kept as a
// reference for the page's whole life. The context itself is copied into the page, so the caller's
// one may go.
MotivationTaskCompletePage::MotivationTaskCompletePage(const MotivationPagesContext& context, bool isNewReport,
                                                       QWidget* parent)
    : QWidget(parent), m_context(context), m_store(*context.state->taskState()), m_isNewReport(isNewReport) {
    setObjectName(QStringLiteral("MotivationTaskCompletePage"));
    KitContext& kit = *m_context.kit;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = isNewReport ? QStringLiteral("Подтвердить выполнение задания") : QStringLiteral("Редактировать черновик");
    bar.titleMaxLines = 2;
    bar.backButtonKey = QStringLiteral("appBarBackKey");
    // The callback is copied into the handler, which then needs nothing from the page. An empty
    // one makes the back button do nothing.
    auto back = m_context.back;
    bar.onBack = [back] {
        if (back)
            back();
    };
    layout->addWidget(new ZanthAppBar(kit, bar, this));
    // No style sheet on the scroll area: one there would give the fields' editors the platform's
    // white ground in the dark theme.
    auto* area = new QScrollArea(this);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport and the area leave their ground unpainted; the content widget below fills its
    // own from the theme and so decides the colour.
    area->viewport()->setAutoFillBackground(false);
    area->setAutoFillBackground(false);
    area->viewport()->setAttribute(Qt::WA_NoSystemBackground);
    auto* content = new QWidget(area);
    // On the page's ground, as the bars above and below it.
    content->setAutoFillBackground(true);
    followTheme(kit, content, [content](const ZanthTheme& theme) {
        QPalette palette = content->palette();
        palette.setColor(QPalette::Window, qcolor(theme.colors().background));
        content->setPalette(palette);
    });
    m_formHolder = new QVBoxLayout(content);
    m_formHolder->setContentsMargins(24, 16, 24, 24);
    area->setWidget(content);
    layout->addWidget(area, 1);

    // The holder stays in the bottom bar for good, while updateButton replaces the button inside
    // it.
    auto* holder = new QWidget;
    m_buttonHolder = new QVBoxLayout(holder);
    m_buttonHolder->setContentsMargins(0, 0, 0, 0);
    BottomActionWrapper::Settings wrapper;
    wrapper.child = holder;
    wrapper.positioned = false;
    m_bottom = new BottomActionWrapper(kit, wrapper, this);
    layout->addWidget(m_bottom);

    // Put in no layout, because it has to lie over the other widgets and not beside them;
    // resizeEvent and updateCover give it its size.
    m_cover = new ProgressCover(kit, this);
    m_cover->hide();

    // The bindings come last: their callbacks use the form holder, the button holder and the
    // cover, which must exist by then.
    bindAll(this, {m_store.bindableAttachState(), m_store.bindableIsCompetition()}, [this] { rebuildForm(); });
    bind(this, m_store.bindableIsFormValidated(), [this](bool) { updateButton(); });
    bindAll(this, {m_store.bindableIsLoading(), m_store.bindableConfirmInProcess()}, [this] { updateCover(); });
    bindAll(this, {m_store.bindableMotivationDialogType(), m_store.bindableIsShowAlertDialog()},
            [this] { askDialogs(); });
}

MotivationTaskCompletePage::~MotivationTaskCompletePage() = default;

void MotivationTaskCompletePage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A hidden cover is resized as well, so it fits the page whenever it is shown.
    m_cover->setGeometry(rect());
}

// Deletes the old form before the new one is built, which also takes it out of the layout. A
// builder returns null while the store has no fields yet; m_form is then null, the page stays
// empty, and the next change tries again, as deleting null does nothing.
void MotivationTaskCompletePage::rebuildForm() {
    delete m_form;
    m_form = m_store.isCompetition() ? competitionForm() : campaignForm();
    if (!m_form)
        return;
    m_formHolder->insertWidget(0, m_form);
}

// Both form builders check that the attach state exists before they call this, because it is
// dereferenced here without a test. The node is made without a parent and handed to the section.
QWidget* MotivationTaskCompletePage::filesSection(QWidget* parent) {
    AttachFilesNode::Options options;
    // One button that opens the file dialog: pictures and PDFs alike.
    options.inlineAddButton = true;
    auto* node = AttachFilesNode::withMaxFilesCountAndSizeDescription(*m_store.attachState(), m_context.attachHooks,
                                                                      options, nullptr);
    node->setObjectName(QStringLiteral("MotivationTaskCompleteFiles"));
    return section(*m_context.kit, QStringLiteral("Добавьте файлы"), node, parent);
}

// Returns null until the store has both text fields and the attach state. The caller puts the
// finished form into the page's layout, so it is made without a parent here.
QWidget* MotivationTaskCompletePage::campaignForm() {
    ZanthTextFieldStateLocal* comment = m_store.commentFieldState();
    ZanthTextFieldStateLocal* link = m_store.linkFieldState();
    if (!comment || !link || !m_store.attachState())
        return nullptr;
    KitContext& kit = *m_context.kit;
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("MotivationTaskCompletePage__formCampaign"));
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(24);
    column->addWidget(heading(kit, QStringLiteral("Подтвердить выполнение задания"), form));

    ZanthTextField_long::Settings commentSettings;
    commentSettings.hint = QStringLiteral("Напишите комментарий");
    commentSettings.minLines = 4;
    commentSettings.maxLines = 5;
    commentSettings.filled = true;
    auto* commentField = new ZanthTextField_long(kit, *comment, commentSettings);
    commentField->setObjectName(QStringLiteral("MotivationTaskCompleteComment"));
    commentField->setAccessibleName(QStringLiteral("Комментарий"));
    // The comment asks for 168 of room below it and the link further down for 112; the value only
    // matters when the field is moved above a keyboard.
    column->addWidget(section(kit, QStringLiteral("Комментарий"), keptInSight(*comment, commentField, 168, nullptr), form));

    ZanthTextField::Settings linkSettings;
    linkSettings.hint = QStringLiteral("Добавьте ссылку");
    linkSettings.showCounter = false;
    linkSettings.minLines = 1;
    linkSettings.maxLines = 5;
    linkSettings.semanticLabel = QStringLiteral("Ссылка");
    auto* linkField = new ZanthTextField(kit, *link, linkSettings);
    linkField->setObjectName(QStringLiteral("MotivationTaskCompletePage__linkField"));
    linkField->setAccessibleName(QStringLiteral("Ссылка"));
    // Has to follow the field's construction, as it asks the field for its editor.
    followLink(kit, linkField);
    column->addWidget(section(kit, QStringLiteral("Ссылка"), keptInSight(*link, linkField, 112, nullptr), form));
    column->addWidget(filesSection(form));
    // Takes up the height left over, so the sections stay together at the top of a tall window.
    column->addStretch(1);
    return form;
}

// Works as campaignForm does, with one measured value in place of comment and link. The task is a
// copy taken now and may be absent; the texts below then fall back to general ones.
QWidget* MotivationTaskCompletePage::competitionForm() {
    ZanthTextFieldStateLocal* value = m_store.measurementFieldState();
    if (!value || !m_store.attachState())
        return nullptr;
    KitContext& kit = *m_context.kit;
    const std::optional<MotivationTask> task = m_store.task();
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("MotivationTaskCompletePage__formCompetition"));
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(24);
    column->addWidget(heading(kit, QStringLiteral("Подтвердить выполнение"), form));
    // The measurement's name serves as section title, semantic label and accessible name. A
    // missing task, a missing name and an empty name all lead to the general prompt.
    const QString name = task && task->measurementName && !task->measurementName->isEmpty() ? *task->measurementName
                                                                                           : QStringLiteral("Введите значение");
    ZanthTextField::Settings s;
    // With the unit "km" the hint reads "0 km"; without a task or a unit just the zero and the
    // space remain.
    s.hint = QStringLiteral("0 ") + (task && task->unitOfMeasure ? *task->unitOfMeasure : QString());
    s.showCounter = false;
    s.maxLines = 1;
    s.inputFormatters = {&digitsOnly};
    s.semanticLabel = name;
    auto* field = new ZanthTextField(kit, *value, s);
    field->setObjectName(QStringLiteral("MotivationTaskCompleteValue"));
    field->setAccessibleName(name);
    column->addWidget(section(kit, name, keptInSight(*value, field, 112, nullptr), form));
    column->addWidget(filesSection(form));
    column->addStretch(1);
    return form;
}

void MotivationTaskCompletePage::updateButton() {
    // Grey and without an action while the form is not valid; made anew as it changes.
    const bool hadFocus = m_confirm && m_confirm->isAncestorOf(QApplication::focusWidget());
    delete m_confirm;
    ZanthActionButton::Settings button;
    button.text = QStringLiteral("Подтвердить");
    button.semanticLabel = button.text;
    button.height = 48;
    // The tap action is set for a valid form alone, and the enabled state below is derived from
    // it, so the two cannot disagree.
    if (m_store.isFormValidated())
        button.onTap = [this] { confirm(); };
    else
        button.type = ZanthActionButtonType::grayButton;
    m_confirm = new ZanthActionButton(*m_context.kit, button);
    m_confirm->setObjectName(QStringLiteral("MotivationTaskCompleteConfirm"));
    m_confirm->setEnabled(static_cast<bool>(button.onTap));
    m_buttonHolder->addWidget(m_confirm);
    if (hadFocus)
        m_confirm->setFocus(Qt::OtherFocusReason);
}

void MotivationTaskCompletePage::updateCover() {
    // Either reason is enough. If loading ends while a report is being sent, the cover stays up
    // until the sending ends too.
    const bool busy = m_store.isLoading() || m_store.confirmInProcess();
    m_cover->setGeometry(rect());
    m_cover->setVisible(busy);
    if (busy) {
        m_cover->raise();
        m_cover->setFocus(Qt::OtherFocusReason);
    }
}

// Checks the store again at the moment of the tap, as validity or sending may have changed since
// the button was made. The modal's callback captures the store and not the page, so it does not
// need the page to be alive, but the store must outlive the dialog.
void MotivationTaskCompletePage::confirm() {
    if (!m_store.isFormValidated() || m_store.confirmInProcess())
        return;
    ZanthModals* modals = m_context.modals ? m_context.modals() : nullptr;
    if (!modals)
        return;
    MotivationTaskState* store = &m_store;
    spawn(this, MotivationDialogs::taskCompleteAlert(*m_context.kit, *modals, [store] {
              spawn(store, store->completeTask(), "MotivationTaskState::completeTask");
          }), "MotivationTaskCompletePage::confirm");
}

// Bound to both the dialog type and the show flag, so the store may set them in either order: the
// first notice finds one of them unset and returns, the second goes on. Lowering the flag below
// changes a bound value again, and a call from that stops at this test.
void MotivationTaskCompletePage::askDialogs() {
    if (m_store.motivationDialogType() == MotivationAlertDialogType::none || !m_store.isShowAlertDialog())
        return;
    // Taken at once: each request shows its dialogs once.
    m_store.setShowAlertDialog(false);
    QPointer<MotivationTaskCompletePage> self(this);
    // Waits for the event loop, so no dialog opens in the middle of the store's own change. The
    // type is read when the dialogs run and not now.
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        // A request while dialogs are up runs once they have closed.
        if (self->m_dialogsRunning) {
            // A flag and not a count: three requests during one run lead to a single further run.
            self->m_dialogsAgain = true;
            return;
        }
        spawn(self, self->runDialogs(), "MotivationTaskCompletePage::dialogs");
    });
}

QCoro::Task<void> MotivationTaskCompletePage::runDialogs() {
    ZanthModals* modals = m_context.modals ? m_context.modals() : nullptr;
    if (!modals)
        co_return;
    // Raised after the check for modals, so leaving early does not block later runs.
    m_dialogsRunning = true;
    QPointer<MotivationTaskCompletePage> self(this);
    KitContext& kit = *m_context.kit;
    QPointer<MotivationTaskState> store(&m_store);
    const auto deleteReport = [store] {
        if (store)
            spawn(store, store->deleteTaskExecution(), "MotivationTaskState::deleteTaskExecution");
    };
    // Each check reads the store as it is once the dialog before has closed.
    const auto type = [store] { return store ? store->motivationDialogType() : MotivationAlertDialogType::none; };
    // The first step is for drafts and failed checks, the second, below, for file errors. If the
    // store's type changes while the first dialog is up, both steps show one. When a draft is
    // being edited, m_isNewReport is false and the draft dialog is passed over.
    if (type() == MotivationAlertDialogType::draft && m_isNewReport) {
        auto showing = MotivationDialogs::taskDraftAlert(kit, *modals, deleteReport);
        co_await std::move(showing);
    } else if (type() == MotivationAlertDialogType::verificationFailed) {
        auto showing = MotivationDialogs::infectedFileAlert(kit, *modals, deleteReport);
        co_await std::move(showing);
    }
    // Page and store may both have gone during the wait, and what follows reads members of each.
    if (!self || !store) {
        co_return;
    }
    if (type() == MotivationAlertDialogType::errorFile) {
        AttachFilesState* attach = store->attachState();
        // Joins the names of failed files from the attach state and from its storage state; with
        // no attach state the dialog gets an empty text.
        const QString names =
            attach ? attach->fileErrorNames() + attach->storageFilesState().fileErrorNames() : QString();
        auto workspace = m_context.backToWorkspace;
        auto showing = MotivationDialogs::failedToLoadAlert(kit, *modals, names, [store, workspace] {
            if (!store)
                return;
            QPointer<MotivationTaskState> alive = store;
            // Leaves for the workspace after the deletion has finished, whatever it returned. The
            // callback is a copy, so this works even when the page has closed meanwhile.
            spawn(store, [alive, workspace]() -> QCoro::Task<void> {
                auto deleting = alive->deleteTaskExecution();
                co_await std::move(deleting);
                if (workspace)
                    workspace();
            }, "MotivationTaskCompletePage::cancel");
        });
        co_await std::move(showing);
    } else if (type() == MotivationAlertDialogType::virusFile) {
        AttachFilesState* attach = store->attachState();
        auto showing = MotivationDialogs::virusToLoadAlert(
            kit, *modals, attach ? attach->storageFilesState().fileRejectedNames() : QString());
        co_await std::move(showing);
    }
    // The flags below are members, so the page must be known to live before they are touched.
    if (!self)
        co_return;
    m_dialogsRunning = false;
    // Clears the mark before the new run starts, so a request that arrives during that run can set
    // it afresh.
    if (m_dialogsAgain) {
        m_dialogsAgain = false;
        spawn(this, runDialogs(), "MotivationTaskCompletePage::dialogs");
    }
}

QWidget* makeTaskCompletePage(const MotivationPagesContext& context, bool isNewReport, QWidget* parent) {
    return new MotivationTaskCompletePage(context, isNewReport, parent);
}

} // namespace zanth::motivation
