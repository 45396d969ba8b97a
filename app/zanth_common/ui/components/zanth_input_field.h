#pragma once

#include "zanth_common/ui/kit/kit_context.h"

#include <QWidget>

#include <optional>

class QLineEdit;

namespace zanth {

class GrowingTextEdit;
class OutlinedField;
class TextEditingController;

// A plain outlined field over a controller. Its one text is the floating label of a one-line
// field and the hint of a multi-line one.
class ZanthInputField : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QString label;
        int maxLines = 1;
        std::optional<int> maxLength;
        std::optional<QString> semanticLabel;
    };

    ZanthInputField(KitContext& kit, TextEditingController& controller, Settings settings,
                    QWidget* parent = nullptr);

    OutlinedField* field() const { return m_field; }
    // One of the two is set.
    QLineEdit* lineEdit() const { return m_line; }
    GrowingTextEdit* textEdit() const { return m_plain; }

private:
    void applyStyle();

    KitContext& m_kit;
    Settings m_settings;
    OutlinedField* m_field = nullptr;
    QLineEdit* m_line = nullptr;
    GrowingTextEdit* m_plain = nullptr;
};

} // namespace zanth
