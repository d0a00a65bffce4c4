// Message boxes, the save dialog and the folder picker as Qt dialogs, with the program's exact
// texts, captions, buttons and icons. Paths cross as letter paths; the drive namespace turns
// them into native ones and back.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "platform/DriveNamespace.h"
#include "platform/FolderPicker.h"
#include "platform/MessageBox.h"
#include "platform/SaveDialog.h"

class QWidget;

namespace zentavo {

// owner may be null (a box of its own, as the refusal of a second copy).
class QtMessageBox final : public IMessageBox {
  public:
    explicit QtMessageBox(QWidget* owner) : owner_(owner) {}
    MessageAnswer Show(const std::string& text, const std::string& caption, MessageButtons buttons,
                       MessageIcon icon) override;

  private:
    QWidget* owner_;
};

class QtSaveDialog final : public ISaveDialog {
  public:
    QtSaveDialog(QWidget* owner, DriveNamespaceSource drives)
        : owner_(owner), drives_(std::move(drives)) {}
    std::optional<std::string> GetSaveFileName(const SaveFileRequest& request) override;

  private:
    QWidget* owner_;
    DriveNamespaceSource drives_;
};

class QtFolderPicker final : public IFolderPicker {
  public:
    QtFolderPicker(QWidget* owner, DriveNamespaceSource drives)
        : owner_(owner), drives_(std::move(drives)) {}
    std::optional<std::string> BrowseForFolder(const std::string& title) override;
    // Folders and disc images (*.iso) side by side; a file is chosen as a folder is.
    std::optional<std::string> BrowseForDisc(const std::string& title) override;

  private:
    QWidget* owner_;
    DriveNamespaceSource drives_;
};

// The save dialog's Qt filter list from the program's "label|pattern|...||" text.
QString QtFilterList(const std::string& filter);

}  // namespace zentavo
