#pragma once

#include "auth_context.h"
#include "zanth_common/ui/bind/bind.h"

#include <QPointer>
#include <QWidget>
#include <functional>

namespace zanth {

class AuthFrame;
class ZanthActionButton;
class ZanthCheckbox;
class ZanthDropdown;
class ZanthPasswordTextField;
class ZanthTextField;

// The sign-in form on the app-wide login store: login (with the domain in the main flavour),
// password, the privacy agreement; on to the code page or the PIN, or the failure once in a
// snack bar with both fields kept.
class LoginPage : public QWidget {
    Q_OBJECT
public:
    static const QString kLoginFilter;
    static constexpr int kMaxLength = 50;

    explicit LoginPage(AuthContext context, QWidget* parent = nullptr);
    ~LoginPage() override;

    ZanthTextField* loginField() const { return m_login; }
    ZanthPasswordTextField* passwordField() const { return m_password; }
    ZanthDropdown* domainDropdown() const { return m_dropdown; }
    ZanthActionButton* signInButton() const { return m_button; }
    // The sign-in, as the button and Enter in the password field run it.
    QCoro::Task<void> submit();
    // The login field's filter: whitespace beside a letter, digit or underscore goes.
    static QString filterLogin(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QWidget* buildForm();
    // The domain choice over the login field's right end, for the main domain's sign-in.
    void addDomainDropdown();
    QWidget* buildAgreementRow(QWidget* parent);
    QWidget* buildForgottenLink(QWidget* parent);
    void followStore();
    void rebuildButton();
    void showErrorOnce();

    AuthContext m_context;
    LoginState* m_state;
    ZanthTextField* m_login = nullptr;
    ZanthPasswordTextField* m_password = nullptr;
    ZanthDropdown* m_dropdown = nullptr;
    ZanthCheckbox* m_checkbox = nullptr;
    QWidget* m_buttonSlot = nullptr;
    ZanthActionButton* m_button = nullptr;
    QList<Binding> m_bindings;
    std::function<void()> m_placeDropdown;
};

} // namespace zanth
