#pragma once

#include "zanth_common/models/files/attached_file.h"
#include "zanth_ideas/models/idea.h"
#include "zanth_ideas/models/vote.h"
#include "zanth_ideas/stores/idea_state.h"
#include "zanth_ideas/ui/your_ideas_dialogs.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <functional>

namespace zanth {
class KitContext;
class ZanthActionButton;
class ZanthCmsContentPageWrapper;
class ZanthModals;
} // namespace zanth

namespace zanth::ideas {

// What the opener hands the idea's page: a provisional copy to show at once and the voting it
// was opened from; both optional.
struct IdeaStateInitData {
    IdeaPtr idea;
    VotePtr vote;
};

// What the idea's page uses; the module fills it, a test fills it by hand.
struct IdeaDetailContext {
    KitContext* kit = nullptr;
    ZanthModals* modals = nullptr;
    IdeaState::Collaborators store;
    QString storageBase;
    std::function<QString()> firstName;
    std::function<void()> openFaq;
    std::function<void(IdeaPtr idea)> openEstimate;
    // The employee's card, by the user principal name.
    std::function<void(const QString& upn)> openUser;
    std::function<void(IdeaPtr idea)> openWizard;
    std::function<void(const QList<AttachedFile>& files, int index)> openFiles;
    std::function<QCoro::Task<void>(QString error, QString requestId)> showError;
    // Back to the workspace's own page, past everything above it.
    std::function<void()> popToIdeas;
};

// One idea: its text, author, files, expected effect, answers, review history and the author's
// rating, with at most one action at the bottom. The page owns the idea's store.
class IdeaDetailPage : public QWidget {
    Q_OBJECT
public:
    IdeaDetailPage(IdeaDetailContext context, std::int64_t ideaId, IdeaPtr idea = {}, VotePtr vote = {},
                   QWidget* parent = nullptr);
    ~IdeaDetailPage() override;

    // The route's path parameter; 0 when it is not a number.
    static std::int64_t parseIdeaId(const QString& text);

    IdeaState& state() { return *m_state; }
    ZanthCmsContentPageWrapper* frame() const { return m_frame; }
    // Null when the idea offers no action.
    ZanthActionButton* bottomButton() const { return m_bottom; }

private:
    void scheduleRebuild();
    void rebuild();
    QWidget* buildContent();
    QWidget* buildBottomAction();
    void runBottomAction();
    QCoro::Task<void> vote();
    QCoro::Task<void> askToDelete();
    YourIdeasDialogsContext dialogs() const;
    void watchErrors();

    IdeaDetailContext m_context;
    IdeaState* m_state = nullptr;
    ZanthCmsContentPageWrapper* m_frame = nullptr;
    ZanthActionButton* m_bottom = nullptr;
    bool m_rebuildPending = false;
    bool m_errorShowing = false;
};

} // namespace zanth::ideas

Q_DECLARE_METATYPE(zanth::ideas::IdeaStateInitData)
