/*
 * Declares the folder editor page, which pairs a form with a room picker and keeps pointers to the
 * widgets of both, so that rows, buttons and fields can be reached through accessors. The choices
 * themselves live in CreateOrEditFolderLocalState; the page holds its context and widgets around
 * it. That store's save() has two stages: with the picker open it only returns to the form, and a
 * later call checks the input and writes the folder.
 */
#pragma once

#include "create_or_edit_folder_state_local.h"

#include "zanth_common/ui/components/quick_actions/zanth_quick_actions_wrap_state_local.h"

#include <QWidget>

#include <functional>

class QStackedWidget;
class QVBoxLayout;

namespace zanth {
class FlatTextButton;
class KitContext;
class SearchInput;
class TextEditingController;
class ZanthInputField;
class ZanthModals;
} // namespace zanth

namespace zanth::messenger {

// The struct owns none of the stores. CreateOrEditFolderLocalState keeps its root and folders
// stores by reference, so both must outlive an editor store built on them.
struct CreateOrEditFolderPageContext {
    KitContext* kit = nullptr;
    MessengerState* root = nullptr;
    MessengerFoldersState* folders = nullptr;
    ZanthModals* modals = nullptr;
    CreateFolderMode mode = CreateFolderMode::create;
    QString folderName;
    std::function<void()> back;
    std::function<void()> popUntilFirstRoute;
};

// Creates a folder or edits one: its name and the rooms it shows, picked in a searchable list.
class CreateOrEditFolderPage : public QWidget {
    Q_OBJECT
public:
    explicit CreateOrEditFolderPage(CreateOrEditFolderPageContext context, QWidget* parent = nullptr);
    ~CreateOrEditFolderPage() override;

    // Dereferences m_state without a check, so it may be called only once the store is set.
    CreateOrEditFolderLocalState& state() { return *m_state; }
    FlatTextButton* doneButton() const { return m_done; }
    FlatTextButton* cancelButton() const { return m_cancel; }
    ZanthInputField* nameField() const { return m_nameField; }
    QWidget* addRoomsRow() const { return m_addRooms; }
    // The list is a snapshot that later changes to m_selectedRows don't reach, but its pointers
    // lead to the page's own widgets.
    QList<QWidget*> selectedRows() const { return m_selectedRows; }
    QList<QWidget*> pickerRows() const { return m_pickerRows; }
    QWidget* pickerEmptyView() const { return m_pickerEmpty; }
    bool showsPicker() const;
    // The trailing button's steps, as a tap runs them.
    void pressDone();

private:
    void rebuildSelected();
    void rebuildPicker();
    void applyMode();
    void applyDone();
    QWidget* buildForm();
    QWidget* buildPicker();

    CreateOrEditFolderPageContext m_context;
    CreateOrEditFolderLocalState* m_state = nullptr;
    TextEditingController* m_searchText = nullptr;
    FlatTextButton* m_cancel = nullptr;
    FlatTextButton* m_done = nullptr;
    QStackedWidget* m_body = nullptr;
    QWidget* m_form = nullptr;
    QWidget* m_picker = nullptr;
    ZanthInputField* m_nameField = nullptr;
    QVBoxLayout* m_selectedList = nullptr;
    QList<QWidget*> m_selectedRows;
    QWidget* m_addRooms = nullptr;
    SearchInput* m_search = nullptr;
    QVBoxLayout* m_pickerList = nullptr;
    QList<QWidget*> m_pickerRows;
    QWidget* m_pickerEmpty = nullptr;
    QWidget* m_pickerTitle = nullptr;
    bool m_saving = false;
};

} // namespace zanth::messenger
