/*
 * Assembles the dialog from its settings in the constructor: a column inside a scroll area, with
 * the close cross floating above it, and the buttons of the chosen format added last. The card's
 * background is painted by the dialog itself behind transparent children, and the scroll area is
 * masked to the same rounded shape. Taps on the buttons and the cross run the caller's callbacks
 * and fall back to popping the dialog when there are none. Sizes are measured from the column's
 * layout, so the holder can ask for the height at the width it gives.
 */
#include "zanth_alert_dialog.h"

#include "alert_message.h"
#include "ui_image_view.h"
#include "zanth_action_button.h"
#include "zanth_close_circle_button.h"
#include "zanth_common/ui/primitives/accessible_role.h"
#include "zanth_common/ui/primitives/decoration.h"
#include "zanth_common/ui/primitives/overlay_layer.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_overlay_host.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace zanth {

namespace {

constexpr int kPictureSide = 100;
constexpr double kRoundPicture = 60;
constexpr int kEmptyTitleGap = 24;
constexpr int kMessageGap = 24;
constexpr int kButtonGap = 8;

// Sets one string as both object name and accessible name: "ModalTitle" becomes "@idModalTitle" in
// both places.
void label(QWidget* widget, const char* name) {
    const QString text = QStringLiteral("@id") + QLatin1String(name);
    widget->setObjectName(text);
    widget->setAccessibleName(text);
}

} // namespace

ZanthAlertDialog::ZanthAlertDialog(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    accessible::setRole(this, QAccessible::Dialog);
    accessible::setLabel(this, m_settings.title);
    if (m_settings.description)
        setAccessibleDescription(*m_settings.description);
    const ZanthTheme& theme = kit.theme();
    const auto& colors = theme.colors();

    // The cross sits above everything in the top corner: made first, it is first on Tab too.
    if (m_settings.showCloseButton) {
        ZanthCloseCircleButton::Settings close;
        close.outline = qcolor(colors.mutedGrey);
        close.semanticLabel = QStringLiteral("@idCloseBtn");
        // The cross is a child of the dialog, so it is destroyed along with the object its
        // callback captures.
        close.onTap = [this] { closeTapped(); };
        m_close = new ZanthCloseCircleButton(kit, close, this);
    }

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setAttribute(Qt::WA_TranslucentBackground);
    m_scroll->viewport()->setAutoFillBackground(false);
    // Keeps the scroll area out of the Tab order and off the focus, which the dialog needs for its
    // own key handling.
    m_scroll->setFocusPolicy(Qt::NoFocus);

    m_body = new QWidget;
    m_body->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(m_settings.contentPadding);
    column->setSpacing(0);

    if (!m_settings.hideImage) {
        UIImageView::Settings image;
        const auto& custom = m_settings.customImage;
        image.source = custom ? custom->assetPath : levelPicture(m_settings.level);
        const QSizeF size = custom && custom->size ? *custom->size : QSizeF(kPictureSide, kPictureSide);
        image.width = size.width();
        image.height = size.height();
        image.fit = BoxFit::cover;
        // Square corners need a custom picture whose rounded flag is set to false; the level's own
        // picture is always rounded.
        const bool rounded = !custom || custom->rounded.value_or(true);
        image.cornerRadius = CornerRadii::all(rounded ? kRoundPicture : 0);
        m_picture = new UIImageView(kit, image);
        m_picture->setFixedSize(size.toSize());
        column->addWidget(m_picture, 0, Qt::AlignHCenter);
    }
    if (m_settings.extraContent)
        column->addWidget(m_settings.extraContent);

    // Without a title m_title stays null, and a fixed 24 px gap stands in for the title box and
    // its padding.
    if (!m_settings.title.isEmpty()) {
        m_title = new TextView(m_settings.title,
                               m_settings.titleStyle.value_or(theme.text(TextRole::headlineSmall)));
        m_title->setAlignment(Qt::AlignHCenter);
        label(m_title, "ModalTitle");
        auto* titleBox = new QVBoxLayout;
        titleBox->setContentsMargins(m_settings.titlePadding);
        titleBox->addWidget(m_title);
        column->addLayout(titleBox);
    } else {
        column->addSpacing(kEmptyTitleGap);
    }

    if (m_settings.description && !m_settings.description->isEmpty()) {
        const TextStyle style = m_settings.descriptionStyle.value_or(
            theme.text(TextRole::bodyLarge).withSize(16).withColour(qcolor(colors.secondaryText)));
        m_description = new TextView(*m_settings.description, style);
        m_description->setAlignment(m_settings.descriptionAlignment);
        label(m_description, "ModalDescription");
        column->addWidget(m_description);
    }
    // Added even when there is no description. With the default settings and neither description
    // nor alert message, 36 and then 24 make 60 px between the title box and what follows.
    column->addSpacing(m_settings.descriptionSpacing);

    if (m_settings.alertMessage && !m_settings.alertMessage->isEmpty()) {
        column->addWidget(new AlertMessage(kit, *m_settings.alertMessage, m_settings.alertMessageStyle));
        column->addSpacing(kMessageGap);
    } else {
        column->addSpacing(m_settings.bottomSpacing);
    }
    if (m_settings.copyButton)
        column->addWidget(m_settings.copyButton, 0, Qt::AlignHCenter);
    buildButtons(column);
    // The column is filled before the scroll area takes the body over, as Qt wants the layout in
    // place by then. From here on the scroll area owns the body and, through it, the caller's
    // widgets added above.
    m_scroll->setWidget(m_body);
    // The scroll area fills what it holds; the card paints the background.
    m_body->setAutoFillBackground(false);

    // The scroll area was created after the cross and would cover it. Raising changes the stacking
    // and leaves the Tab order as it was.
    if (m_close)
        m_close->raise();
    // A repaint is enough for the card, since paintEvent reads the background colour each time.
    // Styles and colours handed to the children above are not set again here.
    connect(&m_kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
}

QString ZanthAlertDialog::levelPicture(AlertLevel level) {
    switch (level) {
    case AlertLevel::error:
        return QStringLiteral("packages/zanth_common/assets/images/dialogs/dialog_error.png");
    case AlertLevel::attention:
        return QStringLiteral("packages/zanth_common/assets/images/dialogs/dialog_attention.png");
    case AlertLevel::success:
        return QStringLiteral("packages/zanth_common/assets/images/dialogs/dialog_success.png");
    case AlertLevel::info:
        // Leaves the switch for the return below it, so info uses the confirmation picture.
        break;
    }
    return QStringLiteral("packages/zanth_common/assets/images/dialogs/dialog_confirmation.png");
}

// Keeps the margin free in narrow windows and never goes negative: with maxWidth 640 a window of
// 1000 gives 640, one of 400 gives 352, and one of 30 gives 0.
int ZanthAlertDialog::cardWidth(int windowWidth) const {
    return std::max(0, std::min(windowWidth - kWindowMargin, m_settings.maxWidth));
}

// Appends the buttons at the end of the column. The custom and double formats return from inside
// the switch; the single format breaks out of it and is built below.
void ZanthAlertDialog::buildButtons(QVBoxLayout* column) {
    const ZanthTheme& theme = m_kit.theme();
    const auto& colors = theme.colors();
    switch (m_settings.format) {
    case AlertFormat::custom:
        if (m_settings.customButtons)
            column->addWidget(m_settings.customButtons);
        return;
    case AlertFormat::doubleButton: {
        auto* row = new QHBoxLayout;
        row->setSpacing(kButtonGap);
        ZanthActionButton::Settings cancel;
        cancel.text = m_settings.cancelText.value_or(QString());
        cancel.type = ZanthActionButtonType::outlined;
        cancel.borderSide = Border{qcolor(colors.hintText), 1};
        cancel.fillColour = qcolor(colors.background);
        cancel.minWidth = 0;
        cancel.semanticLabel = QStringLiteral("@idCancelBtn");
        // A callback replaces the closing: when onCancel is set, nothing here pops the dialog, so
        // the callback has to do it. The confirm and single buttons follow the same rule with
        // onConfirm.
        cancel.onTap = [this] {
            if (m_settings.onCancel)
                m_settings.onCancel();
            else
                popSelf();
        };
        ZanthActionButton::Settings confirm;
        confirm.text = m_settings.confirmText;
        confirm.minWidth = 0;
        confirm.semanticLabel = QStringLiteral("@idConfirmBtn");
        confirm.onTap = [this] {
            if (m_settings.onConfirm)
                m_settings.onConfirm();
            else
                popSelf();
        };
        // Equal stretch factors share the row between the two buttons, whatever the length of
        // their captions. The row's order also puts cancel before confirm.
        row->addWidget(new ZanthActionButton(m_kit, cancel), 1);
        auto* confirmButton = new ZanthActionButton(m_kit, confirm);
        // In the double format only confirm is marked as the default action, not cancel.
        markDefaultAction(confirmButton);
        row->addWidget(confirmButton, 1);
        column->addLayout(row);
        return;
    }
    case AlertFormat::singleButton:
        break;
    }
    ZanthActionButton::Settings single;
    single.text = m_settings.confirmText;
    single.textStyle = theme.text(TextRole::bodyLarge).withColour(qcolor(colors.white));
    single.verticalPadding = m_settings.buttonVerticalPadding;
    single.horizontalPadding = m_settings.buttonHorizontalPadding;
    single.minWidth = m_settings.buttonMinWidth;
    single.semanticLabel = QStringLiteral("@idModalBtn");
    single.onTap = [this] {
        if (m_settings.onConfirm)
            m_settings.onConfirm();
        else
            popSelf();
    };
    auto* singleButton = new ZanthActionButton(m_kit, single);
    markDefaultAction(singleButton);
    column->addWidget(singleButton);
}

// Tries the actions in order and runs just the first that applies. In the single format the cross
// counts as the one button, so a set onConfirm runs; in the double format onConfirm is passed
// over, and without onClose and onCancel the dialog simply pops.
void ZanthAlertDialog::closeTapped() {
    if (m_settings.onClose)
        m_settings.onClose();
    else if (m_settings.format == AlertFormat::singleButton && m_settings.onConfirm)
        m_settings.onConfirm();
    else if (m_settings.onCancel)
        m_settings.onCancel();
    else
        popSelf();
}

void ZanthAlertDialog::popSelf() {
    modalPop(m_kit, this);
}

// Asks for the widest card and the height its content needs there. A holder that gives less width
// must ask heightForWidth again, because wrapped text grows taller.
QSize ZanthAlertDialog::sizeHint() const {
    const int width = m_settings.maxWidth;
    return QSize(width, heightForWidth(width));
}

// A zero minimum lets the holder make the card lower than its content, which then scrolls instead
// of forcing the size.
QSize ZanthAlertDialog::minimumSizeHint() const {
    return QSize(0, 0);
}

// Measures the body's layout, margins included, rather than the scroll area, whose own hint need
// not match the full content. If nothing in the column depends on the width, the layout's plain
// size hint gives the height.
int ZanthAlertDialog::heightForWidth(int width) const {
    QLayout* layout = m_body->layout();
    return layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                       : layout->totalSizeHint().height();
}

void ZanthAlertDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Decoration card;
    card.fill = qcolor(m_kit.theme().colors().background);
    card.radii = CornerRadii::all(kRadius);
    decoration::paint(painter, rect(), card);
}

void ZanthAlertDialog::resizeEvent(QResizeEvent*) {
    m_scroll->setGeometry(rect());
    // The content keeps inside the rounded card.
    const QPainterPath shape = decoration::shape(rect(), CornerRadii::all(kRadius));
    // The mask depends on the size, so it is rebuilt at each resize. It uses the same radius as
    // paintEvent; a different one would let content show outside the card's corners or cut into
    // the card.
    m_scroll->setMask(QRegion(shape.toFillPolygon().toPolygon()));
    // Placed from the right edge: in a card 640 wide, a cross 32 wide lands at x 588, 20 px from
    // the side and the top.
    if (m_close)
        m_close->move(width() - kCloseInset - m_close->width(), kCloseInset);
}

void ZanthAlertDialog::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // After the layer's frame took the focus for itself; only from the frame, though: a dialog
    // closed before this turn came gave the focus back where it was, and takes none of it again.
    QTimer::singleShot(0, this, [this] {
        const QWidget* focused = QApplication::focusWidget();
        // isAncestorOf is false for the dialog itself, so a focus already on it, on one of its
        // children or in an unrelated widget stays where it is.
        if (isVisible() && (!focused || focused->isAncestorOf(this)))
            setFocus(Qt::OtherFocusReason);
    });
    setFocus(Qt::OtherFocusReason);
}

// Escape runs onClose alone and none of the fallbacks of closeTapped, so a dialog without onClose
// passes the key on even when onCancel is set. Auto-repeat is left out so that holding the key
// down runs the action once.
void ZanthAlertDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && !event->isAutoRepeat() && m_settings.closeOnEscape && m_settings.onClose) {
        m_settings.onClose();
        event->accept();
        return;
    }
    // Ignoring the event lets Qt offer it to the parent widget.
    event->ignore();
}

} // namespace zanth
