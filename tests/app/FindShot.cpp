// Saves a picture of the main window with a found match selected and the find dialog open, when QUELLORA_SHOTS names a folder.
#include "app/FindDialog.h"
#include "app/Main.h"

#include "shell/ChildWin.h"
#include "view/TextView.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace {

const char* const kSource =
    "unit Shapes;\r\n\r\n{$mode objfpc}{$H+}\r\n\r\ninterface\r\n\r\nuses\r\n  Classes, SysUtils;\r\n\r\n"
    "type\r\n  { A shape knows its area. }\r\n  TShape = class\r\n  public\r\n"
    "    function Area: Double; virtual; abstract;\r\n  end;\r\n\r\n"
    "  TCircle = class(TShape)\r\n  private\r\n    FRadius: Double;\r\n  public\r\n"
    "    constructor Create(ARadius: Double);\r\n    function Area: Double; override;\r\n  end;\r\n\r\n"
    "implementation\r\n\r\nconstructor TCircle.Create(ARadius: Double);\r\nbegin\r\n  inherited Create;\r\n"
    "  FRadius := ARadius;\r\nend;\r\n\r\nfunction TCircle.Area: Double;\r\nbegin\r\n"
    "  Result := Pi * FRadius * FRadius; // Fläche des Kreises\r\nend;\r\n\r\nend.\r\n";

TEST(FindShot, MainWindowWithMatchSelectedAndDialogOpen)
{
    const QByteArray folder = qgetenv("QUELLORA_SHOTS");
    if (folder.isEmpty()) {
        GTEST_SKIP() << "set QUELLORA_SHOTS to a folder to save the picture";
    }
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Shapes.pas"));
    std::string source = kSource;
    // The document is Windows-1252: "ä" is one byte.
    source.replace(source.find("\xC3\xA4"), 2, "\xE4");
    std::ofstream(path.toStdString(), std::ios::binary) << source;

    TMainForm form;
    form.show();
    form.OpenDocument(path);
    QApplication::processEvents();
    form.ActiveMdiChild()->showMaximized();
    QApplication::processEvents();

    form.EditFind()->trigger();
    TFindDialog* dialog = form.FindDialog1();
    dialog->SetFindText(QStringLiteral("fradius"));
    dialog->FindButton()->click();
    dialog->FindButton()->click();
    QApplication::processEvents();
    ASSERT_TRUE(form.ActiveMdiChild()->Editor()->SelAvail());

    // Offscreen windows have no common screen to grab, so the dialog is drawn
    // over the main window where a window manager would put it.
    QPixmap picture = form.grab();
    const QPixmap dialogPicture = dialog->grab();
    QPainter painter(&picture);
    const QPoint at(picture.width() - dialogPicture.width() - 24, picture.height() - dialogPicture.height() - 40);
    painter.fillRect(QRect(at - QPoint(2, 2), dialogPicture.size() + QSize(4, 4)), Qt::darkGray);
    painter.drawPixmap(at, dialogPicture);
    painter.end();
    picture.save(QString::fromLocal8Bit(folder) + "/find-match-selected-dialog-open.png");
}

} // namespace
