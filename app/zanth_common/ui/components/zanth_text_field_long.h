#pragma once

#include "zanth_common/ui/kit/kit_context.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace zanth {

class FocusNode;
class GrowingTextEdit;
class OutlinedField;
class ZanthTextFieldStateLocal;

// A multi-line field on a field store for descriptions and comments. With the length line it
// sets no maximum itself: the line under it announces the minimum and counts the typed
// characters (blanks too) against the maximum, red outside the range.
class ZanthTextField_long : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        std::optional<QString> hint;
        int minLines = 1;
        int maxLines = 1;
        int minLength = 0;
        std::optional<int> maxLength;
        // Without the length line: whether the field's own "typed/maximum" counter shows under it.
        // The maximum holds either way.
        bool showCounter = true;
        FocusNode* focusNode = nullptr;
        bool autofocus = false;
        std::optional<bool> filled;
        std::optional<QColor> fillColor;
        bool showLengthLine = false;
        double borderRadius = 10;
    };

    ZanthTextField_long(KitContext& kit, ZanthTextFieldStateLocal& state, Settings settings,
                        QWidget* parent = nullptr);

    OutlinedField* field() const { return m_field; }
    GrowingTextEdit* textEdit() const { return m_edit; }
    // Null without the length line.
    QLabel* minimumLabel() const { return m_minimum; }
    // Null without the length line or without a maximum.
    QLabel* counterLabel() const { return m_counter; }
    QColor counterColour() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyStyle();
    void showLength(int length);

    KitContext& m_kit;
    Settings m_settings;
    OutlinedField* m_field = nullptr;
    GrowingTextEdit* m_edit = nullptr;
    QLabel* m_minimum = nullptr;
    QLabel* m_counter = nullptr;
    int m_length = 0;
    bool m_autofocusDone = false;
};

} // namespace zanth
