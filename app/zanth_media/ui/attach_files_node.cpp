/*
 * Builds a form's attachment control as a column of widgets that is torn down and made anew
 * whenever the bound lists and limits of the store, or the theme, change. Taps travel the other
 * way: the callbacks made here call the store, its properties change, and the binding brings the
 * next rebuild. The widget pointers kept here are therefore good only until that rebuild. Slow
 * work such as the file dialog or the photo picker runs through spawn, and its callbacks hold
 * QPointers, because the control or the store may be gone when they run.
 */
#include "attach_files_node.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/files/attached_files_view.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_typography.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/kit_styles.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_media/failure_text.h"
#include "zanth_media/stores/attach_files_state.h"

#include <QLocale>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

namespace zanth {

namespace {

const QString kAddFailure = QStringLiteral("Не удалось добавить файлы");

// A real number as the design writes it: its decimal part always shown (20 is "20.0").
QString realText(double value) {
    // Whole numbers take one fixed decimal, so 20 gives "20.0"; others take the shortest digits
    // that read back as the same value, so 2.5 gives "2.5".
    if (std::isfinite(value) && value == std::floor(value))
        return QString::number(value, 'f', 1);
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

AttachFilesNode* AttachFilesNode::withMaxFilesCountAndSizeDescription(AttachFilesState& state, Hooks hooks,
                                                                      Options options, QWidget* parent) {
    return new AttachFilesNode(state, std::move(hooks), std::move(options), parent);
}

// The store is kept by reference and read at each rebuild and tap, so it has to outlive the
// control.
AttachFilesNode::AttachFilesNode(AttachFilesState& state, Hooks hooks, Options options, QWidget* parent)
    : QWidget(parent), m_state(state), m_hooks(std::move(hooks)), m_options(std::move(options)) {
    setObjectName(QStringLiteral("AttachFilesNode"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // What the control reads of its store; one rebuild per turn however many changed.
    bindAll(this,
            {state.bindableFiles(), state.bindableFilesIsError(), state.bindableStorageFiles(),
             state.bindableIsAllowedAddNewFile(), state.bindableIsEveryFileLegalSize(),
             state.bindableIsAllFilesNotExceedMaxSize(), state.bindableIsFilesLegalCount()},
            [this] { rebuildNow(); });
    // Colours and text styles are copied into the widgets when they are built, so a new theme
    // needs new widgets. This goes through the queued rebuild, not straight to rebuildNow.
    if (m_hooks.kit)
        QObject::connect(m_hooks.kit, &KitContext::themeChanged, this, [this] { rebuild(); });
}

QString AttachFilesNode::builtDescription(const AttachFilesState& state) {
    // The size of one file is rounded to a whole number here (5.0 reads "5"), while the warnings
    // write it with its decimal. The limit on the total size is not part of this hint.
    return QStringLiteral("Подойдут изображения в ") + state.allowedExtensions().join(QStringLiteral(", ")) +
           QStringLiteral(". Размер одного файла - не более ") +
           QString::number(std::lround(state.maxFileSizeInMb())) +
           QStringLiteral(" Мб. Общее количество файлов - не более ") + QString::number(state.maxFilesCount()) +
           QStringLiteral(" шт.");
}

QStringList AttachFilesNode::warnings(const AttachFilesState& state) {
    QStringList lines;
    // The three limits are tested independently, so several lines can show at once: the total
    // size, then the single file, then the count.
    if (!state.isAllFilesNotExceedMaxSize())
        lines << QStringLiteral("Общий размер файлов не должен превышать ") + realText(state.maxFilesSizeInMb()) +
                     QStringLiteral("Мб");
    if (!state.isEveryFileLegalSize())
        lines << QStringLiteral("Максимальный размер файла не должен превышать ") +
                     realText(state.maxFileSizeInMb()) + QStringLiteral("Мб");
    if (!state.isFilesLegalCount())
        lines << QStringLiteral("Максимальное число файлов не должно превышать ") +
                     QString::number(state.maxFilesCount());
    return lines;
}

QList<ActionData> AttachFilesNode::photoMenuActions() {
    QList<ActionData> actions;
    if (!m_options.uploadTypes.contains(UploadTypes::photo))
        return actions;
    // An entry may be tapped after the control is destroyed, so the callbacks test a QPointer
    // instead of capturing this.
    QPointer<AttachFilesNode> self(this);
    actions.append({[self] {
                        if (self)
                            self->runPhotoEntry(true);
                    },
                    QStringLiteral("Открыть камеру"), std::nullopt, QString::fromUcs4(&kCameraGlyph, 1),
                    QStringLiteral("@idOpenCameraBtn")});
    actions.append({[self] {
                        if (self)
                            self->runPhotoEntry(false);
                    },
                    QStringLiteral("Выбрать фото"), std::nullopt, QString::fromUcs4(&kPhotosGlyph, 1),
                    QStringLiteral("@idChoosePhotoBtn")});
    return actions;
}

void AttachFilesNode::runPhotoEntry(bool fromCamera) {
    if (!m_hooks.pickPhotos)
        return;
    QPointer<AttachFilesNode> self(this);
    // The picker can stay open for long; the store and the modals are watched so that a late
    // result is dropped if its receiver has gone.
    QPointer<AttachFilesState> state(&m_state);
    QPointer<ZanthModals> modals(m_hooks.modals);
    // A copy of the hook, so the running task does not reach through the control.
    auto pick = m_hooks.pickPhotos;
    // The lambda is handed over uncalled: a coroutine lambda reads its captures from the closure
    // object, not from its own frame, so the closure has to live as long as the task.
    spawn(
        this,
        [pick, fromCamera, state, modals]() -> QCoro::Task<void> {
            std::exception_ptr thrown;
            // Both the call and the await are inside the try, so a hook that throws at once and
            // one that fails later end in the same snack bar.
            try {
                auto picking = pick(fromCamera);
                const QStringList files = co_await std::move(picking);
                if (state)
                    state->addFiles(files);
            } catch (...) {
                thrown = std::current_exception();
            }
            if (thrown && modals)
                modals->showZanthSnackBar(failureText(thrown, kAddFailure));
        },
        "AttachFilesNode: photos");
}

void AttachFilesNode::add() {
    // Tested again at the tap, since the method is public and a button on screen may be older than
    // the store's latest change.
    if (!m_state.isAllowedAddNewFile())
        return;
    // With the camera option the menu replaces the file dialog; when there are no modals the tap
    // does nothing and does not fall back to the dialog.
    if (m_options.showButtonCamera) {
        if (m_hooks.modals)
            spawn(this, m_hooks.modals->showActionsPopup(photoMenuActions()), "AttachFilesNode: the photo menu");
        return;
    }
    spawn(this, m_state.openAttachFile(), "AttachFilesNode: the file dialog");
}

QList<AttachedFile> AttachFilesNode::shownFiles() const {
    // Stored files come first, then the new ones, and the viewer's index counts in this order:
    // with two stored files the first new one has index 2.
    QList<AttachedFile> files;
    for (const StorageFile& stored : m_state.storageFiles())
        files.append(stored.asAttachedFile(m_hooks.storageBase));
    files.append(m_state.files());
    return files;
}

void AttachFilesNode::rebuild() {
    if (m_rebuildQueued)
        return;
    // The flag folds many requests into one timer. The zero delay lets the current handler finish
    // first, and passing this as the context drops the call if the control is destroyed meanwhile.
    m_rebuildQueued = true;
    QTimer::singleShot(0, this, [this] { rebuildNow(); });
}

void AttachFilesNode::addGap(QVBoxLayout* column, int height) {
    // The height may come from the caller's options, so zero or less adds no item to the layout.
    if (height > 0)
        column->addSpacing(height);
}

QWidget* AttachFilesNode::makeGrid() {
    AttachedAndStorageFilesView::Settings grid;
    grid.newFiles = m_state.files();
    grid.failedFiles = m_state.filesIsError();
    for (const StorageFile& stored : m_state.storageFiles())
        grid.storedFiles.append(stored.asAttachedFile(m_hooks.storageBase));
    QPointer<AttachFilesState> state(&m_state);
    // The index goes straight to the store, so the grid has to show the new files in the store's
    // own order.
    grid.onRemoveNew = [state](const AttachedFile&, int index) {
        if (state)
            state->removeFromAttachedAt(index);
    };
    QPointer<AttachFilesNode> self(this);
    grid.onRemoveStored = [state, self](const AttachedFile&, int index) {
        // One deletion at a time: a tap while one runs does nothing.
        if (!state || !self || state->storageFilesState().isLoading())
            return;
        spawn(self.data(), state->storageFilesState().removeFromStorageAt(index), "AttachFilesNode: remove stored");
    };
    // Stored and new files count together: with a maximum of 3, one stored and two new files leave
    // no add tile. The tile also gives way to the inline button, and it opens the file dialog
    // directly, even when the camera option is on.
    const int count = int(m_state.files().size() + m_state.storageFiles().size());
    if (count < m_state.maxFilesCount() && m_state.isAllowedAddNewFile() && !m_options.inlineAddButton)
        grid.onAdd = [state] {
            if (state)
                spawn(state.data(), state->openAttachFile(), "AttachFilesNode: the add tile");
        };
    if (m_hooks.openFiles) {
        auto open = m_hooks.openFiles;
        grid.onTap = [self, open](const AttachedFile& file) {
            if (!self)
                return;
            // The list is taken at the tap, not when the grid was built. A file no longer in it
            // gives -1, which is raised to 0, so the viewer starts at the first one.
            const QList<AttachedFile> files = self->shownFiles();
            open(files, std::max<int>(0, int(files.indexOf(file))));
        };
    }
    // Made without a parent; adding it to the column gives it one. The kit is dereferenced freely
    // here because rebuildNow returns early without it.
    m_grid = new AttachedAndStorageFilesView(*m_hooks.kit, std::move(grid));
    m_grid->setObjectName(QStringLiteral("AttachFilesNodeGrid"));
    return m_grid;
}

ZanthActionButton* AttachFilesNode::makeAddButton(bool allowed) {
    const ZanthTheme& theme = m_hooks.kit->theme();
    // The dark theme is recognised by its address, so a copy of it would count as light.
    const bool dark = &theme == &ZanthTheme::dark();
    ZanthActionButton::Settings button;
    button.text = m_options.inlineAddButtonTitle;
    button.icon = m_options.inlineAddButtonIcon;
    button.type = ZanthActionButtonType::outlined;
    button.fillColour = qcolor(dark ? kAttachControlStyle.buttonFill.dark : kAttachControlStyle.buttonFill.light);
    button.disabledFillColour = button.fillColour;
    button.borderSide = Border{Qt::transparent, 0};
    button.iconRowAlignment = Qt::AlignCenter;
    button.semanticLabel = QStringLiteral("@idAddFilesBtn");
    // A button shown while adding is refused gets grey icon and caption colours and no callback;
    // its fill stays the same.
    if (allowed) {
        QPointer<AttachFilesNode> self(this);
        button.onTap = [self] {
            if (self)
                self->add();
        };
    } else {
        const QColor grey = qcolor(kAttachControlStyle.disabledCaption);
        button.iconColour = grey;
        button.disabledCaptionColour = grey;
    }
    m_addButton = new ZanthActionButton(*m_hooks.kit, std::move(button));
    return m_addButton;
}

void AttachFilesNode::addWarnings(QVBoxLayout* column, bool allowed) {
    // These gaps are added even when no limit is broken: 8 pixels, or 24 when adding is refused
    // and the disabled button is to be shown.
    addGap(column, 8);
    if (!allowed && m_options.showDisabledButton)
        addGap(column, 16);
    const TextStyle style = m_hooks.kit->theme().text(TextRole::bodyMedium).withColour(qcolor(kAttachControlStyle.warning));
    for (const QString& line : warnings(m_state)) {
        auto* view = new TextView(line, style);
        view->setObjectName(QStringLiteral("AttachFilesNodeWarning"));
        view->setAlignment(Qt::AlignHCenter);
        column->addWidget(view);
        m_warnings.append(view);
    }
}

void AttachFilesNode::rebuildNow() {
    // Cleared before the work, so a request made during the rebuild can queue another one.
    m_rebuildQueued = false;
    if (!m_hooks.kit)
        return;
    // Later: a tapped remove button may be among them.
    while (QLayoutItem* item = m_column->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Deletion waits for the event loop, so the old widget is hidden now or it would show
            // among the new ones.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt gives up ownership of the layout item, which is separate from its widget;
        // spacings have an item only.
        delete item;
    }
    // The old widgets are on their way out, and the button may not be made again, so the accessors
    // must not return them.
    m_grid = nullptr;
    m_addButton = nullptr;
    m_hint = nullptr;
    m_warnings.clear();

    const bool allowed = m_state.isAllowedAddNewFile();
    const bool anyFile = !m_state.files().isEmpty() || !m_state.filesIsError().isEmpty() ||
                         !m_state.storageFiles().isEmpty();
    // A description that is set, even an empty one, replaces the built hint.
    m_hint = ZanthTypography::secondary(*m_hooks.kit, m_options.description.value_or(builtDescription(m_state)));
    m_hint->setObjectName(QStringLiteral("AttachFilesNodeHint"));
    // The first layout runs hint, grid, warnings, button; the other runs grid, button, hint,
    // warnings and leaves the button out when adding is refused.
    if (m_options.uiType == AttachFilesNodeUiType::firstType) {
        m_column->addWidget(m_hint);
        addGap(m_column, int(m_options.descriptionBottomPadding));
        m_column->addWidget(makeGrid());
        addWarnings(m_column, allowed);
        // A single file over its own limit does not count here, so it brings a warning line
        // without this extra gap.
        const bool limitBroken = !m_state.isFilesLegalCount() || !m_state.isAllFilesNotExceedMaxSize();
        if (limitBroken && m_options.showDisabledButton)
            addGap(m_column, 24);
        if (m_options.inlineAddButton && (allowed || m_options.showDisabledButton)) {
            if (allowed && anyFile)
                addGap(m_column, 16);
            m_column->addWidget(makeAddButton(allowed));
        }
    } else {
        m_column->addWidget(makeGrid());
        if (allowed && m_options.inlineAddButton) {
            if (anyFile)
                addGap(m_column, 16);
            m_column->addWidget(makeAddButton(true));
            addGap(m_column, 16);
        }
        if (!allowed)
            addGap(m_column, 16);
        m_column->addWidget(m_hint);
        addWarnings(m_column, allowed);
    }
    // Tells the surrounding layout that the size hint may have changed.
    updateGeometry();
}

} // namespace zanth
