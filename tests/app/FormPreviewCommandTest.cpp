// Alt+F12 between a form's text and its picture, and how a click in one selects in the other.
#include "MainFormFixture.h"

#include "app/ReadingOptions.h"
#include "documents/FormEncoder.h"
#include "view/FormPreview.h"
#include "view/TextView.h"

#include <QMdiArea>
#include <QStatusBar>
#include <QTest>

#include <string>
#include <utility>

namespace {

// Drives the switch between a form's text and its drawn picture through the main window, with real
// key presses and mouse clicks. A test writes a form file, opens it and toggles with AltF12; the
// child window then offers both faces, Editor and FormPreview, and the tests compare the selection
// in one with that in the other. ControlNamed links the two by finding a control's index from its
// object name. This text is the common sample: the numbers beside it are line numbers, which the
// caret and selection checks rely on, so adding a line above them shifts those results.
const std::string kForm = "object Form1: TForm1\n"
                          "  Caption = 'Test'\n"
                          "  ClientHeight = 200\n"
                          "  ClientWidth = 300\n"
                          "  object Button1: TButton\n" // 5
                          "    Left = 8\n"
                          "    Top = 8\n"
                          "    Width = 75\n"
                          "    Height = 25\n"
                          "  end\n"
                          "  object Panel1: TPanel\n" // 11
                          "    Left = 8\n"
                          "    Top = 40\n"
                          "    Width = 200\n"
                          "    Height = 100\n"
                          "  end\n"
                          "end\n";

// Fixture for the preview tests: a main window with its own settings folder, so an option switched
// on in one test does not reach the user's settings.
class FormPreviewCommand : public TMainFormFixture {
protected:
    // Some cases read every form kind as a form, which the window remembers.
    void BeforeCreate() override { UseOwnConfigFolder(); }
    // The key goes to the main window, not to the editor or the picture, so the same call works
    // whichever of the two is showing.
    void AltF12() { QTest::keyClick(m_form.get(), Qt::Key_F12, Qt::AltModifier); }

    // Returns an index into the layout's controls, not into the form's objects: each control holds
    // the number of its object, and the name is looked up there. In the sample the form is 0 and
    // Button1 is 1. A name without a control gives -1.
    int ControlNamed(const TFormPreview& preview, const std::string& name) const
    {
        const TFormLayout& layout = preview.Layout();
        for (std::size_t i = 0; i < layout.controls.size(); ++i) {
            if (preview.Form().tree.objects[static_cast<std::size_t>(layout.controls[i].object)].name == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
};

TEST_F(FormPreviewCommand, AltF12SwitchesAFormBothWaysAndLeavesOtherFilesAlone)
{
    m_form->OpenDocument(Write("Unit1.pas", "unit Unit1;\n"));
    TMDIChild* unit = m_form->ActiveMdiChild();
    EXPECT_FALSE(m_form->ViewFormPreview()->isEnabled());
    // With the command disabled the key must do nothing; the null check below shows that no
    // preview was even created.
    AltF12();
    EXPECT_FALSE(unit->FormPreviewShown());
    EXPECT_EQ(unit->FormPreview(), nullptr);

    m_form->OpenDocument(Write("Unit1.dfm", kForm));
    TMDIChild* form = m_form->ActiveMdiChild();
    ASSERT_NE(form, unit);
    EXPECT_TRUE(m_form->ViewFormPreview()->isEnabled());
    AltF12();
    ASSERT_TRUE(form->FormPreviewShown());
    EXPECT_TRUE(m_form->ViewFormPreview()->isChecked());
    EXPECT_TRUE(form->FormPreview()->isVisible());
    EXPECT_FALSE(form->Editor()->isVisible());
    EXPECT_FALSE(form->FormPreview()->Layout().controls.empty());

    // The check mark follows the window in front.
    m_form->MdiArea()->setActiveSubWindow(unit);
    EXPECT_FALSE(m_form->ViewFormPreview()->isChecked());
    m_form->MdiArea()->setActiveSubWindow(form);
    EXPECT_TRUE(m_form->ViewFormPreview()->isChecked());

    // The second press must also give the focus back to the editor, so that typing and caret keys
    // work at once.
    AltF12();
    EXPECT_FALSE(form->FormPreviewShown());
    EXPECT_FALSE(m_form->ViewFormPreview()->isChecked());
    EXPECT_TRUE(form->Editor()->isVisible());
    EXPECT_TRUE(form->Editor()->hasFocus());
}

// Read as forms (Ansicht → Alle Formulararten als Formular lesen), every kind shows its text form.
TEST_F(FormPreviewCommand, EveryFormKindTextOrBinaryShowsItsText)
{
    ASSERT_FALSE(m_form->ViewEveryFormKind()->isChecked());
    m_form->ViewEveryFormKind()->trigger();
    ASSERT_TRUE(m_form->ViewEveryFormKind()->isChecked());
    // The same form as a binary resource, its button placed as VCL or FireMonkey place it.
    const auto binary = [](const char* left, const char* top) {
        // Each object ends with two lists, its properties and its children, and each needs an End.
        // The first closes the form's properties; the last three close the button's properties,
        // the button's children and the form's children.
        return FormResource(TFormEncoder()
                                .Object("TForm1", "Form1")
                                .Property("ClientWidth").Int(300)
                                .Property("ClientHeight").Int(200)
                                .End()
                                .Object("TButton", "Button1")
                                .Property(left).Int(8)
                                .Property(top).Int(8)
                                .End()
                                .End()
                                .End()
                                .Bytes());
    };
    const std::string binaryVcl = binary("Left", "Top");
    const std::string binaryFmx = binary("Position.X", "Position.Y");
    struct TCase {
        const char* fileName;
        std::string bytes;
    };
    const TCase cases[] = {
        {"Main.lfm", kForm}, {"Main.dfm", binaryVcl}, {"Main.nfm", kForm},
        {"Main.xfm", kForm}, {"Main.fmx", kForm},     {"Phone.fmx", binaryFmx},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.fileName);
        m_form->OpenDocument(Write(c.fileName, c.bytes));
        TMDIChild* child = m_form->ActiveMdiChild();
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->Lines().Line(0), "object Form1: TForm1") << "the text form, not the file's bytes";
        EXPECT_TRUE(m_form->ViewFormPreview()->isEnabled());
        AltF12();
        ASSERT_TRUE(child->FormPreviewShown());
        // The message takes the picture's place when a form cannot be drawn, so an empty one means
        // the drawing succeeded.
        EXPECT_EQ(child->FormPreview()->Message().toStdString(), "");
        EXPECT_EQ(ControlNamed(*child->FormPreview(), "Button1"), 1);
        AltF12();
        EXPECT_FALSE(child->FormPreviewShown());
    }
}

// Not read as forms, Lazarus, CLX and FireMonkey forms open as plain text (a binary one as its
// bytes), and the picture is there all the same.
TEST_F(FormPreviewCommand, AFormKindReadAsPlainTextStillHasItsPicture)
{
    // The button is placed by Position.X and Position.Y, as FireMonkey stores it, so the picture
    // has to understand these even though the file is shown as plain bytes.
    const std::string binary = FormResource(TFormEncoder()
                                                .Object("TForm1", "Form1")
                                                .Property("ClientWidth").Int(300)
                                                .Property("ClientHeight").Int(200)
                                                .End()
                                                .Object("TButton", "Button1")
                                                .Property("Position.X").Int(8)
                                                .Property("Position.Y").Int(8)
                                                .End()
                                                .End()
                                                .End()
                                                .Bytes());
    for (const auto& [name, bytes] : {std::pair<const char*, std::string>{"Main.lfm", kForm}, {"Phone.fmx", binary}}) {
        SCOPED_TRACE(name);
        m_form->OpenDocument(Write(name, bytes));
        TMDIChild* child = m_form->ActiveMdiChild();
        ASSERT_NE(child, nullptr);
        // IsForm tells how the file was read, not whether it has a picture: it is false here while
        // the command stays enabled.
        EXPECT_FALSE(child->IsForm());
        EXPECT_TRUE(m_form->ViewFormPreview()->isEnabled());
        AltF12();
        ASSERT_TRUE(child->FormPreviewShown());
        EXPECT_EQ(ControlNamed(*child->FormPreview(), "Button1"), 1);
        AltF12();
        EXPECT_FALSE(child->FormPreviewShown());
    }
}

TEST_F(FormPreviewCommand, AFormThatCannotBeDrawnSaysWhyInThePicture)
{
    // The data breaks off right after the property name Left, before any value, so reading it must
    // fail partway.
    const std::string cut = FormResource(TFormEncoder().Object("TForm1", "Form1").Property("Left").Bytes());
    struct TCase {
        const char* fileName;
        std::string bytes;
        const char* message;
    };
    const TCase cases[] = {
        {"Cut.fmx", cut, "Das Formular lässt sich nicht darstellen: "},
        {"Empty.lfm", "", "Die Datei enthält kein Formular."},
        {"Words.dfm", "no form here\n", "Die Datei enthält kein Formular."},
    };
    // No case switches back to the text. OpenDocument still brings the next file up as text, so a
    // single AltF12 leads to the picture each time.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.fileName);
        m_form->OpenDocument(Write(c.fileName, c.bytes));
        TMDIChild* child = m_form->ActiveMdiChild();
        ASSERT_NE(child, nullptr);
        EXPECT_TRUE(m_form->ViewFormPreview()->isEnabled());
        AltF12();
        ASSERT_TRUE(child->FormPreviewShown());
        // Only the start is compared, because for the cut form the reason follows after the colon.
        EXPECT_TRUE(child->FormPreview()->Message().startsWith(QString::fromUtf8(c.message)))
            << child->FormPreview()->Message().toStdString();
    }
}

TEST_F(FormPreviewCommand, AClickInThePictureSelectsTheObjectLineAndTellsTheStatusBar)
{
    m_form->OpenDocument(Write("Unit1.dfm", kForm));
    TMDIChild* child = m_form->ActiveMdiChild();
    AltF12();
    TFormPreview* preview = child->FormPreview();
    ASSERT_NE(preview, nullptr);
    // Looked up by name, so the test does not depend on the order in which the layout lists its
    // controls.
    const int button = ControlNamed(*preview, "Button1");
    QTest::mouseClick(preview->Canvas(), Qt::LeftButton, {}, preview->ControlPoint(button));
    EXPECT_EQ(preview->SelectedControl(), button);
    EXPECT_EQ(m_form->statusBar()->currentMessage().toStdString(), "TButton Button1 (8, 8, 75×25)");
    EXPECT_EQ(child->Editor()->BlockBegin(), (TBufferCoord{1, 5}));
    EXPECT_EQ(child->Editor()->BlockEnd().Line, 5);
}

TEST_F(FormPreviewCommand, TheCaretInTheTextSelectsInThePicture)
{
    m_form->OpenDocument(Write("Unit1.dfm", kForm));
    TMDIChild* child = m_form->ActiveMdiChild();
    // The picture has to be shown once before FormPreview is used, since it is null for a window
    // that never had one.
    AltF12();
    TFormPreview* preview = child->FormPreview();
    QTest::mouseClick(preview->Canvas(), Qt::LeftButton, {}, preview->ControlPoint(ControlNamed(*preview, "Button1")));
    // This hides the picture but keeps the object: the pointer taken above is still asked for its
    // selection below.
    AltF12();
    ASSERT_TRUE(child->Editor()->hasFocus());
    // From the button's header line down into the panel's properties.
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(child->Editor(), Qt::Key_Down);
    }
    EXPECT_EQ(child->CaretXY().Line, 12);
    EXPECT_EQ(preview->SelectedControl(), ControlNamed(*preview, "Panel1"));
    QTest::keyClick(child->Editor(), Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(child->Editor(), Qt::Key_Home, Qt::ControlModifier);
    // At the top of the text the caret stands on the form's own line, and the form is control 0.
    EXPECT_EQ(preview->SelectedControl(), 0);
}

TEST_F(FormPreviewCommand, TheZoomKeysEnlargeThePicture)
{
    m_form->OpenDocument(Write("Unit1.dfm", kForm));
    TMDIChild* child = m_form->ActiveMdiChild();
    AltF12();
    const double before = child->FormPreview()->Zoom();
    QTest::keyClick(m_form.get(), Qt::Key_Plus, Qt::ControlModifier);
    // Only the direction is checked, so the size of a zoom step may change freely; Ctrl+0 must
    // return to exactly 1.
    EXPECT_GT(child->FormPreview()->Zoom(), before);
    QTest::keyClick(m_form.get(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(child->FormPreview()->Zoom(), 1.0);
}

TEST_F(FormPreviewCommand, F12OpensAUnitsFormInTheFaceLastChosen)
{
    // The $R directive ties the unit to the form file of the same base name, which F12 then opens.
    // Both pairs are on disk before the first key press.
    const QString unit = Write("Unit1.pas", "unit Unit1;\ninterface\nimplementation\n{$R *.dfm}\nend.\n");
    Write("Unit1.dfm", kForm);
    Write("Unit2.pas", "unit Unit2;\ninterface\nimplementation\n{$R *.dfm}\nend.\n");
    Write("Unit2.dfm", kForm);
    m_form->OpenDocument(unit);
    QTest::keyClick(m_form.get(), Qt::Key_F12);
    TMDIChild* form1 = m_form->ActiveMdiChild();
    EXPECT_FALSE(form1->FormPreviewShown()) << "the text, until the reader asks for the picture";
    AltF12();
    ASSERT_TRUE(form1->FormPreviewShown());

    // Unit2's form has never been shown before. If it comes up as a picture without an AltF12 of
    // its own, the choice made for the first form was carried over by F12.
    m_form->OpenDocument(Path("Unit2.pas"));
    QTest::keyClick(m_form.get(), Qt::Key_F12);
    TMDIChild* form2 = m_form->ActiveMdiChild();
    ASSERT_NE(form2, form1);
    EXPECT_TRUE(form2->FormPreviewShown());
    EXPECT_TRUE(m_form->ViewFormPreview()->isChecked());
}

} // namespace
