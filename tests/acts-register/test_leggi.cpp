// The acts-tree register: the tree and its root, the panel's modes, adding,
// changing and deleting acts at every level, emptying the table, and the
// faults it must not have (saving another act than the one loaded, typed
// identifiers reaching statements, silent archive failures, a description
// that grows, a level-1 edit that renumbers its act).
#include <QAction>
#include <QPrinter>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "BancoLeggi.h"
#include "console/Spoglio.h"
#include "reports/Stampa.h"
#include "shell/Campi.h"
#include "shell/RecordAtti.h"
#include "shell/frmMain.h"

using namespace obx;
using namespace obx::test;

namespace {

// Every test reloads the fixture's three acts (law code 1, article code 2, amendment code 3), so
// Righe() starts at 3 and the first free code is 4, as several tests below rely on.
class Leggi : public BancoLeggi {};

TEST_F(Leggi, LoadsTheTreeUnderItsRoot)
{
    Apre();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Atti"));
    // Nodes() lists the root and the three fixture acts; the root comes first, has an empty tag
    // and is sorted.
    const auto nodi = f->oAlbero().Nodes();
    ASSERT_EQ(nodi.size(), 4u);
    EXPECT_EQ(nodi[0]->Text(), QStringLiteral("Crea Atto 1° Livello"));
    EXPECT_TRUE(nodi[0]->Tag().isEmpty());
    EXPECT_TRUE(nodi[0]->Sorted());
    const NodoAlbero* legge = f->oAlbero().Find(kLegge);
    ASSERT_NE(legge, nullptr);
    // With one-digit codes the tag starts with the type letter and the code, and its third
    // character is the state letter ('N' here), which the state test reads back with mid(2,1).
    EXPECT_EQ(legge->Tag(), QStringLiteral("B1N1"));
    // Without the status names.
    EXPECT_EQ(f->oAlbero().Find(kArticolo)->Text(),
              QStringLiteral("b.") + TipoAtto(QStringLiteral("J"), 0) + QStringLiteral(" 3"));
    // Eight state names; index 6 is "RinviatoSed", whose stored letter is 'G' per the state test.
    ASSERT_EQ(f->cmbLegge(1)->count(), 8);
    EXPECT_EQ(f->cmbLegge(1)->itemText(6), QStringLiteral("RinviatoSed"));
    // Activated with an empty panel.
    EXPECT_TRUE(f->cmdLeggi(5)->isHidden());
    EXPECT_TRUE(f->cmbLegge(0)->isHidden());
}

TEST_F(Leggi, PanelModesAndWhatMayChange)
{
    Apre();
    // The root: "Varia" and "Elimina" do nothing, "Aggiunge" opens a level-1 act.
    Sceglie(QStringLiteral("*"));
    // Button indices as these tests use them: 0 Varia, 1 Elimina, 2 empties the table, 3 closes, 4
    // Aggiunge, 5 Salva, 6 prints; on the root the first two leave the panel hidden.
    f->cmdLeggi_Click(0);
    f->cmdLeggi_Click(1);
    EXPECT_TRUE(f->cmdLeggi(5)->isHidden());
    f->cmdLeggi_Click(4);
    EXPECT_EQ(f->iLivello, 1);
    EXPECT_FALSE(f->xModifica);
    // Eighteen types are offered at level 1, against a single one under the article at level 3
    // further down.
    EXPECT_EQ(f->cmbLegge(0)->count(), 18);
    EXPECT_TRUE(f->cmbLegge(0)->isEnabled());
    EXPECT_TRUE(f->getLegge(0)->isEnabled());
    EXPECT_FALSE(f->getLegge(1)->isHidden());
    EXPECT_TRUE(f->getLegge(2)->isHidden());

    struct Caso {
        QString nodo;
        int livello;
        bool numero, id, descrizione;  // enabled / shown
    };
    // A law or article with sub-acts keeps its number and identifier fixed because the sub-acts
    // carry them; only the leaf amendment's identifier is free.
    const Caso casi[] = {
        {kLegge, 1, false, false, true},        // a law with articles: its number stays
        {kArticolo, 2, false, false, false},    // an article with amendments: its identifier stays
        {kEmendamento, 3, false, true, false},  // a leaf below level 1
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nodo.toStdString());
        Sceglie(c.nodo);
        f->cmdLeggi_Click(0);
        EXPECT_TRUE(f->xModifica);
        EXPECT_EQ(f->iLivello, c.livello);
        EXPECT_FALSE(f->cmbLegge(0)->isEnabled());  // the type of an act never changes
        EXPECT_FALSE(f->cmdLeggi(5)->isHidden());
        EXPECT_EQ(f->getLegge(0)->isEnabled(), c.numero);
        EXPECT_EQ(f->Testo(0), QStringLiteral("12/2026"));
        EXPECT_EQ(!f->getLegge(1)->isHidden(), c.descrizione);
        EXPECT_EQ(!f->getLegge(2)->isHidden(), c.livello >= 2);
        // The identifier box exists only from level 2 down, so at level 1 its enabled state is not
        // checked.
        if (c.livello >= 2) EXPECT_EQ(f->getLegge(2)->isEnabled(), c.id);
    }
    // The last case loaded the amendment, whose identifier 2 comes from the E2 segment of its key.
    EXPECT_EQ(f->Testo(2), QStringLiteral("2"));

    // A new act under the article: its type to choose, the law's number
    // shown but fixed, its own identifier free.
    Sceglie(kArticolo);
    f->cmdLeggi_Click(4);
    EXPECT_FALSE(f->xModifica);
    EXPECT_EQ(f->iLivello, 3);
    EXPECT_TRUE(f->cmbLegge(0)->isEnabled());
    EXPECT_EQ(f->cmbLegge(0)->count(), 1);
    // A new act starts on the first state in the list.
    EXPECT_EQ(f->cmbLegge(1)->currentIndex(), 0);
    EXPECT_EQ(f->Testo(0), QStringLiteral("12/2026"));
    EXPECT_FALSE(f->getLegge(0)->isEnabled());
    EXPECT_TRUE(f->getLegge(1)->isHidden());
    EXPECT_FALSE(f->getLegge(2)->isHidden());
    EXPECT_TRUE(f->getLegge(2)->isEnabled());
    EXPECT_TRUE(f->Testo(2).isEmpty());
}

TEST_F(Leggi, ProposesTheNextIdentifierOnFocusAndWhenLeftBlank)
{
    Apre();
    Sceglie(kLegge);
    f->cmdLeggi_Click(4);
    // Under the law the new act is at level 2, one below its parent.
    ASSERT_EQ(f->iLivello, 2);
    SceglieTipo(QStringLiteral("Articolo"));
    // The operator moves into the field.
    f->activateWindow();
    QCoreApplication::processEvents();
    // activateWindow and the processEvents calls let the focus-in event arrive, which is what
    // fills in the proposal.
    f->getLegge(2)->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    ASSERT_TRUE(f->getLegge(2)->hasFocus());
    // With article 3 the only one under law 1, the proposal is 4.
    EXPECT_EQ(f->Testo(2), QStringLiteral("4"));
    // Clearing the box before Salva shows that a blank identifier is filled the same way, so the
    // row is stored under B1 J4.
    f->ImpostaTesto(2, QString());
    f->cmdLeggi_Click(5);
    const int codice = CodiceDaChiave(ChiaveAlbero({QStringLiteral("B1"), QStringLiteral("J4")}));
    ASSERT_EQ(codice, 4);  // the first free code
    EXPECT_EQ(Testo(Atto(codice), "cParametriLG"), QStringLiteral("JNBJ????????"));
    EXPECT_NE(f->oAlbero().Find(QStringLiteral("B1\\J4\\")), nullptr);
    // The panel is emptied; the type chosen is proposed for the next act.
    EXPECT_TRUE(f->cmdLeggi(5)->isHidden());
    Sceglie(kLegge);
    f->cmdLeggi_Click(4);
    EXPECT_EQ(f->cmbLegge(0)->currentText(), QStringLiteral("Articolo"));
}

TEST_F(Leggi, AddsAnActAtEveryLevelDownToTheSixth)
{
    Apre();
    Sceglie(QStringLiteral("*"));
    f->cmdLeggi_Click(4);
    SceglieTipo(QStringLiteral("Proposta di Legge"));
    f->ImpostaTesto(0, QStringLiteral("7/2026"));
    f->ImpostaTesto(1, QStringLiteral("  Bilancio  "));
    f->cmdLeggi_Click(5);
    QString chiave = QStringLiteral("B2\\");  // the next free identifier after the law B 1
    NodoAlbero* n = f->oAlbero().Find(chiave);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->Text(), TipoAtto(QStringLiteral("B"), 0) + QStringLiteral(" 7/2026"));
    QVariantMap legge = Atto(4);
    // The blanks around the description are trimmed and " ." is appended, turning "  Bilancio  "
    // into "Bilancio .".
    EXPECT_EQ(Testo(legge, "cDescLeggeLG"), QStringLiteral("Bilancio ."));
    EXPECT_EQ(Testo(legge, "cParametriLG"), QStringLiteral("BNB?????????"));
    // A first-level act is its own root: iRadiceLeggeLG equals its code 4, and every sub-act in
    // the loop repeats 4.
    EXPECT_EQ(legge.value(QStringLiteral("iRadiceLeggeLG")).toInt(), 4);

    struct Livello {
        const char* tipo;
        const char* id;
        const char* segmento;
    };
    // The identifiers include a quote and a '*' to show they reach the key unchanged; each
    // expected segment is the type's letter followed by the identifier.
    const Livello livelli[] = {{"Articolo", "1", "J1"},
                               {"Emendamento", "x'*", "Ex'*"},
                               {"Sub-Emendamento", "2", "L2"},
                               {"Sub-Sub-Emendamento", "1", "C1"},
                               {"Sub-Sub-Sub-Emendamento", "9", "99"}};
    QStringList segmenti = {QStringLiteral("B2")};
    int livello = 1;
    for (const Livello& l : livelli) {
        SCOPED_TRACE(l.tipo);
        ++livello;
        Sceglie(chiave);
        f->cmdLeggi_Click(4);
        ASSERT_EQ(f->iLivello, livello);
        SceglieTipo(QString::fromUtf8(l.tipo));
        f->ImpostaTesto(2, QString::fromUtf8(l.id));
        f->cmdLeggi_Click(5);
        const QString seg = QString::fromUtf8(l.segmento);
        // The key grows one segment per level, ending as B2, J1, Ex'*, L2, C1, 99 joined by
        // backslashes.
        chiave += seg + u'\\';
        segmenti << seg;
        ASSERT_NE(f->oAlbero().Find(chiave), nullptr) << chiave.toStdString();
        const int codice = CodiceDaChiave(ChiaveAlbero(segmenti));
        ASSERT_GT(codice, 0);
        const QVariantMap r = Atto(codice);
        // Every act carries the number and the root of its first-level act.
        EXPECT_EQ(TrimSpazi(Testo(r, "cNumeroAttoLG")), QStringLiteral("7/2026"));
        EXPECT_EQ(r.value(QStringLiteral("iRadiceLeggeLG")).toInt(), 4);
        // Sub-acts store only the ending "." as their description.
        EXPECT_EQ(Testo(r, "cDescLeggeLG"), QStringLiteral("."));
        EXPECT_EQ(TrimSpazi(Testo(r, CampoIDLivello(livello).toLatin1().constData())), QString::fromUtf8(l.id));
        // From index 2 the parameter string holds the type letter of each level in the chain, so
        // the act's own letter sits at index level+1: for an article at level 2, "JNBJ..." has J
        // at index 3.
        EXPECT_EQ(Testo(r, "cParametriLG").mid(livello + 1, 1), Testo(r, "cParametriLG").left(1));
    }
    // Nothing stands below the sixth level.
    Sceglie(chiave);
    (*ui)->AttendiMsg(QStringLiteral("Nessun Atto subalterno previsto"));
    f->cmdLeggi_Click(4);
    EXPECT_TRUE(f->cmdLeggi(5)->isHidden());
}

TEST_F(Leggi, ChangesTheStateAtEachLevelKeepingKeysAndSubActs)
{
    Apre();
    const struct {
        QString nodo;
        int codice;
        const char* stato;
        QChar lettera;
    } casi[] = {
        {kLegge, 1, "Votato", u'V'}, {kArticolo, 2, "RinviatoSed", u'G'}, {kEmendamento, 3, "RinviatoComm", u'C'}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.stato);
        // The raw key, blanks included, is kept to prove a state change does not rewrite it, even
        // for the law and article that have sub-acts.
        const QString chiavePrima = Testo(Atto(c.codice), "cTreeKeyLG");
        Sceglie(c.nodo);
        f->cmdLeggi_Click(0);
        SceglieStato(QString::fromUtf8(c.stato));
        f->cmdLeggi_Click(5);
        const QVariantMap r = Atto(c.codice);
        EXPECT_EQ(Testo(r, "cParametriLG").at(1), c.lettera);
        EXPECT_EQ(Testo(r, "cTreeKeyLG"), chiavePrima);
        NodoAlbero* n = f->oAlbero().Find(c.nodo);
        ASSERT_NE(n, nullptr);
        // The node's tag takes the new state letter without the window being reopened.
        EXPECT_EQ(n->Tag().mid(2, 1), QString(c.lettera));
        // Loaded again, the state is the one stored.
        Sceglie(c.nodo);
        f->cmdLeggi_Click(0);
        EXPECT_EQ(f->cmbLegge(1)->currentText(), QString::fromUtf8(c.stato));
    }
    // Saving existing acts adds no row.
    EXPECT_EQ(Righe(), 3);
}

TEST_F(Leggi, SavesTheActLoadedWhateverNodeIsSelected)
{
    Apre();
    Sceglie(kEmendamento);
    f->cmdLeggi_Click(0);
    // The amendment is loaded and edited, then the article is clicked; Salva must still write code
    // 3 and not the selected node.
    f->ImpostaTesto(2, QStringLiteral("5"));
    SceglieStato(QStringLiteral("Ritirato"));
    // The operator clicks another act before saving.
    Sceglie(kArticolo);
    f->cmdLeggi_Click(5);
    const QVariantMap articolo = Atto(2);
    EXPECT_EQ(Testo(articolo, "cParametriLG").at(1), u'N');
    // The article keeps state N and identifier 3.
    EXPECT_EQ(TrimSpazi(Testo(articolo, "cIDArticoloLG")), QStringLiteral("3"));
    const QVariantMap emendamento = Atto(3);
    EXPECT_EQ(Testo(emendamento, "cParametriLG").at(1), u'R');
    // The amendment's key follows the typed identifier 5, so E2 becomes E5.
    EXPECT_EQ(RTrimSpazi(Testo(emendamento, "cTreeKeyLG")),
              RTrimSpazi(ChiaveAlbero({QStringLiteral("B1"), QStringLiteral("J3"), QStringLiteral("E5")})));
    // The leaf's node follows its new identifier.
    EXPECT_EQ(f->oAlbero().Find(kEmendamento), nullptr);
    ASSERT_NE(f->oAlbero().Find(QStringLiteral("B1\\J3\\E5\\")), nullptr);
    EXPECT_EQ(f->oAlbero().Find(kArticolo)->Tag(), QStringLiteral("J2N2"));
    EXPECT_EQ(Righe(), 3);
}

TEST_F(Leggi, ALevelOneEditKeepsItsIdentifierAndDescription)
{
    // A second law numbered after the first: a computed identifier would be 6.
    AggiungeSecondaLegge(*archivio);
    Apre();
    // Three rounds of load and save show that the " ." ending is stripped when loaded and added
    // once when saved, and that the identifier stays 1 even with law B5 present.
    for (int volta = 0; volta < 3; ++volta) {
        Sceglie(kLegge);
        f->cmdLeggi_Click(0);
        // Shown without the stored ending, saved back unchanged.
        EXPECT_EQ(f->Testo(1), QStringLiteral("Atto 1"));
        f->cmdLeggi_Click(5);
        const QVariantMap legge = Atto(1);
        EXPECT_EQ(Testo(legge, "cDescLeggeLG"), QStringLiteral("Atto 1 ."));
        EXPECT_EQ(RTrimSpazi(Testo(legge, "cTreeKeyLG")), RTrimSpazi(ChiaveAlbero({QStringLiteral("B1")})));
        EXPECT_EQ(TrimSpazi(Testo(legge, "cIDLeggeLG")), QStringLiteral("1"));
    }
    // Its article and amendment still hang from it.
    EXPECT_EQ(Righe(), 4);
    EXPECT_NE(f->oAlbero().Find(kEmendamento), nullptr);
    // A childless law keeps its identifier as well.
    Sceglie(QStringLiteral("B5\\"));
    f->cmdLeggi_Click(0);
    // Only the number changes; the key stays B5, so the identifier is not recomputed from the new
    // number.
    f->ImpostaTesto(0, QStringLiteral("5 bis/2026"));
    f->cmdLeggi_Click(5);
    const QVariantMap seconda = Atto(4);
    EXPECT_EQ(RTrimSpazi(Testo(seconda, "cTreeKeyLG")), RTrimSpazi(ChiaveAlbero({QStringLiteral("B5")})));
    EXPECT_EQ(TrimSpazi(Testo(seconda, "cNumeroAttoLG")), QStringLiteral("5 bis/2026"));
    EXPECT_EQ(f->oAlbero().Find(QStringLiteral("B5\\"))->Text(),
              TipoAtto(QStringLiteral("B"), 0) + QStringLiteral(" 5 bis/2026"));
}

TEST_F(Leggi, TypedIdentifiersAreCheckedAndMatchedExactly)
{
    // A second article J1 (code 4) gives the pattern characters below existing rows they could
    // match, yet each must be stored as a new article of its own.
    archivio->AggiungeAtto({4,
                            QStringLiteral("JNBJ????"),
                            ChiaveAlbero({QStringLiteral("B1"), QStringLiteral("J1")}),
                            QStringLiteral("12/2026"),
                            QStringLiteral("1"),
                            QStringLiteral("1"),
                            {},
                            1});
    Apre();
    struct Caso {
        QString digitato;
        QString salvato;  // empty: refused
    };
    const Caso casi[] = {
        {QStringLiteral("  7  "), QStringLiteral("7")},
        {QStringLiteral("_"), QStringLiteral("_")},  // a LIKE wildcard is only a character
        {QStringLiteral("%"), QStringLiteral("%")},
        {QStringLiteral("?"), QStringLiteral("?")},  // would have matched "1" and "3"
        {QStringLiteral("o'k"), QStringLiteral("o'k")},
        {QStringLiteral("a\\b"), QString()},  // the separator of the node keys
        {QStringLiteral("a\tb"), QString()},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.digitato.toStdString());
        const int prima = Righe();
        Sceglie(kLegge);
        f->cmdLeggi_Click(4);
        SceglieTipo(QStringLiteral("Articolo"));
        f->ImpostaTesto(2, c.digitato);
        // The refusal dialog is scripted before Salva so the test can answer it.
        if (c.salvato.isEmpty()) (*ui)->AttendiMsg(QStringLiteral("ID non valido"), vbOK, true);
        f->cmdLeggi_Click(5);
        if (c.salvato.isEmpty()) {
            EXPECT_EQ(Righe(), prima);
            EXPECT_FALSE(f->cmdLeggi(5)->isHidden());  // the panel keeps what was typed
            continue;
        }
        EXPECT_EQ(Righe(), prima + 1);
        // The exact identifier must appear both in the stored key and in the tree node.
        EXPECT_GT(CodiceDaChiave(ChiaveAlbero({QStringLiteral("B1"), u'J' + c.salvato})), 0);
        EXPECT_NE(f->oAlbero().Find(QStringLiteral("B1\\J") + c.salvato + u'\\'), nullptr);
    }
    // The same identifier again is a duplicate key.
    Sceglie(kLegge);
    f->cmdLeggi_Click(4);
    SceglieTipo(QStringLiteral("Articolo"));
    f->ImpostaTesto(2, QStringLiteral("o'k"));
    (*ui)->AttendiMsg(QStringLiteral("Chiave Duplicata"));
    const int prima = Righe();
    f->cmdLeggi_Click(5);
    EXPECT_EQ(Righe(), prima);
    // An eleven-character identifier gets a non-empty message while ten characters padded with
    // blanks get none, so the length is judged after trimming.
    EXPECT_EQ(ControllaIdAtto(QStringLiteral("12345678901")).isEmpty(), false);
    EXPECT_EQ(ControllaIdAtto(QStringLiteral(" 1234567890 ")), QString());
}

TEST_F(Leggi, DeletesALeafOrExactlyItsSubtree)
{
    // Articles whose identifiers hold a quote and a "*", and their neighbours.
    const auto articolo = [&](int codice, const QString& id) {
        archivio->AggiungeAtto({codice,
                                QStringLiteral("JNBJ????"),
                                ChiaveAlbero({QStringLiteral("B1"), u'J' + id}),
                                QStringLiteral("12/2026"),
                                QStringLiteral("1"),
                                id,
                                {},
                                1});
    };
    // "1'*9" begins with "1'*" and "10" begins with "1"; both must survive the deletion of J1'*,
    // so the subtree is matched by its exact segment.
    articolo(4, QStringLiteral("1'*"));
    articolo(5, QStringLiteral("1'x"));
    articolo(6, QStringLiteral("1'*9"));
    articolo(7, QStringLiteral("10"));
    archivio->AggiungeAtto({8, QStringLiteral("ENBJE???"),
                            ChiaveAlbero({QStringLiteral("B1"), QStringLiteral("J1'*"), QStringLiteral("E1")}),
                            QStringLiteral("12/2026"), QStringLiteral("1"), QStringLiteral("1'*"), QStringLiteral("1"),
                            1});
    archivio->AggiungeAtto({9, QStringLiteral("ENBJE???"),
                            ChiaveAlbero({QStringLiteral("B1"), QStringLiteral("J1'x"), QStringLiteral("E1")}),
                            QStringLiteral("12/2026"), QStringLiteral("1"), QStringLiteral("1'x"), QStringLiteral("1"),
                            1});
    Apre();
    // The three fixture acts plus six added.
    ASSERT_EQ(Righe(), 9);

    Sceglie(QStringLiteral("B1\\J1'*\\"));
    (*ui)->AttendiMsg(QStringLiteral("e Atti subalterni ?"), vbOK, true);
    f->cmdLeggi_Click(1);
    // The question defaults to Cancel.
    EXPECT_EQ(UltimoDialogo().stile & 0x300, int(vbDefaultButton2));
    // Article 4 and its amendment 8 go, so nine rows become seven.
    EXPECT_EQ(Righe(), 7);
    EXPECT_TRUE(Atto(4).isEmpty());
    EXPECT_TRUE(Atto(8).isEmpty());
    for (int codice : {1, 2, 3, 5, 6, 7, 9}) EXPECT_FALSE(Atto(codice).isEmpty()) << codice;
    EXPECT_EQ(f->oAlbero().Find(QStringLiteral("B1\\J1'*\\")), nullptr);
    EXPECT_NE(f->oAlbero().Find(QStringLiteral("B1\\J1'x\\E1\\")), nullptr);

    // A leaf: only its row and its node.
    Sceglie(kEmendamento);
    (*ui)->AttendiMsg(QStringLiteral("Confermi cancellazione"), vbOK, true);
    f->cmdLeggi_Click(1);
    EXPECT_FALSE(UltimoDialogo().testo.contains(QStringLiteral("subalterni")));
    EXPECT_TRUE(Atto(3).isEmpty());
    // Only the amendment, code 3, goes, leaving six.
    EXPECT_EQ(Righe(), 6);
    EXPECT_EQ(f->oAlbero().Find(kEmendamento), nullptr);
    EXPECT_NE(f->oAlbero().Find(kArticolo), nullptr);

    // Cancel deletes nothing.
    Sceglie(kLegge);
    (*ui)->AttendiMsg(QStringLiteral("Confermi cancellazione"), vbCancel, true);
    f->cmdLeggi_Click(1);
    EXPECT_EQ(Righe(), 6);
    // The whole law, at the first level.
    Sceglie(kLegge);
    (*ui)->AttendiMsg(QStringLiteral("Confermi cancellazione"), vbOK, true);
    // Every remaining act hangs from B1, so deleting the law at level 1 empties the table and the
    // tree keeps only its root.
    f->cmdLeggi_Click(1);
    EXPECT_EQ(Righe(), 0);
    EXPECT_EQ(f->oAlbero().Count(), 1);
}

TEST_F(Leggi, AnArchiveFailureIsShownAndNothingIsTakenForDone)
{
    Apre();
    {
        QSqlQuery q(dbArchivio.Connessione());
        // SQLite triggers make every UPDATE and DELETE on LEGGI abort with "archivio bloccato", so
        // the window's writes fail with that text.
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TRIGGER no_modifiche BEFORE UPDATE ON LEGGI "
                                          "BEGIN SELECT RAISE(ABORT, 'archivio bloccato'); END")));
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TRIGGER no_cancellazioni BEFORE DELETE ON LEGGI "
                                          "BEGIN SELECT RAISE(ABORT, 'archivio bloccato'); END")));
    }
    Sceglie(kEmendamento);
    f->cmdLeggi_Click(0);
    SceglieStato(QStringLiteral("Votato"));
    (*ui)->AttendiMsg(QStringLiteral("archivio bloccato"), vbOK, true);
    f->cmdLeggi_Click(5);
    // The failure is shown as a critical message, and both the stored state and the node's tag
    // stay N.
    EXPECT_EQ(UltimoDialogo().stile & 0x70, int(vbCritical));
    EXPECT_EQ(Testo(Atto(3), "cParametriLG").at(1), u'N');
    EXPECT_EQ(f->oAlbero().Find(kEmendamento)->Tag(), QStringLiteral("E3N3"));

    // A refused deletion leaves the act in the archive and in the tree.
    Sceglie(kEmendamento);
    (*ui)->AttendiMsg(QStringLiteral("Confermi cancellazione"), vbOK, true);
    (*ui)->AttendiMsg(QStringLiteral("archivio bloccato"), vbOK, true);
    // The confirmation is answered first, then the failure message; the act stays in the archive
    // and in the tree.
    f->cmdLeggi_Click(1);
    EXPECT_FALSE(Atto(3).isEmpty());
    EXPECT_NE(f->oAlbero().Find(kEmendamento), nullptr);
    Sceglie(kLegge);
    (*ui)->AttendiMsg(QStringLiteral("Confermi cancellazione"), vbOK, true);
    (*ui)->AttendiMsg(QStringLiteral("archivio bloccato"), vbOK, true);
    f->cmdLeggi_Click(1);
    // The law's deletion would take all three rows, yet all three remain.
    EXPECT_EQ(Righe(), 3);
    EXPECT_NE(f->oAlbero().Find(kEmendamento), nullptr);
}

TEST_F(Leggi, EmptiesTheTableOnlyWithCtrl)
{
    Apre();
    // Button 2 empties the table; without the fake Ctrl key it asks nothing and deletes nothing.
    f->cmdLeggi_Click(2);  // no Ctrl: no question, nothing
    EXPECT_EQ(Righe(), 3);
    servizi->keys.ctrl = true;
    (*ui)->AttendiMsg(QStringLiteral("Confermi Svuotamento Archivio"), vbCancel);
    f->cmdLeggi_Click(2);
    // The question defaults to Cancel, and answering Cancel keeps the three rows.
    EXPECT_EQ(UltimoDialogo().stile & 0x300, int(vbDefaultButton2));
    EXPECT_EQ(Righe(), 3);
    (*ui)->AttendiMsg(QStringLiteral("Confermi Svuotamento Archivio"), vbOK);
    f->cmdLeggi_Click(2);
    // The fake key is released so it does not stay held for the rest of the test.
    servizi->keys.ctrl = false;
    EXPECT_EQ(Righe(), 0);
    ASSERT_EQ(f->oAlbero().Count(), 1);
    // The first act of an empty table has code 1.
    Sceglie(QStringLiteral("*"));
    f->cmdLeggi_Click(4);
    SceglieTipo(QStringLiteral("Mozione"));
    f->ImpostaTesto(0, QStringLiteral("1"));
    // With no row left the code restarts at 1, and the first level-1 identifier gives the key M1.
    f->cmdLeggi_Click(5);
    EXPECT_FALSE(Atto(1).isEmpty());
    EXPECT_EQ(RTrimSpazi(Testo(Atto(1), "cTreeKeyLG")), RTrimSpazi(ChiaveAlbero({QStringLiteral("M1")})));
}

TEST_F(Leggi, AnActDeletedElsewhereIsNotLoadedNorSaved)
{
    Apre();
    Sceglie(kEmendamento);
    f->cmdLeggi_Click(0);
    // The row is deleted behind the window's back after it was loaded into the panel.
    dbArchivio.Execute(QStringLiteral("DELETE FROM LEGGI WHERE iCodLeggeLG = 3"));
    f->cmdLeggi_Click(5);  // its row is gone: nothing is written back
    EXPECT_EQ(Righe(), 2);
    Sceglie(kEmendamento);
    (*ui)->AttendiMsg(QStringLiteral("Nessun Atto subalterno previsto"));
    // The tree still shows the node, but Varia finds no row and shows the message instead of
    // loading it.
    f->cmdLeggi_Click(0);
    // Nor is anything added under it.
    (*ui)->AttendiMsg(QStringLiteral("Nessun Atto subalterno previsto"));
    // Aggiunge under the vanished act is refused with the same message.
    f->cmdLeggi_Click(4);
    EXPECT_EQ(Righe(), 2);
}

TEST_F(Leggi, PrintAsksFirst)
{
    QTemporaryDir cartella;
    // Output goes to a PDF in a temporary folder, so a real print writes a file there.
    Stampante().setOutputFormat(QPrinter::PdfFormat);
    Stampante().setOutputFileName(cartella.path() + QStringLiteral("/lista.pdf"));
    QStringList stampati;
    // The observer collects each printed text; the three int arguments are ignored.
    ImpostaOsservatoreStampa([&](int, int, int, const QString& t) { stampati << t; });
    Apre();
    (*ui)->AttendiMsg(QStringLiteral("Confermi Stampa ?"), vbCancel);
    f->cmdLeggi_Click(6);
    // The print question offers OK and Cancel, and Cancel prints nothing.
    EXPECT_EQ(UltimoDialogo().stile & 0x7, int(vbOKCancel));
    (*ui)->AttendiMsg(QStringLiteral("Confermi Stampa ?"), vbOK);
    (*ui)->AttendiStampante(false);  // the printer dialog cancelled: nothing printed
    f->cmdLeggi_Click(6);
    EXPECT_TRUE(stampati.isEmpty());
    (*ui)->AttendiMsg(QStringLiteral("Confermi Stampa ?"), vbOK);
    (*ui)->AttendiStampante(true);
    f->cmdLeggi_Click(6);
    EXPECT_TRUE(stampati.contains(QStringLiteral(" - Lista Atti registrati -")));
    // While a vote collects its keys neither the question nor the printer dialog.
    stampati.clear();
    // With iModoVoto set to 1 the print shows kMsgVotoInCorso and stops; the mode is reset at once
    // so later steps run normally.
    iModoVoto = 1;
    (*ui)->AttendiMsg(QString::fromUtf8(kMsgVotoInCorso));
    f->cmdLeggi_Click(6);
    iModoVoto = 0;
    EXPECT_TRUE(stampati.isEmpty());
    // The observer is removed before the test ends because the lambda captures the local list by
    // reference.
    ImpostaOsservatoreStampa(nullptr);
    f->cmdLeggi_Click(3);
    // Closed, the window goes away at once and is released with the next deferred deletions.
    ASSERT_FALSE(f.isNull());
    EXPECT_FALSE(f->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
}

TEST_F(Leggi, TheMainMenuOpensItInTheRegionalAssembly)
{
    // The fixture prepared a type 4 archive, the regional assembly, in which the first archives
    // entry is enabled.
    frmMain m;
    ASSERT_TRUE(m.mnuArchivi[0]->isEnabled());
    EXPECT_EQ(m.mnuArchivi[0]->text(), QStringLiteral("Registrazione Atti"));
    m.mnuArchivi[0]->trigger();
    // The window is held in f so that TearDown's ChiudeFinestre closes it.
    f = frmLeggi::Aperta();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->isModal());
    m.mnuArchivi[0]->trigger();  // brought forward, not opened twice
    EXPECT_EQ(frmLeggi::Aperta(), f.data());
}

}  // namespace
