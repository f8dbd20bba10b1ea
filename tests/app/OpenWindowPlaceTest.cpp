// Where new document windows go and which window a file gets: three quarters of the frame,
// inside it as it is now, maximised after a maximised one, and a file already open brought to the front.
#include "MainFormFixture.h"

#include "app/ProjectPanel.h"
#include "shell/ChildWin.h"
#include "view/TextView.h"

#include <QApplication>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Drives the main window through ShowDocuments and then reads back the geometry, order and
// activation of the child windows it made. Sizes are measured against the viewport of the MDI
// area, which shrinks when the frame is resized or a panel docks, so they are read anew after such
// a change. The tests index Children() by opening order: the first file is at 0, the next at 1.
class OpenWindowPlace : public TMainFormFixture {
protected:
    void BeforeShow() override { m_form->resize(1200, 760); }

    QRect Area() const { return m_form->MdiArea()->viewport()->rect(); }
    // Three quarters of the area (give or take a pixel), wholly inside it.
    void ExpectThreeQuartersInside(const TMDIChild* child) const
    {
        // Child geometry is relative to this viewport, whose rectangle starts at 0,0, so the two
        // can be compared directly. The product is divided as integers: a width of 1001 gives 3003
        // / 4 = 750, and the tolerance of 2 absorbs such rounding.
        const QRect area = Area();
        EXPECT_NEAR(child->width(), area.width() * 3 / 4, 2);
        EXPECT_NEAR(child->height(), area.height() * 3 / 4, 2);
        EXPECT_TRUE(area.contains(child->geometry())) << "area " << area.width() << "x" << area.height() << ", window at "
                                                      << child->x() << "," << child->y() << " " << child->width()
                                                      << "x" << child->height();
    }
};

TEST_F(OpenWindowPlace, NewWindowsTakeThreeQuartersOfTheFrameAndCascade)
{
    m_form->ShowDocuments({Write("a.pas", "a"), Write("b.pas", "b")});
    const QSize area = m_form->MdiArea()->viewport()->size();
    const QList<TMDIChild*> children = Children();
    ASSERT_EQ(children.size(), 2);
    for (const TMDIChild* child : children) {
        EXPECT_NEAR(child->width(), area.width() * 3 / 4, 2);
        EXPECT_NEAR(child->height(), area.height() * 3 / 4, 2);
    }
    EXPECT_EQ(children[0]->pos(), QPoint(0, 0));
    EXPECT_GT(children[1]->x(), 0);
    // Equal offsets mean the cascade steps diagonally, as far down as to the right.
    EXPECT_EQ(children[1]->x(), children[1]->y());
}

TEST_F(OpenWindowPlace, WindowsFollowTheFrameAndThePanelUntilTheReaderPlacesThem)
{
    m_form->ShowDocuments({Write("a.pas", "a"), Write("b.pas", "b")});
    TMDIChild* a = Children().at(0);
    TMDIChild* b = Children().at(1);
    // A window manager that gives the frame its size only after it showed.
    m_form->resize(1280, 900);
    // Lets the pending layout work run, so that the area and the windows have their new sizes
    // before they are measured.
    QApplication::processEvents();
    ExpectThreeQuartersInside(a);
    ExpectThreeQuartersInside(b);
    EXPECT_GT(b->x(), a->x()) << "still cascaded";

    const QRect placedByTheReader(10, 20, 300, 200);
    // From here on b must keep exactly this rectangle, whatever happens to the frame, while a goes
    // on following it.
    b->setGeometry(placedByTheReader);
    std::filesystem::create_directory(m_dir / "src");
    // The folder brings up the project panel and gets no document window, so c.pas is at index 2.
    m_form->ShowDocuments({Path("src"), Write("c.pas", "c")});
    QApplication::processEvents();
    ASSERT_TRUE(m_form->ProjectPanel()->Dock()->isVisible());
    // The frame is 1280 wide by now, so a width below 1200 shows that more than 80 pixels went to
    // something beside the area.
    ASSERT_LT(Area().width(), 1200) << "the panel takes part of the frame";
    ExpectThreeQuartersInside(a);
    ExpectThreeQuartersInside(Children().at(2));
    EXPECT_EQ(b->geometry(), placedByTheReader);

    m_form->resize(420, 330);
    QApplication::processEvents();
    m_form->ShowDocuments({Write("d.pas", "d"), Write("e.pas", "e"), Write("f.pas", "f")});
    for (const TMDIChild* child : Children()) {
        // b is left out because it keeps the reader's place, even where the small frame cuts it
        // off.
        if (child != b) {
            SCOPED_TRACE(child->TabName().toStdString());
            EXPECT_TRUE(Area().contains(child->geometry())) << "a small frame still holds every window it placed";
        }
    }
}

TEST_F(OpenWindowPlace, AfterAMaximisedWindowTheNextOpensMaximised)
{
    m_form->ShowDocuments({Write("a.pas", "a")});
    Children().at(0)->showMaximized();
    m_form->ShowDocuments({Write("b.pas", "b")});
    ASSERT_EQ(Children().size(), 2);
    EXPECT_TRUE(Children().at(1)->isMaximized());
    EXPECT_EQ(m_form->ActiveMdiChild(), Children().at(1));
}

TEST_F(OpenWindowPlace, AFileAlreadyOpenIsBroughtToTheFront)
{
    const QString first = Write("first.pas", "1");
    const QString second = Write("second.pas", "2");
    std::filesystem::create_symlink(first.toStdString(), (m_dir / "link.pas"));
    m_form->ShowDocuments({first, second});
    ASSERT_EQ(m_form->ActiveMdiChild(), Children().at(1));

    // Another spelling and a link name the same file; a missing one never matches.
    const QString spellings[] = {first, Path("./first.pas"), Path("link.pas")};
    for (const QString& spelling : spellings) {
        SCOPED_TRACE(spelling.toStdString());
        // Puts second.pas in front again each round; otherwise first.pas would still be active
        // from the round before and the check would pass without any switch.
        m_form->MdiArea()->setActiveSubWindow(Children().at(1));
        m_form->ShowDocuments({spelling});
        EXPECT_EQ(Children().size(), 2);
        EXPECT_EQ(m_form->ActiveMdiChild(), Children().at(0));
    }
    m_form->ShowDocuments({Path("gone.pas"), Path("gone.pas")});
    // The two windows from before plus one for each mention of the missing path, 2 + 2 = 4,
    // although both mentions are spelled alike.
    EXPECT_EQ(Children().size(), 4) << "windows of missing files are not one file";
}

} // namespace
