/*
 * Shows the certificate order form of one type, from a loading skeleton through the filled form to
 * sending and its result. The page owns the store and starts its initialisation once the shared
 * claims state is ready; when the store reports itself initialised, buildFrame() replaces the
 * skeleton with content(). Controls write to the store, and the parts that depend on a store value
 * sit in slots that rebuild themselves when it changes, while the frame as a whole is rebuilt only
 * when initialisation changes. Validity decides whether the frame has a submit action. Sheets,
 * dialogs and sending are coroutines, which check after each wait that the page still exists
 * before they touch it.
 */
#include "work_and_salary_creation_page.h"

#include "zanth_claims/forms/stores/work_and_salary/work_and_salary_creation_local_state.h"
#include "zanth_claims/forms/ui/alerts/form_alert.h"
#include "zanth_claims/stores/claim_creation_local_state.h"
#include "zanth_claims/stores/claim_reception_points_state.h"
#include "zanth_claims/stores/claims_state.h"
#include "zanth_claims/ui/claim_creation_page_dropdown.h"
#include "zanth_claims/ui/claim_creation_page_wrapper.h"
#include "zanth_claims/ui/claim_submit_handler.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/controller_link.h"
#include "zanth_common/ui/components/field_style.h"
#include "zanth_common/ui/components/zanth_dropdown.h"
#include "zanth_common/ui/components/zanth_multi_line_text_field.h"
#include "zanth_common/ui/kit/date_time_picker_action_buttons.h"
#include "zanth_common/ui/kit/ext_wheel_date_picker.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_checkbox.h"
#include "zanth_common/ui/kit/zanth_choice_chip.h"
#include "zanth_common/ui/kit/zanth_date_picker_modal.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/kit/zanth_sheet_surface.h"
#include "zanth_common/ui/kit/zanth_typography.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/outlined_field.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/claim_forms_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/dispose_then_delete.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/clock.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace zanth::claims {

namespace {

// These code points lie in the Unicode private use area, so they have a meaning only in the
// theme's icon font and have to change together with it.
constexpr char32_t kDecreaseGlyph = 59734;
constexpr char32_t kIncreaseGlyph = 59730;
constexpr char32_t kCalendarGlyph = 59718;

// A part that is built again whenever what it shows changes; the focus stays on the control of
// the same name.
class CertificateSlot : public QWidget {
public:
    // The first build runs inside the constructor, so whatever the callback captures must be ready
    // by then.
    CertificateSlot(std::function<QWidget*()> build, QWidget* parent = nullptr) : QWidget(parent), m_build(std::move(build)) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        rebuild();
    }
    void rebuild() {
        // The name is taken before the old part is hidden, since hiding it would move the focus
        // away. A focused control without a name cannot be found again, and the focus is then not
        // restored.
        QString focused;
        if (m_shown)
            if (QWidget* f = QApplication::focusWidget(); f && m_shown->isAncestorOf(f))
                focused = f->objectName();
        // The builder returns a widget without a parent; putting it into the layout makes it a
        // child of the slot.
        QWidget* next = m_build();
        if (m_shown) {
            layout()->replaceWidget(m_shown, next);
            m_shown->hide();
            // Deletion is deferred because a rebuild can start from a control inside the old part.
            // A tap on the increase button changes the count, and that change replaces the button
            // whose handler is still running.
            m_shown->deleteLater();
        } else {
            layout()->addWidget(next);
        }
        m_shown = next;
        // The new part itself may be the named control, as with a lone dropdown, and findChild
        // looks only at descendants, so both are tried.
        if (!focused.isEmpty())
            if (QWidget* again = next->objectName() == focused ? next : next->findChild<QWidget*>(focused))
                again->setFocus();
    }

private:
    std::function<QWidget*()> m_build;
    QWidget* m_shown = nullptr;
};

// Opens on a click, Enter or Space: the read-only fields of the wheels.
class OpenOnActivate : public QObject {
public:
    // The target is the parent, so the filter is deleted along with it and callers need not keep
    // the pointer.
    OpenOnActivate(QWidget* target, std::function<void()> open) : QObject(target), m_open(std::move(open)) {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Returning true keeps the event from the target, so opening takes the place of the
        // field's own reaction.
        if (event->type() == QEvent::MouseButtonRelease) {
            m_open();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                m_open();
                return true;
            }
        }
        // Everything else passes through, including Tab, so keyboard users can still leave the
        // field.
        return false;
    }

private:
    std::function<void()> m_open;
};

// An outlined one-line field over a controller of the store.
QWidget* certificateField(KitContext& kit, TextEditingController& controller, const QString& label, const char* name,
                          bool readOnly, std::function<void()> open = {}) {
    // The returned widget is the outlined frame, while the name and the accessible name sit on the
    // inner edit. Code that needs the edit has to look for it among the frame's children.
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setAccessibleName(label);
    edit->setText(controller.text());
    auto* field = new OutlinedField(edit);
    field->setStyle(textFieldStyle(kit.theme()));
    field->setLabel(label);
    // The edit is also the link's parent, which ends the link with the field and leaves the
    // store's controller in place for the next one.
    new ControllerLink(edit, &controller, edit);
    if (readOnly) {
        edit->setReadOnly(true);
        field->setReadOnly(true);
        auto* glyph = new GlyphIcon(ZanthTheme::iconFamily(), kCalendarGlyph, 20, qcolor(kit.theme().colors().icon));
        field->setSuffix(glyph);
        // Icon and text are separate widgets, so each needs its own filter for a click on either
        // to open the wheel. With no callback given, the field is merely read-only.
        if (open) {
            new OpenOnActivate(edit, open);
            new OpenOnActivate(glyph, open);
        }
    }
    return field;
}

TextView* sectionName(KitContext& kit, const QString& caption) {
    const ZanthTheme& theme = kit.theme();
    auto* view = new TextView(caption, theme.text(TextRole::bodyMedium).withColour(qcolor(theme.pick(kClaimFormsStyle.sectionCaption))));
    view->setObjectName(QStringLiteral("WorkAndSalaryCreationPage__sectionName"));
    return view;
}

ZanthChoiceChip* chip(KitContext& kit, const QString& label, bool selected, const char* key, std::function<void()> onSelected) {
    ZanthChoiceChip::Settings s;
    s.label = label;
    s.selected = selected;
    s.onSelected = std::move(onSelected);
    auto* shown = new ZanthChoiceChip(kit, std::move(s));
    // The name lets a slot return the focus to the same chip after the rebuild that its own
    // selection causes.
    shown->setObjectName(QString::fromLatin1(key));
    shown->setAccessibleName(label);
    return shown;
}

// A section of the form under its own name, its one control flush with the column.
QWidget* section(const QString& name, QWidget* control) {
    auto* part = new QWidget;
    part->setObjectName(name);
    auto* layout = new QVBoxLayout(part);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(control);
    return part;
}

// A wheel on a card sheet over "ВЫБРАТЬ": the wheel's own settings say what each turn does, and
// the choice what is kept.
QCoro::Task<QVariant> showWheelSheet(KitContext& kit, ZanthModals& modals, const QString& sheetName, const QString& pickerName,
                                     ExtWheelDatePicker::Settings wheel, std::function<void()> choose) {
    // An ordinary function and no coroutine: it puts the sheet together at once and returns the
    // task of the modal host, so the caller's references are not kept in a suspended frame here.
    auto* body = new QWidget;
    body->setObjectName(sheetName);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, date_sheet::kTopPadding, 0, 0);
    column->setSpacing(0);
    auto* picker = new ExtWheelDatePicker(kit, std::move(wheel));
    picker->setObjectName(pickerName);
    picker->setFixedHeight(date_sheet::kPickerHeight);
    column->addWidget(picker);
    QPointer<QWidget> sheet(body);
    // The button's callback outlives this call, so it keeps a pointer to the kit and not the
    // reference parameter.
    KitContext* k = &kit;
    column->addWidget(new DateTimePickerActionButtons(kit, [sheet, choose = std::move(choose), k] {
        // The choice is stored before the sheet closes, so the value is in place when the awaiting
        // caller resumes. The guarded pointer covers a sheet that has gone by the time the choice
        // has been handled.
        choose();
        if (sheet)
            modalPop(*k, sheet, QVariant(true));
    }));
    column->addStretch(1);
    ZanthSheetSurface::Settings surface;
    surface.content = body;
    surface.shape = ZanthSheetSurface::Shape::card;
    surface.scrolls = false;
    surface.fixedHeight = 16 + date_sheet::kBodyHeight;
    return modals.showSheet(std::move(surface));
}

QWidget* row(QList<QWidget*> children, int spacing = 12) {
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* child : children)
        layout->addWidget(child);
    // The stretch at the end takes the spare width and keeps the children together on the left.
    layout->addStretch(1);
    return box;
}

} // namespace

// The key is the id as text, so a point with id 7 gets the key "7". The receiving point dropdown
// compares the same text to turn a pick back into a point, so both places must format the id
// alike.
ZanthDropdownOption RequestPickupPointDropdownOption::option(const ClaimReceivingPoint& point) {
    return {QString::number(point.id), point.namePoint + QStringLiteral(", ") + point.regionName};
}

QString RecieptFormTypeDropdownOption::label(RecieptFormType type) {
    switch (type) {
    case RecieptFormType::scanCopy:
        return QStringLiteral("Скан-копия");
    case RecieptFormType::paperCopy:
        return QStringLiteral("На бумажном носителе");
    case RecieptFormType::scanAndPaperCopy:
        return QStringLiteral("Скан-копия, На бумажном носителе");
    }
    // Reached only by a value outside the listed forms, which then has an empty label.
    return QString();
}

ZanthDropdownOption RecieptFormTypeDropdownOption::option(RecieptFormType type) {
    // Told apart by the code, though the option itself carries no id.
    return {recieptTypeStatus2String(type), label(type)};
}

// Creates the store, shows the first frame and only then binds, so that the handlers find a
// wrapper to work on. The last step asks the shared claims state to initialise, which in turn
// starts this page's store.
WorkAndSalaryCreationPage::WorkAndSalaryCreationPage(WorkAndSalaryPagesContext context, ClaimType type, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)), m_type(type) {
    setObjectName(QStringLiteral("WorkAndSalaryCreationPage"));
    WorkAndSalaryCreationLocalState::Collaborators c;
    c.repository = m_context.claims.repository;
    // Taken into a local so that the lambda carries just this pointer and does not depend on the
    // page.
    ClaimsState* claims = m_context.claims.state;
    c.claims = [claims] { return claims; };
    ClaimReceptionPointsState* points = m_context.points;
    c.points = [points] { return points; };
    c.unitGuid = m_context.claims.unitGuid;
    c.goNamed = m_context.claims.goNamed;
    m_store = new WorkAndSalaryCreationLocalState(type, std::move(c), this);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    buildFrame();
    WorkAndSalaryCreationLocalState* store = m_store;
    bind(this, store->bindableIsValid(), [this](bool) {
        if (!m_closing)
            followValidity();
    });
    // Loading marks the frame only after initialisation. Before that the skeleton already stands
    // for the wait, so the flag is held back.
    bind(this, store->bindableIsLoading(), [this, store](bool loading) {
        if (!m_closing && m_wrapper)
            m_wrapper->setLoading(loading && store->isInitialized());
    });
    // Skeleton and form are different bodies of the frame, so this change replaces the frame as a
    // whole.
    bind(this, store->bindableIsInitialized(), [this](bool) {
        if (!m_closing)
            buildFrame();
    });
    // Both properties are watched because the dialog needs the alert flag raised and loading
    // finished, and either may come last. The handler checks the full condition each time.
    if (points) {
        bind(this, points->bindableIsShowAlertDialog(), [this](bool) {
            if (!m_closing)
                maybeShowPointsDialog();
        });
        bind(this, points->bindableIsLoading(), [this](bool) {
            if (!m_closing)
                maybeShowPointsDialog();
        });
    }
    if (claims) {
        // May fire more than once; startWhenClaimsReady() lets only the first useful call through.
        bind(this, claims->bindableIsInitialized(), [this](bool) { startWhenClaimsReady(); });
        spawn(this, [claims] { return ClaimsStateManagementMixin::ensureClaimsStateInitialized(*claims); },
              "WorkAndSalaryCreationPage::ensureClaimsStateInitialized");
    }
}

// The closing flag goes up first so that bindings which fire during disposal do nothing. The store
// is then detached from the page, because QObject would otherwise delete it as a child while its
// disposal still needs it.
WorkAndSalaryCreationPage::~WorkAndSalaryCreationPage() {
    m_closing = true;
    m_store->setParent(nullptr);
    disposeThenDelete(m_store, "WorkAndSalaryCreationLocalState::dispose");
}

// Starts the store once, when the claims state is there and initialised.
void WorkAndSalaryCreationPage::startWhenClaimsReady() {
    if (m_closing || !m_context.claims.state || !m_context.claims.state->isInitialized() || m_store->stateInitStarted())
        return;
    // Set before the timer is queued, so that a second notification in the same turn cannot queue
    // a second initialisation.
    m_store->setStateInitStarted(true);
    QPointer<WorkAndSalaryCreationPage> self(this);
    // Puts the start off until the current notification has finished. The guarded pointer is
    // checked again inside, as the page may close before the timer fires.
    QTimer::singleShot(0, this, [self] {
        if (self)
            spawn(self.data(), [self] { return self->m_store->initialize(self->m_type); },
                  "WorkAndSalaryCreationLocalState::initialize");
    });
}

// Builds a complete frame from the present store state and swaps it for the old one. Text and
// choices survive because they live in the store and its controllers.
void WorkAndSalaryCreationPage::buildFrame() {
    KitContext& kit = *m_context.claims.kit;
    const bool ready = m_store->isInitialized();
    const std::optional<ClaimTypeModel> model = m_store->claimType();
    ClaimCreationPageWrapper::Settings frame;
    frame.title = QStringLiteral("Заказать справку");
    frame.buttonTitle = QStringLiteral("Отправить запрос");
    // A missing model or an empty description leaves the wrapper's default headline setting
    // untouched.
    if (model && !model->description.isEmpty())
        frame.headline = model->description;
    frame.padding = QMargins(24, 0, 24, 28);
    frame.headlinePadding = QMargins(0, 28, 0, 20);
    frame.backgroundColor = qcolor(kit.theme().colors().scaffoldBackground);
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("WorkAndSalaryCreationPage__content"));
    auto* column = new QVBoxLayout(body);
    // The skeleton gets 28 pixels of space above it, the real content none.
    column->setContentsMargins(0, ready ? 0 : 28, 0, 0);
    column->addWidget(ready ? content() : claimCreationSkeleton(kit, QMargins()));
    column->addSpacing(40);
    frame.children << body;
    // Repeats the rule of the loading binding, so that a frame built during a send shows the same
    // state as one that was already there.
    frame.isLoading = ready && m_store->isLoading();
    m_wrapper = replaceClaimFrame(m_layout, m_wrapper, new ClaimCreationPageWrapper(kit, std::move(frame), this));
    // Has to follow the swap: the new wrapper is made without a submit action and would stay that
    // way until validity next changed.
    followValidity();
}

// Defines one lambda for each section, which appends it to the column, and lets the switch at the
// end choose which of them run and in what order.
QWidget* WorkAndSalaryCreationPage::content() {
    KitContext& kit = *m_context.claims.kit;
    WorkAndSalaryCreationLocalState* store = m_store;
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    const std::optional<ClaimTypeModel> model = store->claimType();
    // Without a type model there is nothing to choose sections by, so the box stays empty.
    if (!model)
        return box;
    const ClaimType type = model->type;
    QPointer<WorkAndSalaryCreationPage> self(this);
    ClaimReceptionPointsState* points = m_context.points;

    auto receivingPoint = [&] {
        // Section lambdas run only during content(), but a slot keeps its builder for later
        // rebuilds. Builders therefore copy the store and points pointers; kit is itself a
        // reference, so capturing it binds to the kit object and not to a local.
        auto* slot = new CertificateSlot([&kit, store, points] {
            ClaimCreationPageDropdown::Settings s;
            s.hint = QStringLiteral("Место получения");
            const QList<ClaimReceivingPoint> all = points ? points->pickupPoints() : QList<ClaimReceivingPoint>();
            for (const ClaimReceivingPoint& point : all)
                s.options << RequestPickupPointDropdownOption::option(point);
            // The selected entry is made from the stored point, not looked up in the list, so it
            // does not depend on the list having been loaded.
            if (const std::optional<ClaimReceivingPoint> chosen = store->pickupPoint())
                s.value = RequestPickupPointDropdownOption::option(*chosen);
            s.isExpanded = true;
            // The handler has its own copy of the list, so ids are compared with the points that
            // this dropdown offered.
            s.onChanged = [store, all](const ZanthDropdownOption& picked) {
                std::optional<ClaimReceivingPoint> found;
                for (const ClaimReceivingPoint& point : all)
                    if (picked.key && QString::number(point.id) == *picked.key)
                        found = point;
                // A pick that matches no point clears the stored one, which differs from the
                // receipt form below, where an unknown code is ignored. If two points shared an
                // id, the later one would be taken.
                store->setPickupPoint(found);
            };
            auto* dropdown = new ClaimCreationPageDropdown(kit, std::move(s));
            dropdown->setObjectName(QStringLiteral("receivingPointKey"));
            dropdown->setAccessibleName(QStringLiteral("@idReceivingPointList"));
            return dropdown;
        });
        slot->setObjectName(QStringLiteral("WorkAndSalaryCreationPage__receivingPoint"));
        // The points are loaded apart from the form, so the list may arrive or change after the
        // dropdown is on screen. Without this binding it would keep the options it was built with.
        if (points)
            bind(slot, points->bindablePickupPoints(), [slot](const QList<ClaimReceivingPoint>&) { slot->rebuild(); });
        bind(slot, store->bindablePickupPoint(), [slot](const std::optional<ClaimReceivingPoint>&) { slot->rebuild(); });
        column->addWidget(slot);
    };
    // Uses a plain section and no slot: options, value and the disabled state are read from the
    // store once, when the content is built.
    auto recieptForm = [&] {
        ClaimCreationPageDropdown::Settings s;
        s.hint = QStringLiteral("Форма получения");
        for (RecieptFormType form : {RecieptFormType::scanCopy, RecieptFormType::paperCopy, RecieptFormType::scanAndPaperCopy})
            s.options << RecieptFormTypeDropdownOption::option(form);
        if (const std::optional<RecieptFormType> chosen = store->recieptForm())
            s.value = RecieptFormTypeDropdownOption::option(*chosen);
        s.isExpanded = true;
        s.isDisabled = !store->isWorkCertificateCategory();
        // Both a missing key and an unreadable code leave the stored form as it was.
        s.onChanged = [store](const ZanthDropdownOption& picked) {
            if (picked.key)
                if (const std::optional<RecieptFormType> form = recieptFormFromCode(*picked.key))
                    store->setRecieptForm(form);
        };
        auto* dropdown = new ClaimCreationPageDropdown(kit, std::move(s));
        dropdown->setObjectName(QStringLiteral("recieptFormKey"));
        dropdown->setAccessibleName(QStringLiteral("@idReceiptFormList"));
        column->addWidget(section(QStringLiteral("WorkAndSalaryCreationPage__recieptForm"), dropdown));
    };
    // The number and both buttons are built together, because a new count can also change which of
    // the buttons is active.
    auto copiesCount = [&] {
        auto* slot = new CertificateSlot([&kit, store] {
            auto* part = new QWidget;
            auto* l = new QVBoxLayout(part);
            l->setContentsMargins(0, 0, 0, 0);
            l->setSpacing(8);
            l->addWidget(sectionName(kit, QStringLiteral("кол-во экземпляров")));
            auto button = [&kit](char32_t glyph, bool enabled, std::function<void()> onTap, const char* name, const QString& label) {
                ZanthIconButton::Settings s;
                s.icon = glyph;
                s.size = 40;
                s.greyBorder = true;
                s.semanticLabel = label;
                // At a limit the button gets no action and a muted icon. With the count at its
                // minimum, for instance, the decrease button is shown but has nothing to call.
                if (enabled)
                    s.onTap = std::move(onTap);
                else
                    s.iconColour = qcolor(kit.theme().pick(kClaimFormsStyle.sectionCaption));
                auto* b = new ZanthIconButton(kit, std::move(s));
                b->setObjectName(QString::fromLatin1(name));
                b->setAccessibleName(label);
                return b;
            };
            auto* number = new TextView(QString::number(store->count()), kit.theme().text(TextRole::titleMedium));
            number->setObjectName(QStringLiteral("WorkAndSalaryCreationPage__count"));
            // A bare digit would tell a screen reader user little, so the caption is repeated in
            // the accessible name.
            number->setAccessibleName(QStringLiteral("кол-во экземпляров ") + QString::number(store->count()));
            l->addWidget(row({button(kDecreaseGlyph, !store->isMinCopiesCount(), [store] { store->decreaseCount(); },
                                     "decreaseCountKey", QStringLiteral("Меньше экземпляров")),
                              number,
                              button(kIncreaseGlyph, !store->isMaxCopiesCount(), [store] { store->increaseCount(); },
                                     "increaseCountKey", QStringLiteral("Больше экземпляров"))},
                             16));
            return part;
        });
        slot->setObjectName(QStringLiteral("WorkAndSalaryCreationPage__copiesCount"));
        // The buttons only change the store; this binding is what brings the new number to the
        // screen.
        bind(slot, store->bindableCount(), [slot](int) { slot->rebuild(); });
        column->addWidget(slot);
    };
    auto divider = [&] { column->addWidget(new ZanthDivider(kit)); };
    auto personnelOptions = [&] {
        auto* part = new QWidget;
        part->setObjectName(QStringLiteral("WorkAndSalaryCreationPage__personnelOptions"));
        auto* l = new QVBoxLayout(part);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(4);
        l->addWidget(sectionName(kit, QStringLiteral("Что нужно указать")));
        // Pairs each option's readable property with the store method that changes it, so one loop
        // can wire them all. A new option needs one more entry in the list.
        struct Flag {
            QString title;
            const char* key;
            QBindable<bool> value;
            void (WorkAndSalaryCreationLocalState::*change)(std::optional<bool>);
        };
        const QList<Flag> flags{
            {QStringLiteral("Оклад"), "SalaryCheckBoxKey", store->bindableNoteSalary(), &WorkAndSalaryCreationLocalState::changeNoteSalary},
            {QStringLiteral("Период отпуска"), "VacationCheckBoxKey", store->bindableNoteVacation(),
             &WorkAndSalaryCreationLocalState::changeNoteVacation},
            {QStringLiteral("Адрес места работы"), "jobAddressCheckBoxKey", store->bindableNoteJobAddress(),
             &WorkAndSalaryCreationLocalState::changeNoteJobAddress},
            {QStringLiteral("Дата начала работы и стаж"), "ExperienceCheckBoxKey", store->bindableNoteExperience(),
             &WorkAndSalaryCreationLocalState::changeNoteExperience},
        };
        for (const Flag& flag : flags) {
            // Copied out of the entry because the callbacks live on after the local list is
            // destroyed. The QBindable is a handle to the store's property, so its copy still
            // reads the current value.
            const auto change = flag.change;
            QBindable<bool> value = flag.value;
            ZanthCheckbox::Settings box;
            box.value = value.value();
            box.shape = ZanthCheckboxShape::roundedRectangle;
            box.semanticLabelCheckbox = flag.title;
            box.onChanged = [store, change](bool checked) { (store->*change)(checked); };
            auto* checkbox = new ZanthCheckbox(kit, std::move(box));
            checkbox->setObjectName(QString::fromLatin1(flag.key));
            checkbox->setAccessibleName(flag.title);
            // The store remains the source of the tick: the box and the tile both write to it, and
            // the result returns here. That keeps the box right when the change came from a tap on
            // the tile.
            bind(checkbox, value, [checkbox](bool checked) { checkbox->setValue(checked); });
            ZanthListTile::Settings tile;
            tile.title = flag.title;
            tile.leading = checkbox;
            // The value is read at the moment of the tap, not when the tile is made, so repeated
            // taps alternate: false gives true, and the next tap gives false.
            tile.onTap = [store, change, value] { (store->*change)(!value.value()); };
            l->addWidget(new ZanthListTile(kit, std::move(tile)));
        }
        column->addWidget(part);
    };
    auto reasonInput = [&] {
        ZanthMultiLineTextField::Settings s;
        s.hint = QStringLiteral("Комментарий (Необязательно)");
        s.minLines = 1;
        s.semanticLabel = QStringLiteral("Комментарий (Необязательно)");
        // The text lives in the store's controller, so no change handler is needed and a new frame
        // shows what was typed before.
        auto* field = new ZanthMultiLineTextField(kit, store->descriptionController(), std::move(s));
        field->setObjectName(QStringLiteral("reasonFieldKey"));
        column->addWidget(section(QStringLiteral("WorkAndSalaryCreationPage__reasonInput"), field));
    };
    // Brings its own divider, which is why the work book case in the switch does not call one.
    auto instructions = [&] {
        divider();
        column->addWidget(sectionName(kit, QStringLiteral("Как получить")));
        const QString text =
            QStringLiteral("Уважаемый коллега!\n\nДля Вашего удобства - услуга по предоставлению сведений о Вашей трудовой "
                           "деятельности в формате Электронной трудовой книжки также доступна Вам в личном кабинете "
                           "сервиса \"Госуслуги\".\n\nСведения готовит ПФР РФ с подписанием усиленной квалицированной "
                           "подписью, доступен к использованию в режиме 24/7 и не требует заверения Работодателем.\n");
        const ZanthTheme& theme = kit.theme();
        auto* view = new TextView(text, theme.text(TextRole::bodyMedium).withColour(qcolor(theme.pick(kClaimFormsStyle.instructions))));
        view->setObjectName(QStringLiteral("WorkAndSalaryCreationPage__receiveInstractions"));
        view->setAccessibleName(QStringLiteral("@idDescription"));
        column->addWidget(view);
    };
    auto yearChips = [&] {
        auto* slot = new CertificateSlot([&kit, store] {
            // Read anew at each rebuild, in local time, so both chips follow the calendar year of
            // the user.
            const int current = clock::now().toLocalTime().date().year();
            auto pick = [store](int year) {
                return [store, year] {
                    // setYear() changes the stored year, to which this slot is bound, and
                    // saveYear() then writes the field. The slot may thus be rebuilt between the
                    // two calls; the handler can still finish because the old chip is only deleted
                    // later and the captures are copies.
                    store->setYear(year);
                    store->saveYear();
                };
            };
            // With 2025 as the current year, a stored 2025 selects the first chip and 2024 the
            // second, as 2024 + 1 is 2025. A stored 2022, picked on the wheel, selects neither.
            return row({chip(kit, QStringLiteral("За текущий год"), store->year() == current, "currentYearChipKey", pick(current)),
                        chip(kit, QStringLiteral("За прошедший год"), store->year() + 1 == current, "nextYearChipKey",
                             pick(current - 1))});
        });
        slot->setObjectName(QStringLiteral("WorkAndSalaryCreationPage__intervalChips"));
        bind(slot, store->bindableYear(), [slot](int) { slot->rebuild(); });
        column->addWidget(slot);
    };
    // Read-only: the year comes from the chips or the wheel, and the field shows what saveYear()
    // wrote to the controller.
    auto yearInput = [&] {
        QWidget* field = certificateField(kit, store->yearController(), QStringLiteral("Год"), "ndflYearTextFieldKey", true, [self] {
            if (self)
                spawn(self.data(), self->openYearPicker(), "WorkAndSalaryCreationPage::openYearPicker");
        });
        column->addWidget(section(QStringLiteral("WorkAndSalaryCreationPage__yearInput"), field));
    };
    auto fioInput = [&] {
        QWidget* field = certificateField(kit, store->fioController(), QStringLiteral("ФИО ребёнка"), "fioKidFieldKey", false);
        // certificateField() returns the outer frame, so the edit is looked up inside it.
        if (auto* edit = field->findChild<QLineEdit*>())
            edit->setPlaceholderText(QString());
        column->addWidget(section(QStringLiteral("WorkAndSalaryCreationPage__fioInput"), field));
    };
    auto kidBirthDate = [&] {
        QWidget* field = certificateField(kit, store->kidBirthDateController(), QStringLiteral("Дата рождения ребёнка"),
                                          "dateKidBirthTextFieldKey", true, [self] {
                                              if (self)
                                                  spawn(self.data(), self->openBirthDatePicker(),
                                                        "WorkAndSalaryCreationPage::openBirthDatePicker");
                                          });
        column->addWidget(section(QStringLiteral("WorkAndSalaryCreationPage__kidBirthDate"), field));
    };
    // Only the chips are in the slot; the caption never changes and stays outside it. A stored
    // interval other than 3 or 6 leaves both chips unselected.
    auto monthChips = [&] {
        column->addWidget(sectionName(kit, QStringLiteral("Период")));
        auto* slot = new CertificateSlot([&kit, store] {
            return row({chip(kit, QStringLiteral("За 3 месяца"), store->selectedMonthInterval() == 3, "intervalChipFor3MonthKey",
                             [store] { store->changeMonthInterval(3); }),
                        chip(kit, QStringLiteral("За 6 месяцев"), store->selectedMonthInterval() == 6, "intervalChipFor6MonthKey",
                             [store] { store->changeMonthInterval(6); })});
        });
        slot->setObjectName(QStringLiteral("WorkAndSalaryCreationPage__monthIntervalChips"));
        bind(slot, store->bindableSelectedMonthInterval(), [slot](int) { slot->rebuild(); });
        column->addWidget(slot);
    };

    // The comma operator evaluates from left to right, so the order of the calls is the order of
    // the sections on the page.
    switch (type) {
    case ClaimType::personnelReference:
        receivingPoint(), recieptForm(), copiesCount(), divider(), personnelOptions(), reasonInput();
        break;
    case ClaimType::workBook:
        receivingPoint(), recieptForm(), copiesCount(), instructions();
        break;
    case ClaimType::ndfl2:
        receivingPoint(), recieptForm(), copiesCount(), divider(), yearChips(), yearInput();
        break;
    case ClaimType::childCare:
    case ClaimType::birthAllowance:
        fioInput(), kidBirthDate(), receivingPoint(), recieptForm();
        break;
    case ClaimType::socialProtection:
        receivingPoint(), recieptForm(), divider(), monthChips();
        break;
    // Other types add no section and give an empty form body.
    default:
        break;
    }
    return box;
}

// Opens the wheel for the year. It returns at once without a modal host, so the field then does
// nothing when activated.
QCoro::Task<void> WorkAndSalaryCreationPage::openYearPicker() {
    ZanthModals* modals = m_context.claims.modals;
    if (!modals)
        co_return;
    // The sheet's callbacks may come after the page has closed, so they reach the store through a
    // guarded pointer and do nothing once it is gone.
    QPointer<WorkAndSalaryCreationLocalState> alive(m_store);
    const int current = clock::now().toLocalTime().date().year();
    ExtWheelDatePicker::Settings wheel;
    // Only the year counts in this mode; the first of January completes a valid date.
    wheel.initialDateTime = QDateTime(QDate(m_store->year(), 1, 1), QTime(0, 0));
    wheel.mode = ExtWheelDatePickerMode::year;
    // Offers the current year and the five before it: in 2025 that is 2020 to 2025, six years in
    // all.
    wheel.minimumYear = current - 5;
    wheel.maximumYear = current;
    // Every turn reaches the store; only "ВЫБРАТЬ" writes the field.
    wheel.onDateTimeChanged = [alive](const QDateTime& value) {
        if (alive)
            alive->setYear(value.date().year());
    };
    auto showing = showWheelSheet(*m_context.claims.kit, *modals, QStringLiteral("ndflYearSheet"),
                                  QStringLiteral("ndflDatePickerKey"), std::move(wheel), [alive] {
                                      if (alive)
                                          alive->saveYear();
                                  });
    co_await std::move(showing);
}

// Works like the year wheel: turning changes the stored date, and only the choice calls
// saveKidBirthDate().
QCoro::Task<void> WorkAndSalaryCreationPage::openBirthDatePicker() {
    ZanthModals* modals = m_context.claims.modals;
    if (!modals)
        co_return;
    QPointer<WorkAndSalaryCreationLocalState> alive(m_store);
    const int current = clock::now().toLocalTime().date().year();
    ExtWheelDatePicker::Settings wheel;
    wheel.initialDateTime = QDateTime(m_store->kidBirthDate().date(), QTime(0, 0));
    wheel.mode = ExtWheelDatePickerMode::date;
    // The range goes back eighteen calendar years, so in 2025 it begins with 2007. It is set by
    // year alone, without regard to day and month.
    wheel.minimumYear = current - 18;
    wheel.maximumYear = current;
    wheel.onDateTimeChanged = [alive](const QDateTime& value) {
        // Invalid dates are dropped. A valid one is stored as midnight UTC and read back above
        // through date() with no zone conversion, so 5 March stays 5 March whatever the local
        // zone.
        if (alive && value.date().isValid())
            alive->setKidBirthDate(QDateTime(value.date(), QTime(0, 0), Qt::UTC));
    };
    auto showing = showWheelSheet(*m_context.claims.kit, *modals, QStringLiteral("dateKidBirthSheet"),
                                  QStringLiteral("dateKidBirthDatePickerKey"), std::move(wheel), [alive] {
                                      if (alive)
                                          alive->saveKidBirthDate();
                                  });
    co_await std::move(showing);
}

// Gives the frame a submit action only while the store is initialised and valid, and an empty
// function otherwise. It runs on each validity change and after each new frame.
void WorkAndSalaryCreationPage::followValidity() {
    if (!m_wrapper)
        return;
    QPointer<WorkAndSalaryCreationPage> self(this);
    m_wrapper->setOnSubmit(m_store->isInitialized() && m_store->isValid()
                               ? std::function<void()>([self] {
                                     if (self)
                                         spawn(self.data(), self->send(), "WorkAndSalaryCreationPage::send");
                                 })
                               : std::function<void()>());
}

// Asks for the dialog only if there are no points, loading has ended, the alert flag is up and no
// dialog is open. It may be called at any time, as a failed condition simply ends it.
void WorkAndSalaryCreationPage::maybeShowPointsDialog() {
    ClaimReceptionPointsState* points = m_context.points;
    if (!points || !points->pickupPoints().isEmpty() || points->isLoading() || !points->isShowAlertDialog() ||
        m_pointsDialogShowing)
        return;
    // Lowered before the dialog is queued, so each raised flag leads to one dialog. The change may
    // call this method again through the binding, and that call stops at the lowered flag.
    points->setShowAlertDialog(false);
    QPointer<WorkAndSalaryCreationPage> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            spawn(self.data(), self->showPointsDialog(), "WorkAndSalaryCreationPage::showPointsDialog");
    });
}

// Waits for the answer, then either leaves the form or loads the points again.
QCoro::Task<void> WorkAndSalaryCreationPage::showPointsDialog() {
    ZanthModals* modals = m_context.claims.modals;
    ClaimReceptionPointsState* points = m_context.points;
    if (!modals || !points)
        co_return;
    QPointer<WorkAndSalaryCreationPage> self(this);
    // Set before the first wait, so that notifications arriving while the dialog is open cannot
    // start another.
    m_pointsDialogShowing = true;
    ZanthAlertDialog::Settings d;
    d.title = QStringLiteral("Произошла ошибка");
    d.description = QStringLiteral("Не удалось загрузить адреса пунктов выдачи заявок");
    d.level = AlertLevel::error;
    d.format = AlertFormat::singleButton;
    d.confirmText = QStringLiteral("Повторить попытку");
    d.barrierDismissible = false;
    auto showing = showFormAlert(*m_context.claims.kit, *modals, std::move(d), QStringLiteral("ReceptionPointsFailedDialog"));
    const bool retry = co_await std::move(showing);
    // The page may have closed during the wait, so no member is touched before this check.
    if (!self)
        co_return;
    // Cleared before the reload, so that a failure there is able to bring the dialog up again.
    m_pointsDialogShowing = false;
    if (!retry) {
        // The cross or Escape: the form cannot be sent without a point, so it goes as well.
        if (m_context.claims.back)
            m_context.claims.back();
        co_return;
    }
    QPointer<ClaimReceptionPointsState> alive(points);
    auto refreshing = points->refresh(m_type);
    co_await std::move(refreshing);
    // Checks once more after the reload. If the bindings have already queued a dialog, they have
    // also lowered the flag, and this call does nothing.
    if (self)
        maybeShowPointsDialog();
}

// Submits the order, shows the outcome and finally resets the store. The store pointer is used
// after a wait only when the page is known to exist, since the page's destructor disposes of the
// store.
QCoro::Task<void> WorkAndSalaryCreationPage::send() {
    QPointer<WorkAndSalaryCreationPage> self(this);
    WorkAndSalaryCreationLocalState* store = m_store;
    // A second press during a running submission ends here and sends nothing.
    if (store->isLoading())
        co_return;
    auto submitting = store->submit();
    co_await std::move(submitting);
    if (!self)
        co_return;
    // The result is taken into locals of the coroutine, so claim and error remain available for as
    // long as the handler needs them.
    const ClaimPtr claim = store->payloadClaim();
    const QString error = store->error();
    // The handler is a local as well and stays in the coroutine frame until the task it returned
    // has finished.
    const ClaimSubmitHandlerMixin handler({{m_context.claims.kit, m_context.claims.modals, m_context.claims.state},
                                           m_context.claims.state, m_context.claims.popUntilRoute});
    auto handling = handler.handleClaimCreationSubmit(claim, error);
    co_await std::move(handling);
    // Handling the result may have closed the page, hence the second check. Clearing comes last so
    // that the store keeps the outcome while it is being shown.
    if (self)
        store->clearState();
}

} // namespace zanth::claims
