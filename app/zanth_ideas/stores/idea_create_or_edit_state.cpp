/*
 * Runs the wizard that creates, resumes and edits an idea, from choosing a type to sending the
 * form and its files. initialize() picks the mode and fillFrom() loads a stored idea into the
 * fields; confirm() saves the form, then passes to the upload and the scan hand-over if there are
 * files. m_savedIdea holds the last idea known to the service and, with m_isUpdateIdea and the
 * mode, decides between creating and updating. Coroutines that use the state after a request hold
 * a QPointer to it and check it first, because the page may be gone by then. Changes reach the
 * interface through notify() and confirmed().
 */
#include "zanth_ideas/stores/idea_create_or_edit_state.h"

#include "zanth_common/services/repositories/storage_repository.h"
#include "zanth_common/stores/storage_files_state.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/helpers.h"
#include "zanth_ideas/services/ideas_repository.h"
#include "zanth_ideas/stores/your_ideas_state.h"
#include "zanth_media/stores/attach_files_state.h"

#include <QHash>
#include <QPointer>
#include <QSet>

namespace zanth::ideas {

namespace {

// uploadFilesIdea passes this with the files; the repository's votes carry the same text, written
// out separately there.
const QString kSystemCode = QStringLiteral("lumo-bi");

// Field and bound controller each hold the text, so both are written; a field without a controller
// gets the text alone.
void putText(ZanthTextFieldStateLocal& field, const QString& text) {
    field.setText(text);
    if (field.controller())
        field.setControllerText(text);
}

// An absent figure becomes empty text rather than "0", so the field looks unfilled, while a stored
// 0 is shown as "0".
QString figureText(const std::optional<std::int64_t>& value) { return value ? QString::number(*value) : QString(); }

} // namespace

IdeaCreateOrEditState::IdeaCreateOrEditState(Collaborators collaborators, QObject* parent)
    : QObject(parent), m_collaborators(std::move(collaborators)) {
    m_effect = new IdeaCreateOrEditEffectState(this);
    AttachFilesState::Collaborators attach;
    // The getter is copied, so the deletion below does not reach back into this object.
    auto storage = m_collaborators.storage;
    // The captures of a coroutine lambda belong to the lambda object, not to the coroutine's
    // frame. The getter is therefore called before the await, and what follows works with locals.
    // Asking for the storage at deletion time also covers the case where it is unavailable: that
    // ends as an ordinary failure.
    attach.deleteStored = [storage](QString id) -> QCoro::Task<LoadResult<bool>> {
        StorageRepository* repository = storage ? storage() : nullptr;
        if (!repository)
            co_return LoadResult<bool>::failure(QStringLiteral("Хранилище файлов недоступно"));
        auto deleting = repository->deleteFileById(std::move(id));
        co_return co_await std::move(deleting);
    };
    attach.picker = m_collaborators.picker;
    // The collaborators are moved in, so the deletion and the picker have to be set before this
    // line.
    m_attach = new AttachFilesState(allowedExtensions(), kMaxFilesSizeInMb, kMaxFilesCount, std::move(attach), this);
    m_title = new ZanthTextFieldStateLocal(this);
    m_description = new ZanthTextFieldStateLocal(this);
    m_comment = new ZanthTextFieldStateLocal(this);
    for (ZanthTextFieldStateLocal* field : {m_title, m_description, m_comment})
        connect(field, &ZanthTextFieldStateLocal::textChanged, this, &IdeaCreateOrEditState::notify);
    connect(m_effect, &IdeaCreateOrEditEffectState::changed, this, &IdeaCreateOrEditState::notify);
    for (NetworkState* network : {&m_network, &m_categoriesNetwork}) {
        connect(network, &NetworkState::isLoadingChanged, this, &IdeaCreateOrEditState::notify);
        connect(network, &NetworkState::hasNetworkErrorChanged, this, &IdeaCreateOrEditState::notify);
    }
    // A Qt property notifier stays connected only as long as the object addNotifier returns. They
    // are kept in m_attachNotifiers for that reason; dropping one would silently stop the updates
    // for that property.
    m_attachNotifiers.push_back(m_attach->bindableFiles().addNotifier([this] { notify(); }));
    m_attachNotifiers.push_back(m_attach->bindableIsAttachFormValid().addNotifier([this] { notify(); }));
    m_attachNotifiers.push_back(m_attach->bindableStorageFiles().addNotifier([this] { notify(); }));
}

IdeaCreateOrEditState::~IdeaCreateOrEditState() = default;

// Without an idea the wizard looks for a draft to resume and otherwise starts at the choice of
// type. A draft or a refused idea is reopened for sending, and an idea in another status is
// edited.
QCoro::Task<void> IdeaCreateOrEditState::initialize(std::optional<Idea> idea) {
    QPointer<IdeaCreateOrEditState> self(this);
    for (ZanthTextFieldStateLocal* field : {m_title, m_description, m_comment}) {
        auto starting = field->initialize();
        co_await std::move(starting);
    }
    auto effect = m_effect->initialize();
    co_await std::move(effect);
    if (!self)
        co_return;
    if (!idea) {
        auto drafts = fetchDraftsIdea();
        co_await std::move(drafts);
        // fetchDraftsIdea() switches the mode when it found something to resume, so the mode tells
        // the outcome. After a failed or empty search the wizard still opens at its first step.
        if (self && !isDraftMode() && !isVerificationFailedMode())
            goToSelectType();
        co_return;
    }
    const IdeaGroupedStatus status = idea->status();
    // Has to come before fillingOutForms(), which takes the idea from here and does nothing
    // without one.
    m_savedIdea = *idea;
    if (status == IdeaGroupedStatus::draft || status == IdeaGroupedStatus::verificationFailed) {
        fillingOutForms();
        co_return;
    }
    // Editing fills the category, the effect and the stored files as a draft does, so that its
    // form can become valid; the category step does not exist there.
    m_stepsLength = 3;
    m_initialIdea = *idea;
    // Set before goToForm(), which reads the mode: the form is step 0 in edit mode and step 2
    // otherwise.
    m_mode = IdeaCreateOrEditStateMode::edit;
    fillFrom(*idea, true);
    goToForm();
}

QCoro::Task<void> IdeaCreateOrEditState::dispose() {
    for (ZanthTextFieldStateLocal* field : {m_title, m_description, m_comment}) {
        auto stopping = field->dispose();
        co_await std::move(stopping);
    }
    auto effect = m_effect->dispose();
    co_await std::move(effect);
    auto attach = m_attach->dispose();
    co_await std::move(attach);
    // The step, the type and the categories are dropped, while the mode and the saved idea stay.
    // reset() is the call that clears those as well.
    m_currentStep = 0;
    m_type.reset();
    m_category.reset();
    m_categories.clear();
}

void IdeaCreateOrEditState::setShowAlertDialog(bool value) {
    if (m_isShowAlertDialog == value)
        return;
    m_isShowAlertDialog = value;
    notify();
}

// Type and flag are written before the one notification, so a listener does not open the dialog
// with the previous type. Unlike setShowAlertDialog, it notifies even if a dialog is already
// shown.
void IdeaCreateOrEditState::raiseDialog(IdeaAlertDialogType type) {
    m_dialogType = type;
    m_isShowAlertDialog = true;
    notify();
}

QString IdeaCreateOrEditState::title() const { return m_title->text(); }
QString IdeaCreateOrEditState::description() const { return m_description->text(); }
bool IdeaCreateOrEditState::titleValid() const { return helpers::checkContentValid(title(), kTitleMaxLength); }
bool IdeaCreateOrEditState::descriptionValid() const { return helpers::checkContentValid(description()); }

// The attachments are left out on purpose of this check: goToAppendFiles() uses it to open the
// very step where files are chosen. confirm() uses the full check below.
bool IdeaCreateOrEditState::isFormValidated() const {
    return titleValid() && descriptionValid() && m_effect->isValidated() && m_category.has_value();
}

bool IdeaCreateOrEditState::isFormValidatedFull() const { return isFormValidated() && m_attach->isAttachFormValid(); }

// While categories are being chosen, one of level 0 does not bring up the button; from level 1
// down the user may go on.
bool IdeaCreateOrEditState::isShowNextButton() const { return isFormPage() || (m_category && m_category->level >= 1); }

QString IdeaCreateOrEditState::pageTitle() const {
    switch (m_mode) {
    case IdeaCreateOrEditStateMode::creation:
        return QStringLiteral("Создание идеи");
    case IdeaCreateOrEditStateMode::draft:
        return QStringLiteral("Черновик идеи");
    case IdeaCreateOrEditStateMode::edit:
    case IdeaCreateOrEditStateMode::verificationFailed:
        break;
    }
    return QStringLiteral("Редактирование идеи");
}

// Draft shares its button with creation although pageTitle() gives it a title of its own. A
// refused idea shares the title of editing but has its own button.
QString IdeaCreateOrEditState::confirmButtonText() const {
    switch (m_mode) {
    case IdeaCreateOrEditStateMode::creation:
    case IdeaCreateOrEditStateMode::draft:
        return QStringLiteral("Создать идею");
    case IdeaCreateOrEditStateMode::verificationFailed:
        return QStringLiteral("Отправить");
    case IdeaCreateOrEditStateMode::edit:
        break;
    }
    return QStringLiteral("Сохранить изменения");
}

// Finds direct children, not deeper descendants, in the order of m_categories. Before the
// categories are loaded the result is empty, which looks the same as a category without children.
QList<IdeaCategory> IdeaCreateOrEditState::categoryChildrenFor(const IdeaCategory& category) const {
    QList<IdeaCategory> children;
    for (const IdeaCategory& c : m_categories)
        if (c.parentId && *c.parentId == category.id)
            children.append(c);
    return children;
}

// nullopt means that no category is chosen; an empty list means that the chosen one has no
// children.
std::optional<QList<IdeaCategory>> IdeaCreateOrEditState::categoryChildren() const {
    if (!m_category)
        return std::nullopt;
    return categoryChildrenFor(*m_category);
}

bool IdeaCreateOrEditState::hasCurrentCategoryChildren() const {
    const auto children = categoryChildren();
    return children && !children->isEmpty();
}

QCoro::Task<void> IdeaCreateOrEditState::fetchDraftsIdea() {
    IdeasRepository* repository = m_collaborators.repository ? m_collaborators.repository() : nullptr;
    if (!repository)
        co_return;
    QPointer<IdeaCreateOrEditState> self(this);
    m_network.clearState();
    m_network.setLoading(true);
    // The search is narrowed to the user's own drafts, and of the first page only the first entry
    // is used.
    YourIdeaFilter filter = YourIdeaFilter::preset(TypeFilter::myIdeas);
    filter.status = IdeaStatus::draft;
    auto fetching = repository->fetchIdeas(filter, 0);
    const auto result = co_await std::move(fetching);
    if (!self)
        co_return;
    // finish() settles the loading and error state and is given the action that repeats the
    // request. That action may run much later, so it checks the pointer again instead of relying
    // on the check above.
    const bool ok = m_network.finish(result, [self] {
        if (self)
            spawn(self, self->fetchDraftsIdea(), "IdeaCreateOrEditState::fetchDraftsIdea");
    });
    // A successful reply may still have no list, an empty one or a null first entry. In these
    // cases nothing is filled, and initialize() goes on to the choice of type.
    if (!ok || !result.items || result.items->isEmpty() || !result.items->first())
        co_return;
    m_savedIdea = *result.items->first();
    fillingOutForms();
    if (m_savedIdea->rawStatus == IdeaStatus::draft)
        raiseDialog(IdeaAlertDialogType::draft);
    else if (m_savedIdea->rawStatus == IdeaStatus::verificationFailed)
        raiseDialog(IdeaAlertDialogType::verificationFailed);
}

void IdeaCreateOrEditState::fillFrom(const Idea& idea, bool fullForm) {
    m_type = idea.isMyRegion ? IdeaType::regionIdea : IdeaType::globalIdea;
    putText(*m_title, idea.name);
    putText(*m_description, idea.description);
    putText(*m_comment, idea.comment.value_or(QString()));
    if (!fullForm)
        return;
    // The order within each part matters: the flag is set first and the figures after it, because
    // switching a part off empties its fields.
    IdeaCreateOrEditEffectState& effect = *m_effect;
    putText(effect.expectedEffectState(), idea.expectedEffect.value_or(QString()));
    effect.setEffectOptionValue(effect.optionOf(idea.effectType));
    const IdeaEconomicEffect economic = idea.economicEffect.value_or(IdeaEconomicEffect{});
    // The test is whether the figures are present, not whether they are above zero. An idea with
    // 10 operations and no time switches the part on, shows "10" and leaves the second field
    // empty.
    effect.setTimeEconomyEffect(economic.operationPerDay || economic.timePerOperation);
    putText(effect.operationsPerDayState(), figureText(economic.operationPerDay));
    putText(effect.timePerOperationState(), figureText(economic.timePerOperation));
    effect.setResourceEconomyEffect(economic.resourceName || economic.consumptionPerDay || economic.consumptionPrice);
    putText(effect.resourceNameState(), economic.resourceName.value_or(QString()));
    putText(effect.consumptionPerDayState(), figureText(economic.consumptionPerDay));
    putText(effect.consumptionPriceState(), figureText(economic.consumptionPrice));
    m_category = idea.category;
    if (!idea.files.isEmpty())
        m_attach->storageFilesState().setStorageFiles(idea.files);
}

// Turns the saved idea into a form that will be sent again as an update. A draft opens at the
// form; a refused idea goes to the files step with a dialog.
void IdeaCreateOrEditState::fillingOutForms() {
    if (!m_savedIdea)
        return;
    // A copy, because the filling sends notifications and should not depend on m_savedIdea staying
    // the same meanwhile.
    const Idea idea = *m_savedIdea;
    m_initialIdea = idea;
    // Just the raw draft status gives draft mode; whatever else comes in here is handled as
    // refused.
    m_mode = idea.rawStatus == IdeaStatus::draft ? IdeaCreateOrEditStateMode::draft
                                                 : IdeaCreateOrEditStateMode::verificationFailed;
    m_isUpdateIdea = true;
    fillFrom(idea, true);
    if (idea.status() != IdeaGroupedStatus::verificationFailed) {
        goToForm();
        notify();
        return;
    }
    // Works only after the filling: the step opens if the filled form is valid. If the stored idea
    // lacks something, the step stays where it was and the dialog is still raised.
    goToAppendFiles();
    raiseDialog(IdeaAlertDialogType::verificationFailed);
}

// Edit mode has no type and category steps, and step 0 is the form there, so the call must not
// move it.
void IdeaCreateOrEditState::goToSelectType() {
    if (isEditMode())
        return;
    m_currentStep = 0;
    notify();
}

// Outside edit mode, choosing a type also clears the category, as goToSelectCategory() does that.
// In edit mode the type changes and the step stays.
void IdeaCreateOrEditState::setType(std::optional<IdeaType> type) {
    m_type = type;
    if (!type)
        goToSelectType();
    else
        goToSelectCategory();
}

void IdeaCreateOrEditState::goToSelectCategory() {
    if (isEditMode())
        return;
    m_category.reset();
    m_currentStep = 1;
    notify();
    // The list is loaded once and reused on later visits. It is empty again after reset() or a
    // failed first load, and then this visit asks for it anew.
    if (m_categories.isEmpty())
        spawn(this, loadCategories(), "IdeaCreateOrEditState::loadCategories");
}

void IdeaCreateOrEditState::setCategory(std::optional<IdeaCategory> category) {
    m_category = category;
    if (!category) {
        goToSelectCategory();
        return;
    }
    // A category without children ends the choice and opens the form. One with children keeps the
    // step, and the page shows the next level.
    if (categoryChildrenFor(*category).isEmpty())
        goToForm();
    else
        notify();
}

// Goes one level up: choosing the parent again shows the level that the current category belongs
// to. With no category, or one without children, it returns to the start of the category step.
void IdeaCreateOrEditState::backToPreviousCategory() {
    if (!m_category || !hasCurrentCategoryChildren()) {
        goToSelectCategory();
        return;
    }
    QHash<std::int64_t, qsizetype> byId;
    byId.reserve(m_categories.size());
    // Walked from the end because insert() overwrites: if two categories share an id, the first in
    // the list wins.
    for (qsizetype i = m_categories.size() - 1; i >= 0; --i)
        byId.insert(m_categories[i].id, i);
    const auto parentOf = [&](const IdeaCategory& c) -> const IdeaCategory* {
        if (!c.parentId)
            return nullptr;
        const auto found = byId.constFind(*c.parentId);
        return found == byId.constEnd() ? nullptr : &m_categories[*found];
    };
    const IdeaCategory* parent = parentOf(*m_category);
    // A parent chain that comes back to a category it passed has no top: it ends at the top level.
    QSet<std::int64_t> passed{m_category->id};
    // With category 1 under 2 and 2 under 1, the walk starts at 2, then meets 1, which is already
    // in the set, and the parent is dropped. Without the set this loop would not end.
    for (const IdeaCategory* up = parent; up; up = parentOf(*up)) {
        if (passed.contains(up->id)) {
            parent = nullptr;
            break;
        }
        passed.insert(up->id);
    }
    // The parent points into m_categories, so it is copied before setCategory() runs. No parent
    // leads back to the top level.
    setCategory(parent ? std::optional<IdeaCategory>(*parent) : std::nullopt);
}

int IdeaCreateOrEditState::goToForm() {
    // Steps outside edit mode: 0 type, 1 category, 2 form, 3 files. In edit mode: 0 form, 1 files.
    // goToAppendFiles() uses the same numbering and has to change together with this line.
    m_currentStep = isEditMode() ? 0 : 2;
    notify();
    return m_currentStep;
}

void IdeaCreateOrEditState::goToAppendFiles() {
    if (!isFormValidated())
        return;
    m_currentStep = isEditMode() ? 1 : 3;
    notify();
}

void IdeaCreateOrEditState::setStep(int index) {
    m_currentStep = index;
    notify();
}

QCoro::Task<void> IdeaCreateOrEditState::loadCategories() {
    // A second call returns at once and does not wait for the first, so its end does not mean that
    // the categories are there.
    if (m_categoriesNetwork.isLoading())
        co_return;
    IdeasRepository* repository = m_collaborators.repository ? m_collaborators.repository() : nullptr;
    if (!repository)
        co_return;
    QPointer<IdeaCreateOrEditState> self(this);
    m_categoriesNetwork.clearState();
    m_categoriesNetwork.setLoading(true);
    auto fetching = repository->fetchCategories();
    const auto result = co_await std::move(fetching);
    if (!self)
        co_return;
    const bool ok = m_categoriesNetwork.finish(result, [self] {
        if (self)
            spawn(self, self->loadCategories(), "IdeaCreateOrEditState::loadCategories");
    });
    if (ok) {
        // Replaced only on success, so a failed reload keeps the previous list. A success without
        // data leaves an empty list.
        m_categories = result.data.value_or(QList<IdeaCategory>());
        notify();
    }
}

CreateIdeaRequest IdeaCreateOrEditState::request(bool isDraft) const {
    CreateIdeaRequest r;
    // updateIdea() finds the idea by this id in the body. With nothing saved yet it keeps its
    // default.
    if (m_savedIdea)
        r.id = m_savedIdea->id;
    r.name = title();
    r.description = description();
    r.category = m_category.value_or(IdeaCategory{});
    const auto type = m_effect->effectType();
    r.effectType = type.value_or(IdeaEffectType::quality);
    // Only the answers of the chosen kind are sent. Figures typed before the user switched to
    // quality stay in the fields but do not reach the service, and the same holds for the quality
    // text the other way round.
    if (type == IdeaEffectType::economy)
        r.economicEffect = m_effect->economicEffect();
    if (type == IdeaEffectType::quality)
        r.expectedEffect = m_effect->expectedEffect();
    r.isMyRegion = m_type == IdeaType::regionIdea;
    // Newly picked files count in any mode, stored ones only when the idea is being updated.
    r.hasFiles = !m_attach->files().isEmpty() ||
                 (m_isUpdateIdea && !m_attach->storageFilesState().storageFiles().isEmpty());
    r.status = isDraft ? IdeaStatus::draft : IdeaStatus::registered;
    return r;
}

// A new idea is added to the lists, while a resumed or edited one replaces its entry. Without an
// idea the lists stay untouched, and without lists the created idea is still remembered.
void IdeaCreateOrEditState::tellListsOfSuccess(const IdeaPtr& idea) {
    YourIdeasState* lists = m_collaborators.ideasState ? m_collaborators.ideasState() : nullptr;
    if (isCreationMode())
        m_createdIdea = idea ? std::optional<Idea>(*idea) : std::nullopt;
    if (!lists || !idea)
        return;
    if (isCreationMode())
        lists->addToIdeas(idea);
    else
        lists->updateIdeasBy(idea);
}

void IdeaCreateOrEditState::setIdeaSaved(const IdeaPtr& idea) {
    if (idea)
        m_savedIdea = *idea;
}

QCoro::Task<void> IdeaCreateOrEditState::confirm(bool isDraft) {
    m_network.clearError();
    // Stops a second press from sending the form twice. The old error is cleared before this
    // check, so it disappears even when the call goes no further.
    if (m_network.isLoading())
        co_return;
    // Files marked as failed are explained by a dialog, other gaps by the network state's error
    // text. confirmed() is sent here too: it says that the attempt has ended, not that it
    // succeeded.
    if (!isFormValidatedFull()) {
        if (!m_attach->filesIsError().isEmpty()) {
            raiseDialog(IdeaAlertDialogType::errorFile);
        } else {
            m_network.setError(QStringLiteral("Заполните все обязательные поля"));
            m_network.setPayload(QString());
        }
        Q_EMIT confirmed(isDraft);
        co_return;
    }
    IdeasRepository* repository = m_collaborators.repository ? m_collaborators.repository() : nullptr;
    if (!repository)
        co_return;
    QPointer<IdeaCreateOrEditState> self(this);
    // Taken before the await, so edits made while the request runs do not change what is sent.
    const CreateIdeaRequest body = request(isDraft);
    m_createdIdea.reset();
    m_network.setLoading(true);
    const StorageFilesState& stored = m_attach->storageFilesState();
    // Stored files that were rejected or failed stop the sending before a request is made. When
    // both kinds are present, the virus dialog wins.
    if (!stored.filesWithRejectedStatus().isEmpty() || !stored.filesWithErrorStatus().isEmpty()) {
        raiseDialog(stored.filesWithRejectedStatus().isEmpty() ? IdeaAlertDialogType::errorFile
                                                               : IdeaAlertDialogType::virusFile);
        m_network.setLoading(false);
        Q_EMIT confirmed(isDraft);
        co_return;
    }
    // Edit mode updates regardless of the flag. In the other modes the flag alone is not enough:
    // without a saved idea there is no id to update, so the idea is created.
    const bool update = (m_isUpdateIdea && m_savedIdea) || isEditMode();
    auto sending = update ? repository->updateIdea(body) : repository->createIdea(body);
    const LoadResult<IdeaPtr> result = co_await std::move(sending);
    if (!self)
        co_return;
    if (result.isSuccess()) {
        const IdeaPtr idea = result.data.value_or(nullptr);
        setIdeaSaved(idea);
        // The idea exists from here: sending it again updates it.
        if (m_savedIdea)
            m_isUpdateIdea = true;
        // Three ways to finish. Picked files are uploaded, and the upload goes on to the scan by
        // itself; stored files alone go straight to the scan; with no files the idea is complete
        // here and the lists are told at once.
        if (!m_attach->files().isEmpty()) {
            auto uploading = uploadFilesIdea(isDraft);
            co_await std::move(uploading);
        } else if (!m_attach->storageFilesState().storageFiles().isEmpty()) {
            auto scanning = filesIdeaScan(isDraft);
            co_await std::move(scanning);
        } else {
            m_hasJustSuccessfullyCompleted = true;
            m_dialogType = IdeaAlertDialogType::none;
            tellListsOfSuccess(idea);
        }
        // Checked again, as the upload or the scan has awaited since the last check. Loading is
        // ended here for the three ways together.
        if (self) {
            m_network.setLoading(false);
            notify();
            Q_EMIT confirmed(isDraft);
        }
        co_return;
    }
    // An answer other than a lost connection sets the flag for the next attempt. A first creation
    // that failed has no saved idea, so it is still sent as a creation.
    if (!result.noConnection)
        m_isUpdateIdea = true;
    m_network.finish(result, [self, isDraft] {
        if (self)
            spawn(self, self->confirm(isDraft), "IdeaCreateOrEditState::confirm");
    });
    notify();
    // With no connection the signal is held back; the repeat action given to finish() runs
    // confirm() again.
    if (!result.noConnection)
        Q_EMIT confirmed(isDraft);
}

// Runs after the idea was saved, since the files are attached to it by its id.
QCoro::Task<void> IdeaCreateOrEditState::uploadFilesIdea(bool isDraft) {
    StorageRepository* storage = m_collaborators.storage ? m_collaborators.storage() : nullptr;
    if (!m_savedIdea || !storage)
        co_return;
    QPointer<IdeaCreateOrEditState> self(this);
    // Files leave the picked list only by the upload that answered them; the rest stay as the
    // failed ones, so a file named like a stored one is never taken as sent.
    auto uploading = uploadAttachedFiles(*m_attach, *storage, QString::number(m_savedIdea->id), StorageObjType::idea,
                                         kSystemCode);
    const FilesUploadResult result = co_await std::move(uploading);
    if (!self)
        co_return;
    // The three conditions differ: the upload may succeed as a whole and still list failed files,
    // and the attachments may carry errors of their own.
    if (result.isSuccess() && result.failedFiles.isEmpty() && m_attach->filesIsError().isEmpty()) {
        auto scanning = filesIdeaScan(isDraft);
        co_await std::move(scanning);
        co_return;
    }
    // When no file was named as failed, those still in the picked list are marked. The next
    // confirm() then finds them and explains the refusal with the file dialog.
    if (m_attach->filesIsError().isEmpty())
        m_attach->setFilesIsError(m_attach->files());
    m_isUpdateIdea = true;
    raiseDialog(IdeaAlertDialogType::errorFile);
}

QCoro::Task<void> IdeaCreateOrEditState::filesIdeaScan(bool isDraft) {
    if (!m_savedIdea)
        co_return;
    // A draft is not handed over for scanning, so it is complete without a request.
    if (isDraft) {
        m_hasJustSuccessfullyCompleted = true;
        m_payload = m_savedIdea;
        m_dialogType = IdeaAlertDialogType::none;
        co_return;
    }
    IdeasRepository* repository = m_collaborators.repository ? m_collaborators.repository() : nullptr;
    if (!repository)
        co_return;
    QPointer<IdeaCreateOrEditState> self(this);
    m_network.clearError();
    // Moves the idea to the status that the repository sends, "NEW"; this is the last request of a
    // sending with files.
    auto handing = repository->changeStatusIdeaById(m_savedIdea->id);
    const auto result = co_await std::move(handing);
    if (!self)
        co_return;
    if (result.isSuccess()) {
        m_hasJustSuccessfullyCompleted = true;
        m_payload = m_savedIdea;
        m_dialogType = IdeaAlertDialogType::none;
        tellListsOfSuccess(std::make_shared<const Idea>(*m_savedIdea));
        co_return;
    }
    // finish() also settles the loading flag, but when called from confirm() the loading belongs
    // to that call, which ends it later. The value is therefore put back as it was; on a repeat it
    // stays what it was then.
    const bool loading = m_network.isLoading();
    m_network.finish(result, [self, isDraft] {
        if (self)
            spawn(self, self->filesIdeaScan(isDraft), "IdeaCreateOrEditState::filesIdeaScan");
    });
    m_network.setLoading(loading);
}

QCoro::Task<void> IdeaCreateOrEditState::deleteIdea() {
    QPointer<IdeaCreateOrEditState> self(this);
    m_network.clearError();
    m_network.setLoading(true);
    IdeasRepository* repository = m_collaborators.repository ? m_collaborators.repository() : nullptr;
    if (!m_savedIdea || !repository) {
        m_network.setLoading(false);
        co_return;
    }
    // An own copy, needed after the await: the lists are told which idea to remove, whatever has
    // happened to m_savedIdea by then.
    const IdeaPtr removed = std::make_shared<const Idea>(*m_savedIdea);
    auto deleting = repository->deleteIdeaById(removed->id);
    const auto result = co_await std::move(deleting);
    if (!self)
        co_return;
    const bool ok = m_network.finish(result, [self] {
        if (self)
            spawn(self, self->deleteIdea(), "IdeaCreateOrEditState::deleteIdea");
    });
    if (ok) {
        if (YourIdeasState* lists = m_collaborators.ideasState ? m_collaborators.ideasState() : nullptr)
            lists->removeToIdeas(removed);
        // Written to the network state, which reset() does not clear, so the page can still read
        // it after the form has been emptied. reset() clears m_payload, which is a separate value.
        m_network.setPayload(QVariant(true));
        reset();
    }
    notify();
}

// Returns the wizard to an empty creation form. Emptying the fields may notify listeners while
// half of the state is still old; the notification at the end is the one that shows the finished
// state.
void IdeaCreateOrEditState::reset() {
    for (ZanthTextFieldStateLocal* field : {m_title, m_description, m_comment})
        putText(*field, QString());
    m_effect->reset();
    // Started but not awaited, so the attachments may still be closing when reset() returns.
    spawn(this, m_attach->dispose(), "IdeaCreateOrEditState::reset");
    m_dialogType = IdeaAlertDialogType::none;
    m_mode = IdeaCreateOrEditStateMode::creation;
    m_hasJustSuccessfullyCompleted = false;
    m_isShowAlertDialog = false;
    m_isUpdateIdea = false;
    m_createdIdea.reset();
    m_initialIdea.reset();
    m_savedIdea.reset();
    m_payload.reset();
    m_type.reset();
    m_category.reset();
    // Emptied so that the next visit to the category step loads a fresh list.
    m_categories.clear();
    m_currentStep = 0;
    notify();
}

} // namespace zanth::ideas
