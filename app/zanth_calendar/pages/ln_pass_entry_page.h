#pragma once

#include "zanth_calendar/ui/calendar_services.h"

#include "zanth_calendar/models/ln_pass_entry_mode.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class QScrollArea;

namespace zanth {
class TextView;
class ZanthActionButton;
class ZanthCircularProgressIndicator;
class ZanthPasswordTextField;
class ZanthTextField;
} // namespace zanth

namespace zanth::calendar {

class DazezNotesPassEntryState;

// "Вход в Dazez Notes": the user's corporate e-mail, read-only, and the Dazez Notes password,
// sent to the calendar service; then the page closes (a new password) or the installation goes on.
class LNPassEntryPage : public QWidget {
    Q_OBJECT
public:
    LNPassEntryPage(CalendarServices services, LNPassEntryMode mode, QWidget* parent = nullptr);
    ~LNPassEntryPage() override;

    DazezNotesPassEntryState& state() { return *m_state; }
    QWidget* appBar() const { return m_appBar; }
    TextView* title() const { return m_title; }
    TextView* description() const { return m_description; }
    ZanthTextField* emailField() const { return m_email; }
    ZanthPasswordTextField* passwordField() const { return m_password; }
    ZanthActionButton* actionButton() const { return m_button; }
    // Null until a registration may be skipped.
    QWidget* skipButton() const;
    ZanthCircularProgressIndicator* progress() const { return m_progress; }
    // The veil over the page while the password is sent.
    QWidget* barrier() const { return m_barrier; }

    QString actionTitle() const;
    // The main button: the password sent, then the next step or the failure's dialog.
    QCoro::Task<void> handleEnterPressed();
    void handleSkipPressed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuildButton();
    void followState();
    void continueInstallation();

    CalendarServices m_services;
    DazezNotesPassEntryState* m_state = nullptr;
    QWidget* m_appBar = nullptr;
    QScrollArea* m_scroll = nullptr;
    TextView* m_title = nullptr;
    TextView* m_description = nullptr;
    ZanthTextField* m_email = nullptr;
    ZanthPasswordTextField* m_password = nullptr;
    QWidget* m_buttonSlot = nullptr;
    ZanthActionButton* m_button = nullptr;
    QPointer<QWidget> m_skip;
    QWidget* m_skipSlot = nullptr;
    QWidget* m_barrier = nullptr;
    ZanthCircularProgressIndicator* m_progress = nullptr;
    bool m_sending = false;
    bool m_closing = false;
};

} // namespace zanth::calendar
