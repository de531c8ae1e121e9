// "Configurazione di Sistema": only "Annulla" leaves without storing; an
// Escape pressed in a field, the editable port lists first, keeps the
// window open with all that was typed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <array>

#include "shell/AgganciConfig.h"
#include "shell/Globali.h"
#include "shell/frmConfig.h"
#include "support/QtApp.h"
#include "support/ScriptedUI.h"

using namespace obx;

namespace {

// Fixture for the config dialog: it swaps in test hooks and set values for the globals the dialog
// edits, and TearDown puts the saved ones back after each test.
class ConfigEsc : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureQApp();
        ImpostaTabelleFisse();
        // The copies are taken before anything is changed, so TearDown restores what other tests
        // expect even when an assertion ends the test early.
        m_agganci = AgganciDialoghiConfig();
        m_consiglio = cConsiglio;
        m_porte = {iPortaTLV, iPortaTAB, iPortaRAD, iVotanti, iModoOBX};
        cConsiglio = QStringLiteral("Consiglio Comunale");
        // All three ports start at 1, and TestaPorta accepts only 1 and 3, so the "Com 3" typed
        // later is a port the dialog can take.
        iPortaTLV = iPortaTAB = iPortaRAD = 1;
        AgganciConfig& a = AgganciDialoghiConfig();
        // Only calls with leggi false are counted, so scritture counts stores and ignores loads:
        // it stays 0 while nothing has been saved.
        a.GestisceConfig = [this](bool leggi) {
            if (!leggi) ++scritture;
        };
        a.TestaPorta = [](int n) { return n == 1 || n == 3; };
        // The central-unit test and the radio diagnostics are set to empty functions, so the
        // dialog has nothing of theirs to call.
        a.TestaCentralina = {};
        a.MostraDiagnosticaRadio = {};
    }
    void TearDown() override
    {
        AgganciDialoghiConfig() = m_agganci;
        cConsiglio = m_consiglio;
        iPortaTLV = m_porte[0];
        iPortaTAB = m_porte[1];
        iPortaRAD = m_porte[2];
        iVotanti = m_porte[3];
        iModoOBX = m_porte[4];
    }
    template <class T>
    static T* W(QWidget* f, const QString& nome)
    {
        // A missing control is a non-fatal failure: the test goes on, and the caller gets null.
        T* w = f->findChild<T*>(nome);
        if (!w) ADD_FAILURE() << "manca il controllo " << nome.toStdString();
        return w;
    }
    // Escape pressed where the focus is, as the keyboard sends it.
    static void Esc(QWidget* w)
    {
        // Focus goes to the widget first, so the key reaches the widget the keyboard would send it
        // to; processEvents then lets any queued reaction, such as a close, happen before the
        // checks.
        w->setFocus();
        QKeyEvent giu(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w, &giu);
        QKeyEvent su(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w, &su);
        QApplication::processEvents();
    }

    test::ScriptedUI ui;
    int scritture = 0;

private:
    AgganciConfig m_agganci;
    QString m_consiglio;
    std::array<int, 5> m_porte{};
};

}  // namespace

TEST_F(ConfigEsc, EscapeInAFieldKeepsTheWindowAndWhatWasTyped)
{
    frmConfig f;
    f.show();
    // The window is made active so that the setFocus in Esc takes effect.
    QApplication::setActiveWindow(&f);
    auto* nome = W<QLineEdit>(&f, QStringLiteral("getConfig(0)"));
    auto* votanti = W<QLineEdit>(&f, QStringLiteral("getConfig(1)"));
    auto* porte = W<QComboBox>(&f, QStringLiteral("cmbPorteTLV"));
    auto* votatori = W<QCheckBox>(&f, QStringLiteral("chkCablato(1)"));
    // Only an editable combo has its own line edit, and that is the first widget Escape is tried
    // in.
    ASSERT_TRUE(porte->isEditable());
    nome->setText(QStringLiteral("Consiglio Provinciale"));
    votanti->setText(QStringLiteral("30"));
    votatori->setChecked(true);
    porte->setEditText(QStringLiteral("Com 3"));

    // In the port list's own text, then in a plain field.
    for (QWidget* w : {static_cast<QWidget*>(porte->lineEdit()), static_cast<QWidget*>(nome)}) {
        SCOPED_TRACE(w->objectName().toStdString());
        Esc(w);
        EXPECT_TRUE(f.isVisible());
        // Rejected is also the result of a dialog never closed; together with isVisible it shows
        // that Escape neither accepted nor closed.
        EXPECT_EQ(f.result(), int(QDialog::Rejected));
        EXPECT_EQ(nome->text(), QStringLiteral("Consiglio Provinciale"));
        EXPECT_EQ(votanti->text(), QStringLiteral("30"));
        EXPECT_EQ(porte->currentText(), QStringLiteral("Com 3"));
        EXPECT_TRUE(votatori->isChecked());
    }
    // Two Escapes, and the config was never written.
    EXPECT_EQ(scritture, 0);
    // The picture is taken only when OBX_SCREENSHOT_DIR is set, after pending paints have run.
    if (const QString foto = qEnvironmentVariable("OBX_SCREENSHOT_DIR"); !foto.isEmpty()) {
        QApplication::processEvents();
        EXPECT_TRUE(f.grab().save(foto + QStringLiteral("/config_dopo_esc.png")));
    }

    // What was typed is what "Salva" stores.
    W<QPushButton>(&f, QStringLiteral("cmdConfig(1)"))->click();
    // "Salva" closes the window, writes once, and stores the texts of both Escape rounds; the port
    // text "Com 3" becomes the number 3.
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(scritture, 1);
    EXPECT_EQ(cConsiglio, QStringLiteral("Consiglio Provinciale"));
    EXPECT_EQ(iVotanti, 30);
    EXPECT_EQ(iPortaTLV, 3);
}

TEST_F(ConfigEsc, AnnullaStillClosesWithoutStoring)
{
    frmConfig f;
    f.show();
    W<QLineEdit>(&f, QStringLiteral("getConfig(0)"))->setText(QStringLiteral("Altro"));
    // cmdConfig(0) is "Annulla": the dialog closes, nothing is written, and cConsiglio keeps the
    // value SetUp gave it, not "Altro".
    W<QPushButton>(&f, QStringLiteral("cmdConfig(0)"))->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(scritture, 0);
    EXPECT_EQ(cConsiglio, QStringLiteral("Consiglio Comunale"));
}
