// The outlined field decoration around a line editor and a growing multi-line editor.

#include "gallery.h"

#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/growing_text_edit.h"
#include "zanth_common/ui/primitives/outlined_field.h"

#include <QLineEdit>

namespace {

using zanth::KitContext;

// The field's look from the theme: the text fields' border, fill and greys.
zanth::OutlinedFieldStyle fieldStyle(KitContext& kit) {
    // Held by reference, as the theme belongs to the kit; the style itself is returned by value
    // with its colours and fonts already resolved. It is therefore a snapshot, and a later theme
    // change needs a new style.
    const zanth::ZanthTheme& theme = kit.theme();
    const auto& colors = theme.colors();
    zanth::OutlinedFieldStyle style;
    style.border = zanth::qcolor(colors.outline);
    // The same colour as the resting border, so in these samples focus does not recolour the
    // outline.
    style.focusedBorder = zanth::qcolor(colors.outline);
    style.error = zanth::qcolor(colors.errorRed);
    style.fill = zanth::qcolor(colors.background);
    // The only colour here given as a pair of literals for the theme to pick from; all others come
    // from the named palette.
    style.readOnlyFill = zanth::qcolor(theme.pick(0xFFF0F2F4, 0xFF585757));
    style.text = zanth::qcolor(colors.bodyText);
    style.readOnlyText = zanth::qcolor(colors.hintText);
    style.label = zanth::qcolor(colors.hintText);
    style.hint = zanth::qcolor(colors.hintText);
    style.helper = zanth::qcolor(colors.hintText);
    style.font = theme.text(zanth::TextRole::bodyLarge).font();
    style.smallFont = theme.text(zanth::TextRole::bodySmall).font();
    return style;
}

// Makes a single-line sample from a callback that sets up its state. The callback is captured by
// value because the factory runs later, and it runs again for each field built.
gallery::Sample lineField(const QString& state,
                          std::function<void(zanth::OutlinedField&, QLineEdit&, KitContext&)> edit) {
    return {state,
            [edit](KitContext& kit) -> QWidget* {
                auto* editor = new QLineEdit;
                auto* field = new zanth::OutlinedField(editor);
                field->setStyle(fieldStyle(kit));
                // Always answers yes, so the field is told to skip its motion and a picture taken
                // at once does not catch the label halfway.
                field->setReducedMotion([] { return true; });
                // Runs after the style and the motion setting, so a state can override either. The
                // kit is passed along for states that need theme colours, such as the icons.
                edit(*field, *editor, kit);
                return field;
            },
            320};
}

const gallery::Registration fieldsGallery("fields", [] {
    QList<gallery::Element> elements;
    elements.push_back(
        {"outlined_field",
         {
             lineField("label resting", [](auto& f, auto&, auto&) { f.setLabel(QStringLiteral("Фамилия")); }),
             lineField("label floating in its notch, with text",
                       [](auto& f, QLineEdit& e, auto&) {
                           f.setLabel(QStringLiteral("Фамилия"));
                           e.setText(QStringLiteral("Иванова"));
                       }),
             lineField("hint without a label",
                       [](auto& f, auto&, auto&) { f.setHint(QStringLiteral("Поиск по имени")); }),
             lineField("helper and counter",
                       [](auto& f, QLineEdit& e, auto&) {
                           f.setLabel(QStringLiteral("Вопрос"));
                           f.setHelperText(QStringLiteral("Введите минимум 5 символов"));
                           f.setMaxLength(340);
                           // Five characters, exactly the minimum that the helper text asks for,
                           // counted against a limit of 340.
                           e.setText(QStringLiteral("Когда"));
                       }),
             lineField("error",
                       [](auto& f, QLineEdit& e, auto&) {
                           f.setLabel(QStringLiteral("Почта"));
                           // The error is set by hand; nothing here checks the address typed
                           // below.
                           f.setErrorText(QStringLiteral("Неверный формат адреса"));
                           e.setText(QStringLiteral("ivanova@"));
                       }),
             lineField("prefix and suffix",
                       [](auto& f, QLineEdit& e, KitContext& kit) {
                           f.setLabel(QStringLiteral("Сумма"));
                           e.setText(QStringLiteral("1 500"));
                           // The icon's colour is fixed when it is made, so it is taken from the
                           // kit that built this field.
                           f.setPrefix(new zanth::GlyphIcon(zanth::ZanthTheme::iconFamily(), 59736, 20,
                                                            zanth::qcolor(kit.theme().colors().mutedGrey)));
                           f.setSuffix(new zanth::GlyphIcon(zanth::ZanthTheme::iconFamily(), 59397, 20,
                                                            zanth::qcolor(kit.theme().colors().mutedGrey)));
                       }),
             lineField("read only",
                       [](auto& f, QLineEdit& e, auto&) {
                           f.setLabel(QStringLiteral("Табельный номер"));
                           e.setText(QStringLiteral("000123"));
                           f.setReadOnly(true);
                           // The editor is disabled itself as well as the field being marked read
                           // only: a disabled line edit accepts neither focus nor keys.
                           e.setEnabled(false);
                       }),
             {"multi-line, grown to three lines",
              [](KitContext& kit) -> QWidget* {
                  // Written out in full because lineField() always creates a QLineEdit, and this
                  // state needs an editor that grows.
                  auto* editor = new zanth::GrowingTextEdit;
                  // Three lines of text fall between the limits of 1 and 4, so the editor grows
                  // without reaching its maximum.
                  editor->setLineLimits(1, 4);
                  auto* field = new zanth::OutlinedField(editor);
                  field->setStyle(fieldStyle(kit));
                  field->setLabel(QStringLiteral("Комментарий"));
                  field->setMaxLength(500);
                  editor->setPlainText(QStringLiteral("Первая строка\nВторая строка\nТретья строка"));
                  field->resize(320, 100);
                  // The height comes from the size hint, so the text has to be set first. The
                  // width of 288 is the field's 320 less 32, or 16 on each side.
                  editor->resize(288, editor->sizeHint().height());
                  return field;
              },
              320},
         }});
    return elements;
});

} // namespace
