// What the main-window tests share: a shown main window, a scratch folder for the
// files it opens, and a clean end that runs the deferred deletions.
#pragma once

#include "app/Main.h"
#include "shell/ChildWin.h"
#include "shell/TMdiTabs_class.h"

#include "TestFiles.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

#include <memory>
#include <string>

class TMainFormFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        BeforeCreate();
        m_form = std::make_unique<TMainForm>();
        BeforeShow();
        m_form->show();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        m_form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (m_ownConfig) {
            qputenv("XDG_CONFIG_HOME", m_oldConfig);
        }
    }

    // Runs before the window is created.
    virtual void BeforeCreate() {}
    // Runs between creating the window and showing it.
    virtual void BeforeShow() {}

    // Gives the window a config folder of its own in the scratch folder, so its saved
    // settings start empty and no other test sees them. Call it from BeforeCreate.
    void UseOwnConfigFolder()
    {
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((m_dir / "config").string()));
        m_ownConfig = true;
    }

    // Writes a file into the scratch folder and returns its path.
    QString Write(const std::string& name, const std::string& bytes)
    {
        return QString::fromStdString(m_dir.Write(name, bytes));
    }
    QString Path(const std::string& name) const { return QString::fromStdString((m_dir / name).string()); }

    // The document windows in the order they were opened.
    QList<TMDIChild*> Children() const
    {
        QList<TMDIChild*> children;
        for (QMdiSubWindow* window : m_form->MdiChildren()) {
            children << qobject_cast<TMDIChild*>(window);
        }
        return children;
    }

    QStringList TabNames() const
    {
        QStringList names;
        for (int i = 0; i < m_form->MdiTabs()->count(); ++i) {
            names << m_form->MdiTabs()->tabText(i);
        }
        return names;
    }

    TTempDir m_dir{"mainform"};
    std::unique_ptr<TMainForm> m_form;

private:
    QByteArray m_oldConfig;
    bool m_ownConfig = false;
};
