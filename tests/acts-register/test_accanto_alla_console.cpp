// The acts window open beside the sitting console, which adds and deletes
// acts in the same table: "Salva" judges the act by what the archive holds
// when it is clicked, not by the tree the window loaded.  An identifier or a
// number that sub-acts carry is not changed under them, a new act is not
// stored under a parent that has gone, and what the console prepares for
// its own new act does not reach the act in the window's panel.
#include <functional>

#include "BancoLeggi.h"
#include "shell/Campi.h"
#include "shell/RecordAtti.h"

using namespace obx;
using namespace obx::test;

namespace {

class LeggiAccanto : public BancoLeggiConsole {
protected:
    static QString Chiave(int codice) { return RTrimSpazi(Testo(Atto(codice), "cTreeKeyLG")); }
    // Whether the act's key begins with its parent's own segments, as the
    // tree load and the deletion of a branch need.
    static bool SottoIlPadre(int figlio, int padre, int livelloPadre)
    {
        const QString prefisso = PadTaglia(Chiave(padre), kLunghezzaChiave).left(livelloPadre * kSegmentoChiave);
        return PadTaglia(Chiave(figlio), kLunghezzaChiave).startsWith(prefisso);
    }
};

TEST_F(LeggiAccanto, ASubActAddedAtTheConsoleKeepsItsParentsIdentifier)
{
    // A second amendment of the article, a leaf too: code 4.
    archivio->AggiungeAtto({4, QStringLiteral("ENBJE???"),
                            ChiaveAlbero({QStringLiteral("B1"), QStringLiteral("J3"), QStringLiteral("E4")}),
                            QStringLiteral("12/2026"), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4"),
                            1});
    Apre();
    const QString chiave = Chiave(3);

    // The amendment is loaded as a leaf, then the console adds under it.
    Sceglie(kEmendamento);
    f->cmdLeggi_Click(0);
    ASSERT_TRUE(f->getLegge(2)->isEnabled());
    NuovoAllaConsole(kEmendamento, TipoAtto(QStringLiteral("L"), 3), QStringLiteral("1"));
    const int sub = CodiceDaChiave(
        ChiaveAlbero({QStringLiteral("B1"), QStringLiteral("J3"), QStringLiteral("E2"), QStringLiteral("L1")}));
    ASSERT_EQ(sub, 5);

    f->ImpostaTesto(2, QStringLiteral("5"));
    SceglieStato(QStringLiteral("Ritirato"));
    (*ui)->AttendiMsg(QStringLiteral("ID non modificabile"), vbOK, true);
    f->cmdLeggi_Click(5);
    ASSERT_FALSE((*ui)->Storia().empty());
    EXPECT_EQ((*ui)->Storia().back().stile & 0x70, int(vbCritical));
    EXPECT_EQ((*ui)->Storia().back().titolo, kTitoloOBX);
    // Nothing is stored: the sub-act still hangs from its parent.
    EXPECT_EQ(Chiave(3), chiave);
    EXPECT_EQ(Testo(Atto(3), "cParametriLG").at(1), u'N');
    EXPECT_TRUE(SottoIlPadre(sub, 3, 3));
    // The tree shows the sub-act; the panel keeps the act with the stored
    // identifier, no longer editable, and the state chosen.
    EXPECT_NE(f->oAlbero().Find(QStringLiteral("B1\\J3\\E2\\L1\\")), nullptr);
    EXPECT_FALSE(f->cmdLeggi(5)->isHidden());
    EXPECT_EQ(f->Testo(2), QStringLiteral("2"));
    EXPECT_FALSE(f->getLegge(2)->isEnabled());
    EXPECT_EQ(f->cmbLegge(1)->currentText(), QStringLiteral("Ritirato"));
    // Saved again, the state is stored under the same key.
    f->cmdLeggi_Click(5);
    EXPECT_EQ(Testo(Atto(3), "cParametriLG").at(1), u'R');
    EXPECT_EQ(Chiave(3), chiave);
    EXPECT_TRUE(SottoIlPadre(sub, 3, 3));

    // A sub-act added before "Varia", under an act the tree still shows as
    // a leaf: its identifier is not offered for editing at all.
    NuovoAllaConsole(QStringLiteral("B1\\J3\\E4\\"), TipoAtto(QStringLiteral("L"), 3), QStringLiteral("1"));
    ASSERT_EQ(f->oAlbero().Find(QStringLiteral("B1\\J3\\E4\\"))->Children().size(), 0u);
    Sceglie(QStringLiteral("B1\\J3\\E4\\"));
    f->cmdLeggi_Click(0);
    EXPECT_EQ(f->Testo(2), QStringLiteral("4"));
    EXPECT_FALSE(f->getLegge(2)->isEnabled());
    EXPECT_EQ(Righe(), 6);
}

TEST_F(LeggiAccanto, ALawIsNotRenumberedOverAnArticleAddedAtTheConsole)
{
    // A law with no articles yet: code 4.
    AggiungeSecondaLegge(*archivio);
    Apre();
    const QString descrizione = Testo(Atto(4), "cDescLeggeLG");
    Sceglie(QStringLiteral("B5\\"));
    f->cmdLeggi_Click(0);
    ASSERT_TRUE(f->getLegge(0)->isEnabled());
    NuovoAllaConsole(QStringLiteral("B5\\"), TipoAtto(QStringLiteral("J"), 3), QStringLiteral("1"));
    const int articolo = CodiceDaChiave(ChiaveAlbero({QStringLiteral("B5"), QStringLiteral("J1")}));
    ASSERT_EQ(articolo, 5);

    f->ImpostaTesto(0, QStringLiteral("6/2026"));
    f->ImpostaTesto(1, QStringLiteral("Bilancio"));
    (*ui)->AttendiMsg(QStringLiteral("Numero non modificabile"), vbOK, true);
    f->cmdLeggi_Click(5);
    // The law and its article keep the same number.
    EXPECT_EQ(TrimSpazi(Testo(Atto(4), "cNumeroAttoLG")), QStringLiteral("5/2026"));
    EXPECT_EQ(TrimSpazi(Testo(Atto(articolo), "cNumeroAttoLG")), QStringLiteral("5/2026"));
    EXPECT_EQ(Testo(Atto(4), "cDescLeggeLG"), descrizione);
    EXPECT_EQ(f->Testo(0), QStringLiteral("5/2026"));
    EXPECT_FALSE(f->getLegge(0)->isEnabled());
    EXPECT_EQ(f->Testo(1), QStringLiteral("Bilancio"));
    // Saved again: the description, under the number the article carries.
    f->cmdLeggi_Click(5);
    EXPECT_EQ(Testo(Atto(4), "cDescLeggeLG"), QStringLiteral("Bilancio ."));
    EXPECT_EQ(TrimSpazi(Testo(Atto(4), "cNumeroAttoLG")), QStringLiteral("5/2026"));
    EXPECT_EQ(Chiave(4), RTrimSpazi(ChiaveAlbero({QStringLiteral("B5")})));
    EXPECT_TRUE(SottoIlPadre(articolo, 4, 1));
}

TEST_F(LeggiAccanto, ANewActUnderAParentDeletedAtTheConsoleIsNotStored)
{
    const QString sotto =
        ChiaveAlbero({QStringLiteral("B1"), QStringLiteral("J3"), QStringLiteral("E2"), QStringLiteral("L1")});
    struct Caso {
        const char* nome;
        std::function<void()> intanto;  // at the console, while the panel is open
        int righe;
        const char* via;  // the node that has gone
    };
    const Caso casi[] = {
        {"the article deleted with its branch", [&] { EliminaAllaConsole(kArticolo); }, 1, "B1\\J3\\"},
        // The amendment's code, the highest, goes to the next act the
        // console adds: the code alone would take that act for the parent.
        {"the amendment deleted, its code taken again",
         [&] {
             EliminaAllaConsole(kEmendamento);
             NuovoAllaConsole(kArticolo, TipoAtto(QStringLiteral("E"), 3), QStringLiteral("8"));
             ASSERT_EQ(Chiave(3),
                       RTrimSpazi(ChiaveAlbero({QStringLiteral("B1"), QStringLiteral("J3"), QStringLiteral("E8")})));
         },
         3, "B1\\J3\\E2\\"},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        archivio.reset();
        archivio = std::make_unique<ArchivioProva>(4);
        archivio->Consiglieri();
        archivio->Atti();
        Apre();
        // A sub-amendment is being entered under the amendment.
        Sceglie(kEmendamento);
        f->cmdLeggi_Click(4);
        ASSERT_EQ(f->iLivello, 4);
        SceglieTipo(TipoAtto(QStringLiteral("L"), 3));
        f->ImpostaTesto(2, QStringLiteral("1"));
        k.intanto();
        ASSERT_EQ(Righe(), k.righe);

        (*ui)->AttendiMsg(QStringLiteral("nuovo Atto non registrato"), vbOK, true);
        f->cmdLeggi_Click(5);
        EXPECT_EQ(Righe(), k.righe);
        EXPECT_EQ(CodiceDaChiave(sotto), 0);
        EXPECT_EQ(CodiceDaChiave(ChiaveAlbero(
                      {QStringLiteral("B1"), QStringLiteral("J3"), QStringLiteral("E8"), QStringLiteral("L1")})),
                  0);
        // The tree shows the archive: the parent has gone, the law stays.
        EXPECT_EQ(f->oAlbero().Find(QString::fromUtf8(k.via)), nullptr);
        EXPECT_NE(f->oAlbero().Find(kLegge), nullptr);
        EXPECT_TRUE(f->cmdLeggi(5)->isHidden());
        Chiude(f);
        Chiude(c);
    }
}

TEST_F(LeggiAccanto, WhatTheConsolePreparesDoesNotReachTheActInThePanel)
{
    Apre();
    // An amendment loaded for a change of state; the console then prepares
    // and adds an article under the law.
    Sceglie(kEmendamento);
    f->cmdLeggi_Click(0);
    SceglieStato(QStringLiteral("Votato"));
    NuovoAllaConsole(kLegge, TipoAtto(QStringLiteral("J"), 3), QStringLiteral("9"));
    ASSERT_EQ(Righe(), 4);
    f->cmdLeggi_Click(5);
    EXPECT_EQ(Testo(Atto(3), "cParametriLG").at(1), u'V');
    EXPECT_EQ(Chiave(3), RTrimSpazi(ChiaveAlbero({QStringLiteral("B1"), QStringLiteral("J3"), QStringLiteral("E2")})));

    // A new sub-amendment under the amendment, the console adding another
    // article meanwhile: stored under the amendment.
    Sceglie(kEmendamento);
    f->cmdLeggi_Click(4);
    SceglieTipo(TipoAtto(QStringLiteral("L"), 3));
    f->ImpostaTesto(2, QStringLiteral("1"));
    NuovoAllaConsole(kLegge, TipoAtto(QStringLiteral("J"), 3), QStringLiteral("10"));
    f->cmdLeggi_Click(5);
    const int sub = CodiceDaChiave(
        ChiaveAlbero({QStringLiteral("B1"), QStringLiteral("J3"), QStringLiteral("E2"), QStringLiteral("L1")}));
    ASSERT_GT(sub, 0);
    EXPECT_EQ(Testo(Atto(sub), "cParametriLG"), QStringLiteral("LNBJEL??????"));
    EXPECT_EQ(TrimSpazi(Testo(Atto(sub), "cNumeroAttoLG")), QStringLiteral("12/2026"));
    EXPECT_NE(f->oAlbero().Find(QStringLiteral("B1\\J3\\E2\\L1\\")), nullptr);
    EXPECT_EQ(Righe(), 6);
}

// The console's side of the same table: its new act is built on its
// parent as the archive holds it when "Salva" is clicked, and its deletion
// counts the sub-acts the window added under an act it shows as a leaf.
TEST_F(LeggiAccanto, TheConsoleJudgesItsNewActAndItsDeletionByTheArchive)
{
    // A second law: code 4.
    AggiungeSecondaLegge(*archivio);
    Apre();

    // An article prepared under the second law while the window loads the
    // amendment of the first: stored under the second law.
    ASSERT_NO_FATAL_FAILURE(
        PreparaAllaConsole(QStringLiteral("B5\\"), TipoAtto(QStringLiteral("J"), 3), QStringLiteral("9")));
    Sceglie(kEmendamento);
    f->cmdLeggi_Click(0);
    c->cmdAtto_Click(0);
    const int articolo = CodiceDaChiave(ChiaveAlbero({QStringLiteral("B5"), QStringLiteral("J9")}));
    ASSERT_EQ(articolo, 5);
    EXPECT_EQ(Testo(Atto(articolo), "cParametriLG"), QStringLiteral("JNBJ????????"));
    EXPECT_EQ(TrimSpazi(Testo(Atto(articolo), "cNumeroAttoLG")), QStringLiteral("5/2026"));
    EXPECT_EQ(Atto(articolo).value(QStringLiteral("iRadiceLeggeLG")).toInt(), 4);
    EXPECT_NE(c->oAlbero().Find(QStringLiteral("B5\\J9\\")), nullptr);

    // A sub-amendment prepared under the amendment the window deletes.
    ASSERT_NO_FATAL_FAILURE(PreparaAllaConsole(kEmendamento, TipoAtto(QStringLiteral("L"), 3), QStringLiteral("1")));
    Sceglie(kEmendamento);
    (*ui)->AttendiMsg(QStringLiteral("Confermi cancellazione"), vbOK, true);
    f->cmdLeggi_Click(1);
    ASSERT_EQ(Righe(), 4);
    (*ui)->AttendiMsg(QStringLiteral("nuovo Atto non registrato"), vbOK, true);
    c->cmdAtto_Click(0);
    EXPECT_EQ(Righe(), 4);
    EXPECT_FALSE(c->boxCreaAtti()->isVisible());
    EXPECT_EQ(c->oAlbero().Find(kEmendamento), nullptr);

    // The window adds an amendment under the new article, which the
    // console still shows as a leaf; deleting the article at the console
    // takes the amendment with it.
    ApreAtti();  // opened again, it shows the new article
    Sceglie(QStringLiteral("B5\\J9\\"));
    f->cmdLeggi_Click(4);
    SceglieTipo(TipoAtto(QStringLiteral("E"), 3));
    f->ImpostaTesto(2, QStringLiteral("1"));
    f->cmdLeggi_Click(5);
    const int emendamento =
        CodiceDaChiave(ChiaveAlbero({QStringLiteral("B5"), QStringLiteral("J9"), QStringLiteral("E1")}));
    ASSERT_GT(emendamento, 0);
    ASSERT_TRUE(c->oAlbero().Find(QStringLiteral("B5\\J9\\"))->Children().empty());
    SceglieNodo(c->oAlbero(), QStringLiteral("B5\\J9\\"));
    (*ui)->AttendiMsg(QStringLiteral("e Atti subalterni ?"), vbOK, true);
    c->CancellaAttoSelezionato();
    EXPECT_TRUE(Atto(articolo).isEmpty());
    EXPECT_TRUE(Atto(emendamento).isEmpty());
    EXPECT_EQ(Righe(), 3);
}

// The parent deleted in the window and its code, the highest, given to the
// next act the window adds: the console's new act is not stored under that
// other act.
TEST_F(LeggiAccanto, AtTheConsoleAParentsCodeTakenByAnotherActIsNoParent)
{
    Apre();
    SceglieNodo(c->oAlbero(), kEmendamento);
    c->PreparaNuovoAtto();
    ASSERT_TRUE(c->boxCreaAtti()->isVisible());
    c->getIDAtto()->setText(QStringLiteral("1"));

    Sceglie(kEmendamento);
    (*ui)->AttendiMsg(QStringLiteral("Confermi cancellazione"), vbOK, true);
    f->cmdLeggi_Click(1);
    Sceglie(kArticolo);
    f->cmdLeggi_Click(4);
    SceglieTipo(TipoAtto(QStringLiteral("E"), 3));
    f->ImpostaTesto(2, QStringLiteral("8"));
    f->cmdLeggi_Click(5);
    ASSERT_EQ(CodiceDaChiave(ChiaveAlbero({QStringLiteral("B1"), QStringLiteral("J3"), QStringLiteral("E8")})), 3);

    (*ui)->AttendiMsg(QStringLiteral("nuovo Atto non registrato"), vbOK, true);
    c->cmdAtto_Click(0);
    EXPECT_EQ(Righe(), 3);
    EXPECT_FALSE(c->boxCreaAtti()->isVisible());
    EXPECT_NE(c->oAlbero().Find(QStringLiteral("B1\\J3\\E8\\")), nullptr);
}

}  // namespace
