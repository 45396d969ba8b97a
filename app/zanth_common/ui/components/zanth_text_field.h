#pragma once

#include "controller_link.h"
#include "zanth_common/ui/kit/kit_context.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;

namespace zanth {

class FocusNode;
class GrowingTextEdit;
class OutlinedField;
class ZanthTextFieldStateLocal;

enum class TextInputAction { next, done, search, send };

// The kit's outlined text field on a field store: it edits the store's controller. One line with
// maxLines 1; otherwise a multi-line editor that grows a line per line up to maxLines (none: no
// limit). Read-only fields are grey and never take focus.
class ZanthTextField : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        std::optional<QString> label;
        std::optional<QString> hint;
        std::optional<QString> helperText;
        std::optional<QColor> helperColour;
        bool readOnly = false;
        bool autofocus = false;
        bool showCounter = true;
        // None: the store's node is left alone.
        FocusNode* focusNode = nullptr;
        // Taken as the field's child.
        QWidget* suffix = nullptr;
        std::optional<TextInputAction> textInputAction;
        std::function<void(const QString&)> onSubmitted;
        std::optional<int> maxLength;
        bool enableInteractiveSelection = true;
        QList<ControllerLink::Filter> inputFormatters;
        std::optional<int> maxLines;
        std::optional<int> minLines;
        std::optional<QString> semanticLabel;
    };

    ZanthTextField(KitContext& kit, ZanthTextFieldStateLocal& state, Settings settings,
                   QWidget* parent = nullptr);

    const Settings& settings() const { return m_settings; }
    OutlinedField* field() const { return m_field; }
    // Exactly one of the two is set.
    QLineEdit* lineEdit() const { return m_line; }
    GrowingTextEdit* textEdit() const { return m_plain; }
    QWidget* editor() const;
    QString shownText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyStyle();
    void submit();

    KitContext& m_kit;
    Settings m_settings;
    OutlinedField* m_field = nullptr;
    QLineEdit* m_line = nullptr;
    GrowingTextEdit* m_plain = nullptr;
    bool m_autofocusDone = false;
};

} // namespace zanth
