#pragma once

#include "zanth_common/stores/base/network_state.h"
#include "zanth_ideas/models/create_idea_request.h"
#include "zanth_ideas/models/idea.h"
#include "zanth_ideas/stores/idea_create_or_edit_effect_state.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPropertyNotifier>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace zanth {
class AttachFilesState;
class FilePicker;
class StorageRepository;
class ZanthTextFieldStateLocal;
} // namespace zanth

namespace zanth::ideas {

class IdeasRepository;
class YourIdeasState;

enum class IdeaCreateOrEditStateMode { creation, edit, draft, verificationFailed };

// The store of the idea wizard, one per opened page: the mode, the step, the scope, the category
// tree, the texts, the expected effect and the attachments; it sends the idea as new, as an
// update or as a draft, uploads its files, hands it over to the virus check and deletes a draft.
// What the page shows next is published through ideaDialogType with isShowAlertDialog, and
// through the network state after each action.
class IdeaCreateOrEditState : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxFilesCount = 10;
    static constexpr double kMaxFilesSizeInMb = 25;
    static constexpr int kTitleMaxLength = 100;
    // What an idea's files may be, as the files step's hint lists them.
    static QStringList allowedExtensions() {
        return {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("pdf")};
    }

    struct Collaborators {
        std::function<IdeasRepository*()> repository;
        std::function<StorageRepository*()> storage;
        std::function<YourIdeasState*()> ideasState;
        // The file dialog of the attachments; none: it opens nothing.
        std::function<FilePicker*()> picker;
    };

    explicit IdeaCreateOrEditState(Collaborators collaborators, QObject* parent = nullptr);
    ~IdeaCreateOrEditState() override;

    // Opens the wizard for the idea (a draft, a failed one or one to edit), or for a new one,
    // which first looks for a stored draft.
    QCoro::Task<void> initialize(std::optional<Idea> idea);
    QCoro::Task<void> dispose();

    NetworkState& network() { return m_network; }
    NetworkState& categoriesNetworkState() { return m_categoriesNetwork; }
    IdeaCreateOrEditEffectState& effectState() { return *m_effect; }
    AttachFilesState& attachFilesState() { return *m_attach; }
    ZanthTextFieldStateLocal& titleState() { return *m_title; }
    ZanthTextFieldStateLocal& descriptionState() { return *m_description; }
    ZanthTextFieldStateLocal& commentState() { return *m_comment; }

    IdeaCreateOrEditStateMode mode() const { return m_mode; }
    std::optional<IdeaType> type() const { return m_type; }
    int stepsLength() const { return m_stepsLength; }
    std::optional<IdeaCategory> category() const { return m_category; }
    int currentStep() const { return m_currentStep; }
    const QList<IdeaCategory>& categories() const { return m_categories; }
    IdeaAlertDialogType ideaDialogType() const { return m_dialogType; }
    bool isShowAlertDialog() const { return m_isShowAlertDialog; }
    // The page clears it in the frame it schedules the dialog.
    void setShowAlertDialog(bool value);
    bool hasJustSuccessfullyCompleted() const { return m_hasJustSuccessfullyCompleted; }
    const std::optional<Idea>& initialIdea() const { return m_initialIdea; }
    const std::optional<Idea>& savedIdea() const { return m_savedIdea; }
    const std::optional<Idea>& createdIdea() const { return m_createdIdea; }
    // The idea that went out with files, set only on the file paths.
    bool hasPayload() const { return m_payload.has_value(); }

    QString title() const;
    QString description() const;
    bool titleValid() const;
    bool descriptionValid() const;
    bool isFormValidated() const;
    bool isFormValidatedFull() const;
    bool isCreationMode() const { return m_mode == IdeaCreateOrEditStateMode::creation; }
    bool isEditMode() const { return m_mode == IdeaCreateOrEditStateMode::edit; }
    bool isDraftMode() const { return m_mode == IdeaCreateOrEditStateMode::draft; }
    bool isVerificationFailedMode() const { return m_mode == IdeaCreateOrEditStateMode::verificationFailed; }
    bool isTypePage() const { return m_currentStep == 0 && !isEditMode(); }
    bool isCategoriesPage() const { return m_currentStep == 1 && !isEditMode(); }
    bool isFormPage() const { return m_currentStep == (isEditMode() ? 0 : 2); }
    bool isFinalPage() const { return m_currentStep == (isEditMode() ? 1 : 3); }
    bool isShowNextButton() const;
    QString pageTitle() const;
    QString confirmButtonText() const;

    // None without a chosen category.
    std::optional<QList<IdeaCategory>> categoryChildren() const;
    bool hasCurrentCategoryChildren() const;
    QList<IdeaCategory> categoryChildrenFor(const IdeaCategory& category) const;

    QCoro::Task<void> fetchDraftsIdea();
    QCoro::Task<void> loadCategories();
    QCoro::Task<void> confirm(bool isDraft = false);
    QCoro::Task<void> saveDraft() { return confirm(true); }
    QCoro::Task<void> deleteIdea();

    void setType(std::optional<IdeaType> type);
    void goToSelectType();
    void goToSelectCategory();
    void setCategory(std::optional<IdeaCategory> category);
    void backToPreviousCategory();
    int goToForm();
    void goToAppendFiles();
    void setStep(int index);
    void reset();
    void clearError() { m_network.clearError(); }

Q_SIGNALS:
    // Anything the page reads changed (the effect's figures have their own signal).
    void changed();
    // A confirm() ended with what the page shows (the thanks, a failure, a question), whether the
    // page's press or the no-connection page's retry started it; a lost connection tells nothing.
    void confirmed(bool isDraft);

private:
    void fillFrom(const Idea& idea, bool fullForm);
    void fillingOutForms();
    void raiseDialog(IdeaAlertDialogType type);
    CreateIdeaRequest request(bool isDraft) const;
    QCoro::Task<void> uploadFilesIdea(bool isDraft);
    QCoro::Task<void> filesIdeaScan(bool isDraft);
    void tellListsOfSuccess(const IdeaPtr& idea);
    void setIdeaSaved(const IdeaPtr& idea);
    void notify() { Q_EMIT changed(); }

    Collaborators m_collaborators;
    NetworkState m_network;
    NetworkState m_categoriesNetwork;
    IdeaCreateOrEditEffectState* m_effect = nullptr;
    AttachFilesState* m_attach = nullptr;
    ZanthTextFieldStateLocal* m_title = nullptr;
    ZanthTextFieldStateLocal* m_description = nullptr;
    ZanthTextFieldStateLocal* m_comment = nullptr;

    IdeaCreateOrEditStateMode m_mode = IdeaCreateOrEditStateMode::creation;
    std::optional<IdeaType> m_type;
    int m_stepsLength = 4;
    std::optional<IdeaCategory> m_category;
    int m_currentStep = 0;
    QList<IdeaCategory> m_categories;
    IdeaAlertDialogType m_dialogType = IdeaAlertDialogType::none;
    bool m_isShowAlertDialog = false;
    bool m_isUpdateIdea = false;
    bool m_hasJustSuccessfullyCompleted = false;
    std::optional<Idea> m_initialIdea;
    std::optional<Idea> m_savedIdea;
    std::optional<Idea> m_createdIdea;
    std::optional<Idea> m_payload;
    std::vector<QPropertyNotifier> m_attachNotifiers;
};

} // namespace zanth::ideas
