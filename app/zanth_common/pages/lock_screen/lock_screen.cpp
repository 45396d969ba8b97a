#include "lock_screen.h"

#include "lock_screen_code_panel.h"
#include "zanth_common/ui/components/code_key.h"
#include "zanth_common/ui/kit/left_illustration_wrap.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/primitives/accessible_role.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/snapshot_scale_effect.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/text_tones.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace zanth {

namespace {

constexpr int kLockColumnWidth = 320;
constexpr char32_t kLockExitGlyph = 59713;

TextView* lockText(const QString& text, const TextStyle& style, const QString& label, QWidget* parent) {
    auto* view = new TextView(text, style, parent);
    view->setAlignment(Qt::AlignHCenter);
    if (!label.isEmpty()) {
        view->setObjectName(label);
        view->setAccessibleName(label);
    }
    return view;
}

// The entry going away, drawn from its last picture at the scale the switch has reached.
class LockScreenOutgoingPanel : public QWidget {
public:
    LockScreenOutgoingPanel(const QPixmap& picture, const double& scale, QWidget* parent)
        : QWidget(parent), m_picture(picture), m_scale(scale) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (m_picture.isNull() || m_scale <= 0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSizeF size = m_picture.deviceIndependentSize();
        const QPointF centre = QRectF(rect()).center();
        painter.translate(centre);
        painter.scale(m_scale, m_scale);
        painter.drawPixmap(QPointF(-size.width() / 2, -size.height() / 2), m_picture);
    }

private:
    const QPixmap& m_picture;
    const double& m_scale;
};

} // namespace

LockScreen::LockScreen(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    setObjectName(QStringLiteral("LockScreen"));
    // The screen takes the digits, so it holds the focus: a reader hears it as the secret field
    // of the title shown, with how many digits are in (the circles are painted).
    accessible::setRole(this, QAccessible::EditableText);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, qcolor(kit.theme().colors().scaffoldBackground));
    setPalette(palette);

    m_store = new LockScreenStateLocal(m_settings.callbacks, this);
    m_content = buildContent();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_content);

    if (m_settings.exitButtonOnPressed) {
        ZanthIconButton::Settings exit;
        exit.icon = kLockExitGlyph;
        exit.iconSize = 24;
        exit.size = 24;
        exit.padding = {};
        exit.onTap = m_settings.exitButtonOnPressed;
        exit.semanticLabel = QStringLiteral("@idBackendAuthExitBtn");
        m_exitButton = new ZanthIconButton(kit, exit, this);
        m_exitButton->setObjectName(QStringLiteral("@idBackendAuthExitBtn"));
        m_exitButton->setAccessibleName(m_exitButton->objectName());
    }
    // The top-left spot is kept free for what the caller puts there.
    m_corner = new QWidget(this);
    m_corner->setObjectName(QStringLiteral("LockScreen__corner"));
    auto* cornerLayout = new QHBoxLayout(m_corner);
    cornerLayout->setContentsMargins(0, 0, 0, 0);
    if (m_settings.cornerBuilder) {
        if (QWidget* inCorner = m_settings.cornerBuilder(m_corner))
            cornerLayout->addWidget(inCorner);
    }
    m_corner->adjustSize();

    connect(m_store, &LockScreenStateLocal::changed, this, &LockScreen::refresh);
    connect(&kit, &KitContext::themeChanged, this, [this] {
        QPalette p = this->palette();
        p.setColor(QPalette::Window, qcolor(m_kit.theme().colors().scaffoldBackground));
        setPalette(p);
    });
    m_switch.setDuration(kPanelSwitchMs);
    m_switch.setStartValue(0.0);
    m_switch.setEndValue(1.0);
    m_switch.setEasingCurve(QEasingCurve::Linear);
    connect(&m_switch, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { applyPanelSwitch(v.toDouble()); });
    connect(&m_switch, &QVariantAnimation::finished, this, [this] { applyPanelSwitch(1.0); });

    m_store->initialize();
    refresh();
}

LockScreen::~LockScreen() {
    m_store->dispose();
}

QWidget* LockScreen::buildContent() {
    const ZanthTheme& theme = m_kit.theme();
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("LockScreen_minPhone"));
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(16, 0, 16, 0);
    m_column = new QWidget(content);
    m_column->setMaximumWidth(kLockColumnWidth);
    row->addStretch();
    row->addWidget(m_column, 1);
    row->addStretch();

    auto* column = new QVBoxLayout(m_column);
    m_contentLayout = column;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch(6);
    if (m_settings.header) {
        m_settings.header->setParent(m_column);
        column->addWidget(m_settings.header);
        column->addSpacing(12);
    }
    auto* pinPanel = new QWidget(m_column);
    m_pinPanel = pinPanel;
    pinPanel->setObjectName(QStringLiteral("LockScreen__pinPanel"));
    auto* pin = new QVBoxLayout(pinPanel);
    pin->setContentsMargins(0, 0, 0, 0);
    pin->setSpacing(0);
    const TextStyle titleStyle = m_settings.titleStyle.value_or(theme.text(TextRole::headlineSmall));
    // The two titles carry each other's names: screen tests look them up that way.
    m_title = lockText(m_settings.title, titleStyle, QStringLiteral("@idLockScreenrepeatSubTitle"), pinPanel);
    m_repeatTitle =
        lockText(m_settings.repeatTitle, titleStyle, QStringLiteral("@idLockScreenpinSubTitle"), pinPanel);
    pin->addWidget(m_title);
    pin->addWidget(m_repeatTitle);
    pin->addSpacing(32);
    m_codePanel = new LockScreenCodePanel(pinPanel);
    pin->addWidget(m_codePanel, 0, Qt::AlignHCenter);
    column->addWidget(pinPanel);

    if (m_settings.showHintButton) {
        column->addSpacing(20);
        m_hintButton = new InkSurface(m_column);
        m_hintButton->setObjectName(QStringLiteral("@idLockScreenHintBtn"));
        m_hintButton->setAccessibleName(m_hintButton->objectName());
        m_hintButton->setOnTap([this] {
            if (m_settings.hintButtonOnPressed)
                m_settings.hintButtonOnPressed();
        });
        auto* hintLayout = new QHBoxLayout(m_hintButton);
        hintLayout->setContentsMargins(8, 8, 8, 8);
        auto* hint = new TextView(
            QStringLiteral("Забыли код?"),
            theme.text(TextRole::bodyLarge).withColour(qcolor(theme.colors().accentText)).withUnderline(),
            m_hintButton);
        hint->setAttribute(Qt::WA_TransparentForMouseEvents);
        hintLayout->addWidget(hint);
        column->addWidget(m_hintButton, 0, Qt::AlignHCenter);
    }
    column->addSpacing(20);

    const TextStyle red = theme.text(TextRole::bodyLarge).withColour(qcolor(theme.pick(errorMessageText)));
    m_errorText = new QWidget(m_column);
    m_errorText->setObjectName(QStringLiteral("@idLockScreenErrorText"));
    m_errorText->setAccessibleName(m_errorText->objectName());
    auto* error = new QVBoxLayout(m_errorText);
    error->setContentsMargins(0, 0, 0, 0);
    error->addWidget(lockText(QStringLiteral("Коды доступа не совпадают."), red, {}, m_errorText));
    error->addWidget(lockText(QStringLiteral("Попробуйте ещё раз"), red, {}, m_errorText));
    column->addWidget(m_errorText);

    m_attemptsText = new QWidget(m_column);
    m_attemptsText->setObjectName(QStringLiteral("@idLockScreenTextAttemptsCount"));
    m_attemptsText->setAccessibleName(m_attemptsText->objectName());
    auto* attempts = new QVBoxLayout(m_attemptsText);
    attempts->setContentsMargins(0, 0, 0, 0);
    attempts->addWidget(lockText(QStringLiteral("Вы ввели неверный код доступа."), red, {}, m_attemptsText));
    m_attemptsLine = lockText({}, red, {}, m_attemptsText);
    attempts->addWidget(m_attemptsLine);
    column->addWidget(m_attemptsText);

    column->addStretch(6);
    m_wideSpacer = new QWidget(m_column);
    column->addWidget(m_wideSpacer, 6);
    m_wideSpacer->hide();
    return content;
}

void LockScreen::refresh() {
    const LockScreenStateLocal& s = *m_store;
    const bool repeat = s.showRepeatPinPanel();
    QPixmap outgoing;
    const bool switching = repeat != m_shownRepeat;
    if (switching && isVisible() && !m_kit.optimizedGraphics())
        outgoing = m_pinPanel->grab();
    m_shownRepeat = repeat;
    m_title->setVisible(!repeat && !m_settings.title.isEmpty());
    m_repeatTitle->setVisible(repeat);
    const int typed = int(repeat ? s.repeatInputCodes().size() : s.baseInputCodes().size());
    if (repeat)
        m_codePanel->show(typed, s.repeatCurrentState(), s.isVerified());
    else
        m_codePanel->show(typed, s.baseCurrentState(), s.isVerified());
    const QString shownTitle = repeat ? m_settings.repeatTitle : m_settings.title;
    accessible::setLabel(this, shownTitle.isEmpty() ? QStringLiteral("Код доступа") : shownTitle);
    setAccessibleDescription(
        QStringLiteral("Введено цифр: %1 из %2").arg(typed).arg(LockScreenStateLocal::kCodeLength));
    m_errorText->setVisible(m_settings.mode == LockScreenMode::setPin &&
                            s.repeatCurrentState() == PinState::error);
    const bool attempts = s.isShowAttemptsCount();
    if (attempts)
        m_attemptsLine->setText(QStringLiteral("Осталось попыток: %1").arg(s.remainingAttemptsCount()));
    m_attemptsText->setVisible(attempts);
    if (switching)
        startPanelSwitch(std::move(outgoing));
}

QString LockScreen::shownPanelKey() const {
    return m_shownRepeat ? QStringLiteral("repeatPinPanel") : QStringLiteral("pinPanel");
}

void LockScreen::startPanelSwitch(QPixmap outgoing) {
    m_switch.stop();
    if (outgoing.isNull()) {
        applyPanelSwitch(1.0);
        return;
    }
    if (m_incomingEffect) {
        m_pinPanel->setGraphicsEffect(nullptr); // a new picture of the entry coming
        m_incomingEffect = nullptr;
    }
    m_outgoingSnapshot = std::move(outgoing);
    if (!m_outgoingPanel)
        m_outgoingPanel = new LockScreenOutgoingPanel(m_outgoingSnapshot, m_switchProgressOut, m_column);
    applyPanelSwitch(0.0);
    m_switch.start();
}

void LockScreen::applyPanelSwitch(double progress) {
    m_switchProgress = std::clamp(progress, 0.0, 1.0);
    m_switchProgressOut = 1.0 - m_switchProgress;
    if (m_switchProgress >= 1.0) {
        if (m_incomingEffect) {
            m_pinPanel->setGraphicsEffect(nullptr); // deletes it: the entry is live again
            m_incomingEffect = nullptr;
        }
        if (m_outgoingPanel)
            m_outgoingPanel->hide();
        m_outgoingSnapshot = QPixmap();
        return;
    }
    if (!m_incomingEffect) {
        m_incomingEffect = new SnapshotScaleEffect(m_pinPanel);
        m_pinPanel->setGraphicsEffect(m_incomingEffect);
    }
    m_incomingEffect->setScale(m_switchProgress);
    m_outgoingPanel->setGeometry(m_pinPanel->geometry());
    m_outgoingPanel->show();
    m_outgoingPanel->raise();
    m_outgoingPanel->update();
}

void LockScreen::keyPressEvent(QKeyEvent* event) {
    event->ignore();
    const CodeKey key = readCodeKey(*event);
    const bool set = m_settings.mode == LockScreenMode::setPin;
    if (key.kind == CodeKey::digit) {
        if (set)
            m_store->onCodeClickSetPinMode(key.value);
        else
            m_store->onCodeClickCheckPinMode(key.value);
    } else if (key.kind == CodeKey::backspace) {
        if (set)
            m_store->deleteCodeSetPinMode();
        else
            m_store->deleteCodeCheckPinMode();
    }
}

void LockScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    chooseLayout();
    setFocus(Qt::OtherFocusReason);
}

void LockScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    chooseLayout();
    placeOverlays();
}

void LockScreen::chooseLayout() {
    const QWidget* top = window();
    const bool wide = (top ? top->width() : width()) >= kWideWindow;
    if (m_layoutChosen && wide == m_wide)
        return;
    m_layoutChosen = true;
    m_wide = wide;
    auto* outer = static_cast<QVBoxLayout*>(layout());
    if (wide) {
        outer->removeWidget(m_content);
        m_content->setObjectName(QStringLiteral("LockScreen_tablet"));
        m_wrap = new LeftIllustrationWrap(m_kit, m_content, this);
        outer->addWidget(m_wrap);
    } else if (m_wrap) {
        m_content->setParent(this);
        m_content->setObjectName(QStringLiteral("LockScreen_minPhone"));
        outer->addWidget(m_content);
        m_content->show();
        delete m_wrap;
        m_wrap = nullptr;
    }
    m_wideSpacer->setVisible(wide);
    placeOverlays();
}

void LockScreen::placeOverlays() {
    if (m_exitButton) {
        m_exitButton->adjustSize();
        m_exitButton->move(width() - 24 - m_exitButton->width(), 24);
        m_exitButton->raise();
    }
    if (m_corner) {
        m_corner->move(0, 0);
        m_corner->raise();
    }
}

} // namespace zanth
