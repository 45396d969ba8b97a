#pragma once

#include "zanth_common/ui/kit/sliver_bottom_sheet_page_wrapper.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_ideas/models/idea.h"
#include "zanth_ideas/stores/idea_create_or_edit_state.h"
#include "zanth_ideas/ui/your_ideas_dialogs.h"
#include "zanth_ideas/ui/your_ideas_stepper.h"
#include "zanth_media/ui/attach_files_node.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace zanth {
class KitContext;
class ZanthActionButton;
class ZanthModals;
} // namespace zanth

namespace zanth::ideas {

class IdeaEffectStatistic;

// What the wizard's page reaches beyond itself; the module fills it, a test by hand.
struct IdeaCreationContext {
    KitContext* kit = nullptr;
    ZanthModals* modals = nullptr;
    IdeaCreateOrEditState::Collaborators store;
    std::function<QString()> firstName;
    // The workspace's all-ideas tab, filtered to the user's own ideas.
    std::function<void()> showMyIdeas;
    // Back to "your_ideas_page", which closes the wizard.
    std::function<void()> popToIdeas;
    AttachFilesNode::Hooks attachHooks;
    QString storageBase;
};

// The idea wizard: the header picture, the pinned stepper with "Шаг N из M", the section of the
// current step and the bottom buttons; it owns its store, shows the dialogs the store asks for in
// the frame after it sees the ask, and after a sending leads back to the user's own ideas.
class IdeaCreationPage : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t kDeleteGlyph = 0xE8B8;
    static constexpr int kHeaderHeight = 164;

    IdeaCreationPage(IdeaCreationContext context, std::optional<Idea> idea, QWidget* parent = nullptr);
    ~IdeaCreationPage() override;

    IdeaCreateOrEditState& store() { return *m_store; }
    SliverBottomSheetPageWrapper* wrapper() const { return m_wrapper; }
    // The section on screen, named "IdeaCreationPage__<section>".
    QWidget* section() const { return m_section; }
    YourIdeasStepper* stepper() const { return m_stepper; }
    QList<IdeaEffectStatistic*> effectCards() const { return m_cards; }
    // No on-screen keyboard takes room on a desktop.
    static constexpr bool isViewInsetsBottom() { return false; }

    // Rebuilds the section of the current step (what a step switch does).
    void rebuildSection();
    // The confirm button's handling: send, then the error, the scan notice or the thanks.
    QCoro::Task<void> confirmPressed();
    QCoro::Task<void> showConfirmed();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    YourIdeasDialogsContext dialogs() const;
    void refresh();
    void keepVisible(QWidget* focused);
    void rebuildFrame();
    void rebuildBottom();
    void refreshEffectCards();
    void scheduleDueDialog();
    QCoro::Task<void> showDialogOf(IdeaAlertDialogType type);
    void returnToIdeas();
    void askAboutDraft(bool save);
    QWidget* typesSection();
    QWidget* categoriesSection();
    QWidget* formSection();
    QWidget* effectView();
    QWidget* economyForm();
    QWidget* filesSection();
    QWidget* sectionFrame(const QString& name, const std::optional<QString>& title, std::function<void()> back,
                          QWidget* content, QMargins insets);
    QString frameKey() const;
    QString sectionKey() const;
    QString bottomKey() const;

    IdeaCreationContext m_context;
    IdeaCreateOrEditState* m_store = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QPointer<SliverBottomSheetPageWrapper> m_wrapper;
    QPointer<QWidget> m_stepsHost;
    QPointer<QWidget> m_section;
    QPointer<QWidget> m_bottomHost;
    QPointer<YourIdeasStepper> m_stepper;
    QPointer<TextView> m_stepCaption;
    QPointer<QWidget> m_effectForm;
    QPointer<QWidget> m_veil;
    QList<IdeaEffectStatistic*> m_cards;
    QString m_frameKey;
    QString m_sectionKey;
    QString m_bottomKey;
    std::optional<int> m_effectOptionShown;
    bool m_refreshing = false;
    bool m_answering = false;
};

} // namespace zanth::ideas
