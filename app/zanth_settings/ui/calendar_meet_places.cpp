/*
 * Builds the block where meeting rooms are added and removed. The form store is initialized
 * asynchronously first, and the widgets are created after that. From then on two bindings drive
 * the display: the form's validity replaces the add button, and a change of the places rebuilds
 * the list. Taps go to the stores and change no widget directly, so the display follows from the
 * stored state.
 */
#include "calendar_meet_places.h"

#include "zanth_common/stores/settings/places_state.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/zanth_text_field.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_settings/stores/calendar_meet_places_state_local.h"
#include "zanth_settings/ui/settings_rows.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace zanth::settings {

namespace {

constexpr char32_t kDeleteGlyph = 0xE85E;

// Empties a layout while its widgets may still be handling an event. Deleting a layout item does
// not delete its widget, so the widget is hidden at once, to leave no old copy beside its
// replacement, and destroyed later from the event loop.
void dropLater(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

} // namespace

CalendarMeetPlaces::CalendarMeetPlaces(KitContext& kit, PlacesState& places, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_places(places), m_form(new CalendarMeetPlacesStateLocal(places, this)) {
    setObjectName(QStringLiteral("CalendarMeetPlaces"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QPointer<CalendarMeetPlaces> self(this);
    spawn(this, [self]() -> QCoro::Task<void> {
        if (!self)
            co_return;
        auto starting = self->m_form->initialize();
        co_await std::move(starting);
        // The block can be deleted while the form initializes; the guarded pointer is then null
        // and nothing is built.
        if (self)
            self->build();
    }, "CalendarMeetPlacesStateLocal::initialize");
}

CalendarMeetPlaces::~CalendarMeetPlaces() {
    // The form store is a child of this widget, and children are deleted in the base destructor,
    // after this body. The store therefore still exists when its dispose is started here.
    spawn(m_form, m_form->dispose(), "CalendarMeetPlacesStateLocal::dispose");
}

// Creates the title, the two fields, the holder for the button and the container for the list. It
// runs once, after the form store is ready, because the text fields are built on that store's
// field states.
void CalendarMeetPlaces::build() {
    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    layout()->addWidget(m_content);

    auto* title = themedText(
        m_kit, QStringLiteral("Добавление виртуальных комнат"),
        [](const ZanthTheme& theme) { return theme.text(TextRole::titleMedium); }, m_content);
    title->setObjectName(QStringLiteral("CalendarMeetPlacesTitle"));
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(24, 16, 24, 8);
    titleRow->addWidget(title);
    column->addLayout(titleRow);

    auto* form = new QVBoxLayout;
    form->setContentsMargins(24, 8, 24, 8);
    form->setSpacing(12);
    ZanthTextField::Settings name;
    name.label = QStringLiteral("Название комнаты");
    name.semanticLabel = QStringLiteral("Название комнаты");
    name.maxLines = 1;
    name.showCounter = false;
    name.textInputAction = TextInputAction::next;
    ZanthTextField::Settings link;
    link.label = QStringLiteral("Ссылка");
    link.semanticLabel = QStringLiteral("Ссылка");
    link.maxLines = 1;
    link.showCounter = false;
    link.textInputAction = TextInputAction::done;
    auto* nameField = new ZanthTextField(m_kit, m_form->nameField(), name, m_content);
    nameField->setObjectName(QStringLiteral("CalendarPlaceNameField"));
    auto* linkField = new ZanthTextField(m_kit, m_form->linkField(), link, m_content);
    linkField->setObjectName(QStringLiteral("CalendarPlaceLinkField"));
    form->addWidget(nameField);
    form->addWidget(linkField);
    m_buttonHolder = new QVBoxLayout;
    m_buttonHolder->setContentsMargins(0, 0, 0, 0);
    form->addLayout(m_buttonHolder);
    column->addLayout(form);

    m_list = new QWidget(m_content);
    m_list->setObjectName(QStringLiteral("CalendarPlacesList"));
    // A layout constructed with a widget installs itself on it, which is why rebuildList can fetch
    // it from m_list and cast it to a vertical box.
    new QVBoxLayout(m_list);
    m_list->layout()->setContentsMargins(0, 8, 0, 0);
    m_list->layout()->setSpacing(0);
    column->addWidget(m_list);

    // The bindings come last because their handlers fill the button holder and the list container
    // created above.
    bind(this, m_form->bindableIsValidForm(), [this](bool valid) { rebuildButton(valid); });
    bind(this, m_places.bindablePlaces(), [this](const QList<CalendarPlace>&) { rebuildList(); });
}

// The button is made anew for each change of validity, since its tap handler is part of the
// settings it is constructed with. While the form is invalid the settings carry no handler.
void CalendarMeetPlaces::rebuildButton(bool enabled) {
    // The old button may be the one whose tap led here: it goes once its event is over.
    dropLater(m_buttonHolder);
    ZanthActionButton::Settings add;
    add.text = QStringLiteral("Добавить");
    add.semanticLabel = QStringLiteral("Добавить");
    add.type = ZanthActionButtonType::outlined;
    if (enabled) {
        QPointer<CalendarMeetPlacesStateLocal> form(m_form);
        add.onTap = [this, form] {
            // Focus leaves the edited field before addPlace reads and empties the fields.
            if (QWidget* focused = window()->focusWidget())
                focused->clearFocus();
            // addPlace checks the validity again, so a tap that arrives after the form became
            // invalid adds nothing.
            if (form)
                spawn(form.data(), form->addPlace(), "CalendarMeetPlacesStateLocal::addPlace");
        };
    }
    auto* button = new ZanthActionButton(m_kit, add, m_content);
    button->setObjectName(QStringLiteral("CalendarPlaceAddBtn"));
    m_buttonHolder->addWidget(button);
}

// Recreates the whole list from the current places instead of patching single rows. With no places
// the container stays empty, without even the label.
void CalendarMeetPlaces::rebuildList() {
    auto* column = static_cast<QVBoxLayout*>(m_list->layout());
    // A row's delete button may be the one whose tap led here.
    dropLater(column);
    const QList<CalendarPlace> places = m_places.places();
    if (places.isEmpty())
        return;
    auto* label = themedText(
        m_kit, QStringLiteral("Ранее добавленные"),
        [](const ZanthTheme& theme) {
            return theme.text(TextRole::labelMedium).withColour(qcolor(theme.colors().typographyGrey));
        },
        m_list);
    label->setObjectName(QStringLiteral("CalendarPlacesEarlier"));
    auto* labelRow = new QWidget(m_list);
    auto* labelLayout = new QHBoxLayout(labelRow);
    labelLayout->setContentsMargins(24, 8, 24, 8);
    label->setParent(labelRow);
    labelLayout->addWidget(label);
    column->addWidget(labelRow);
    for (int i = 0; i < places.size(); ++i) {
        // The delete handler outlives the local list, so it needs its own copy of the place and
        // not a reference into it.
        const CalendarPlace place = places[i];
        auto* row = new QWidget(m_list);
        row->setObjectName(QStringLiteral("CalendarPlaceRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(24, 8, 8, 8);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        auto* name = new TextView(place.name, m_kit.theme().text(TextRole::bodyLarge), row);
        name->setObjectName(QStringLiteral("CalendarPlaceName"));
        name->setMaxLines(2);
        texts->addWidget(name);
        auto* link = new TextView(place.link, m_kit.theme().text(TextRole::bodyMedium)
                                                  .withColour(qcolor(m_kit.theme().colors().typographyGrey)),
                                  row);
        link->setObjectName(QStringLiteral("CalendarPlaceLink"));
        link->setMaxLines(5);
        texts->addWidget(link);
        line->addLayout(texts, 1);
        ZanthIconButton::Settings remove;
        remove.icon = kDeleteGlyph;
        remove.semanticLabel = QStringLiteral("Удалить ") + place.name;
        // The handler holds the places store and not this widget, and the removal is spawned on
        // that store. The task thus does not hang on the row, which the resulting list change
        // drops.
        PlacesState* store = &m_places;
        remove.onTap = [store, place] { spawn(store, store->removePlace(place), "PlacesState::removePlace"); };
        auto* button = new ZanthIconButton(m_kit, remove, row);
        button->setObjectName(QStringLiteral("CalendarPlaceDeleteBtn"));
        button->setAccessibleName(QStringLiteral("Удалить ") + place.name);
        line->addWidget(button, 0, Qt::AlignVCenter);
        column->addWidget(row);
        // Dividers go between rows only: three places get two, and a single place gets none.
        if (i + 1 < places.size())
            column->addWidget(divider(m_kit, m_list));
    }
}

} // namespace zanth::settings
