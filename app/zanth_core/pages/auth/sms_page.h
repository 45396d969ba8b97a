#pragma once

#include "sms_page_state_local.h"
#include "zanth_common/ui/kit/kit_context.h"

#include <QWidget>

namespace zanth {

class AuthFrame;
class CodeCellsField;
class TextView;

// The one-time code page: where the code went, the six cells, the server's error for a second,
// and the resend button with its countdown. It has no way back to the sign-in form.
class SmsPage : public QWidget {
    Q_OBJECT
public:
    SmsPage(KitContext& kit, SmsPageStateLocal* store, QWidget* parent = nullptr);
    ~SmsPage() override;

    SmsPageStateLocal& store() { return *m_store; }
    CodeCellsField* codeField() const { return m_field; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void rebuildResend();

    KitContext& m_kit;
    SmsPageStateLocal* m_store;
    AuthFrame* m_frame = nullptr;
    TextView* m_message = nullptr;
    CodeCellsField* m_field = nullptr;
    TextView* m_error = nullptr;
    QWidget* m_resendSlot = nullptr;
    QWidget* m_resend = nullptr;
    QWidget* m_veil = nullptr;
    QString m_resendShown;
};

} // namespace zanth
