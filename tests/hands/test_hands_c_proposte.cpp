// A value a window proposes when a field is entered is replaced by what the
// operator types, however the field took the focus: entered by a click (the
// press that gives the focus would put the cursor inside the proposal) as
// by Tab.  The agenda item's position, a new act's identifier in the acts
// register and at the console, the configuration's first reserve unit.
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <ostream>

#include "platform/Albero.h"
#include "platform/Elenchi.h"
#include "platform/Testo.h"
#include "registers/Registri.h"
#include "registers/frmDelib.h"
#include "registers/frmLeggi.h"
#include "shell/AgganciConfig.h"
#include "shell/frmConfig.h"
#include "support/BancoConsole.h"

namespace obx::test {
namespace {

void Attiva(QWidget* w)
{
    w->show();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
}

struct Ingresso {
    const char* nome;
    bool clic;  // by a click; else by Tab
};
void PrintTo(const Ingresso& i, std::ostream* os) { *os << i.nome; }
const Ingresso kIngressi[] = {{"ByClick", true}, {"ByTab", false}};

// The field entered from `da` (by a click on it, or Tab from the field before
// it), then `testo` typed: what the field holds then, and what it proposed.
struct Esito {
    QString proposto, finale;
};
Esito EntraEScrive(QWidget* da, QLineEdit* campo, bool clic, const QString& testo)
{
    da->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    if (clic) {
        QTest::mouseClick(campo, Qt::LeftButton, Qt::NoModifier, campo->rect().center());
    } else {
        QWidget::setTabOrder(da, campo);
        QTest::keyClick(da, Qt::Key_Tab);
    }
    EXPECT_TRUE(campo->hasFocus());
    Esito e;
    e.proposto = campo->text();
    QTest::keyClicks(campo, testo);
    e.finale = campo->text();
    return e;
}

class ProposteRegistri : public RegistroProva, public ::testing::WithParamInterface<Ingresso> {
protected:
    void ChiudeFinestre() override
    {
        if (m_delib) Chiude(m_delib);
        if (m_leggi) Chiude(m_leggi);
    }
    QPointer<frmDelib> m_delib;
    QPointer<frmLeggi> m_leggi;
};

TEST_P(ProposteRegistri, AgendaPositionProposedIsReplaced)
{
    m_delib = frmDelib::Mostra();
    ASSERT_TRUE(m_delib);
    Attiva(m_delib);
    m_delib->findChild<QPushButton*>(QStringLiteral("cmdDelibere(4)"))->click();  // "Nuovo": item 1
    auto* campo = m_delib->findChild<QLineEdit*>(QStringLiteral("getDelibera(9)"));
    auto* prima = m_delib->findChild<QLineEdit*>(QStringLiteral("getDelibera(8)"));
    ASSERT_TRUE(campo && prima);
    prima->setText(QStringLiteral("0"));  // nothing to propose there
    const Esito e = EntraEScrive(prima, campo, GetParam().clic, QStringLiteral("3"));
    EXPECT_EQ(e.proposto, QStringLiteral("1"));
    EXPECT_EQ(e.finale, QStringLiteral("3"));
}

TEST_P(ProposteRegistri, NewActIdentifierProposedIsReplaced)
{
    Prepara(4);
    archivio->Atti();
    m_leggi = new frmLeggi;
    Attiva(m_leggi);
    // A new article under the law of code 1 (its article "3" exists).
    NodoAlbero* legge = m_leggi->oAlbero().Find(QStringLiteral("B1\\"));
    ASSERT_NE(legge, nullptr);
    m_leggi->oAlbero().SetSelectedItem(legge);
    m_leggi->findChild<QPushButton*>(QStringLiteral("cmdLeggi(4)"))->click();
    auto* campo = qobject_cast<QLineEdit*>(m_leggi->getLegge(2));
    QWidget* prima = m_leggi->cmbLegge(0);  // the type list before it
    ASSERT_TRUE(campo);
    ASSERT_TRUE(campo->isVisible());
    const Esito e = EntraEScrive(prima, campo, GetParam().clic, QStringLiteral("1"));
    EXPECT_FALSE(TrimSpazi(e.proposto).isEmpty());
    EXPECT_EQ(e.finale, QStringLiteral("1"));
}

TEST_P(ProposteRegistri, FirstReserveUnitProposedIsReplaced)
{
    const AgganciConfig agganci = AgganciDialoghiConfig();
    AgganciDialoghiConfig() = {};  // no file, no ports
    iVotanti = 30;
    iPrimoTLV = 1;
    iRiservaProssima = 0;
    {
        frmConfig d;
        Attiva(&d);
        auto* campo = d.findChild<QLineEdit*>(QStringLiteral("getConfig(5)"));
        auto* prima = d.findChild<QLineEdit*>(QStringLiteral("getConfig(4)"));
        ASSERT_TRUE(campo && prima);
        const Esito e = EntraEScrive(prima, campo, GetParam().clic, QStringLiteral("40"));
        EXPECT_EQ(e.proposto, QStringLiteral("31"));
        EXPECT_EQ(e.finale, QStringLiteral("40"));
    }
    AgganciDialoghiConfig() = agganci;
}

INSTANTIATE_TEST_SUITE_P(Ingressi, ProposteRegistri, ::testing::ValuesIn(kIngressi),
                         [](const ::testing::TestParamInfo<Ingresso>& i) { return std::string(i.param.nome); });

// The console's new-act frame (F8 in laws mode) proposes the identifier too.
class ProposteConsole : public BancoConsole, public ::testing::WithParamInterface<Ingresso> {
protected:
    int Tipo() const override { return 4; }
};

TEST_P(ProposteConsole, NewActIdentifierProposedIsReplaced)
{
    frmCons* f = ApreConSeduta();
    ASSERT_NE(f, nullptr);
    Attiva(f);
    NodoAlbero* legge = f->oAlbero().Find(QStringLiteral("B1\\"));
    ASSERT_NE(legge, nullptr);
    f->oAlbero().SetSelectedItem(legge);
    int tasto = 119;
    f->Form_KeyDown(tasto, 0);
    ASSERT_TRUE(f->boxCreaAtti()->isVisible());
    auto* campo = f->getIDAtto();
    QWidget* prima = f->cmbTipoAtto();
    const Esito e = EntraEScrive(prima, campo, GetParam().clic, QStringLiteral("1"));
    EXPECT_FALSE(TrimSpazi(e.proposto).isEmpty());
    EXPECT_EQ(e.finale, QStringLiteral("1"));
}

INSTANTIATE_TEST_SUITE_P(Ingressi, ProposteConsole, ::testing::ValuesIn(kIngressi),
                         [](const ::testing::TestParamInfo<Ingresso>& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace obx::test
