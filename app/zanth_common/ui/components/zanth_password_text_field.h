#pragma once

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {

class OutlinedField;
class SecretLineEdit;
class ZanthPasswordTextFieldState;

// The password field on its store: "*" for each character until the eye shows the text; it takes
// focus when shown unless another field of its window has it.
class ZanthPasswordTextField : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t kShownGlyph = 59622;
    static constexpr char32_t kHiddenGlyph = 59499;

    struct Settings {
        std::function<void(const QString&)> onSubmitted;
        std::optional<int> maxLength;
        bool showCounter = true;
        std::optional<QString> semanticLabel;
    };

    ZanthPasswordTextField(KitContext& kit, ZanthPasswordTextFieldState& state, Settings settings,
                           QWidget* parent = nullptr);

    OutlinedField* field() const { return m_field; }
    SecretLineEdit* lineEdit() const { return m_edit; }
    ZanthIconButton* toggleButton() const { return m_toggle; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyStyle();
    void showVisibility(bool visible);

    KitContext& m_kit;
    ZanthPasswordTextFieldState& m_state;
    Settings m_settings;
    OutlinedField* m_field = nullptr;
    SecretLineEdit* m_edit = nullptr;
    QPointer<ZanthIconButton> m_toggle;
    bool m_focusedOnce = false;
};

} // namespace zanth
