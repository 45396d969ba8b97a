/*
 * Builds the calculator that tells an employee the surcharge for moving to another medical
 * programme from a chosen month. The page creates two stores over the shared policy store, one for
 * the calculation and one for the programme list, and refills its end date, dropdown and history
 * slots whenever the bound values change. The programme and month go into the calculation store,
 * the bottom button starts the calculation, and the outcome comes back through property notifiers
 * that open dialogs. Widgets and bindings are set up before the stores are initialized. A loading
 * veil covers the page while either store is busy.
 */
#include "dms_calc_cost_page.h"

#include "zanth_common/ui/primitives/focus_order.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/zanth_date_picker.h"
#include "zanth_common/ui/components/zanth_dropdown.h"
#include "zanth_common/ui/kit/bottom_sheet_page_wrapper.h"
#include "zanth_common/ui/kit/date_time_picker_action_buttons.h"
#include "zanth_common/ui/kit/ext_wheel_date_picker.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_alert.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_circular_progress_indicator.h"
#include "zanth_common/ui/kit/zanth_expanded_tile_widget.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/app_colors.h"
#include "zanth_common/ui/theme/text_tones.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_common/utils/text_utils.h"
#include "zanth_dms_and_insurance/stores/dms_calculate_state.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QPropertyNotifier>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::dms {

namespace {

constexpr char32_t kInfoGlyph = 59754;
constexpr char32_t kCalendarGlyph = 59718;
constexpr char32_t kHistoryGlyph = 59429;
const QString kStar = QStringLiteral("packages/zanth_common/assets/images/dialogs/dialog_star.png");

// Shared by the result dialog and the history rows, so the same amount reads alike in both.
QString shownAmount(const QString& amount) {
    return text::toCurrency(amount) + QStringLiteral(" ₽");
}

// Made without a parent: the layout it is added to gives it one. The colour comes from a function
// of the theme, not from a fixed value.
TextView* greyText(KitContext& kit, const QString& shown) {
    auto* view = themedText(kit, shown, [](const ZanthTheme& theme) {
        return theme.text(TextRole::bodySmall).withColour(qcolor(theme.colors().hintText));
    }, nullptr);
    view->setSoftWrap(true);
    view->setAccessibleName(shown);
    return view;
}

// Deletes the widgets at once, not later, so a caller that keeps a pointer to one must reset it or
// replace it straight after. Only widgets placed directly in the layout are deleted; those of a
// nested layout would stay, which is why the slots here hold whole widgets.
void clearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

// One entry's part of the step line: a green dot and, unless it is the last, the dotted line
// down to the next entry's dot.
class StepDot : public QWidget {
public:
    // The width equals the dot's diameter, so the dot fills the column; the height comes from the
    // row.
    StepDot(KitContext& kit, bool last) : m_kit(kit), m_last(last) { setFixedWidth(8); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor green = qcolor(m_kit.theme().colors().brandGreen);
        painter.setPen(Qt::NoPen);
        painter.setBrush(green);
        painter.drawEllipse(QRectF(0, 0, 8, 8));
        if (m_last)
            return;
        QPen dots(green, 1.5, Qt::DotLine);
        painter.setPen(dots);
        // Starts at the dot's lower edge, in the middle of its width, and ends at 8 + 52 = 60, the
        // fixed height of a history row. The rows have no spacing between them, so the line meets
        // the next dot; a change to the row height has to be made here too.
        painter.drawLine(QPointF(4, 8), QPointF(4, 8 + 52));
    }

private:
    KitContext& m_kit;
    bool m_last;
};

} // namespace

// The title is the programme's name, and the dropdown's handler later finds the programme by that
// title.
DmsProgramDropdownOption DmsProgramDropdownOption::of(const DmsProgram& program) {
    DmsProgramDropdownOption option;
    option.title = program.name;
    option.program = program;
    return option;
}

// The page's bottom action: "Рассчитать", enabled while a programme is chosen, and the three
// reactions that show the result and the two failures; they go with it.
class DmsCalcCostBottomButton : public QWidget {
public:
    // The stores are held by reference and belong to the page. The button is made nowhere but in
    // rebuild(), which runs through the binding on the validity flag.
    DmsCalcCostBottomButton(KitContext& kit, DmsCalculateState& calculate, DmsProgramsState& programs,
                            std::function<ZanthModals*()> modals, std::function<void()> leave)
        : m_kit(kit), m_calculate(calculate), m_programs(programs), m_modals(std::move(modals)),
          m_leave(std::move(leave)) {
        setObjectName(QStringLiteral("DmsCalcCostPage__bottomButton"));
        auto* row = new QVBoxLayout(this);
        row->setContentsMargins(24, 12, 24, 12);
        bind(this, calculate.bindableIsValid(), [this](bool valid) { rebuild(valid); });
        // The reactions start after the first frame, each running once at once.
        QTimer::singleShot(0, this, [this] { startReactions(); });
    }

    // The pointer changes with each rebuild, so fetch it again rather than keep it.
    ZanthActionButton* button() const { return m_button; }

private:
    // Replaces the button whenever validity changes, because its tap handler is fixed in the
    // settings it is constructed with. On the first run there is no old button, and deleting null
    // does nothing.
    void rebuild(bool valid) {
        // Has to be read before the delete; the new button then takes the focus over, so a
        // keyboard user does not lose their place.
        const bool hadFocus = m_button && m_button->hasFocus();
        delete m_button;
        ZanthActionButton::Settings s;
        s.text = QStringLiteral("Рассчитать");
        s.type = ZanthActionButtonType::main;
        // Without a valid choice the handler stays empty, so press() cannot be reached from the
        // button.
        if (valid)
            s.onTap = [this] { press(); };
        m_button = new ZanthActionButton(m_kit, s);
        m_button->setObjectName(QStringLiteral("DmsCalcCostButtonKey"));
        m_button->setAccessibleName(QStringLiteral("Рассчитать"));
        layout()->addWidget(m_button);
        if (hadFocus)
            m_button->setFocus();
    }

    // Takes the focus from whichever widget in the window holds it, then starts the calculation.
    // Nothing is returned here: the price or the failure arrives through the notifiers set in
    // startReactions().
    void press() {
        if (QWidget* focused = window()->focusWidget())
            focused->clearFocus();
        m_calculate.calculatePrice();
    }

    // A notifier reports later changes only, so the three handlers are also called by hand to
    // catch a failure or an amount that was already there. The returned notifier objects must be
    // stored, since destroying one ends its subscription.
    void startReactions() {
        m_errorReaction = m_calculate.bindableHasNetworkError().addNotifier([this] { onCalculateError(); });
        m_successReaction = m_calculate.bindableSurchargeAmount().addNotifier([this] { onResult(); });
        m_loadProgramsErrorReaction =
            m_programs.bindableHasNetworkError().addNotifier([this] { onProgramsError(); });
        onCalculateError();
        onResult();
        onProgramsError();
    }

    // Also runs when the flag drops back to false, hence the test of its present value. Without a
    // modals host nothing is shown.
    void onCalculateError() {
        ZanthModals* modals = m_modals ? m_modals() : nullptr;
        if (!modals || !m_calculate.hasNetworkError())
            return;
        ZanthAlertDialog::Settings s;
        s.title = QStringLiteral("Расчет не произведен");
        s.level = AlertLevel::error;
        s.format = AlertFormat::singleButton;
        s.description = m_calculate.error();
        s.confirmText = QStringLiteral("Хорошо");
        s.barrierDismissible = false;
        auto* dialog = new ZanthAlertDialog(m_kit, s);
        dialog->setObjectName(QStringLiteral("DmsCalcCostErrorDialog"));
        auto showing = modals->showDialog(dialog);
        // The lambda is mutable because moving the captured dialog task into the await changes the
        // capture.
        spawn(this, [showing = std::move(showing)]() mutable -> QCoro::Task<void> { co_await std::move(showing); },
              "the calculator's failure");
    }

    // The notifier also fires when the amount is cleared, and an empty optional ends the method.
    // An amount that is set opens the dialog whatever its value, zero included.
    void onResult() {
        ZanthModals* modals = m_modals ? m_modals() : nullptr;
        const std::optional<QString> amount = m_calculate.surchargeAmount();
        if (!modals || !amount)
            return;
        ZanthAlertDialog::Settings s;
        s.title = QStringLiteral("Сумма доплаты — ") + shownAmount(*amount);
        s.level = AlertLevel::info;
        s.format = AlertFormat::singleButton;
        s.customImage = ZanthAlertDialogCustomImage{kStar, {}, {}};
        s.description = QStringLiteral("Для перехода на новую программу ДМС, следует доплатить указанную сумму.");
        s.alertMessage = QStringLiteral("Оплата должна быть выполнена\nне позднее 9 рабочих дней до даты\nизменения программы");
        s.alertMessageStyle = m_kit.theme().text(TextRole::bodySmall).withColour(QColor::fromRgba(m_kit.theme().pick(warningOrangeText)));
        s.confirmText = QStringLiteral("Хорошо");
        auto* dialog = new ZanthAlertDialog(m_kit, s);
        dialog->setObjectName(QStringLiteral("DmsCalcCostResultDialog"));
        auto showing = modals->showDialog(dialog);
        // The entry is added as soon as the dialog has been requested, not when the user confirms
        // it. The early return above means that a result arriving without a modals host is not
        // recorded here.
        m_calculate.addCalculateHistory();
        spawn(this, [showing = std::move(showing)]() mutable -> QCoro::Task<void> { co_await std::move(showing); },
              "the calculator's result");
    }

    // The user has two ways on from this dialog: confirming reloads the programmes and then
    // removes the dialog, closing removes it and leaves the page.
    void onProgramsError() {
        ZanthModals* modals = m_modals ? m_modals() : nullptr;
        if (!modals || !m_programs.hasNetworkError())
            return;
        ZanthAlertDialog::Settings s;
        s.title = QStringLiteral("Произошла ошибка");
        s.level = AlertLevel::error;
        s.format = AlertFormat::singleButton;
        s.description = m_programs.error();
        s.confirmText = QStringLiteral("Повторить попытку");
        s.barrierDismissible = false;
        // The handlers below go into the settings before the dialog exists, so they share this
        // holder, which is filled once the dialog is made. The inner QPointer turns null if the
        // dialog is deleted first, and each handler tests it before popping.
        auto dialog = std::make_shared<QPointer<ZanthAlertDialog>>();
        QPointer<DmsCalcCostBottomButton> self(this);
        KitContext* kit = &m_kit;
        s.onConfirm = [self, dialog, kit] {
            if (!self)
                return;
            // The dialog stays up during the reload. After the await the button may be gone, so
            // only the dialog holder and the kit pointer are used from there on. The dialog is
            // popped by its own pointer and not as whichever is on top, because a second failure
            // may have put another one above it.
            spawn(self, [self, dialog, kit]() -> QCoro::Task<void> {
                auto refreshing = self->m_programs.refresh();
                co_await std::move(refreshing);
                // A reload that failed again has shown its own dialog by now; this one goes.
                if (*dialog)
                    modalPop(*kit, *dialog);
            }, "the programmes' retry");
        };
        // The pop needs only the captured holder and kit, so it works even when the button no
        // longer exists. Leaving needs the button and a callback that was really set.
        s.onClose = [self, dialog, kit] {
            if (*dialog)
                modalPop(*kit, *dialog);
            if (self && self->m_leave)
                self->m_leave();
        };
        *dialog = new ZanthAlertDialog(m_kit, s);
        (*dialog)->setObjectName(QStringLiteral("DmsProgramsErrorDialog"));
        auto showing = modals->showDialog(*dialog);
        spawn(this, [showing = std::move(showing)]() mutable -> QCoro::Task<void> { co_await std::move(showing); },
              "the programmes' failure");
    }

    KitContext& m_kit;
    DmsCalculateState& m_calculate;
    DmsProgramsState& m_programs;
    // Asked afresh for each dialog, since the host may be null at one moment and present at
    // another.
    std::function<ZanthModals*()> m_modals;
    std::function<void()> m_leave;
    ZanthActionButton* m_button = nullptr;
    // Members rather than locals, so the subscriptions last as long as this widget and end with
    // it.
    QPropertyNotifier m_errorReaction;
    QPropertyNotifier m_successReaction;
    QPropertyNotifier m_loadProgramsErrorReaction;
};

// Builds from the inside out: stores, slots, fields, bottom action, frame and veil, then the
// bindings, and last the loading. The fill methods use the slots and the stores, so these must
// exist before the first binding is made.
DmsCalcCostPage::DmsCalcCostPage(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    setObjectName(QStringLiteral("DmsCalcCostPage"));
    // The policy store is required and is dereferenced on the next line; it belongs to the caller
    // and must outlive the page.
    Q_ASSERT(m_settings.policy);
    DmsState& policy = *m_settings.policy;
    // Both stores are children of the page. They have to precede the bottom button, whose
    // constructor takes references to them.
    m_calculate = new DmsCalculateState(policy, this);
    m_programs = new DmsProgramsState(m_settings.repository, policy, this);

    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("DmsCalcCostPage__body"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 0, 24, 0);
    column->setSpacing(0);

    // An empty holder fixes the place in the column, so its content can be deleted and made anew
    // later without working out an index among the neighbours. The dropdown and the history use
    // the same arrangement.
    m_endDateSlot = new QWidget;
    auto* endDateColumn = new QVBoxLayout(m_endDateSlot);
    endDateColumn->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_endDateSlot);
    column->addSpacing(12);

    m_dropdownSlot = new QWidget;
    auto* dropdownColumn = new QVBoxLayout(m_dropdownSlot);
    dropdownColumn->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_dropdownSlot);
    column->addSpacing(16);

    ZanthDatePicker::Settings field;
    field.label = QStringLiteral("Начало действия");
    field.mode = ExtWheelDatePickerMode::date;
    auto* calendarIcon = new GlyphIcon(ZanthTheme::iconFamily(), kCalendarGlyph, 24, qcolor(kit.theme().colors().icon));
    followThemeColour(kit, calendarIcon, [](const ZanthTheme& theme) { return qcolor(theme.colors().icon); });
    field.icon = calendarIcon;
    QPointer<DmsCalcCostPage> self(this);
    // The arguments of the field are ignored: the sheet takes its start and limits from the policy
    // store. The page is reached through a QPointer, and once it is gone the answer is an empty
    // optional.
    field.showDatePickerModal = [self](QWidget*, std::optional<QDateTime>, QDateTime,
                                       ExtWheelDatePickerMode) -> QCoro::Task<std::optional<QDateTime>> {
        if (!self)
            co_return std::nullopt;
        auto showing = self->showMonthSheet();
        co_return co_await std::move(showing);
    };
    m_dateField = new ZanthDatePicker(kit, field);
    m_dateField->setObjectName(QStringLiteral("dmsTextFieldKey"));
    m_dateField->setAccessibleName(QStringLiteral("Начало действия"));
    column->addWidget(m_dateField);
    column->addSpacing(8);

    column->addWidget(greyText(kit, QStringLiteral("Действие новой программы ДМС начинается \nс первого дня выбранного месяца")));
    column->addSpacing(16);
    column->addWidget(greyText(kit, QStringLiteral(
        "Подробная информация о способах оплаты \nи дальнейших шагах размещена в Алгоритмах \nна корпоративном "
        "портале в разделе \n«Наша команда» → «Социальный атлас» ГО/РФ.")));

    m_historySlot = new QWidget;
    auto* historyColumn = new QVBoxLayout(m_historySlot);
    historyColumn->setContentsMargins(0, 16, 0, 0);
    column->addWidget(m_historySlot);
    column->addSpacing(100);
    column->addStretch(1);

    // The callbacks are copied, not moved, because showMonthSheet() still needs the modals
    // function from the settings.
    m_bottom = new DmsCalcCostBottomButton(kit, *m_calculate, *m_programs, m_settings.modals, m_settings.leave);

    BottomSheetPageWrapper::Settings page;
    page.title = QStringLiteral("Рассчитать стоимость");
    page.titleMaxLines = 1;
    page.toolbarHeight = 60;
    page.children = {body};
    page.bottomAction = m_bottom;
    page.contentColour = qcolor(kit.theme().colors().scaffoldBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* frame = new BottomSheetPageWrapper(kit, std::move(page), this);
    layout->addWidget(frame);
    QWidget* viewport = frame->scrollView()->viewport();
    // The content colour handed to the frame above is a value taken once; this keeps the scroll
    // area's viewport in step with the theme. Both the Window and the Base role are set, so the
    // result does not depend on which of them the viewport paints with.
    followTheme(kit, viewport, [viewport](const ZanthTheme& theme) {
        QPalette content = viewport->palette();
        content.setColor(QPalette::Window, qcolor(theme.colors().scaffoldBackground));
        content.setColor(QPalette::Base, qcolor(theme.colors().scaffoldBackground));
        viewport->setPalette(content);
    });

    // A direct child of the page outside its layout, so it can lie over the content. No layout
    // sizes it; resizeEvent() and showLoading() do. Filling the background is switched on because
    // a plain child widget does not paint its Window colour otherwise.
    m_veil = new QWidget(this);
    m_veil->setObjectName(QStringLiteral("DmsCalcCostPage__loading"));
    m_veil->setAutoFillBackground(true);
    followTheme(kit, m_veil, [veil = m_veil](const ZanthTheme& theme) {
        QPalette palette = veil->palette();
        palette.setColor(QPalette::Window, qcolor(theme.colors().spinnerVeil));
        veil->setPalette(palette);
    });
    auto* veilLayout = new QVBoxLayout(m_veil);
    veilLayout->addWidget(new ZanthCircularProgressIndicator(kit, {}, m_veil), 0, Qt::AlignCenter);
    m_veil->hide();

    bind(this, policy.bindableDms(), [this](const std::optional<Dms>&) { fillEndDate(); });
    // The dropdown is built from the list and the current choice together, so a change of either
    // one rebuilds it.
    bindAll(this, {m_programs->bindableDmsPrograms(), m_calculate->bindableSelectDmsProgram()},
            [this] { fillDropdown(); });
    // The signal serves only as a cue: the value shown is read from the store, not from the
    // controller's text.
    connect(&m_calculate->dateController(), &TextEditingController::valueChanged, m_dateField, [this] {
        m_dateField->setValue(m_calculate->startOfActionNewDms());
    });
    bind(this, policy.bindableCalculateHistory(), [this](const QList<CalculateHistory>&) { fillHistory(); });
    // The two loads may overlap. With the calculation finished and the programmes still on their
    // way, true || false keeps the veil up until the second one ends.
    bindAll(this, {m_calculate->bindableIsLoading(), m_programs->bindableIsLoading()},
            [this] { showLoading(m_calculate->isLoading() || m_programs->isLoading()); });

    // Started after the bindings, so that changes made while loading reach the widgets. The date,
    // the dropdown and the veil are then also set directly, which covers values that were in place
    // without a change being signalled.
    spawn(this, m_calculate->initialize(), "the calculator's start");
    m_dateField->setValue(m_calculate->startOfActionNewDms());
    spawn(this, m_programs->initialize(), "the calculator's programmes");
    fillDropdown();
    showLoading(m_programs->isLoading());
}

DmsCalcCostPage::~DmsCalcCostPage() {
    // The store is still alive here: Qt deletes child objects only after this destructor's body
    // has run.
    m_programs->dispose();
}

ZanthActionButton* DmsCalcCostPage::calculateButton() const { return m_bottom->button(); }

// The veil is in no layout, so it has to follow the page's size by hand.
void DmsCalcCostPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_veil->setGeometry(rect());
}

// The geometry is renewed on each call, and raising puts the veil above siblings that were added
// or raised since the last time.
void DmsCalcCostPage::showLoading(bool loading) {
    m_veil->setGeometry(rect());
    m_veil->setVisible(loading);
    if (loading)
        m_veil->raise();
}

// Rebuilds the notice from the current policy. With no policy the slot stays empty and its top
// margin falls from 24 to 0, so it leaves no gap of its own above the dropdown.
void DmsCalcCostPage::fillEndDate() {
    clearLayout(m_endDateSlot->layout());
    // clearLayout() has just deleted the old box, so the pointer must not survive the early return
    // below.
    m_endDate = nullptr;
    const std::optional<Dms>& dms = m_calculate->currentDms();
    auto* column = static_cast<QVBoxLayout*>(m_endDateSlot->layout());
    column->setContentsMargins(0, dms ? 24 : 0, 0, 0);
    if (!dms)
        return;
    const QString shown = QStringLiteral("Дата окончания текущей программы – ") +
                          ExtDateTime::ruDayMonthYearDotDelimeter(dms->endDate);
    ZanthAlert::Settings s;
    s.text = shown;
    s.icon = kInfoGlyph;
    s.accent = QColor::fromRgba(m_kit.theme().pick(infoBlueText));
    s.background = QColor::fromRgba(app_colors::blueColorDull);
    // The text takes the accent colour chosen above, so the accent has to be set before this line.
    s.textStyle = m_kit.theme().text(TextRole::bodySmall).withColour(s.accent);
    auto* box = new ZanthAlert(m_kit, s);
    box->setObjectName(QStringLiteral("DmsCalcCostPage__endDate"));
    box->setAccessibleName(shown);
    column->addWidget(box);
    m_endDate = box;
}

// Makes a new dropdown each time from the loaded programmes and the chosen one. With nothing
// chosen the value stays unset and the hint is all there is to show; with no programmes yet the
// list is empty.
void DmsCalcCostPage::fillDropdown() {
    // Asked before the old dropdown is deleted, as its pointer is invalid after clearLayout(). The
    // focus is given back at the end.
    const bool hadFocus = m_dropdown && m_dropdown->hasFocus();
    clearLayout(m_dropdownSlot->layout());
    const QList<DmsProgram> programs = m_programs->dmsPrograms();
    ZanthDropdown::Settings s;
    for (const DmsProgram& program : programs)
        s.items << DmsProgramDropdownOption::of(program);
    if (const std::optional<DmsProgram>& chosen = m_calculate->selectDmsProgram())
        s.value = DmsProgramDropdownOption::of(*chosen);
    s.hint = QStringLiteral("Новая программа ДМС");
    QPointer<DmsCalculateState> calculate(m_calculate);
    // Captures its own copy of the list, so a pick is looked up among the programmes this dropdown
    // was built from, even if the store has received others meanwhile.
    s.onChanged = [calculate, programs](const ZanthDropdownOption& picked) {
        if (!calculate)
            return;
        // Options are equal by their label: the first programme of that name.
        for (const DmsProgram& program : programs) {
            if (program.name == picked.title) {
                calculate->setDmsProgram(program);
                return;
            }
        }
    };
    m_dropdown = new ZanthDropdown(m_kit, s);
    m_dropdown->setObjectName(QStringLiteral("receiveDmsProgramKey"));
    m_dropdownSlot->layout()->addWidget(m_dropdown);
    // Made once the programmes came: it takes its place in the Tab order above the date field.
    keepTabOrderOfTree(m_dropdown);
    if (hadFocus)
        m_dropdown->setFocus();
}

// Keeps the tile between calls and renews only its entries, so an open history stays open when a
// calculation is added. An empty history removes the tile, and the next entry builds it again.
void DmsCalcCostPage::fillHistory() {
    const QList<CalculateHistory>& history = m_calculate->calculateHistory();
    if (history.isEmpty()) {
        clearLayout(m_historySlot->layout());
        // The entries widget was placed inside the tile and is deleted with it, so both pointers
        // are reset together. The null tile is also what makes the next non-empty history take the
        // building branch.
        m_historyTile = nullptr;
        m_historyEntries = nullptr;
        m_historySlot->hide();
        return;
    }
    if (!m_historyTile) {
        auto* header = new QWidget;
        auto* headerRow = new QHBoxLayout(header);
        headerRow->setContentsMargins(0, 12, 0, 12);
        headerRow->setSpacing(12);
        auto* icon = new GlyphIcon(ZanthTheme::iconFamily(), kHistoryGlyph, 24, qcolor(m_kit.theme().colors().icon));
        followThemeColour(m_kit, icon, [](const ZanthTheme& theme) { return qcolor(theme.colors().icon); });
        headerRow->addWidget(icon);
        headerRow->addWidget(themedText(m_kit, QStringLiteral("История расчётов"), [](const ZanthTheme& theme) {
            return theme.text(TextRole::bodyLarge).withWeight(500);
        }, nullptr), 1);
        m_historyEntries = new QWidget;
        m_historyEntries->setObjectName(QStringLiteral("DmsCalcCostPage__historyEntries"));
        auto* entries = new QVBoxLayout(m_historyEntries);
        entries->setContentsMargins(0, 8, 0, 8);
        entries->setSpacing(0);
        ZanthExpandedTileWidget::Settings s;
        s.header = header;
        s.body = m_historyEntries;
        // The flag lives in the page, not in the tile, so a tile built anew opens in the state the
        // user last left.
        s.isExpanded = m_historyExpanded;
        QPointer<DmsCalcCostPage> self(this);
        s.onTap = [self] {
            if (!self || !self->m_historyTile)
                return;
            self->m_historyExpanded = !self->m_historyExpanded;
            self->m_historyTile->setExpanded(self->m_historyExpanded);
        };
        m_historyTile = new ZanthExpandedTileWidget(m_kit, s);
        m_historyTile->setObjectName(QStringLiteral("DmsCalcCostPage__calculateHistory"));
        m_historyTile->setAccessibleName(QStringLiteral("История расчётов"));
        m_historySlot->layout()->addWidget(m_historyTile);
        m_historySlot->show();
        // The history fades in when it first appears.
        auto* fade = new QGraphicsOpacityEffect(m_historySlot);
        fade->setOpacity(0);
        m_historySlot->setGraphicsEffect(fade);
        // Owned by the effect it animates, so it cannot outlive its target.
        auto* animation = new QPropertyAnimation(fade, "opacity", fade);
        animation->setDuration(kHistoryFadeMs);
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        connect(animation, &QPropertyAnimation::finished, m_historySlot, [slot = m_historySlot] {
            slot->setGraphicsEffect(nullptr);
        });
        animation->start();
    }
    auto* entries = static_cast<QVBoxLayout*>(m_historyEntries->layout());
    // Removes the rows of the previous call; without this the whole history would be appended
    // again on each change.
    clearLayout(entries);
    for (qsizetype i = 0; i < history.size(); ++i) {
        const CalculateHistory& entry = history[i];
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("DmsCalcCostPage__historyEntry"));
        // Must match the step line, which ends 60 below the top of its row.
        row->setFixedHeight(60);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        // The last entry has no line below its dot: with three entries, indexes 0 and 1 draw it
        // and index 2 does not.
        line->addWidget(new StepDot(m_kit, i == history.size() - 1));
        auto* texts = new QVBoxLayout;
        texts->setContentsMargins(0, 0, 0, 0);
        texts->setSpacing(2);
        const QString programme = QStringLiteral("Программа: ") + entry.dmsProgram.name;
        const QString amount = QStringLiteral("Сумма доплаты - ") + shownAmount(entry.surchargeAmount);
        texts->addWidget(themedText(m_kit, programme, [](const ZanthTheme& theme) {
            return theme.text(TextRole::bodyMedium).withWeight(500);
        }, nullptr));
        texts->addWidget(themedText(m_kit, amount, [](const ZanthTheme& theme) {
            return theme.text(TextRole::bodyMedium).withColour(qcolor(theme.colors().secondaryText));
        }, nullptr));
        texts->addStretch(1);
        line->addLayout(texts, 1);
        // Joins both lines of the entry into one name, so assistive tools can announce the row as
        // a whole.
        row->setAccessibleName(programme + QLatin1Char(' ') + amount);
        entries->addWidget(row);
    }
    // The size hint grows with the rows, three of them needing 3 * 60 + 8 + 8 = 196, so the
    // layouts above are told to ask for it again.
    m_historyEntries->updateGeometry();
    m_historyTile->updateGeometry();
}

// Shows the month sheet and waits until it closes. The return value is the store's start of
// action, not the wheel's position, so confirming and cancelling take the same way out and differ
// only in whether the store was changed before.
QCoro::Task<std::optional<QDateTime>> DmsCalcCostPage::showMonthSheet() {
    ZanthModals* modals = m_settings.modals ? m_settings.modals() : nullptr;
    if (!modals)
        co_return std::nullopt;
    // The wheels open at the default start each time; what they show is the sheet's own until
    // "ВЫБРАТЬ", so a cancelled sheet leaves the calculated period as the field shows it.
    const QDateTime start = m_settings.policy->dateStartCalcDms();
    // Shared by the wheel, which writes it, and the confirm handler, which reads it. It begins
    // with the start, so confirming without turning the wheel gives a proper date.
    auto chosen = std::make_shared<QDateTime>(start);
    auto* sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("DmsCalcCostMonthSheet"));
    // The sum of its two parts; the column has no spacing or vertical margins, so they fit
    // exactly.
    sheet->setFixedHeight(kSheetWheelHeight + kSheetButtonsHeight);
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(16, 0, 16, 0);
    column->setSpacing(0);
    ExtWheelDatePicker::Settings picker;
    picker.mode = ExtWheelDatePickerMode::date;
    picker.initialDateTime = start;
    // Together the limits leave the first day of a month within the start's own year. For a start
    // of 1 March 2030 the year is held at 2030, the minimum date is 1 March and the month list
    // ends with 11.
    picker.minimumDate = start;
    picker.minimumYear = start.date().year();
    picker.maximumYear = start.date().year();
    picker.days = QList<int>{1};
    picker.months = QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    picker.onDateTimeChanged = [chosen](const QDateTime& value) { *chosen = value; };
    auto* wheel = new ExtWheelDatePicker(m_kit, picker, sheet);
    wheel->setObjectName(QStringLiteral("dmsDatePickerKey"));
    wheel->setFixedHeight(kSheetWheelHeight);
    column->addWidget(wheel);
    QPointer<QWidget> sheetGuard(sheet);
    QPointer<DmsCalculateState> calculate(m_calculate);
    KitContext* kit = &m_kit;
    auto* buttons = new DateTimePickerActionButtons(m_kit, [calculate, chosen, kit, sheetGuard] {
        if (calculate) {
            // The date has to be set before it is saved, and both have to happen before the sheet
            // is popped, because the waiting coroutine reads the store once the sheet has closed.
            calculate->setDateNewDms(*chosen);
            calculate->saveDateNewDms();
        }
        if (sheetGuard)
            modalPop(*kit, sheetGuard);
    }, sheet);
    buttons->setFixedHeight(kSheetButtonsHeight);
    buttons->confirmButton()->setObjectName(QStringLiteral("DmsDatePickerConfirm"));
    buttons->cancelButton()->setObjectName(QStringLiteral("DmsDatePickerCancel"));
    column->addWidget(buttons);
    auto showing = modals->showZanthBottomSheet(sheet);
    co_await std::move(showing);
    // The page, and the store with it, may have been destroyed while the sheet was open. From the
    // await on, only this guarded local pointer is used and no member.
    if (calculate)
        co_return calculate->startOfActionNewDms();
    co_return std::nullopt;
}

QStringList DmsCalcCostPage::texts() const {
    QStringList shown;
    // Visibility is judged relative to the page, so the texts are found even while the page itself
    // is not shown, and those inside a hidden part, such as the slot of an empty history, are left
    // out. Their order is that of the object tree.
    for (TextView* view : findChildren<TextView*>())
        if (view->isVisibleTo(this))
            shown << view->text();
    return shown;
}

} // namespace zanth::dms
