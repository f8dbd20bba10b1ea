// The notice that offers the coding a file's bytes point to while the window shows the
// default: its two buttons, and when it is not shown.
#include "MainFormFixture.h"

#include "app/Application.h"
#include "app/CodingMenu.h"
#include "shell/LoadTuning.h"
#include "shell/NoticeBar.h"
#include "view/TextView.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

// Puts files of known bytes on disk, opens them in a real main form whose default coding is
// Windows-1252, and checks the notice above each document. Open() writes the file, shows it and
// returns its window; the tests then read that window's Coding() and Notice(), or press one of the
// two buttons through Click(). The first button changes one window and what is remembered for its
// file, the second the default for every window. The form's coding menu is the shared state behind
// both, so the tests check it next to the windows.
const std::string kUtf8Mark = "\xEF\xBB\xBF";
// "// ПРИВЕТ мир" in Windows-1251 and in UTF-8; "// Größe" in Windows-1252.
const std::string kRussian1251 = "// \xCF\xD0\xC8\xC2\xC5\xD2 \xEC\xE8\xF0\nend.\n";
const std::string kRussianUtf8 = "// \xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2 \xD0\xBC\xD0\xB8\xD1\x80\nend.\n";
// The literal is split because a hex escape takes every hex digit that follows: "\xDFe" would be
// read as one number too large for a char.
const std::string kGermanAnsi = "// Gr\xF6\xDF" "e\nend.\n";

class CodingOffer : public TMainFormFixture {
protected:
    // The tests change what the program remembers, a file's coding and the default, so the form
    // works on a config folder set up before it is created.
    void BeforeCreate() override { UseOwnConfigFolder(); }

    TMDIChild* Open(const std::string& name, const std::string& bytes)
    {
        // The window is found as the active one, so this relies on the file just shown becoming
        // active, even with others open.
        m_form->ShowDocuments({Write(name, bytes)});
        TMDIChild* child = m_form->ActiveMdiChild();
        QApplication::processEvents();
        return child;
    }
    static QString Offer(const char* coding) { return QStringLiteral("Diese Datei ist vermutlich %1.").arg(QString::fromUtf8(coding)); }
    static void Click(QPushButton* button)
    {
        // A fatal assertion leaves only this function. If the button is hidden, nothing is
        // clicked, the test is marked as failed and its remaining lines still run.
        ASSERT_TRUE(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
    }
};

TEST_F(CodingOffer, AFileWhoseBytesPointElsewhereOffersThatCoding)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* coding; // nullptr: nothing offered
    };
    // The Russian bytes CF D0 cannot be UTF-8, since CF would need a following byte from 80 to BF;
    // in the UTF-8 text D0 9F is one letter, recognised without a mark. Plain ASCII reads the same
    // in all three codings, and the German F6 DF is no UTF-8 either, so the default stands without
    // a notice.
    const Case cases[] = {
        {"bom.pas", kUtf8Mark + "unit a;\n", "Unicode (UTF-8)"},
        {"utf8.pas", kRussianUtf8, "Unicode (UTF-8)"},
        {"ru.pas", kRussian1251, "Kyrillisch (Windows-1251)"},
        {"ascii.pas", "unit a;\n", nullptr},
        {"de.pas", kGermanAnsi, nullptr},
        {"empty.pas", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMDIChild* child = Open(c.name, c.bytes);
        // An offer is made only beside a fixed default, so the loop stops if the window does not
        // start with one.
        ASSERT_EQ(child->Coding().Choice(), TCodingChoice::Of(kDefaultCoding));
        EXPECT_EQ(child->Coding().Shown(), kDefaultCoding) << "the default reading stays until asked";
        if (c.coding == nullptr) {
            EXPECT_TRUE(child->Notice().isEmpty()) << child->Notice().toStdString();
            continue;
        }
        EXPECT_EQ(child->Notice(), Offer(c.coding));
        EXPECT_EQ(child->NoticeBar()->Button()->text(), QStringLiteral("Als %1 anzeigen").arg(QString::fromUtf8(c.coding)));
        EXPECT_EQ(child->NoticeBar()->SecondButton()->text(), QStringLiteral("Immer automatisch erkennen"));
        EXPECT_TRUE(child->NoticeBar()->SecondButton()->isVisible());
    }
}

TEST_F(CodingOffer, ShowingTheCodingIsForThisWindowAndRememberedForItsFile)
{
    TMDIChild* other = Open("other.pas", kUtf8Mark + "b\n");
    // Written here rather than through Open() because the path is needed later, to look up the
    // remembered choice and to open the file again.
    const QString path = Write("bom.pas", kUtf8Mark + "unit a;\n");
    m_form->ShowDocuments({path});
    TMDIChild* child = m_form->ActiveMdiChild();
    // Compared as bytes: EF BB BF still stands in front of the text as three visible characters.
    EXPECT_EQ(child->Editor()->Lines().Line(0), kUtf8Mark + "unit a;") << "the mark is shown as Windows-1252 reads it";
    Click(child->NoticeBar()->Button());

    EXPECT_EQ(child->Coding().Choice(), TCodingChoice::Of(kUtf8Coding));
    EXPECT_EQ(child->Coding().Shown(), kUtf8Coding);
    EXPECT_TRUE(child->Notice().isEmpty());
    EXPECT_FALSE(child->NoticeBar()->isVisible());
    // The choice is stored under the file's path while the default stays as it was; the other
    // window, which has the same mark in its bytes, therefore keeps its offer.
    EXPECT_EQ(m_form->CodingMenu()->ChoiceFor(path.toStdString()), TCodingChoice::Of(kUtf8Coding));
    EXPECT_EQ(m_form->CodingMenu()->Default(), TCodingChoice::Of(kDefaultCoding));
    EXPECT_EQ(other->Coding().Shown(), kDefaultCoding) << "other windows keep theirs";
    EXPECT_FALSE(other->Notice().isEmpty());

    // Opened again, the file has a coding of its own: nothing to offer.
    child->close();
    // processEvents() does not carry out deferred deletions, so they are sent by hand before the
    // file is opened again. From here on the child pointer must not be used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_form->ShowDocuments({path});
    EXPECT_EQ(m_form->ActiveMdiChild()->Coding().Shown(), kUtf8Coding);
    EXPECT_TRUE(m_form->ActiveMdiChild()->Notice().isEmpty());
}

TEST_F(CodingOffer, AlwaysDetectingGivesEveryWindowAutomatisch)
{
    TMDIChild* ru = Open("ru.pas", kRussian1251);
    TMDIChild* plain = Open("plain.pas", "unit p;\n");
    TMDIChild* bom = Open("bom.pas", kUtf8Mark + "unit a;\n");
    Click(bom->NoticeBar()->SecondButton());

    EXPECT_EQ(m_form->CodingMenu()->Default(), TCodingChoice::Automatic());
    // The plain file never had an offer, but it followed the default too and must change with it.
    for (TMDIChild* child : {ru, plain, bom}) {
        EXPECT_TRUE(child->Coding().Choice().automatic);
        EXPECT_TRUE(child->Notice().isEmpty()) << child->Notice().toStdString();
    }
    EXPECT_EQ(ru->Coding().Shown(), TTextCoding(TCodingId::ciWindows1251));
    EXPECT_EQ(bom->Coding().Shown(), kUtf8Coding);
    // The same bytes bring an offer in the first test; here the window opens after the default has
    // changed.
    EXPECT_TRUE(Open("utf8.pas", kRussianUtf8)->Notice().isEmpty()) << "Automatisch has chosen already";
}

TEST_F(CodingOffer, AChoiceForTheWindowTakesTheOfferBack)
{
    // Windows-1252 chosen for the file from the menu: the reader has decided.
    TMDIChild* child = Open("bom.pas", kUtf8Mark + "unit a;\n");
    ASSERT_FALSE(child->Notice().isEmpty());
    // This is the coding the window shows already. The text stays the same and only the fact that
    // it was chosen explicitly is new, which is enough to withdraw the offer.
    m_form->CodingMenu()->ActionFor(TCodingChoice::Of(kDefaultCoding))->trigger();
    EXPECT_TRUE(child->Notice().isEmpty());
    EXPECT_EQ(child->Coding().Shown(), kDefaultCoding);
    m_form->FileReload()->trigger();
    EXPECT_TRUE(child->Notice().isEmpty()) << "nor offered again on F5";
}

TEST_F(CodingOffer, ALargeFileReadInTheBackgroundOffersOnceItIsShown)
{
    TLoadTuning tuning;
    tuning.backgroundFromBytes = 1024;
    m_form->SetLoadTuning(tuning, 0);
    std::string text = kUtf8Mark;
    // Starting from the 3 bytes of the mark, 6452 lines of 31 bytes give 200015 bytes, far above
    // the 1024 set as the limit. All of it but the mark is ASCII, so the mark alone points to
    // UTF-8.
    while (text.size() < 200000) {
        text += "x := 1; // the same line again\n";
    }
    TMDIChild* child = Open("big.pas", text);
    // The wait keeps the event loop running, for 10 seconds at most, and the notice is looked at
    // only once loading has ended.
    ASSERT_TRUE(QTest::qWaitFor([child] { return !child->Loading(); }, 10000));
    EXPECT_EQ(child->Notice(), Offer("Unicode (UTF-8)"));
}

} // namespace
