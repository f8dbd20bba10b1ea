// quellora-shots: renders the viewer's windows offscreen and saves them as PNG
// files, for people to look at and for comparing two builds pixel by pixel.
//
//   quellora-shots FOLDER [FILE...]
//
// Without files it writes a fixed set of pictures of built-in samples; each
// FILE given is also shown in a document window, once wrapped and once not.
#include "app/Application.h"
#include "app/CodingMenu.h"
#include "app/CommandLine.h"
#include "app/FindDialog.h"
#include "app/Main.h"
#include "app/ProjectPanel.h"
#include "app/SearchResultsPanel.h"
#include "coding/CodingConverter.h"
#include "shell/ChildWin.h"
#include "shell/NativePath.h"
#include "view/TextView.h"

#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QDir>
#include <QImage>
#include <QMdiArea>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Windows-1252 bytes: tabs, a NUL, umlauts, a comment that spans lines, a line long enough to wrap.
const char* const kPascal =
    "unit Shapes;\r\n\r\n{$mode objfpc}{$H+}\r\n\r\ninterface\r\n\r\nuses\r\n  Classes, SysUtils;\r\n\r\n"
    "type\r\n  { A shape knows its area. }\r\n  TShape = class\r\n  public\r\n"
    "    function Area: Double; virtual; abstract;\r\n  end;\r\n\r\n"
    "  TCircle = class(TShape)\r\n  private\r\n    FRadius: Double;\r\n  public\r\n"
    "    constructor Create(ARadius: Double);\r\n    function Area: Double; override;\r\n  end;\r\n\r\n"
    "const\r\n  Tau = 6.2831853e0; Mask = $FF00; Name = 'Gr\xF6\xDF" "e \xC4\xD6\xDC \x80 \xA9';\r\n"
    "\tTabbed\tcolumns\tat\teight := 1;\r\n"
    "  Long = 'a very long line that has to wrap because it is longer than the view is wide, with "
    "words 1234 5678 and more words until it really wraps at least twice over the right edge marker';\r\n"
    "  { open comment\r\n    still open } Done = 1; // line comment\r\n"
    "implementation\r\n\r\nconstructor TCircle.Create(ARadius: Double);\r\nbegin\r\n  inherited Create;\r\n"
    "  FRadius := ARadius;\r\nend;\r\n\r\nfunction TCircle.Area: Double;\r\nbegin\r\n"
    "  Result := Pi * FRadius * FRadius; // Fl\xE4" "che des Kreises\r\nend;\r\n\r\nend.\r\n";

const char* const kForm =
    "object Form1: TForm1\r\n  Left = 192\r\n  Top = 107\r\n  Caption = 'Gr\xF6\xDF" "e #1'\r\n"
    "  Font.Style = [fsBold]\r\n  PixelsPerInch = 96\r\n  TextHeight = 13\r\n"
    "  object Memo1: TMemo\r\n    Lines.Strings = (\r\n      'eins'\r\n      'zwei')\r\n"
    "    Data = {\r\n      0102030405060708090A0B0C0D0E0F}\r\n    Ratio = 1.5E10\r\n  end\r\nend\r\n";

// A window as form designers draw it: a menu, a panel, labels, an edit, buttons, a check box.
const char* const kDialogForm =
    "object Kunde: TKunde\r\n  Left = 0\r\n  Top = 0\r\n  Caption = 'Kunde bearbeiten'\r\n"
    "  ClientHeight = 240\r\n  ClientWidth = 420\r\n  Menu = MainMenu1\r\n"
    "  object Label1: TLabel\r\n    Left = 16\r\n    Top = 20\r\n    Width = 60\r\n    Height = 13\r\n"
    "    Caption = '&Name:'\r\n  end\r\n"
    "  object Edit1: TEdit\r\n    Left = 96\r\n    Top = 16\r\n    Width = 300\r\n    Height = 21\r\n"
    "    Text = 'M\xFC" "ller & S\xF6hne'\r\n  end\r\n"
    "  object GroupBox1: TGroupBox\r\n    Left = 16\r\n    Top = 52\r\n    Width = 380\r\n    Height = 120\r\n"
    "    Caption = 'Zahlung'\r\n"
    "    object CheckBox1: TCheckBox\r\n      Left = 16\r\n      Top = 24\r\n      Width = 200\r\n      Height = 17\r\n"
    "      Caption = 'Lastschrift erlaubt'\r\n      Checked = True\r\n    end\r\n"
    "    object RadioButton1: TRadioButton\r\n      Left = 16\r\n      Top = 52\r\n      Width = 200\r\n"
    "      Height = 17\r\n      Caption = '\xDC" "berweisung'\r\n    end\r\n  end\r\n"
    "  object OK: TButton\r\n    Left = 232\r\n    Top = 196\r\n    Width = 75\r\n    Height = 25\r\n"
    "    Caption = 'OK'\r\n  end\r\n"
    "  object Abbrechen: TButton\r\n    Left = 320\r\n    Top = 196\r\n    Width = 75\r\n    Height = 25\r\n"
    "    Caption = 'Abbrechen'\r\n  end\r\n"
    "  object MainMenu1: TMainMenu\r\n    Left = 360\r\n    Top = 100\r\n    object Datei1: TMenuItem\r\n      Caption = '&Datei'\r\n    end\r\n"
    "    object Hilfe1: TMenuItem\r\n      Caption = '&Hilfe'\r\n    end\r\n  end\r\nend\r\n";

// A line with a NUL in it: the text after it draws in the fill colours.
std::string WithNul()
{
    std::string text = "program Nul;\r\nbegin\r\n  s := 'before";
    text.push_back('\0');
    text += "after the nul'; { comment";
    text.push_back('\0');
    text += " inside }\r\nend.\r\n";
    return text;
}

bool Save(const QPixmap& picture, const QString& folder, const QString& name)
{
    const QString path = folder + u'/' + name;
    if (!picture.save(path)) {
        std::fprintf(stderr, "quellora-shots: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// The hex digits a form holds for an image file: its class name first for Picture.Data (none for
// Glyph.Data), then its size unless the class writes the bare file, as TPngImage does.
std::string ImageHex(const QImage& image, const char* format, const QByteArray& className, bool sized)
{
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    QByteArray data = className.isEmpty() ? QByteArray() : static_cast<char>(className.size()) + className;
    const auto size = static_cast<quint32>(file.size());
    for (int i = 0; sized && i < 4; ++i) {
        data += static_cast<char>(size >> (8 * i) & 0xFF);
    }
    return (data + file).toHex().toUpper().toStdString();
}

// A form with pictures: a stretched photo-like gradient, buttons with glyphs and a broken picture.
std::string ImageForm()
{
    QImage photo(64, 40, QImage::Format_RGB32);
    {
        QPainter painter(&photo);
        QLinearGradient sky(0, 0, 0, 40);
        sky.setColorAt(0, QColor(70, 130, 200));
        sky.setColorAt(1, QColor(230, 200, 120));
        painter.fillRect(photo.rect(), sky);
        painter.setBrush(QColor(250, 220, 60));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(40, 6, 12, 12);
        painter.setBrush(QColor(40, 110, 50));
        painter.drawRect(0, 30, 64, 10);
    }
    // Two cells on magenta, the colour a glyph's bottom-left pixel makes transparent.
    QImage glyph(32, 16, QImage::Format_RGB32);
    glyph.fill(QColor(255, 0, 255));
    {
        QPainter painter(&glyph);
        painter.setBrush(QColor(0, 150, 0));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(2, 2, 12, 12);
        painter.setBrush(QColor(128, 128, 128));
        painter.drawEllipse(18, 2, 12, 12);
    }
    return "object Bilder: TBilder\n  Caption = 'Bilder'\n  ClientHeight = 200\n  ClientWidth = 360\n"
           "  object Foto: TImage\n    Left = 8\n    Top = 8\n    Width = 192\n    Height = 120\n    Stretch = True\n"
           "    Picture.Data = {" + ImageHex(photo, "PNG", "TPngImage", false) + "}\n  end\n"
           "  object Original: TImage\n    Left = 210\n    Top = 8\n    Width = 80\n    Height = 60\n    Center = True\n"
           "    Picture.Data = {" + ImageHex(photo, "BMP", "TBitmap", true) + "}\n  end\n"
           "  object Kaputt: TImage\n    Left = 210\n    Top = 76\n    Width = 80\n    Height = 52\n"
           "    Picture.Data = {07544269746D6170FFFF0000424D}\n  end\n"
           "  object Weiter: TSpeedButton\n    Left = 8\n    Top = 140\n    Width = 25\n    Height = 25\n    NumGlyphs = 2\n"
           "    Glyph.Data = {" + ImageHex(glyph, "BMP", "", true) + "}\n  end\n"
           "  object Start: TBitBtn\n    Left = 40\n    Top = 140\n    Width = 90\n    Height = 25\n    Caption = 'Starten'\n"
           "    NumGlyphs = 2\n    Glyph.Data = {" + ImageHex(glyph, "BMP", "", true) + "}\n  end\n"
           "end\n";
}

QString WriteSample(const QTemporaryDir& dir, const QString& name, const std::string& bytes)
{
    const QString path = dir.filePath(name);
    std::ofstream(path.toStdString(), std::ios::binary) << bytes;
    return path;
}

// One document window on its own, at a fixed size.
class TWindowShot {
public:
    explicit TWindowShot(const QString& path)
    {
        // One size whatever the screen, so that pictures of two builds compare.
        m_form.resize(730, 453);
        m_form.show();
        // As the command line opens it: a file that cannot be read says why in its window.
        m_form.ShowDocuments({path});
        QApplication::processEvents();
        m_child = m_form.ActiveMdiChild();
        // A large file arrives from the background.
        while (m_child->Loading()) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        m_child->showMaximized();
        QApplication::processEvents();
    }
    TTextView* View() const { return m_child->Editor(); }
    TMainForm& Form() { return m_form; }
    QPixmap Picture()
    {
        QApplication::processEvents();
        return m_form.grab();
    }

private:
    TMainForm m_form;
    TMDIChild* m_child = nullptr;
};

bool ShootSamples(const QString& folder)
{
    const QTemporaryDir dir;
    const QString pascal = WriteSample(dir, QStringLiteral("Shapes.pas"), kPascal);
    const QString form = WriteSample(dir, QStringLiteral("Unit1.dfm"), kForm);
    const QString nul = WriteSample(dir, QStringLiteral("Nul.pas"), WithNul());
    bool ok = true;
    {
        TWindowShot shot(pascal);
        shot.View()->SetCaretXY({5, 3});
        shot.View()->SetSelection({10, 11}, {8, 13});
        ok &= Save(shot.Picture(), folder, QStringLiteral("pascal-wrap-selection.png"));
        shot.View()->SetWordWrap(false);
        shot.View()->SetCaretXY({20, 29});
        shot.View()->SetLeftChar(12);
        shot.View()->SetTopLine(9);
        ok &= Save(shot.Picture(), folder, QStringLiteral("pascal-nowrap-scrolled.png"));
    }
    {
        TWindowShot shot(form);
        shot.View()->SetSelection({3, 4}, {14, 4});
        ok &= Save(shot.Picture(), folder, QStringLiteral("form-text.png"));
    }
    {
        TWindowShot shot(nul);
        shot.View()->SetCaretXY({1, 3});
        ok &= Save(shot.Picture(), folder, QStringLiteral("pascal-nul.png"));
    }
    {
        TWindowShot shot(pascal);
        shot.Form().EditFind()->trigger();
        TFindDialog* dialog = shot.Form().FindDialog1();
        dialog->SetFindText(QStringLiteral("fradius"));
        dialog->FindButton()->click();
        dialog->FindButton()->click();
        // Offscreen windows share no screen to grab, so the dialog is drawn over
        // the main window where a window manager would put it.
        QPixmap picture = shot.Picture();
        const QPixmap dialogPicture = dialog->grab();
        QPainter painter(&picture);
        const QPoint at(picture.width() - dialogPicture.width() - 24, picture.height() - dialogPicture.height() - 40);
        painter.fillRect(QRect(at - QPoint(2, 2), dialogPicture.size() + QSize(4, 4)), Qt::darkGray);
        painter.drawPixmap(at, dialogPicture);
        painter.end();
        ok &= Save(picture, folder, QStringLiteral("find-match-selected-dialog-open.png"));
    }
    {
        // The picture face of a form, and the notice of a form that does not convert.
        const QString dialogForm = WriteSample(dir, QStringLiteral("Kunde.dfm"), kDialogForm);
        TWindowShot shot(dialogForm);
        shot.Form().ViewFormPreview()->trigger();
        ok &= Save(shot.Picture(), folder, QStringLiteral("form-preview.png"));
    }
    {
        // Pictures and glyphs drawn from the form's own image data; a broken one crossed out.
        TWindowShot shot(WriteSample(dir, QStringLiteral("Bilder.dfm"), ImageForm()));
        shot.Form().ViewFormPreview()->trigger();
        ok &= Save(shot.Picture(), folder, QStringLiteral("form-preview-images.png"));
    }
    {
        // A binary form cut short: the signature, then less than its first object.
        const QString damaged = WriteSample(dir, QStringLiteral("Kaputt.dfm"), std::string("TPF0\x06TForm1\x05" "Form1\x04Left", 19));
        TWindowShot shot(damaged);
        ok &= Save(shot.Picture(), folder, QStringLiteral("notice-damaged-form.png"));
    }
    {
        // Chinese comments saved in GBK, found by Automatisch and shown two columns a character.
        TCodingConverter gbk{TTextCoding(TCodingId::ciGbk)};
        const QString chinese = WriteSample(
            dir, QStringLiteral("Zhongwen.pas"),
            gbk.Encode("unit Zhongwen;\r\n\r\n// \xE8\xBF\x99\xE6\x98\xAF\xE4\xB8\xAD\xE6\x96\x87\xE6\xB3\xA8\xE9\x87\x8A"
                       "\xEF\xBC\x88\xE7\xA4\xBA\xE4\xBE\x8B\xEF\xBC\x89\r\ninterface\r\n\r\nconst\r\n"
                       "  Gruss = '\xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x8C\xE4\xB8\x96\xE7\x95\x8C'; { A\xE5\xAD\x97 }\r\n\r\n"
                       "implementation\r\n\r\nend.\r\n")
                .value_or(std::string()));
        TWindowShot shot(chinese);
        shot.Form().CodingMenu()->ActionFor(TCodingChoice::Automatic())->trigger();
        shot.Form().ActiveMdiChild()->Editor()->SetCaretXY({13, 7});
        shot.Form().ActiveMdiChild()->Editor()->SetSelection({13, 7}, {19, 7});
        ok &= Save(shot.Picture(), folder, QStringLiteral("coding-gbk.png"));
        // Ansicht itself, then Ansicht → Kodierung and its Cyrillic entries, as the menus draw themselves.
        ok &= Save(shot.Form().ViewMenu()->grab(), folder, QStringLiteral("view-menu.png"));
        QMenu* menu = shot.Form().CodingMenu()->Menu();
        ok &= Save(menu->grab(), folder, QStringLiteral("coding-menu.png"));
        for (QAction* entry : menu->actions()) {
            if (entry->menu() != nullptr && entry->text() == QStringLiteral("&Kyrillisch")) {
                ok &= Save(entry->menu()->grab(), folder, QStringLiteral("coding-menu-cyrillic.png"));
            }
        }
    }
    {
        TWindowShot shot(dir.filePath(QStringLiteral("Fehlt.pas")));
        ok &= Save(shot.Picture(), folder, QStringLiteral("notice-missing-file.png"));
    }
    // Last: the panel, once shown, comes back in every later window of this settings folder.
    {
        // A code base in the project panel beside one of its units.
        const QTemporaryDir code;
        QDir(code.path()).mkpath(QStringLiteral("forms"));
        WriteSample(code, QStringLiteral("Shapes.pas"), kPascal);
        WriteSample(code, QStringLiteral("forms/Kunde.pas"), "unit Kunde;\r\ninterface\r\nimplementation\r\n{$R *.dfm}\r\nend.\r\n");
        WriteSample(code, QStringLiteral("forms/Kunde.dfm"), kDialogForm);
        TWindowShot shot(code.filePath(QStringLiteral("Shapes.pas")));
        shot.Form().OpenDocuments({code.path()});
        TProjectPanel* panel = shot.Form().ProjectPanel();
        while (panel->Loading()) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        panel->Tree()->expandAll();
        ok &= Save(shot.Picture(), folder, QStringLiteral("project-panel.png"));

        // A project group: each project with its files and search folders, one missing, and
        // the menu of a project's row. The reader stands in for the group and project files.
        WriteSample(code, QStringLiteral("Alle.groupproj"), "");
        WriteSample(code, QStringLiteral("Formen.dproj"), "");
        WriteSample(code, QStringLiteral("forms/Kunden.dproj"), "");
        const std::string base = code.path().toStdString();
        panel->SetProjectReader([base](const std::string& path, const TProjectChoice& choice) {
            TProjectFile file;
            if (path.ends_with(".groupproj")) {
                file.groupProjects = {"Formen.dproj", "forms\\Kunden.dproj", "alt\\Lager.dproj"};
                return file;
            }
            file.configurations = {"Debug", "Release"};
            file.platforms = {"Win32", "Win64"};
            file.chosen = {choice.configuration.empty() ? "Debug" : choice.configuration,
                           choice.platform.empty() ? "Win32" : choice.platform};
            file.defines = {"DEBUG"};
            if (path.ends_with("Formen.dproj")) {
                file.units = {{"Shapes", "Shapes.pas", "", false}};
                file.searchPaths = {"forms", "..\\lib"};
            } else {
                file.units = {{"Kunde", "Kunde.pas", "KundeForm", true}};
            }
            return file;
        });
        shot.Form().OpenProject(code.filePath(QStringLiteral("Alle.groupproj")));
        while (panel->Loading()) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        QApplication::processEvents();
        panel->Tree()->expandAll();
        ok &= Save(shot.Picture(), folder, QStringLiteral("project-group.png"));
        QWidget* viewport = panel->Tree()->viewport();
        const QPoint point = panel->Tree()->visualRect(panel->Tree()->model()->index(1, 0)).center();
        QContextMenuEvent context(QContextMenuEvent::Mouse, point, viewport->mapToGlobal(point));
        QApplication::sendEvent(viewport, &context);
        if (QMenu* menu = panel->ProjectMenu()) {
            ok &= Save(menu->grab(), folder, QStringLiteral("project-menu.png"));
            ok &= Save(menu->actions().front()->menu()->grab(), folder, QStringLiteral("project-menu-configuration.png"));
            menu->close();
        }

        // A search in files whose matches lie in comments over several lines and in code.
        WriteSample(code, QStringLiteral("Kommentare.pas"),
                    "unit Kommentare;\r\n{ Zeichnet die Formen.\r\n  Radius: der Abstand zur Mitte }\r\n"
                    "(* Radius auch hier,\r\n   Radius über zwei Zeilen *)\r\ninterface\r\n"
                    "function Radius: Integer;\r\nimplementation\r\nend.\r\n");
        // Characters of several bytes next to the match and to the highlighter's runs: in
        // UTF-8, and in GBK (Cyrillic and Chinese), the coding that file is taken to be in.
        WriteSample(code, QStringLiteral("Umlaute.pas"),
                    "unit Umlaute;\r\n{ Gr\xC3\xB6\xC3\x9F""e: }\xE4\xB8\xAD""Radius\xC3\xBC := '\xC3\xA4'; // \xE6\x96\x87\r\n");
        WriteSample(code, QStringLiteral("Zeichen.pas"),
                    "unit Zeichen;\r\nx := \x81\x41""bc + \xA7\xB1Radius\xA7\xE2; { \xD6\xD0\xCE\xC4 }\r\n");
        TFolderGrepOptions options;
        options.query.pattern = "Radius";
        options.fileNames = TFileNamePatterns("*.pas");
        TSearchResultsPanel* results = shot.Form().SearchResultsPanel();
        shot.Form().addDockWidget(Qt::BottomDockWidgetArea, results->Dock());
        results->Start(std::move(options), code.path(), [](const std::string& path) {
            return path.ends_with("Zeichen.pas") ? TCodingChoice::Of(TTextCoding(TCodingId::ciGbk)) : TCodingChoice::Automatic();
        });
        while (results->Running()) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        ok &= Save(shot.Picture(), folder, QStringLiteral("search-results.png"));
        results->Tree()->scrollToBottom();
        ok &= Save(shot.Picture(), folder, QStringLiteral("search-results-codings.png"));
    }
    return ok;
}

bool ShootFile(const QString& folder, const QString& path)
{
    const QString base = NativePath::DisplayFileName(path);
    TWindowShot shot(path);
    bool ok = Save(shot.Picture(), folder, base + QStringLiteral("-wrap.png"));
    shot.View()->SetWordWrap(false);
    ok &= Save(shot.Picture(), folder, base + QStringLiteral("-nowrap.png"));
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The main window reads its settings folder; pictures must not depend on the user's.
    const QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    TApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quellora"));
    // Decoded so that a file name that is no UTF-8 still names its file.
    const QStringList arguments = QStringList{QString()} + DecodeArguments(argc, argv);
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: quellora-shots FOLDER [FILE...]\n");
        return 2;
    }
    const QString folder = arguments.at(1);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "quellora-shots: cannot create %s\n", qPrintable(folder));
        return 1;
    }
    // The given files first: the samples end with the project panel, which stays in later windows.
    bool ok = true;
    for (qsizetype i = 2; i < arguments.size(); ++i) {
        ok &= ShootFile(folder, arguments.at(i));
    }
    ok &= ShootSamples(folder);
    return ok ? 0 : 1;
}
