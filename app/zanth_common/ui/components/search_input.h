#pragma once

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;

namespace zanth {

class SearchController;
class TextEditingController;

class FocusNode;
class OutlinedField;
class TextEditingController;

enum class TextCapitalization { none, words };

// The kit's 44-high search pill over the caller's controller: the magnifier at the start (with a
// spinner while loading), a clear cross at the end while there is text. The cross only reports:
// emptying the text is the callback's business.
class SearchInput : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 44;
    static constexpr char32_t kMagnifierGlyph = 59736;
    static constexpr char32_t kClearGlyph = 59397;

    // Replaces the default pill outline.
    struct Border {
        double radius = 48;
        QColor colour;
        double width = 1;
    };

    struct Settings {
        QString hint;
        std::function<void()> onSearch;
        std::function<void()> onClear;
        std::function<void(const QString&)> onChanged;
        FocusNode* focusNode = nullptr;
        TextCapitalization textCapitalization = TextCapitalization::none;
        bool isLoading = false;
        std::optional<QColor> clearIconColor;
        std::optional<QColor> fillColor;
        std::optional<Border> border;
        std::optional<QString> semanticLabel;
        std::optional<int> maxLength;
    };

    SearchInput(KitContext& kit, TextEditingController& controller, Settings settings,
                QWidget* parent = nullptr);

    void setLoading(bool loading);
    bool canClearField() const { return m_canClearField; }
    QLineEdit* lineEdit() const { return m_edit; }
    OutlinedField* field() const { return m_field; }
    ZanthIconButton* magnifierButton() const { return m_magnifier; }
    // Null while there is no text.
    ZanthIconButton* clearButton() const { return m_clear; }

private:
    void applyStyle();
    void buildMagnifier();
    void onTextChange();
    void pressMagnifier();
    void pressClear();

    KitContext& m_kit;
    QPointer<TextEditingController> m_controller;
    Settings m_settings;
    OutlinedField* m_field = nullptr;
    QLineEdit* m_edit = nullptr;
    QPointer<ZanthIconButton> m_magnifier;
    QPointer<ZanthIconButton> m_clear;
    bool m_canClearField = false;
};

// Keeps a search field's text and a store's search text the same both ways, for as long as
// `owner` lives; neither side's change echoes back into the other.
void mirrorSearchText(QObject* owner, TextEditingController& field, SearchController& search);

} // namespace zanth
