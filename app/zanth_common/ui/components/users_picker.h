#pragma once

#include "zanth_common/stores/contacts_state.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_modals.h"

#include <QPointer>
#include <QWidget>

class QLineEdit;

namespace zanth {

class OutlinedField;
class UsersPickerStateLocal;

// The read-only field of a form that shows the chosen employee and opens the users sheet; the
// cross "@idReset" clears the choice without opening it. While the sheet is open the contacts
// store carries the filter of employees that can be assigned.
class UsersPicker : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t kResetGlyph = 59397;

    struct Settings {
        QString label;
        bool readOnly = false;
        bool disabled = false;
        std::optional<QString> semanticLabel;
    };

    UsersPicker(KitContext& kit, UsersPickerStateLocal& state, ContactsState& contacts, ZanthModals* modals,
                Settings settings, QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return m_edit; }
    OutlinedField* field() const { return m_field; }
    // Null without a choice or when read-only.
    ZanthIconButton* resetButton() const { return m_reset; }
    bool isSheetOpen() const { return m_sheetOpen; }
    // A keyboard user stays on the field: the focus comes back to it when the sheet closes.
    void tap(bool byKeyboard = false);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showChoice(bool chosen);
    void pressReset();

    KitContext& m_kit;
    UsersPickerStateLocal& m_state;
    QPointer<ContactsState> m_contacts;
    QPointer<ZanthModals> m_modals;
    Settings m_settings;
    OutlinedField* m_field = nullptr;
    QLineEdit* m_edit = nullptr;
    QPointer<ZanthIconButton> m_reset;
    bool m_mayFocus = true;
    bool m_sheetOpen = false;
};

} // namespace zanth
