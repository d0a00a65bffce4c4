// The Qt message boxes, save dialog and folder picker, answered the way a user answers them:
// a timer finds the modal window the call opened and presses its buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/qt/QtDialogs.h"
#include "rip/RipTexts.h"
#include "tests/support/TempFolder.h"

// QString in test failures as text.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace zentavo {
namespace {

// Acts on the modal window of type T as soon as the event loop shows one. The context ends
// with the test, taking any timer still waiting with it.
template <class T>
void OnModal(QObject* context, std::function<void(T*)> act, int passes = 200) {
    // The call under test blocks in its own event loop, so OnModal has to be armed before that
    // call. A zero timer fires once that loop turns, and each miss arms a new timer with one pass
    // fewer. The default of 200 gives 201 looks before the failure is recorded.
    QTimer::singleShot(0, context, [context, act, passes] {
        // The cast gives null both when no modal window is up and when the top one is of another
        // type. A wait for a QFileDialog therefore keeps going while a message box covers it,
        // which the nested waits in the save dialog tests rely on.
        if (auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
            window && window->isVisible())
            act(window);
        else if (passes > 0)
            OnModal<T>(context, act, passes - 1);
        else
            ADD_FAILURE() << "no modal " << T::staticMetaObject.className() << " came";
    });
}

TEST(QtFilterList, FromTheProgramsFilterText) {
    // The label keeps the pattern text it already carries, and the pattern follows in a second
    // pair of parentheses. Semicolons between patterns become spaces, as in "*.asf;*.wmv" to
    // "*.asf *.wmv", and "*.*" becomes "*", so names without a dot match too.
    EXPECT_EQ(QtFilterList(texts::kSaveFilter).toStdString(),
              "Movie File (*.mpg;*.mpeg;*.mpe) (*.mpg);;"
              "Windows Media File (*.asf;*.wmv) (*.asf *.wmv);;"
              "Windows Video File (*.avi) (*.avi);;"
              "Quick Time File (*.mov) (*.mov);;"
              "Ogg File (*.ogg) (*.ogg);;"
              "Ipod Supprted File (*.mp4) (*.mp4);;"
              "All Files (*.*) (*)");
    // Labels and patterns alternate between bars. The end may be marked by two bars, one or none,
    // and a label with no pattern or only blank ones is dropped, so "Empty| ; |" leaves nothing
    // while "Both" after it survives.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"||", ""},
        {"Text|*.txt||", "Text (*.txt)"},
        {"Text|*.txt|", "Text (*.txt)"},
        {"Text|*.txt", "Text (*.txt)"},
        {"Lonely label", ""},
        {"Empty| ; |Both|*.a;*.b||", "Both (*.a *.b)"},
        {"A|*.a||B|*.b||", "A (*.a)"},  // the list ends at the first "||"
    };
    for (const auto& [filter, expected] : cases)
        EXPECT_EQ(QtFilterList(filter).toStdString(), expected) << filter;
}

class QtMessageBoxTest : public testing::Test {
  protected:
    QObject context;
};

TEST_F(QtMessageBoxTest, EachButtonSetAnswersWithItsButtons) {
    using B = MessageButtons;
    using A = MessageAnswer;
    // One row for each button set. The first entry of shown is also the button expected to be the
    // default.
    struct Case {
        MessageButtons buttons;
        std::vector<std::pair<const char*, MessageAnswer>> shown;  // text of each, in order
        MessageAnswer closed;                                      // the close button's answer
    };
    // Closing the window counts as Cancel where there is such a button, as No for YesNo, and as Ok
    // when that is the only button.
    const Case cases[] = {
        {B::Ok, {{"OK", A::Ok}}, A::Ok},
        {B::OkCancel, {{"OK", A::Ok}, {"Cancel", A::Cancel}}, A::Cancel},
        {B::RetryCancel, {{"&Retry", A::Retry}, {"Cancel", A::Cancel}}, A::Cancel},
        {B::YesNo, {{"&Yes", A::Yes}, {"&No", A::No}}, A::No},
        {B::YesNoCancel, {{"&Yes", A::Yes}, {"&No", A::No}, {"Cancel", A::Cancel}}, A::Cancel},
        {B::CancelTryContinue,
         {{"Cancel", A::Cancel}, {"&Try Again", A::TryAgain}, {"&Continue", A::Continue}},
         A::Cancel},
    };
    QtMessageBox messages(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.buttons));
        // Each button once, then the window's close button.
        for (std::size_t press = 0; press <= c.shown.size(); ++press) {
            std::vector<std::string> texts;
            QString defaultText;
            // Capturing locals by reference works because Show does not return until the box is
            // answered, so the action runs while they are still alive.
            OnModal<QMessageBox>(&context, [&](QMessageBox* box) {
                // Texts and default are copied out before anything is pressed, since the checks
                // run after Show has returned.
                for (QAbstractButton* button : box->buttons())
                    texts.push_back(button->text().toStdString());
                if (box->defaultButton()) defaultText = box->defaultButton()->text();
                if (press == c.shown.size()) {
                    box->close();
                    return;
                }
                // The button is found by its text, including the "&" that marks the shortcut key,
                // so a changed label means no click and a box left open.
                for (QAbstractButton* button : box->buttons())
                    if (button->text() == c.shown[press].first) button->click();
            });
            const MessageAnswer answer =
                messages.Show("text", "caption", c.buttons, MessageIcon::None);
            EXPECT_EQ(answer, press < c.shown.size() ? c.shown[press].second : c.closed) << press;
            ASSERT_EQ(texts.size(), c.shown.size());
            // The equal count and this lookup together pin the exact set of buttons. The order in
            // which buttons() lists them is not checked.
            for (const auto& [text, ignored] : c.shown)
                EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
            EXPECT_EQ(defaultText, c.shown.front().first);
        }
    }
}

TEST_F(QtMessageBoxTest, TextCaptionIconAndOwnerAreAsGiven) {
    const std::pair<MessageIcon, QMessageBox::Icon> icons[] = {
        {MessageIcon::None, QMessageBox::NoIcon},
        {MessageIcon::Stop, QMessageBox::Critical},
        {MessageIcon::Question, QMessageBox::Question},
        {MessageIcon::Exclamation, QMessageBox::Warning},
        {MessageIcon::Information, QMessageBox::Information},
    };
    // The line break and the markup are deliberate: the box must show "<b>1 < 2</b>" letter for
    // letter instead of rendering it as bold text.
    const std::string text =
        "DVD not found !. or There is no Video DVD present.\n Try select Correct DVD drive from "
        "load button. <b>1 < 2</b>";
    QWidget owner;
    owner.show();
    // The cast gives both list elements the type QWidget*, without which the loop could not deduce
    // one. The first round has no owner, the second has a visible one.
    for (QWidget* ownerOf : {static_cast<QWidget*>(nullptr), &owner}) {
        QtMessageBox messages(ownerOf);
        for (const auto& [icon, shown] : icons) {
            SCOPED_TRACE(static_cast<int>(icon));
            QMessageBox* seen = nullptr;
            QString seenText, seenTitle;
            QMessageBox::Icon seenIcon{};
            Qt::TextFormat format{};
            Qt::WindowModality modality{};
            OnModal<QMessageBox>(&context, [&](QMessageBox* box) {
                // The pointer is only compared with null later, to prove that the action ran. The
                // box may be gone by then, so its properties are copied here.
                seen = box;
                seenText = box->text();
                seenTitle = box->windowTitle();
                seenIcon = box->icon();
                format = box->textFormat();
                modality = box->windowModality();
                EXPECT_EQ(box->parentWidget(), ownerOf);
                // This click ends the wait inside Show; without it the test would never get past
                // that call.
                box->buttons().front()->click();
            });
            EXPECT_EQ(messages.Show(text, "Ripper", MessageButtons::Ok, icon), MessageAnswer::Ok);
            ASSERT_NE(seen, nullptr);
            EXPECT_EQ(seenText.toStdString(), text);
            EXPECT_EQ(seenTitle, "Ripper");
            EXPECT_EQ(seenIcon, shown);
            EXPECT_EQ(format, Qt::PlainText);
            // With an owner only that window is blocked, without one the whole application is.
            EXPECT_EQ(modality, ownerOf ? Qt::WindowModal : Qt::ApplicationModal);
        }
    }
}

// A home folder with "Converted" in it, as C:, and a disc folder as E:.
class QtFileDialogsTest : public testing::Test {
  protected:
    // The members are initialised before this body runs, so home and disc already hold their
    // paths. The stream is a temporary, so old.mpg is written and closed by the end of its
    // statement.
    QtFileDialogsTest() {
        std::filesystem::create_directories(home / "Converted");
        std::filesystem::create_directories(disc / "VIDEO_TS");
        std::ofstream(home / "Converted" / "old.mpg") << "old";
    }
    // The source captures this and builds a new DriveNamespace at each call, so it must not be
    // used after the fixture is gone. The text "E=" plus the folder is what makes disc appear as
    // drive E.
    DriveNamespaceSource Drives() const {
        return [this] {
            return std::make_unique<DriveNamespace>(home.string(), std::vector<MountedVolume>{},
                                                    ParseVirtualDrives("E=" + disc.string()));
        };
    }
    QString Native(const std::filesystem::path& path) const {
        return QString::fromStdString(path.string());
    }
    // Fields not set here keep their defaults. The tests below count on those defaults asking
    // before a replace and refusing a missing folder.
    SaveFileRequest Request(const std::string& initial) const {
        SaveFileRequest request;
        request.initialFileName = initial;
        request.defaultExtension = ".mpg";
        request.filter = texts::kSaveFilter;
        return request;
    }
    // Types the full name into the dialog's name box and presses Save.
    std::function<void(QFileDialog*)> SaveAs(const std::filesystem::path& path) {
        // The path is captured by value because callers pass temporaries such as home / "x", which
        // are gone when the timer fires.
        return [path](QFileDialog* dialog) {
            // This is the object name of the line edit in Qt's own file dialog. A native system
            // dialog has no such child, so the tests need the Qt one.
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setText(QString::fromStdString(path.string()));
            // QFileDialog makes accept() protected, while QDialog has it public. The call is
            // virtual, so going through the base still runs the file dialog's own checks.
            static_cast<QDialog*>(dialog)->accept();  // Save or Choose
        };
    }

    // The order of these members matters: home and disc are built from folder, so it has to be
    // declared first.
    test::TempFolder folder{"zentavo-dialogs"};
    std::filesystem::path home = folder.Path() / "home";
    std::filesystem::path disc = folder.Path() / "disc";
    QObject context;
};

TEST_F(QtFileDialogsTest, TheSaveDialogStartsAtTheSuggestionWithTheProgramsFilters) {
    QtSaveDialog save(nullptr, Drives());
    struct Case {
        const char* initial;
        std::filesystem::path shown;
    };
    // Each row pairs a letter path with the native file the dialog should start at. For the
    // unknown drive Q the folder "nowhere" is dropped too, and only film.mpg is kept, placed in
    // the home folder.
    const Case cases[] = {
        {"C:\\Converted\\movie.mpg", home / "Converted" / "movie.mpg"},
        {"c:\\CONVERTED\\movie.mpg", home / "Converted" / "movie.mpg"},  // found without case
        {"Q:\\nowhere\\film.mpg", home / "film.mpg"},                    // no drive Q: home
        {"E:\\VIDEO_TS\\x.avi", disc / "VIDEO_TS" / "x.avi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.initial);
        QStringList selected, filters;
        QString suffix;
        bool confirms = false;
        OnModal<QFileDialog>(&context, [&](QFileDialog* dialog) {
            // The dialog is inspected while it is open, and the values are compared once the call
            // has returned.
            selected = dialog->selectedFiles();
            filters = dialog->nameFilters();
            suffix = dialog->defaultSuffix();
            confirms = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
            EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
            // Rejecting stands for the user's Cancel, which comes back as nullopt.
            dialog->reject();
        });
        EXPECT_EQ(save.GetSaveFileName(Request(c.initial)), std::nullopt);
        EXPECT_EQ(selected, QStringList{Native(c.shown)});
        EXPECT_EQ(filters, QtFilterList(texts::kSaveFilter).split(";;"));
        // The request holds ".mpg" and the dialog gets the suffix without its dot.
        EXPECT_EQ(suffix, "mpg");
        EXPECT_TRUE(confirms);
    }
}

TEST_F(QtFileDialogsTest, TheSaveDialogOffersTheRipsOwnContainerFirst) {
    QtSaveDialog save(nullptr, Drives());
    // Each extension must select the filter that contains it, wherever that stands in the list:
    // ".mp4" picks the sixth entry, ".mpg" the first.
    const std::pair<const char*, const char*> cases[] = {
        {".mp4", "Ipod Supprted File (*.mp4) (*.mp4)"},
        {".ogg", "Ogg File (*.ogg) (*.ogg)"},
        {".mpg", "Movie File (*.mpg;*.mpeg;*.mpe) (*.mpg)"},
        {".asf", "Windows Media File (*.asf;*.wmv) (*.asf *.wmv)"},
    };
    for (const auto& [extension, filter] : cases) {
        SCOPED_TRACE(extension);
        QString selected;
        OnModal<QFileDialog>(&context, [&](QFileDialog* dialog) {
            selected = dialog->selectedNameFilter();
            dialog->reject();
        });
        // The suggested name has no extension, so only defaultExtension can tell which filter to
        // preselect.
        SaveFileRequest request = Request("C:\\Converted\\movie_new_");
        request.defaultExtension = extension;
        EXPECT_EQ(save.GetSaveFileName(request), std::nullopt);
        EXPECT_EQ(selected, filter);
    }
}

TEST_F(QtFileDialogsTest, TheChosenFileComesBackAsALetterPath) {
    QtSaveDialog save(nullptr, Drives());
    const SaveFileRequest request = Request("C:\\Converted\\movie.mpg");

    OnModal<QFileDialog>(&context, SaveAs(home / "Converted" / "new.mpg"));
    EXPECT_EQ(save.GetSaveFileName(request), "C:\\Converted\\new.mpg");

    // A name without an extension gets the default one.
    OnModal<QFileDialog>(&context, SaveAs(home / "Converted" / "clip"));
    EXPECT_EQ(save.GetSaveFileName(request), "C:\\Converted\\clip.mpg");

    // The drive letter follows the chosen file, not the suggestion: the request starts on C, yet a
    // file in the disc folder comes back under E.
    OnModal<QFileDialog>(&context, SaveAs(disc / "VIDEO_TS" / "copy.mpg"));
    EXPECT_EQ(save.GetSaveFileName(request), "E:\\VIDEO_TS\\copy.mpg");
}

TEST_F(QtFileDialogsTest, AnExistingFileIsReplacedOnlyWhenTheUserAgrees) {
    QtSaveDialog save(nullptr, Drives());
    SaveFileRequest request = Request("C:\\Converted\\movie.mpg");
    const auto old = home / "Converted" / "old.mpg";

    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        bool asked = false;
        OnModal<QFileDialog>(&context, [&](QFileDialog* dialog) {
            // The wait for the question is armed before Save is pressed. The question holds up the
            // code that raised it, so a wait set after the press would come too late to answer it.
            OnModal<QMessageBox>(&context, [&](QMessageBox* box) {
                asked = true;
                box->button(answer)->click();
                // After No the file dialog is on top again and still holds up GetSaveFileName, so
                // a further wait has to reject it. After Yes the call returns by itself.
                if (answer == QMessageBox::No)  // the dialog stays; the user gives up
                    OnModal<QFileDialog>(&context, [](QFileDialog* again) { again->reject(); });
            });
            SaveAs(old)(dialog);
        });
        const auto chosen = save.GetSaveFileName(request);
        EXPECT_TRUE(asked);
        EXPECT_EQ(chosen, answer == QMessageBox::Yes
                              ? std::optional<std::string>("C:\\Converted\\old.mpg")
                              : std::nullopt);
    }

    // No answer to a question is prepared here, so the call can only return if none is asked.
    request.promptBeforeReplace = false;
    OnModal<QFileDialog>(&context, SaveAs(old));
    EXPECT_EQ(save.GetSaveFileName(request), "C:\\Converted\\old.mpg");
}

TEST_F(QtFileDialogsTest, AFolderThatDoesNotExistIsRefusedWhenItMustExist) {
    QtSaveDialog save(nullptr, Drives());
    SaveFileRequest request = Request("C:\\Converted\\movie.mpg");
    const auto missing = home / "nosuch" / "x.mpg";

    QString warning;
    OnModal<QFileDialog>(&context, [&](QFileDialog* dialog) {
        OnModal<QMessageBox>(&context, [&](QMessageBox* box) {
            warning = box->text();
            // Armed before the click, this wait passes over the warning box while it is up and
            // acts once the file dialog is the active window again.
            OnModal<QFileDialog>(&context, [](QFileDialog* again) { again->reject(); });
            box->button(QMessageBox::Ok)->click();
        });
        SaveAs(missing)(dialog);
    });
    EXPECT_EQ(save.GetSaveFileName(request), std::nullopt);
    // The warning names the native path the user typed, not its letter form.
    EXPECT_EQ(warning, Native(missing) + "\nPath does not exist.\nCheck the path and try again.");

    // With the check off, a path in a missing folder is translated and returned like any other.
    request.pathMustExist = false;
    OnModal<QFileDialog>(&context, SaveAs(missing));
    EXPECT_EQ(save.GetSaveFileName(request), "C:\\nosuch\\x.mpg");
}

TEST_F(QtFileDialogsTest, TheFolderPickerGivesTheChosenFolder) {
    QtFolderPicker picker(nullptr, Drives());
    const char* title = "Select a Destintion Folder.";

    QString shownTitle;
    OnModal<QFileDialog>(&context, [&](QFileDialog* dialog) {
        shownTitle = dialog->windowTitle();
        EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
        EXPECT_TRUE(dialog->testOption(QFileDialog::ShowDirsOnly));
        // Nothing is selected in the listing, so accepting takes the folder the dialog stands in.
        dialog->setDirectory(Native(home / "Converted"));
        static_cast<QDialog*>(dialog)->accept();  // Save or Choose
    });
    EXPECT_EQ(picker.BrowseForFolder(title), "C:\\Converted");
    EXPECT_EQ(shownTitle, title);

    OnModal<QFileDialog>(&context, [&](QFileDialog* dialog) {
        dialog->setDirectory(Native(disc));
        static_cast<QDialog*>(dialog)->accept();  // Save or Choose
    });
    // The root of a drive keeps its trailing backslash, whereas "C:\Converted" above has none.
    EXPECT_EQ(picker.BrowseForFolder(title), "E:\\");

    OnModal<QFileDialog>(&context, [](QFileDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(picker.BrowseForFolder(title), std::nullopt);
}

TEST_F(QtFileDialogsTest, TheDiscPickerTakesAFolderOrADiscImage) {
    std::ofstream(home / "Converted" / "Film.iso") << "image";
    QtFolderPicker picker(nullptr, Drives());
    const char* title = "Select DVD Drive";
    bool listsFiles = false;
    bool chooseLit = false;
    OnModal<QFileDialog>(&context, [&](QFileDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), title);
        // Files must be listed here, unlike in BrowseForFolder, or an image could not be picked.
        listsFiles = !dialog->testOption(QFileDialog::ShowDirsOnly);
        dialog->setDirectory(Native(home / "Converted"));
        dialog->selectFile(Native(home / "Converted" / "Film.iso"));
        auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
        ASSERT_NE(buttons, nullptr);
        // The real button is pressed here instead of calling accept(), because its enabled state
        // is part of what is tested.
        QPushButton* choose = buttons->button(QDialogButtonBox::Open);
        ASSERT_NE(choose, nullptr);
        // Read before the click, since a disabled button ignores clicks and the dialog may be gone
        // afterwards.
        chooseLit = choose->isEnabled();
        choose->click();
    });
    EXPECT_EQ(picker.BrowseForDisc(title), "C:\\Converted\\Film.iso");
    EXPECT_TRUE(listsFiles);
    EXPECT_TRUE(chooseLit);

    // The same picker still takes a plain folder, and a drive root comes back as it does from
    // BrowseForFolder.
    OnModal<QFileDialog>(&context, [&](QFileDialog* dialog) {
        dialog->setDirectory(Native(disc));
        static_cast<QDialog*>(dialog)->accept();
    });
    EXPECT_EQ(picker.BrowseForDisc(title), "E:\\");

    OnModal<QFileDialog>(&context, [](QFileDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(picker.BrowseForDisc(title), std::nullopt);
}

}  // namespace
}  // namespace zentavo
