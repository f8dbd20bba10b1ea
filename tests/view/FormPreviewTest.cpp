// The form picture: clicks select the innermost drawn control, tabs switch pages, hidden controls, zoom, bad files.
#include "view/FormPreview.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "TestFiles.h"

#include <string>

namespace {

// Lines counted from 1 in comments where the tests use them.
const std::string kForm = "object Form1: TForm1\n"    // 1
                          "  Caption = 'Test'\n"
                          "  ClientHeight = 300\n"
                          "  ClientWidth = 420\n"
                          "  object Button1: TButton\n" // 5
                          "    Left = 8\n"
                          "    Top = 8\n"
                          "    Width = 75\n"
                          "    Height = 25\n"
                          "    Caption = '&OK'\n"
                          "  end\n"
                          "  object PageControl1: TPageControl\n" // 12
                          "    Left = 8\n"
                          "    Top = 50\n"
                          "    Width = 300\n"
                          "    Height = 200\n"
                          "    ActivePage = TabSheet1\n"
                          "    object TabSheet1: TTabSheet\n" // 18
                          "      Caption = 'Eins'\n"
                          "      object Edit1: TEdit\n" // 20
                          "        Left = 4\n"
                          "        Top = 4\n"
                          "        Width = 100\n"
                          "        Height = 21\n"
                          "      end\n"
                          "    end\n"
                          "    object TabSheet2: TTabSheet\n" // 27
                          "      Caption = 'Zwei'\n"
                          "      object Memo1: TMemo\n" // 29
                          "        Left = 4\n"
                          "        Top = 4\n"
                          "        Width = 100\n"
                          "        Height = 60\n"
                          "      end\n"
                          "    end\n"
                          "  end\n"
                          "  object Hidden1: TPanel\n" // 37
                          "    Left = 320\n"
                          "    Top = 50\n"
                          "    Width = 90\n"
                          "    Height = 90\n"
                          "    Visible = False\n"
                          "  end\n"
                          "  object Timer1: TTimer\n" // 44
                          "    Left = 360\n"
                          "    Top = 240\n"
                          "  end\n"
                          "end\n";

// Gives each test a preview with kForm already loaded. The form has nested controls, a second page
// that starts out covered, a control with Visible = False and a timer without a size. Line numbers
// in the tests refer to kForm, so inserting a line there shifts them.
class FormPreview : public ::testing::Test {
protected:
    // An empty message means the form could be drawn. The fatal assertion keeps the test body from
    // running on a form that failed to load.
    void SetUp() override
    {
        m_preview.resize(640, 480);
        m_preview.show();
        m_preview.LoadForm(m_dir.Write("Form1.dfm", kForm));
        ASSERT_TRUE(m_preview.Message().isEmpty()) << m_preview.Message().toStdString();
    }

    // Returns an index into the layout's controls, the numbering SelectedControl() uses, and not
    // into the parsed objects. Each control points to its object, where the name is kept. An
    // unknown name gives -1.
    int ControlNamed(const std::string& name) const
    {
        const TFormLayout& layout = m_preview.Layout();
        for (std::size_t i = 0; i < layout.controls.size(); ++i) {
            if (m_preview.Form().tree.objects[static_cast<std::size_t>(layout.controls[i].object)].name == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // The point is in the canvas's own coordinates, as ControlPoint and TabPoint give them.
    void Click(QPoint at) { QTest::mouseClick(m_preview.Canvas(), Qt::LeftButton, {}, at); }

    TTempDir m_dir{"formpreview"};
    TFormPreview m_preview;
};

TEST_F(FormPreview, AClickSelectsTheInnermostControlAndReportsItsLineAndPlace)
{
    QSignalSpy clicked(&m_preview, &TFormPreview::ControlClicked);
    // The line is the one that opens the object. Places are relative to the parent, so Edit1 is
    // reported at 4, 4 although its page lies further down the form. Timer1 has no size in kForm
    // and gets 28×28 from the layout.
    const struct {
        const char* name;
        int line;
        const char* description;
    } cases[] = {
        {"Button1", 5, "TButton Button1 (8, 8, 75×25)"},
        {"Edit1", 20, "TEdit Edit1 (4, 4, 100×21)"},
        {"Timer1", 44, "TTimer Timer1 (360, 240, 28×28)"},
    };
    for (const auto& c : cases) {
        const int control = ControlNamed(c.name);
        ASSERT_GE(control, 0) << c.name;
        Click(m_preview.ControlPoint(control));
        EXPECT_EQ(m_preview.SelectedControl(), control) << c.name;
        ASSERT_FALSE(clicked.isEmpty());
        // Taking the signal out of the spy means the next click has to send its own.
        const QList<QVariant> last = clicked.takeLast();
        EXPECT_EQ(last.at(0).toInt(), c.line) << c.name;
        EXPECT_EQ(last.at(1).toString().toStdString(), c.description);
    }
    // Empty space in the form selects the form.
    Click(m_preview.ControlPoint(ControlNamed("Button1")) + QPoint(120, 0));
    // The button ends at x = 8 + 75 = 83, so 120 to the right of a point in it is past its edge.
    // At the same height, above y = 33, the page control at 50 isn't reached either. The form is
    // control 0.
    EXPECT_EQ(m_preview.SelectedControl(), 0);
}

TEST_F(FormPreview, ClickingATabShowsItsPage)
{
    // Both indexes are used across the tab switches below: a covered page keeps its controls in
    // the layout, and only their shown flags change.
    const int edit = ControlNamed("Edit1");
    const int memo = ControlNamed("Memo1");
    ASSERT_TRUE(m_preview.Layout().controls[static_cast<std::size_t>(edit)].shown);
    ASSERT_FALSE(m_preview.Layout().controls[static_cast<std::size_t>(memo)].shown);
    ASSERT_EQ(m_preview.Layout().tabs.size(), 2u);

    // Where the memo is about to appear, the first page's empty space is hit now.
    const QPoint memoAt = m_preview.ControlPoint(memo) + QPoint(0, 20);
    // Edit1 ends at 4 + 21 = 25 within its page and Memo1 at 4 + 60 = 64. Going down 20 leaves the
    // edit but stays in the memo's area, so the same point can tell the two pages apart.
    Click(memoAt);
    EXPECT_EQ(m_preview.SelectedControl(), ControlNamed("TabSheet1"));

    // One click on a tab changes the active flags, the shown flags of both pages' controls, and
    // the selection, which goes to the page itself.
    Click(m_preview.TabPoint(1));
    EXPECT_TRUE(m_preview.Layout().tabs[1].active);
    EXPECT_FALSE(m_preview.Layout().tabs[0].active);
    EXPECT_EQ(m_preview.SelectedControl(), ControlNamed("TabSheet2"));
    EXPECT_TRUE(m_preview.Layout().controls[static_cast<std::size_t>(memo)].shown);
    EXPECT_FALSE(m_preview.Layout().controls[static_cast<std::size_t>(edit)].shown);
    Click(memoAt);
    EXPECT_EQ(m_preview.SelectedControl(), memo);

    // Switching back must make the first page's controls clickable again, not just mark its tab.
    Click(m_preview.TabPoint(0));
    EXPECT_TRUE(m_preview.Layout().tabs[0].active);
    Click(m_preview.ControlPoint(edit));
    EXPECT_EQ(m_preview.SelectedControl(), edit);
}

TEST_F(FormPreview, HiddenControlsAreHitOnlyWhileShown)
{
    const int hidden = ControlNamed("Hidden1");
    // Taken while the control is shown, so both clicks land on the same spot. Hidden1 starts at x
    // = 320, right of the page control's edge at 308, so only the form is behind it.
    const QPoint at = m_preview.ControlPoint(hidden);
    ASSERT_TRUE(m_preview.ShowHidden());
    Click(at);
    EXPECT_EQ(m_preview.SelectedControl(), hidden);
    m_preview.SetShowHidden(false);
    Click(at);
    EXPECT_EQ(m_preview.SelectedControl(), 0);
}

TEST_F(FormPreview, TheCaretLineSelectsTheObjectItStandsIn)
{
    const struct {
        int line;
        const char* name;
    } cases[] = {{1, "Form1"}, {7, "Button1"}, {21, "Edit1"}, {26, "TabSheet1"}, {36, "PageControl1"}, {45, "Timer1"}};
    for (const auto& c : cases) {
        m_preview.SelectObjectAtLine(c.line);
        EXPECT_EQ(m_preview.SelectedControl(), ControlNamed(c.name)) << "line " << c.line;
    }
    m_preview.SelectObjectAtLine(49);
    EXPECT_EQ(m_preview.SelectedControl(), -1);
    EXPECT_TRUE(m_preview.SelectionText().isEmpty());
}

TEST_F(FormPreview, ClicksHitTheSameControlAtEveryZoom)
{
    const int button = ControlNamed("Button1");
    // Measured before any zoom is set. The loop ends at 3.0, so the later width must be more than
    // twice this one.
    const QSize normal = m_preview.Canvas()->size();
    for (const double zoom : {0.5, 2.0, 3.0}) {
        m_preview.SetZoom(zoom);
        // Without this the button would still be selected from the round before, and a click that
        // missed could pass unnoticed.
        m_preview.SelectControl(-1);
        Click(m_preview.ControlPoint(button));
        EXPECT_EQ(m_preview.SelectedControl(), button) << zoom;
    }
    // Larger than the window: the picture scrolls.
    EXPECT_GT(m_preview.Canvas()->width(), normal.width() * 2);
    EXPECT_GT(m_preview.Canvas()->width(), m_preview.viewport()->width());
}

TEST_F(FormPreview, AFileWithoutAPictureShowsWhy)
{
    // The explicit length 10 keeps the NUL bytes in the string and ends it at the NUL after
    // TFORM1. The expected texts are parts of the German messages.
    const struct {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"Broken.dfm", std::string("\xFF\x0A\x00TFORM1\x00\x30\x10", 10), "nicht darstellen"},
        {"Empty.dfm", "", "kein Formular"},
        {"Missing.dfm", {}, "nicht darstellen"},
    };
    for (const auto& c : cases) {
        // The missing file is placed in a folder that is never created; the other two are really
        // written.
        const std::string path = std::string(c.name) == "Missing.dfm" ? (m_dir / "nowhere" / c.name).string() : m_dir.Write(c.name, c.bytes);
        m_preview.LoadForm(path);
        // The preview still held kForm or the previous case, so a failed load must also clear the
        // old controls.
        EXPECT_TRUE(m_preview.Layout().controls.empty()) << c.name;
        EXPECT_TRUE(m_preview.Message().contains(QString::fromUtf8(c.says))) << c.name << ": " << m_preview.Message().toStdString();
        // Drawing and clicking the message are harmless.
        m_preview.Canvas()->grab();
        Click(QPoint(20, 20));
        EXPECT_EQ(m_preview.SelectedControl(), -1);
    }
}

} // namespace
