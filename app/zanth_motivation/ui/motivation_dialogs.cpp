/*
 * Builds the module's dialogs and returns tasks that wait on ZanthModals. Plain notices pass their
 * settings to show(), while dialogs with actions go through showActing(), which wraps each action
 * so that it runs first and the dialog is popped after it. Those callbacks are made before the
 * card exists, so they share a QPointer that is filled in once the card is built and turns null
 * when the card is destroyed. The transaction dialog is assembled by hand in transactionInfo(),
 * its header painted along the outline from dialogHeaderShape().
 */
#include "motivation_dialogs.h"

#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_close_circle_button.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/motivation_styles.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_motivation/ui/motivation_elements.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <QPointer>

#include <memory>

namespace zanth::motivation::MotivationDialogs {

namespace {

QCoro::Task<void> show(ZanthModals& modals, ZanthAlertDialog::Settings settings) {
    auto showing = modals.showAlertDialog(std::move(settings));
    co_await std::move(showing);
}

ZanthAlertDialogCustomImage picture(const QString& path) {
    ZanthAlertDialogCustomImage image;
    image.assetPath = path;
    return image;
}

} // namespace

QCoro::Task<void> moduleInfo(KitContext&, ZanthModals& modals) {
    ZanthAlertDialog::Settings s;
    s.title = QStringLiteral("Что такое плюшки!");
    s.description = QStringLiteral("Плюшки — это баллы, которые можно получить за участие в развитии компании и "
                                   "обменять на призы. Зарабатывать плюшки могут все сотрудники в свободное от "
                                   "работы время.");
    s.confirmText = QStringLiteral("Понятно");
    s.customImage = picture(QStringLiteral("packages/zanth_common/assets/images/motivation/campaign.png"));
    // A tap outside leaves the notice open.
    s.barrierDismissible = false;
    return show(modals, std::move(s));
}

QCoro::Task<void> orderCompleteAlert(KitContext& kit, ZanthModals& modals, std::function<void()> onConfirm) {
    ZanthAlertDialog::Settings s;
    s.title = QStringLiteral("Подтвердить заказ");
    s.description = QStringLiteral("Вы уверены что хотите создать заказ?");
    s.format = AlertFormat::doubleButton;
    s.cancelText = QStringLiteral("Отмена");
    s.confirmText = QStringLiteral("Подтвердить");
    s.customImage = picture(QStringLiteral("packages/zanth_common/assets/images/dialogs/dialog_confirmation.png"));
    // Shared between this coroutine and the callback: the callback is stored in the settings
    // before the card is constructed, so it can only learn the card's address later, through this
    // pointer.
    auto dialog = std::make_shared<QPointer<QWidget>>();
    // The kit is captured by reference and must outlive the dialog. onConfirm is moved into the
    // callback, since the card may call it long after this function has suspended.
    s.onConfirm = [&kit, dialog, onConfirm = std::move(onConfirm)] {
        if (onConfirm)
            onConfirm();
        // Null once the card has been destroyed, for instance if onConfirm itself led to that;
        // then there is nothing left to pop.
        if (*dialog)
            modalPop(kit, *dialog);
    };
    auto* card = new ZanthAlertDialog(kit, std::move(s));
    *dialog = card;
    auto showing = modals.showDialog(card);
    co_await std::move(showing);
}

QCoro::Task<void> orderSuccessfullyCompleted(KitContext&, ZanthModals& modals) {
    ZanthAlertDialog::Settings s;
    s.title = QStringLiteral("Ваш заказ принят!");
    s.description = QStringLiteral("Проверить статус заказа можно в разделе «Мои заказы»");
    s.confirmText = QStringLiteral("Хорошо");
    s.customImage = picture(QStringLiteral("packages/zanth_common/assets/images/dialogs/dialog_confirmation.png"));
    s.barrierDismissible = false;
    return show(modals, std::move(s));
}

QCoro::Task<void> taskInDevelopment(KitContext&, ZanthModals& modals) {
    ZanthAlertDialog::Settings s;
    s.title = QStringLiteral("Задание находится в разработке");
    s.description = QStringLiteral("Попробуйте позднее. Приносим извинения за неудобства.");
    s.confirmText = QStringLiteral("Хорошо");
    s.cancelText = QStringLiteral("Отмена");
    s.customImage = picture(QStringLiteral("packages/zanth_common/assets/images/common/alert_2.png"));
    return show(modals, std::move(s));
}

namespace {

// These sizes are shared by the painting, the layout and dialogHeaderShape(), so changing one
// moves the outline as well as the widgets.
constexpr double kHeaderHeight = 120;
constexpr double kHeaderRadius = 16;
constexpr double kPicture = 70;

// The coloured band at the top of the transaction card. It only paints; the picture and the close
// button are its siblings, laid over it.
class TransactionHeader : public QWidget {
public:
    TransactionHeader(KitContext& kit, QWidget* parent) : QWidget(parent), m_kit(kit) {
        setFixedHeight(int(kHeaderHeight));
        // The colour is picked from the theme while painting, so a repaint is all that a theme
        // change needs.
        connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(qcolor(m_kit.theme().pick(kMotivationStyle.rewardFill)));
        // The card's upper corners round the band too.
        QPainterPath card;
        // The clip is made 32 px taller than the widget so that only its upper corners show: at a
        // height of 120 it reaches 152, and its lower corners start at 136, below the visible
        // area.
        card.addRoundedRect(QRectF(0, 0, width(), height() + 2 * kHeaderRadius), kHeaderRadius, kHeaderRadius);
        p.setClipPath(card);
        p.drawPath(dialogHeaderShape(QSizeF(size())));
    }

private:
    KitContext& m_kit;
};

// The card: the theme's ground with its corners rounded, the header over its top.
class TransactionCard : public QWidget {
public:
    // Keeps a reference to the kit, which must outlive the card. No parent is passed on, so the
    // card starts without an owner.
    TransactionCard(KitContext& kit, std::function<void()> onClose) : m_kit(kit), m_onClose(std::move(onClose)) {
        setObjectName(QStringLiteral("MotivationTransactionInfo"));
        setMaximumWidth(640);
        // Also keeps the header wide enough for its outline, which needs room for two corners, two
        // shoulders and the notch.
        setMinimumWidth(420);
        // Lets the card itself take the keyboard focus, so that Escape can reach keyPressEvent()
        // even when none of its children has it.
        setFocusPolicy(Qt::StrongFocus);
        connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(qcolor(m_kit.theme().colors().background));
        p.drawRoundedRect(QRectF(rect()), kHeaderRadius, kHeaderRadius);
    }
    // Escape is consumed only when there is a close callback. Other keys, and Escape without a
    // callback, go to QWidget, which passes them on to the parent.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape && m_onClose) {
            m_onClose();
            event->accept();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    KitContext& m_kit;
    std::function<void()> m_onClose;
};

} // namespace

// Returns a card without a parent: the caller has to show it or hand it to an owner. Everything
// inside is parented to the card and goes with it. onClose is given to both the card, for Escape,
// and the close button, so both ways out behave alike.
QWidget* transactionInfo(KitContext& kit, const MotivationWalletTransaction& transaction, const QString& storageBase,
                         std::function<void()> onClose) {
    auto* card = new TransactionCard(kit, onClose);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The header and the picture hanging from its notch, 70 px below its top.
    auto* top = new QWidget(card);
    top->setFixedHeight(int(kHeaderHeight));
    auto* header = new TransactionHeader(kit, top);
    // A badge decides the picture alone: if it has no file, the source is left unset and the
    // transaction's own image is not tried. Without a badge comes the transaction's image, then
    // the bundled user circle. The local name hides the picture() helper above.
    auto* picture = [&]() -> QWidget* {
        UIImageView::Settings s;
        const bool badged = transaction.badge.has_value();
        if (badged) {
            if (transaction.badge->fileInfo)
                s.source = transaction.badge->fileInfo->url(storageBase).toString();
        } else if (const std::optional<StorageFile> image = transaction.image()) {
            s.source = image->url(storageBase).toString();
        } else {
            s.source = QStringLiteral("packages/zanth_common/assets/images/common/user_circle.png");
        }
        s.shape = UIImageView::Shape::circle;
        s.fit = BoxFit::cover;
        s.width = kPicture;
        s.height = kPicture;
        s.backgroundColour = qcolor(kMotivationStyle.white);
        auto* view = new UIImageView(kit, s, top);
        view->setFixedSize(int(kPicture), int(kPicture));
        return view;
    }();
    picture->setObjectName(QStringLiteral("MotivationTransactionPicture"));
    auto* close = new ZanthCloseCircleButton(kit, {onClose, qcolor(kit.theme().colors().background), QColor(),
                                                   std::nullopt, QStringLiteral("Закрыть")},
                                             top);
    // Header, picture and close button overlap, which a box layout can't express, so they are
    // placed by hand. The pointers are captured by value because this runs on later resizes, after
    // the function has returned. In a top 420 wide the picture starts at x = 175.
    auto place = [top, header, picture, close] {
        header->setGeometry(0, 0, top->width(), int(kHeaderHeight));
        picture->move((top->width() - int(kPicture)) / 2, int(70 - kPicture / 2));
        close->move(top->width() - 20 - close->width(), 20);
        // Keeps the button above the header and the picture, where it can be seen and clicked.
        close->raise();
    };
    // Runs the placement on every resize of the widget it watches. It declares no signals or
    // slots, so it can be a local type.
    struct Resized : QObject {
        std::function<void()> place;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Resize)
                place();
            // Not consumed: the widget still has to handle its own resize.
            return false;
        }
    };
    auto* watcher = new Resized;
    // Owned by the widget it watches, so the filter and the pointers it holds go away together
    // with that widget.
    watcher->setParent(top);
    watcher->place = place;
    // Installed before the layout gives the widget its size, so the first resize already places
    // the children.
    top->installEventFilter(watcher);
    column->addWidget(top);

    auto* body = new QWidget(card);
    // A fixed height: with the header's 120 the card's content is always 400 px tall, whichever
    // lines are left out below.
    body->setFixedHeight(280);
    auto* lines = new QVBoxLayout(body);
    lines->setContentsMargins(24, 24, 24, 24);
    lines->setSpacing(0);
    // An operation without a date gets no line here and no date in the accessible name.
    if (transaction.date) {
        auto* date = motivationText(kit, ExtDateTime::ruDayMonthNameYearTime(*transaction.date), TextRole::bodyMedium,
                                    body, [](const ZanthTheme& theme) { return theme.app().colorScheme.onBackground; });
        date->setAlignment(Qt::AlignHCenter);
        date->setObjectName(QStringLiteral("MotivationTransactionDate"));
        lines->addWidget(date);
    }
    // Takes up the spare height, which keeps the date at the top and pushes the title, type and
    // amount to the bottom.
    lines->addStretch();
    const bool badged = transaction.badge.has_value();
    const QString badgeText = badged ? transaction.badge->description() : QString();
    // The badge's description goes first; an empty one falls back to the transaction's title, so a
    // badge without text still has a heading.
    auto* title = motivationText(kit, !badgeText.isEmpty() ? badgeText : transaction.title(), TextRole::titleMedium, body);
    title->setAlignment(Qt::AlignHCenter);
    // The body can't grow, so a long title is cut to three lines with an ellipsis.
    title->setMaxLines(3);
    title->setEllipsis(true);
    title->setObjectName(QStringLiteral("MotivationTransactionTitle"));
    lines->addWidget(title);
    lines->addSpacing(4);
    auto* type = motivationText(kit, transactionTypeLabel(transaction.historyType), TextRole::bodyMedium, body,
                                [](const ZanthTheme& theme) { return theme.pick(kMotivationStyle.grey); });
    type->setAlignment(Qt::AlignHCenter);
    lines->addWidget(type);
    if (badged) {
        // Space in place of the amount, which a badge doesn't show: 70 / 3 gives 23 px.
        lines->addSpacing(int(kPicture / 3));
    } else {
        lines->addSpacing(8);
        QWidget* amount = transactionAmount(kit, transaction, 24, body);
        amount->setObjectName(QStringLiteral("MotivationTransactionAmount"));
        lines->addWidget(amount, 0, Qt::AlignHCenter);
    }
    column->addWidget(body);
    // The card reads as one phrase to a screen reader, in the order shown: date, title, type,
    // amount. The date and the amount are left out under the same conditions as their lines.
    QStringList spoken{title->text(), type->text()};
    if (transaction.date)
        spoken.prepend(ExtDateTime::ruDayMonthNameYearTime(*transaction.date));
    if (!badged)
        spoken << transaction.amountAsString();
    card->setAccessibleName(spoken.join(QStringLiteral(", ")));
    return card;
}

// The transaction and the storage base are taken by value, so the coroutine holds its own copies
// however long the dialog stays open.
QCoro::Task<void> showTransactionInfo(KitContext& kit, ZanthModals& modals, MotivationWalletTransaction transaction,
                                      QString storageBase) {
    auto dialog = std::make_shared<QPointer<QWidget>>();
    KitContext* k = &kit;
    QWidget* card = transactionInfo(kit, transaction, storageBase, [k, dialog] {
        // Still null while transactionInfo() builds the card, and null again after the card is
        // destroyed, so the callback pops only a card that exists.
        if (*dialog)
            modalPop(*k, *dialog);
    });
    *dialog = card;
    auto showing = modals.showDialog(card);
    co_await std::move(showing);
}

namespace {

const QString kConfirmationAlt = QStringLiteral("packages/zanth_common/assets/images/dialogs/dialog_confirmation_alt.png");
const QString kSuccessAlt = QStringLiteral("packages/zanth_common/assets/images/dialogs/dialog_success_alt.png");
const QString kWellDone = QStringLiteral("packages/zanth_common/assets/images/dialogs/dialog_well_done.png");

// focusWidget() is null when no widget of the application has the focus; then there is nothing to
// end.
void dropFocus() {
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
}

// A dialog whose buttons run actions: each button and the cross close it themselves, so the
// cross never runs the cancel button's action.
QCoro::Task<void> showActing(KitContext& kit, ZanthModals& modals, ZanthAlertDialog::Settings s,
                             std::function<void()> onConfirm, std::function<void()> onCancel) {
    auto dialog = std::make_shared<QPointer<QWidget>>();
    // Makes a button's callback from an action: run the action if there is one, then pop the card
    // if it still exists. The action runs while the dialog is still open. An empty action gives a
    // button that only closes.
    const auto closing = [&kit, dialog](std::function<void()> action) {
        return [&kit, dialog, action = std::move(action)] {
            if (action)
                action();
            if (*dialog)
                modalPop(kit, *dialog);
        };
    };
    s.onConfirm = closing(std::move(onConfirm));
    // A cancel action passed with any other format is dropped, so only settings from twoButtons()
    // get one here.
    if (s.format == AlertFormat::doubleButton)
        s.onCancel = closing(std::move(onCancel));
    s.onClose = closing({});
    // Moves the settings into the card, so all callbacks have to be set before this.
    auto* card = new ZanthAlertDialog(kit, std::move(s));
    *dialog = card;
    auto showing = modals.showDialog(card);
    co_await std::move(showing);
}

// Sets the format that showActing() checks before it connects the cancel button; without it
// onCancel would never run.
ZanthAlertDialog::Settings twoButtons(QString title, QString text, QString cancel, QString confirm) {
    ZanthAlertDialog::Settings s;
    s.title = std::move(title);
    s.description = std::move(text);
    s.format = AlertFormat::doubleButton;
    s.cancelText = std::move(cancel);
    s.confirmText = std::move(confirm);
    return s;
}

ZanthAlertDialog::Settings oneButton(QString title, QString text) {
    ZanthAlertDialog::Settings s;
    s.title = std::move(title);
    s.description = std::move(text);
    s.confirmText = QStringLiteral("Хорошо");
    return s;
}

} // namespace

// Like the other dialogs of the report flow, a plain function that returns the task of
// showActing(). The focus is therefore dropped during the call itself, before the dialog is built.
QCoro::Task<void> taskCompleteAlert(KitContext& kit, ZanthModals& modals, std::function<void()> onConfirm) {
    dropFocus();
    ZanthAlertDialog::Settings s = twoButtons(QStringLiteral("Подтвердить выполнение"),
                                              QStringLiteral("Вы уверены что хотите подтвердить выполнение задания?"),
                                              QStringLiteral("Отмена"), QStringLiteral("Подтвердить"));
    s.customImage = picture(kSuccessAlt);
    // The empty last argument is the cancel action: that button only closes.
    return showActing(kit, modals, std::move(s), std::move(onConfirm), {});
}

QCoro::Task<void> taskSuccessfullyCompleted(KitContext& kit, ZanthModals& modals) {
    ZanthAlertDialog::Settings s = oneButton(QStringLiteral("Подтверждено!"), QStringLiteral("Ваше подтверждение принято."));
    s.customImage = picture(kSuccessAlt);
    s.barrierDismissible = false;
    return showActing(kit, modals, std::move(s), {}, {});
}

QCoro::Task<void> taskCompetitionAccepted(KitContext& kit, ZanthModals& modals) {
    // The no-break space in the text keeps the short preposition on the same line as the word
    // after it.
    ZanthAlertDialog::Settings s = oneButton(
        QStringLiteral("Спасибо за участие!"),
        QStringLiteral("Мы приняли ваш отчет, он передан на\u00A0подтверждение ответственному сотруднику."));
    s.customImage = picture(kWellDone);
    s.barrierDismissible = false;
    return showActing(kit, modals, std::move(s), {}, {});
}

QCoro::Task<void> filesScanAlert(KitContext& kit, ZanthModals& modals) {
    dropFocus();
    ZanthAlertDialog::Settings s = oneButton(QStringLiteral("Задание принято, идет проверка на вирусы."),
                                             QStringLiteral("Если файлы небезопасны, задание будет отклонено."));
    s.level = AlertLevel::attention;
    return showActing(kit, modals, std::move(s), {}, {});
}

// fileNames goes into the title as it is, so several names have to arrive already joined.
QCoro::Task<void> failedToLoadAlert(KitContext& kit, ZanthModals& modals, QString fileNames,
                                    std::function<void()> onCancel) {
    dropFocus();
    ZanthAlertDialog::Settings s =
        twoButtons(QStringLiteral("Файл ") + fileNames + QStringLiteral(" не загружен!"),
                   QStringLiteral("Загрузка прервана, попробуйте еще раз"), QStringLiteral("Отменить"),
                   QStringLiteral("Продолжить"));
    s.level = AlertLevel::attention;
    // The confirm action comes first and the cancel action second. "Продолжить" is the confirm
    // button and gets no action; swapping the two would make it run onCancel.
    return showActing(kit, modals, std::move(s), {}, std::move(onCancel));
}

QCoro::Task<void> taskDraftAlert(KitContext& kit, ZanthModals& modals, std::function<void()> onDelete) {
    dropFocus();
    ZanthAlertDialog::Settings s = twoButtons(QStringLiteral("Обнаружен черновик"),
                                              QStringLiteral("Обнаружен черновик отчета, продолжить его заполнение?"),
                                              QStringLiteral("Отменить"), QStringLiteral("Продолжить"));
    s.level = AlertLevel::attention;
    s.customImage = picture(kConfirmationAlt);
    // The deletion hangs on the cancel button here, so closing by the cross or by "Продолжить"
    // keeps the draft.
    return showActing(kit, modals, std::move(s), {}, std::move(onDelete));
}

QCoro::Task<void> infectedFileAlert(KitContext& kit, ZanthModals& modals, std::function<void()> onDelete) {
    dropFocus();
    ZanthAlertDialog::Settings s = twoButtons(QStringLiteral("Обнаружены вирусы"),
                                              QStringLiteral("Обнаружены вирусы, замените подозрительные файлы"),
                                              QStringLiteral("Отменить"), QStringLiteral("Продолжить"));
    s.level = AlertLevel::attention;
    s.customImage = picture(kConfirmationAlt);
    // These three flags work together: no cross, no Escape, no tap outside. Leaving one of them on
    // would let the dialog close without either button being pressed.
    s.showCloseButton = false;
    s.closeOnEscape = false;
    s.barrierDismissible = false;
    // Only "Отменить" runs onDelete; "Продолжить" just closes the dialog.
    return showActing(kit, modals, std::move(s), {}, std::move(onDelete));
}

QCoro::Task<void> virusToLoadAlert(KitContext& kit, ZanthModals& modals, QString fileNames) {
    dropFocus();
    ZanthAlertDialog::Settings s = oneButton(QStringLiteral("Файл ") + fileNames + QStringLiteral(" не загружен!"),
                                             QStringLiteral("Обнаружены вирусы, замените подозрительные файлы."));
    s.level = AlertLevel::attention;
    return showActing(kit, modals, std::move(s), {}, {});
}

// Needs no KitContext, because the failure dialog is built by ZanthModals and no callback here has
// to pop it.
QCoro::Task<void> failure(ZanthModals& modals, QString error, QString requestId) {
    auto showing = modals.showFailureDialog(std::move(error), std::move(requestId));
    co_await std::move(showing);
}

} // namespace zanth::motivation::MotivationDialogs

namespace zanth::motivation {

// Walks the outline from the upper left corner down the left side, along the lower edge and up the
// right side; closing the path draws the top. The right half mirrors the left. The width has to be
// at least 142, or the shoulders would run into the rounded corners.
QPainterPath dialogHeaderShape(QSizeF size) {
    const double w = size.width();
    const double h = size.height();
    const double r = MotivationDialogs::kHeaderRadius;
    // Where the lower edge starts to bend towards the notch: half the width less the picture's
    // radius (35), the shoulder (16) and a gap of 4. For a width of 420 that is 155.
    const double b = w / 2 - MotivationDialogs::kPicture / 2 - r - 4;
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(0, h - r);
    // Qt measures arc angles in degrees counter-clockwise from three o'clock, so 180 plus 90 goes
    // from the left side to the lower edge.
    path.arcTo(QRectF(0, h - 2 * r, 2 * r, 2 * r), 180, 90);
    path.lineTo(b, h);
    // The shoulder curves from the lower edge up into the notch: at 420 by 120 from (155, 120) to
    // (171, 104).
    path.quadTo(b + r, h, b + r, h - r);
    // The notch: an arc over the picture, as wide as the gap between the two shoulders.
    const double left = b + r;
    const double right = w - b - r;
    // The picture's radius plus the gap at any width: at 420 the sides are 171 and 249, which
    // gives 39.
    const double radius = (right - left) / 2;
    // The negative sweep goes clockwise, over the top. At 420 by 120 it starts at (171, 104),
    // peaks at y = 65 and ends at (249, 104), where the right shoulder begins. A positive sweep
    // would bulge downwards instead.
    path.arcTo(QRectF(left, h - r - radius, 2 * radius, 2 * radius), 180, -180);
    path.quadTo(w - b - r, h, w - b, h);
    path.lineTo(w - r, h);
    path.arcTo(QRectF(w - 2 * r, h - 2 * r, 2 * r, 2 * r), 270, 90);
    path.lineTo(w, 0);
    path.closeSubpath();
    return path;
}

} // namespace zanth::motivation
