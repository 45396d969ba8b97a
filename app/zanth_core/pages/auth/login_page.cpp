#include "login_page.h"

#include "zanth_common/ui/primitives/accessible_role.h"

#include "auth_frame.h"
#include "availability_notice.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/dynamic_configs_state.h"
#include "zanth_common/stores/login_state.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/secret_line_edit.h"
#include "zanth_common/ui/components/zanth_dropdown.h"
#include "zanth_common/ui/components/zanth_password_text_field.h"
#include "zanth_common/ui/components/zanth_text_field.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_checkbox.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/primitives/focus_order.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/timers.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace zanth {

namespace {

// The page is built from the store's values: only what changes afterwards is applied.
template <typename T, typename F> Binding followChanges(QObject* owner, QBindable<T> bindable, F apply) {
    return bind(owner, bindable, [apply = std::move(apply), built = false](const T& value) mutable {
        if (std::exchange(built, true))
            apply(value);
    });
}

constexpr char32_t kLoginSettingsGlyph = 0xE951;

QString loginForgottenText(LoginDomain domain) {
    switch (domain) {
    case LoginDomain::go:
        return QStringLiteral(
            "Логин и пароль соответствуют вашим логину и паролю учетной записи в локальной сети Компании. "
            "Если вы "
            "забыли логин или пароль, свяжитесь со службой ИТ-поддержки по телефону 8888, направьте "
            "сообщение в "
            "Dazez Notes на электронную почту 8888 или создайте обращение в службу поддержки (ЗЕТРА) на "
            "корпоративном портале. При создании обращения в поле «ИТ сервис» необходимо указать ИС ЛУМО.");
    case LoginDomain::rf:
        return QStringLiteral(
            "Логин и пароль соответствуют вашим логину и паролю учетной записи в локальной сети Компании. Не "
            "забудьте выбрать РФ в выпадающем списке. Если вы забыли логин или пароль, создайте обращение в "
            "службу поддержки (ЗЕТРА). При создании обращения в поле «ИТ сервис» необходимо указать ИС "
            "ЛУМО.");
    case LoginDomain::corvane:
        return QStringLiteral(
            "Логин и пароль соответствуют вашим логину и паролю учетной записи в доменной сети Корвейн. Если "
            "вы "
            "забыли логин или пароль, свяжитесь со службой ИТ-поддержки, отправив сообщение в Dazez Notes на "
            "электронную почту 8888, или создайте обращение в службу поддержки (ЗЕТРА) на корпоративном "
            "портале. ");
    }
    return {};
}

const QList<ZanthDropdownOption>& loginDomainOptions() {
    static const QList<ZanthDropdownOption> options = {
        {QStringLiteral("go"), QStringLiteral("ГО")},
        {QStringLiteral("rf"), QStringLiteral("РФ")},
        {QStringLiteral("corvane"), QStringLiteral("Корвейн")},
    };
    return options;
}

void labelLoginPart(QWidget* widget, const QString& name, const QString& label) {
    widget->setObjectName(name);
    widget->setAccessibleName(QStringLiteral("@id") + label);
}

} // namespace

const QString LoginPage::kLoginFilter = QStringLiteral("\\s\\b|\\b\\s");

QString LoginPage::filterLogin(const QString& text) {
    static const QRegularExpression pattern(kLoginFilter, QRegularExpression::UseUnicodePropertiesOption);
    QString out = text;
    out.replace(pattern, QString());
    return out;
}

LoginPage::LoginPage(AuthContext context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)), m_state(m_context.loginState()) {
    setObjectName(QStringLiteral("LoginPage"));
    KitContext& kit = *m_context.kit;
    const ZanthTheme& theme = kit.theme();

    auto* column = new QWidget;
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(16, 8, 16, 16);

    ZanthIconButton::Settings gear;
    gear.icon = kLoginSettingsGlyph;
    gear.iconColour = QColor(0, 0, 0, 0);
    gear.semanticLabel = QStringLiteral("@idSettingsBtn");
    ZanthRouter* router = m_context.router;
    gear.onTap = [this, router] {
        if (QWidget* focused = focusWidget())
            focused->clearFocus();
        auto pushing = nav::pushNamedNext(*router, QStringLiteral("backend_auth_page"));
        spawn(this, awaitDropped(std::move(pushing)), "LoginPage settings button");
    };
    auto* settingsButton = new ZanthIconButton(kit, gear, column);
    settingsButton->setObjectName(QStringLiteral("LoginPage__settingBtn"));
    // Drawn transparent, it shows nothing: it takes taps, but neither Tab nor a reader lands on it.
    settingsButton->surface()->setFocusPolicy(Qt::NoFocus);
    columnLayout->addWidget(settingsButton, 0, Qt::AlignLeft);
    columnLayout->addStretch(1);

    auto* formWrap = new QWidget(column);
    formWrap->setObjectName(QStringLiteral("LoginPage__formWrap"));
    formWrap->setMaximumWidth(400);
    auto* form = new QVBoxLayout(formWrap);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(8);
    auto* title = new TextView(QStringLiteral("Войти"), theme.text(TextRole::headlineMedium), formWrap);
    labelLoginPart(title, QStringLiteral("LoginPage__loginTitle"), QStringLiteral("HeaderText"));
    form->addWidget(title);
    form->addSpacing(16);
    form->addWidget(buildForm());

    form->addWidget(buildAgreementRow(formWrap));

    if (m_state->isDomainRequired())
        form->addWidget(buildForgottenLink(formWrap));
    auto* version =
        new TextView(QStringLiteral("Версия ") + m_context.settings->version(),
                     theme.text(TextRole::bodyMedium).withColour(qcolor(theme.colors().hintText)), formWrap);
    labelLoginPart(version, QStringLiteral("LoginPage__versionAppText"), QStringLiteral("VersionAppText"));
    form->addWidget(version);

    auto* centre = new QHBoxLayout;
    centre->addStretch();
    centre->addWidget(formWrap, 1);
    centre->addStretch();
    columnLayout->addLayout(centre);
    columnLayout->addStretch(2);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(column);
    scroll->viewport()->setAutoFillBackground(false);
    // The form's fields take the focus and the area scrolls to them: the area itself is no stop,
    // a reader would land on a nameless box.
    scroll->setFocusPolicy(Qt::NoFocus);
    column->setAutoFillBackground(false);
    auto* frame = new AuthFrame(kit, QStringLiteral("LoginPage"), scroll, this);
    // The settings spot sits top right beside the illustration, top left alone.
    connect(frame, &AuthFrame::layoutChanged, this, [columnLayout, settingsButton](bool wide) {
        columnLayout->setAlignment(settingsButton, wide ? Qt::AlignRight : Qt::AlignLeft);
    });
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    followStore();
    rebuildButton();
    if (DynamicConfigsState* configs = m_context.dynamicConfigs ? m_context.dynamicConfigs() : nullptr)
        new AvailabilityNoticeWatcher(kit, *configs, m_context.modals, this);
}

QWidget* LoginPage::buildAgreementRow(QWidget* parent) {
    KitContext& kit = *m_context.kit;
    ZanthRouter* router = m_context.router;
    ZanthCheckbox::Settings box;
    box.value = m_state->hasAgreement();
    LoginState* state = m_state;
    box.onChanged = [state](bool) { state->setHasAgreement(!state->hasAgreement()); };
    box.semanticLabelCheckbox = QStringLiteral("@idAgreementCheckbox");
    m_checkbox = new ZanthCheckbox(kit, box);
    m_checkbox->setObjectName(QStringLiteral("LoginPage__agreementCheckbox"));
    ZanthListTile::Settings agreement;
    agreement.value = QStringLiteral("Принимаю политику конфиденциальности");
    agreement.valueMaxLines = 2;
    agreement.trailing = m_checkbox;
    agreement.padding = QMargins(0, 8, 0, 8);
    agreement.semanticLabelValue = QStringLiteral("@idAgreementText");
    agreement.onTap = [this, router] {
        auto pushing = nav::pushNamedNext(*router, QStringLiteral("license_agreement_page"));
        spawn(this, awaitDropped(std::move(pushing)), "LoginPage agreement row");
    };
    auto* agreementRow = new ZanthListTile(kit, agreement, parent);
    agreementRow->setObjectName(QStringLiteral("LoginPage__agreementText"));
    return agreementRow;
}

QWidget* LoginPage::buildForgottenLink(QWidget* parent) {
    const ZanthTheme& theme = m_context.kit->theme();
    auto* link = new InkSurface(parent);
    link->setObjectName(QStringLiteral("LoginPage__forgetLoginPasswordTile"));
    link->setAccessibleName(QStringLiteral("@idHelperTextBtn"));
    // Read as the link it looks like, by its text.
    accessible::setRole(link, QAccessible::Link);
    link->setFixedHeight(40);
    link->setToolTip(
        QStringLiteral("<b>Забыли логин или пароль?</b><br>Вы получили пароль вместе с документами "
                       "при трудоустройстве в компанию. <br>Если вы не помните пароль — "
                       "обратитесь к вашему руководителю."));
    auto* linkLayout = new QHBoxLayout(link);
    linkLayout->setContentsMargins(0, 0, 0, 0);
    auto* linkText = new TextView(
        QStringLiteral("Забыли логин или пароль?"),
        theme.text(TextRole::bodyLarge).withColour(qcolor(theme.colors().accentText)).withUnderline(), link);
    linkText->setAccessibleName(QStringLiteral("@idHelperText"));
    linkText->setAttribute(Qt::WA_TransparentForMouseEvents);
    linkLayout->addWidget(linkText);
    linkLayout->addStretch();
    link->setOnTap([this] {
        if (QWidget* focused = focusWidget())
            focused->clearFocus();
        QTimer::singleShot(200, this, [this] {
            ZanthModals* modals = m_context.modals ? m_context.modals() : nullptr;
            if (!modals)
                return;
            ZanthAlertDialog::Settings dialog;
            dialog.level = AlertLevel::info;
            dialog.title = QStringLiteral("Забыли логин или пароль?");
            dialog.description = loginForgottenText(m_state->domain());
            dialog.descriptionAlignment = Qt::AlignLeft;
            dialog.confirmText = QStringLiteral("Понятно");
            auto showing = modals->showAlertDialog(dialog);
            spawn(this, awaitDropped(std::move(showing)), "LoginPage forgotten-login dialog");
        });
    });
    return link;
}

// What changes in the store after the page was built.
void LoginPage::followStore() {
    m_bindings << followChanges(this, m_state->bindableHasAgreement(), [this](bool agreed) {
        m_checkbox->setValue(agreed);
        rebuildButton();
    });
    m_bindings << followChanges(this, m_state->bindableIsLoading(), [this](bool) { rebuildButton(); });
    m_bindings << followChanges(this, m_state->bindableDomain(), [this](LoginDomain domain) {
        if (m_dropdown)
            m_dropdown->setValue(loginDomainOptions().value(int(domain)));
    });
    m_bindings << followChanges(this, m_state->bindableHasNetworkError(), [this](bool) { showErrorOnce(); });
}

LoginPage::~LoginPage() {
    for (Binding& binding : m_bindings)
        binding.reset();
}

QWidget* LoginPage::buildForm() {
    KitContext& kit = *m_context.kit;
    const ZanthTheme& theme = kit.theme();
    const bool main = m_state->isDomainRequired();
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("LoginForm"));
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    ZanthTextField::Settings login;
    login.hint = QStringLiteral("Логин");
    login.autofocus = true;
    login.maxLength = kMaxLength;
    login.showCounter = false;
    login.maxLines = 1;
    login.textInputAction = TextInputAction::next;
    login.inputFormatters = {&LoginPage::filterLogin};
    login.semanticLabel = QStringLiteral("@idLoginField");
    login.onSubmitted = [this](const QString&) {
        if (m_password && m_password->lineEdit())
            m_password->lineEdit()->setFocus(Qt::TabFocusReason);
    };
    m_login = new ZanthTextField(kit, *m_state->loginField(), login, form);
    m_login->setObjectName(QStringLiteral("LoginForm__loginField"));
    layout->addWidget(m_login);
    if (main)
        addDomainDropdown();
    auto* loginHint = new TextView(QStringLiteral("Введите логин") +
                                       (main ? QStringLiteral(" от рабочего компьютера (на латинице)")
                                             : QStringLiteral(" - номер телефона")),
                                   theme.text(TextRole::bodySmall), form);
    labelLoginPart(loginHint, QStringLiteral("LoginForm__loginFieldText"), QStringLiteral("PromptLoginText"));
    layout->addWidget(loginHint);
    layout->addSpacing(8);

    ZanthPasswordTextField::Settings password;
    password.maxLength = kMaxLength;
    password.showCounter = false;
    password.semanticLabel = QStringLiteral("@idPasswordField");
    password.onSubmitted = [this](const QString&) { spawn(this, submit(), "LoginPage Enter"); };
    m_password = new ZanthPasswordTextField(kit, *m_state->passwordField(), password, form);
    m_password->setObjectName(QStringLiteral("LoginForm__passwordField"));
    layout->addWidget(m_password);
    auto* passwordHint =
        new TextView(QStringLiteral("Введите пароль") +
                         (main ? QStringLiteral(" от рабочего компьютера (вход в Windows)") : QString()),
                     theme.text(TextRole::bodySmall), form);
    labelLoginPart(passwordHint, QStringLiteral("LoginForm__passwordFieldText"),
                   QStringLiteral("PromptPasswordText"));
    layout->addWidget(passwordHint);
    layout->addSpacing(16);

    m_buttonSlot = new QWidget(form);
    m_buttonSlot->setFixedHeight(48);
    auto* slot = new QVBoxLayout(m_buttonSlot);
    slot->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_buttonSlot);
    return form;
}

void LoginPage::addDomainDropdown() {
    KitContext& kit = *m_context.kit;
    ZanthDropdown::Settings drop;
    drop.items = loginDomainOptions();
    drop.value = loginDomainOptions().value(int(m_state->domain()));
    LoginState* state = m_state;
    drop.onChanged = [state](const ZanthDropdownOption& option) {
        const int index = int(loginDomainOptions().indexOf(option));
        if (index >= 0)
            state->setDomain(LoginDomain(index));
    };
    m_dropdown = new ZanthDropdown(kit, drop, m_login);
    m_dropdown->setObjectName(QStringLiteral("LoginForm__dropDownDomain"));
    m_dropdown->setAccessibleName(QStringLiteral("@idDropdownBtn"));
    m_dropdown->setFixedWidth(90);
    // Over the field's right end, 2 pixels inside its edges.
    auto place = [this] {
        m_dropdown->setFixedHeight(std::max(24, m_login->height() - 4));
        m_dropdown->move(m_login->width() - 92, 2);
        m_dropdown->raise();
    };
    m_login->installEventFilter(this);
    QTimer::singleShot(0, m_dropdown, place);
    m_placeDropdown = place;
}

void LoginPage::rebuildButton() {
    delete m_button;
    ZanthActionButton::Settings button;
    button.text = QStringLiteral("Войти");
    button.loading = m_state->isLoading();
    button.semanticLabel = QStringLiteral("@idSignInBtn");
    if (m_state->hasAgreement())
        button.onTap = [this] { spawn(this, submit(), "LoginPage sign-in button"); };
    m_button = new ZanthActionButton(*m_context.kit, button, m_buttonSlot);
    m_button->setObjectName(QStringLiteral("LoginForm__singInButton"));
    m_buttonSlot->layout()->addWidget(m_button);
    // Made anew, it would come last on Tab, after the policy box and the link below it.
    keepTabOrderOfTree(m_button);
    m_button->show();
}

QCoro::Task<void> LoginPage::submit() {
    if (m_state->isLoading())
        co_return;
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    LoginState* state = m_state;
    ZanthRouter* router = m_context.router;
    auto signingIn = state->login();
    co_await std::move(signingIn);
    if (state->hasNetworkError())
        co_return;
    if (!state->auth2Factor() && state->hasValidAccessToken()) {
        // The token is there: the password has done its work.
        state->passwordField()->controller()->clear();
        nav::goNamedNext(*router, QStringLiteral("set_pin_page"));
    } else {
        nav::goNamedNext(*router, QStringLiteral("sms_check"));
    }
}

void LoginPage::showErrorOnce() {
    if (!m_state->hasNetworkError())
        return;
    QTimer::singleShot(0, this, [this] {
        if (!m_state->hasNetworkError())
            return;
        if (ZanthModals* modals = m_context.modals ? m_context.modals() : nullptr) {
            modals->removeCurrentSnackBar();
            ZanthModals::SnackBarOptions options;
            options.iconData = std::nullopt;
            options.delay = SnackbarDuration::debugMode;
            modals->showZanthSnackBar(m_state->error(), options);
        }
        m_state->clearError();
    });
}

bool LoginPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_login && event->type() == QEvent::Resize && m_placeDropdown)
        m_placeDropdown();
    return QWidget::eventFilter(watched, event);
}

void LoginPage::mousePressEvent(QMouseEvent* event) {
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}

} // namespace zanth
