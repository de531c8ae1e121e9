// The acts-tree register opened on a regional-assembly archive holding the
// fixture's law B 1 "12/2026" with its article J 3 and the article's
// amendment E 2 (codes 1, 2, 3), with scripted dialogs and a fake Ctrl key;
// and the same register open beside the sitting console, which adds and
// deletes acts in the same table.
#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>

#include "console/frmCons.h"
#include "platform/Albero.h"
#include "platform/Elenchi.h"
#include "platform/Testo.h"
#include "registers/Registri.h"
#include "registers/frmLeggi.h"
#include "shell/AlberoAtti.h"
#include "support/BancoConsole.h"

namespace obx::test {

// The tree keys of the fixture's law, its article and the amendment.
inline const QString kLegge = QStringLiteral("B1\\");
inline const QString kArticolo = QStringLiteral("B1\\J3\\");
inline const QString kEmendamento = QStringLiteral("B1\\J3\\E2\\");

// Selects the node of that key in a tree of acts (the root is "*");
// nullptr: nothing.
inline NodoAlbero* SceglieNodo(Albero& albero, const QString& chiave)
{
    NodoAlbero* n = chiave.isEmpty() ? nullptr : albero.Find(chiave);
    if (!chiave.isEmpty()) EXPECT_NE(n, nullptr) << chiave.toStdString();
    albero.SetSelectedItem(n);
    return n;
}

// Adds to the archive a second law, code 4: "5/2026", number 5, key B5,
// with no articles.
inline void AggiungeSecondaLegge(ArchivioProva& archivio)
{
    archivio.AggiungeAtto({4,
                           QStringLiteral("BNB?????"),
                           ChiaveAlbero({QStringLiteral("B5")}),
                           QStringLiteral("5/2026"),
                           QStringLiteral("5"),
                           {},
                           {},
                           4});
}

// The operator at the acts window, and the rows of "LEGGI" read back.
class OperatoreLeggi {
protected:
    frmLeggi* ApreAtti()
    {
        if (f) Chiude(f);
        f = new frmLeggi;
        f->show();
        return f;
    }

    NodoAlbero* Sceglie(const QString& chiave) { return SceglieNodo(f->oAlbero(), chiave); }

    // Chooses the entry of that name in the type list as the operator does.
    void SceglieTipo(const QString& nome)
    {
        QComboBox* c = f->cmbLegge(0);
        const int i = c->findText(nome);
        ASSERT_GE(i, 0) << nome.toStdString();
        c->setCurrentIndex(i);
        f->cmbLegge_LostFocus(0);
    }
    void SceglieStato(const QString& nome)
    {
        const int i = f->cmbLegge(1)->findText(nome);
        ASSERT_GE(i, 0) << nome.toStdString();
        f->cmbLegge(1)->setCurrentIndex(i);
    }

    static QVariantMap Atto(int codice) { return Riga(cTabelle[5], codice); }
    static QString Testo(const QVariantMap& m, const char* campo)
    {
        return m.value(QString::fromLatin1(campo)).toString();
    }
    static int Righe() { return ArchivioProva::Righe(cTabelle[5]); }

    // The code of the act whose tree key, without trailing blanks, is that.
    static int CodiceDaChiave(const QString& chiave)
    {
        Recordset rs = dbArchivio.OpenQuery(QStringLiteral("SELECT iCodLeggeLG FROM LEGGI WHERE rtrim(cTreeKeyLG) = ?"),
                                            {RTrimSpazi(chiave)});
        return rs.Eof() ? 0 : rs.Field(QStringLiteral("iCodLeggeLG")).toInt();
    }

    QPointer<frmLeggi> f;
};

class BancoLeggi : public RegistroProva, protected OperatoreLeggi {
protected:
    void SetUp() override
    {
        RegistroProva::SetUp();
        servizi = std::make_unique<FakeServices>();
        Prepara(4);
        archivio->Atti();
    }
    void TearDown() override
    {
        RegistroProva::TearDown();
        servizi.reset();
    }
    void ChiudeFinestre() override
    {
        if (f) Chiude(f);
        f = nullptr;
    }

    frmLeggi* Apre()
    {
        ChiudeFinestre();
        return ApreAtti();
    }

    std::unique_ptr<FakeServices> servizi;
};

// The sitting console of a regional assembly and the acts window open side
// by side over the fixture's acts; the rows are added before Apre.
class BancoLeggiConsole : public BancoConsole, protected OperatoreLeggi {
protected:
    int Tipo() const override { return 4; }
    void SetUp() override
    {
        BancoConsole::SetUp();
        cAttoCorrente = {};
    }
    void TearDown() override
    {
        if (f) Chiude(f);
        f = nullptr;
        BancoConsole::TearDown();
    }

    // The console first, then the acts window, each with the tree it loads.
    void Apre()
    {
        c = BancoConsole::Apre();
        ASSERT_NE(c, nullptr);
        ApreAtti();
    }

    // At the console: a new act of the type of that name prepared under the
    // node, with that text in its box (the identifier, or the number at
    // level 1), not saved yet.
    void PreparaAllaConsole(const QString& nodo, const QString& tipo, const QString& testo)
    {
        SceglieNodo(c->oAlbero(), nodo);
        c->PreparaNuovoAtto();
        ASSERT_TRUE(c->boxCreaAtti()->isVisible());
        const int i = c->cmbTipoAtto()->findText(tipo);
        ASSERT_GE(i, 0) << tipo.toStdString();
        c->cmbTipoAtto()->SetListIndex(i);
        c->getIDAtto()->setText(testo);
    }

    // The same, saved.
    void NuovoAllaConsole(const QString& nodo, const QString& tipo, const QString& testo)
    {
        ASSERT_NO_FATAL_FAILURE(PreparaAllaConsole(nodo, tipo, testo));
        c->cmdAtto_Click(0);
        EXPECT_FALSE(c->boxCreaAtti()->isVisible());
    }

    // At the console: the act of that node deleted with its sub-acts.
    void EliminaAllaConsole(const QString& nodo)
    {
        SceglieNodo(c->oAlbero(), nodo);
        (*ui)->AttendiMsg(QStringLiteral("Confermi cancellazione"), vbOK, true);
        c->CancellaAttoSelezionato();
    }

    frmCons* c = nullptr;
};

}  // namespace obx::test
