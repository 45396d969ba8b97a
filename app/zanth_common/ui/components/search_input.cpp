/*
 * Builds a pill-shaped search field with a magnifier before the text and a clear button that is
 * there only while the text is not empty. User edits and the Return key go to the callbacks in the
 * settings, while changes of the text controller decide whether the clear button is shown. Both
 * buttons take their colours when they are built, so a theme change builds them again. A separate
 * helper keeps a field's controller and a search store at the same text in both directions.
 */
#include "search_input.h"

#include "zanth_common/ui/primitives/accessible_role.h"
#include "zanth_common/ui/primitives/ink_surface.h"

#include "controller_link.h"
#include "field_style.h"
#include "zanth_common/stores/base/search_controller.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/primitives/outlined_field.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <memory>

namespace zanth {

namespace {

// Raises a lower-case letter at the start or after a space and leaves the rest alone, so "new
// yORK" becomes "New YORK". Characters are replaced one for one, so the length and any cursor
// position stay valid.
QString capitaliseWords(const QString& text) {
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if ((i == 0 || out.at(i - 1).isSpace()) && out.at(i).isLower())
            out[i] = out.at(i).toUpper();
    }
    return out;
}

} // namespace

SearchInput::SearchInput(KitContext& kit, TextEditingController& controller, Settings settings,
                         QWidget* parent)
    : QWidget(parent), m_kit(kit), m_controller(&controller), m_settings(std::move(settings)) {
    m_edit = new QLineEdit;
    // Without a limit of its own the field would keep QLineEdit's default of 32767 characters.
    m_edit->setMaxLength(m_settings.maxLength.value_or(INT_MAX));
    m_field = new OutlinedField(m_edit, this);
    auto* link = new ControllerLink(m_edit, &controller, m_edit);
    if (m_settings.focusNode)
        link->setFocusNode(m_settings.focusNode);
    if (m_settings.textCapitalization == TextCapitalization::words)
        link->setFilter(capitaliseWords);
    m_field->setHint(m_settings.hint);
    // textEdited is sent for edits by the user only, so text set from code does not reach
    // onChanged here.
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_settings.onChanged)
            m_settings.onChanged(text);
    });
    connect(m_edit, &QLineEdit::returnPressed, this, [this] {
        if (m_settings.onSearch)
            m_settings.onSearch();
    });
    connect(&controller, &TextEditingController::valueChanged, this, &SearchInput::onTextChange);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_field);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kHeight);
    setFocusProxy(m_edit);
    if (m_settings.semanticLabel) {
        setObjectName(*m_settings.semanticLabel);
        setAccessibleName(*m_settings.semanticLabel);
    }
    applyStyle();
    buildMagnifier();
    m_canClearField = !controller.text().isEmpty();
    // onTextChange() returns early when the flag already matches the text, so the flag is turned
    // to the opposite to force one full pass. With empty text it becomes true here, and the pass
    // then sets it to false and clears the suffix.
    m_canClearField = !m_canClearField;
    onTextChange();
    connect(&m_kit, &KitContext::themeChanged, this, [this] {
        applyStyle();
        buildMagnifier();
        // The same flip as in the constructor: the text has not changed, yet the clear button must
        // be built anew to take the new theme's colour.
        m_canClearField = !m_canClearField;
        onTextChange();
    });
}

void SearchInput::applyStyle() {
    OutlinedFieldStyle style = textFieldStyle(m_kit.theme(), FieldOutline::light);
    // The pill is 44 high whatever the font: the editor sits in the middle.
    const int free = std::max(0, kHeight - m_edit->sizeHint().height());
    // An odd remainder goes below: an editor 27 high leaves 17, split into 8 above and 9 below. An
    // editor taller than the pill gets no vertical padding.
    style.contentPadding = QMargins(16, free / 2, 16, free - free / 2);
    style.fill = m_settings.fillColor.value_or(QColor(Qt::transparent));
    // Grey in both themes: the dark theme's hint colour is as white as typed text.
    style.hint = qcolor(m_kit.theme().colors().typographyGrey);
    // A pill: the corner is at most half the height.
    const double radius = m_settings.border ? m_settings.border->radius : 48;
    // At a height of 44 the default radius of 48 is cut to 22.
    style.radius = std::min(radius, kHeight / 2.0);
    if (m_settings.border) {
        style.border = m_settings.border->colour;
        style.focusedBorder = m_settings.border->colour;
        style.borderWidth = m_settings.border->width;
    }
    style.prefixGap = 0;
    m_field->setStyle(style);
}

// Makes a new button each time, since the loading flag and the icon colour are handed over only at
// construction.
void SearchInput::buildMagnifier() {
    ZanthIconButton::Settings s;
    s.onTap = [this] { pressMagnifier(); };
    s.icon = kMagnifierGlyph;
    s.size = 20;
    s.iconSize = 18;
    s.iconColour = qcolor(m_kit.theme().colors().mutedOrLight);
    s.padding = QMargins();
    s.centred = true;
    s.loading = m_settings.isLoading;
    s.semanticLabel = QStringLiteral("@idMagnifierBtn");
    m_magnifier = new ZanthIconButton(m_kit, std::move(s));
    m_magnifier->setFixedSize(24, 24);
    // An icon alone: a screen reader reads the search it runs by the field's hint.
    accessible::setLabel(m_magnifier->surface(), m_settings.hint);
    m_field->setPrefix(m_magnifier);
}

void SearchInput::setLoading(bool loading) {
    if (m_settings.isLoading == loading)
        return;
    m_settings.isLoading = loading;
    buildMagnifier();
}

// Works only when the text turns from empty to non-empty or back. Going from "a" to "ab" returns
// early, so the clear button is not rebuilt on each keystroke.
void SearchInput::onTextChange() {
    const bool canClear = m_controller && !m_controller->text().isEmpty();
    if (canClear == m_canClearField)
        return;
    m_canClearField = canClear;
    if (!canClear) {
        m_clear = nullptr;
        m_field->setSuffix(nullptr);
        return;
    }
    auto* end = new QWidget;
    auto* row = new QHBoxLayout(end);
    row->setContentsMargins(0, 0, 12, 0);
    row->setSpacing(0);
    ZanthIconButton::Settings s;
    s.onTap = [this] { pressClear(); };
    s.icon = kClearGlyph;
    s.size = 20;
    s.iconSize = 16;
    s.iconColour = m_settings.clearIconColor.value_or(qcolor(m_kit.theme().colors().mutedOrLight));
    s.padding = QMargins();
    m_clear = new ZanthIconButton(m_kit, std::move(s));
    m_clear->setObjectName(QStringLiteral("SearchInputClear"));
    accessible::setLabel(m_clear->surface(), QStringLiteral("Очистить"));
    row->addWidget(m_clear);
    // The size hint counts the button and the right margin of 12, so the size is fixed only after
    // both are in place.
    end->setFixedSize(end->sizeHint());
    m_field->setSuffix(end);
}

// onSearch takes precedence; without it the magnifier reports the current text through onChanged.
void SearchInput::pressMagnifier() {
    m_edit->clearFocus();
    if (m_settings.onSearch)
        m_settings.onSearch();
    else if (m_settings.onChanged && m_controller)
        m_settings.onChanged(m_controller->text());
}

// The text itself is left to onClear; the button goes away once the controller reports empty text.
void SearchInput::pressClear() {
    m_edit->clearFocus();
    if (m_settings.onClear)
        m_settings.onClear();
}

// Both objects are captured by reference, so they must live as long as these connections can fire.
// The flag is shared by the two handlers and outlives this call: while one side is writing, the
// change it causes on the other side is ignored instead of bouncing back.
void mirrorSearchText(QObject* owner, TextEditingController& field, SearchController& search) {
    const auto syncing = std::make_shared<bool>(false);
    QObject::connect(&field, &TextEditingController::valueChanged, owner, [syncing, &field, &search] {
        if (*syncing)
            return;
        *syncing = true;
        if (search.text() != field.text())
            search.setText(field.text());
        *syncing = false;
    });
    bind(owner, search.bindableText(), [syncing, &field](const QString& text) {
        if (*syncing)
            return;
        *syncing = true;
        if (field.text() != text)
            field.setText(text);
        *syncing = false;
    });
}

} // namespace zanth
