// The open dialog writes sizes and dates in German even where the system locale is not German.
#include "app/OpenDialog.h"

#include <QAbstractItemView>
#include <QDateTime>
#include <QFile>
#include <QFileSystemModel>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// The program makes German the default locale at start; the system's stays what it is.
class OpenDialogDetails : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void TearDown() override { QLocale::setDefault(m_before); }

private:
    QLocale m_before;
};

TEST_F(OpenDialogDetails, SizesAndDatesAreGerman)
{
    const QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("unit1.pas")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1536, 'x'));
    file.flush(); // else closing writes the bytes and the time again
    const QDateTime modified(QDate(2023, 12, 14), QTime(16, 5));
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    file.close();

    TOpenDialog dialog;
    dialog.setViewMode(QFileDialog::Detail);
    auto* model = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
    dialog.setDirectory(dir.path());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    // The list fills from a thread; wait until the file's row and its details are there.
    QModelIndex row;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QModelIndex root = view->rootIndex();
        for (int i = 0; i < view->model()->rowCount(root); ++i) {
            const QModelIndex name = view->model()->index(i, 0, root);
            if (name.data().toString() == QLatin1String("unit1.pas") &&
                !name.siblingAtColumn(3).data().toString().isEmpty()) {
                row = name;
                return true;
            }
        }
        return false;
    }, 10000));
    EXPECT_EQ(row.siblingAtColumn(1).data().toString(), QStringLiteral("1,50 kB"));
    EXPECT_EQ(row.siblingAtColumn(3).data().toString(), QStringLiteral("14.12.23 16:05"));
}

} // namespace
