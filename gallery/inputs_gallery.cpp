// The form inputs: text fields on their stores, the long field's length line, password,
// multi-line and plain fields, search, dropdown (closed and open) and the keypad.

#include "gallery.h"

#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/stores/zanth_password_text_field_state.h"
#include "zanth_common/ui/components/num_panel.h"
#include "zanth_common/ui/components/search_input.h"
#include "zanth_common/ui/components/zanth_dropdown.h"
#include "zanth_common/ui/components/zanth_input_field.h"
#include "zanth_common/ui/components/zanth_multi_line_text_field.h"
#include "zanth_common/ui/components/zanth_password_text_field.h"
#include "zanth_common/ui/components/zanth_text_field.h"
#include "zanth_common/ui/components/zanth_text_field_long.h"
#include "zanth_common/ui/primitives/outlined_field.h"
#include "zanth_common/ui/primitives/overlay_layer.h"

#include <QTimer>

namespace {

using zanth::KitContext;

// A field store that lives as long as the element showing it.
template <typename Store> Store* storeWith(const QString& text) {
    // The store is returned with no parent, so nothing frees it yet. Each caller must hand it to
    // the field it builds with setParent, which is what ties the two lifetimes together.
    auto* store = new Store;
    // Completes at once.
    auto initializing = store->initialize(text);
    // The result of initialize is held in a named variable and then marked unused, so it is not
    // silently dropped. Nothing waits on it: the text has to be in the store by the time the field
    // is constructed on it.
    Q_UNUSED(initializing);
    return store;
}

// Wraps one ZanthTextField case in a factory, so no widget exists until the factory is called with
// a kit. `edit` changes the settings before construction and must hold a callable, because calling
// an empty std::function throws. `after` works on the finished field and may be left empty. Both
// are captured by value, since the factory runs after this function has returned.
gallery::Sample textField(const QString& state, const QString& text,
                          std::function<void(zanth::ZanthTextField::Settings&)> edit,
                          std::function<void(zanth::ZanthTextField&)> after = {}, int height = 0) {
    return {state,
            [text, edit, after](KitContext& kit) -> QWidget* {
                auto* store = storeWith<zanth::ZanthTextFieldStateLocal>(text);
                zanth::ZanthTextField::Settings s;
                s.label = QStringLiteral("Название");
                // Runs after the default label is set, so a case can override or clear it.
                // Anything changed in the settings has to be changed here, before they are passed
                // to the constructor below.
                edit(s);
                auto* field = new zanth::ZanthTextField(kit, *store, s);
                // The field was built on a reference to the store. As a child, the store is
                // deleted by the base class destructor, after the field's own destructor has
                // finished, so the reference holds to the end.
                store->setParent(field);
                if (after)
                    after(*field);
                return field;
            },
            340, height};
}

// All the long-field cases share these settings and differ only in text, so the length line is the
// one thing that changes between them.
gallery::Sample longField(const QString& state, const QString& text) {
    return {state,
            [text](KitContext& kit) -> QWidget* {
                auto* store = storeWith<zanth::ZanthTextFieldStateLocal>(text);
                zanth::ZanthTextField_long::Settings s;
                s.hint = QStringLiteral("Описание *");
                s.minLines = 3;
                s.maxLines = 8;
                // The lower bound decides the colour the cases are named after. "Текст" has 5
                // characters, under 10, and is the red case; "Достаточно длинный текст описания"
                // has 33 and is a grey one. The empty field has 0 but is expected grey, so
                // emptiness is not treated like a text that is too short.
                s.minLength = 10;
                s.maxLength = 1000;
                s.showLengthLine = true;
                auto* field = new zanth::ZanthTextField_long(kit, *store, s);
                store->setParent(field);
                return field;
            },
            340};
}

// The dropdown cases refer to these options by index, so reordering them changes what the cases
// show: 0 is the open menu's choice, 1 the ordinary title, 2 the title too long for the box. The
// list is defined above the registration in the same file, so it is also initialized before it.
const QList<zanth::ZanthDropdownOption> kOptions = {
    {QStringLiteral("pickup"), QStringLiteral("Пункт выдачи на Ленинском проспекте")},
    {QStringLiteral("office"), QStringLiteral("Главный офис")},
    {QStringLiteral("long"),
     QStringLiteral("Очень длинное название темы обращения, которое не помещается в поле и "
                    "переносится в меню на несколько строк, но не больше четырёх")},
};

// `chosen` is an index into kOptions and must be in range, because at() does not accept others.
// With nullopt the value stays unset and the hint is what remains to show.
gallery::Sample dropdown(const QString& state, std::optional<int> chosen, bool disabled, bool open = false) {
    return {state, [chosen, disabled, open](KitContext& kit) -> QWidget* {
                auto* frame = new QWidget;
                // The frame is taller for the open case to leave room for the menu under the box.
                // The width adds up as 24 + 352 + 24 = 400, which keeps equal margins at both
                // sides.
                frame->setFixedSize(400, open ? 330 : 72);
                // Only the open case gets a layer for its menu. It belongs to the frame, so the
                // menu is drawn within the sample instead of somewhere outside it. Closed cases
                // pass a null overlay.
                auto* layer = open ? new zanth::OverlayLayer(frame) : nullptr;
                zanth::ZanthDropdown::Settings s;
                s.items = kOptions;
                if (chosen)
                    s.value = kOptions.at(*chosen);
                s.hint = QStringLiteral("Тема");
                s.onChanged = [](const zanth::ZanthDropdownOption&) {};
                s.isDisabled = disabled;
                s.isExpanded = true;
                s.overlay = layer;
                auto* box = new zanth::ZanthDropdown(kit, s, frame);
                box->setGeometry(24, 8, 352, zanth::ZanthDropdown::kBoxHeight);
                if (open) {
                    // The flag lives on the kit, which other samples may share, so it is on only
                    // until the menu has been opened. It must still be on when open() runs, which
                    // is why it is reset inside the timer's callback and not right after this
                    // line.
                    kit.setOptimizedGraphics(true);
                    // A zero timer fires once control is back in the event loop, so the menu opens
                    // after this factory has returned the frame. The box is the timer's context
                    // object: if it is deleted first, the callback is dropped and never touches a
                    // dead pointer.
                    QTimer::singleShot(0, box, [box, &kit] {
                        box->open();
                        kit.setOptimizedGraphics(false);
                    });
                }
                return frame;
            }};
}

// The two flags are independent: `loading` goes straight into the settings, while `filled` decides
// whether a fill colour is set at all. Without it fillColor keeps its default.
gallery::Sample search(const QString& state, const QString& text, bool loading, bool filled) {
    return {state,
            [text, loading, filled](KitContext& kit) -> QWidget* {
                auto* controller = new zanth::TextEditingController(text);
                zanth::SearchInput::Settings s;
                s.hint = QStringLiteral("Поиск по ФИО");
                s.isLoading = loading;
                if (filled)
                    s.fillColor = zanth::qcolor(kit.theme().pick(0xFFF5F7F9, 0xFF585757));
                auto* input = new zanth::SearchInput(kit, *controller, s);
                // Same ownership rule as for the stores: the input refers to the controller, so
                // the controller becomes its child and is freed with it.
                controller->setParent(input);
                return input;
            },
            340};
}

// The list holds names and factories only. Building it creates no widgets, so a case costs nothing
// until its factory is called.
const gallery::Registration inputsGallery("inputs", [] {
    QList<gallery::Element> elements;
    const QString longText = QStringLiteral("Очень длинный текст, который не помещается в одну строку поля и "
                                            "переносится на следующие строки по мере набора");
    elements.push_back(
        {"zanth_text_field",
         {
             textField("empty, label resting", QString(), [](auto& s) { s.maxLines = 1; }),
             textField("typed", QStringLiteral("Заявка на пропуск"), [](auto& s) { s.maxLines = 1; }),
             textField("hint and helper", QString(),
                       [](auto& s) {
                           // textField has already put a default label in the settings. It is
                           // cleared so that this case shows the hint and helper text without a
                           // label.
                           s.label.reset();
                           s.hint = QStringLiteral("Вопрос");
                           s.helperText = QStringLiteral("Введите минимум 5 символов");
                       }),
             textField("counter", QStringLiteral("Сменить пароль"),
                       [](auto& s) {
                           // The text has 14 characters against a limit of 50, so the counter is
                           // seen well inside its range.
                           s.maxLines = 1;
                           s.maxLength = 50;
                       }),
             textField(
                 "error", QStringLiteral("ivanova@"), [](auto& s) { s.maxLines = 1; },
                 [](zanth::ZanthTextField& f) {
                     // The error is set on the inner field once it exists, not through the
                     // settings, so it has to go in the `after` step. The disabled case uses the
                     // same step for setEnabled.
                     f.field()->setErrorText(QStringLiteral("Неверный формат"));
                 }),
             textField("read-only", QStringLiteral("Сохранённое значение"),
                       [](auto& s) {
                           s.maxLines = 1;
                           s.readOnly = true;
                       }),
             textField(
                 "disabled", QStringLiteral("Недоступно"), [](auto& s) { s.maxLines = 1; },
                 [](zanth::ZanthTextField& f) { f.setEnabled(false); }),
             textField("long text, grows without maxLines", longText, [](auto&) {}),
         }});
    elements.push_back(
        {"zanth_text_field_long",
         {
             longField("empty: 0/1000 grey", QString()),
             longField("5 characters: red", QStringLiteral("Текст")),
             longField("10 and more: grey", QStringLiteral("Достаточно длинный текст описания")),
         }});
    elements.push_back({"zanth_password_text_field",
                        {
                            {"hidden",
                             [](KitContext& kit) -> QWidget* {
                                 auto* store =
                                     storeWith<zanth::ZanthPasswordTextFieldState>(QStringLiteral("secret"));
                                 auto* field = new zanth::ZanthPasswordTextField(kit, *store, {});
                                 store->setParent(field);
                                 return field;
                             },
                             340},
                            {"shown",
                             [](KitContext& kit) -> QWidget* {
                                 auto* store =
                                     storeWith<zanth::ZanthPasswordTextFieldState>(QStringLiteral("secret"));
                                 // One toggle turns the store from its initial hidden state to
                                 // shown. It is done before the field is built, so the field
                                 // starts out with the text visible.
                                 store->toggleVisible();
                                 auto* field = new zanth::ZanthPasswordTextField(kit, *store, {});
                                 store->setParent(field);
                                 return field;
                             },
                             340},
                            {"empty",
                             [](KitContext& kit) -> QWidget* {
                                 auto* store = storeWith<zanth::ZanthPasswordTextFieldState>(QString());
                                 auto* field = new zanth::ZanthPasswordTextField(kit, *store, {});
                                 store->setParent(field);
                                 return field;
                             },
                             340},
                        }});
    elements.push_back(
        {"zanth_multi_line_and_input_field",
         {
             {"multi-line, five lines, caller's counter",
              [](KitContext& kit) -> QWidget* {
                  auto* controller = new zanth::TextEditingController(QStringLiteral("Свой вариант"));
                  zanth::ZanthMultiLineTextField::Settings s;
                  s.hint = QStringLiteral("Свой вариант ответа");
                  // This caption is fixed text from the caller. It does not follow what is typed,
                  // unlike the counter that comes from maxLength in the text field cases.
                  s.counterText = QStringLiteral("Не более 2000 символов");
                  auto* field = new zanth::ZanthMultiLineTextField(kit, *controller, s);
                  controller->setParent(field);
                  return field;
              },
              340},
             {"input field, one line: label",
              [](KitContext& kit) -> QWidget* {
                  auto* controller = new zanth::TextEditingController(QStringLiteral("Новости отдела"));
                  // The settings are filled by position, so the order of the values matters. This
                  // case and the next differ in the second one, the line count: with 1 the text
                  // serves as a label, with 3 as a hint.
                  auto* field = new zanth::ZanthInputField(
                      kit, *controller, {QStringLiteral("Название канала"), 1, 42, std::nullopt});
                  controller->setParent(field);
                  return field;
              },
              340},
             {"input field, three lines: hint",
              [](KitContext& kit) -> QWidget* {
                  auto* controller = new zanth::TextEditingController;
                  auto* field = new zanth::ZanthInputField(
                      kit, *controller,
                      {QStringLiteral("Описание (необязательно)"), 3, std::nullopt, std::nullopt});
                  controller->setParent(field);
                  return field;
              },
              340},
         }});
    elements.push_back({"search_input",
                        {
                            search("empty", QString(), false, false),
                            search("typed: clear cross", QStringLiteral("Петров"), false, false),
                            search("searching: spinner", QStringLiteral("Петров"), true, false),
                            search("filled", QString(), false, true),
                        }});
    elements.push_back({"zanth_dropdown",
                        {
                            dropdown("hint only", std::nullopt, false),
                            dropdown("chosen: caption over the title", 1, false),
                            dropdown("long title cut", 2, false),
                            dropdown("disabled", 1, true),
                            dropdown("open menu", 0, false, true),
                        }});
    elements.push_back({"num_panel",
                        {
                            {"keypad in a 400-wide window",
                             [](KitContext& kit) -> QWidget* {
                                 auto* frame = new QWidget;
                                 frame->setFixedSize(420, 440);
                                 zanth::NumPanel::Settings s;
                                 s.colour = zanth::qcolor(kit.theme().colors().bodyText);
                                 // The pointer is not kept because the frame, passed as parent,
                                 // owns the panel. The frame is what gets returned, so the panel
                                 // is seen inside a window of fixed size.
                                 new zanth::NumPanel(kit, s, frame);
                                 return frame;
                             }},
                        }});
    return elements;
});

} // namespace
