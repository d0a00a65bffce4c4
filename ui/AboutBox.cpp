// The About box of the window menus.
#include "ui/AboutBox.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/DialogUnits.h"

namespace zentavo {

// The picture, text and buttons are children of the box and are deleted with it. The caller owns
// the box through the returned pointer even when owner is its Qt parent, so it must release the
// box before owner is destroyed, or both would delete it.
std::unique_ptr<QDialog> MakeAboutBox(QWidget* owner, const QString& caption,
                                      const QString& versionLine, const QIcon& icon) {
    auto box = std::make_unique<QDialog>(owner);
    box->setWindowTitle(caption);
    auto* picture = new QLabel(box.get());
    picture->setPixmap(icon.pixmap(32, 32));
    auto* text = new QLabel(versionLine + QLatin1Char('\n') + QString::fromLatin1(kRightsNotice) +
                                QLatin1Char('\n') + QString::fromLatin1(kLicenceNotice),
                            box.get());
    text->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, box.get());
    QObject::connect(buttons, &QDialogButtonBox::accepted, box.get(), &QDialog::accept);
    // Created without a parent: addLayout below hands the row to the column, which belongs to the
    // box.
    auto* row = new QHBoxLayout;
    row->addWidget(picture, 0, Qt::AlignTop);
    row->addSpacing(8);
    row->addWidget(text, 1);
    auto* column = new QVBoxLayout(box.get());
    column->addLayout(row);
    column->addWidget(buttons);
    // The template's 235 x 55 units.
    box->setFixedSize(DialogUnits(0, 0, 235, 55).size());
    return box;
}

}  // namespace zentavo
