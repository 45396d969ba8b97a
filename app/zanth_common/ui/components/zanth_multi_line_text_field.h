#pragma once

#include "zanth_common/ui/kit/kit_context.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {

class FocusNode;
class GrowingTextEdit;
class OutlinedField;
class TextEditingController;

// A multi-line field over a plain controller, five lines high by default and at most; the
// counter's place shows the caller's text.
class ZanthMultiLineTextField : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxLines = 5;

    struct Settings {
        std::optional<QString> hint;
        std::function<void(const QString&)> onChanged;
        FocusNode* focusNode = nullptr;
        std::optional<int> minLines; // none: 5
        std::optional<int> maxLength;
        std::optional<QString> counterText;
        std::optional<QString> semanticLabel;
    };

    ZanthMultiLineTextField(KitContext& kit, TextEditingController& controller, Settings settings,
                            QWidget* parent = nullptr);

    OutlinedField* field() const { return m_field; }
    GrowingTextEdit* textEdit() const { return m_edit; }

private:
    void applyStyle();

    KitContext& m_kit;
    Settings m_settings;
    OutlinedField* m_field = nullptr;
    GrowingTextEdit* m_edit = nullptr;
};

} // namespace zanth
