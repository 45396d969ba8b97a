#pragma once

#include "zanth_messenger/router/redirects.h"

#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace zanth {
class KitContext;
}

namespace zanth::messenger {

class MessengerFoldersState;

struct AvailableFoldersPageContext {
    KitContext* kit = nullptr;
    MessengerFoldersState* folders = nullptr;
    // The folder editor: create (a name or none) or edit (the folder's name).
    std::function<void(std::optional<QString> name, CreateFolderMode mode)> openEditor;
    std::function<void()> back;
};

// The user's folders, the way to add one, and four recommended folders to start from.
class AvailableFoldersPage : public QWidget {
    Q_OBJECT
public:
    struct Recommended {
        const char* name;
        const char* description;
    };
    static const Recommended kRecommended[4];

    explicit AvailableFoldersPage(AvailableFoldersPageContext context, QWidget* parent = nullptr);

    QList<QWidget*> folderRows() const { return m_folderRows; }
    QWidget* myFoldersTitle() const { return m_myTitle; }
    QWidget* addFolderRow() const { return m_addRow; }
    QList<QWidget*> recommendedRows() const { return m_recommendedRows; }
    QWidget* recommendedTitle() const { return m_recommendedTitle; }

private:
    void rebuildMyFolders();

    AvailableFoldersPageContext m_context;
    QVBoxLayout* m_myFolders = nullptr;
    QWidget* m_myTitle = nullptr;
    QList<QWidget*> m_folderRows;
    QWidget* m_addRow = nullptr;
    QList<QWidget*> m_recommendedRows;
    QWidget* m_recommendedTitle = nullptr;
};

} // namespace zanth::messenger
