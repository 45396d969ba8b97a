/*
 * Builds the form for one claim type as a column of sections and keeps it in step with the form's
 * store. The constructor makes the store, hands it to the base page and binds the properties that
 * decide the layout. A change in one of them goes through scheduleSections(), which waits for the
 * event loop, and then rebuildSections(), which throws the old sections away and calls
 * addSections() again. Controls write straight to the store and hold no form state of their own,
 * so a rebuild loses no input. Object names carry the keyboard focus from an old section to its
 * replacement, so they must stay stable between builds.
 */
#include "supply_claim_creation_page.h"

#include "zanth_claims/forms/stores/supply_claim_creation_local_state.h"
#include "zanth_claims/stores/claim_creation_local_state.h"
#include "zanth_claims/stores/claims_state.h"
#include "zanth_claims/ui/claim_creation_page_dropdown.h"
#include "zanth_claims/ui/claim_creation_page_wrapper.h"
#include "zanth_claims/ui/claim_skeleton.h"
#include "zanth_claims/ui/claim_submit_handler.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/zanth_date_picker.h"
#include "zanth_common/ui/components/zanth_dropdown.h"
#include "zanth_common/ui/components/zanth_text_field.h"
#include "zanth_common/ui/components/zanth_text_field_long.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_count_select.h"
#include "zanth_common/ui/kit/zanth_date_picker_modal.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/clock.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::claims {

namespace {

// Passed by name to themedText, so it takes the theme as an argument and keeps no colour of its
// own.
TextStyle greyCaption(const ZanthTheme& theme) {
    return theme.text(TextRole::bodyMedium).withColour(QColor::fromRgba(theme.colors().mutedOrLight));
}

// A titled list of a vacancy's points, each behind a small green bullet; nothing for no points.
QWidget* buildListSection(KitContext& kit, const QString& title, const std::optional<QStringList>& list,
                          QWidget* parent) {
    // The box is returned even when there are no points, so callers can add the result to a layout
    // without a null check. An absent list and an empty one both give a bare box with no title.
    auto* box = new QWidget(parent);
    if (!list || list->isEmpty())
        return box;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(themedText(kit, title, greyCaption, box));
    for (const QString& point : *list) {
        auto* row = new QWidget(box);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        // Aligned to the top so that the bullet stays beside the first line of a point that wraps
        // over several.
        line->addWidget(themedText(kit, QStringLiteral("●"), [](const ZanthTheme& theme) {
            return theme.text(TextRole::bodySmall).withColour(QColor::fromRgba(theme.colors().accentText));
        }, row), 0, Qt::AlignTop);
        auto* text = themedText(kit, point, [](const ZanthTheme& theme) { return theme.text(TextRole::bodyMedium); }, row);
        // The stretch gives the text all the width that the bullet leaves.
        line->addWidget(text, 1);
        column->addWidget(row);
    }
    return box;
}

// A free function because it runs while the base class is being initialised, when no member of the
// page exists yet. It works from the context alone.
SupplyClaimCreationLocalState* newSupplyStore(const ClaimsPagesContext& context, ClaimType type) {
    SupplyClaimCreationLocalState::Collaborators c;
    c.repository = context.repository;
    // Copied to a local so that the lambda holds the pointer by value. Capturing the context
    // reference would leave the store with a reference to a constructor argument that is soon
    // gone.
    ClaimsState* claims = context.state;
    c.claims = [claims] { return claims; };
    c.unitGuid = context.unitGuid;
    c.unitName = context.unitName;
    c.goNamed = context.goNamed;
    return new SupplyClaimCreationLocalState(type, std::move(c));
}

// The widgets of a section that Tab stops at, in the order they were made.
QList<QWidget*> tabStops(QWidget* section) {
    // The section itself comes before its descendants, which findChildren returns from every
    // depth. The test is on the TabFocus bit: Qt::StrongFocus contains it and counts,
    // Qt::ClickFocus does not.
    QList<QWidget*> stops;
    if (section->focusPolicy() & Qt::TabFocus)
        stops << section;
    for (QWidget* w : section->findChildren<QWidget*>())
        if (w->focusPolicy() & Qt::TabFocus)
            stops << w;
    return stops;
}

} // namespace

// The base class is initialised first and receives the new store, so formStore() can be read back
// for m_store. The static_cast holds because newSupplyStore made that very object.
SupplyClaimCreationPage::SupplyClaimCreationPage(ClaimsPagesContext context, ClaimType type, QWidget* parent)
    : ClaimFormPage(context, newSupplyStore(context, type), {}, parent), m_type(type),
      m_store(static_cast<SupplyClaimCreationLocalState*>(formStore())) {
    setObjectName(QStringLiteral("SupplyClaimCreationPage"));
    startForm();
    // What decides which sections stand and what their lists offer.
    const auto follow = [this](auto&&...) {
        // One generic lambda serves bindables of different value types, since it ignores the value
        // and lets addSections() read the store afresh. Nothing is scheduled once the page is
        // closing.
        if (!closing())
            scheduleSections();
    };
    SupplyClaimCreationLocalState* store = m_store;
    bind(this, store->bindablePayingSystemTypeOption(), follow);
    bind(this, store->bindablePayingCardTypeOption(), follow);
    bind(this, store->bindablePayingCardCurrencyTypeOption(), follow);
    bind(this, store->bindablePayingCardTypeOptions(), follow);
    bind(this, store->bindablePayingCardCurrencyTypeOptions(), follow);
    bind(this, store->bindableIsPayingCardsLoading(), follow);
    bind(this, store->bindableIsCurrenciesLoading(), follow);
    bind(this, store->bindablePromoCategoryOption(), follow);
    bind(this, store->bindableVacancyOption(), follow);
    bind(this, store->bindableIsCommentAvailable(), follow);
    // The counter reads the amount only when it is made, so a new amount has to rebuild the
    // sections for the number to be passed on.
    bind(this, store->bindableAmount(), follow);
    // The payment system is not changed while its claim is being sent.
    if (type == ClaimType::payingCard)
        bind(this, store->bindableIsLoading(), follow);
}

QString SupplyClaimCreationPage::headline() const {
    return m_store->claimType() ? m_store->claimType()->description : QString();
}

// Builds the whole column anew from the present store. Lowering the pending flag first cancels a
// rebuild already queued, because its timer checks the flag before acting.
QWidget* SupplyClaimCreationPage::content() {
    m_sectionsPending = false;
    m_sections = new QWidget;
    m_sections->setObjectName(QStringLiteral("SupplyClaimCreationPage__sections"));
    auto* column = new QVBoxLayout(m_sections);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    addSections(column, m_sections);
    // Raised only after addSections() has run, so autofocus applies to the first build. It is
    // never lowered again, which keeps later builds from pulling the focus to the first field.
    m_sectionsShown = true;
    return m_sections;
}

// Does nothing before content() has made the container, or while a rebuild is already waiting.
// Three properties changing in one turn therefore queue one timer.
void SupplyClaimCreationPage::scheduleSections() {
    if (!m_sections || m_sectionsPending)
        return;
    m_sectionsPending = true;
    QPointer<SupplyClaimCreationPage> self(this);
    // After the current event: a dropdown's own pick is what changes the store, and the
    // dropdown must outlive its callback. Several changes of one turn rebuild once.
    QTimer::singleShot(0, this, [self] {
        // The flag is tested again because content() or a direct call of rebuildSections() may
        // have done the work in the meantime.
        if (self && self->m_sectionsPending)
            self->rebuildSections();
    });
}

// The flag falls before the early return, so a skipped rebuild does not block later scheduling.
// The method is public and runs at once, so the focus has to be noted before any old section is
// hidden.
void SupplyClaimCreationPage::rebuildSections() {
    m_sectionsPending = false;
    if (!m_sections || closing())
        return;
    // The control the user is on keeps the focus across the rebuild: its section found again by
    // its name, and in it the control found down the same names (a counter's button).
    QWidget* focus = QApplication::focusWidget();
    QString section;
    QStringList path; // the names from the section down to the control
    if (focus && m_sections->isAncestorOf(focus)) {
        QWidget* top = focus;
        // Climbs until it reaches the direct child of the container, which is the section;
        // isAncestorOf has already shown that the container lies on this chain. For a button
        // inside the counter, the section is SupplyClaimCreationPage__amount and the path lists
        // the named widgets below it, outermost first. If the focus is on the section itself, the
        // path stays empty.
        while (top->parentWidget() != m_sections) {
            if (!top->objectName().isEmpty())
                path.prepend(top->objectName());
            top = top->parentWidget();
        }
        section = top->objectName();
    }
    auto* column = static_cast<QVBoxLayout*>(m_sections->layout());
    // takeAt() hands the layout item over, so it is deleted here, while the widget is a separate
    // object. The widget is hidden at once to keep it from showing beside its replacement, and
    // deleted later because one of its own handlers may still be running.
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    addSections(column, m_sections);
    // Either the focus was elsewhere or its section has no name, so the focus is left alone.
    if (section.isEmpty())
        return;
    // Walks the layout and not the container's children: the old sections are still children until
    // their deferred deletion and bear the same names. If the section is no longer part of the
    // form, the loop ends without moving the focus.
    for (int i = 0; i < column->count(); ++i) {
        QWidget* again = column->itemAt(i)->widget();
        if (!again || again->objectName() != section)
            continue;
        QWidget* inner = again;
        // Follows the names as deep as they still exist. When one is missing, the search stops at
        // the last widget found and the focus goes to the nearest remaining place.
        for (const QString& name : path) {
            QWidget* next = inner->findChild<QWidget*>(name);
            if (!next)
                break;
            inner = next;
        }
        // The first Tab stop within the found widget gets the focus; with none there, the section
        // itself is asked to take it.
        const QList<QWidget*> stops = tabStops(inner);
        (stops.isEmpty() ? again : stops.front())->setFocus(Qt::OtherFocusReason);
        return;
    }
}

// Makes a dropdown from store values but does not add it to the column; the caller does that. It
// reports picks through onChanged and is replaced when the store's change leads to a rebuild.
QWidget* SupplyClaimCreationPage::dropdown(const char* name, const QString& hint,
                                           const QList<ClaimModelDropdownOption>& options,
                                           const std::optional<ClaimModelDropdownOption>& value,
                                           std::function<void(std::optional<ClaimModelDropdownOption>)> onChanged,
                                           bool disabled, bool expanded, QWidget* parent) {
    ClaimCreationPageDropdown::Settings s;
    s.hint = hint;
    for (const ClaimModelDropdownOption& option : options)
        s.options << option.option();
    // A choice the list no longer offers shows as none.
    if (value && options.contains(*value))
        s.value = value->option();
    s.isExpanded = expanded;
    s.isDisabled = disabled;
    // The callback keeps its own copy of the options, so a pick is matched against the list that
    // was on show even if the store has since loaded another. A pick that matches nothing is
    // dropped and the store keeps its value.
    s.onChanged = [options, onChanged = std::move(onChanged)](const ZanthDropdownOption& pick) {
        if (const auto option = ClaimModelDropdownOption::picked(options, pick))
            onChanged(option);
    };
    auto* row = new ClaimCreationPageDropdown(*m_context.kit, std::move(s), parent);
    // rebuildSections() finds the replacement by this name, so it has to be unique within the
    // column.
    row->setObjectName(QString::fromLatin1(name));
    row->setAccessibleName(hint);
    return row;
}

QWidget* SupplyClaimCreationPage::amountSection(QWidget* parent) {
    KitContext& kit = *m_context.kit;
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("SupplyClaimCreationPage__amount"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(themedText(kit, m_store->amountLabel(), greyCaption, box));
    SupplyClaimCreationLocalState* store = m_store;
    // A new count goes to the store, whose bindable schedules a rebuild. That runs after the
    // current event, so this counter is still there when its callback returns.
    auto* counter = new ZanthCountSelect(kit, store->amount(), 1, [store](int value) { store->setAmount(value); }, box);
    counter->setAccessibleName(m_store->amountLabel());
    column->addWidget(counter, 0, Qt::AlignLeft);
    return box;
}

// Appends the sections for the present store state and removes nothing, so the column must be
// empty on entry. The helper lambdas capture by reference and are used only during this call;
// callbacks given to widgets capture the store pointer by value instead.
void SupplyClaimCreationPage::addSections(QVBoxLayout* column, QWidget* box) {
    KitContext& kit = *m_context.kit;
    SupplyClaimCreationLocalState* store = m_store;
    const auto textField = [&](const char* name, const QString& label, ZanthTextFieldStateLocal& state, bool readOnly,
                               bool autofocus) {
        ZanthTextField::Settings s;
        s.label = label;
        s.readOnly = readOnly;
        // Only the form's first fields take the focus: a rebuild leaves it where the user is.
        s.autofocus = autofocus && !m_sectionsShown;
        s.semanticLabel = label;
        s.maxLines = 1;
        auto* field = new ZanthTextField(kit, state, s, box);
        field->setObjectName(QString::fromLatin1(name));
        field->setAccessibleName(label);
        column->addWidget(field);
    };
    const auto longField = [&](const char* name, const QString& hint, ZanthTextFieldStateLocal& state, bool autofocus) {
        ZanthTextField_long::Settings s;
        s.hint = hint;
        s.minLines = 5;
        s.maxLines = 5;
        s.maxLength = kClaimLongTextLimit;
        s.showLengthLine = true;
        s.autofocus = autofocus && !m_sectionsShown;
        auto* field = new ZanthTextField_long(kit, state, s, box);
        field->setObjectName(QString::fromLatin1(name));
        field->setAccessibleName(hint);
        column->addWidget(field);
    };

    // Stands first for every type and is read-only, so it never asks for the focus.
    textField("SupplyClaimCreationPage__vspNumber", QStringLiteral("Наименование ВСП"), store->vspNameState(), true, false);
    // A name of blanks alone counts as missing, as trimming leaves it empty. The card and promo
    // types hold back their further fields until there is a name.
    const bool hasUnitName = !store->vspNameState().text().trimmed().isEmpty();
    switch (m_type) {
    case ClaimType::businessCard:
        textField("SupplyClaimCreationPage__address", QStringLiteral("Адрес"), store->addressState(), false, true);
        break;
    case ClaimType::trip: {
        textField("SupplyClaimCreationPage__tripFrom", QStringLiteral("Откуда"), store->tripFromState(), false, true);
        textField("SupplyClaimCreationPage__tripTo", QStringLiteral("Куда"), store->tripToState(), false, false);
        ZanthDatePicker::Settings picker;
        picker.label = QStringLiteral("Дата и время поездки");
        picker.mode = ExtWheelDatePickerMode::dateAndTime;
        picker.value = store->tripDateTime();
        // The limit is the start of today, not the present moment: at 15:40 the minimum is 00:00
        // of the same day.
        picker.minimumDate = QDateTime(clock::now().date(), QTime(0, 0));
        KitContext* kitPtr = m_context.kit;
        ZanthModals* modals = m_context.modals;
        // Without a modal host the callback stays unset. The lambda takes plain pointers because
        // it outlives this call.
        if (modals)
            picker.showDatePickerModal = [kitPtr, modals](QWidget*, std::optional<QDateTime> value, QDateTime minimum,
                                                          ExtWheelDatePickerMode mode) {
                return showDatePickerModal(*kitPtr, *modals, value, minimum, mode);
            };
        picker.onChanged = [store](std::optional<QDateTime> picked) { store->setTripDateTime(std::move(picked)); };
        auto* date = new ZanthDatePicker(kit, std::move(picker), box);
        // The picker shows what it is given: the store's value goes back to it.
        QPointer<ZanthDatePicker> shown(date);
        date->setObjectName(QStringLiteral("SupplyClaimCreationPage__tripDateTime"));
        date->setAccessibleName(QStringLiteral("Дата и время поездки"));
        column->addWidget(date);
        // The trip date is not among the properties that rebuild the form, so the picker is
        // updated in place here. A pick goes to setTripDateTime() and comes back through this
        // binding.
        bind(date, store->bindableTripDateTime(), [shown](const std::optional<QDateTime>& value) {
            if (shown)
                shown->setValue(value);
        });
        column->addWidget(amountSection(box));
        break;
    }
    // The payment system is offered at once; card type, currency and amount appear only when it is
    // chosen and the unit has a name. The first dropdown is disabled while the store is loading,
    // which is why the constructor binds that property for this type alone.
    case ClaimType::payingCard:
        column->addWidget(dropdown("SupplyClaimCreationPage__payingSystem", QStringLiteral("Платежная система"),
                                   store->subtypeOptions(ClaimSubtype::payingSystem), store->payingSystemTypeOption(),
                                   [store](auto option) { store->setPayingSystemTypeOption(std::move(option)); },
                                   store->isLoading(), false, box));
        if (hasUnitName && store->payingSystemTypeOption()) {
            column->addWidget(dropdown("SupplyClaimCreationPage__payingCard", QStringLiteral("Вид карты"),
                                       store->payingCardTypeOptions(), store->payingCardTypeOption(),
                                       [store](auto option) { store->setPayingCardTypeOption(std::move(option)); },
                                       store->isPayingCardsLoading(), true, box));
            // Currency depends on the card type: with no card chosen it is disabled, with a card
            // chosen and currencies loading it is still disabled, and once they have loaded it
            // opens.
            column->addWidget(dropdown("SupplyClaimCreationPage__currency", QStringLiteral("Валюта"),
                                       store->payingCardCurrencyTypeOptions(), store->payingCardCurrencyTypeOption(),
                                       [store](auto option) { store->setPayingCardCurrencyTypeOption(std::move(option)); },
                                       !store->payingCardTypeOption() || store->isCurrenciesLoading(), false, box));
            column->addWidget(amountSection(box));
        }
        break;
    case ClaimType::promo:
        column->addWidget(dropdown("SupplyClaimCreationPage__promoCategory", QStringLiteral("Категория обращения"),
                                   store->subtypeOptions(ClaimSubtype::promo), store->promoCategoryOption(),
                                   [store](auto option) { store->setPromoCategoryOption(std::move(option)); }, false,
                                   false, box));
        if (const auto category = store->promoCategoryOption(); hasUnitName && category) {
            // Only the category with this code has a size field. Its autofocus works only if the
            // category is already set at the first build, since m_sectionsShown blocks it
            // afterwards.
            if (category->model.code == QLatin1String(kPostersInHolders))
                textField("SupplyClaimCreationPage__promoSize", QStringLiteral("Размер плаката"), store->promoSizeState(),
                          false, true);
            column->addWidget(amountSection(box));
        }
        break;
    case ClaimType::recruitment:
        column->addWidget(dropdown("SupplyClaimCreationPage__vacancy", QStringLiteral("Выберите должность"),
                                   store->subtypeOptions(ClaimSubtype::vacancy), store->vacancyOption(),
                                   [store](auto option) { store->setVacancyOption(std::move(option)); }, false, false,
                                   box));
        // Unlike the card and promo types, this one does not wait for a unit name. A vacancy of
        // the other category is described by the user in two long fields; the rest show the lists
        // of their own model as plain text.
        if (const auto vacancy = store->vacancyOption()) {
            if (vacancy->model.isOtherCategory()) {
                longField("SupplyClaimCreationPage__vacancyFunctionality", QStringLiteral("Функционал"),
                          store->vacancyCandidateFunctionality(), false);
                longField("SupplyClaimCreationPage__vacancyRequirements", QStringLiteral("Требования к кандидату"),
                          store->vacancyCandidateRequirements(), false);
            } else {
                auto* info = new QWidget(box);
                info->setObjectName(QStringLiteral("SupplyClaimCreationPage__vacancyInfo"));
                auto* lists = new QVBoxLayout(info);
                lists->setContentsMargins(0, 0, 0, 0);
                lists->setSpacing(12);
                // Both lists are added in any case, because a list without points still yields a
                // widget.
                lists->addWidget(buildListSection(kit, QStringLiteral("Функционал:"), vacancy->model.candidateFunctionality, info));
                lists->addWidget(buildListSection(kit, QStringLiteral("Требования к кандидату:"),
                                                  vacancy->model.candidateRequirements, info));
                column->addWidget(info);
            }
        }
        break;
    default:
        break;
    }
    // The comment comes last and exists only while the store allows it, for whichever type. Its
    // last argument lets it take the initial focus except for business cards and trips, where an
    // earlier field already asks for it.
    if (store->isCommentAvailable())
        longField("SupplyClaimCreationPage__comment", store->commentLabel(), store->commentState(),
                  m_type != ClaimType::businessCard && m_type != ClaimType::trip);
}

} // namespace zanth::claims
