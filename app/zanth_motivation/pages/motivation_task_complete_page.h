#pragma once

#include "zanth_motivation/pages/motivation_pages_context.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace zanth {
class ZanthActionButton;
} // namespace zanth

namespace zanth::motivation {

class MotivationTaskState;

// The report of a task: a comment, a link and files for a campaign's task, a measured value and
// files for a competition's. It works on the module's task store that the task or competition
// page beneath it prepared, shows the store's dialogs about unfinished reports and files, and
// sends through the store; the page beneath shows the outcome.
class MotivationTaskCompletePage : public QWidget {
public:
    MotivationTaskCompletePage(const MotivationPagesContext& context, bool isNewReport, QWidget* parent = nullptr);
    ~MotivationTaskCompletePage() override;

    bool isNewReport() const { return m_isNewReport; }
    ZanthActionButton* confirmButton() const { return m_confirm; }
    // The cover over the page while the store loads or sends.
    QWidget* progressCover() const { return m_cover; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildForm();
    QWidget* campaignForm();
    QWidget* competitionForm();
    QWidget* filesSection(QWidget* parent);
    void updateButton();
    void updateCover();
    void askDialogs();
    QCoro::Task<void> runDialogs();
    void confirm();

    MotivationPagesContext m_context;
    MotivationTaskState& m_store;
    bool m_isNewReport = false;
    QVBoxLayout* m_formHolder = nullptr;
    QWidget* m_form = nullptr;
    ZanthActionButton* m_confirm = nullptr;
    QWidget* m_cover = nullptr;
    QWidget* m_bottom = nullptr;
    QVBoxLayout* m_buttonHolder = nullptr;
    bool m_dialogsRunning = false;
    bool m_dialogsAgain = false;
};

QWidget* makeTaskCompletePage(const MotivationPagesContext& context, bool isNewReport, QWidget* parent = nullptr);

} // namespace zanth::motivation
