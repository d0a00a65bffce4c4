// Message boxes on QMessageBox, the save dialog and the folder picker on QFileDialog; letter
// paths go in and come back through the drive namespace.
#include "platform/qt/QtDialogs.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <utility>
#include <vector>

#include "platform/linux/NativeOutputFiles.h"

namespace zentavo {

Q_LOGGING_CATEGORY(lcMessages, "zentavo.messages", QtWarningMsg)

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

QMessageBox::Icon IconOf(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Stop:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::Exclamation:
            return QMessageBox::Warning;
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// The namespace of now, or one of the home folder alone when the source has none: every
// native path still has a letter form (Z:).
std::unique_ptr<DriveNamespace> DrivesOf(const DriveNamespaceSource& source) {
    std::unique_ptr<DriveNamespace> drives = source ? source() : nullptr;
    if (!drives)
        drives = std::make_unique<DriveNamespace>(QDir::homePath().toStdString(),
                                                  std::vector<MountedVolume>{},
                                                  std::vector<VirtualDrive>{});
    return drives;
}

QString HomeFolder(const DriveNamespace& drives) {
    const DriveNamespace::Drive* home = drives.DriveOf('C');
    return home ? Q(home->folder) : QDir::homePath();
}

// The suggestion's native path, its folders found without regard to case; a suggestion on no
// drive keeps its file name and goes to the home folder.
QString InitialFile(const DriveNamespace& drives, const std::string& letterPath) {
    if (letterPath.empty()) return HomeFolder(drives);
    if (const auto native = ResolveOutputPath(drives, letterPath)) return Q(*native);
    const std::size_t cut = letterPath.find_last_of("\\/");
    const std::string name = cut == std::string::npos ? letterPath : letterPath.substr(cut + 1);
    return QDir(HomeFolder(drives)).filePath(Q(name));
}

std::string LetterPath(const DriveNamespace& drives, const QString& native) {
    return drives.ToLetter(QDir::cleanPath(QFileInfo(native).absoluteFilePath()).toStdString());
}

}  // namespace

MessageAnswer QtMessageBox::Show(const std::string& text, const std::string& caption,
                                 MessageButtons buttons, MessageIcon icon) {
    // What the user was told, for a bug report: QT_LOGGING_RULES="zentavo.messages.info=true".
    qCInfo(lcMessages).noquote() << Q(caption) << ":" << Q(text);
    QMessageBox box(owner_);
    box.setWindowTitle(Q(caption));
    box.setTextFormat(Qt::PlainText);  // the text as written, never guessed to be markup
    box.setText(Q(text));
    box.setIcon(IconOf(icon));
    // Over its owner it blocks that window; a box of its own blocks the whole program.
    box.setWindowModality(owner_ ? Qt::WindowModal : Qt::ApplicationModal);

    // The buttons carry the program's own labels, whatever the desktop's theme calls them.
    std::vector<std::pair<QAbstractButton*, MessageAnswer>> answers;
    const auto add = [&](QMessageBox::StandardButton button, const char* label,
                         MessageAnswer answer) {
        QAbstractButton* added = box.addButton(button);
        added->setText(QString::fromLatin1(label));
        answers.emplace_back(added, answer);
    };
    const auto addOwn = [&](const char* label, MessageAnswer answer) {
        answers.emplace_back(box.addButton(QString::fromLatin1(label), QMessageBox::AcceptRole),
                             answer);
    };
    switch (buttons) {
        case MessageButtons::Ok:
            add(QMessageBox::Ok, "OK", MessageAnswer::Ok);
            break;
        case MessageButtons::OkCancel:
            add(QMessageBox::Ok, "OK", MessageAnswer::Ok);
            add(QMessageBox::Cancel, "Cancel", MessageAnswer::Cancel);
            break;
        case MessageButtons::RetryCancel:
            add(QMessageBox::Retry, "&Retry", MessageAnswer::Retry);
            add(QMessageBox::Cancel, "Cancel", MessageAnswer::Cancel);
            break;
        case MessageButtons::YesNo:
            add(QMessageBox::Yes, "&Yes", MessageAnswer::Yes);
            add(QMessageBox::No, "&No", MessageAnswer::No);
            break;
        case MessageButtons::YesNoCancel:
            add(QMessageBox::Yes, "&Yes", MessageAnswer::Yes);
            add(QMessageBox::No, "&No", MessageAnswer::No);
            add(QMessageBox::Cancel, "Cancel", MessageAnswer::Cancel);
            break;
        case MessageButtons::CancelTryContinue:
            add(QMessageBox::Cancel, "Cancel", MessageAnswer::Cancel);
            addOwn("&Try Again", MessageAnswer::TryAgain);
            addOwn("&Continue", MessageAnswer::Continue);
            break;
    }
    // The first button is the default; the window's close button and Escape give Cancel where
    // the box has one, else its last button.
    box.setDefaultButton(qobject_cast<QPushButton*>(answers.front().first));
    std::pair<QAbstractButton*, MessageAnswer> escape = answers.back();
    for (const auto& answer : answers)
        if (answer.second == MessageAnswer::Cancel) escape = answer;
    box.setEscapeButton(escape.first);

    box.exec();
    for (const auto& [button, answer] : answers)
        if (button == box.clickedButton()) return answer;
    return escape.second;
}

std::optional<std::string> QtSaveDialog::GetSaveFileName(const SaveFileRequest& request) {
    const std::unique_ptr<DriveNamespace> drives = DrivesOf(drives_);
    QFileDialog dialog(owner_);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QString suffix = Q(request.defaultExtension);
    if (suffix.startsWith(QLatin1Char('.'))) suffix.remove(0, 1);
    if (const QString filters = QtFilterList(request.filter); !filters.isEmpty()) {
        const QStringList list = filters.split(QStringLiteral(";;"));
        dialog.setNameFilters(list);
        // The container the rip was set up for is offered first: accepting the dialog as it
        // opens keeps it.
        const QString pattern = QStringLiteral("*.") + suffix;
        for (const QString& entry : list)
            if (!suffix.isEmpty() &&
                entry.contains(QStringLiteral("(") + pattern, Qt::CaseInsensitive)) {
                dialog.selectNameFilter(entry);
                break;
            }
    }
    dialog.setDefaultSuffix(suffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.promptBeforeReplace);
    dialog.selectFile(InitialFile(*drives, request.initialFileName));

    for (;;) {
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        const QStringList files = dialog.selectedFiles();
        if (files.isEmpty()) return std::nullopt;
        const QFileInfo chosen(files.front());
        if (request.pathMustExist && !chosen.absoluteDir().exists()) {
            // The dialog keeps what was typed, so the user corrects it rather than retyping.
            QMessageBox::warning(owner_, dialog.windowTitle(),
                                 QStringLiteral("%1\nPath does not exist.\nCheck the path and try "
                                                "again.")
                                     .arg(chosen.absoluteFilePath()));
            continue;
        }
        return LetterPath(*drives, chosen.absoluteFilePath());
    }
}

std::optional<std::string> QtFolderPicker::BrowseForFolder(const std::string& title) {
    const std::unique_ptr<DriveNamespace> drives = DrivesOf(drives_);
    QFileDialog dialog(owner_, Q(title));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setDirectory(HomeFolder(*drives));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || !QFileInfo(chosen.front()).isDir()) return std::nullopt;
    return LetterPath(*drives, chosen.front());
}

namespace {

// A folder dialog that also takes a file: the platform's own dialog would refuse one, so Qt's
// dialog is used, which lists files beside the folders and hands the choice to accept(). Qt
// greys its Choose button out for a file; it is lit again after Qt's own update.
class DiscDialog final : public QFileDialog {
  public:
    DiscDialog(QWidget* owner, const QString& title) : QFileDialog(owner, title) {
        setOption(QFileDialog::DontUseNativeDialog, true);
        setFileMode(QFileDialog::Directory);
        setNameFilter(QStringLiteral("Disc images (*.iso *.ISO)"));
        setLabelText(QFileDialog::FileName, QStringLiteral("Folder or image:"));
        auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        if (!name || !buttons) return;
        QPushButton* choose = buttons->button(QDialogButtonBox::Open);
        if (!choose) return;
        connect(name, &QLineEdit::textChanged, this, [this, choose] {
            const QStringList files = selectedFiles();
            if (!files.isEmpty() && QFileInfo(files.front()).isFile()) choose->setEnabled(true);
        });
    }
    void accept() override {
        const QStringList files = selectedFiles();
        if (!files.isEmpty() && QFileInfo(files.front()).isFile()) {
            // Past QFileDialog's own accept(), which in folder mode refuses a file.
            QDialog::accept();  // NOLINT(bugprone-parent-virtual-call)
            return;
        }
        QFileDialog::accept();
    }
};

}  // namespace

std::optional<std::string> QtFolderPicker::BrowseForDisc(const std::string& title) {
    const std::unique_ptr<DriveNamespace> drives = DrivesOf(drives_);
    DiscDialog dialog(owner_, Q(title));
    dialog.setDirectory(HomeFolder(*drives));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    const QFileInfo info(chosen.front());
    if (!info.isDir() && !info.isFile()) return std::nullopt;
    return LetterPath(*drives, info.absoluteFilePath());
}

QString QtFilterList(const std::string& filter) {
    // "label|patterns|label|patterns||": the label stays as written, for Qt's "label (patterns)"
    // whose patterns it matches, separated by spaces.
    QStringList parts = Q(filter).split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& label = parts[i];
        if (label.isEmpty()) break;  // the "||" that ends the list
        QStringList patterns;
        for (const QString& pattern :
             parts[i + 1].split(QRegularExpression(QStringLiteral("[; ]")), Qt::SkipEmptyParts))
            // On the program's home platform "*.*" matches every name, dotless ones too.
            patterns << (pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
        if (patterns.isEmpty()) continue;
        out << label + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

}  // namespace zentavo
