// Files dropped from a file manager onto the main window, the frame or the tab strip.
#include "app/FileDrop.h"
#include "app/Main.h"

#include "documents/LineList.h"
#include "shell/ChildWin.h"
#include "shell/NativePath.h"
#include "shell/TMdiTabs_class.h"
#include "view/TextView.h"

#include <QApplication>
#include <QDropEvent>
#include <QMdiArea>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include "TestFiles.h"

namespace {

// Plays drags from a file manager by sending Qt's events straight to a widget, then checks which
// documents the main window has opened. DragAndDrop sends the enter event and, if that is
// accepted, the drop; TabNames reads the tab titles from left to right, so one comparison covers
// both which files opened and in what order. Each test creates its own form, so the counts start
// from an empty window.
QStringList TabNames(const TMainForm& form)
{
    QStringList names;
    for (int i = 0; i < form.MdiTabs()->count(); ++i) {
        names << form.MdiTabs()->tabText(i);
    }
    return names;
}

// Drags data onto the widget and drops it; returns whether the drag was accepted.
bool DragAndDrop(QWidget* target, const QMimeData& data)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // Qt delivers no drop to a widget that refused the enter event, so the refusal is already the
    // result.
    if (!enter.isAccepted()) {
        return false;
    }
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

TEST(FileDrop, SeveralFilesOpenInOrderOnEveryTarget)
{
    const TTempDir dir;
    const QString one = QString::fromStdString(dir.Write("one.pas", "begin end."));
    const QString two = QString::fromStdString(dir.Write("two.dfm", "object A: TA\nend\n"));
    QMimeData files;
    // The third URL is remote. The expected list holds just the two local names, so it has to be
    // passed over without the whole drop being refused.
    files.setUrls({QUrl::fromLocalFile(one), QUrl::fromLocalFile(two), QUrl("https://example.invalid/x.pas")});

    TMainForm form;
    form.show();
    const struct {
        const char* name;
        QWidget* widget;
    } targets[] = {{"main window", &form}, {"frame", form.MdiArea()->viewport()}, {"tab strip", form.MdiTabs()}};
    const QStringList expected{"one.pas", "two.dfm"};
    for (const auto& target : targets) {
        // The first drop opens the files; dropped again they are only brought to the front.
        form.MdiArea()->activateNextSubWindow();
        // From the second target on, both files are open and the switch above has moved away from
        // two.dfm, so only the drop can bring it back to the front.
        EXPECT_TRUE(DragAndDrop(target.widget, files)) << target.name;
        EXPECT_EQ(TabNames(form), expected) << target.name;
        EXPECT_EQ(form.ActiveMdiChild()->TabName(), QStringLiteral("two.dfm")) << target.name;
    }
    EXPECT_EQ(form.MdiTabs()->Tab(1)->Hint(), two);
}

TEST(FileDrop, ANameThatIsNoUtf8OpensItsFile)
{
    const TTempDir dir;
    // 0xE4 followed by a dot is not valid UTF-8, so a detour through ordinary text decoding would
    // lose the byte.
    const std::string raw = dir.Write("\xE4.pas", "begin end.");
    QMimeData files;
    // How a file manager names it: the byte percent-encoded as it is.
    files.setUrls({QUrl(QStringLiteral("file://") + QString::fromStdString(dir.Path().string()) + "/%E4.pas")});
    TMainForm form;
    form.show();
    EXPECT_TRUE(DragAndDrop(form.MdiArea()->viewport(), files));
    ASSERT_EQ(form.MdiChildCount(), 1);
    // Encoding the document's name must give back the very bytes the file was written under.
    EXPECT_EQ(NativePath::Encode(form.ActiveMdiChild()->File().Text()), raw);
    ASSERT_EQ(form.ActiveMdiChild()->Editor()->Lines().Count(), 1);
    EXPECT_EQ(form.ActiveMdiChild()->Editor()->Lines().Line(0), "begin end.");
}

TEST(FileDrop, DragsWithoutLocalFilesAreRefused)
{
    TMainForm form;
    form.show();
    QMimeData text;
    text.setText("begin end.");
    QMimeData remote;
    remote.setUrls({QUrl("https://example.invalid/x.pas")});
    for (const QMimeData* data : {&text, &remote}) {
        EXPECT_FALSE(DragAndDrop(form.MdiArea()->viewport(), *data));
    }
    EXPECT_EQ(form.MdiChildCount(), 0);
}

} // namespace
